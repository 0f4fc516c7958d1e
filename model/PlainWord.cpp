#include "model/PlainWord.h"

#include <new>

CWordBody* CPlainWord::Clone() const {
    return new (std::nothrow) CPlainWord(*this);
}

CStringDyn CPlainWord::Label() const {
    return CStringDyn();
}
