#pragma once
// The New Dictionary dialog: the name, description and location (local or
// shared) of a user dictionary to create.

#include <cstdint>

#include "app/DlgLayout.h"
#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"
#include "core/StringDyn.h"
#include "platform/sv/Controls.h"

// The longest file name the dictionary's name is fitted into: the file
// system's limit for one name (255 bytes) less the longest ending that the
// dictionary's files add to it (".CDS-journal", the store's journal beside
// the dictionary file). The two language letters in front of the name take
// the other two characters that the name check leaves free.
int GetMaxFileNameLength();

// Whether the text can stand as a file name in the dictionaries' folder: no
// folder separators, none of the characters file names of the program never
// hold (: * ? " < > |), no control characters and no "..".
bool IsValidDictFileName(const CStringDyn& name);

class CNewDictDlg : public CModalDlgBase {
public:
    static constexpr int kHelpTopic = hlp::kNewDictionary;

    CNewDictDlg(sv::Window* parent, uint16_t resourceId = dlg::kNewDictionary);

    CStringDyn GetName() const;
    CStringDyn GetDescription() const;
    bool IsShared() const { return m_shared.IsChecked(); }

    // The name check, run on every change of the name: too long a name is
    // cut, characters a file name cannot hold are removed from its end, and
    // OK is enabled exactly when a name remains.
    void CheckName();

    sv::Edit& NameEdit() { return m_name; }
    sv::Edit& DescriptionEdit() { return m_description; }
    sv::RadioButton& LocalButton() { return m_local; }
    sv::RadioButton& SharedButton() { return m_shared; }
    CPushButtonEx& OkButton() { return m_ok; }

private:
    void Arrange();

    sv::GroupBox m_location;
    sv::FixedText m_nameLabel;
    CKeyFilterEdit m_name;
    sv::RadioButton m_local;
    sv::RadioButton m_shared;
    CPushButtonEx m_ok;
    sv::CancelButton m_cancel;
    sv::PushButton m_help;
    sv::FixedText m_descriptionLabel;
    CKeyFilterEdit m_description;
    CDlgLayout m_layout;
};
