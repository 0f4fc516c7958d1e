#pragma once
// What the Select Translator and Open dialogs share: the language pairs of
// the translator manager shown as two radio buttons (one engine with the two
// directions of one pair) or as a list, the chosen pair, and the handle that
// OK opens on it.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ModalDlgBase.h"
#include "app/XlatorHandle.h"
#include "platform/sv/Controls.h"

class CXlatorManager;

class CPairChoiceDlg : public CModalDlgBase {
public:
    // The control numbers of one dialog resource.
    struct TControls {
        uint16_t radio1, radio2, label, list, group, help;
        std::vector<uint16_t> buttons; // OK, Cancel and the others, in order
    };

    int32_t GetPairIndex() const { return m_pair; }
    int32_t GetSourceLanguage() const { return m_source; }
    int32_t GetTargetLanguage() const { return m_target; }
    bool UsesRadioButtons() const { return m_radioForm; }
    // Chooses pair i; nothing for i below 0.
    void SelectPair(int32_t i);
    // Opens the chosen pair (an open session of the same engine is reused).
    CXlatorHandle GetTranslator();

    sv::RadioButton& Radio(int i) { return i == 0 ? *m_radio1 : *m_radio2; }
    sv::ListBox& List() { return *m_list; }
    sv::PushButton& Button(size_t i) { return *m_buttons[i]; }

protected:
    CPairChoiceDlg(sv::Window* parent, uint16_t resourceId, CXlatorManager& manager, const TControls& ids);
    // The number of pairs with the registry's filters reset.
    static int32_t CountAllPairs(CXlatorManager& manager);
    // Makes the manager's pairs those from one source language: the pair
    // indexes of the dialog are then indexes among them, and OK opens the
    // chosen one under the same filter.
    void FilterSource(int32_t language);
    // Shows the manager's pairs: radio buttons or the list, with or without
    // the engine in the list's titles, then places the controls.
    void ShowPairs(bool radioForm, bool titlesWithEngine);

    CXlatorManager& m_manager;

private:
    void Place();

    std::unique_ptr<sv::RadioButton> m_radio1;
    std::unique_ptr<sv::RadioButton> m_radio2;
    std::unique_ptr<sv::FixedText> m_label;
    std::unique_ptr<sv::ListBox> m_list;
    std::unique_ptr<sv::GroupBox> m_group;
    std::vector<std::unique_ptr<sv::PushButton>> m_buttons;
    std::vector<int32_t> m_listPairs; // the pair of each list entry
    int32_t m_sourceFilter = 0;       // the registry's source filter, 0 none
    int32_t m_pair = 0;
    int32_t m_source = -1;
    int32_t m_target = -1;
    bool m_radioForm = false;
};
