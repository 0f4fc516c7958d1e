#include "model/LiteralWordHandle.h"

#include <new>

#include "model/LiteralWord.h"

CWordBody* CLiteralWordHandle::CreateBody() const {
    return new (std::nothrow) CLiteralWord();
}

CStringDyn CLiteralWordHandle::FormText() const {
    return m_body ? m_body->FormText() : CStringDyn();
}
