#pragma once
// The dictionary window: the user looks a word up in the dictionaries of
// one translation direction and sees its entries (headwords, parts of
// speech, translations, the phrases that contain it), copies a word,
// switches to the opposite direction, asks for a word's inflections and
// edits, adds or erases entries in the entry editor. A row of eight tool
// buttons sits above the word search band, which the Search button shows
// and hides, and the entry panel fills the rest. Several windows may be
// open, for the same or different pairs, up to twice the number of pairs.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/CommandIds.h"
#include "app/HoverHelp.h"
#include "app/ResourceIds.h"
#include "app/XlatorHandle.h"
#include "model/NodeWord.h"
#include "tools/dictionary/DictWinLogic.h"
#include "tools/dictionary/EntryEditor.h"
#include "tools/dictionary/EntryPanel.h"
#include "tools/dictionary/LookUpWin.h"
#include "tools/dictionary/WordSearchPanel.h"

inline constexpr int32_t kHelpDictWin = hlp::kDictionary;
inline constexpr int32_t kHelpDictEditor = hlp::kEntryEditor;

// A tool button whose state the window sets outright (up, disabled or
// latched) from the computed tool-bar states.
class CDictToolButton : public CLatchBitmapButton {
public:
    // latchedId 0: a plain button, which is never drawn latched.
    CDictToolButton(sv::Window* parent, uint16_t resourceId, uint16_t upId, uint16_t pressedId, uint16_t disabledId,
                    uint16_t latchedId);
    void SetButtonState(uint8_t state);

protected:
    void ReleasedInside() override;

private:
    bool m_latching;
};

class CDictWin : public CLookUpWin {
public:
    // Opening modes: 0 band hidden, 1 look up, 2 edit, 3 add.
    enum : int { kModeBandHidden = 0, kModeLookUp = 1, kModeEdit = 2, kModeAdd = 3 };

    using HelpRunner = std::function<void(int32_t context)>;
    using BeepRunner = std::function<void()>;

    CDictWin(sv::MdiWorkWindow* parent, const CXlatorHandle& translator, int mode);
    ~CDictWin() override;

    // The open windows, in the order of their creation.
    static const std::vector<CDictWin*>& WindowList();
    // How Help and the bell are given (tests record them).
    static void SetHelpRunner(HelpRunner runner);
    static void SetBeepRunner(BeepRunner runner);
    // The Specify Inflections dialog that each new window's entry editor
    // opens for its Morphology command (the program installs it).
    static void SetMorphologyDialog(CEntryEditor::TMorphologyDialog dialog);

    void ShowWord(const CStringDyn& word, bool report);
    void SetSearchWord(const CStringDyn& word, bool toField);
    // Looks the search word up; false when it was not found (the nearest
    // headword is then shown).
    bool LookUp(bool report);
    void UpdateButtons(bool active);
    void ShowSearchBand(bool resize);
    void HideSearchBand(bool resize);

    // The tool buttons' actions.
    void ToggleSearch();
    void SwitchLanguages();
    void InflectWord();
    void CopyWord();
    void EditWord();
    void AddWord();
    void EraseWord();
    void Help();
    // F1 does what the Help button does.
    void RequestHelp() override { Help(); }
    // A double click on a row of the entry list.
    void CrossReference();
    void OnEditorNotify(int code);

    int GetKind() const override { return dlg::kDictionary; }
    bool HasTranslator() const override { return true; }
    CXlatorHandle GetTranslator() const override { return m_current; }
    void SetTranslator(const CXlatorHandle& translator) override;
    CStringDyn GetTranslatorTitle() const override;
    void Activate() override;
    void Deactivate() override;
    [[nodiscard]] bool Close() override;
    bool ExecuteCommand(uint16_t command) override;
    // While editing, the keys of Accept and Reject are the window's before
    // the menu bar's (the window's key claim, sv::SetKeyClaim).
    bool ClaimsKey(const sv::KeyEvent& event) const;

    // What the tests read.
    bool IsEditing() const { return m_editing; }
    bool BandVisible() const { return m_bandVisible; }
    bool IsErasable() const { return m_erasable; }
    bool IsReversed() const { return m_reversed; }
    int Mode() const { return m_mode; }
    const CStringDyn& SearchWord() const { return m_searchWord; }
    const CNodeWordArray& Result() const { return m_result; }
    const CXlatorHandle& CurrentTranslator() const { return m_current; }
    const CXlatorHandle& ForwardTranslator() const { return m_forward; }
    const CXlatorHandle& ReverseTranslator() const { return m_reverse; }
    CWordSearchPanel& Band() { return *m_band; }
    CEntryPanel& Entries() { return *m_entries; }
    CDictToolButton& Button(uint16_t id) { return *m_buttons[size_t(id - 1)]; }
    TDictToolStates ButtonStates() const;

protected:
    bool BandShown() const override { return m_bandVisible; }
    void CopySelection() override { CopyWord(); }
    // The text trimmed is looked up.
    void PasteWord(const CStringDyn& text) override;
    void ToggleSearchBand() override { ToggleSearch(); }
    sv::Window& LastPane() override { return m_entries->List(); }
    std::vector<CBitmapButton*> ToolButtons() override;

private:
    // Tab or Shift+Tab inside the entry editor; true when it was used there.
    bool EditorTakesTab(uint16_t command);
    // Return, Escape, Alt+A and Alt+R while editing: Accept or Reject, as
    // the key or the button with the focus says; false while not editing
    // and for Return in the search band, which looks its word up.
    bool PressEditorButton(uint16_t command);
    // Edit mode for Add Word and Erase Word, with the band's Accept and
    // Reject; false when the entry panel refused it.
    bool EnterEditing();
    void BuildLayouts();
    void UpdateTitle();
    void SetReverse();
    void Beep();
    // The entry panel's current row, its kind and its roots, cleaned.
    int SelectedRow(CStringDyn& sourceRoot, CStringDyn& translationRoot) const;
    void ClearSearchSelection();

    sv::MdiWorkWindow* m_frame;
    std::vector<std::unique_ptr<CDictToolButton>> m_buttons;
    std::unique_ptr<CEntryPanel> m_entries;
    CStringDyn m_searchWord;
    CNodeWordArray m_result;
    CXlatorHandle m_current;
    CXlatorHandle m_forward;
    CXlatorHandle m_reverse;
    int m_mode;
    bool m_editing = false;
    bool m_bandVisible;
    bool m_erasable = false;
    bool m_reversed = false;
    bool m_active = false;
};

// The window-list operations of the frame, the project window and Word Scan.
// Each answers the window that shows the word, null when none could open.
CDictWin* OpenDictionaryWindow(sv::MdiWorkWindow* parent, const CXlatorHandle& translator, const CStringDyn& word,
                               bool report, bool reuse);
CDictWin* OpenDictionaryWindowForAdd(sv::MdiWorkWindow* parent, const CXlatorHandle& translator,
                                     const CStringDyn& word, bool report, bool reuse);
CDictWin* CreateDictWin(sv::MdiWorkWindow* parent, const CXlatorHandle& translator, int mode, const CStringDyn& word,
                        bool report);
CDictWin* FindDictWin(const CXlatorHandle& translator, int kind);
// How many language pairs the window limit counts (tests replace it; by
// default the translator manager's count).
void SetDictPairCounter(std::function<int()> counter);
