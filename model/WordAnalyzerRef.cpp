#include "model/WordAnalyzerRef.h"

#include "model/NodeWord.h"

bool CWordAnalyzerRef::IsKnown(const CStringDyn& text, uint8_t flag1, uint8_t flag2) const {
    if (!m_object)
        return false;
    m_object->SetStatus(0);
    return m_object->IsKnown(text, flag1, flag2);
}

CNodeWord CWordAnalyzerRef::LookupWord(const CStringDyn& text, uint8_t flag,
                                       int32_t number) const {
    if (!m_object)
        return CNodeWord();
    m_object->SetStatus(0);
    return m_object->LookupWord(text, flag, number);
}

uint8_t CWordAnalyzerRef::GuessFormCode(const CStringDyn& text, uint8_t pofs,
                                        uint8_t wordClass) const {
    if (!m_object)
        return 0;
    m_object->SetStatus(0);
    return m_object->GuessFormCode(text, pofs, wordClass);
}

void CWordAnalyzerBase::InflectWord(const CNodeHandle&, const CNodeHandle&,
                                    const CWordAnalyzerRef&, const CWordAnalyzerRef&) {}

void CWordAnalyzerBase::InflectVerb(const CNodeHandle&, const CNodeHandle&,
                                    const CWordAnalyzerRef&, const CWordAnalyzerRef&) {}

bool CWordAnalyzerBase::StripReflexive(CStringDyn&) { return false; }

void CWordAnalyzerRef::InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                                   const CWordAnalyzerRef& source) const {
    if (!m_object)
        return;
    m_object->SetStatus(0);
    m_object->InflectWord(node, root, *this, source);
}

void CWordAnalyzerRef::InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                                   const CWordAnalyzerRef& source) const {
    if (!m_object)
        return;
    m_object->SetStatus(0);
    m_object->InflectVerb(node, root, *this, source);
}

bool CWordAnalyzerRef::StripReflexive(CStringDyn& text) const {
    return m_object != nullptr && m_object->StripReflexive(text);
}

CNodeWordArray CWordAnalyzerBase::AnalyzeWord(const CStringDyn&, bool, CScanTokenList*) {
    return CNodeWordArray();
}

CNodeWordArray CWordAnalyzerRef::AnalyzeWord(const CStringDyn& word, bool firstWord,
                                             CScanTokenList* tokens) const {
    if (m_object == nullptr)
        return CNodeWordArray();
    m_object->SetStatus(0);
    return m_object->AnalyzeWord(word, firstWord, tokens);
}
