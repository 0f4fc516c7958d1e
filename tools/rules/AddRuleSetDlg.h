#pragma once
// Add Ruleset: names a new rule set and, in DEVELOP mode, picks its group
// among the groups of the rules store.

#include <memory>

#include "app/DlgLayout.h"
#include "app/ModalDlgBase.h"
#include "app/XlatorHandle.h"
#include "core/StringDyn.h"

class CAddRuleSetDlg : public CModalDlgBase {
public:
    CAddRuleSetDlg(sv::Window* parent, uint16_t resourceId, const CXlatorHandle& translator);

    // The accepted name; empty after Cancel.
    const CStringDyn& GetRuleSetName() const { return m_name; }
    // The selected group in DEVELOP mode, else "User Keyed Rules".
    CStringDyn GetGroup() const;

    // OK: checks the name's length and that the group has no rule set of
    // that name; ends with true when both hold.
    void AcceptName();
    void GroupSelected();
    void NameChanged();
    void GetFocus() override;

    sv::Edit& NameField() { return m_nameField; }
    sv::FixedText& NameLabel() { return m_nameLabel; }
    sv::ListBox& GroupList() { return m_groupList; }
    sv::PushButton& OkButton() { return m_ok; }
    bool IsDevelopForm() const { return m_develop; }

private:
    void Arrange();

    CPushButtonEx m_ok;
    CPushButtonEx m_cancel;
    CPushButtonEx m_help;
    sv::Edit m_nameField;
    sv::ListBox m_groupList;
    sv::FixedText m_nameLabel;
    sv::FixedText m_groupLabel;
    CStringDyn m_name;
    bool m_develop;
    bool m_groupChosen;
    CXlatorHandle m_translator;
    CDlgLayout m_layout;
};
