/*
 * Lists the rule groups and their rule sets and turns the picked rule set into the break point of
 * the translator's session. Fill starts from the session's present break point; after that
 * SelectGroup relists, SelectRuleSet records a name, and Choose writes it to the session. Between
 * the handlers the pending choice lives in m_group and m_breakPoint. Clear writes to the session
 * at once, so cancelling afterwards does not bring the old break point back.
 */
#include "tools/rules/OpenProcDlg.h"

#include "app/CtrlSizer.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "core/OutputMessage.h"
#include "engine/EngineApi.h"
#include "platform/sv/Resource.h"

namespace {

using A = CLayoutAttach;

constexpr int kLayoutItems = 11;
constexpr int32_t kListWidth = 220;
constexpr int32_t kListHeight = 120;

} // namespace

// The controls have to be arranged before anything else. When that fails the status becomes 1 and
// the constructor returns with no handlers set and both lists unfilled, so a caller must look at
// Status() before running the dialog.
COpenProcDlg::COpenProcDlg(sv::Window* parent, uint16_t resourceId, const CXlatorHandle& translator)
    : CModalDlgBase(parent, resourceId), m_ok(this, ctl::openProcedure::kOk),
      m_cancel(this, ctl::openProcedure::kCancel), m_help(this, ctl::openProcedure::kHelp),
      m_clear(this, ctl::openProcedure::kClear), m_groups(this, ctl::openProcedure::kGroups),
      m_ruleSets(this, ctl::openProcedure::kRuleSets),
      m_groupLabel(this, ctl::openProcedure::kGroupLabel),
      m_ruleSetLabel(this, ctl::openProcedure::kRuleSetLabel),
      m_breakAtLabel(this, ctl::openProcedure::kBreakAtLabel),
      m_breakAt(this, ctl::openProcedure::kBreakAt), m_layout(this, kLayoutItems),
      m_translator(translator) {
    if (!Arrange()) {
        WarnLowMemory();
        m_status = 1;
        return;
    }
    m_ok.SetClickHdl([this](sv::Window*) { Choose(); });
    SetDefaultButton(&m_ok);
    m_cancel.SetClickHdl([this](sv::Window*) { EndDialog(kCancelled); });
    m_clear.SetClickHdl([this](sv::Window*) { Clear(); });
    m_groups.SetSelectHdl([this](sv::Window*) { SelectGroup(); });
    m_ruleSets.SetSelectHdl([this](sv::Window*) { SelectRuleSet(); });
    m_ruleSets.SetDoubleClickHdl([this](sv::Window*) { Choose(); });
    Fill();
    m_ruleSets.GrabFocus();
    SetText(sv::ResString(str::kSetBreakPoint));
}

bool COpenProcDlg::Arrange() {
    CCtrlSizer buttons(kSizeButton, kSizeButton);
    for (sv::Window* b : {static_cast<sv::Window*>(&m_ok), static_cast<sv::Window*>(&m_cancel),
                          static_cast<sv::Window*>(&m_help), static_cast<sv::Window*>(&m_clear)})
        buttons.Measure(b);
    buttons.m_minWidth = 80;
    buttons.Apply();
    CCtrlSizer labels(kSizeText, kSizeText);
    for (sv::Window* l : {&m_groupLabel, &m_ruleSetLabel, &m_breakAtLabel})
        labels.Measure(l);
    labels.Apply();
    m_groups.SetSizePixel({kListWidth, kListHeight});
    m_ruleSets.SetSizePixel({kListWidth, kListHeight});
    // The value line takes the list's width and the labels' height instead of being measured,
    // because its text changes with each choice.
    m_breakAt.SetSizePixel({kListWidth, labels.CommonSize().height});

    // Right and bottom pass keep for each item, so only left and top are attached; the sizes
    // therefore have to be set above, before the items are added.
    const A keep = A::Fixed(kAttachKeep, 0);
    auto item = [this](sv::Window* w, const A& l, const A& r, const A& t, const A& b) {
        m_layout.AddItem(CLayoutItem(w, 0, l, r, t, b));
    };
    item(&m_groupLabel, A::Fixed(kAttachEdge, 12), keep, A::Fixed(kAttachEdge, 12), keep);
    item(&m_groups, A::FixedTo(kAttachAlign, &m_groupLabel, 0), keep,
         A::FixedTo(kAttachAfter, &m_groupLabel, 4), keep);
    item(&m_ruleSetLabel, A::FixedTo(kAttachAlign, &m_groupLabel, 0), keep,
         A::FixedTo(kAttachAfter, &m_groups, 10), keep);
    item(&m_ruleSets, A::FixedTo(kAttachAlign, &m_groupLabel, 0), keep,
         A::FixedTo(kAttachAfter, &m_ruleSetLabel, 4), keep);
    item(&m_breakAtLabel, A::FixedTo(kAttachAlign, &m_groupLabel, 0), keep,
         A::FixedTo(kAttachAfter, &m_ruleSets, 10), keep);
    item(&m_breakAt, A::FixedTo(kAttachAlign, &m_groupLabel, 0), keep,
         A::FixedTo(kAttachAfter, &m_breakAtLabel, 4), keep);
    // The buttons form a second column 16 to the right of the group list, level with its top, each
    // of the others 6 below the one before.
    item(&m_ok, A::FixedTo(kAttachAfter, &m_groups, 16), keep, A::FixedTo(kAttachAlign, &m_groups, 0), keep);
    item(&m_cancel, A::FixedTo(kAttachAlign, &m_ok, 0), keep, A::FixedTo(kAttachAfter, &m_ok, 6), keep);
    item(&m_help, A::FixedTo(kAttachAlign, &m_ok, 0), keep, A::FixedTo(kAttachAfter, &m_cancel, 6), keep);
    item(&m_clear, A::FixedTo(kAttachAlign, &m_ok, 0), keep, A::FixedTo(kAttachAfter, &m_help, 6), keep);
    // Adding an item gives no result here, so a failed add is noticed only by this one test,
    // before the items are linked.
    if (m_layout.Failed())
        return false;
    m_layout.LinkItems();
    if (!m_layout.Arrange())
        return false;
    SetOutputSizePixel(m_layout.GetExtent());
    return true;
}

// A group is left out when its name equals the templates text or holds the mark anywhere in it.
// The mark is tested for being empty first, so an empty mark excludes no group.
bool COpenProcDlg::IsExcludedGroup(const CStringDyn& group) const {
    const CStringDyn templates = StringToStrDyn(sv::ResString(str::kWizardTemplates));
    const CStringDyn mark = StringToStrDyn(sv::ResString(str::kWizardGroupMark));
    if (group == templates)
        return true;
    uint16_t at = 0;
    return !mark.IsEmpty() && group.Find(mark, at);
}

// Appends to the list without emptying it, so the caller clears it first. The walk goes on after a
// match because the user needs the whole group. On a match m_group is set and the entry selected;
// without a break point nothing can match and the result is false.
bool COpenProcDlg::ListRuleSets(const CStringDyn& group) {
    const CStr16 group16 = Str16FromStrDyn(group);
    bool found = false;
    for (CStringDyn name = m_translator.FirstRuleSet(group); !name.IsEmpty();
         name = m_translator.NextRuleSet(group, name)) {
        const uint16_t pos = m_ruleSets.InsertEntry(StrDynToString(name));
        // Testing found first keeps the selection on the first matching entry.
        if (!found && !m_breakPoint.IsEmpty() && Str16FromStrDyn(name) == m_breakPoint) {
            found = true;
            m_group = group16;
            m_ruleSets.SelectEntryPos(pos);
        }
    }
    return found;
}

// Each group's rule sets are listed until one group holds the break point. With groups A, B and C
// and the break point in B, A is listed and cleared again, B is listed and stays, and C only adds
// its name to the group list.
void COpenProcDlg::Fill() {
    m_groups.Clear();
    m_ruleSets.Clear();
    bool found = false;
    if (!m_translator.IsEmpty()) {
        m_breakPoint = m_translator.Engine()->BreakPoint(m_translator.SessionId());
        for (CStringDyn group = m_translator.NextRuleGroup(CStringDyn()); !group.IsEmpty();
             group = m_translator.NextRuleGroup(group)) {
            // Excluded groups are skipped before their rule sets are looked at, so a break point
            // that lies in one counts as not found.
            if (IsExcludedGroup(group))
                continue;
            const uint16_t pos = m_groups.InsertEntry(StrDynToString(group));
            if (found || m_breakPoint.IsEmpty())
                continue;
            if (ListRuleSets(group)) {
                found = true;
                m_groups.SelectEntryPos(pos);
            } else {
                m_ruleSets.Clear();
            }
        }
    }
    // Reached with an empty translator, with no break point, or with one that no listed group
    // holds. The session's break point is taken away too, so that the run cannot stop at a name
    // the dialog does not show.
    if (!found) {
        m_ok.Disable();
        m_group = CStr16();
        m_breakPoint = CStr16();
        if (!m_translator.IsEmpty())
            m_translator.SetBreakPoint(CStringDyn());
        ShowBreakAt();
        return;
    }
    m_ok.Enable();
    ShowBreakAt();
}

// Joins the two pending names with a colon: group "Verbs" and rule set "Split" show as
// "Verbs:Split".
void COpenProcDlg::ShowBreakAt() {
    if (m_breakPoint.IsEmpty()) {
        m_breakAt.SetText(sv::String());
        return;
    }
    m_breakAt.SetText(StrDynToString(StrDynFromStr16(m_group)) + ":" +
                      StrDynToString(StrDynFromStr16(m_breakPoint)));
}

void COpenProcDlg::SelectGroup() {
    const uint16_t pos = m_groups.GetSelectEntryPos();
    if (pos == sv::kListNotFound)
        return;
    const CStringDyn group = StringToStrDyn(m_groups.GetEntry(pos));
    // Selecting the group already shown keeps the list and its selection.
    if (Str16FromStrDyn(group) == m_group)
        return;
    m_group = Str16FromStrDyn(group);
    m_ruleSets.Clear();
    // Listing selects the break point's entry when the group holds it; the
    // break point itself stays until a rule set is chosen.
    const CStr16 group16 = m_group;
    // A group that cannot be listed leaves the list empty, which shows it.
    (void)ListRuleSets(group);
    m_group = group16;
    // OK follows the pending break point, not the list's selection: one recorded earlier can still
    // be confirmed after moving to another group.
    m_ok.Enable(!m_breakPoint.IsEmpty());
}

// Records the name in the dialog only; the session gets it in Choose. The shown text takes its
// group from m_group, which SelectGroup or Fill has set before.
void COpenProcDlg::SelectRuleSet() {
    const uint16_t pos = m_ruleSets.GetSelectEntryPos();
    if (pos == sv::kListNotFound)
        return;
    const CStringDyn name = StringToStrDyn(m_ruleSets.GetEntry(pos));
    m_ok.Enable(!name.IsEmpty());
    m_breakPoint = Str16FromStrDyn(name);
    ShowBreakAt();
}

// Writes m_breakPoint and does not read the list, so a double click depends on SelectRuleSet
// having run for that entry.
void COpenProcDlg::Choose() {
    if (!m_translator.IsEmpty())
        m_translator.SetBreakPoint(StrDynFromStr16(m_breakPoint));
    EndDialog(kChosen);
}

void COpenProcDlg::Clear() {
    if (!m_translator.IsEmpty())
        m_translator.SetBreakPoint(CStringDyn());
    const uint16_t selected = m_groups.GetSelectEntryPos();
    if (selected != sv::kListNotFound)
        m_groups.SelectEntryPos(selected, false);
    m_ruleSets.Clear();
    // Forgetting the group matters for SelectGroup: it returns early for the group in m_group, so
    // without this the same group could not be listed again after a Clear.
    m_group = CStr16();
    m_breakPoint = CStr16();
    m_breakAt.SetText(sv::String());
    m_ok.Disable();
}
