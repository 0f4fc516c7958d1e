/*
 * Picks a rule set in steps: the radio buttons decide whether the left list holds groups or keys,
 * a selection there fills the rule-set list, and a selection in that one loads the preview and
 * enables OK. Refilling either list empties m_result and the preview and disables OK, so no
 * earlier choice outlives the list it came from. The develop flag, read once at construction,
 * decides which groups and keys are offered. Accept and Cancel settle m_result for the caller.
 */
#include "tools/rules/OpenRuleSetDlg.h"

#include <algorithm>

#include "app/CtrlSizer.h"
#include "app/Messages.h"
#include "app/OptionsDlg.h"
#include "app/ResourceIds.h"
#include "engine/EngineApi.h"
#include "tools/rules/RuleToolSupport.h"

namespace {
using A = CLayoutAttach;
constexpr int kHelpContext = hlp::kOpenRuleSet;
} // namespace

COpenRuleSetDlg::COpenRuleSetDlg(sv::Window* parent, uint16_t resourceId,
                                 const CXlatorHandle& translator)
    : CModalDlgBase(parent, resourceId), m_ok(this, ctl::openRuleSet::kOk),
      m_cancel(this, ctl::openRuleSet::kCancel), m_help(this, ctl::openRuleSet::kHelp),
      m_preview(this, ctl::openRuleSet::kPreview),
      m_ruleSetLabel(this, ctl::openRuleSet::kRuleSetLabel),
      m_ruleSets(this, ctl::openRuleSet::kRuleSets),
      m_groupsOrKeys(this, ctl::openRuleSet::kGroupsOrKeys),
      m_group(this, ctl::openRuleSet::kGroup), m_keys(this, ctl::openRuleSet::kKeys),
      m_translator(translator), m_develop(IsDevelopMode()), m_layout(this, 10) {
    SetDefaultButton(&m_ok);
    // A fixed-pitch font keeps the columns and indents of the source text aligned.
    m_preview.SetFont(sv::Font("Courier New", {0, 12}));
    m_preview.SetReadOnly(true);
    m_ok.SetClickHdl([this](sv::Window*) { Accept(); });
    m_ruleSets.SetDoubleClickHdl([this](sv::Window*) { Accept(); });
    m_cancel.SetClickHdl([this](sv::Window*) { Cancel(); });
    m_help.SetClickHdl([](sv::Window*) { ShowOptionsHelp(kHelpContext); });
    SetHelpButton(m_help);
    m_group.SetClickHdl([this](sv::Window*) { FillGroupsOrKeys(); });
    m_keys.SetClickHdl([this](sv::Window*) { FillGroupsOrKeys(); });
    m_groupsOrKeys.SetSelectHdl([this](sv::Window*) { FillRuleSets(); });
    m_ruleSets.SetSelectHdl([this](sv::Window*) { RuleSetSelected(); });
    // The group button is checked before any list is filled, because the fill methods read it to
    // tell groups from keys.
    m_group.Check(true);
    FillGroups();
    // Arranging puts sample entries into the rule-set list and clears it again, so it has to run
    // while that list holds nothing real.
    Arrange();
    m_ok.Disable();
}

void COpenRuleSetDlg::Arrange() {
    SizeAlike({&m_ok, &m_cancel, &m_help}, kSizeButton, 80);
    ShowWithoutMnemonic(m_ruleSetLabel);
    FitToText(&m_ruleSetLabel, kSizeText, kSizeText);
    FitToText(&m_group, kSizeRadio, kSizeText);
    FitToText(&m_keys, kSizeRadio, kSizeText);
    // Six entries of "WWWWWWWWWW" give the rule-set list its size.
    for (int i = 0; i < 6; ++i)
        m_ruleSets.InsertEntry("WWWWWWWWWW");
    CCtrlSizer list(kSizeListBox, kSizeListBox);
    list.Measure(&m_ruleSets);
    list.Apply();
    m_ruleSets.Clear();
    // The measured width counts only above 180, and the height is worked out anew: with a line
    // height of 16 it is 6 * 16 + 10 = 106. Both lists get the same size.
    const sv::Size listSize{std::max<int32_t>(m_ruleSets.GetSizePixel().width, 180), 6 * CCtrlSizer::LineHeight() + 10};
    SetWindowSize(&m_ruleSets, listSize.width, listSize.height);
    SetWindowSize(&m_groupsOrKeys, listSize.width, listSize.height);
    // Twice the list width plus 120 spans both lists and leaves room for the button column: 2 *
    // 180 + 120 = 480 at the smallest.
    SetWindowSize(&m_preview, 2 * listSize.width + 120, 10 * CCtrlSizer::LineHeight());
    CDlgLayout& l = m_layout;
    l.AddItem(CLayoutItem(&m_group, 7, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0), A::Fixed(kAttachEdge, 10),
                          A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_keys, 7, A::FixedTo(kAttachAfter, &m_group, 12), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachEdge, 10), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_groupsOrKeys, 3, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_group, 6), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_ruleSetLabel, 10, A::FixedTo(kAttachAlign, &m_ruleSets, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_group, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_ruleSets, 3, A::FixedTo(kAttachAfter, &m_groupsOrKeys, 12), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_groupsOrKeys, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_ok, 2, A::FixedTo(kAttachAfter, &m_ruleSets, 12), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_ruleSets, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_cancel, 2, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_ok, 8), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_help, 2, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_cancel, 8), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_preview, 3, A::Fixed(kAttachEdge, 12), A::FixedTo(kAttachAlign, &m_ok, 0),
                          A::FixedTo(kAttachAfter, &m_groupsOrKeys, 12), A::Fixed(kAttachKeep, 0)));
    l.FitOwner(6);
}

// Adds entries without clearing the list, which FillGroupsOrKeys does beforehand. In develop mode
// the groups come from the session, less those with the wizard mark, and an empty translator gives
// none. Otherwise the user-keyed group is entered by its fixed name without asking the translator.
void COpenRuleSetDlg::FillGroups() {
    if (m_develop) {
        if (m_translator.IsEmpty())
            return;
        CStringDyn group = StrDynFromStr16(m_translator.Engine()->FirstRuleGroup(m_translator.SessionId()));
        for (; !group.IsEmpty(); group = m_translator.NextRuleGroup(group))
            if (!ContainsMark(group, str::kWizardGroupMark))
                m_groupsOrKeys.InsertEntry(StrDynToString(group));
    } else {
        m_groupsOrKeys.InsertEntry(StrDynToString(ResText(str::kUserKeyedRules)));
        const uint16_t templates =
            m_groupsOrKeys.GetEntryPos(StrDynToString(ResText(str::kWizardTemplates)));
        if (templates != sv::kListNotFound)
            m_groupsOrKeys.RemoveEntry(templates);
    }
}

// Both lists are emptied before the refill, since a group name means nothing as a key and the rule
// sets belong to the entry chosen before.
void COpenRuleSetDlg::FillGroupsOrKeys() {
    m_groupsOrKeys.Clear();
    m_ruleSets.Clear();
    FillGroupsOrKeysList();
    // Filling may have moved the lists' selections: nothing is chosen yet.
    m_ruleSets.Clear();
    m_result = CStringDyn();
    m_preview.SetText("");
    m_ok.Disable();
}

// In develop mode the keys come from the session's own key list. Otherwise they are gathered from
// the rule sets of the user-keyed group, so the user sees only keys that lead to at least one of
// those.
void COpenRuleSetDlg::FillGroupsOrKeysList() {
    if (m_group.IsChecked()) {
        FillGroups();
        return;
    }
    if (m_translator.IsEmpty())
        return;
    CRuleToolWait wait;
    // Several rule sets can share a key, so an equal entry is removed before the key goes in. Rule
    // sets with the keys a, b and b, c leave one entry each for a, b and c.
    auto addKey = [this](const CStringDyn& key) {
        const sv::String entry = StrDynToString(key);
        const uint16_t old = m_groupsOrKeys.GetEntryPos(entry);
        if (old != sv::kListNotFound)
            m_groupsOrKeys.RemoveEntry(old);
        m_groupsOrKeys.InsertEntry(entry);
    };
    if (m_develop) {
        CStringDyn key = StrDynFromStr16(m_translator.Engine()->FirstKeyList(m_translator.SessionId()));
        for (; !key.IsEmpty(); key = m_translator.NextKey(key))
            addKey(key);
        return;
    }
    const CStringDyn group = ResText(str::kUserKeyedRules);
    // Two nested walks, both ended by an empty name. The inner one needs the rule set as well as
    // the last key to find the next key.
    for (CStringDyn rs = m_translator.FirstRuleSet(group); !rs.IsEmpty(); rs = m_translator.NextRuleSet(group, rs))
        for (CStringDyn key = m_translator.FirstRuleSetKey(rs); !key.IsEmpty(); key = m_translator.NextRuleSetKey(rs, key))
            addKey(key);
}

void COpenRuleSetDlg::FillRuleSets() {
    m_ruleSets.Clear();
    FillRuleSetList();
    // Filling may have selected an entry: OK waits for the user's choice.
    m_result = CStringDyn();
    m_preview.SetText("");
    m_ok.Disable();
}

// The chosen text is read as a group or as a key, depending on the radio button. Without a
// selection or a translator it returns early and the list stays empty, as FillRuleSets has just
// cleared it.
void COpenRuleSetDlg::FillRuleSetList() {
    const uint16_t pos = m_groupsOrKeys.GetSelectEntryPos();
    if (pos == sv::kListNotFound || m_translator.IsEmpty())
        return;
    const CStringDyn chosen = StringToStrDyn(m_groupsOrKeys.GetEntry(pos));
    CRuleToolWait wait;
    if (m_group.IsChecked()) {
        for (CStringDyn rs = m_translator.FirstRuleSet(chosen); !rs.IsEmpty();
             rs = m_translator.NextRuleSet(chosen, rs))
            m_ruleSets.InsertEntry(StrDynToString(rs));
        return;
    }
    // A key can lead to rule sets of different groups, so the wizard's own are left out here one
    // by one; in the branch above no such test is made, as FillGroups has already sorted out the
    // groups.
    for (CStringDyn rs = m_translator.FirstKeyedRuleSet(chosen); !rs.IsEmpty();
         rs = m_translator.NextKeyedRuleSet(chosen, rs))
        if (!ContainsMark(rs, str::kWizardRuleMark)) m_ruleSets.InsertEntry(StrDynToString(rs));
}

// Stores the name while the user is still browsing, which is why Cancel has to empty it. OK is
// enabled before the text is fetched, so it does not depend on having a translator; only the
// preview does.
void COpenRuleSetDlg::RuleSetSelected() {
    const uint16_t pos = m_ruleSets.GetSelectEntryPos();
    m_result = pos == sv::kListNotFound ? CStringDyn() : StringToStrDyn(m_ruleSets.GetEntry(pos));
    if (m_result.IsEmpty())
        return;
    m_ok.Enable();
    if (!m_translator.IsEmpty()) {
        CRuleToolWait wait;
        m_preview.SetText(StrDynToString(m_translator.RuleSetText(m_result)));
    }
}

// Reads the list again instead of relying on m_result, so the name is that of the entry selected
// at this moment. With nothing selected the dialog still ends with 1 but the name is empty, so a
// caller should test the name too.
void COpenRuleSetDlg::Accept() {
    const uint16_t pos = m_ruleSets.GetSelectEntryPos();
    m_result = pos == sv::kListNotFound ? CStringDyn() : StringToStrDyn(m_ruleSets.GetEntry(pos));
    EndDialog(1);
}

void COpenRuleSetDlg::Cancel() {
    // A rule set looked at in the preview has left its name here; without this the caller would
    // read it as chosen.
    m_result = CStringDyn();
    EndDialog(0);
}
