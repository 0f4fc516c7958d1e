#pragma once
// The attributes of translation lines and how the Attributes dialog changes
// them: the merge of the dialog's texts and boxes, the names shown in the
// session's option language, and the F6 command on a line or a section.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"
#include "app/XlatorHandle.h"
#include "core/NamedAttrList.h"
#include "platform/sv/Controls.h"
#include "platform/sv/MultiLineEdit.h"
#include "tools/dictionary/EntryNodes.h"

// result = (shown ∪ first) ∪ (newText − shown) ∪ (newBoxes − first)
//          − (shown − newText) − (first − newBoxes)
CNamedAttrList MergeAttributeEdits(const CNamedAttrList& shown, const CNamedAttrList& newText,
                                   const CNamedAttrList& first, const CNamedAttrList& newBoxes);
// One attribute per non-empty line of the text, each name turned to its
// internal form by `toInternal`.
CNamedAttrList ParseAttributeLines(const CStringDyn& text,
                                   const std::function<CStringDyn(const CStringDyn&)>& toInternal);

// The attribute text ("Name" or "Name=values") with its name turned from
// the display language to the internal (English) name and back; names that
// are not standard attributes of the part of speech stay as they are.
CStringDyn AttributeNameToInternal(const CXlatorHandle& handle, uint8_t pofs, const CStringDyn& text);
CStringDyn AttributeNameToUi(const CXlatorHandle& handle, uint8_t pofs, const CStringDyn& text);

// Asks for new common and varied lists of a part of speech; true on OK.
using TAttributeAsk = std::function<bool(uint8_t pofs, CNamedAttrList& common, CNamedAttrList& varied)>;
// F6 on a line: its sorted attributes, nothing varied. True when changed.
bool EditLineAttributes(CTranslationNode& line, uint8_t pofs, const TAttributeAsk& ask);
// F6 on a section: the attributes all its lines share, and those only some
// have; the answers are applied to every line. True when changed.
bool EditSectionAttributes(CSectionNode& section, const TAttributeAsk& ask);

// A list of attribute names, one a line; the caret goes to the end when it
// gets the focus, ready for another name.
class CAttrListEdit : public sv::MultiLineEdit {
public:
    using sv::MultiLineEdit::MultiLineEdit;
    void GetFocus() override { CaretToEnd(); }
};

// The modal Attributes dialog (dialog Attributes).
class CAttributesDlg : public CModalDlgBase {
public:
    static constexpr int kHelpContext = hlp::kAttributes;

    CAttributesDlg(sv::Window* parent, const CXlatorHandle& handle, uint8_t pofs, const CNamedAttrList& common,
                   const CNamedAttrList& varied);
    ~CAttributesDlg() override;

    // OK: the merged lists become the results and the dialog ends with 1.
    void OnOk();
    const CNamedAttrList& Common() const { return m_common; }
    const CNamedAttrList& Varied() const { return m_varied; }

    int BoxCount() const { return int(m_boxes.size()); }
    sv::TriStateBox& Box(int i) { return *m_boxes[size_t(i)]; }
    CAttrListEdit& CustomEdit() { return m_customEdit; }
    CAttrListEdit& VariedEdit() { return m_variedEdit; }
    sv::FixedText& VariedLabel() { return m_variedLabel; }
    sv::ScrollBar& BoxScrollBar() { return m_bar; }
    void Activate() override { m_ok.GrabFocus(); }

private:
    void PlaceBoxes();
    void CollectBoxes(CNamedAttrList& checked, CNamedAttrList& undecided) const;
    CStringDyn ListText(const CNamedAttrList& list) const;

    const CXlatorHandle& m_handle;
    uint8_t m_pofs;
    CNamedAttrList m_common, m_varied;
    CNamedAttrList m_shownCommon, m_shownVaried;
    CNamedAttrList m_firstChecked, m_firstUndecided;
    sv::FixedText m_standardLabel;
    sv::Control m_area;
    sv::ScrollBar m_bar;
    sv::FixedText m_customLabel;
    CAttrListEdit m_customEdit;
    sv::FixedText m_variedLabel;
    CAttrListEdit m_variedEdit;
    sv::PushButton m_ok;
    sv::CancelButton m_cancel;
    sv::PushButton m_help;
    std::vector<sv::TriStateBox*> m_boxes;
    int32_t m_boxHeight = 22;
    int m_visible = 1;
    int m_top = 0;
};

// Runs the dialog over the application window; on OK the lists receive the
// results and the answer is true.
bool EditAttributeLists(const CXlatorHandle& handle, uint8_t pofs, CNamedAttrList& common, CNamedAttrList& varied);
// Tests and the demonstration take the dialog instead of running it: the
// hook gets it built and answers its result.
using TAttributesDlgHook = std::function<int16_t(CAttributesDlg&)>;
void SetAttributesDlgHook(TAttributesDlgHook hook);
