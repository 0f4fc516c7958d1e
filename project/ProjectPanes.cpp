/*
 * Keeps the two panes, the current sentence and the pane that commands address in step as the
 * focus or the sentence changes.
 */
#include "project/ProjectPanes.h"

CProjectPanes::CProjectPanes(sv::Window& window, CTextPane& source, CTextPane& translation,
                             const CXlatorHandle& translator, CVmProjectDoc* doc)
    : m_window(window), m_source(source), m_translation(translation), m_translator(translator), m_doc(doc) {}

void CProjectPanes::FocusMovedTo(const CTextPane& pane) {
    m_commandPaneIsSource = &pane == &m_source;
    m_sourceHasFocus = m_commandPaneIsSource;
}

void CProjectPanes::RepaintFrom(int32_t sentence) {
    m_currentSentence = sentence;
    m_source.SelectSentence(sentence);
    m_translation.SelectSentence(sentence);
}

// Leaves m_currentSentence and the source pane as they are; only the translation pane and the
// document move.
void CProjectPanes::ShowSentence(int32_t sentence) {
    m_translation.RelayoutFrom(sentence);
    m_translation.SelectSentence(sentence);
    if (m_doc)
        // A sentence past the end leaves the last one current.
        (void)m_doc->GoTo(sentence);
}

void CProjectPanes::GoToSentence(int step) {
    CTextPane& command = CommandPane();
    CTextPane& other = m_commandPaneIsSource ? m_translation : m_source;
    // The command pane decides where the step ends, and the other pane follows that result. The
    // link runs last, so it sees the new current sentence.
    m_currentSentence = command.GoToSentence(step);
    other.SelectSentence(m_currentSentence);
    if (m_sentenceLink)
        m_sentenceLink();
}

void CProjectPanes::RepaintPanes() {
    m_source.ResetToStart();
    m_translation.ResetToStart();
}
