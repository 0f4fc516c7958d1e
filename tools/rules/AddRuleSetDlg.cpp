/*
 * Asks for the name of a new rule set and reports it together with its group. In develop mode a
 * list offers the groups of the store; otherwise the list is hidden and GetGroup answers a fixed
 * group. OK stays disabled until a group counts as chosen and the name holds more than blanks and
 * tabs. GroupSelected and NameChanged both test this, so the user may do the two steps in either
 * order. AcceptName makes the final checks, stores the name and closes with 1, while Cancel
 * empties the name and closes with 0.
 */
#include "tools/rules/AddRuleSetDlg.h"

#include <algorithm>

#include "app/CtrlSizer.h"
#include "app/Messages.h"
#include "app/OptionsDlg.h"
#include "app/ResourceIds.h"
#include "engine/EngineApi.h"
#include "tools/rules/RuleToolSupport.h"

namespace {
using A = CLayoutAttach;
constexpr int kHelpContext = hlp::kAddRuleSet;
} // namespace

// Outside develop mode there is no group to pick, so m_groupChosen starts true and OK depends on
// the name alone. It is computed from m_develop, which the class declares before it and which is
// therefore initialized first; keep that order.
CAddRuleSetDlg::CAddRuleSetDlg(sv::Window* parent, uint16_t resourceId,
                               const CXlatorHandle& translator)
    : CModalDlgBase(parent, resourceId), m_ok(this, ctl::addRuleSet::kOk),
      m_cancel(this, ctl::addRuleSet::kCancel), m_help(this, ctl::addRuleSet::kHelp),
      m_nameField(this, ctl::addRuleSet::kName), m_groupList(this, ctl::addRuleSet::kGroups),
      m_nameLabel(this, ctl::addRuleSet::kNameLabel),
      m_groupLabel(this, ctl::addRuleSet::kGroupLabel), m_develop(IsDevelopMode()),
      m_groupChosen(!m_develop), m_translator(translator), m_layout(this, 10) {
    SetDefaultButton(&m_ok);
    if (m_develop && !m_translator.IsEmpty()) {
        CRuleToolWait wait;
        CStringDyn group = StrDynFromStr16(m_translator.Engine()->FirstRuleGroup(m_translator.SessionId()));
        // Each group is fetched from the one before it, and an empty name ends the walk. Groups
        // that carry the wizard mark are not offered.
        for (; !group.IsEmpty(); group = m_translator.NextRuleGroup(group))
            if (!ContainsMark(group, str::kWizardGroupMark))
                m_groupList.InsertEntry(StrDynToString(group));
        // The templates group is looked up by its own name. If it was filtered out above or the
        // store has none, the lookup gives kListNotFound and nothing is removed.
        const uint16_t templates =
            m_groupList.GetEntryPos(StrDynToString(ResText(str::kWizardTemplates)));
        if (templates != sv::kListNotFound)
            m_groupList.RemoveEntry(templates);
    }
    if (!m_develop) {
        m_groupList.Hide();
        m_groupLabel.Hide();
    }
    if (!m_layout.Failed())
        Arrange();
    // The handlers are attached after Arrange, so the trial text that Arrange puts in the name
    // field cannot reach NameChanged.
    m_ok.SetClickHdl([this](sv::Window*) { AcceptName(); });
    m_cancel.SetClickHdl([this](sv::Window*) {
        m_name = CStringDyn();
        EndDialog(0);
    });
    m_help.SetClickHdl([](sv::Window*) { ShowOptionsHelp(kHelpContext); });
    SetHelpButton(m_help);
    m_groupList.SetSelectHdl([this](sv::Window*) { GroupSelected(); });
    m_nameField.SetModifyHdl([this](sv::Window*) { NameChanged(); });
    m_ok.Disable();
    m_nameField.GrabFocus();
}

void CAddRuleSetDlg::Arrange() {
    SizeAlike({&m_ok, &m_cancel, &m_help}, kSizeButton, 80);
    // Ten wide letters give the field a width to measure, and the text is cleared once the sizes
    // are applied. The final width is at least 220: a measured 180 becomes 220, while 260 stays.
    m_nameField.SetText("WWWWWWWWWW");
    CCtrlSizer name(kSizeText, kSizeEdit);
    name.Measure(&m_nameField);
    name.Measure(&m_nameLabel, kSizeText, kSizeText);
    name.Apply();
    m_nameField.SetText("");
    SetWindowSize(&m_nameField, std::max<int32_t>(m_nameField.GetSizePixel().width, 220), CCtrlSizer::EditHeight());
    FitToText(&m_nameLabel, kSizeText, kSizeText);
    CDlgLayout& l = m_layout;
    if (m_develop) {
        FitToText(&m_groupLabel, kSizeText, kSizeText);
        // Takes its width from the name field, which must have its final size by now. With a line
        // height of 16 the list is 6 * 16 + 8 = 104 high.
        SetWindowSize(&m_groupList, m_nameField.GetSizePixel().width, 6 * CCtrlSizer::LineHeight() + 8);
        l.AddItem(CLayoutItem(&m_groupLabel, 10, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                              A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_groupList, 3, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAfter, &m_groupLabel, 4), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_nameLabel, 10, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAfter, &m_groupList, 10), A::Fixed(kAttachKeep, 0)));
        // The buttons form a column to the right of the list, starting level with its top; Cancel
        // and Help hang on OK and follow it.
        l.AddItem(CLayoutItem(&m_ok, 2, A::FixedTo(kAttachAfter, &m_groupList, 12), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAlign, &m_groupList, 0), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_cancel, 2, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAfter, &m_ok, 8), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_nameField, 11, A::Fixed(kAttachEdge, 12), A::FixedTo(kAttachAlign, &m_groupList, 0),
                              A::FixedTo(kAttachAfter, &m_nameLabel, 4), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_help, 2, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAfter, &m_cancel, 8), A::Fixed(kAttachKeep, 0)));
    } else {
        l.AddItem(CLayoutItem(&m_ok, 2, A::FixedTo(kAttachAfter, &m_nameField, 12), A::Fixed(kAttachKeep, 0),
                              A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_cancel, 2, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAfter, &m_ok, 8), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_help, 2, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAfter, &m_cancel, 8), A::Fixed(kAttachKeep, 0)));
        // Level with Cancel, the second button of the column, which leaves room above the field
        // for its label.
        l.AddItem(CLayoutItem(&m_nameField, 11, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAlign, &m_cancel, 0), A::Fixed(kAttachKeep, 0)));
        // The label ends above the name field (its bottom beside the field's top).
        l.AddItem(CLayoutItem(&m_nameLabel, 10, A::FixedTo(kAttachAlign, &m_nameField, 0), A::Fixed(kAttachKeep, 0),
                              A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAfter, &m_nameField, 4)));
    }
    l.FitOwner(6);
}

// In develop mode the result is empty while no entry is selected, so callers must expect an empty
// group.
CStringDyn CAddRuleSetDlg::GetGroup() const {
    if (!m_develop) return ResText(str::kUserKeyedRules);
    const uint16_t pos = m_groupList.GetSelectEntryPos();
    return pos == sv::kListNotFound ? CStringDyn() : StringToStrDyn(m_groupList.GetEntry(pos));
}

namespace {

// A name of blanks only names nothing, like an empty one.
bool IsNameGiven(const sv::String& text) { return text.find_first_not_of(" \t") != sv::String::npos; }

} // namespace

// Covers a name typed before the group was picked: NameChanged ignored it then, so the name is
// tested here.
void CAddRuleSetDlg::GroupSelected() {
    m_groupChosen = true;
    if (IsNameGiven(m_nameField.GetText()))
        m_ok.Enable();
}

// OK never enables on an empty or blank name, and a name emptied again
// disables it: a rule set without a name cannot be stored.
void CAddRuleSetDlg::NameChanged() {
    if (m_groupChosen)
        m_ok.Enable(IsNameGiven(m_nameField.GetText()));
}

// Each failed check returns without closing, so the user can correct the name. A blank name is
// refused without a message; a name of exactly kMaxRuleSetName characters still passes.
void CAddRuleSetDlg::AcceptName() {
    if (!IsNameGiven(m_nameField.GetText()))
        return;
    const CStringDyn name = StringToStrDyn(m_nameField.GetText());
    if (name.Length() > kMaxRuleSetName) {
        ShowErrorOn(this, str::kNameTooLong);
        return;
    }
    // Looking for a duplicate needs both a translator and a chosen group; otherwise the length
    // check alone decides. Only the chosen group is searched, so the same name in another group is
    // no obstacle.
    if (!m_translator.IsEmpty() && m_groupChosen) {
        CRuleToolWait wait;
        const CStringDyn group = GetGroup();
        for (CStringDyn rs = m_translator.FirstRuleSet(group); !rs.IsEmpty();
             rs = m_translator.NextRuleSet(group, rs)) {
            if (rs == name) {
                ShowErrorOn(this, str::kDuplicateName);
                return;
            }
        }
    }
    // Set only after the checks have passed, so a refused name never shows up in GetRuleSetName.
    m_name = name;
    EndDialog(1);
}

void CAddRuleSetDlg::GetFocus() { m_nameField.GrabFocus(); }
