#include "app/MainFrame.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/AboutDlg.h"
#include "app/HelpIndex.h"
#include "app/AppConfig.h"
#include "app/CommandTable.h"
#include "app/DocWinAccess.h"
#include "app/MainToolBar.h"
#include "app/Messages.h"
#include "app/ModalDlgBase.h"
#include "app/OptionsDlg.h"
#include "app/OptionsWindow.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "core/OutputMessage.h"
#include "lang/LanguageTable.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/sv/Application.h"
#include "platform/sv/FileDialog.h"
#include "platform/sv/Resource.h"

namespace {

std::map<uint16_t, CMainFrame::TCommandOpener>& Openers() {
    static std::map<uint16_t, CMainFrame::TCommandOpener> openers;
    return openers;
}

// The active document window as the Options dialog and the options model
// see it.
COptionsWindow* ActiveOptionsWindowOfFrame() {
    CTransApp* app = TheApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    return frame ? dynamic_cast<COptionsWindow*>(frame->GetActiveChild()) : nullptr;
}

CMainFrame::TProjectOpener& ProjectOpener() {
    static CMainFrame::TProjectOpener opener;
    return opener;
}

std::vector<sv::FileFilter>& OpenFilters() {
    static std::vector<sv::FileFilter> filters;
    return filters;
}

// The grammar help items with their languages.
struct TGrammarHelp {
    uint16_t command;
    int32_t language;
};
constexpr TGrammarHelp kGrammarHelp[] = {
    {cmd::kEnglishGrammar, LangEnglish}, {cmd::kSpanishGrammar, LangSpanish}, {cmd::kFrenchGrammar, LangFrench},
    {cmd::kItalianGrammar, LangItalian}, {cmd::kGermanGrammar, LangGerman},   {cmd::kPortugueseGrammar, LangPortuguese},
};

} // namespace

CMainFrame::CMainFrame(CTransApp* app, CCmdLine* cmdLine, const TEntryFontBundle* entryFonts, bool speech)
    : m_app(app), m_cmdLine(cmdLine), m_entryFonts(entryFonts), m_programDir(os::ProgramDir()) {
    SetText(sv::ResString(str::kProgramTitle).empty() ? sv::String(kAppTitle)
                                                      : sv::ResString(str::kProgramTitle));
    m_toolBar = std::make_unique<CMainToolBar>(this, speech, [this](uint16_t c) { ExecuteCommand(c); });
    m_toolBar->Show();
    SetActiveOptionsWindowSource(&ActiveOptionsWindowOfFrame);
    m_toolBar->SetFontHdl([this](const CMainToolBar::TFontRequest& r) { ChangeFont(r); });
    if (m_app) {
        const int32_t h = sv::GetFontMetric(GetFont()).LineHeight();
        m_app->SetStdUnit(uint16_t((h + 3) & ~3));
    }
    Resize();
}

CMainFrame::~CMainFrame() {
    // The tool windows go while the frame they sit on is still whole.
    m_toolWindows.clear();
    SetActiveOptionsWindowSource(nullptr);
}

sv::Window* CMainFrame::ToolWindow(uint16_t resourceId) const {
    const auto it = m_toolWindows.find(resourceId);
    return it == m_toolWindows.end() ? nullptr : it->second.get();
}

void CMainFrame::AdoptToolWindow(uint16_t resourceId, std::unique_ptr<sv::Window> window) {
    m_toolWindows[resourceId] = std::move(window);
}

void CMainFrame::SetProjectOpener(TProjectOpener opener) { ProjectOpener() = std::move(opener); }

void CMainFrame::SetOpenFilters(std::vector<sv::FileFilter> filters) { OpenFilters() = std::move(filters); }

void CMainFrame::SetCommandOpener(uint16_t command, TCommandOpener opener) {
    if (opener)
        Openers()[command] = std::move(opener);
    else
        Openers().erase(command);
}

void CMainFrame::NotAvailable(uint16_t what) {
    sv::String text = sv::ResString(str::kNotAvailable);
    ReplacePlaceholder(text, sv::ResString(what));
    ShowInfoText(StringToStrDyn(text));
}

void CMainFrame::OpenCommandWindow(uint16_t command, uint16_t whatStringId) {
    auto it = Openers().find(command);
    if (it != Openers().end())
        it->second(*this);
    else
        NotAvailable(whatStringId);
}

// The frame's commands: a row a command, in the order of the menus, with
// the function that carries it out and the rule its item and tool-bar button
// follow; a row without a function is a window's command that the frame
// switches off while no document window is open.
class CFrameCommands {
public:
    // The frame carries the command out before any window is offered it.
    static constexpr uint8_t kBeforeWindows = 1;

    static std::span<const TCommandRow<CMainFrame>> Table();

private:
    // A command whose window or dialog another part of the program opens
    // (through the opener it registers); without one, the message names
    // the window.
    template <uint16_t kWhat>
    static void OpenWindow(CMainFrame& f, uint16_t command) {
        f.OpenCommandWindow(command, kWhat);
    }
    static void ListedWindow(CMainFrame& f, uint16_t command) { f.ActivateListedWindow(command); }
    static void NewProject(CMainFrame& f, uint16_t) {
        (void)f.OpenProject(LangEnglish, DefaultTargetLanguageId(), CStringDyn()); // the opener reports failures
    }
    static void Open(CMainFrame& f, uint16_t) { f.OpenFile(); }
    static void SaveAllProjects(CMainFrame&, uint16_t) {
        for (CMdiWinBase* w : OpenDocWindows())
            if (w->GetKind() == COptionsWindow::kProjectKind)
                (void)w->ExecuteCommand(cmd::kSave); // a project window takes Save; it reports its own failures
    }
    static void RecentFile(CMainFrame& f, uint16_t command) { f.OpenRecentFile(command - cmd::kRecentFileFirst); }
    static void Exit(CMainFrame& f, uint16_t) { (void)f.Exit(); } // a window that stays open keeps the program
    static void TranslateClipboard(CMainFrame&, uint16_t) { OutputMessage("Under Construction"); }
    static void Conversation(CMainFrame& f, uint16_t) { f.StartConversation(); }
    static void Options(CMainFrame& f, uint16_t) { f.RunOptions(); }
    static void Arrange(CMainFrame& f, uint16_t command) { f.ArrangeWindows(command); }
    static void ShowToolBar(CMainFrame& f, uint16_t) {
        if (f.m_app)
            f.m_app->SetToolBarMenuItem(false);
        f.ShowToolBar(true);
    }
    static void HideToolBar(CMainFrame& f, uint16_t) {
        f.ShowToolBar(false);
        if (f.m_app)
            f.m_app->SetToolBarMenuItem(true);
    }
    static void HelpContents(CMainFrame& f, uint16_t) { f.RequestHelp(); }
    static void HowToUseHelp(CMainFrame& f, uint16_t) {
        if (f.m_app) {
            f.m_app->SetHelpOnHelpFile();
            f.m_app->ShowHelp(CHelpIndex::kContents);
        }
    }
    static void GrammarHelp(CMainFrame& f, uint16_t command) {
        if (!f.m_app)
            return;
        for (const TGrammarHelp& g : kGrammarHelp)
            if (g.command == command)
                f.m_app->SetGrammarHelpFile(uint16_t(g.language));
        f.m_app->ShowHelp(CHelpIndex::kContents);
    }
    static void About(CMainFrame& f, uint16_t) {
        CAboutDlg about(&f, dlg::kAbout, f.GetText());
        CentreWindow(&about);
        about.Execute();
    }
};

std::span<const TCommandRow<CMainFrame>> CFrameCommands::Table() {
    using enum EMenuCondition;
    // Off while no document window is open; else as the window says.
    constexpr TEnable kWithDocument = DisabledUnless(kDocWindow);
    static constexpr TCommandRow<CMainFrame> kRows[] = {
        // File.
        {cmd::kNewProject, &NewProject},
        {cmd::kOpen, &Open},
        {cmd::kClose, nullptr, EnabledWhen(kDocWindow)},
        {cmd::kSave, nullptr, kWithDocument},
        {cmd::kSaveAs, nullptr, kWithDocument},
        {cmd::kSaveAllProjects, &SaveAllProjects, kWithDocument},
        {cmd::kRevertToSaved, nullptr, kWithDocument},
        {cmd::kSaveSourceAs, nullptr, kWithDocument},
        {cmd::kSaveTranslationAs, nullptr, kWithDocument},
        {cmd::kPrint, nullptr, kWithDocument},
        {cmd::kPrinterSetup, &OpenWindow<str::kPrintingName>},
        {cmd::kRecentFileFirst, cmd::kRecentFileLast, &RecentFile},
        {cmd::kExit, &Exit},
        // Edit's Select Sentence.
        {cmd::kPreviousSentence, nullptr, kWithDocument},
        {cmd::kCurrentSentence, nullptr, kWithDocument},
        {cmd::kNextSentence, nullptr, kWithDocument},
        // Format.
        {cmd::kFont, nullptr, kWithDocument},
        // Translate.
        {cmd::kTranslateDocument, nullptr, kWithDocument},
        {cmd::kTranslateSentence, nullptr, kWithDocument},
        {cmd::kInteractive, nullptr, kWithDocument},
        {cmd::kUntranslateSentence, nullptr, kWithDocument},
        {cmd::kUntranslateDocument, nullptr, kWithDocument},
        {cmd::kLookUpWord, nullptr, kWithDocument},
        {cmd::kLookUpInflection, nullptr, kWithDocument},
        {cmd::kMultipleFiles, &OpenWindow<str::kBatchName>},
        {cmd::kTranslateClipboard, &TranslateClipboard},
        {cmd::kConversation, &Conversation},
        // Tools.
        {cmd::kDictionaries, &OpenWindow<str::kDictionaryName>},
        {cmd::kInflections, &OpenWindow<str::kInflectionsName>},
        {cmd::kRules, &OpenWindow<str::kRuleEditorName>},
        {cmd::kPhraseWizard, &OpenWindow<str::kPhraseWizardName>},
        {cmd::kWordScan, &OpenWindow<str::kWordScanName>, kWithDocument},
        {cmd::kSay, nullptr, EnabledWhen(kSpeech)},
        {cmd::kOptions, &Options},
        // Window: the arrangement and the list of the open windows belong to
        // the frame, and no window takes the list's numbers.
        {cmd::kCascade, &Arrange},
        {cmd::kTile, &Arrange},
        {cmd::kTileHorizontally, &Arrange},
        {cmd::kTileVertically, &Arrange},
        {cmd::kArrangeIcons, &Arrange},
        {cmd::kCloseAll, &Arrange},
        {cmd::kShowToolBar, &ShowToolBar},
        {cmd::kHideToolBar, &HideToolBar},
        {cmd::kWindowListFirst, cmd::kWindowListLast, &ListedWindow, kEnabled, kBeforeWindows},
        // Help.
        {cmd::kHelpContents, &HelpContents},
        {cmd::kHowToUseHelp, &HowToUseHelp},
        {cmd::kEnglishGrammar, &GrammarHelp},
        {cmd::kSpanishGrammar, &GrammarHelp},
        {cmd::kFrenchGrammar, &GrammarHelp},
        {cmd::kItalianGrammar, &GrammarHelp},
        {cmd::kGermanGrammar, &GrammarHelp},
        {cmd::kPortugueseGrammar, &GrammarHelp},
        {cmd::kAbout, &About},
    };
    return kRows;
}

std::span<const TCommandRow<CMainFrame>> CMainFrame::Commands() { return CFrameCommands::Table(); }

std::span<const TMenuRule> FrameMenuRules() {
    static const std::vector<TMenuRule> kRules = RulesOf(CFrameCommands::Table());
    return kRules;
}

int CMainFrame::ExecuteCommand(uint16_t command) {
    const TCommandRow<CMainFrame>* row = FindCommand(CFrameCommands::Table(), command);
    const bool frames = row != nullptr && row->run != nullptr;
    if (!(frames && (row->flags & CFrameCommands::kBeforeWindows) != 0))
        if (CMdiWinBase* active = AsDocWin(GetActiveChild()))
            if (active->ExecuteCommand(command))
                return 1;
    if (frames)
        row->run(*this, command);
    return 1;
}

bool CMainFrame::CarriesCommand(uint16_t command) {
    const TCommandRow<CMainFrame>* row = FindCommand(CFrameCommands::Table(), command);
    return row != nullptr && row->run != nullptr;
}

bool CMainFrame::OpenProject(int32_t source, int32_t target, const CStringDyn& path) {
    return OpenProjectFor(source, target, path) == EOpening::kOpened;
}

CMainFrame::EOpening CMainFrame::OpenProjectFor(int32_t source, int32_t target, const CStringDyn& path) {
    m_lastOpenRequest = path;
    if (ProjectOpener())
        return ProjectOpener()(*this, source, target, path);
    NotAvailable(str::kProjectWindowName);
    return EOpening::kFailed;
}

void CMainFrame::ChangeFont(const CMainToolBar::TFontRequest& r) {
    // The font controls act on the current document window's text.
    CMdiWinBase* win = m_app ? m_app->GetCurrentDocWin() : nullptr;
    if (!win)
        return;
    CFontChoice choice = win->GetTextFont();
    choice.ClearFlags();
    switch (r.change) {
    case CMainToolBar::FontChange::kBold:
        choice.font.SetWeight(r.on ? sv::kWeightBold : sv::kWeightNormal);
        choice.weightChanged = true;
        break;
    case CMainToolBar::FontChange::kItalic:
        choice.font.SetItalic(r.on);
        choice.italicChanged = true;
        break;
    case CMainToolBar::FontChange::kName:
        choice.font.SetName(r.name);
        choice.nameChanged = true;
        break;
    case CMainToolBar::FontChange::kSize:
        choice.font.SetSize({0, CMainToolBar::PointsToPixels(r.points, CMainToolBar::kScreenPpi)});
        choice.sizeChanged = true;
        break;
    }
    // A window without text to change answers false; nothing to tell.
    (void)win->SetTextFont(choice);
    win->FocusText();
}

void CMainFrame::RunOptions() {
    COptionsDlg options(this);
    if (!options.IsValid()) {
        WarnLowMemory();
        return;
    }
    CentreWindow(&options);
    options.Execute();
}

void CMainFrame::OpenFile() {
    CStringDyn path;
    if (m_chooser) {
        path = m_chooser(*this);
    } else {
        sv::String title = sv::ResString(str::kOpenTitle);
        const std::vector<sv::FileFilter> filters =
            OpenFilters().empty() ? std::vector<sv::FileFilter>{{"Projects", "*.mtp"}, {"Documents", "*"}}
                                  : OpenFilters();
        const sv::String chosen = sv::RunOpenFileDialog(this, title, filters);
        // A name too long to hold has been said; the path stays empty.
        (void)ChosenFileNameFor(this, chosen, path);
    }
    m_lastPath = path;
    if (path.IsEmpty())
        return;
    if (CMdiWinBase* open = FindProjectWindow(path)) {
        open->ToTop();
        open->GrabFocus();
        return;
    }
    if (OpenProject(LangEnglish, DefaultTargetLanguageId(), path) && m_app)
        m_app->AddRecentFile(path);
}

void CMainFrame::OpenRecentFile(int index) {
    if (!m_app)
        return;
    const CStringDyn path = m_app->GetRecentFile(index);
    if (path.IsEmpty())
        return;
    m_lastPath = path;
    m_app->BeginWait();
    EOpening opening = EOpening::kOpened;
    if (CMdiWinBase* open = FindProjectWindow(path))
        open->ToTop();
    else
        opening = OpenProjectFor(LangEnglish, DefaultTargetLanguageId(), path);
    m_app->EndWait();
    // A file that no longer opens leaves the list; one the person chose not
    // to open now stays.
    if (opening == EOpening::kOpened)
        m_app->AddRecentFile(path);
    else if (opening == EOpening::kFailed)
        m_app->RemoveRecentFile(path);
}

std::vector<CMdiWinBase*> CMainFrame::DocWindowsFrontFirst() const {
    std::vector<CMdiWinBase*> windows;
    for (sv::MdiChildWindow* child : GetChildrenFrontFirst())
        if (CMdiWinBase* w = AsDocWin(child); w != nullptr && COpenWinList::Contains(w))
            windows.push_back(w);
    for (CMdiWinBase* w : OpenDocWindows())
        if (std::find(windows.begin(), windows.end(), w) == windows.end())
            windows.push_back(w);
    return windows;
}

bool CMainFrame::CloseAllDocWindows() {
    // Each window may refuse (a project with changes the user keeps). The
    // one in front goes first, and each comes to the front before it
    // closes: a question it asks names the window the person sees.
    for (CMdiWinBase* w : DocWindowsFrontFirst()) {
        w->ToTop();
        if (!w->Close())
            return false;
    }
    return true;
}

bool CMainFrame::CloseAllForExit() {
    const std::vector<CMdiWinBase*> windows = DocWindowsFrontFirst();
    for (size_t i = 0; i < windows.size(); ++i)
        if (!windows[i]->AgreesToExit()) {
            for (size_t j = 0; j < i; ++j)
                windows[j]->ExitCancelled();
            return false;
        }
    if (CloseAllDocWindows())
        return true;
    // The windows that closed are gone; the others go on as before.
    for (CMdiWinBase* w : OpenDocWindows())
        w->ExitCancelled();
    return false;
}

bool CMainFrame::Exit() {
    if (!CloseAllForExit())
        return false;
    StopConversation();
    sv::Application::Quit();
    return true;
}

bool CMainFrame::Close() { return CloseAllForExit(); }

bool CMainFrame::QueryClose() { return Exit(); }

void CMainFrame::StartConversation() {
    // The companion program is started by its full path in the program
    // folder, never looked up on the search path and never through a shell.
    const std::string path = m_programDir + "/" + kConversationProgram;
    struct stat st {};
    pid_t pid = -1;
    if (!m_programDir.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(path.c_str(), X_OK) == 0)
        pid = os::StartProcess({path});
    if (pid <= 0) {
        ShowError(str::kConversationMissing);
        return;
    }
    // A previous one that still runs is left to itself; the frame keeps the newest.
    m_conversation = pid;
}

bool CMainFrame::ConversationRunning() {
    if (m_conversation <= 0)
        return false;
    // The process is our child: until it is reaped its number cannot go to
    // another process, so a child that has not ended is the one we started.
    int status = 0;
    const pid_t r = ::waitpid(m_conversation, &status, WNOHANG);
    if (r == 0)
        return true;
    m_conversation = -1;
    return false;
}

void CMainFrame::StopConversation() {
    if (!ConversationRunning())
        return;
    ::kill(m_conversation, SIGTERM);
    os::WaitProcess(m_conversation);
    m_conversation = -1;
}

void CMainFrame::ArrangeWindows(uint16_t command) {
    std::vector<sv::MdiChildWindow*> windows;
    for (sv::MdiChildWindow* w : GetChildren())
        if (w->IsVisible() && !w->IsMinimized())
            windows.push_back(w);
    switch (command) {
    case cmd::kCascade:
        Cascade();
        break;
    case cmd::kTile:
        Tile();
        break;
    case cmd::kTileHorizontally:
    case cmd::kTileVertically: {
        // Side by side: one row (Tile Horizontally, windows one above the
        // other) or one column each (Tile Vertically), sharing the area
        // evenly.
        if (windows.empty())
            break;
        const sv::Size area = GetAreaSize();
        const int32_t n = int32_t(windows.size());
        for (int32_t i = 0; i < n; ++i) {
            sv::Point pos;
            sv::Size size;
            if (command == cmd::kTileHorizontally) {
                pos = {0, area.height * i / n};
                size = {area.width, area.height * (i + 1) / n - pos.y};
            } else {
                pos = {area.width * i / n, 0};
                size = {area.width * (i + 1) / n - pos.x, area.height};
            }
            windows[size_t(i)]->SetPosSizePixel(pos, size);
        }
        break;
    }
    case cmd::kArrangeIcons:
        ArrangeIcons();
        break;
    case cmd::kCloseAll:
        (void)CloseAllDocWindows(); // a window the user keeps open stops the closing; nothing to report
        break;
    default:
        break;
    }
}

void CMainFrame::ActivateListedWindow(uint16_t command) {
    const std::vector<CMdiWinBase*> windows = OpenDocWindows();
    const size_t index = size_t(command - cmd::kWindowListFirst);
    if (index >= windows.size())
        return;
    CMdiWinBase* w = windows[index];
    if (w->IsMinimized())
        w->Restore();
    w->ToTop();
    w->FocusText();
}

void CMainFrame::ShowToolBar(bool show) {
    m_toolBar->Show(show);
    Resize();
}

void CMainFrame::Resize() {
    sv::MdiWorkWindow::Resize();
    if (!m_toolBar)
        return;
    const int32_t top = GetMenuBarHeight();
    const sv::Size s = GetOutputSizePixel();
    m_toolBar->SetPosSizePixel({-1, top}, {s.width + 2, CMainToolBar::kHeight});
    SetAreaTop(m_toolBar->IsVisible() ? top + CMainToolBar::kHeight : top);
    // The frame's size goes to the configuration: (-1, -1) maximised, the
    // last normal size when minimised.
    CAppConfig* config = m_app ? m_app->GetConfig() : nullptr;
    if (IsMinimized()) {
        // keep the last normal size
    } else if (IsMaximized()) {
        if (config)
            config->SetWindowSize(CAppConfig::kApplWin, TWinSize{-1, -1});
        return;
    } else {
        m_lastNormal = s;
    }
    if (config && m_lastNormal.width > 0)
        config->SetWindowSize(CAppConfig::kApplWin, TWinSize{int16_t(m_lastNormal.width), int16_t(m_lastNormal.height)});
}

void CMainFrame::Activate() { m_toolBar->AllowHover(true); }

void CMainFrame::Deactivate() { m_toolBar->AllowHover(false); }

void CMainFrame::RequestHelp() {
    if (!m_app)
        return;
    m_app->SetMainHelpFile();
    m_app->ShowHelp(CHelpIndex::kContents);
}
