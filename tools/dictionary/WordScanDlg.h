#pragma once
// The Word Scan dialog: walks through the text of the document window
// activated last and stops at every word that the dictionaries of the
// window's translator do not hold, offering the nearest dictionary words as
// replacements. The user ignores the word once or for the rest of the scan,
// changes it once or everywhere, or adds it to a dictionary. The scanning
// itself is the window's (the word-scan operations of CMdiWinBase); the
// dialog is modeless, hides itself on Close and lives as long as the frame.

#include <cstdint>
#include <functional>

#include "app/DlgLayout.h"
#include "app/ResourceIds.h"
#include "app/WordScanState.h"
#include "app/XlatorHandle.h"
#include "core/DynArray.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Dialog.h"

class CMdiWinBase;

inline constexpr int32_t kHelpWordScan = hlp::kWordScan;
// How many suggestions the Change To list holds.
inline constexpr int kWordScanSuggestions = 20;

class CWordScanDlg : public sv::Dialog {
public:
    // Add: opens the dictionary window to add the word with the translator.
    using AddHandler = std::function<void(const CXlatorHandle& translator, const CStringDyn& word)>;
    // The document window to scan: the one activated last, null when none.
    using TargetFinder = std::function<CMdiWinBase*()>;

    CWordScanDlg(sv::Window* parent, uint16_t resourceId = dlg::kWordScan);
    ~CWordScanDlg() override;

    void SetAddHandler(AddHandler handler) { m_addHandler = std::move(handler); }
    // By default the document-window host's current window.
    void SetTargetFinder(TargetFinder finder) { m_targetFinder = std::move(finder); }

    // The Word Scan command: shows the dialog over the current document
    // window and starts a new scan; false (nothing shown) when no window
    // can be scanned.
    [[nodiscard]] bool Restart();
    // The target check: takes the current document window when it can be
    // scanned; otherwise disables the scan buttons and empties the fields.
    bool CheckTarget();

    void OnStart();
    void OnIgnore();
    void OnIgnoreAll();
    void OnChange();
    void OnChangeAll();
    void OnAdd();
    // Hides the dialog and empties it; it stays for the next command.
    void CloseDialog();

    void Activate() override;
    void Deactivate() override;

    CMdiWinBase* Target() const { return m_target; }
    const TWordScanState& State() const { return m_state; }
    const CStringList& IgnoreList() const { return m_ignoreList; }
    sv::Edit& WordField() { return m_word; }
    sv::ComboBox& ChangeToBox() { return m_changeTo; }
    sv::CheckBox& UppercaseBox() { return m_uppercase; }
    sv::CheckBox& NumbersBox() { return m_numbers; }
    sv::PushButton& StartButton() { return m_start; }
    sv::PushButton& IgnoreButton() { return m_ignore; }
    sv::PushButton& IgnoreAllButton() { return m_ignoreAll; }
    sv::PushButton& ChangeButton() { return m_change; }
    sv::PushButton& ChangeAllButton() { return m_changeAll; }
    sv::PushButton& AddButton() { return m_add; }
    sv::PushButton& CloseButton() { return m_close; }

private:
    void Arrange();
    bool HasTarget();
    void SyncState();
    void SetButtonStates();
    void DisableScanButtons();
    void ScanStep();
    void ShowSuggestions();

    sv::FixedText m_wordLabel;
    sv::Edit m_word;
    sv::FixedText m_changeToLabel;
    sv::ComboBox m_changeTo;
    sv::CheckBox m_uppercase;
    sv::CheckBox m_numbers;
    sv::PushButton m_start;
    sv::PushButton m_ignore;
    sv::PushButton m_ignoreAll;
    sv::PushButton m_change;
    sv::PushButton m_changeAll;
    sv::PushButton m_add;
    sv::PushButton m_help;
    sv::PushButton m_close;
    CDlgLayout m_layout;
    sv::String m_titleBase;
    CMdiWinBase* m_target = nullptr;
    TWordScanState m_state;
    CStringList m_ignoreList{true};
    AddHandler m_addHandler;
    TargetFinder m_targetFinder;
    bool m_filling = false;
};
