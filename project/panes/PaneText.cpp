/*
 * Reads pane texts through the virtual GetSentence and finds paragraph starts by looking for a
 * leading "<pa" code.
 */
#include "project/panes/PaneText.h"

#include "documents/MdfReader.h"

CStringDyn CPaneText::PaneText(int kind, int32_t index, bool& own) const {
    own = true;
    CSentence sentence;
    // An index out of range leaves own true beside the empty text.
    if (!GetSentence(index, sentence))
        return CStringDyn();
    return sentence.TextEx(kind, own);
}

bool CPaneText::StartsParagraph(int kind, int32_t index) const {
    bool own = true;
    return PaneText(kind, index, own).StartsWith(CStringDyn("<pa"));
}

int32_t CPaneText::ParagraphStart(int kind, int32_t index) const {
    if (index >= GetCount())
        index = GetCount() - 1;
    // Record 0 ends the search even without a paragraph code. An empty project gives -1 here and
    // so answers 0.
    while (index > 0 && !StartsParagraph(kind, index))
        --index;
    return index < 0 ? 0 : index;
}

CMemoryPaneText::CMemoryPaneText() : m_reader(std::make_unique<CMdfReader>(CStringDyn(), false)) {}

// Defined here because the header only declares CMdfReader, and unique_ptr needs the full type to
// delete it.
CMemoryPaneText::~CMemoryPaneText() = default;

bool CMemoryPaneText::GetSentence(int32_t index, CSentence& sentence) const {
    if (index < 0 || index >= GetCount())
        return false;
    sentence = m_sentences[size_t(index)];
    return true;
}

void CMemoryPaneText::Add(const CStringDyn& source, const CStringDyn& translation, int32_t state) {
    CSentence s;
    s.m_source = source;
    s.m_translation = translation;
    s.m_state = state;
    m_sentences.push_back(s);
}
