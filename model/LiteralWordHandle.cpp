/*
 * Makes a new literal word as the body and answers empty form text without one.
 */
#include "model/LiteralWordHandle.h"

#include <new>

#include "core/AllocFault.h"
#include "model/LiteralWord.h"

CWordBody* CLiteralWordHandle::CreateBody() const {
    return new (qzfault::kMayFail) CLiteralWord();
}

CStringDyn CLiteralWordHandle::FormText() const {
    return m_body ? m_body->FormText() : CStringDyn();
}
