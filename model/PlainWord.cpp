/*
 * Copies a plain word onto the heap and gives an empty label.
 */
#include "model/PlainWord.h"

#include <new>

#include "core/AllocFault.h"

CWordBody* CPlainWord::Clone() const {
    return new (qzfault::kMayFail) CPlainWord(*this);
}

CStringDyn CPlainWord::Label() const {
    return CStringDyn();
}
