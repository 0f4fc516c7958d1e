#pragma once
// The Set Break Point dialog: the rule groups of the translator's direction
// and the rule sets of the chosen group; OK makes the chosen rule set the
// run's break point, Clear takes the break point away.

#include <cstdint>

#include "app/DlgLayout.h"
#include "app/ModalDlgBase.h"
#include "app/XlatorHandle.h"
#include "core/Str16.h"
#include "platform/sv/Controls.h"

class COpenProcDlg : public CModalDlgBase {
public:
    // The dialog's results.
    enum : int16_t { kCancelled = 0, kChosen = 1 };

    COpenProcDlg(sv::Window* parent, uint16_t resourceId, const CXlatorHandle& translator);

    // 0 ready, 1 the layout ran out of memory.
    int16_t Status() const { return m_status; }
    // The chosen rule set name (empty for none).
    const CStr16& BreakPoint() const { return m_breakPoint; }
    const CStr16& Group() const { return m_group; }

    void SelectGroup();
    void SelectRuleSet();
    void Choose();
    void Clear();

    sv::ListBox& GroupList() { return m_groups; }
    sv::ListBox& RuleSetList() { return m_ruleSets; }
    CPushButtonEx& OkButton() { return m_ok; }
    sv::PushButton& CancelButton() { return m_cancel; }
    sv::PushButton& ClearButton() { return m_clear; }
    sv::FixedText& BreakAtValue() { return m_breakAt; }

private:
    [[nodiscard]] bool Arrange();
    void Fill();
    // Adds the group's rule sets to the list; true when one is the break point.
    [[nodiscard]] bool ListRuleSets(const CStringDyn& group);
    void ShowBreakAt();
    bool IsExcludedGroup(const CStringDyn& group) const;

    CPushButtonEx m_ok;
    sv::PushButton m_cancel;
    sv::PushButton m_help;
    sv::PushButton m_clear;
    sv::ListBox m_groups;
    sv::ListBox m_ruleSets;
    sv::FixedText m_groupLabel;
    sv::FixedText m_ruleSetLabel;
    sv::FixedText m_breakAtLabel;
    sv::FixedText m_breakAt;
    CDlgLayout m_layout;
    CXlatorHandle m_translator;
    CStr16 m_group;
    CStr16 m_breakPoint;
    int16_t m_status = 0;
};
