/*
 * Reads a sentence by making it the document's current one, so a successful GetSentence moves the
 * document's position.
 */
#include "project/panes/ProjectPaneText.h"

bool CProjectPaneText::GetSentence(int32_t index, CSentence& sentence) const {
    if (!m_doc || index < 0 || index >= m_doc->GetCount() || !m_doc->GoTo(index))
        return false;
    sentence = m_doc->GetCurrent();
    return true;
}

CMdfReader* CProjectPaneText::GetMdfReader() const { return m_doc ? m_doc->GetMdfDocument() : nullptr; }
