/*
 * Turns what the user types and ticks in the Attributes dialog into attribute lists, and applies
 * those lists to one translation line or to all lines of a section. The edit functions pass copies
 * of the lists to a callback and write to the nodes only after it accepts. The dialog remembers
 * what its texts and boxes showed at the start, and OK merges the differences from that state,
 * because the same attribute can appear in a text and as a box. Names are kept in English and
 * shown in the session's option language; the translation switches that language briefly and must
 * put it back.
 */
#include "tools/dictionary/AttributeEdits.h"

#include <string>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "core/Str16.h"
#include "engine/EngineApi.h"
#include "platform/sv/Application.h"

namespace {

constexpr int32_t kEnglish = 9;

// Empty until SetAttributesDlgHook fills it; EditAttributeLists then runs the hook in place of the
// dialog's own loop.
TAttributesDlgHook& DlgHook() {
    static TAttributesDlgHook hook;
    return hook;
}

// An empty handle counts as having no attributes. Loops up to this count therefore do not reach
// AttributeName, which uses the engine without a check.
int32_t AttributeCount(const CXlatorHandle& handle, uint8_t pofs) {
    return handle.IsEmpty() ? 0 : handle.Engine()->PofSFeatureCount(handle.SessionId(), pofs);
}

// Needs a handle that is not empty. The name comes in the option language set at the moment of the
// call, which is why Translate switches that language around it.
CStringDyn AttributeName(const CXlatorHandle& handle, uint8_t pofs, int32_t i) {
    return handle.Engine()->PofSFeature(handle.SessionId(), pofs, i).text;
}

// Splits "name=values" into the name and the rest ("=values").
void SplitName(const CStringDyn& text, CStringDyn& name, CStringDyn& rest) {
    // "Case=acc" gives "Case" and "=acc"; "Case" alone gives "Case" and an empty rest. In both
    // cases name + rest is the whole text again.
    uint16_t at = 0;
    if (text.FindChar('=', at)) {
        name = text.Mid(0, at);
        rest = text.Mid(at);
    } else {
        name = text;
        rest = CStringDyn();
    }
}

// The name translated between the option language and English: the index
// of the name among the standard attributes in `fromEnglish` ? English :
// the option language, and the name at that index in the other.
CStringDyn Translate(const CXlatorHandle& handle, uint8_t pofs, const CStringDyn& text, bool toInternal) {
    // With English as the option language both forms are the same, so the text goes back unchanged
    // in either direction.
    if (handle.IsEmpty() || handle.OptionLanguage() == kEnglish) return text;
    CStringDyn name, rest;
    SplitName(text, name, rest);
    const int32_t count = AttributeCount(handle, pofs);
    const int32_t original = handle.OptionLanguage();
    for (int32_t i = 0; i < count; ++i) {
        CStringDyn compared;
        if (toInternal) {
            compared = AttributeName(handle, pofs, i);
        } else {
            handle.SetOptionLanguage(kEnglish);
            compared = AttributeName(handle, pofs, i);
            // Restored before the comparison, so that neither the continue nor the break below
            // leaves the session in English. The name fetched after a match also relies on it: it
            // must come in the option language.
            handle.SetOptionLanguage(original);
        }
        if (!(compared == name)) continue;
        if (toInternal) {
            handle.SetOptionLanguage(kEnglish);
            name = AttributeName(handle, pofs, i);
            handle.SetOptionLanguage(original);
        } else {
            name = AttributeName(handle, pofs, i);
        }
        break;
    }
    // Without a match the name is still the one split off, so a custom attribute comes back
    // unchanged with its values.
    return name + rest;
}

} // namespace

// Example: shown {A, B}, newText {A, C}, first {D}, newBoxes {D, E}. The union is {A, B, D}; C and
// E are added, B is taken away, and {A, C, D, E} remains.
CNamedAttrList MergeAttributeEdits(const CNamedAttrList& shown, const CNamedAttrList& newText,
                                   const CNamedAttrList& first, const CNamedAttrList& newBoxes) {
    CNamedAttrList result = shown.Union(first);
    result.UnionWith(newText.Difference(shown));
    result.UnionWith(newBoxes.Difference(first));
    // The removals come last, so a removal on one side wins. If A is listed in the text and also
    // ticked, clearing its box removes A although the text still names it.
    result.Subtract(shown.Difference(newText));
    result.Subtract(first.Difference(newBoxes));
    return result;
}

CNamedAttrList ParseAttributeLines(const CStringDyn& text,
                                   const std::function<CStringDyn(const CStringDyn&)>& toInternal) {
    // The added line end lets the loop treat the last line like the others. If the text already
    // ended with one, this makes an empty line, which is skipped.
    const std::string all = std::string(text.c_str(), text.Length()) + "\n";
    CStringDyn joined;
    size_t start = 0;
    for (size_t end = all.find('\n'); end != std::string::npos; start = end + 1, end = all.find('\n', start)) {
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Builds the form the list is read from, each attribute led by '+'. "Case\r\n\nTense=past"
        // becomes "+Case+Tense=past" if toInternal leaves the names as they are.
        joined += '+';
        joined += toInternal(CStringDyn::FromBytes(line.data(), line.size()));
    }
    return CNamedAttrList(joined);
}

CStringDyn AttributeNameToInternal(const CXlatorHandle& handle, uint8_t pofs, const CStringDyn& text) {
    return Translate(handle, pofs, text, true);
}

CStringDyn AttributeNameToUi(const CXlatorHandle& handle, uint8_t pofs, const CStringDyn& text) {
    return Translate(handle, pofs, text, false);
}

// The callback works on copies, so a refusal leaves the line untouched. The varied list is there
// because the callback takes two lists; its answer is not used for a single line.
bool EditLineAttributes(CTranslationNode& line, uint8_t pofs, const TAttributeAsk& ask) {
    CNamedAttrList common = line.m_attrs;
    SortAttributes(common);
    CNamedAttrList varied;
    if (!ask(pofs, common, varied)) return false;
    SortAttributes(common);
    line.m_attrs = common;
    return true;
}

// Example: lines {A, B} and {A, C} give common {A} and varied {B, C}. If the answer is common {A,
// D} and varied {B}, C counts as removed, and the lines become {A, B, D} and {A, D}. The section's
// children must all be translation lines, as they are cast without a check.
bool EditSectionAttributes(CSectionNode& section, const TAttributeAsk& ask) {
    auto* first = static_cast<CTranslationNode*>(section.FirstChild());
    if (first == nullptr || section.ParentNode() == nullptr) return false;
    CNamedAttrList common = first->m_attrs;
    CNamedAttrList all = first->m_attrs;
    for (CEntryNode* n = first->Next(); n != nullptr; n = n->Next()) {
        const CNamedAttrList& attrs = static_cast<CTranslationNode*>(n)->m_attrs;
        common = common.Intersection(attrs);
        all = all.Union(attrs);
    }
    CNamedAttrList varied = all.Difference(common);
    // The old lists are copied before the callback overwrites common and varied; the changes for
    // each line are worked out from these copies.
    const CNamedAttrList oldCommon = common, oldVaried = varied;
    SortAttributes(common);
    SortAttributes(varied);
    if (!ask(section.m_pofs, common, varied)) return false;
    // An attribute moved from varied to common is missing from the varied answer too. Taking
    // common away here keeps it from being removed from the lines that should now all have it.
    const CNamedAttrList removed = oldVaried.Difference(varied).Difference(common);
    for (CEntryNode* n = first; n != nullptr; n = n->Next()) {
        auto* line = static_cast<CTranslationNode*>(n);
        CNamedAttrList attrs = line->m_attrs.Difference(oldCommon).Union(common).Difference(removed);
        SortAttributes(attrs);
        line->m_attrs = attrs;
    }
    return true;
}

// ---- the dialog ----

CAttributesDlg::CAttributesDlg(sv::Window* parent, const CXlatorHandle& handle, uint8_t pofs,
                               const CNamedAttrList& common, const CNamedAttrList& varied)
    : CModalDlgBase(parent, dlg::kAttributes), m_handle(handle), m_pofs(pofs), m_common(common),
      m_varied(varied), m_standardLabel(this, ctl::attributes::kStandardLabel),
      m_area(this, ctl::attributes::kStandard), m_bar(this, ctl::attributes::kStandardBar, false),
      m_customLabel(this, ctl::attributes::kCustomLabel),
      m_customEdit(this, ctl::attributes::kCustom),
      m_variedLabel(this, ctl::attributes::kVariedLabel),
      m_variedEdit(this, ctl::attributes::kVaried), m_ok(this, ctl::attributes::kOk),
      m_cancel(this, ctl::attributes::kCancel), m_help(this, ctl::attributes::kHelp) {
    // The dialog holds the handle by reference, so the caller's handle must outlive it. The lists
    // are copied.
    SetDefaultButton(&m_ok);
    SetOutputSizePixel({440, 340});
    m_standardLabel.SetPosSizePixel({12, 8}, {200, 20});
    m_area.SetPosSizePixel({12, 30}, {200, 250});
    m_bar.SetPosSizePixel({212, 30}, {16, 250});
    m_customLabel.SetPosSizePixel({244, 8}, {184, 20});
    m_customEdit.SetPosSizePixel({244, 30}, {184, 110});
    m_variedLabel.SetPosSizePixel({244, 148}, {184, 20});
    m_variedEdit.SetPosSizePixel({244, 170}, {184, 110});
    m_ok.SetPosSizePixel({120, 296}, {88, 28});
    m_cancel.SetPosSizePixel({216, 296}, {88, 28});
    m_help.SetPosSizePixel({312, 296}, {88, 28});
    m_area.SetBackground(GetBackground());
    // The labels show their texts without the mnemonic marks.
    for (sv::FixedText* label : {&m_standardLabel, &m_customLabel, &m_variedLabel})
        DropMnemonic(label);

    const int32_t count = AttributeCount(handle, pofs);
    for (int32_t i = 0; i < count; ++i) {
        auto* box = new sv::TriStateBox(&m_area, uint16_t(100 + i));
        const CStringDyn shownName = AttributeName(handle, pofs, i);
        box->SetText(StrDynToString(shownName));
        const CNamedAttr attr(AttributeNameToInternal(handle, pofs, shownName));
        // An attribute that only some lines have gets a third state, so the user can leave it
        // undecided. The other boxes have just two states.
        if (varied.Contains(attr)) {
            box->EnableTriState(true);
            box->SetState(2);
        } else {
            box->EnableTriState(false);
            box->SetState(common.Contains(attr) ? 1 : 0);
        }
        m_boxes.push_back(box);
    }
    if (!m_boxes.empty()) m_boxHeight = std::max<int32_t>(20, m_boxes[0]->GetTextSize("Xg").height + 6);
    // Counts whole rows and leaves half a row free: a height of 250 with boxes of 20 gives (250 -
    // 10) / 20 = 12. At least one row is assumed, even in a tiny area.
    m_visible = std::max<int>(1, (m_area.GetSizePixel().height - m_boxHeight / 2) / m_boxHeight);
    PlaceBoxes();
    // Read back through the same function OnOk uses, after the states are set, so that untouched
    // boxes give equal lists and cause no change.
    CollectBoxes(m_firstChecked, m_firstUndecided);
    if (count > m_visible) {
        // The position is the index of the top row. With 20 boxes and 12 visible it runs from 0 to
        // 8, and at 8 the rows 8 to 19 show. A page moves by 11, which keeps one row in sight.
        m_bar.SetRange(0, count - m_visible);
        m_bar.SetLineSize(1);
        m_bar.SetPageSize(m_visible - 1);
        m_bar.SetVisibleSize(1);
        m_bar.Enable(true);
        m_bar.SetScrollHdl([this](sv::Window*) {
            m_top = m_bar.GetThumbPos();
            PlaceBoxes();
        });
    } else {
        m_bar.Enable(false);
    }
    m_customEdit.SetText(StrDynToString(ListText(common)));
    m_variedEdit.SetText(StrDynToString(ListText(varied)));
    // OK overwrites m_common and m_varied with the results, so the lists the texts started from
    // are kept apart for the merge.
    m_shownCommon = common;
    m_shownVaried = varied;
    if (varied.GetCount() == 0) {
        m_variedLabel.Hide();
        m_variedEdit.Hide();
    }
    m_ok.SetClickHdl([this](sv::Window*) { OnOk(); });
    m_help.SetClickHdl([](sv::Window*) {
        if (CTransApp* app = TheApp()) app->ShowHelp(kHelpContext);
    });
    SetHelpButton(m_help);
}

CAttributesDlg::~CAttributesDlg() {
    // Runs before the members are destroyed, so the boxes go before m_area, their parent.
    for (sv::TriStateBox* box : m_boxes) delete box;
}

// Drops the leading '+' of each item, since the user edits bare names; ParseAttributeLines puts it
// back.
CStringDyn CAttributesDlg::ListText(const CNamedAttrList& list) const {
    CStringDyn text;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        CStringDyn item = list.GetAt(i).ToText();
        if (item[0] == '+') item = item.Mid(1);
        text += AttributeNameToUi(m_handle, m_pofs, item);
        text += "\n";
    }
    return text;
}

// With m_top 2 and a box height of 20, box 2 stands at y = 5 and box 0 at y = -35, where it is
// hidden.
void CAttributesDlg::PlaceBoxes() {
    const int32_t width = m_area.GetSizePixel().width;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        const int index = int(i);
        m_boxes[i]->SetPosSizePixel({m_boxHeight / 4, (index - m_top) * m_boxHeight + m_boxHeight / 4},
                                    {width - m_boxHeight / 4, m_boxHeight});
        // Only whole rows: a box below the area's last full row stays hidden.
        m_boxes[i]->Show(index >= m_top && index < m_top + m_visible);
    }
}

// Clear boxes go in neither list. The Contains test keeps an attribute from being entered twice if
// two boxes have the same internal name.
void CAttributesDlg::CollectBoxes(CNamedAttrList& checked, CNamedAttrList& undecided) const {
    for (sv::TriStateBox* box : m_boxes) {
        const int state = box->GetState();
        if (state == 0) continue;
        const CNamedAttr attr(AttributeNameToInternal(m_handle, m_pofs, StringToStrDyn(box->GetText())));
        CNamedAttrList& list = state == 1 ? checked : undecided;
        if (!list.Contains(attr)) list.Add(attr);
    }
}

void CAttributesDlg::OnOk() {
    const auto internal = [this](const CStringDyn& text) { return AttributeNameToInternal(m_handle, m_pofs, text); };
    // Typed or pasted lists longer than a string holds keep the dialog open.
    CStringDyn customText, variedLines;
    if (!OutsideTextFor(this, m_customEdit.GetText(), CStringDyn::MaxLength, str::kTextTooLong,
                        customText) ||
        !OutsideTextFor(this, m_variedEdit.GetText(), CStringDyn::MaxLength, str::kTextTooLong,
                        variedLines))
        return;
    const CNamedAttrList custom = ParseAttributeLines(customText, internal);
    const CNamedAttrList variedText = ParseAttributeLines(variedLines, internal);
    CNamedAttrList checked, undecided;
    CollectBoxes(checked, undecided);
    // Ticking an undecided box moves its attribute: it is gone from undecided and so leaves the
    // varied list, and it is new in checked and so joins the common list.
    m_common = MergeAttributeEdits(m_shownCommon, custom, m_firstChecked, checked);
    m_varied = MergeAttributeEdits(m_shownVaried, variedText, m_firstUndecided, undecided);
    EndDialog(1);
}

void SetAttributesDlgHook(TAttributesDlgHook hook) { DlgHook() = std::move(hook); }

bool EditAttributeLists(const CXlatorHandle& handle, uint8_t pofs, CNamedAttrList& common, CNamedAttrList& varied) {
    CAttributesDlg dialog(sv::Application::GetAppWindow(), handle, pofs, common, varied);
    CentreWindow(&dialog);
    // A hook sees the dialog fully built and may work its controls before it answers. Only 1
    // counts as OK; with another result the caller's lists stay as they were.
    const int16_t result = DlgHook() ? DlgHook()(dialog) : dialog.Execute();
    if (result != 1) return false;
    common = dialog.Common();
    varied = dialog.Varied();
    return true;
}
