/*
 * Answers a request to add a part, for units that do not override it, with a message and no
 * change.
 */
#include "model/TransUnit.h"

#include "core/OutputMessage.h"

void CTransUnit::AppendCompound(const CNodeWord&) {
    OutputMessage("AppendCompound called on base class!");
}
