#pragma once
// Say: speaks the command pane's text through the speech client, sentence
// by sentence under the Speech Status dialog, in the voice of the language
// that text is written in. Works on the document and panes of
// CProjectPanes, so a test can speak without a project window.

#include "project/ProjectPanes.h"

class CSpeechStatusDlg;

class CProjectSpeech {
public:
    explicit CProjectSpeech(CProjectPanes& panes) : m_panes(panes) {}

    // Speaks the command pane's selection (or the text from the caret's
    // sentence on) in the Speech Status dialog; says so when no voice
    // speaks the pane's language.
    void Say();
    // The work of the Speech Status dialog: speaks sentence by sentence,
    // showing each, and puts the panes' selections back afterwards.
    void SpeakSelection(CSpeechStatusDlg& dialog);

private:
    CProjectPanes& m_panes;
};
