#pragma once
// What the project window's concerns (translation, quality assurance,
// printing, find and replace, speech, formatting) work on: the document,
// the two text panes, the window's translator, the window that dialogs and
// messages belong to, and which sentence and pane the commands address.
// The window owns the widgets; this object only points at them, so a test
// can build one over two panes of its own without a project window.

#include <cstdint>
#include <functional>

#include "app/XlatorHandle.h"
#include "documents/VmProjectDoc.h"
#include "platform/sv/Window.h"
#include "project/panes/TextPane.h"

class CProjectPanes {
public:
    CProjectPanes(sv::Window& window, CTextPane& source, CTextPane& translation, const CXlatorHandle& translator,
                  CVmProjectDoc* doc);
    CProjectPanes(const CProjectPanes&) = delete;
    CProjectPanes& operator=(const CProjectPanes&) = delete;

    CVmProjectDoc* Document() const { return m_doc; }
    void SetDocument(CVmProjectDoc* doc) { m_doc = doc; }
    // The window dialogs and messages are shown over.
    sv::Window& Window() const { return m_window; }
    const CXlatorHandle& Translator() const { return m_translator; }

    CTextPane& SourcePane() const { return m_source; }
    CTextPane& TranslationPane() const { return m_translation; }
    // The pane that had the focus last.
    CTextPane& ActivePane() const { return m_sourceHasFocus ? m_source : m_translation; }
    // The pane the commands address: the one that had the focus last
    // until F6 turns them to the other.
    CTextPane& CommandPane() const { return m_commandPaneIsSource ? m_source : m_translation; }
    bool CommandPaneIsSource() const { return m_commandPaneIsSource; }
    void SetCommandPaneIsSource(bool source) { m_commandPaneIsSource = source; }
    bool SourceHasFocus() const { return m_sourceHasFocus; }
    void SetSourceHasFocus(bool source) { m_sourceHasFocus = source; }
    // The focus went to `pane`: the commands address it from now on.
    void FocusMovedTo(const CTextPane& pane);

    int32_t CurrentSentence() const { return m_currentSentence; }
    void SetCurrentSentence(int32_t sentence) { m_currentSentence = sentence; }
    // Makes the sentence current and selects it in both panes.
    void RepaintFrom(int32_t sentence);
    // Lays the translation pane out again from the sentence and selects it.
    void ShowSentence(int32_t sentence);
    // Moves the command pane by `step` sentences (-2 first, -1 previous,
    // 0 the caret's, 1 next, 2 last), the other pane following.
    void GoToSentence(int step);
    // Both panes from the start of the document.
    void RepaintPanes();
    void FocusActivePane() { ActivePane().GrabFocus(); }
    // Called after every GoToSentence (the window's QA mark follows it).
    void SetSentenceLink(std::function<void()> link) { m_sentenceLink = std::move(link); }

private:
    sv::Window& m_window;
    CTextPane& m_source;
    CTextPane& m_translation;
    const CXlatorHandle& m_translator;
    CVmProjectDoc* m_doc;
    bool m_commandPaneIsSource = true;
    bool m_sourceHasFocus = true;
    int32_t m_currentSentence = 1;
    std::function<void()> m_sentenceLink;
};
