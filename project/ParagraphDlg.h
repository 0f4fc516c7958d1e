#pragma once
// The Paragraph dialog: the left, first-line and right indents of the
// selected paragraphs in inches, within the text width of the page, and
// whether to remove the extra line breaks of the selection.

#include <cstdint>
#include <functional>

#include "app/DlgLayout.h"
#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"
#include "platform/sv/Controls.h"
#include "project/panes/CharAttr.h"

inline constexpr int32_t kHelpParagraph = hlp::kParagraph;

class CParagraphDlg : public CModalDlgBase {
public:
    CParagraphDlg(sv::Window* parent, uint16_t resourceId = dlg::kParagraph);

    // The page and the indents in tenths of an inch: the fields take the
    // indents, within the page's text width (8.5 inches when the page's
    // width is not believable).
    void SetGeometry(const TParaGeometry& tenths);
    // The geometry given, with the fields' indents.
    void GetGeometry(TParaGeometry& tenths) const;
    bool RemoveLineBreaks() const { return m_removeBreaks.IsChecked(); }
    // OK: refuses indents that leave less than an inch of text, asks before
    // line breaks are removed, and ends the dialog.
    void OnOK();

    CNumericEdit& LeftField() { return m_left; }
    CNumericEdit& FirstField() { return m_first; }
    CNumericEdit& RightField() { return m_right; }
    sv::CheckBox& RemoveBreaksBox() { return m_removeBreaks; }

    // How the dialog runs (tests answer it); null runs it.
    using Runner = std::function<int16_t(CParagraphDlg&)>;
    static void SetRunner(Runner runner);
    int16_t Run();

private:
    void Arrange();
    // The three fields into a copy of the geometry; false when one does not
    // hold a number in its range.
    [[nodiscard]] bool ReadFields(TParaGeometry& tenths);

    sv::GroupBox m_indents;
    sv::FixedText m_leftLabel;
    sv::FixedText m_firstLabel;
    sv::FixedText m_rightLabel;
    CNumericEdit m_left;
    CNumericEdit m_first;
    CNumericEdit m_right;
    sv::CheckBox m_removeBreaks;
    sv::PushButton m_ok;
    sv::CancelButton m_cancel;
    sv::HelpButton m_help;
    CDlgLayout m_layout;
    TParaGeometry m_geometry;
};
