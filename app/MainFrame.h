#pragma once
// The main frame: the program's top-level window, which holds the document
// windows, carries the main tool bar and receives every menu item,
// accelerator key and tool-bar button as a command number. Each command is
// offered to the active document window first; the frame handles the rest:
// projects, recent files, exit, the conversation program, the tools that
// open windows of their own, window arrangement, the tool bar's visibility
// and help.
//
// The windows and dialogs that later parts of the program build (project,
// dictionary, inflections and rule-editor windows, the tools' dialogs) are
// opened through openers registered with the frame; a command whose window
// has no opener yet says so plainly.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "app/CmdLine.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/MainToolBar.h"
#include "app/UiSettings.h"
#include "core/StringDyn.h"
#include "platform/sv/FileDialog.h"
#include "platform/sv/Mdi.h"

class CMdiWinBase;
class CTransApp;

class CMainFrame : public sv::MdiWorkWindow {
public:
    // How an opening ended: a window came up, the file could not be opened
    // (said), or the person chose not to open it (a question answered No,
    // a dialog cancelled).
    enum class EOpening { kOpened, kFailed, kDeclined };
    // Opens a project (source and target language identifiers, a path or
    // none for a new project).
    using TProjectOpener =
        std::function<EOpening(CMainFrame& frame, int32_t source, int32_t target, const CStringDyn& path)>;
    // Opens the window or dialog of a command.
    using TCommandOpener = std::function<void(CMainFrame& frame)>;
    // Chooses a file to open; empty when cancelled. Tests answer in place of
    // a person.
    using TFileChooser = std::function<CStringDyn(CMainFrame& frame)>;

    // The companion program that the Conversation command starts, in the
    // program folder.
    static constexpr const char* kConversationProgram = "vantorel";

    CMainFrame(CTransApp* app, CCmdLine* cmdLine, const TEntryFontBundle* entryFonts, bool speech);
    ~CMainFrame() override;

    // The dispatcher; answers 1.
    int ExecuteCommand(uint16_t command);
    // True when a project window came up.
    [[nodiscard]] bool OpenProject(int32_t source, int32_t target, const CStringDyn& path);
    [[nodiscard]] EOpening OpenProjectFor(int32_t source, int32_t target, const CStringDyn& path);
    CMainToolBar* GetToolBar() const { return m_toolBar.get(); }

    static void SetProjectOpener(TProjectOpener opener);
    // The filters of the Open dialog, the current one first: the formats
    // the project window reads (without them, projects and any file).
    static void SetOpenFilters(std::vector<sv::FileFilter> filters);
    static void SetCommandOpener(uint16_t command, TCommandOpener opener);
    // Whether the frame carries the command out itself when the active
    // window leaves it: a row of its own table with a function (its own
    // commands, the windows other parts of the program open, the Window
    // menu's list).
    static bool CarriesCommand(uint16_t command);
    // The frame's command table: a row a command, with the function that
    // carries it out (none for a window's command the frame only switches
    // off) and the rule of its item.
    static std::span<const TCommandRow<CMainFrame>> Commands();
    void SetFileChooser(TFileChooser chooser) { m_chooser = std::move(chooser); }
    // The folder the companion program is looked for in (the program folder).
    void SetProgramDir(const std::string& dir) { m_programDir = dir; }

    // What OpenProject was asked last (tests and the start-up check).
    const CStringDyn& GetLastOpenRequest() const { return m_lastOpenRequest; }

    // Modeless tool windows that live as long as the frame (Word Scan), kept
    // by their resource id and made on first use; null until then.
    sv::Window* ToolWindow(uint16_t resourceId) const;
    void AdoptToolWindow(uint16_t resourceId, std::unique_ptr<sv::Window> window);
    const CStringDyn& GetLastPath() const { return m_lastPath; }
    // The companion program's process, -1 when none was started.
    pid_t GetConversationPid() const { return m_conversation; }
    // Whether the companion program started by this frame still runs.
    bool ConversationRunning();
    // The frame's last normal output size, (-1, -1) before the first resize.
    sv::Size GetLastNormalSize() const { return m_lastNormal; }

    void Resize() override;
    void Activate() override;
    void Deactivate() override;
    // Closes all document windows; true when all closed (the frame may go).
    [[nodiscard]] bool Close();
    // The frame's close button or the window manager's close key: the
    // program ends as File > Exit ends it, each changed project asked
    // about first; true when it ends, false (the frame stays, every
    // window as it was) when a window stayed open.
    bool QueryClose() override;
    // The main help file's contents: F1 where no window or dialog has a
    // page of its own, and Help > Contents.
    void RequestHelp() override;

private:
    friend class CFrameCommands;

    // The open document windows, the one in front first.
    std::vector<CMdiWinBase*> DocWindowsFrontFirst() const;
    [[nodiscard]] bool CloseAllDocWindows();
    // Closes every document window for the program's end: all are asked
    // first whether they let it end, then closed; false when one stayed.
    [[nodiscard]] bool CloseAllForExit();
    // Ends the program once every document window has closed; false when
    // one stayed open.
    bool Exit();
    void OpenFile();
    void RunOptions();
    void ChangeFont(const CMainToolBar::TFontRequest& request);
    void OpenRecentFile(int index);
    void StartConversation();
    void StopConversation();
    void ArrangeWindows(uint16_t command);
    // Brings the window of a Window-menu list item up, restored when it
    // was an icon.
    void ActivateListedWindow(uint16_t command);
    void ShowToolBar(bool show);
    // Runs the opener of a command, or says that its window (named by the
    // string) is not there yet.
    void OpenCommandWindow(uint16_t command, uint16_t whatStringId);
    static void NotAvailable(uint16_t whatStringId);

    CTransApp* m_app;
    CCmdLine* m_cmdLine;
    const TEntryFontBundle* m_entryFonts;
    std::unique_ptr<CMainToolBar> m_toolBar;
    CStringDyn m_lastPath;
    CStringDyn m_lastOpenRequest;
    std::map<uint16_t, std::unique_ptr<sv::Window>> m_toolWindows;
    sv::Size m_lastNormal{-1, -1};
    pid_t m_conversation = -1;
    std::string m_programDir;
    TFileChooser m_chooser;
};
