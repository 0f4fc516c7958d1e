#pragma once
// The application object: brings the program up in a fixed order (splash
// window, translators, command line, main frame, configuration, menus and
// accelerators, frame placement, the document named on the command line),
// runs the message loop and tears everything down in a fixed order. In
// between it owns the menus and accelerators and switches them for the
// active document window, enables menu items, keeps the recent-file list of
// the File menu, shows help and counts wait-cursor requests.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppShell.h"
#include "app/CmdLine.h"
#include "app/DocWin.h"
#include "app/ResourceIds.h"
#include "app/UiSettings.h"
#include "core/StringDyn.h"
#include "platform/sv/Menu.h"

class CAppConfig;
class CMainFrame;
class CSpeechQuestion;
class CSplashWin;
class CXlatorManager;
namespace sv {
class HelpBrowser;
class MdiChildWindow;
class Timer;
} // namespace sv

// The find settings: histories of find and replace texts and the search of
// the Find dialog.
struct CFindSettings {
    static constexpr int kHistory = 10;
    std::array<CStringDyn, kHistory> findHistory;
    int findCount = 0;
    std::array<CStringDyn, kHistory> replaceHistory;
    int replaceCount = 0;
    CStringDyn findText;
    CStringDyn replaceText;
    int16_t direction = 1;
    bool matchCase = false;
    bool wholeWord = false;
    bool selectionOnly = false;
    int16_t options = 2;
    void Clear() { *this = CFindSettings(); }
};

class CTransApp : public CAppShell, public CDocWinHost {
public:
    // Menu resources (resources/ui/menus.txt): the three bars and the nine popups.
    static constexpr uint16_t kBarNoDoc = mnu::kBarNoDocument;
    static constexpr uint16_t kBarDoc = mnu::kBarDocument;
    static constexpr uint16_t kBarFormat = mnu::kBarProject;
    enum EPopup : int { kFile, kEdit, kSelectSentence, kFormat, kTranslate, kTools, kWindow, kHelp, kPrint, kPopups };
    static constexpr std::array<uint16_t, kPopups> kPopupIds = {
        mnu::kFile,  mnu::kEdit,  mnu::kSelectSentence, mnu::kFormat, mnu::kTranslate,
        mnu::kTools, mnu::kWindow, mnu::kHelp,          mnu::kPrint};
    // Accelerator resources of kinds 2 to 6 (resources/ui/accelerators.txt).
    static constexpr std::array<uint16_t, 5> kAccelIds = {acc::kEntryEditor, acc::kDictionary, acc::kInflections,
                                                          acc::kProject, acc::kSpare};

    // What start-up came to: go on into the message loop, or stop with an
    // exit code (0 after a normal end).
    enum class EStartup { kRun, kStop };

    CTransApp();
    ~CTransApp() override;
    CTransApp(const CTransApp&) = delete;
    CTransApp& operator=(const CTransApp&) = delete;

    // Start-up, message loop and shut-down; answers the process's exit code.
    int Main(int argc, const char* const* argv);
    // Start-up alone (tests drive the program after it); on kStop,
    // ExitCode() says why.
    EStartup Startup(int argc, const char* const* argv);
    int ExitCode() const { return m_exitCode; }
    // The program is ended from outside by the signal (the desktop session
    // ends, or an interrupt from the terminal): every message loop ends
    // without asking anything, since nobody may be there to answer; the
    // windows then go unasked (DeleteAll), and the exit code is 128 and the
    // signal's number, as for a process the signal ended.
    void EndBySignal(int signal);
    bool EndedBySignal() const { return m_endedBySignal; }
    // Releases everything in order; nothing happens the second time.
    void DeleteAll();

    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    CCmdLine* GetCmdLine() const { return m_cmdLine.get(); }
    CAppConfig* GetConfig() const { return m_config.get(); }
    const TUiSettings& GetUiSettings() const { return m_uiSettings; }
    // The speech settings change while a text is spoken (Speech Status).
    TUiSettings& UiSettingsForChange() { return m_uiSettings; }
    uint16_t GetUiLanguage() const { return m_uiLanguage; }
    CXlatorManager* GetXlatorManager() const { return m_manager.get(); }

    // The standard unit, set by the main frame from its font.
    uint16_t GetStdUnit() const override;
    void SetStdUnit(uint16_t unit) { m_stdUnit = unit; }

    // 0 menu bar 512, 1 menu bar 513, 2 menu bar 514; other kinds keep the bar.
    void SetMenuBar(int kind) override;
    int GetMenuBarKind() const { return m_barKind; }
    sv::MenuBar* GetMenuBar() const;
    sv::PopupMenu* GetPopup(EPopup which) const { return m_popups[which].get(); }
    // 2 to 6 install one of the five tables; any other leaves none.
    void SetAccelerator(int kind) override;
    int GetAcceleratorKind() const { return m_accelKind; }
    sv::Accelerator* GetAccelerator(int kind) const;
    // The menus' keys (app/MenuKeys.h), installed under every window's table.
    sv::Accelerator* GetMenuKeys() const { return m_menuKeys.get(); }

    void EnableMenuItem(uint16_t id, bool enable) override;
    // Whether the installed bar carries the item, and whether it is enabled.
    bool HasMenuItem(uint16_t id) const;
    bool IsMenuItemEnabled(uint16_t id) const;
    // Sets every item of the installed bar from the frame's menu table and
    // the active document window's (app/MenuRules.h).
    void RefreshMenus();
    // A window's state changed: the menus follow when it is the active one.
    void UpdateMenus(const CMdiWinBase& window) override;
    // The tool bar's font lists and style buttons show the font.
    void ShowTextFont(const sv::Font& font) override;
    void SetSentenceMenuTexts(bool oneSentence);
    void SetToolBarMenuItem(bool hidden);
    // The Window menu's list of the open document windows, after a
    // separator at its end: one item each, oldest first, numbered 1 to 9 for
    // the keyboard and checked for the active window. Built again each time
    // the menu opens.
    void RebuildWindowList();

    // Help: the file that the next ShowHelp opens.
    void SetMainHelpFile();
    void SetGrammarHelpFile(uint16_t languageId);
    void SetHelpOnHelpFile();
    void ShowHelp(int32_t context);
    void ShowHelpTopic(const std::string& keyword);
    sv::HelpBrowser* GetHelpBrowser() const { return m_help.get(); }

    CStringDyn GetRecentFile(int index) const;
    void AddRecentFile(const CStringDyn& path);
    void RemoveRecentFile(const CStringDyn& path);
    void RebuildRecentFileMenu();

    // Creates the find settings and, through the installed shower, the
    // modeless Find dialog once, and shows it in Find or Replace mode.
    // Answers 0, or -1 when the find settings cannot be had.
    int ShowFindDialog(sv::Window* parent, bool replace);
    CFindSettings* GetFindSettings() const { return m_findSettings.get(); }
    sv::Window* GetFindDialog() const { return m_findDialog.get(); }
    // The Find dialog lives in the project window's library; it installs
    // what makes (into `dialog`, once) and shows it.
    using FindDialogShower = std::function<void(std::unique_ptr<sv::Window>& dialog, sv::Window* parent,
                                                CFindSettings& settings, bool replace)>;
    static void SetFindDialogShower(FindDialogShower shower);
    // Find Next without the dialog: the search the Find dialog holds runs
    // again (its Find Next button); without a text to find, the dialog
    // opens in Find mode. The runner answers whether there was a search.
    void FindNext(sv::Window* parent);
    using FindNextRunner = std::function<bool(sv::Window* dialog)>;
    static void SetFindNextRunner(FindNextRunner runner);

    void SetCurrentDocWin(CMdiWinBase* window) override { m_currentDocWin = window; }
    // The window recorded last, while it is still open.
    CMdiWinBase* GetCurrentDocWin() const override;

    void BeginWait();
    void EndWait();
    int GetWaitCount() const { return m_waitCount; }

    // How often the user dictionaries that another program held when their
    // direction was loaded (busy dictionaries) are tried again.
    static constexpr uint32_t kBusyDictionaryRetryMs = 1000;
    // The timer that tries them, from the window's thread; null before
    // start-up and after shut-down (tests stand for the time passing).
    sv::Timer* GetBusyDictionaryTimer() const { return m_busyDictionaryTimer.get(); }

    // The menu handler (public for tests: the menus call it as they open).
    void UpdateMenus(sv::Menu* popup);

protected:
    // The services start-up asks for; tests replace them.
    [[nodiscard]] virtual bool CreateTranslators();
    virtual int CountPairs();
    // The language pairs as (source, target) Windows language ids.
    virtual std::vector<std::pair<int32_t, int32_t>> PairLanguages();
    // Whether speech can be offered: the Say item and button are there
    // only then. The question takes long (it opens the sound output), so
    // start-up asks it through AskSpeechAvailable and goes on with the item
    // disabled and without the button.
    virtual bool SpeechAvailable();
    // Asks SpeechAvailable without waiting (in a child process) and hands
    // the answer to `answer` in the window's thread once it has come.
    virtual void AskSpeechAvailable(std::function<void(bool)> answer);
    // Tries the busy user dictionaries again; true when one came into use.
    virtual bool RetryBusyDictionaries();
    // The program folder, with a separator at its end, as the program holds
    // file names: MTUI.CFG and the help pages are there (KELDA.CFG is in
    // the base folder).
    virtual std::string ConfigFolder();

private:
    void ParseCommandLine(int argc, const char* const* argv);
    // The number of the resource that is missing, 0 when all loaded.
    [[nodiscard]] uint16_t CreateMenus();
    [[nodiscard]] uint16_t CreateAccelerators();
    void BindHandlers();
    void AttachPopups();
    // Each item with a standard key shows it.
    void ShowMenuKeys();
    // A menu key's command: what its item does, nothing while the item is disabled.
    void MenuKeyCommand(uint16_t id);
    void PruneMenus();
    void StoreMenuTexts();
    void PlaceFrame();
    // The document window the frame shows active, if any.
    CMdiWinBase* ActiveDocWin() const;
    // Sets the installed bar's items for `active` (null: no document window).
    void ApplyMenuStates(const CMdiWinBase* active);
    void OpenCommandLineDocument();
    // Starts the timer of the busy user dictionaries.
    void StartBusyDictionaryTimer();
    // With speech, enables the Say item and places the Say button; without
    // it, removes the item.
    void ApplySpeech(bool speech);
    void DeleteSplash();
    // Removes the first item of that number from the popups.
    void RemoveItem(uint16_t id);
    sv::PopupMenu* PopupWith(uint16_t id) const;

    int m_exitCode = 0;
    bool m_endedBySignal = false;
    bool m_deleted = false;
    uint16_t m_stdUnit = 0;
    uint16_t m_uiLanguage = 9;
    std::array<std::unique_ptr<sv::Accelerator>, 5> m_accels;
    std::unique_ptr<sv::Accelerator> m_menuKeys;
    int m_accelKind = 0;
    int m_barKind = -1;
    std::unique_ptr<sv::HelpBrowser> m_help;
    std::string m_helpFile;
    int m_waitCount = 0;
    std::unique_ptr<CMainFrame> m_frame;
    std::array<std::unique_ptr<sv::MenuBar>, 3> m_bars;
    std::array<std::unique_ptr<sv::PopupMenu>, kPopups> m_popups;
    bool m_oneSentence = true;
    // Whether the clipboard holds text, as its last change left it.
    bool m_clipboardText = false;
    // Texts of the Show and Hide Tool Bar items, the Translate Sentence(s) and
    // Untranslate Sentence(s) items, and the strings TranslateSentenceItem and
    // TranslateSentencesItem.
    std::array<sv::String, 8> m_storedTexts;
    std::unique_ptr<CSplashWin> m_splash;
    TUiSettings m_uiSettings;
    std::unique_ptr<CFindSettings> m_findSettings;
    std::unique_ptr<sv::Window> m_findDialog;
    CMdiWinBase* m_currentDocWin = nullptr;
    std::unique_ptr<CAppConfig> m_config;
    std::unique_ptr<CXlatorManager> m_manager;
    std::unique_ptr<sv::Timer> m_busyDictionaryTimer;
    std::unique_ptr<CSpeechQuestion> m_speechQuestion;
    // Whether the answer about speech has come: until then the Say item
    // is disabled.
    bool m_speechKnown = false;
    std::unique_ptr<CCmdLine> m_cmdLine;
    sv::Size m_savedFrameSize;
    std::string m_programPath;
};

// The application object of the process while one exists.
CTransApp* TheApp();
