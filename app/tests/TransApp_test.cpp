// The application's start-up, menus, accelerators and shut-down, and the
// main frame's dispatcher, driven offscreen over stand-in services: the
// language pairs, speech and the configuration folder are the test's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "UiTestSupport.h"
#include "app/DocWinAccess.h"
#include "app/HelpIndex.h"
#include "app/MainFrame.h"
#include "app/MainToolBar.h"
#include "app/AppConfig.h"
#include "core/FileSystem.h"
#include "app/TransApp.h"
#include "app/UiResources.h"
#include "platform/os/Process.h"
#include "platform/os/tests/ScratchDir.h"
#include "platform/sv/Application.h"
#include "platform/sv/FileDialog.h"
#include "platform/sv/HelpBrowser.h"
#include "platform/sv/Resource.h"

// Qt last: its keywords are macros.
#include <QWidget>

extern const TEmbeddedFile kUiResourceFiles[];
extern const std::size_t kUiResourceFilesCount;

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// The application over the test's services.
class TestApp : public CTransApp {
public:
    TestApp(std::string folder, Pairs pairs, bool speech)
        : m_folder(std::move(folder) + "/"), m_pairs(std::move(pairs)), m_speech(speech) {}

protected:
    bool CreateTranslators() override { return true; }
    int CountPairs() override { return int(m_pairs.size()); }
    Pairs PairLanguages() override { return m_pairs; }
    bool SpeechAvailable() override { return m_speech; }
    std::string ConfigFolder() override { return m_folder; }
    bool RetryBusyDictionaries() override {
        ++retries;
        return false;
    }
    // The test's answer comes at once, or when the test hands it on.
    void AskSpeechAvailable(std::function<void(bool)> answer) override {
        if (deferSpeech)
            speechAnswer = std::move(answer);
        else
            answer(SpeechAvailable());
    }

public:
    int retries = 0;
    bool deferSpeech = false;
    std::function<void(bool)> speechAnswer;

private:
    std::string m_folder;
    Pairs m_pairs;
    bool m_speech;
};

const Pairs kAllPairs = {{9, 10}, {10, 9}, {9, 12}, {12, 9}, {7, 12}, {12, 7},
                         {9, 16}, {16, 9}, {9, 7},  {7, 9},  {9, 22}, {22, 9}};

// A document window that takes the commands it is told to and records every
// command offered to it; kind 2 windows show a project file.
class RecordingWin : public CDocWin, public CProjectDocPath {
public:
    RecordingWin(sv::MdiWorkWindow* frame, int kind, std::string path = "", std::set<uint16_t> takes = {})
        : CDocWin(frame, 0), m_kind(kind), m_path(std::move(path)), m_takes(std::move(takes)) {
        Show();
    }
    int GetKind() const override { return m_kind; }
    bool ExecuteCommand(uint16_t c) override {
        offered.push_back(c);
        return m_takes.count(c) > 0;
    }
    CStringDyn GetDocPath() const override { return CStringDyn(m_path.c_str()); }
    bool Close() override {
        if (closeLog != nullptr) {
            // Which window stood in front when this one was asked to close.
            const auto front = static_cast<sv::MdiWorkWindow*>(GetParent())->GetChildrenFrontFirst();
            closeLog->push_back({m_path, !front.empty() && front.front() == this});
        }
        return refuseClose ? false : CDocWin::Close();
    }
    bool AgreesToExit() override {
        ++exitAsked;
        return !refuseExit;
    }
    void ExitCancelled() override { ++exitCancelled; }
    std::vector<uint16_t> offered;
    // Each close asked for: the window's path, and whether it was in front.
    std::vector<std::pair<std::string, bool>>* closeLog = nullptr;
    bool refuseClose = false;
    bool refuseExit = false;
    int exitAsked = 0;
    int exitCancelled = 0;

private:
    int m_kind;
    std::string m_path;
    std::set<uint16_t> m_takes;
};

class TransAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        // KELDA.CFG goes to the test's folder.
        (void)InitFileSystem(CStringDyn((m_dir.Path() + "/").c_str()));
    }
    void TearDown() override {
        CMainFrame::SetProjectOpener(nullptr);
        sv::SetFileDialogHook(nullptr);
    }

    // Starts an application with the command-line words given after the
    // program's name.
    std::unique_ptr<TestApp> Start(std::vector<const char*> words, const Pairs& pairs = kAllPairs,
                                   bool speech = false) {
        std::vector<const char*> argv = {"zentrivox"};
        argv.insert(argv.end(), words.begin(), words.end());
        auto app = std::make_unique<TestApp>(m_dir.Path(), pairs, speech);
        m_result = app->Startup(int(argv.size()), argv.data());
        return app;
    }
    // The companion program in the test's folder: a script of one command.
    void WriteCompanion(const std::string& command) {
        const std::string companion = m_dir.Path() + "/" + CMainFrame::kConversationProgram;
        {
            std::ofstream s(companion);
            s << "#!/bin/sh\n" << command << "\n";
        }
        ::chmod(companion.c_str(), 0755);
    }
    static bool InPopup(CTransApp& app, CTransApp::EPopup p, uint16_t id) {
        return app.GetPopup(p)->GetItemPos(id) != sv::kMenuItemNotFound;
    }

    qztest::ScratchDir m_dir;
    uitest::BoxRecorder m_boxes;
    CTransApp::EStartup m_result = CTransApp::EStartup::kStop;
};

TEST_F(TransAppTest, NoLanguagePairsSaysSoAndStops) {
    auto app = Start({}, {});
    EXPECT_EQ(m_result, CTransApp::EStartup::kStop);
    EXPECT_NE(app->ExitCode(), 0);
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "No translation engines available.");
}

TEST_F(TransAppTest, StartupBuildsFrameMenusAndAccelerators) {
    auto app = Start({});
    ASSERT_EQ(m_result, CTransApp::EStartup::kRun);
    ASSERT_NE(app->GetMainFrame(), nullptr);
    EXPECT_TRUE(app->GetMainFrame()->IsVisible());
    EXPECT_EQ(app->GetMenuBarKind(), 0);
    EXPECT_EQ(app->GetMenuBar()->GetResourceId(), CTransApp::kBarNoDoc);
    // Bar 512 carries File, Tools, Translate and Help; Edit only the others.
    EXPECT_TRUE(app->HasMenuItem(cmd::kNewProject));
    EXPECT_TRUE(app->HasMenuItem(cmd::kDictionaries));
    EXPECT_FALSE(app->HasMenuItem(cmd::kUndo));
    // The submenus of Print and Select Sentence hang below their items.
    EXPECT_TRUE(app->HasMenuItem(cmd::kPrintSource));
    // The pruned items are gone, the tool bar starts shown.
    for (uint16_t id : {cmd::kTranslateClipboard, cmd::kMultipleFiles, cmd::kQuickEntry})
        EXPECT_FALSE(InPopup(*app, CTransApp::kTranslate, id)) << id;
    EXPECT_FALSE(InPopup(*app, CTransApp::kTools, cmd::kPhraseWizard));
    for (uint16_t id : {cmd::kSplit, cmd::kShowRuler, cmd::kHideRuler, cmd::kShowToolBar})
        EXPECT_FALSE(InPopup(*app, CTransApp::kWindow, id)) << id;
    EXPECT_TRUE(InPopup(*app, CTransApp::kWindow, cmd::kHideToolBar));
    EXPECT_FALSE(InPopup(*app, CTransApp::kTranslate, cmd::kTranslateSentences));
    EXPECT_FALSE(InPopup(*app, CTransApp::kTranslate, cmd::kUntranslateSentences));
    for (int kind = 2; kind <= 6; ++kind)
        ASSERT_NE(app->GetAccelerator(kind), nullptr) << kind;
    EXPECT_EQ(app->GetAccelerator(2)->GetItemCount(), 20);
    EXPECT_EQ(app->GetAccelerator(5)->GetItemCount(), 1);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TransAppTest, DevelopKeepsTheQualityAssuranceItems) {
    struct Case {
        std::vector<const char*> words;
        bool kept;
    };
    const Case cases[] = {{{"DEVELOP"}, true}, {{}, false}};
    for (const Case& c : cases) {
        auto app = Start(c.words);
        ASSERT_EQ(m_result, CTransApp::EStartup::kRun);
        for (uint16_t id : {cmd::kQualityAssurance, cmd::kDebug, cmd::kQaReport, cmd::kNewIsBetter, cmd::kAllIsBetter})
            EXPECT_EQ(InPopup(*app, CTransApp::kTranslate, id), c.kept) << id;
        EXPECT_EQ(InPopup(*app, CTransApp::kFile, cmd::kImportSource), c.kept);
        if (c.kept) {
            sv::PopupMenu* t = app->GetPopup(CTransApp::kTranslate);
            EXPECT_EQ(t->GetItemId(uint16_t(t->GetItemPos(cmd::kQualityAssurance) - 1)), 0)
                << "a separator before Quality Assurance";
        }
    }
}

// Alt and a letter in an open menu chooses the one item that shows it:
// two items with one letter only take turns at being highlighted. Every
// popup as the program shows it, with and without the DEVELOP items, the
// texts each item takes in turn included (Sentence and Sentences, Show and
// Hide Tool Bar); an item the program needs reaches by its letter has one.
TEST_F(TransAppTest, EachMnemonicReachesOneItemOfItsMenu) {
    const auto letterOf = [](const sv::String& text) -> char {
        const size_t marker = text.find('~');
        return marker == sv::String::npos || marker + 1 >= text.size()
                   ? char(0)
                   : char(std::tolower(static_cast<unsigned char>(text[marker + 1])));
    };
    for (const std::vector<const char*>& words : {std::vector<const char*>{"DEVELOP"}, std::vector<const char*>{}}) {
        auto app = Start(words);
        ASSERT_EQ(m_result, CTransApp::EStartup::kRun);
        for (int p = 0; p < CTransApp::kPopups; ++p) {
            sv::PopupMenu* popup = app->GetPopup(CTransApp::EPopup(p));
            ASSERT_NE(popup, nullptr);
            std::map<char, uint16_t> seen;
            const auto note = [&](uint16_t id, const sv::String& text) {
                const char letter = letterOf(text);
                if (letter == 0)
                    return;
                const auto [at, fresh] = seen.emplace(letter, id);
                EXPECT_TRUE(fresh || at->second == id)
                    << (words.empty() ? "" : "DEVELOP: ") << "popup " << p << ": Alt+" << letter << " reaches items "
                    << at->second << " and " << id;
            };
            for (uint16_t pos = 0; pos < popup->GetItemCount(); ++pos)
                if (const uint16_t id = popup->GetItemId(pos))
                    note(id, popup->GetItemText(id));
            if (p == CTransApp::kTranslate) {
                app->SetSentenceMenuTexts(false);
                note(cmd::kTranslateSentence, popup->GetItemText(cmd::kTranslateSentence));
                note(cmd::kUntranslateSentence, popup->GetItemText(cmd::kUntranslateSentence));
                app->SetSentenceMenuTexts(true);
            }
        }
    }
    // The items that had none, and those that shared a letter with another.
    auto app = Start({"DEVELOP"});
    const struct {
        CTransApp::EPopup popup;
        uint16_t id;
        char letter;
    } kLetters[] = {
        {CTransApp::kFile, cmd::kSaveSourceAs, 'u'},      {CTransApp::kFile, cmd::kSaveTranslationAs, 't'},
        {CTransApp::kTools, cmd::kDictionaries, 'd'},     {CTransApp::kEdit, cmd::kClear, 'a'},
        {CTransApp::kEdit, cmd::kSelectAll, 'l'},         {CTransApp::kTranslate, cmd::kLookUpWord, 'r'},
        {CTransApp::kTranslate, cmd::kQaReport, 'q'},
    };
    for (const auto& l : kLetters)
        EXPECT_EQ(letterOf(app->GetPopup(l.popup)->GetItemText(l.id)), l.letter) << l.id;
}

TEST_F(TransAppTest, GrammarItemsFollowThePairsAndTheUiLanguage) {
    struct Case {
        const char* letter;
        Pairs pairs;
        std::set<uint16_t> kept;
    };
    const Case cases[] = {
        {"E",
         kAllPairs,
         {cmd::kEnglishGrammar, cmd::kSpanishGrammar, cmd::kFrenchGrammar, cmd::kItalianGrammar, cmd::kGermanGrammar,
          cmd::kPortugueseGrammar}},
        {"E", {{9, 7}, {7, 9}, {9, 12}}, {cmd::kEnglishGrammar, cmd::kFrenchGrammar, cmd::kGermanGrammar}},
        {"F", kAllPairs, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sv::RegisterResources(std::string("string 15312 \"") + c.letter + "\"\n", nullptr));
        auto app = Start({}, c.pairs);
        ASSERT_EQ(m_result, CTransApp::EStartup::kRun);
        for (uint16_t id : {cmd::kEnglishGrammar, cmd::kSpanishGrammar, cmd::kFrenchGrammar, cmd::kItalianGrammar,
                            cmd::kGermanGrammar, cmd::kPortugueseGrammar})
            EXPECT_EQ(InPopup(*app, CTransApp::kHelp, id), c.kept.count(id) > 0) << c.letter << " " << id;
        EXPECT_EQ(app->GetCmdLine()->HasEntry(CCmdLine::kEntryLog), std::string(c.letter) != "E");
        EXPECT_EQ(app->GetUiLanguage(), std::string(c.letter) == "F" ? 12 : 9);
    }
    ASSERT_TRUE(sv::RegisterResources("string 15312 \"E\"\n", nullptr));
}

TEST_F(TransAppTest, WithoutSpeechSayIsRemovedAndHelpFollowsItalic) {
    for (bool speech : {false, true}) {
        auto app = Start({}, kAllPairs, speech);
        ASSERT_EQ(m_result, CTransApp::EStartup::kRun);
        EXPECT_EQ(InPopup(*app, CTransApp::kTools, cmd::kSay), speech);
        CMainToolBar* tb = app->GetMainFrame()->GetToolBar();
        EXPECT_EQ(tb->GetSizePixel().height, CMainToolBar::kHeight);
        sv::Window& italic = tb->ItalicButton();
        const int32_t italicEnd = italic.GetPosPixel().x + italic.GetSizePixel().width;
        const int32_t helpX = tb->Button(cmd::kHelpContents)->GetPosPixel().x;
        if (speech) {
            ASSERT_NE(tb->Button(cmd::kSay), nullptr);
            EXPECT_EQ(tb->Button(cmd::kSay)->GetPosPixel().x, italicEnd + 8);
            EXPECT_EQ(helpX, tb->Button(cmd::kSay)->GetPosPixel().x + tb->Button(cmd::kSay)->GetSizePixel().width + 8);
        } else {
            EXPECT_EQ(tb->Button(cmd::kSay), nullptr);
            EXPECT_EQ(helpX, italicEnd + 8);
        }
    }
}

// The busy user dictionaries are tried again on a timer that keeps going
// for the program's life, but not while a modal dialog or the wait pointer
// says that long work uses the dictionaries.
TEST_F(TransAppTest, BusyDictionariesAreTriedOnATimerUnlessLongWorkRuns) {
    auto app = Start({});
    ASSERT_EQ(m_result, CTransApp::EStartup::kRun);
    sv::Timer* timer = app->GetBusyDictionaryTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsActive());
    EXPECT_EQ(timer->GetTimeout(), CTransApp::kBusyDictionaryRetryMs);
    const struct {
        const char* what;
        std::function<void()> before, after;
        int tries;
    } cases[] = {
        {"idle", [] {}, [] {}, 1},
        {"wait pointer", [&] { app->BeginWait(); }, [&] { app->EndWait(); }, 0},
        {"modal dialog", [&] { app->IncDialogCount(); }, [&] { app->DecDialogCount(); }, 0},
        {"idle again", [] {}, [] {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = app->retries;
        c.before();
        timer->Timeout();
        c.after();
        EXPECT_EQ(app->retries - before, c.tries);
        EXPECT_TRUE(timer->IsActive());
    }
    app->DeleteAll();
    EXPECT_EQ(app->GetBusyDictionaryTimer(), nullptr);
}

// Start-up does not wait for the answer about speech: the frame shows with
// the Say item disabled (opening and closing the menu leave it so) and
// without the Say button, and once the answer has come the menus and the
// tool bar are those of a start with that answer, the Say button enabled as
// the menu bar's kind wants it.
TEST_F(TransAppTest, SpeechAnsweredLateEndsAsThoughKnownAtStart) {
    // The Tools menu and the tool bar's places of a start that knew.
    std::vector<uint16_t> knownItems;
    std::vector<sv::Point> knownPlaces;
    {
        auto app = Start({}, kAllPairs, true);
        ASSERT_EQ(m_result, CTransApp::EStartup::kRun);
        sv::PopupMenu* tools = app->GetPopup(CTransApp::kTools);
        for (uint16_t i = 0; i < tools->GetItemCount(); ++i)
            knownItems.push_back(tools->GetItemId(i));
        for (sv::Window* w : app->GetMainFrame()->GetToolBar()->PlacedControls())
            knownPlaces.push_back(w->GetPosPixel());
    }
    for (const bool speech : {true, false}) {
        SCOPED_TRACE(speech);
        std::vector<const char*> argv = {"zentrivox"};
        auto app = std::make_unique<TestApp>(m_dir.Path(), kAllPairs, speech);
        app->deferSpeech = true;
        ASSERT_EQ(app->Startup(int(argv.size()), argv.data()), CTransApp::EStartup::kRun);
        CMainToolBar* tb = app->GetMainFrame()->GetToolBar();
        sv::PopupMenu* tools = app->GetPopup(CTransApp::kTools);
        std::vector<uint16_t> waiting;
        for (uint16_t i = 0; i < tools->GetItemCount(); ++i)
            waiting.push_back(tools->GetItemId(i));
        EXPECT_EQ(waiting, knownItems);
        EXPECT_FALSE(tools->IsItemEnabled(cmd::kSay));
        EXPECT_EQ(tb->Button(cmd::kSay), nullptr);
        ASSERT_TRUE(app->speechAnswer);
        // Say needs a document window, and speech.
        RecordingWin win(app->GetMainFrame(), 2);
        win.ToTop();
        app->SetMenuBar(2);
        app->UpdateMenus(tools);
        EXPECT_FALSE(tools->IsItemEnabled(cmd::kSay));
        app->RefreshMenus();
        EXPECT_FALSE(tools->IsItemEnabled(cmd::kSay));
        app->speechAnswer(speech);
        std::vector<uint16_t> items;
        for (uint16_t i = 0; i < tools->GetItemCount(); ++i)
            items.push_back(tools->GetItemId(i));
        std::vector<sv::Point> places;
        for (sv::Window* w : tb->PlacedControls())
            places.push_back(w->GetPosPixel());
        if (speech) {
            EXPECT_EQ(items, knownItems);
            EXPECT_EQ(tools->GetItemText(cmd::kSay), "~Say");
            EXPECT_TRUE(tools->IsItemEnabled(cmd::kSay));
            app->UpdateMenus(tools);
            EXPECT_TRUE(tools->IsItemEnabled(cmd::kSay));
            EXPECT_EQ(places, knownPlaces);
            ASSERT_NE(tb->Button(cmd::kSay), nullptr);
            EXPECT_TRUE(tb->Button(cmd::kSay)->IsVisible());
            EXPECT_TRUE(tb->IsButtonEnabled(cmd::kSay));
        } else {
            EXPECT_FALSE(InPopup(*app, CTransApp::kTools, cmd::kSay));
            EXPECT_EQ(tb->Button(cmd::kSay), nullptr);
            EXPECT_EQ(places.size() + 1, knownPlaces.size());
        }
    }
}

TEST_F(TransAppTest, ToolBarGroupsStartAtFourWithEightPixelGaps) {
    auto app = Start({}, kAllPairs, true);
    CMainToolBar* tb = app->GetMainFrame()->GetToolBar();
    const std::vector<sv::Window*> placed = tb->PlacedControls();
    ASSERT_EQ(placed.size(), 16u);
    EXPECT_EQ(placed[0]->GetPosPixel(), (sv::Point{4, 3}));
    // Group ends: after Save, Next, Interactive, Look Up, the two lists, Italic, Say.
    const std::set<size_t> groupEnds = {2, 5, 8, 9, 10, 11, 13, 14};
    for (size_t i = 1; i < placed.size(); ++i) {
        const int32_t end = placed[i - 1]->GetPosPixel().x + placed[i - 1]->GetSizePixel().width;
        EXPECT_EQ(placed[i]->GetPosPixel().x, end + (groupEnds.count(i - 1) ? 8 : 0)) << i;
        EXPECT_EQ(placed[i]->GetPosPixel().y, 3) << i;
    }
    EXPECT_EQ(tb->Button(cmd::kTranslateSentence)->Hover().Text(), "Translate Sentence");
}

TEST_F(TransAppTest, AMissingMenuResourceIsNamedAndStopsTheProgram) {
    // The resources again, without the Tools menu.
    sv::ClearResources();
    for (std::size_t i = 0; i < kUiResourceFilesCount; ++i) {
        std::string text = kUiResourceFiles[i].text;
        if (std::string(kUiResourceFiles[i].name) == "menus.txt")
            text.replace(text.find("menu 1700"), 9, "menu 1799");
        if (std::string(kUiResourceFiles[i].name).ends_with(".txt")) {
            ASSERT_TRUE(sv::RegisterResources(text, [](std::string_view n) {
                return FindEmbeddedFile(kUiResourceFiles, kUiResourceFilesCount, n);
            }));
        }
    }
    {
        auto app = Start({});
        EXPECT_EQ(m_result, CTransApp::EStartup::kStop);
        EXPECT_NE(app->ExitCode(), 0);
        ASSERT_FALSE(m_boxes.Boxes().empty());
        EXPECT_EQ(m_boxes.Boxes().back().text, "The menu resource 1700 is missing.");
    }
    sv::ClearResources();
    ASSERT_TRUE(RegisterEmbeddedResources(kUiResourceFiles, kUiResourceFilesCount,
                                          [](std::string_view n) {
                                              return FindEmbeddedFile(kUiResourceFiles, kUiResourceFilesCount, n);
                                          },
                                          nullptr));
}

// The tool bar's buttons follow the rules of their commands, as the menu
// items do: off without a document window, on for a window whose table
// leaves them on, off for one whose table turns them off.
TEST_F(TransAppTest, ToolBarButtonsFollowTheRulesOfTheirCommands) {
    auto app = Start({});
    CMainToolBar* tb = app->GetMainFrame()->GetToolBar();
    const uint16_t docButtons[] = {cmd::kTranslateDocument, cmd::kTranslateSentence, cmd::kInteractive,
                                   cmd::kLookUpWord,        cmd::kPreviousSentence,  cmd::kCurrentSentence,
                                   cmd::kNextSentence,      cmd::kFont};
    struct TRulesWin : CDocWin {
        TRulesWin(sv::MdiWorkWindow* frame, std::span<const TMenuRule> rules) : CDocWin(frame, 0), m_rules(rules) {
            Show();
        }
        std::span<const TMenuRule> MenuRules() const override { return m_rules; }
        std::span<const TMenuRule> m_rules;
    };
    static constexpr TMenuRule kProjectLike[] = {{cmd::kSave, EMenuRule::kOn}};
    static constexpr TMenuRule kToolLike[] = {
        {cmd::kSave, EMenuRule::kOff},          {cmd::kTranslateDocument, EMenuRule::kOff},
        {cmd::kTranslateSentence, EMenuRule::kOff}, {cmd::kInteractive, EMenuRule::kOff},
        {cmd::kLookUpWord, EMenuRule::kOff},    {cmd::kPreviousSentence, EMenuRule::kOff},
        {cmd::kCurrentSentence, EMenuRule::kOff}, {cmd::kNextSentence, EMenuRule::kOff},
        {cmd::kFont, EMenuRule::kOff}};
    auto check = [&](const char* what, bool doc) {
        EXPECT_TRUE(tb->IsButtonEnabled(cmd::kOpen)) << what;
        EXPECT_TRUE(tb->IsButtonEnabled(cmd::kHelpContents)) << what;
        EXPECT_EQ(tb->IsButtonEnabled(cmd::kSave), doc) << what;
        for (uint16_t id : docButtons)
            EXPECT_EQ(tb->IsButtonEnabled(id), doc) << what << " " << id;
    };
    check("no document window", false);
    {
        TRulesWin project(app->GetMainFrame(), kProjectLike);
        project.ToTop();
        app->SetMenuBar(2);
        EXPECT_EQ(app->GetMenuBar()->GetResourceId(), CTransApp::kBarFormat);
        check("a window that leaves them on", true);
        TRulesWin tool(app->GetMainFrame(), kToolLike);
        tool.ToTop();
        app->SetMenuBar(1);
        EXPECT_EQ(app->GetMenuBar()->GetResourceId(), CTransApp::kBarDoc);
        check("a window that turns them off", false);
        project.ToTop();
        app->RefreshMenus();
        check("the first window again", true);
    }
    app->SetMenuBar(0);
    check("every window closed", false);
    app->SetMenuBar(7); // not a kind: the bar stays
    EXPECT_EQ(app->GetMenuBarKind(), 0);
}

TEST_F(TransAppTest, MenusUpdateWithoutADocumentWindow) {
    auto app = Start({});
    app->SetMenuBar(1);
    sv::PopupMenu* file = app->GetPopup(CTransApp::kFile);
    file->Activate();
    for (uint16_t id : {cmd::kClose, cmd::kSave, cmd::kSaveAs, cmd::kSaveAllProjects, cmd::kRevertToSaved,
                        cmd::kSaveSourceAs, cmd::kSaveTranslationAs, cmd::kPrint, cmd::kTranslateDocument,
                        cmd::kTranslateSentence, cmd::kLookUpWord, cmd::kWordScan})
        EXPECT_FALSE(app->IsMenuItemEnabled(id)) << id;
    EXPECT_TRUE(app->IsMenuItemEnabled(cmd::kNewProject));
    // Closing the menu leaves the items as the state gives them.
    file->Deactivate();
    EXPECT_FALSE(app->IsMenuItemEnabled(cmd::kSave));
    // While a modal dialog is open nothing changes.
    app->EnableMenuItem(cmd::kSave, true);
    app->IncDialogCount();
    file->Activate();
    EXPECT_TRUE(app->IsMenuItemEnabled(cmd::kSave));
    app->DecDialogCount();
}

// A document window whose menu table asks its state: Undo follows its undo
// list, Paste the clipboard.
class StateWin : public CDocWin {
public:
    explicit StateWin(sv::MdiWorkWindow* frame) : CDocWin(frame, 0) { Show(); }
    std::span<const TMenuRule> MenuRules() const override {
        static constexpr TMenuRule kRules[] = {
            {cmd::kUndo, EMenuRule::kWhen, EMenuCondition::kCanUndo},
            {cmd::kPaste, EMenuRule::kWhen, EMenuCondition::kClipboardText},
        };
        return kRules;
    }
    TMenuContext MenuContext() const override {
        TMenuContext context = CDocWin::MenuContext();
        context.canUndo = canUndo;
        return context;
    }
    bool canUndo = false;
};

TEST_F(TransAppTest, TheMenusFollowTheActiveWindowsStateAndTheClipboard) {
    auto app = Start({});
    CMainFrame* frame = app->GetMainFrame();
    sv::clipboard::CopyString("");
    StateWin win(frame);
    win.ToTop();
    ASSERT_EQ(frame->GetActiveChild(), &win);
    app->SetMenuBar(1);
    EXPECT_FALSE(app->IsMenuItemEnabled(cmd::kUndo));
    EXPECT_FALSE(app->IsMenuItemEnabled(cmd::kPaste));
    // The frame's table: Close on; the items no table names: on.
    EXPECT_TRUE(app->IsMenuItemEnabled(cmd::kClose));
    EXPECT_TRUE(app->IsMenuItemEnabled(cmd::kCut));
    EXPECT_TRUE(app->IsMenuItemEnabled(cmd::kSave));

    // Text copied, by this program or another, turns Paste on at once.
    sv::clipboard::CopyString("word");
    EXPECT_TRUE(app->IsMenuItemEnabled(cmd::kPaste));
    sv::clipboard::CopyString("");
    EXPECT_FALSE(app->IsMenuItemEnabled(cmd::kPaste));

    win.canUndo = true;
    win.UpdateMenus();
    EXPECT_TRUE(app->IsMenuItemEnabled(cmd::kUndo));
    // Opening and closing a menu keeps the window's state.
    sv::PopupMenu* edit = app->GetPopup(CTransApp::kEdit);
    edit->Activate();
    edit->Deactivate();
    EXPECT_TRUE(app->IsMenuItemEnabled(cmd::kUndo));
    EXPECT_FALSE(app->IsMenuItemEnabled(cmd::kPaste));

    // A window that is not active changes nothing.
    StateWin other(frame);
    other.canUndo = true;
    win.ToTop();
    ASSERT_EQ(frame->GetActiveChild(), &win);
    win.canUndo = false;
    win.UpdateMenus();
    other.UpdateMenus();
    EXPECT_FALSE(app->IsMenuItemEnabled(cmd::kUndo));
}

TEST_F(TransAppTest, SentenceTextsAndToolBarItemToggle) {
    auto app = Start({});
    sv::PopupMenu* t = app->GetPopup(CTransApp::kTranslate);
    CMainToolBar* tb = app->GetMainFrame()->GetToolBar();
    app->SetSentenceMenuTexts(false);
    EXPECT_EQ(t->GetItemText(cmd::kTranslateSentence), "~Sentences");
    EXPECT_EQ(t->GetItemText(cmd::kUntranslateSentence), "~Untranslate Sentences");
    EXPECT_EQ(tb->GetButtonHelp(cmd::kTranslateSentence), "Translate Sentences");
    app->SetSentenceMenuTexts(true);
    EXPECT_EQ(t->GetItemText(cmd::kTranslateSentence), "~Sentence");
    EXPECT_EQ(tb->GetButtonHelp(cmd::kTranslateSentence), "Translate Sentence");

    sv::PopupMenu* w = app->GetPopup(CTransApp::kWindow);
    const uint16_t pos = w->GetItemPos(cmd::kHideToolBar);
    app->GetMainFrame()->ExecuteCommand(cmd::kHideToolBar);
    EXPECT_FALSE(tb->IsVisible());
    EXPECT_EQ(w->GetItemPos(cmd::kShowToolBar), pos);
    EXPECT_EQ(w->GetItemText(cmd::kShowToolBar), "Show Tool~bar");
    app->GetMainFrame()->ExecuteCommand(cmd::kShowToolBar);
    EXPECT_TRUE(tb->IsVisible());
    EXPECT_EQ(w->GetItemPos(cmd::kHideToolBar), pos);
    EXPECT_EQ(w->GetItemText(cmd::kHideToolBar), "Hide Tool ~Bar");
}

TEST_F(TransAppTest, CommandsGoToTheActiveDocumentWindowFirst) {
    auto app = Start({});
    CMainFrame* frame = app->GetMainFrame();
    RecordingWin win(frame, 2, "/tmp/one.mtp", {cmd::kSave, cmd::kSwitchPane, cmd::kDictionaries});
    win.ToTop();
    ASSERT_EQ(frame->GetActiveChild(), &win);
    frame->ExecuteCommand(cmd::kDictionaries); // taken by the window: no message from the frame
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // An accelerator key of the project windows' table arrives the same way.
    app->SetAccelerator(5);
    EXPECT_TRUE(sv::Accelerator::Dispatch(sv::KeyEvent(sv::key::kF1 + 5)));
    EXPECT_EQ(win.offered, (std::vector<uint16_t>{cmd::kDictionaries, cmd::kSwitchPane}));
    app->SetAccelerator(0);
    EXPECT_FALSE(sv::Accelerator::Dispatch(sv::KeyEvent(sv::key::kF1 + 5)));
    // Save All Projects: the frame hands Save to every project window.
    frame->ExecuteCommand(cmd::kInflections); // declined by the window: the frame answers
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              "The inflections window is not available yet in this version of Quorvanta Zentrivox Pro.");
}

// The File, Edit and Find items show the platform's standard keys beside
// their texts (Save As none: its usual Ctrl+Shift+S is the pane's own), and
// a key gives its item's command to the active window, but nothing while
// the item is disabled; a window's own table answers its keys first.
TEST_F(TransAppTest, MenuItemsShowTheirStandardKeysAndTheKeysGiveTheirCommands) {
    auto app = Start({});
    struct TShown {
        CTransApp::EPopup popup;
        uint16_t command;
        const char* standard;
        const char* text;
    };
    const TShown shown[] = {
        {CTransApp::kFile, cmd::kNewProject, "New", "~New Project..."},
        {CTransApp::kFile, cmd::kOpen, "Open", "~Open..."},
        {CTransApp::kFile, cmd::kSave, "Save", "~Save"},
        {CTransApp::kFile, cmd::kClose, "Close", "~Close"},
        {CTransApp::kFile, cmd::kPrint, "Print", "~Print"},
        {CTransApp::kFile, cmd::kExit, "Quit", "E~xit"},
        {CTransApp::kEdit, cmd::kUndo, "Undo", "~Undo"},
        {CTransApp::kEdit, cmd::kCut, "Cut", "Cu~t"},
        {CTransApp::kEdit, cmd::kCopy, "Copy", "~Copy"},
        {CTransApp::kEdit, cmd::kPaste, "Paste", "~Paste"},
        {CTransApp::kEdit, cmd::kSelectAll, "SelectAll", "Select A~ll"},
        {CTransApp::kEdit, cmd::kFind, "Find", "~Find..."},
        {CTransApp::kEdit, cmd::kReplace, "Replace", "~Replace..."},
    };
    for (const TShown& c : shown) {
        const sv::PopupMenu* popup = app->GetPopup(c.popup);
        const std::vector<uint16_t> keys = sv::StandardKeyCodes(c.standard);
        EXPECT_EQ(popup->GetItemKey(c.command), keys.empty() ? 0 : keys.front()) << c.standard;
        EXPECT_EQ(popup->GetItemText(c.command), c.text) << "the key is no part of the text";
    }
    EXPECT_EQ(app->GetPopup(CTransApp::kEdit)->GetItemKey(cmd::kCopy), sv::KeyCodeFromName("Ctrl+C"));
    EXPECT_EQ(app->GetPopup(CTransApp::kFile)->GetItemKey(cmd::kSave), sv::KeyCodeFromName("Ctrl+S"));
    EXPECT_EQ(app->GetPopup(CTransApp::kFile)->GetItemKey(cmd::kSaveAs), 0);
    EXPECT_EQ(app->GetPopup(CTransApp::kEdit)->GetItemKey(cmd::kClear), 0);
    ASSERT_NE(app->GetMenuKeys(), nullptr);

    CMainFrame* frame = app->GetMainFrame();
    RecordingWin win(frame, 2, "/tmp/one.mtp", {cmd::kCopy, cmd::kCopyKey, cmd::kSave, cmd::kFindNext});
    win.ToTop();
    ASSERT_EQ(frame->GetActiveChild(), &win);
    app->SetMenuBar(1);
    const std::string findNext = sv::KeyCodeText(sv::StandardKeyCodes("FindNext").front());
    struct TKey {
        const char* key;
        int table; // the window's table installed (0 none)
        std::vector<uint16_t> offered;
    };
    const TKey keys[] = {
        {"Ctrl+C", 0, {cmd::kCopy}},
        // A document window that does not save: Save is off, its key does nothing.
        {"Ctrl+S", 0, {}},
        // Find Next has no item: its key always goes.
        {findNext.c_str(), 0, {cmd::kFindNext}},
        // The dictionary windows' table gives Ctrl+C its own command.
        {"Ctrl+C", 3, {cmd::kCopyKey}},
    };
    for (const TKey& k : keys) {
        win.offered.clear();
        app->SetAccelerator(k.table);
        const sv::KeyEvent event(sv::KeyCodeFromName(k.key));
        ASSERT_NE(event.GetFullCode(), 0) << k.key;
        (void)sv::Accelerator::Dispatch(event);
        EXPECT_EQ(win.offered, k.offered) << k.key << " with table " << k.table;
    }
    // A window's table stays in the frame: a key that goes to another
    // top-level window (a modeless dialog, a list's popup) is not its, so
    // Escape there closes that window.
    app->SetAccelerator(3);
    const sv::KeyEvent escape(sv::KeyCodeFromName("Escape"));
    QWidget elsewhere;
    win.offered.clear();
    EXPECT_FALSE(sv::Accelerator::Dispatch(escape, &elsewhere));
    EXPECT_TRUE(win.offered.empty());
    EXPECT_TRUE(sv::Accelerator::Dispatch(escape, frame->Widget()->window()));
    EXPECT_EQ(win.offered, std::vector<uint16_t>{cmd::kEscapeKey});
    app->SetAccelerator(0);
}

TEST_F(TransAppTest, BoldOnTheToolBarChangesTheCurrentWindowsFont) {
    struct FontWin : RecordingWin {
        using RecordingWin::RecordingWin;
        CFontChoice GetTextFont() override { return shown; }
        bool SetTextFont(const CFontChoice& f) override {
            received.push_back(f);
            return true;
        }
        CFontChoice shown;
        std::vector<CFontChoice> received;
    };
    auto app = Start({});
    FontWin win(app->GetMainFrame(), 2);
    app->SetCurrentDocWin(&win);
    app->SetMenuBar(2);
    CLatchBitmapButton& bold = app->GetMainFrame()->GetToolBar()->BoldButton();
    bold.InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent({3, 3}));
    bold.InjectMouse(sv::Window::MouseKind::kUp, sv::MouseEvent({3, 3}));
    ASSERT_EQ(win.received.size(), 1u);
    EXPECT_TRUE(win.received[0].weightChanged);
    EXPECT_FALSE(win.received[0].italicChanged);
    EXPECT_EQ(win.received[0].font.GetWeight(), sv::kWeightBold);
}

TEST_F(TransAppTest, WindowsOfLaterPartsOpenThroughTheirOpeners) {
    auto app = Start({});
    CMainFrame* frame = app->GetMainFrame();
    struct Case {
        uint16_t command;
        const char* what;
    };
    const Case cases[] = {{cmd::kDictionaries, "The dictionary window"}, {cmd::kRules, "The rule editor"},
                          {cmd::kWordScan, "The Word Scan dialog"},
                          {cmd::kNewProject, "The project window"}};
    for (const Case& c : cases) {
        const size_t before = m_boxes.Boxes().size();
        frame->ExecuteCommand(c.command);
        ASSERT_EQ(m_boxes.Boxes().size(), before + 1) << c.command;
        EXPECT_EQ(m_boxes.Boxes().back().text,
                  std::string(c.what) + " is not available yet in this version of Quorvanta Zentrivox Pro.");
    }
    int opened = 0;
    CMainFrame::SetCommandOpener(cmd::kDictionaries, [&](CMainFrame& f) { opened += &f == frame; });
    const size_t before = m_boxes.Boxes().size();
    frame->ExecuteCommand(cmd::kDictionaries);
    CMainFrame::SetCommandOpener(cmd::kDictionaries, nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m_boxes.Boxes().size(), before);
    // Numbers no one handles, among them the window commands, are ignored.
    EXPECT_EQ(frame->ExecuteCommand(cmd::kSwitchPane), 1);
    EXPECT_EQ(frame->ExecuteCommand(9999), 1);
    EXPECT_EQ(m_boxes.Boxes().size(), before);
}

TEST_F(TransAppTest, OpeningAProjectAlreadyOpenUnderAnotherCaseFocusesIt) {
    auto app = Start({});
    CMainFrame* frame = app->GetMainFrame();
    RecordingWin project(frame, 2, m_dir.Path() + "/Report.mtp");
    RecordingWin other(frame, 2, m_dir.Path() + "/other.mtp");
    other.ToTop();
    std::vector<std::string> opened;
    CMainFrame::SetProjectOpener([&](CMainFrame&, int32_t, int32_t, const CStringDyn& p) {
        opened.push_back(p.c_str());
        return CMainFrame::EOpening::kOpened;
    });
    sv::SetFileDialogHook([&](const sv::FileDialogRequest& r) {
        EXPECT_EQ(r.title, "Open");
        return m_dir.Path() + "/REPORT.MTP";
    });
    frame->ExecuteCommand(cmd::kOpen);
    EXPECT_EQ(frame->GetActiveChild(), &project);
    EXPECT_TRUE(opened.empty());
    // A file no window shows opens and goes to the recent files.
    sv::SetFileDialogHook([&](const sv::FileDialogRequest&) { return m_dir.Path() + "/new.mtp"; });
    frame->ExecuteCommand(cmd::kOpen);
    EXPECT_EQ(opened, std::vector<std::string>{m_dir.Path() + "/new.mtp"});
    EXPECT_EQ(std::string(app->GetRecentFile(0).c_str()), m_dir.Path() + "/new.mtp");
    // Cancelled: the last path is remembered empty and nothing opens.
    sv::SetFileDialogHook([](const sv::FileDialogRequest&) { return std::string(); });
    frame->ExecuteCommand(cmd::kOpen);
    EXPECT_EQ(opened.size(), 1u);
}

// A chosen file name as long as the program's strings hold goes on to be
// opened; a longer one (a name of many characters the program holds as
// escapes) is refused with the limit in words, and nothing opens.
TEST_F(TransAppTest, AChosenFileNamePastTheStringLimitIsRefusedWithTheLimit) {
    auto app = Start({});
    CMainFrame* frame = app->GetMainFrame();
    std::vector<size_t> opened;
    CMainFrame::SetProjectOpener([&](CMainFrame&, int32_t, int32_t, const CStringDyn& p) {
        opened.push_back(p.Length());
        return CMainFrame::EOpening::kFailed;
    });
    const std::string folder = m_dir.Path() + "/";
    const struct {
        size_t length;
        bool refused;
    } cases[] = {{CStringDyn::MaxLength, false}, {CStringDyn::MaxLength + 1, true}, {200000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string name = folder + std::string(c.length - folder.size(), 'n');
        sv::SetFileDialogHook([&](const sv::FileDialogRequest&) { return name; });
        opened.clear();
        const size_t before = m_boxes.Boxes().size();
        frame->ExecuteCommand(cmd::kOpen);
        if (c.refused) {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(m_boxes.Boxes().size(), before + 1);
            EXPECT_EQ(m_boxes.Boxes().back().text, "This file name is too long:\nthe program takes "
                                                   "names of at most 65,407 characters.");
        } else {
            EXPECT_EQ(opened, std::vector<size_t>{c.length});
        }
    }
}

TEST_F(TransAppTest, RecentFilesFillTheFileMenu) {
    auto app = Start({});
    sv::PopupMenu* file = app->GetPopup(CTransApp::kFile);
    const uint16_t itemsBefore = file->GetItemCount();
    const std::string a = m_dir.Path() + "/a.mtp";
    const std::string b = m_dir.Path() + "/b.mtp";
    app->AddRecentFile(CStringDyn(a.c_str()));
    app->AddRecentFile(CStringDyn(b.c_str()));
    // Two items and a separator above Exit, the newest first.
    EXPECT_EQ(file->GetItemCount(), itemsBefore + 3);
    EXPECT_EQ(file->GetItemText(cmd::kRecentFileFirst), "~1:  " + b);
    EXPECT_EQ(file->GetItemText(cmd::kRecentFileFirst + 1), "~2:  " + a);
    EXPECT_EQ(file->GetItemId(uint16_t(file->GetItemPos(cmd::kExit) - 1)), 0);
    // A recent file the person chose not to open (a question answered No)
    // stays where it was; one that no longer opens is removed.
    CMainFrame::SetProjectOpener(
        [](CMainFrame&, int32_t, int32_t, const CStringDyn&) { return CMainFrame::EOpening::kDeclined; });
    app->GetMainFrame()->ExecuteCommand(cmd::kRecentFileFirst);
    EXPECT_EQ(file->GetItemText(cmd::kRecentFileFirst), "~1:  " + b);
    EXPECT_EQ(file->GetItemText(cmd::kRecentFileFirst + 1), "~2:  " + a);
    CMainFrame::SetProjectOpener(
        [](CMainFrame&, int32_t, int32_t, const CStringDyn&) { return CMainFrame::EOpening::kFailed; });
    app->GetMainFrame()->ExecuteCommand(cmd::kRecentFileFirst);
    EXPECT_EQ(file->GetItemText(cmd::kRecentFileFirst), "~1:  " + a);
    EXPECT_EQ(file->GetItemPos(cmd::kRecentFileFirst + 1), sv::kMenuItemNotFound);
    app->RemoveRecentFile(CStringDyn(a.c_str()));
    // Empty again: the list's separator went with it.
    EXPECT_EQ(file->GetItemCount(), itemsBefore);
    EXPECT_EQ(file->GetItemId(uint16_t(file->GetItemPos(cmd::kExit) - 2)), cmd::kPrinterSetup);
}

TEST_F(TransAppTest, ExitStopsWhenAWindowRefusesToClose) {
    auto app = Start({});
    auto* win = new RecordingWin(app->GetMainFrame(), 2, "/tmp/x.mtp");
    win->refuseClose = true;
    app->GetMainFrame()->ExecuteCommand(cmd::kExit);
    EXPECT_EQ(OpenDocWindows().size(), 1u);
    win->refuseClose = false;
    EXPECT_TRUE(app->GetMainFrame()->Close());
    EXPECT_TRUE(OpenDocWindows().empty());
}

// Every window is asked whether the program may end before any closes: a
// window whose question is answered No (a rule editor with rule sets not
// compiled) keeps every window open, the ones asked before it told that the
// program goes on.
TEST_F(TransAppTest, ExitAsksEveryWindowBeforeAnyCloses) {
    auto app = Start({});
    auto* project = new RecordingWin(app->GetMainFrame(), 2, "/tmp/x.mtp");
    auto* rules = new RecordingWin(app->GetMainFrame(), 5);
    ASSERT_EQ(OpenDocWindows().size(), 2u);
    // The one in front is asked first.
    project->ToTop();
    rules->refuseExit = true;
    app->GetMainFrame()->ExecuteCommand(cmd::kExit);
    EXPECT_EQ(OpenDocWindows().size(), 2u) << "nothing closed";
    EXPECT_EQ(project->exitAsked, 1);
    EXPECT_EQ(rules->exitAsked, 1);
    EXPECT_EQ(project->exitCancelled, 1);
    EXPECT_EQ(rules->exitCancelled, 0);
    // The frame's own close asks the same way.
    EXPECT_FALSE(app->GetMainFrame()->Close());
    EXPECT_EQ(OpenDocWindows().size(), 2u);
    // All agree, but one stays open when it closes: the other is gone, and
    // the one left goes on.
    rules->refuseExit = false;
    rules->refuseClose = true;
    const int cancelled = rules->exitCancelled;
    EXPECT_FALSE(app->GetMainFrame()->Close());
    ASSERT_EQ(OpenDocWindows().size(), 1u);
    EXPECT_EQ(rules->exitCancelled, cancelled + 1);
    rules->refuseClose = false;
    EXPECT_TRUE(app->GetMainFrame()->Close());
    EXPECT_TRUE(OpenDocWindows().empty());
}

// Exit closes the window in front first, and brings each window to the
// front before it closes: a save question names the window the person
// sees (it named Untitled 1 while Untitled 2 stood in front).
TEST_F(TransAppTest, ExitClosesTheWindowInFrontFirstAndEachInFront) {
    auto app = Start({});
    std::vector<std::pair<std::string, bool>> log;
    auto* first = new RecordingWin(app->GetMainFrame(), 2, "Untitled 1");
    auto* second = new RecordingWin(app->GetMainFrame(), 2, "Untitled 2");
    auto* third = new RecordingWin(app->GetMainFrame(), 2, "Untitled 3");
    for (RecordingWin* w : {first, second, third})
        w->closeLog = &log;
    second->ToTop();
    // The third refuses: the program stays, the two before it are gone.
    third->refuseClose = true;
    app->GetMainFrame()->ExecuteCommand(cmd::kExit);
    const std::vector<std::pair<std::string, bool>> asked = {{"Untitled 2", true}, {"Untitled 3", true}};
    EXPECT_EQ(log, asked);
    EXPECT_EQ(OpenDocWindows().size(), 2u) << "the second closed; the third refused";
    log.clear();
    third->refuseClose = false;
    EXPECT_TRUE(app->GetMainFrame()->Close());
    for (const auto& [path, inFront] : log)
        EXPECT_TRUE(inFront) << path;
    EXPECT_TRUE(OpenDocWindows().empty());
}

// The frame's close button and the window manager's close key reach the
// frame as a close request of the window system: it asks every window as
// Exit does, and a window that stays keeps the frame and the program.
TEST_F(TransAppTest, TheWindowSystemsCloseOfTheFrameAsksAsExitDoes) {
    auto app = Start({});
    CMainFrame* frame = app->GetMainFrame();
    frame->Show();
    QWidget* handle = frame->Widget();
    auto* project = new RecordingWin(frame, 2, "/tmp/x.mtp");
    project->refuseExit = true;
    EXPECT_FALSE(handle->close());
    EXPECT_EQ(project->exitAsked, 1);
    EXPECT_TRUE(frame->IsVisible()) << "the frame stays";
    EXPECT_EQ(OpenDocWindows().size(), 1u);
    project->refuseExit = false;
    EXPECT_TRUE(handle->close());
    // The window agreed and closed (it is gone).
    EXPECT_TRUE(OpenDocWindows().empty());
    EXPECT_FALSE(frame->IsVisible());
}

TEST_F(TransAppTest, ShutDownWritesTheConfigurationComplemented) {
    {
        auto app = Start({});
        ASSERT_EQ(m_result, CTransApp::EStartup::kRun);
        app->AddRecentFile(CStringDyn((m_dir.Path() + "/kept.mtp").c_str()));
        app->DeleteAll();
        app->DeleteAll(); // the second time does nothing
    }
    std::ifstream in(m_dir.Path() + "/KELDA.CFG", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string plain;
    for (char c : raw)
        plain += c == '\r' || c == '\n' ? c : char(~static_cast<unsigned char>(c));
    EXPECT_NE(plain.find("APPL_WIN_SIZE:"), std::string::npos);
    EXPECT_NE(plain.find("XYFULL_SCRN_SIZE"), std::string::npos);
    EXPECT_NE(plain.find("MRU_File:" + m_dir.Path() + "/kept.mtp\r\n"), std::string::npos);
    EXPECT_EQ(raw.find("MRU_File:"), std::string::npos) << "written in the clear";
    // Read back, the recent file is there again.
    CAppConfig again;
    again.Load();
    EXPECT_EQ(std::string(again.GetRecentFile(0).c_str()), m_dir.Path() + "/kept.mtp");
}

TEST_F(TransAppTest, SavedFrameSizePlacesTheFrame) {
    const sv::Size screen = sv::Application::GetScreenSize();
    struct Case {
        sv::Size saved;
        sv::Size expected;
    };
    const Case cases[] = {{{500, 400}, {500, 400}}, {{0, 0}, {screen.width - 16, screen.height - 16}}};
    for (const Case& c : cases) {
        CAppConfig cfg;
        cfg.SetFullScreenSize(TWinSize{int16_t(screen.width), int16_t(screen.height)});
        cfg.SetWindowSize(CAppConfig::kApplWin, TWinSize{int16_t(c.saved.width), int16_t(c.saved.height)});
        ASSERT_TRUE(cfg.Save());
        auto app = Start({});
        EXPECT_EQ(app->GetMainFrame()->GetOutputSizePixel(), c.expected);
    }
    // A changed screen forgets the saved size.
    CAppConfig cfg;
    cfg.SetFullScreenSize(TWinSize{int16_t(screen.width + 100), int16_t(screen.height)});
    cfg.SetWindowSize(CAppConfig::kApplWin, TWinSize{500, 400});
    ASSERT_TRUE(cfg.Save());
    auto app = Start({});
    EXPECT_EQ(app->GetMainFrame()->GetOutputSizePixel(), (sv::Size{screen.width - 16, screen.height - 16}));
}

TEST_F(TransAppTest, ConversationStartsByFullPathAndIsAskedToCloseAtExit) {
    auto app = Start({});
    CMainFrame* frame = app->GetMainFrame();
    frame->SetProgramDir(m_dir.Path());
    // Missing: the message, and nothing runs.
    frame->ExecuteCommand(cmd::kConversation);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Unable to find VANTOREL.EXE");
    EXPECT_EQ(frame->GetConversationPid(), -1);
    // A companion that waits: Exit ends it.
    WriteCompanion("exec sleep 60");
    frame->ExecuteCommand(cmd::kConversation);
    const pid_t pid = frame->GetConversationPid();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(frame->ConversationRunning());
    frame->ExecuteCommand(cmd::kExit);
    EXPECT_FALSE(frame->ConversationRunning());
    EXPECT_NE(::kill(pid, 0), 0) << "the companion was ended and reaped";
}

TEST_F(TransAppTest, AnEndedCompanionIsNotSignalledAtExit) {
    auto app = Start({});
    CMainFrame* frame = app->GetMainFrame();
    frame->SetProgramDir(m_dir.Path());
    WriteCompanion("exit 0");
    frame->ExecuteCommand(cmd::kConversation);
    const pid_t pid = frame->GetConversationPid();
    ASSERT_GT(pid, 0);
    // The process ends and is reaped; its number may now belong to another.
    EXPECT_EQ(os::WaitProcess(pid), 0);
    EXPECT_FALSE(frame->ConversationRunning());
    EXPECT_EQ(frame->GetConversationPid(), -1);
}

TEST_F(TransAppTest, HelpShowsThePagesOfContextsAndKeywords) {
    // The help pages of the program folder.
    TestApp helpApp(QZ_PROGRAM_DIR, kAllPairs, false);
    struct Case {
        int mode; // 0 main, 1 grammar of Spanish, 2 help on help
        int32_t context;
        const char* keyword;
        const char* page;
        const char* anchor;
    };
    const Case cases[] = {
        {0, -1, nullptr, "index.html", ""},       {0, 3, nullptr, "find.html", "find"},
        {0, 4, nullptr, "find.html", "replace"},  {0, 20, nullptr, "translate-document.html", ""},
        {1, -1, nullptr, "spanGRAM.html", ""},    {1, 0, "Verb", "spanGRAM.html", "verb"},
        {2, -1, nullptr, "winhelp.html", ""},
    };
    for (const Case& c : cases) {
        if (c.mode == 0)
            helpApp.SetMainHelpFile();
        else if (c.mode == 1)
            helpApp.SetGrammarHelpFile(1001);
        else
            helpApp.SetHelpOnHelpFile();
        if (c.keyword)
            helpApp.ShowHelpTopic(c.keyword);
        else
            helpApp.ShowHelp(c.context);
        sv::HelpBrowser* b = helpApp.GetHelpBrowser();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetPagePath(), std::string(QZ_PROGRAM_DIR) + "/help/" + c.page) << c.page;
        EXPECT_EQ(b->GetAnchor(), c.anchor);
        EXPECT_FALSE(b->GetPageTitle().empty());
    }
}

TEST(HelpIndexTest, EveryContextAndGrammarPageExistsWithItsAnchors) {
    const std::string dir = std::string(QZ_PROGRAM_DIR) + "/help/";
    auto read = [&](const std::string& page) {
        std::ifstream in(dir + page);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The contents, and every help context the code can pass (it names
    // them in resources/ui/help.txt alone: see the test below): each opens
    // a page of its own, not the contents, and its place on it.
    ASSERT_FALSE(read(CHelpIndex::ForContext(CHelpIndex::kMainFile, CHelpIndex::kContents).page).empty());
    for (const hlp::TPage& c : hlp::kPages) {
        const THelpTarget t = CHelpIndex::ForContext(CHelpIndex::kMainFile, c.context);
        EXPECT_EQ(t, (THelpTarget{c.page, c.anchor})) << c.context;
        EXPECT_NE(t.page, CHelpIndex::kMainFile) << c.context;
        const std::string html = read(t.page);
        ASSERT_FALSE(html.empty()) << c.context << " " << t.page;
        EXPECT_NE(html.find("<title>"), std::string::npos) << t.page;
        if (!t.anchor.empty()) {
            EXPECT_NE(html.find("id=\"" + t.anchor + "\""), std::string::npos) << c.context << " " << t.anchor;
        }
    }
    // The contexts that were once missing: the Options pages and New Dictionary.
    for (int32_t context : {hlp::kOptionsDictionaries, hlp::kNewDictionary, hlp::kOptionsTranslate, hlp::kOptionsGeneral})
        EXPECT_EQ(CHelpIndex::ForContext(CHelpIndex::kMainFile, context).page, "options.html") << context;
    for (uint16_t lang = 1000; lang <= 1005; ++lang) {
        const std::string page = CHelpIndex::GrammarFile(lang);
        const std::string html = read(page);
        ASSERT_FALSE(html.empty()) << page;
        for (const char* pos : {"noun", "verb", "adjective", "adverb", "pronoun", "preposition"})
            EXPECT_NE(html.find(std::string("id=\"") + pos + "\""), std::string::npos) << page << " " << pos;
    }
    EXPECT_EQ(CHelpIndex::GrammarFile(1001), "spanGRAM.html");
    EXPECT_EQ(CHelpIndex::GrammarFile(999), "");
    EXPECT_EQ(CHelpIndex::AnchorOf("  Proper Noun / name"), "proper-noun-name");
    EXPECT_EQ(CHelpIndex::ForContext("spanGRAM.html", 3), (THelpTarget{"spanGRAM.html", ""}));
}

// Every help context the code passes is one of resources/ui/help.txt, by
// name: no Help button, F1 context or help call writes a number of its own
// (which would open a page nobody wrote). The contents page is named too.
TEST(HelpIndexTest, TheCodePassesHelpContextsByName) {
    const std::regex byNumber(R"((ShowHelp|SetHelpId|ShowOptionsHelp|HelpHook\(\))\(\s*-?[0-9])"
                              R"(|\bkHelp\w*\s*=\s*-?[0-9])");
    int files = 0;
    for (const char* folder : {"app", "project", "tools", "desktop"}) {
        const std::filesystem::path root = std::filesystem::path(QZ_SOURCE_DIR) / folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::filesystem::path& path = entry.path();
            const std::string ext = path.extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") ||
                path.string().find("/tests/") != std::string::npos)
                continue;
            ++files;
            std::ifstream in(path);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                EXPECT_FALSE(std::regex_search(line, byNumber)) << path.string() << ":" << n << ": " << line;
        }
    }
    EXPECT_GT(files, 0);
}

TEST(MainToolBarTest, PointsPixelsAndSizeChoices) {
    EXPECT_EQ(CMainToolBar::PointsToPixels(10, 96), 13);
    EXPECT_EQ(CMainToolBar::PixelsToPoints(13, 96), 10);
    EXPECT_EQ(CMainToolBar::PixelsToPoints(16, 96), 12);
    const std::vector<int32_t> standard = CMainToolBar::SizeChoices({}, 96);
    ASSERT_EQ(standard.size(), 19u);
    EXPECT_EQ(standard.front(), 9);
    EXPECT_EQ(standard.back(), 48);
    // Fixed sizes: each distinct point size once, in the screen's order.
    EXPECT_EQ(CMainToolBar::SizeChoices({13, 12, 16, 13}, 96), (std::vector<int32_t>{10, 9, 12}));
    EXPECT_EQ(CMainToolBar::ChooseSize(standard, 11), 2u);
    EXPECT_EQ(CMainToolBar::ChooseSize(standard, 30), 15u); // 24
    EXPECT_EQ(CMainToolBar::ChooseSize(standard, 5), 0u);
}

} // namespace

TEST(MainToolBarTest, BuiltOnItsOwnItIs31PixelsHighWithEveryControlInside) {
    uitest::EnsureUi();
    for (bool speech : {false, true}) {
        SCOPED_TRACE(speech);
        sv::WorkWindow owner(nullptr);
        owner.SetOutputSizePixel({900, 200});
        CMainToolBar bar(&owner, speech, nullptr);
        EXPECT_EQ(bar.GetSizePixel().height, CMainToolBar::kHeight);
        for (sv::Window* w : bar.PlacedControls()) {
            EXPECT_EQ(w->GetPosPixel().y, CMainToolBar::kTop);
            EXPECT_LE(w->GetPosPixel().y + w->GetSizePixel().height, CMainToolBar::kHeight);
        }
    }
}
