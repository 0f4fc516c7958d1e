#pragma once
// The Options dialog: the translation options and dictionaries of a language
// pair and the application's general settings, on three pages (Translate,
// Dictionaries, General). What it edits depends on the active document
// window: a project's own options, the translator of a dictionary or
// inflection window, or, with neither, the application's defaults for every
// installed pair.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/AppConfig.h"
#include "app/HoverHelp.h"
#include "app/OptionsChoice.h"
#include "app/PairOptions.h"
#include "app/ResourceIds.h"
#include "app/TabDlg.h"
#include "app/XlatorHandle.h"
#include "platform/sv/Controls.h"

class COptionsDlg;
class CNewDictDlg;

// Runs the New Dictionary dialog and answers its result (1 for OK); tests
// install one that fills the dialog in. Null goes back to running it.
using TNewDictRunner = std::function<int16_t(CNewDictDlg& dialog)>;
void SetNewDictRunner(TNewDictRunner runner);

// The translator selection dialog: true with the chosen translator, false
// when the user cancels. The project window's selection dialog is installed
// here; without one, "Select..." chooses nothing.
using TTranslatorChooser = std::function<bool(sv::Window* parent, CXlatorHandle& chosen)>;
void SetTranslatorChooser(TTranslatorChooser chooser);

// The application's help for a topic of the main help file: through the
// handler when one is set (tests), else the application's help.
using THelpHandler = std::function<void(int topic)>;
void SetOptionsHelpHandler(THelpHandler handler);
void ShowOptionsHelp(int topic);

// Helpers of the options dialogs' layouts: a control sized to its text; a
// group of controls given one common size, at least minWidth wide; a label or
// tab that shows its text without the mnemonic marker (the window layer
// draws it as it stands there).
void FitToText(sv::Window* window, int widthMode, int heightMode);
void SizeAlike(std::initializer_list<sv::Window*> controls, int mode, int16_t minWidth);
void ShowWithoutMnemonic(sv::Window& window);

class COptionsPage : public CTabPage {
public:
    COptionsPage(COptionsDlg* dialog, int16_t pageId, int itemCount);
    // Shows the page's controls; the page area itself, which the layout
    // holds only to place them, stays hidden (shown, it would cover the
    // group boxes drawn before it).
    void Show() override;

protected:
    COptionsDlg* Dlg() const { return m_dlg; }
    // The page area, kept as the layout's first item.
    void AddArea();

private:
    COptionsDlg* m_dlg;
};

class CTranslatePage : public COptionsPage {
public:
    static constexpr int16_t kPageId = 0;
    static constexpr int kHelpTopic = hlp::kOptionsTranslate;

    explicit CTranslatePage(COptionsDlg* dialog);
    void Arrange() override;
    void Apply() override;

    // Builds a label and a list for each engine option of the dialog's
    // translator whose flag is set.
    void BuildOptionControls();
    // The user picked value v in the list of option i.
    void ChooseValue(int i, int value);
    // "Select...": a translator from the selection dialog.
    void SelectTranslator();

    int OptionControlCount() const { return int(m_pairs.size()); }
    // The label and list of option i; null for an option without controls.
    sv::FixedText* OptionLabel(int i) const;
    sv::DropDownList* OptionList(int i) const;
    sv::FixedText& PairLabel() { return m_pairName; }
    sv::PushButton& SelectButton() { return m_select; }
    sv::FixedText* NoOptionsText() const { return m_noOptions.get(); }

private:
    struct ControlPair {
        std::unique_ptr<sv::FixedText> label;
        std::unique_ptr<sv::DropDownList> list;
    };
    void LayOut();

    sv::GroupBox m_pairGroup;
    sv::PushButton m_select;
    sv::FixedText m_pairName;
    sv::GroupBox m_optionsGroup;
    std::vector<ControlPair> m_pairs;
    std::unique_ptr<sv::FixedText> m_noOptions;
};

class CDictionariesPage : public COptionsPage {
public:
    static constexpr int16_t kPageId = 1;
    static constexpr int kHelpTopic = hlp::kOptionsDictionaries;

    explicit CDictionariesPage(COptionsDlg* dialog);
    void Load() override;
    void Arrange() override;
    void Show() override;
    void Hide() override;
    void ApplyDefault() override;

    // Lists the dictionaries of record r.
    void Fill(int r);
    void Selected();
    void MoveUp();
    void MoveDown();
    void ToggleActive();
    // "New...": the New Dictionary dialog, then the dictionary made for both
    // directions of the pair.
    void NewDictionary();
    // Makes the user dictionary for both directions of the dialog's pair;
    // the engine's status (0 on success), the dictionary then listed.
    [[nodiscard]] int32_t CreateDictionary(const CStringDyn& name, bool shared, const CStringDyn& description);

    sv::ListBox& OrderList() { return m_order; }
    sv::PushButton& ActivateButton() { return m_activate; }
    sv::PushButton& NewButton() { return m_new; }
    sv::FixedText& DescriptionText() { return m_description; }
    CBitmapButton& UpButton() { return m_up; }
    CBitmapButton& DownButton() { return m_down; }
    // The text of an order-list entry: the name and (length / 4 + 2) blanks.
    static CStringDyn EntryText(const CStringDyn& name);

private:
    void Swap(int a, int b);
    void SetEntry(int i, const TDictRef& entry);
    void UpdateButtons();

    sv::GroupBox m_group;
    sv::FixedText m_orderLabel;
    sv::ListBox m_order;
    sv::PushButton m_new;
    sv::PushButton m_activate;
    CBitmapButton m_up;
    CBitmapButton m_down;
    sv::FixedText m_description;
};

class CGeneralPage : public COptionsPage {
public:
    static constexpr int16_t kPageId = 2;
    static constexpr int kHelpTopic = hlp::kOptionsGeneral;
    // "Initials must be 1 to 3 characters long, ..."

    explicit CGeneralPage(COptionsDlg* dialog);
    void Load() override;
    void Arrange() override;
    void Show() override;
    void Hide() override;
    sv::Window* Validate() override;
    // Apply saves the configuration when a setting changed; ApplyDefault
    // sets the application's settings, which the dialog then saves.
    void Apply() override;
    void ApplyDefault() override;

    void InitialsChanged();
    sv::Edit& InitialsEdit() { return m_initials; }
    sv::FixedText& InitialsNote() { return m_initialsNote; }
    sv::CheckBox& DetailBox() { return m_detail; }
    sv::CheckBox& SoundBox() { return m_sound; }

private:
    // The configuration the page edits at once: the edited copy when the
    // dialog edits the application's defaults, else none.
    CAppConfig* EditedConfig() const;

    sv::FixedText m_initialsLabel;
    CKeyFilterEdit m_initials;
    // Why the initials are asked for: Save refuses the page without them.
    sv::FixedText m_initialsNote;
    sv::CheckBox m_detail;
    sv::CheckBox m_sound;
};

class COptionsDlg : public TabDlgSheet {
public:
    COptionsDlg(sv::Window* parent, uint16_t resourceId = dlg::kOptions, int startPage = 0);

    // Validates, hands the edited options to the application and the active
    // window as the save-as-default choice says, and ends the dialog.
    void OnSave() override;
    void Help() override;
    void Resize() override;

    // False when the edited set could not be made (the dialog is not shown).
    bool IsValid() const { return m_set != nullptr; }
    CPairOptions& EditedSet() { return *m_set; }
    // The edited copy of the application's configuration; null unless the
    // dialog edits the application's defaults.
    CAppConfig* EditedConfig() const { return m_config; }
    bool EditsDefaults() const { return m_config != nullptr; }
    CXlatorHandle& Translator() { return m_translator; }
    int CurrentRecord() const { return m_record; }
    void SetCurrentRecord(int r) { m_record = r; }
    // Pairs the dialog can edit: 1 for a window's options, the installed
    // pairs for the application's defaults.
    int PairsToEdit() const { return m_pairsToEdit; }

    CTabControl& TranslateTab() { return m_translateTab; }
    CTabControl& DictionariesTab() { return m_dictionariesTab; }
    CTabControl& GeneralTab() { return m_generalTab; }
    CTranslatePage& TranslatePage() { return m_translate; }
    CDictionariesPage& DictionariesPage() { return m_dictionaries; }
    CGeneralPage& GeneralPage() { return m_general; }
    sv::CheckBox& DefaultBox() { return m_defaultBox; }
    sv::CancelButton& CancelButton() { return m_cancel; }

private:
    void ChooseEditedSet();
    void ArrangeOwnControls();

    // What the dialog edits: a window's own options, the translator of a
    // window without options, or the application's defaults.
    EOptionsSet m_edits = EOptionsSet::kDefaults;

    CTabControl m_translateTab;
    CTabControl m_dictionariesTab;
    CTabControl m_generalTab;
    std::unique_ptr<CPairOptions> m_set;
    CAppConfig* m_config = nullptr; // m_set, when it is the application's copy
    CXlatorHandle m_translator;
    int m_record = -1;
    int m_pairsToEdit = 1;
    CTranslatePage m_translate;
    CDictionariesPage m_dictionaries;
    CGeneralPage m_general;
};
