#include "model/WordAnalyzerRef.h"

#include "model/NodeWord.h"

CWordAnalyzerRef::CWordAnalyzerRef(CWordAnalyzerBase* analyzer) : m_body(analyzer) {
    if (m_body)
        m_body->AddRef();
}

CWordAnalyzerRef::CWordAnalyzerRef(const CWordAnalyzerRef& other)
    : m_status(other.m_status), m_body(other.m_body) {
    if (m_body)
        m_body->AddRef();
}

CWordAnalyzerRef& CWordAnalyzerRef::operator=(const CWordAnalyzerRef& other) {
    if (other.m_body)
        other.m_body->AddRef();
    Release();
    m_body = other.m_body;
    m_status = other.m_status;
    return *this;
}

void CWordAnalyzerRef::Release() {
    if (m_body && m_body->DropRef())
        delete m_body;
    m_body = nullptr;
}

bool CWordAnalyzerRef::IsKnown(const CStringDyn& text, uint8_t flag1, uint8_t flag2) const {
    if (!m_body)
        return false;
    m_body->SetStatus(0);
    return m_body->IsKnown(text, flag1, flag2);
}

CNodeWord CWordAnalyzerRef::LookupWord(const CStringDyn& text, uint8_t flag,
                                       int32_t number) const {
    return m_body ? m_body->LookupWord(text, flag, number) : CNodeWord();
}

uint8_t CWordAnalyzerRef::GuessFormCode(const CStringDyn& text, uint8_t pofs,
                                        uint8_t wordClass) const {
    if (!m_body)
        return 0;
    m_body->SetStatus(0);
    return m_body->GuessFormCode(text, pofs, wordClass);
}
