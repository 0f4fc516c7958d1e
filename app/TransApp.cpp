#include "app/TransApp.h"

#include <cstdio>

#include "app/AboutDlg.h"
#include "app/AppConfig.h"
#include "app/DocWinAccess.h"
#include "app/HelpIndex.h"
#include "app/MainFrame.h"
#include "app/MainToolBar.h"
#include "app/MenuRules.h"
#include "app/Messages.h"
#include "app/MenuKeys.h"
#include "app/ResourceIds.h"
#include "app/SpeechClient.h"
#include "app/SplashWin.h"
#include "app/XlatorManager.h"
#include "core/FileSystem.h"
#include "lang/LanguageTable.h"
#include "lang/XlatorRegistry.h"
#include "platform/os/Path.h"
#include "platform/sv/Application.h"
#include "platform/sv/Bitmap.h"
#include "platform/sv/HelpBrowser.h"
#include "platform/sv/Resource.h"

namespace {

CTransApp*& Current() {
    static CTransApp* app = nullptr;
    return app;
}

// Stored texts, by place in m_storedTexts.
enum : size_t { kTextShow, kTextHide, kTextSentence, kTextSentences, kTextUntranslate, kTextUntranslateMany,
                kTextButton, kTextButtonMany };

// The user-interface language letter and its Windows language id.
uint16_t UiLanguageOf(const sv::String& letter) {
    switch (letter.empty() ? 'E' : letter[0]) {
    case 'S': return 10;
    case 'F': return 12;
    case 'G': return 7;
    case 'I': return 16;
    case 'P': return 22;
    default: return 9;
    }
}

struct TGrammarItem {
    uint16_t item;
    int32_t winLangId;
};
constexpr TGrammarItem kGrammarItems[] = {{cmd::kSpanishGrammar, 10},
                                          {cmd::kFrenchGrammar, 12},
                                          {cmd::kItalianGrammar, 16},
                                          {cmd::kGermanGrammar, 7},
                                          {cmd::kPortugueseGrammar, 22}};

} // namespace

CTransApp* TheApp() { return Current(); }

CTransApp::CTransApp() {
    Current() = this;
    SetAppShell(this);
    SetDocWinHost(this);
}

CTransApp::~CTransApp() {
    DeleteAll();
    if (Current() == this)
        Current() = nullptr;
    SetAppShell(nullptr);
    SetDocWinHost(nullptr);
}

uint16_t CTransApp::GetStdUnit() const { return m_stdUnit ? m_stdUnit : CAppShell::GetStdUnit(); }

bool CTransApp::CreateTranslators() {
    m_manager = std::make_unique<CXlatorManager>();
    m_manager->SetUiLanguage(m_uiLanguage);
    if (CXlatorRegistryBase* registry = m_manager->Registry())
        registry->SetUiLanguage(m_uiLanguage);
    return true;
}

int CTransApp::CountPairs() { return m_manager ? m_manager->CountPairs() : 0; }

std::vector<std::pair<int32_t, int32_t>> CTransApp::PairLanguages() {
    std::vector<std::pair<int32_t, int32_t>> out;
    const int32_t n = CountPairs();
    for (int32_t i = 0; i < n; ++i)
        out.emplace_back(m_manager->PairSource(i), m_manager->PairTarget(i));
    return out;
}

bool CTransApp::SpeechAvailable() { return IsSpeechAvailable(); }

void CTransApp::AskSpeechAvailable(std::function<void(bool)> answer) {
    // The question runs in a copy of this process: asked once the frame has
    // been painted, so that the first painting neither waits for it nor
    // pays for the pages the copy shares until it ends.
    auto ask = [this, answer = std::move(answer)] {
        m_speechQuestion = std::make_unique<CSpeechQuestion>([this] { return SpeechAvailable(); }, answer);
    };
    CMainToolBar* bar = m_frame ? m_frame->GetToolBar() : nullptr;
    if (bar && m_frame->IsVisible() && !bar->WasPainted())
        bar->AddFirstPaintHdl(std::move(ask));
    else
        ask();
}

void CTransApp::ApplySpeech(bool speech) {
    if (m_speechKnown)
        return;
    m_speechKnown = true;
    if (!m_frame)
        return;
    if (!speech) {
        RemoveItem(cmd::kSay);
        return;
    }
    // Say's item and button follow their rule from now on.
    m_frame->GetToolBar()->SetSpeech(true);
    RefreshMenus();
}

bool CTransApp::RetryBusyDictionaries() { return m_manager && m_manager->RetryBusyDictionaries(); }

void CTransApp::StartBusyDictionaryTimer() {
    m_busyDictionaryTimer = std::make_unique<sv::Timer>();
    m_busyDictionaryTimer->SetTimeout(kBusyDictionaryRetryMs);
    m_busyDictionaryTimer->SetTimeoutHdl([this] {
        // Not while a modal dialog or the wait pointer says that long work
        // is using the dictionaries (Translate Document, say); the engine
        // itself declines while it translates or loads.
        if (GetDialogCount() == 0 && m_waitCount == 0)
            (void)RetryBusyDictionaries();
        m_busyDictionaryTimer->Start();
    });
    m_busyDictionaryTimer->Start();
}

std::string CTransApp::ConfigFolder() {
    const CStringDyn base = GetBaseDir().IsEmpty() ? FromDiskName(os::ProgramDir() + "/") : GetBaseDir();
    return std::string(base.c_str(), base.Length());
}

int CTransApp::Main(int argc, const char* const* argv) {
    if (Startup(argc, argv) == EStartup::kStop)
        return m_exitCode;
    // A signal served while starting up ended no loop yet: none is begun.
    if (!m_endedBySignal)
        sv::Application::Execute();
    DeleteAll();
    return m_exitCode;
}

CTransApp::EStartup CTransApp::Startup(int argc, const char* const* argv) {
    // The splash window shows while the translators load.
    m_splash = std::make_unique<CSplashWin>();
    sv::Application::Reschedule();

    m_uiLanguage = UiLanguageOf(sv::ResString(str::kUiLanguageString));
    if (!CreateTranslators()) {
        ShowError(str::kCannotInitialize);
        DeleteSplash();
        m_exitCode = 1;
        m_deleted = true;
        return EStartup::kStop;
    }

    ParseCommandLine(argc, argv);
    if (!m_cmdLine || m_cmdLine->TakeFlag() != 0) {
        m_exitCode = 1;
        DeleteAll();
        return EStartup::kStop;
    }
    // MTUI.CFG is read once the folders are known.
    m_uiSettings.Load(CStringDyn((ConfigFolder() + TUiSettings::kFileName).c_str()));

    if (CountPairs() == 0) {
        ShowError(str::kNoEngines);
        DeleteSplash();
        m_exitCode = 1;
        m_deleted = true;
        return EStartup::kStop;
    }

    // Speech is asked about once the frame shows; until the answer comes
    // the frame has no Say button and the Say item is disabled.
    m_frame = std::make_unique<CMainFrame>(this, m_cmdLine.get(), &m_uiSettings.m_entry, false);
    sv::Application::SetAppWindow(m_frame.get());

    // Only the first configuration made in the process reads KELDA.CFG as it
    // is made; the application's is emptied and reads the file itself, so
    // that it is read once whether or not the program started before in this
    // process.
    m_config = std::make_unique<CAppConfig>();
    m_config->CopyFrom(CAppConfig());
    m_config->Load();
    SetAppConfig(m_config.get());
    const sv::Size screen = sv::Application::GetScreenSize();
    const TWinSize full = m_config->GetFullScreenSize();
    if (full.width != screen.width || full.height != screen.height) {
        for (int kind = 0; kind < CAppConfig::kWinKinds; ++kind)
            m_config->SetWindowSize(kind, TWinSize());
        m_config->SetFullScreenSize(TWinSize{int16_t(screen.width), int16_t(screen.height)});
    }
    const TWinSize frame = m_config->GetWindowSize(CAppConfig::kApplWin);
    m_savedFrameSize = {frame.width, frame.height};

    uint16_t missing = CreateMenus();
    bool menu = missing != 0;
    if (!missing)
        missing = CreateAccelerators();
    if (missing) {
        // Say which resource is missing: a program without its menus cannot run.
        sv::String text = sv::ResString(menu ? str::kMenuMissing : str::kAccelMissing);
        if (text.empty())
            text = menu ? "The menu resource % is missing." : "The accelerator resource % is missing.";
        ReplacePlaceholder(text, std::to_string(missing));
        std::fprintf(stderr, "zentrivox: %s\n", text.c_str());
        DeleteSplash();
        ShowErrorText(StringToStrDyn(text));
        m_exitCode = 1;
        DeleteAll();
        return EStartup::kStop;
    }
    BindHandlers();
    // F1 and the help buttons show the page of a help context in the main
    // help file; a window without one shows the contents.
    sv::Application::SetHelpHdl([this](int32_t id) {
        SetMainHelpFile();
        ShowHelp(id == sv::Window::kNoHelpId ? CHelpIndex::kContents : id);
    });
    AttachPopups();
    PruneMenus();
    StoreMenuTexts();
    ShowMenuKeys();

    SetMenuBar(0);
    DeleteSplash();
    PlaceFrame();
    if (!m_cmdLine->HasEntry(CCmdLine::kEntryAdvanced)) {
        m_frame->Show();
        m_frame->BringToFront();
    }
    StartBusyDictionaryTimer();
    AskSpeechAvailable([this](bool speech) { ApplySpeech(speech); });
    OpenCommandLineDocument();
    return EStartup::kRun;
}

void CTransApp::ParseCommandLine(int argc, const char* const* argv) {
    m_programPath = argc > 0 && argv && argv[0] ? argv[0] : "";
    m_cmdLine = std::make_unique<CCmdLine>();
    const CStringDyn program = FromDiskName(os::ProgramPath().empty() ? m_programPath : os::ProgramPath());
    (void)m_cmdLine->Parse(argc, argv, program);
    m_cmdLine->SetFlagEntry(CCmdLine::kEntryLog, m_uiLanguage != 9);
}

uint16_t CTransApp::CreateMenus() {
    constexpr uint16_t kBarIds[] = {kBarNoDoc, kBarDoc, kBarFormat};
    for (size_t i = 0; i < 3; ++i) {
        if (!sv::FindMenu(kBarIds[i]))
            return kBarIds[i];
        m_bars[i] = std::make_unique<sv::MenuBar>(kBarIds[i]);
    }
    for (size_t i = 0; i < kPopups; ++i) {
        if (!sv::FindMenu(kPopupIds[i]))
            return kPopupIds[i];
        m_popups[i] = std::make_unique<sv::PopupMenu>(kPopupIds[i]);
    }
    return 0;
}

uint16_t CTransApp::CreateAccelerators() {
    std::vector<TKeyBinding> own(PaneOwnKeys().begin(), PaneOwnKeys().end());
    for (size_t i = 0; i < m_accels.size(); ++i) {
        if (!sv::FindAccel(kAccelIds[i]))
            return kAccelIds[i];
        m_accels[i] = std::make_unique<sv::Accelerator>(kAccelIds[i]);
        // A document window's keys are its own: they do not reach into a
        // modeless dialog or a list's popup (Escape there closes it).
        m_accels[i]->SetWindow(m_frame.get());
        for (uint16_t k = 0; k < m_accels[i]->GetItemCount(); ++k)
            own.push_back({m_accels[i]->GetKeyCode(k), m_accels[i]->GetItemId(k)});
    }
    if (!sv::FindAccel(acc::kMenuKeys))
        return acc::kMenuKeys;
    // The platform's standard keys, without those the program gives
    // another meaning.
    const sv::Accelerator standard(acc::kMenuKeys);
    std::vector<TKeyBinding> bindings;
    for (uint16_t k = 0; k < standard.GetItemCount(); ++k)
        bindings.push_back({standard.GetKeyCode(k), standard.GetItemId(k)});
    m_menuKeys = std::make_unique<sv::Accelerator>();
    for (const TKeyBinding& b : ResolveMenuKeys(bindings, own))
        m_menuKeys->InsertItem(b.command, b.key);
    m_menuKeys->SetWindow(m_frame.get());
    m_menuKeys->SetYieldsToFields(true);
    return 0;
}

void CTransApp::ShowMenuKeys() {
    std::vector<TKeyBinding> resolved;
    for (uint16_t k = 0; k < m_menuKeys->GetItemCount(); ++k)
        resolved.push_back({m_menuKeys->GetKeyCode(k), m_menuKeys->GetItemId(k)});
    for (const TKeyBinding& b : ShownMenuKeys(resolved))
        if (sv::PopupMenu* p = PopupWith(b.command))
            p->SetItemKey(b.command, b.key);
}

void CTransApp::MenuKeyCommand(uint16_t id) {
    if (!m_frame)
        return;
    // The key of an item does what the item does, and nothing while the
    // item is disabled.
    RefreshMenus();
    if (HasMenuItem(id) && !IsMenuItemEnabled(id))
        return;
    m_frame->ExecuteCommand(id);
}

void CTransApp::BindHandlers() {
    auto command = [this](auto*, uint16_t id) {
        if (m_frame)
            m_frame->ExecuteCommand(id);
    };
    for (size_t i = 0; i < kPopups; ++i) {
        sv::PopupMenu* p = m_popups[i].get();
        p->SetSelectHdl(command);
        p->SetActivateHdl([this](sv::Menu* m) { UpdateMenus(m); });
    }
    // Paste follows the clipboard, whoever changes it. Its state is kept
    // here: asking the clipboard of another program takes a round trip.
    m_clipboardText = sv::clipboard::HasString();
    sv::clipboard::SetChangeHdl([this] {
        m_clipboardText = sv::clipboard::HasString();
        RefreshMenus();
    });
    for (auto& a : m_accels)
        a->SetSelectHdl(command);
    m_menuKeys->SetSelectHdl([this](sv::Accelerator*, uint16_t id) { MenuKeyCommand(id); });
    sv::Accelerator::Insert(m_menuKeys.get());
    for (auto& b : m_bars) {
        b->SetActivateHdl([](sv::Menu*) {});
        b->SetDeactivateHdl([](sv::Menu*) {});
    }
}

void CTransApp::AttachPopups() {
    sv::PopupMenu* file = m_popups[kFile].get();
    sv::PopupMenu* edit = m_popups[kEdit].get();
    sv::PopupMenu* tools = m_popups[kTools].get();
    sv::PopupMenu* format = m_popups[kFormat].get();
    sv::PopupMenu* translate = m_popups[kTranslate].get();
    sv::PopupMenu* window = m_popups[kWindow].get();
    sv::PopupMenu* help = m_popups[kHelp].get();
    m_bars[0]->SetPopupMenu(cmd::kFileMenu, file);
    m_bars[0]->SetPopupMenu(cmd::kToolsMenu, tools);
    m_bars[0]->SetPopupMenu(cmd::kTranslateMenu, translate);
    m_bars[0]->SetPopupMenu(cmd::kHelpMenu, help);
    for (size_t b = 1; b < 3; ++b) {
        m_bars[b]->SetPopupMenu(cmd::kFileMenu, file);
        m_bars[b]->SetPopupMenu(cmd::kEditMenu, edit);
        m_bars[b]->SetPopupMenu(cmd::kToolsMenu, tools);
        m_bars[b]->SetPopupMenu(cmd::kTranslateMenu, translate);
        m_bars[b]->SetPopupMenu(cmd::kWindowMenu, window);
        m_bars[b]->SetPopupMenu(cmd::kHelpMenu, help);
    }
    m_bars[2]->SetPopupMenu(cmd::kFormatMenu, format);
    file->SetPopupMenu(cmd::kPrint, m_popups[kPrint].get());
    edit->SetPopupMenu(cmd::kSelectSentence, m_popups[kSelectSentence].get());
}

sv::PopupMenu* CTransApp::PopupWith(uint16_t id) const {
    for (const auto& p : m_popups)
        if (p && p->GetItemPos(id) != sv::kMenuItemNotFound)
            return p.get();
    return nullptr;
}

void CTransApp::RemoveItem(uint16_t id) {
    if (sv::PopupMenu* p = PopupWith(id))
        p->RemoveItem(p->GetItemPos(id));
}

void CTransApp::PruneMenus() {
    for (uint16_t id : {cmd::kTranslateClipboard, cmd::kMultipleFiles, cmd::kQuickEntry, cmd::kPhraseWizard,
                        cmd::kShowRuler, cmd::kHideRuler, cmd::kSplit})
        RemoveItem(uint16_t(id));
    if (m_cmdLine->HasEntry(CCmdLine::kEntryDevelop)) {
        sv::PopupMenu* t = m_popups[kTranslate].get();
        const uint16_t pos = t->GetItemPos(cmd::kQualityAssurance);
        if (pos != sv::kMenuItemNotFound)
            t->InsertSeparator(pos);
    } else {
        for (uint16_t id : {cmd::kQualityAssurance, cmd::kDebug, cmd::kQaReport, cmd::kNewIsBetter, cmd::kAllIsBetter,
                            cmd::kImportSource})
            RemoveItem(uint16_t(id));
    }
    if (m_cmdLine->HasEntry(CCmdLine::kEntryLog)) {
        RemoveItem(cmd::kEnglishGrammar);
        for (const TGrammarItem& g : kGrammarItems)
            RemoveItem(g.item);
    } else {
        // The languages the pairs name: each pair's source, or its target
        // when the source is English.
        std::vector<int32_t> named;
        for (const auto& [source, target] : PairLanguages()) {
            const int32_t s = source & 0x3FF;
            named.push_back(s == 9 ? (target & 0x3FF) : s);
        }
        for (const TGrammarItem& g : kGrammarItems)
            if (std::find(named.begin(), named.end(), g.winLangId) == named.end())
                RemoveItem(g.item);
    }
    // Say stays in its menu, disabled by its rule until speech is known to
    // be there (and goes when it is not).
}

void CTransApp::StoreMenuTexts() {
    sv::PopupMenu* w = m_popups[kWindow].get();
    sv::PopupMenu* t = m_popups[kTranslate].get();
    m_storedTexts[kTextShow] = w->GetItemText(cmd::kShowToolBar);
    m_storedTexts[kTextHide] = w->GetItemText(cmd::kHideToolBar);
    m_storedTexts[kTextSentence] = t->GetItemText(cmd::kTranslateSentence);
    m_storedTexts[kTextSentences] = t->GetItemText(cmd::kTranslateSentences);
    m_storedTexts[kTextUntranslate] = t->GetItemText(cmd::kUntranslateSentence);
    m_storedTexts[kTextUntranslateMany] = t->GetItemText(cmd::kUntranslateSentences);
    m_storedTexts[kTextButton] = sv::ResString(str::kTranslateSentenceItem);
    m_storedTexts[kTextButtonMany] = sv::ResString(str::kTranslateSentencesItem);
    RemoveItem(cmd::kTranslateSentences);
    RemoveItem(cmd::kUntranslateSentences);
    m_oneSentence = true;
    RemoveItem(cmd::kShowToolBar);
}

void CTransApp::PlaceFrame() {
    const sv::Size saved = m_savedFrameSize;
    if (saved.width == -1 && saved.height == -1) {
        m_frame->Maximize();
    } else {
        if (saved.width > 0 && saved.height > 0) {
            m_frame->SetOutputSizePixel(saved);
        } else {
            const sv::Size screen = sv::Application::GetScreenSize();
            m_frame->SetOutputSizePixel({screen.width - 16, screen.height - 16});
        }
        if (saved.width != -1 && saved.height != -1)
            PlaceWindow(m_frame.get());
    }
}

void CTransApp::OpenCommandLineDocument() {
    if (m_cmdLine->HasEntry(CCmdLine::kEntryDocument)) {
        // The opener shows why a project could not be opened; the program
        // goes on with the frame alone.
        (void)m_frame->OpenProject(LangEnglish, DefaultTargetLanguageId(), m_cmdLine->Entry(CCmdLine::kEntryDocument));
    } else if (m_cmdLine->HasEntry(CCmdLine::kEntryFile)) {
        const CStringDyn pair = m_cmdLine->Entry(CCmdLine::kEntryFilePair);
        const int32_t source = pair.Length() > 0 ? LanguageFromLetter(pair.c_str()[0]) : LangNone;
        const int32_t target = pair.Length() > 1 ? LanguageFromLetter(pair.c_str()[1]) : LangNone;
        (void)m_frame->OpenProject(source, target, m_cmdLine->Entry(CCmdLine::kEntryFile)); // as above
    }
}

void CTransApp::DeleteSplash() { m_splash.reset(); }

void CTransApp::EndBySignal(int signal) {
    if (m_endedBySignal)
        return;
    m_endedBySignal = true;
    m_exitCode = 128 + signal;
    sv::Application::EndLoops(m_exitCode);
}

void CTransApp::DeleteAll() {
    if (m_deleted)
        return;
    m_deleted = true;
    m_busyDictionaryTimer.reset();
    m_speechQuestion.reset();
    sv::clipboard::SetChangeHdl(nullptr);
    DeleteSplash();
    if (m_frame)
        m_frame->SetMenuBar(nullptr);
    // The bars first: they let go of the popups' menus before these go.
    for (auto& b : m_bars)
        b.reset();
    for (auto& p : m_popups)
        p.reset();
    for (auto& a : m_accels)
        a.reset();
    m_menuKeys.reset();
    m_cmdLine.reset();
    sv::Application::SetHelpHdl(nullptr);
    m_help.reset();
    // Windows still open when the loop ended without Exit (the frame's close
    // box) go with the frame, unasked.
    for (CMdiWinBase* w : OpenDocWindows())
        delete w;
    if (sv::Application::GetAppWindow() == m_frame.get())
        sv::Application::SetAppWindow(nullptr);
    // The Find dialog is a child of the frame: it goes first.
    m_findDialog.reset();
    m_frame.reset();
    m_findSettings.reset();
    // The application's configuration writes KELDA.CFG as it goes.
    m_config.reset();
    if (m_manager)
        m_manager->ReleaseAll();
    m_manager.reset();
}

sv::MenuBar* CTransApp::GetMenuBar() const {
    return m_barKind >= 0 && m_barKind < 3 ? m_bars[size_t(m_barKind)].get() : nullptr;
}

void CTransApp::SetMenuBar(int kind) {
    if (kind < 0 || kind > 2 || !m_bars[size_t(kind)])
        return;
    if (m_frame) {
        m_frame->SetMenuBar(m_bars[size_t(kind)].get());
        m_frame->Resize();
    }
    m_barKind = kind;
    // The bar of no document is installed when the last document window
    // goes (from its destructor): its items follow no window.
    ApplyMenuStates(kind == kMenuBarNoDocument ? nullptr : ActiveDocWin());
}

void CTransApp::SetAccelerator(int kind) {
    m_accelKind = kind;
    for (auto& a : m_accels)
        if (a)
            sv::Accelerator::Remove(a.get());
    if (kind >= 2 && kind <= 6 && m_accels[size_t(kind - 2)])
        sv::Accelerator::Insert(m_accels[size_t(kind - 2)].get());
}

sv::Accelerator* CTransApp::GetAccelerator(int kind) const {
    return kind >= 2 && kind <= 6 ? m_accels[size_t(kind - 2)].get() : nullptr;
}

namespace {
// The menu of the installed bar (or one level below) that carries the item.
sv::Menu* MenuOf(sv::MenuBar* bar, uint16_t id) {
    if (!bar)
        return nullptr;
    for (uint16_t i = 0; i < bar->GetItemCount(); ++i) {
        sv::PopupMenu* p = bar->GetPopupMenu(bar->GetItemId(i));
        if (!p)
            continue;
        if (p->GetItemPos(id) != sv::kMenuItemNotFound)
            return p;
        for (uint16_t j = 0; j < p->GetItemCount(); ++j)
            if (sv::PopupMenu* sub = p->GetPopupMenu(p->GetItemId(j)))
                if (sub->GetItemPos(id) != sv::kMenuItemNotFound)
                    return sub;
    }
    return nullptr;
}
} // namespace

void CTransApp::EnableMenuItem(uint16_t id, bool enable) {
    if (sv::Menu* m = MenuOf(GetMenuBar(), id))
        m->EnableItem(id, enable);
}

bool CTransApp::HasMenuItem(uint16_t id) const { return MenuOf(GetMenuBar(), id) != nullptr; }

bool CTransApp::IsMenuItemEnabled(uint16_t id) const {
    sv::Menu* m = MenuOf(GetMenuBar(), id);
    return m && m->IsItemEnabled(id);
}

namespace {
// The commands of a menu and of its submenus, in their order.
void CollectItems(const sv::Menu& menu, std::vector<uint16_t>& items) {
    for (uint16_t i = 0; i < menu.GetItemCount(); ++i) {
        const uint16_t id = menu.GetItemId(i);
        if (id == 0)
            continue;
        items.push_back(id);
        if (const sv::PopupMenu* sub = menu.GetPopupMenu(id))
            CollectItems(*sub, items);
    }
}
} // namespace

CMdiWinBase* CTransApp::ActiveDocWin() const { return m_frame ? AsDocWin(m_frame->GetActiveChild()) : nullptr; }

void CTransApp::RefreshMenus() { ApplyMenuStates(ActiveDocWin()); }

void CTransApp::UpdateMenus(const CMdiWinBase& window) {
    if (&window == ActiveDocWin())
        RefreshMenus();
}

void CTransApp::ApplyMenuStates(const CMdiWinBase* active) {
    sv::MenuBar* bar = GetMenuBar();
    if (m_deleted || !bar)
        return;
    std::vector<uint16_t> items;
    CollectItems(*bar, items);
    TMenuContext context = active ? active->MenuContext() : TMenuContext();
    context.clipboardText = m_clipboardText;
    context.speech = m_speechKnown && context.docWindow;
    const std::span<const TMenuRule> windowRules = active ? active->MenuRules() : std::span<const TMenuRule>();
    for (const TMenuState& s : ResolveMenuStates(items, {FrameMenuRules(), windowRules}, context))
        EnableMenuItem(s.command, s.enabled);
    // The tool bar's buttons as the items of their commands.
    if (CMainToolBar* tb = m_frame ? m_frame->GetToolBar() : nullptr) {
        const std::vector<uint16_t> buttons = tb->ButtonCommands();
        for (const TMenuState& s : ResolveMenuStates(buttons, {FrameMenuRules(), windowRules}, context))
            tb->EnableButton(s.command, s.enabled);
    }
}

void CTransApp::SetSentenceMenuTexts(bool oneSentence) {
    if (oneSentence == m_oneSentence)
        return;
    m_oneSentence = oneSentence;
    sv::PopupMenu* t = m_popups[kTranslate].get();
    if (!t)
        return;
    t->SetItemText(cmd::kTranslateSentence, m_storedTexts[oneSentence ? kTextSentence : kTextSentences]);
    t->SetItemText(cmd::kUntranslateSentence, m_storedTexts[oneSentence ? kTextUntranslate : kTextUntranslateMany]);
    if (m_frame)
        m_frame->GetToolBar()->SetButtonHelp(cmd::kTranslateSentence,
                                             m_storedTexts[oneSentence ? kTextButton : kTextButtonMany]);
}

void CTransApp::SetToolBarMenuItem(bool hidden) {
    sv::PopupMenu* w = m_popups[kWindow].get();
    if (!w)
        return;
    const uint16_t from = hidden ? cmd::kHideToolBar : cmd::kShowToolBar;
    const uint16_t to = hidden ? cmd::kShowToolBar : cmd::kHideToolBar;
    const uint16_t pos = w->GetItemPos(from);
    if (pos == sv::kMenuItemNotFound)
        return;
    w->RemoveItem(pos);
    w->InsertItem(to, m_storedTexts[hidden ? kTextShow : kTextHide], pos);
}

void CTransApp::SetMainHelpFile() { m_helpFile = CHelpIndex::kMainFile; }

void CTransApp::SetGrammarHelpFile(uint16_t languageId) { m_helpFile = CHelpIndex::GrammarFile(languageId); }

void CTransApp::SetHelpOnHelpFile() { m_helpFile = CHelpIndex::kHelpOnHelpFile; }

namespace {
void ShowTarget(std::unique_ptr<sv::HelpBrowser>& help, const std::string& folder, const THelpTarget& t) {
    if (!help)
        help = std::make_unique<sv::HelpBrowser>();
    const std::string dir = folder + CHelpIndex::kFolder + "/";
    if (!help->ShowPage(dir + t.page, t.anchor))
        // Without even the contents page the browser shows its own error.
        (void)help->ShowPage(dir + CHelpIndex::kMainFile, "");
}
} // namespace

void CTransApp::ShowHelp(int32_t context) {
    if (m_helpFile.empty())
        SetMainHelpFile();
    ShowTarget(m_help, ConfigFolder(), CHelpIndex::ForContext(m_helpFile, context));
}

void CTransApp::ShowHelpTopic(const std::string& keyword) {
    if (m_helpFile.empty())
        SetMainHelpFile();
    ShowTarget(m_help, ConfigFolder(), CHelpIndex::ForKeyword(m_helpFile, keyword));
}

CStringDyn CTransApp::GetRecentFile(int index) const {
    return m_config ? m_config->GetRecentFile(index) : CStringDyn();
}

void CTransApp::AddRecentFile(const CStringDyn& path) {
    if (path.IsEmpty() || !m_config)
        return;
    m_config->AddRecentFile(path, true);
    RebuildRecentFileMenu();
}

void CTransApp::RemoveRecentFile(const CStringDyn& path) {
    if (!m_config)
        return;
    m_config->RemoveRecentFile(path);
    RebuildRecentFileMenu();
}

void CTransApp::RebuildRecentFileMenu() {
    sv::PopupMenu* file = m_popups[kFile].get();
    if (!m_config || !file)
        return;
    bool wasEmpty = false;
    uint16_t pos = file->GetItemPos(cmd::kRecentFileFirst);
    if (pos == sv::kMenuItemNotFound) {
        wasEmpty = true;
        pos = file->GetItemPos(cmd::kExit);
        if (pos == sv::kMenuItemNotFound)
            return;
    }
    for (uint16_t id = cmd::kRecentFileFirst; id < cmd::kRecentFileLast + 1; ++id) {
        const uint16_t p = file->GetItemPos(id);
        if (p != sv::kMenuItemNotFound)
            file->RemoveItem(p);
    }
    // A file of the current folder shows by its name alone; the folder is
    // that of a bare name made a full path.
    const CStringDyn cwd = CStringDyn("x").FullPath().DirName();
    uint16_t added = 0;
    for (uint16_t i = 0; i <= cmd::kRecentFileLast - cmd::kRecentFileFirst; ++i) {
        const CStringDyn path = m_config->GetRecentFile(i);
        if (path.IsEmpty())
            break;
        const CStringDyn full = path.FullPath();
        const bool here = !cwd.IsEmpty() && full.DirName().Compare(cwd, CompareNoCase) == CompareEqual;
        sv::String text = "~0:  ";
        text[1] = char('1' + i);
        text += StrDynToString(here ? full.FileName() : path);
        file->InsertItem(uint16_t(cmd::kRecentFileFirst + i), text, uint16_t(pos + i));
        ++added;
    }
    if (wasEmpty && added > 0) {
        file->InsertSeparator(uint16_t(pos + added));
    } else if (!wasEmpty && added == 0) {
        const uint16_t exitPos = file->GetItemPos(cmd::kExit);
        if (exitPos != sv::kMenuItemNotFound && exitPos > 0 && file->GetItemId(uint16_t(exitPos - 1)) == 0)
            file->RemoveItem(uint16_t(exitPos - 1));
    }
}

namespace {
CTransApp::FindDialogShower& TheFindDialogShower() {
    static CTransApp::FindDialogShower shower;
    return shower;
}
} // namespace

void CTransApp::SetFindDialogShower(FindDialogShower shower) { TheFindDialogShower() = std::move(shower); }

namespace {
CTransApp::FindNextRunner& TheFindNextRunner() {
    static CTransApp::FindNextRunner runner;
    return runner;
}
} // namespace

void CTransApp::ShowTextFont(const sv::Font& font) {
    if (m_frame && m_frame->GetToolBar())
        m_frame->GetToolBar()->ShowFont(font);
}

void CTransApp::SetFindNextRunner(FindNextRunner runner) { TheFindNextRunner() = std::move(runner); }

void CTransApp::FindNext(sv::Window* parent) {
    if (m_findDialog && TheFindNextRunner() && TheFindNextRunner()(m_findDialog.get()))
        return;
    (void)ShowFindDialog(parent, false); // a modeless dialog: nothing to answer
}

int CTransApp::ShowFindDialog(sv::Window* parent, bool replace) {
    if (!m_findSettings)
        m_findSettings = std::make_unique<CFindSettings>();
    // The dialog stays over the frame when there is one, so that it
    // outlives the window that asked for it.
    if (TheFindDialogShower())
        TheFindDialogShower()(m_findDialog, m_frame ? static_cast<sv::Window*>(m_frame.get()) : parent,
                              *m_findSettings, replace);
    return 0;
}

CMdiWinBase* CTransApp::GetCurrentDocWin() const {
    return COpenWinList::Contains(m_currentDocWin) ? m_currentDocWin : nullptr;
}

void CTransApp::BeginWait() {
    if (m_waitCount++ == 0 && m_frame)
        m_frame->SetPointer(sv::kPointerWait);
}

void CTransApp::EndWait() {
    if (m_waitCount > 0 && --m_waitCount == 0 && m_frame)
        m_frame->SetPointer(sv::kPointerArrow);
}

void CTransApp::RebuildWindowList() {
    sv::PopupMenu* w = m_popups[kWindow].get();
    if (!w)
        return;
    bool listed = false;
    for (uint16_t pos = w->GetItemCount(); pos-- > 0;) {
        const uint16_t id = w->GetItemId(pos);
        if (id >= cmd::kWindowListFirst && id <= cmd::kWindowListLast) {
            w->RemoveItem(pos);
            listed = true;
        }
    }
    // The separator in front of the old list goes with it.
    if (listed && w->GetItemCount() > 0 && w->GetItemId(uint16_t(w->GetItemCount() - 1)) == 0)
        w->RemoveItem(uint16_t(w->GetItemCount() - 1));
    const std::vector<CMdiWinBase*> windows = OpenDocWindows();
    if (windows.empty())
        return;
    w->InsertSeparator();
    sv::MdiChildWindow* active = m_frame ? m_frame->GetActiveChild() : nullptr;
    const size_t room = size_t(cmd::kWindowListLast - cmd::kWindowListFirst + 1);
    for (size_t i = 0; i < windows.size() && i < room; ++i) {
        const uint16_t id = uint16_t(cmd::kWindowListFirst + i);
        const sv::String title = windows[i]->GetText();
        w->InsertItem(id, i < 9 ? "~" + std::to_string(i + 1) + " " + title : title);
        w->CheckItem(id, windows[i] == active);
    }
}

void CTransApp::UpdateMenus(sv::Menu* popup) {
    if (popup && popup == m_popups[kWindow].get())
        RebuildWindowList();
    if (GetDialogCount() > 0)
        return;
    // A window's own update may do more than the menus (the rule editor's
    // buttons); it comes back through UpdateMenus(window).
    if (CMdiWinBase* active = ActiveDocWin()) {
        active->UpdateMenus();
        return;
    }
    ApplyMenuStates(nullptr);
    if (!GetRecentFile(0).IsEmpty())
        RebuildRecentFileMenu();
}
