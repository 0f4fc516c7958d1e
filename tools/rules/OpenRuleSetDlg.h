#pragma once
// Open Ruleset: picks a rule set of the rules store by its group or by one
// of its keys and previews its source text.

#include "app/DlgLayout.h"
#include "app/ModalDlgBase.h"
#include "app/XlatorHandle.h"
#include "core/StringDyn.h"
#include "platform/sv/MultiLineEdit.h"

class COpenRuleSetDlg : public CModalDlgBase {
public:
    COpenRuleSetDlg(sv::Window* parent, uint16_t resourceId, const CXlatorHandle& translator);

    // The chosen rule set; empty after Cancel.
    const CStringDyn& GetRuleSetName() const { return m_result; }

    // Either radio button: list 7 shows the groups or the keys.
    void FillGroupsOrKeys();
    // A group or key was selected: the rule-set list shows its rule sets.
    void FillRuleSets();
    // A rule set was selected: OK is enabled and the preview shows its text.
    void RuleSetSelected();
    void Accept();
    void Cancel();

    sv::RadioButton& GroupRadio() { return m_group; }
    sv::RadioButton& KeysRadio() { return m_keys; }
    sv::ListBox& GroupOrKeyList() { return m_groupsOrKeys; }
    sv::ListBox& RuleSetList() { return m_ruleSets; }
    sv::MultiLineEdit& Preview() { return m_preview; }
    sv::PushButton& OkButton() { return m_ok; }

private:
    void FillGroups();
    void FillGroupsOrKeysList();
    void FillRuleSetList();
    void Arrange();

    CPushButtonEx m_ok;
    CPushButtonEx m_cancel;
    CPushButtonEx m_help;
    sv::MultiLineEdit m_preview;
    sv::FixedText m_ruleSetLabel;
    sv::ListBox m_ruleSets;
    sv::ListBox m_groupsOrKeys;
    sv::RadioButton m_group;
    sv::RadioButton m_keys;
    CStringDyn m_result;
    CXlatorHandle m_translator;
    bool m_develop;
    CDlgLayout m_layout;
};
