#pragma once
// The Format menu of a project and the marks on its sentences: the
// paragraph indents and the font of the command pane's text, and the
// literal mark (sentences not to be translated). Works on the document and
// panes of CProjectPanes, so a test can format without a project window.

#include <cstdint>
#include <functional>

#include "app/FontChoice.h"
#include "project/ProjectPanes.h"

class CFontDlg;

class CProjectFormat {
public:
    explicit CProjectFormat(CProjectPanes& panes) : m_panes(panes) {}

    // Format > Paragraph: the indents of the command pane's paragraphs.
    void ParagraphDialog();
    // Format > Font: the font of the command pane's selection.
    void FontDialog();
    // How the Font dialog runs (tests answer it); null runs it.
    using FontDialogRunner = std::function<int16_t(CFontDlg&)>;
    static void SetFontDialogRunner(FontDialogRunner runner);
    // The font at the active pane's caret, and a font choice applied to its
    // selection (the tool bar's font controls); false when nothing changed.
    CFontChoice GetTextFont() const;
    bool SetTextFont(const CFontChoice& font);
    // Marks the active pane's selected sentences as not to be translated
    // (their source stands as translation), or takes the mark away.
    void SetLiteralMark(bool mark);

private:
    CProjectPanes& m_panes;
};
