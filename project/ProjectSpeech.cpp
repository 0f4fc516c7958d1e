#include "project/ProjectSpeech.h"

#include <algorithm>
#include <string>

#include "app/Messages.h"
#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"
#include "app/SpeechClient.h"
#include "app/SpeechStatusDlg.h"
#include "app/TransApp.h"

namespace {

// A voice: the speech client's language letter and the speech settings
// record (0 English, 1 French, 2 German, 3 Italian, 5 Spanish).
struct TVoice {
    char letter = 0;
    int record = -1;
};

// The voice of a Windows language id (its primary language, the low ten
// bits); none for a language without one.
TVoice VoiceOf(int32_t winLangId) {
    switch (winLangId & 0x3FF) {
    case 9: return {'E', 0};
    case 12: return {'F', 1};
    case 7: return {'G', 2};
    case 16: return {'I', 3};
    case 10: return {'S', 5};
    default: return {};
    }
}

// Settings records for a window without the application (tests).
TSpeechBundle& OwnSpeechSettings() {
    static TSpeechBundle bundle;
    return bundle;
}

TSpeechSettings& SpeechRecord(int record) {
    TSpeechBundle& bundle = TheApp() ? TheApp()->UiSettingsForChange().m_speech : OwnSpeechSettings();
    return bundle.records[size_t(std::clamp(record, 0, int(bundle.records.size()) - 1))];
}

uint16_t Offset(int32_t offset) { return uint16_t(std::clamp<int32_t>(offset, 0, 0xFFFF)); }

} // namespace

// The voice follows the language of the text spoken: the source's in the
// source pane, the translation's in the translation pane.
static TVoice PaneVoice(const CXlatorHandle& translator, bool sourcePane) {
    if (translator.IsEmpty())
        return {};
    return VoiceOf(sourcePane ? translator.SourceLanguage() : translator.TargetLanguage());
}

void CProjectSpeech::Say() {
    if (!m_panes.Document())
        return;
    if (PaneVoice(m_panes.Translator(), m_panes.CommandPaneIsSource()).letter == 0) {
        // No voice speaks that language: said, and nothing is spoken.
        ShowErrorOn(&m_panes.Window(), str::kNoVoice);
        return;
    }
    CSpeechStatusDlg dialog(&m_panes.Window(), dlg::kSpeechStatus,
                            [this](CSpeechStatusDlg& status) { SpeakSelection(status); });
    CentreWindow(&dialog);
    // The dialog's answer is only how it was closed; the speaking happened inside it.
    (void)dialog.Execute();
}

void CProjectSpeech::SpeakSelection(CSpeechStatusDlg& dialog) {
    const TVoice voice = PaneVoice(m_panes.Translator(), m_panes.CommandPaneIsSource());
    CVmProjectDoc* const doc = m_panes.Document();
    if (!doc || voice.letter == 0 || doc->GetCount() < 2)
        return;
    TSpeechSettings& settings = SpeechRecord(voice.record);
    CSpeechClient client(voice.letter, &settings);
    dialog.SetSettings(&settings);

    CTextPane& pane = m_panes.CommandPane();
    const int kind = pane.GetKind();
    const TPaneSelection sourceKept = m_panes.SourcePane().GetSelection();
    const TPaneSelection translationKept = m_panes.TranslationPane().GetSelection();
    TPaneSelection sel = pane.GetEffectiveSelection().Normalized();
    const int32_t last = doc->GetCount() - 1;
    if (sel.IsEmpty()) {
        // Everything from the caret's sentence to the end of the project.
        CStringDyn lastText;
        // The last sentence is there; empty text only ends the range at its start.
        (void)doc->GetPaneText(kind, last, lastText);
        sel.start.offset = 0;
        sel.end = TDocPos{last, int32_t(lastText.Length()), kPlaceNormal};
    }
    sel.start.sentence = std::clamp<int32_t>(sel.start.sentence, 1, last);
    sel.end.sentence = std::clamp<int32_t>(sel.end.sentence, sel.start.sentence, last);

    // Speaks the plain text of [from, to) of a sentence; a text of codes
    // and blanks only counts as spoken.
    auto speak = [&](int32_t sentence, int32_t from, int32_t to) {
        CStringDyn text;
        if (!doc->GetPaneText(kind, sentence, text))
            return false;
        to = std::min<int32_t>(to, int32_t(text.Length()));
        if (to <= from)
            return true;
        CStringDyn plain;
        CVmProjectDoc::PlainText(text, Offset(from), Offset(to), plain);
        const std::string bytes = plain.IsEmpty() ? std::string() : std::string(plain.c_str(), plain.Length());
        if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
            return true;
        return client.Speak(plain, true);
    };
    if (sel.start.sentence == sel.end.sentence) {
        // A text the speech manager refused ends the speaking; the dialog says so.
        (void)speak(sel.start.sentence, sel.start.offset, sel.end.offset);
    } else if (speak(sel.start.sentence, sel.start.offset, INT32_MAX)) {
        dialog.ApplyChanges(client);
        bool spoken = true;
        for (int32_t i = sel.start.sentence + 1; spoken && i < sel.end.sentence; ++i) {
            m_panes.RepaintFrom(i);
            spoken = speak(i, 0, INT32_MAX);
            if (spoken)
                dialog.ApplyChanges(client);
        }
        if (spoken)
            // The last stretch: nothing comes after it either way.
            (void)speak(sel.end.sentence, 0, sel.end.offset);
    }
    m_panes.SourcePane().PutSelection(sourceKept);
    m_panes.TranslationPane().PutSelection(translationKept);
    m_panes.SourcePane().RepaintSentence(sourceKept.Normalized().start.sentence);
    m_panes.TranslationPane().RepaintSentence(translationKept.Normalized().start.sentence);
    // Back to the window's sentence.
    (void)doc->GoTo(m_panes.CurrentSentence());
}
