#pragma once
// The Find dialog: one modeless dialog of the application, in Find or in
// Replace mode, over the document window activated last. It reads its
// controls into the find cycle (project/FindReplace.h), which searches and
// replaces through the window (the project window's active pane, the rule
// editor's rule text) and asks and tells the user;
// the dialog keeps the histories of the texts and hands them and its options
// back to the find settings when it is closed, which only hides it.

#include <cstdint>
#include <memory>

#include "app/DlgLayout.h"
#include "app/HoverHelp.h"
#include "app/ResourceIds.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Dialog.h"
#include "project/FindReplace.h"

struct CFindSettings;
class CMdiWinBase;

inline constexpr int32_t kHelpFind = hlp::kFind;
inline constexpr int32_t kHelpReplace = hlp::kReplace;

class CFindUI : public sv::Dialog {
public:
    CFindUI(sv::Window* parent, uint16_t resourceId, CFindSettings& settings, bool findOnly);
    ~CFindUI() override;

    // Turns to Find or Replace mode (nothing when already there).
    void SetMode(bool replace);
    void SetFindMode();
    void SetReplaceMode();
    bool IsFindOnly() const { return m_findOnly; }

    // The buttons.
    void FindNext();
    void ReplaceOne();
    void ReplaceAll();
    // Stores the histories and options in the settings and hides the
    // dialog; it lives on for the next Find or Replace.
    void CloseDialog();
    // Escape and the close box close as Cancel and Close do, keeping the
    // histories and options.
    void CloseByUser() override { CloseDialog(); }
    void ShowHelp();
    // F1: the help of the mode, as the Help button.
    void RequestHelp() override { ShowHelp(); }

    // Any change of text or option starts a new search cycle.
    void OptionsChanged();
    // The handlers of the two combo boxes.
    void FindTextModified();
    void FindEntrySelected();
    void ReplaceTextModified();
    void ReplaceEntrySelected();

    void Activate() override;
    void Deactivate() override;

    // The window searched: the document window activated last, when it is
    // still open and its text can be searched.
    CMdiWinBase* TargetWindow() const;
    CFindCycle& Cycle() { return m_cycle; }

    CAccentCombo& FindBox() { return m_findBox; }
    CAccentCombo& ReplaceBox() { return m_replaceBox; }
    sv::FixedText& ReplaceLabel() { return m_replaceLabel; }
    sv::RadioButton& UpButton() { return m_up; }
    sv::RadioButton& DownButton() { return m_down; }
    sv::CheckBox& SelectionOnlyBox() { return m_selectionOnly; }
    sv::CheckBox& MatchCaseBox() { return m_matchCase; }
    sv::CheckBox& WholeWordsBox() { return m_wholeWords; }
    sv::PushButton& FindNextButton() { return m_findNext; }
    sv::PushButton& CancelButton() { return m_cancel; }
    sv::PushButton& CloseButton() { return m_close; }
    sv::PushButton& ReplaceModeButton() { return m_replaceMode; }
    sv::PushButton& ReplaceButton() { return m_replace; }
    sv::PushButton& ReplaceAllButton() { return m_replaceAll; }
    sv::PushButton& HelpButton() { return m_help; }

private:
    void LoadSettings();
    void Arrange();
    // The controls into the cycle's request, for the window searched; false
    // when there is no window or no text to find.
    [[nodiscard]] bool PrepareCycle();
    void AfterOperation(bool replaced);
    void Remember();
    void EnableButtons();

    CFindSettings& m_settings;
    CFindCycle m_cycle;
    bool m_findOnly = true;
    // The window, its selection and its active pane seen last.
    CMdiWinBase* m_seenWindow = nullptr;
    TDocSelection m_seenSelection;
    uint8_t m_seenPane = 0;

    sv::FixedText m_findLabel;
    CAccentCombo m_findBox;
    sv::FixedText m_replaceLabel;
    CAccentCombo m_replaceBox;
    sv::GroupBox m_direction;
    sv::RadioButton m_up;
    sv::RadioButton m_down;
    sv::CheckBox m_selectionOnly;
    sv::CheckBox m_matchCase;
    sv::CheckBox m_wholeWords;
    sv::PushButton m_findNext;
    sv::PushButton m_cancel;
    sv::PushButton m_close;
    sv::PushButton m_replaceMode;
    sv::PushButton m_replace;
    sv::PushButton m_replaceAll;
    sv::PushButton m_help;
    CDlgLayout m_layout;
};

// What CTransApp::ShowFindDialog runs: makes the dialog into `dialog` once,
// centres it, turns it to the mode, shows and focuses it.
void ShowFindUI(std::unique_ptr<sv::Window>& dialog, sv::Window* parent, CFindSettings& settings, bool replace);
// Find Next without the dialog: runs the search the dialog holds again
// (its Find Next button); false when there is no dialog or no text to find.
bool FindNextWithUI(sv::Window* dialog);
// Installs ShowFindUI and FindNextWithUI with the application (done by
// every project window).
void InstallFindUI();
// The history of a combo box: the text goes to the top, any other equal
// entry goes, and no more than ten entries stay.
void AddToFindHistory(sv::ComboBox& box, const sv::String& text);
