/*
 * Applies paragraph indents, fonts and the not-to-be-translated mark to a project's text. The two
 * dialog commands follow one path: nothing happens without a document, a cancelled dialog leaves
 * everything as it was, and only after OK does the command pane get the choice and the document
 * count as modified. The literal mark works on the sentences themselves and then has the
 * translation pane laid out again.
 */
#include "project/ProjectFormat.h"

#include "app/BusyPointer.h"
#include "app/FontDlg.h"
#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "platform/sv/Dialog.h"
#include "project/CommandWait.h"
#include "project/ParagraphDlg.h"

namespace {

// One runner serves all CProjectFormat objects. It starts out empty, and FontDialog then executes
// the dialog itself.
CProjectFormat::FontDialogRunner& FontRunner() {
    static CProjectFormat::FontDialogRunner runner;
    return runner;
}

} // namespace

void CProjectFormat::ParagraphDialog() {
    if (!m_panes.Document())
        return;
    CTextPane& pane = m_panes.CommandPane();
    TParaGeometry geometry;
    pane.GetParagraphFormat(geometry);
    CParagraphDlg dialog(&m_panes.Window());
    dialog.SetGeometry(geometry);
    if (dialog.Run() != sv::ret::kOk)
        return;
    CCommandWait wait;
    dialog.GetGeometry(geometry);
    pane.SetParagraphFormat(geometry);
    pane.GrabFocus();
    m_panes.Document()->SetModified();
    // Line breaks are the source's: the translation follows its sentences.
    if (dialog.RemoveLineBreaks() && &pane == &m_panes.SourcePane())
        pane.RemoveExtraLineBreaks();
}

void CProjectFormat::SetFontDialogRunner(FontDialogRunner runner) { FontRunner() = std::move(runner); }

void CProjectFormat::FontDialog() {
    if (!m_panes.Document())
        return;
    CFontDlg dialog(&m_panes.Window(), dlg::kFont, m_panes.ActivePane().GetTextFont());
    CentreWindow(&dialog);
    const int16_t result = FontRunner() ? FontRunner()(dialog) : dialog.Execute();
    if (result != sv::ret::kOk)
        return;
    CCommandWait wait;
    const CFontChoice& choice = dialog.GetFontChoice();
    m_panes.CommandPane().SetTextFont(choice);
    DocWinHost().ShowTextFont(choice.font);
    m_panes.Document()->SetModified();
}

CFontChoice CProjectFormat::GetTextFont() const {
    CFontChoice choice;
    choice.font = m_panes.ActivePane().GetTextFont();
    return choice;
}

bool CProjectFormat::SetTextFont(const CFontChoice& font) {
    if (!m_panes.Document() || !font.AnyChanged())
        return false;
    m_panes.ActivePane().SetTextFont(font);
    return true;
}

void CProjectFormat::SetLiteralMark(bool mark) {
    if (!m_panes.Document())
        return;
    m_panes.Document()->SetModified();
    m_panes.Document()->ClearUndo();
    const TPaneSelection s = m_panes.ActivePane().GetEffectiveSelection().Normalized();
    // Both ends are included, and sentences already in the wanted state are passed over: marking 4
    // to 6 with 5 already marked resets only 4 and 6.
    for (int32_t i = s.start.sentence; i <= s.end.sentence; ++i) {
        if (!m_panes.Document()->GoTo(i))
            continue;
        CSentence& sentence = m_panes.Document()->GetCurrent();
        // Both branches set the state before ResetTranslation, since the state is all that tells
        // the two calls apart.
        if (mark && sentence.m_state != kSentenceNoTranslate) {
            // Not to be translated: the source stands as translation.
            sentence.m_state = kSentenceNoTranslate;
            sentence.ResetTranslation();
        } else if (!mark && sentence.m_state == kSentenceNoTranslate && !sentence.m_source.IsEmpty()) {
            // A marked sentence with an empty source does not get here and keeps its mark.
            sentence.m_state = kSentenceToTranslate;
            sentence.ResetTranslation();
        }
    }
    // Layout from the first sentence of the range takes in the later ones too.
    m_panes.ShowSentence(s.start.sentence);
}
