// The program's way of opening projects, over the engine of a copy of the
// build's program folder and the real application object: the project named
// on the command line, New through the Select Translator dialog, Open of a
// file that is not a project through the Open dialog, a project whose engine
// is gone; the Window menu's list, Arrange Icons and Tile over the
// project windows that come up; and the menu items that follow a project
// window's state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/DocPairOptions.h"
#include "app/DocWinAccess.h"
#include "app/MainFrame.h"
#include "app/MainToolBar.h"
#include "app/Messages.h"
#include "app/OptionsDlg.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "core/FileSystem.h"
#include "desktop/ProjectOpening.h"
#include "desktop/ToolCommands.h"
#include "documents/MdfConvertFile.h"
#include "engine/EngineApi.h"
#include "lang/LanguageTable.h"
#include "platform/os/FileName.h"
#include "platform/os/tests/ScratchDir.h"
#include "platform/sv/Application.h"
#include "platform/sv/FileDialog.h"
#include "platform/sv/Font.h"
#include "platform/sv/HelpBrowser.h"
#include "platform/sv/Menu.h"
#include "platform/sv/Text.h"
#include "project/FileFormats.h"
#include "project/OpenProjectDlg.h"
#include "project/ProjectWin.h"
#include "project/SelectTranslatorDlg.h"
#include "project/panes/TextPane.h"
#include "tools/dictionary/DictWin.h"
#include "tools/dictionary/EntryEditor.h"
#include "tools/dictionary/WordScanDlg.h"
#include "tools/inflections/InflWin.h"
#include "tools/inflections/InflectionPatternDlg.h"
#include "tools/rules/DebuggerDlg.h"

// Qt last: its keywords are macros.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr int32_t kEnglish = 9;
constexpr int32_t kFrench = 12;
constexpr int32_t kGerman = 7;
constexpr int32_t kItalian = 16;
constexpr int32_t kDutch = 19;
constexpr int32_t kSpanish = 10;

// The application over the copied program folder's engine, its
// configuration in the test's folder and no speech.
class ProgramApp : public CTransApp {
public:
    explicit ProgramApp(std::string folder) : m_folder(std::move(folder) + "/") {}

protected:
    bool SpeechAvailable() override { return false; }
    std::string ConfigFolder() override { return m_folder; }

private:
    std::string m_folder;
};

std::string Text(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

class ProjectOpeningTest : public apptest::ProgramEngineTest {
protected:
    // Files that are not projects go through the program folder's
    // conversion library.
    static void SetUpTestSuite() {
        apptest::ProgramEngineTest::SetUpTestSuite();
        SetMdfConvertLibraryForTest(std::string(QZ_PROGRAM_DIR) + "/" + kMdfConvertLibrary);
    }
    static void TearDownTestSuite() {
        SetMdfConvertLibraryForTest("");
        apptest::ProgramEngineTest::TearDownTestSuite();
    }
    void SetUp() override {
        uitest::EnsureUiWith(QZ_SOURCE_DIR "/app/tests/data");
        (void)InitFileSystem(CStringDyn((m_dir.Path() + "/").c_str()));
        InstallProjectOpening();
        CMdiWinBase::ResetCascade();
        CProjectWin::ResetUntitledCounter();
    }
    void TearDown() override {
        if (m_app)
            m_app->DeleteAll();
        m_app.reset();
        CMainFrame::SetProjectOpener(nullptr);
        CMainFrame::SetOpenFilters({});
        SetPairDialogRunner(nullptr);
        sv::SetFileDialogHook(nullptr);
        CProjectFileDlg::SetHook(nullptr);
    }

    // Starts the program with the words after its name.
    CTransApp& Start(std::vector<std::string> words = {}) {
        std::vector<const char*> argv = {"zentrivox"};
        for (const std::string& w : words)
            argv.push_back(w.c_str());
        m_app = std::make_unique<ProgramApp>(m_configFolder.empty() ? m_dir.Path() : m_configFolder);
        EXPECT_EQ(m_app->Startup(int(argv.size()), argv.data()), CTransApp::EStartup::kRun);
        m_app->GetMainFrame()->SetOutputSizePixel({1000, 760});
        m_app->GetMainFrame()->Resize();
        sv::Application::Reschedule();
        return *m_app;
    }
    CMainFrame& Frame() { return *m_app->GetMainFrame(); }

    static std::vector<CProjectWin*> ProjectWindows() {
        std::vector<CProjectWin*> out;
        for (CMdiWinBase* w : OpenDocWindows())
            if (auto* p = dynamic_cast<CProjectWin*>(w))
                out.push_back(p);
        return out;
    }

    // A project file of sentences whose options name the pair and engine
    // (an engine name of "" keeps the real one).
    std::string SaveProject(const std::string& name, int32_t source, int32_t target,
                            const std::vector<std::string>& sentences, const char* engine = "") {
        CXlatorManager* manager = TheXlatorManager();
        EXPECT_NE(manager, nullptr);
        CXlatorHandle translator = manager->OpenPairFor(kEnglish, kFrench, CStringDyn(), CStringDyn());
        EXPECT_FALSE(translator.IsEmpty());
        CVmProjectDoc doc;
        doc.SetOptions(std::make_unique<CDocPairOptions>());
        CPairOptions& options = *DocumentPairOptions(doc);
        options.InitFromTranslator(translator);
        TPairRecord* record = options.Record(0);
        EXPECT_NE(record, nullptr);
        record->source = source;
        record->target = target;
        if (*engine)
            record->engineName = CStringDyn(engine);
        doc.SetLanguages(WinLangIdToLanguage(source), WinLangIdToLanguage(target));
        for (size_t i = 0; i < sentences.size(); ++i) {
            if (i == 0) {
                CStringDyn first;
                (void)doc.GetPaneText(kTextSource, 1, first);
                const std::string code = Text(first).substr(0, Text(first).find('>') + 1);
                doc.SetPaneText(kTextSource, 1, CStringDyn((code + sentences[0]).c_str()));
            } else {
                doc.AppendSentence(CStringDyn(sentences[i].c_str()));
            }
        }
        const std::string path = m_dir.Path() + "/" + name;
        doc.SaveAs(CStringDyn(path.c_str()));
        EXPECT_FALSE(doc.HasError());
        return path;
    }

    // Answers the translator dialogs: picks the first list entry whose pair
    // runs between the two languages, then OK (or Quick Translate).
    void AnswerPairDialogs(int32_t source, int32_t target, bool quick = false) {
        SetPairDialogRunner([this, source, target, quick](CPairChoiceDlg& dlg) -> int16_t {
            m_dialogTitles.push_back(dlg.GetText());
            m_dialogEntries.push_back(dlg.List().GetEntryCount());
            CXlatorManager& manager = *TheXlatorManager();
            for (uint16_t i = 0; i < dlg.List().GetEntryCount(); ++i) {
                dlg.List().SelectEntryPos(i);
                dlg.List().Select();
                if ((dlg.GetSourceLanguage() & 0x3FF) == source && (dlg.GetTargetLanguage() & 0x3FF) == target)
                    break;
            }
            (void)manager;
            if (quick)
                if (auto* open = dynamic_cast<COpenProjectDlg*>(&dlg)) {
                    open->Button(2).Click();
                    return dlg.GetResult();
                }
            dlg.Button(0).Click();
            return dlg.GetResult();
        });
    }

    qztest::ScratchDir m_dir;
    // The folder of MTUI.CFG and the help pages; the test's own when empty.
    std::string m_configFolder;
    uitest::BoxRecorder m_boxes{sv::ret::kYes};
    std::unique_ptr<CTransApp> m_app;
    std::vector<sv::String> m_dialogTitles;
    std::vector<uint16_t> m_dialogEntries;
};

TEST_F(ProjectOpeningTest, TheProjectOnTheCommandLineOpensOnThePairItWasMadeWith) {
    // A first application writes the projects with the engine's own options.
    Start();
    const std::string french = SaveProject("French.mtp", kFrench, kEnglish, {"Le chat dort. ", "Il pleut."});
    m_app->DeleteAll();
    m_app.reset();

    Start({french});
    const std::vector<CProjectWin*> windows = ProjectWindows();
    ASSERT_EQ(windows.size(), 1u) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
    CProjectWin& win = *windows[0];
    EXPECT_EQ(win.GetText(), "French / English French.mtp");
    EXPECT_EQ(win.GetTranslator().SourceLanguage() & 0x3FF, kFrench);
    EXPECT_EQ(win.GetTranslator().TargetLanguage() & 0x3FF, kEnglish);
    int32_t source = 0, target = 0;
    win.Document()->GetLanguages(source, target);
    EXPECT_EQ(source, LangFrench);
    EXPECT_EQ(target, LangEnglish);
    EXPECT_EQ(win.Document()->GetCount(), 3); // sentence 0 and the two
    EXPECT_FALSE(win.Document()->IsModified());
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // The project window's menu bar is up.
    EXPECT_EQ(m_app->GetMenuBarKind(), 2);

    // Open of the same file under another case brings the window up again
    // instead of a second one.
    std::string upper = french;
    upper.replace(upper.size() - 10, 6, "FRENCH");
    Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(upper.c_str()); });
    Frame().ExecuteCommand(cmd::kOpen);
    EXPECT_EQ(ProjectWindows().size(), 1u);
}

// A project another copy of the program has open (here: another open of
// its file that holds the lock) is asked about before it opens: No opens
// nothing, Yes opens it read-only.
TEST_F(ProjectOpeningTest, AProjectOpenElsewhereIsAskedAboutAndOpensReadOnly) {
    Start();
    const std::string path = SaveProject("Shared.mtp", kEnglish, kFrench, {"The cat sleeps. "});
    CVmProjectDoc other;
    int32_t source = 0, target = 0;
    other.Load(CStringDyn(path.c_str()), source, target);
    ASSERT_TRUE(other.HoldsProjectLock());
    const std::string question = "Shared.mtp is open in another copy of the program.\n"
                                 "Open it here read-only? Changes made here can be saved under another name.";
    // Declined from the recent files: nothing opens, and the project stays
    // in the list (it is there; the person chose not to open it now).
    m_app->AddRecentFile(CStringDyn(path.c_str()));
    m_boxes.SetAnswer(sv::ret::kNo);
    Frame().ExecuteCommand(cmd::kRecentFileFirst);
    EXPECT_TRUE(ProjectWindows().empty());
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, question);
    EXPECT_EQ(Text(m_app->GetRecentFile(0)), path);
    for (const int16_t answer : {sv::ret::kNo, sv::ret::kYes}) {
        SCOPED_TRACE(answer == sv::ret::kYes ? "Yes" : "No");
        m_boxes.SetAnswer(answer);
        const size_t before = m_boxes.Boxes().size();
        EXPECT_EQ(Frame().OpenProject(LangEnglish, LangFrench, CStringDyn(path.c_str())), answer == sv::ret::kYes);
        ASSERT_EQ(m_boxes.Boxes().size(), before + 1);
        EXPECT_EQ(m_boxes.Boxes().back().text, question);
        EXPECT_EQ(m_boxes.Boxes().back().style & sv::mb::kDefYes, sv::mb::kDefYes);
    }
    const std::vector<CProjectWin*> windows = ProjectWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows[0]->IsReadOnly());
    EXPECT_EQ(windows[0]->GetText(), "English / French Shared.mtp (read-only)");
    EXPECT_EQ(windows[0]->Document()->GetCount(), 2);
}

TEST_F(ProjectOpeningTest, NewProjectsComeUpOnThePairChosenAndCancelOpensNothing) {
    Start();
    AnswerPairDialogs(kGerman, kEnglish);
    Frame().ExecuteCommand(cmd::kNewProject);
    ASSERT_EQ(ProjectWindows().size(), 1u);
    CProjectWin& win = *ProjectWindows()[0];
    EXPECT_EQ(win.GetText(), "German / English Untitled 1");
    int32_t source = 0, target = 0;
    win.Document()->GetLanguages(source, target);
    EXPECT_EQ(source, LangGerman);
    EXPECT_EQ(target, LangEnglish);
    // The Select Translator dialog offered every pair.
    ASSERT_EQ(m_dialogEntries.size(), 1u);
    EXPECT_EQ(m_dialogEntries[0], TheXlatorManager()->CountPairs());
    // The document's options name the engine and pair of the new project.
    const CPairOptions* options = DocumentPairOptions(*win.Document());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->SourceLanguage(0) & 0x3FF, kGerman);
    EXPECT_FALSE(options->EngineName(0).IsEmpty());

    // Cancel: no window, nothing said.
    SetPairDialogRunner([](CPairChoiceDlg& dlg) -> int16_t {
        dlg.Button(1).Click();
        return dlg.GetResult();
    });
    Frame().ExecuteCommand(cmd::kNewProject);
    EXPECT_EQ(ProjectWindows().size(), 1u);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ProjectOpeningTest, AFileThatIsNoProjectIsImportedOnThePairOfTheOpenDialog) {
    const std::string path = m_dir.Path() + "/notes.txt";
    {
        std::ofstream out(path);
        out << "The cat sleeps on the mat. The dog runs in the park.\n";
    }
    Start();
    AnswerPairDialogs(kEnglish, kItalian);
    Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(path.c_str()); });
    Frame().ExecuteCommand(cmd::kOpen);
    ASSERT_EQ(ProjectWindows().size(), 1u) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
    CProjectWin& win = *ProjectWindows()[0];
    ASSERT_EQ(m_dialogTitles.size(), 1u);
    EXPECT_EQ(m_dialogTitles[0], "Open: notes.txt");
    // Imported into an untitled project, cut into its two sentences.
    EXPECT_EQ(win.GetText(), "English / Italian Untitled 1");
    EXPECT_TRUE(win.GetFileName().IsEmpty());
    // The last two sentences are the file's two.
    const int32_t count = win.Document()->GetCount();
    ASSERT_GE(count, 2);
    CStringDyn first, second;
    ASSERT_TRUE(win.Document()->GetPaneText(kTextSource, count - 2, first));
    ASSERT_TRUE(win.Document()->GetPaneText(kTextSource, count - 1, second));
    EXPECT_NE(Text(first).find("The cat sleeps on the mat."), std::string::npos) << Text(first);
    EXPECT_EQ(Text(second).find("The dog runs in the park."), 0u) << Text(second);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // A file that opened goes to the recent files.
    EXPECT_EQ(Text(m_app->GetRecentFile(0)), path);

    // Through Quick Translate the new project starts changed (its
    // translation is under way) in a second window.
    AnswerPairDialogs(kEnglish, kItalian, true);
    Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(path.c_str()); });
    Frame().ExecuteCommand(cmd::kOpen);
    ASSERT_EQ(ProjectWindows().size(), 2u);
    EXPECT_EQ(ProjectWindows()[1]->GetText(), "English / Italian Untitled 2");
    EXPECT_TRUE(ProjectWindows()[1]->Document()->IsModified());

    // A recent file that is gone says so by its name, opens no dialog and
    // leaves the list.
    const std::string gone = m_dir.Path() + "/gone.mtp";
    m_app->AddRecentFile(CStringDyn(gone.c_str()));
    m_dialogTitles.clear();
    Frame().ExecuteCommand(cmd::kRecentFileFirst);
    EXPECT_TRUE(m_dialogTitles.empty());
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "gone.mtp was not found.\nIt may have been moved, renamed or deleted.");
    EXPECT_EQ(Text(m_app->GetRecentFile(0)), path);
    EXPECT_EQ(ProjectWindows().size(), 2u);

    // Cancel in the Open dialog opens nothing.
    SetPairDialogRunner([](CPairChoiceDlg& dlg) -> int16_t {
        dlg.Button(1).Click();
        return dlg.GetResult();
    });
    Frame().ExecuteCommand(cmd::kOpen);
    EXPECT_EQ(ProjectWindows().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

// The frame's Open dialog offers the formats Import Source offers, the
// project filter first (the one it starts on); a document opened there is
// exported by Save Source As and Save Translation As in its own format
// first, the Text format beside it, and still after it was saved as a
// project and opened again.
TEST_F(ProjectOpeningTest, OpenOffersTheImportFormatsAndExportsKeepTheDocumentsFormat) {
    Start();
    std::vector<std::string> offered;
    sv::SetFileDialogHook([&](const sv::FileDialogRequest& request) {
        for (const sv::FileFilter& f : request.filters)
            offered.push_back(f.first);
        return sv::String();
    });
    Frame().ExecuteCommand(cmd::kOpen);
    sv::SetFileDialogHook(nullptr);
    CProjectFileDlg import(nullptr, CProjectFileDlg::EStyle::kOpen, CStringDyn("Import Source"));
    AddImportFilters(import);
    std::vector<std::string> imports;
    for (const auto& f : import.Filters())
        imports.push_back(Text(f.name));
    EXPECT_EQ(offered, imports);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), "Project Files (*.mtp)");
    EXPECT_TRUE(ProjectWindows().empty());

    struct Case {
        const char* file;
        const char* content;
        std::vector<std::string> filters; // the first is current
    };
    const Case cases[] = {
        {"notes.txt", "The cat sleeps.\n", {"Text (*.txt)"}},
        {"page.htm", "<html><body><p>The cat sleeps.</p></body></html>\n", {"HTML (*.htm)", "Text (*.txt)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = m_dir.Path() + "/" + c.file;
        std::ofstream(path) << c.content;
        AnswerPairDialogs(kEnglish, kSpanish);
        Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(path.c_str()); });
        const size_t before = ProjectWindows().size();
        Frame().ExecuteCommand(cmd::kOpen);
        ASSERT_EQ(ProjectWindows().size(), before + 1) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
        auto checkExportFilters = [&](CProjectWin& win) {
            for (const uint16_t command : {cmd::kSaveSourceAs, cmd::kSaveTranslationAs}) {
                std::vector<std::string> names;
                std::string current;
                CProjectFileDlg::SetHook([&](CProjectFileDlg& d) {
                    for (const auto& f : d.Filters())
                        names.push_back(Text(f.name));
                    current = Text(d.CurrentFilterName());
                    return false;
                });
                win.ExecuteCommand(command);
                EXPECT_EQ(names, c.filters) << command;
                EXPECT_EQ(current, c.filters.front()) << command;
            }
            CProjectFileDlg::SetHook(nullptr);
        };
        CProjectWin& win = *ProjectWindows().back();
        checkExportFilters(win);

        const std::string project = path + ".mtp";
        CProjectFileDlg::SetHook([&](CProjectFileDlg& d) {
            d.SetPath(CStringDyn(project.c_str()));
            return true;
        });
        ASSERT_TRUE(win.ExecuteCommand(cmd::kSaveAs));
        CProjectFileDlg::SetHook(nullptr);
        ASSERT_TRUE(win.Close());
        Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(project.c_str()); });
        Frame().ExecuteCommand(cmd::kOpen);
        ASSERT_EQ(ProjectWindows().size(), before + 1) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
        checkExportFilters(*ProjectWindows().back());
    }
}

// The tool bar's font name list offers the families the Font dialog offers,
// one line high and wide enough for them; once a pane's tool-bar timer has
// fired it shows the face and the size of the text at the selection.
TEST_F(ProjectOpeningTest, TheToolBarShowsTheFamiliesAndTheFontOfTheSelection) {
    Start();
    CMainToolBar& bar = *Frame().GetToolBar();
    const std::vector<sv::String> families = sv::GetFontNames();
    ASSERT_FALSE(families.empty());
    ASSERT_EQ(bar.NameList().GetEntryCount(), families.size());
    int32_t widest = 0;
    for (uint16_t i = 0; i < bar.NameList().GetEntryCount(); ++i) {
        EXPECT_EQ(bar.NameList().GetEntry(i), families[i]);
        widest = std::max(widest, bar.NameList().GetTextSize(families[i]).width);
    }
    EXPECT_GE(bar.NameList().GetSizePixel().width,
              std::min(widest + CMainToolBar::kDropDownMargins, CMainToolBar::kNameListMaxWidth));
    EXPECT_LE(bar.NameList().GetSizePixel().height, CMainToolBar::kListHeight);
    EXPECT_EQ(bar.SizeList().GetSelectEntryPos(), sv::kListNotFound);

    const std::string path = m_dir.Path() + "/notes.txt";
    std::ofstream(path) << "The cat sleeps.\n";
    AnswerPairDialogs(kEnglish, kSpanish);
    Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(path.c_str()); });
    Frame().ExecuteCommand(cmd::kOpen);
    ASSERT_EQ(ProjectWindows().size(), 1u);
    CTextPane& pane = ProjectWindows()[0]->Panes().SourcePane();
    pane.ToolbarTimer().Timeout();
    const sv::Font font = pane.GetTextFont();
    const std::vector<int32_t> sizes = CMainToolBar::SizeChoices({}, CMainToolBar::kScreenPpi);
    const int32_t points = CMainToolBar::PixelsToPoints(font.GetSize().height, CMainToolBar::kScreenPpi);
    ASSERT_GT(points, 0);
    EXPECT_EQ(bar.SizeList().GetText(), std::to_string(sizes[CMainToolBar::ChooseSize(sizes, points)]));
    // A face that is not installed shows as the family it is drawn in.
    const bool installed = bar.NameList().GetEntryPos(font.GetName()) != sv::kListNotFound;
    EXPECT_EQ(bar.NameList().GetText(), installed ? font.GetName() : sv::MatchFontFamily(font.GetName()));
    EXPECT_FALSE(bar.NameList().GetText().empty());
}

// Names in every language the program serves and one that Windows-1252
// cannot write: the name on disk (UTF-8) and how a title shows it.
struct TFileNameCase {
    const char* stem;
    const char16_t* shown;
};
const TFileNameCase kFileNames[] = {
    {"Gu\xC3\xAD" "a", u"Gu\u00EDa"},        {"caf\xC3\xA9", u"caf\u00E9"},
    {"Proyecto a\xC3\xB1o", u"Proyecto a\u00F1o"}, {"\xC3\xBC" "ber", u"\u00FCber"},
    {"Stra\xC3\x9F" "e", u"Stra\u00DFe"},      {"fran\xC3\xA7" "ais", u"fran\u00E7ais"},
    {"irm\xC3\xA3", u"irm\u00E3"},            {"\xCE\xB1\xCE\xB2", u"\u03B1\u03B2"},
};

TEST_F(ProjectOpeningTest, FileNamesInEveryLanguageOpenSaveAndComeBack) {
    namespace fs = std::filesystem;
    Start();
    AnswerPairDialogs(kEnglish, kSpanish);
    CProjectFileDlg::SetHook(nullptr);
    // The person at the file dialogs picks this file (its name on disk).
    std::string pick;
    sv::SetFileDialogHook([&](const sv::FileDialogRequest&) { return os::ProgramFileName(pick); });
    auto shown = [](const sv::String& text) { return sv::Utf16ForDisplay(text); };

    for (const TFileNameCase& c : kFileNames) {
        SCOPED_TRACE(c.stem);
        const std::string stem = m_dir.Path() + "/" + c.stem;
        {
            std::ofstream(stem + ".txt") << "The cat sleeps. The dog runs.\n";
        }
        // File > Open of the document: the Open dialog names it.
        m_dialogTitles.clear();
        pick = stem + ".txt";
        Frame().ExecuteCommand(cmd::kOpen);
        ASSERT_EQ(ProjectWindows().size(), 1u) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
        ASSERT_EQ(m_dialogTitles.size(), 1u);
        EXPECT_EQ(shown(m_dialogTitles[0]), u"Open: " + std::u16string(c.shown) + u".txt");
        CProjectWin& win = *ProjectWindows()[0];
        EXPECT_GE(win.Document()->GetCount(), 2);

        // Save As and Save Translation As write under the names chosen.
        pick = stem + ".mtp";
        ASSERT_TRUE(win.ExecuteCommand(cmd::kSaveAs));
        EXPECT_TRUE(fs::is_regular_file(pick));
        EXPECT_EQ(shown(win.GetText()), u"English / Spanish " + std::u16string(c.shown) + u".mtp");
        pick = stem + "-es.docx";
        ASSERT_TRUE(win.ExecuteCommand(cmd::kSaveTranslationAs));
        EXPECT_TRUE(fs::is_regular_file(pick));
        EXPECT_TRUE(m_boxes.Boxes().empty()) << m_boxes.Boxes()[0].text;
        ASSERT_TRUE(win.Close());

        // The project comes back from the recent files.
        EXPECT_EQ(DiskName(m_app->GetRecentFile(0)), stem + ".mtp");
        Frame().ExecuteCommand(cmd::kRecentFileFirst);
        ASSERT_EQ(ProjectWindows().size(), 1u) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
        EXPECT_EQ(shown(ProjectWindows()[0]->GetText()), u"English / Spanish " + std::u16string(c.shown) + u".mtp");
        ASSERT_TRUE(ProjectWindows()[0]->Close());
    }
    // Nothing was written under a name that is not UTF-8.
    for (const fs::directory_entry& e : fs::directory_iterator(m_dir.Path()))
        EXPECT_EQ(os::NativeFileName(os::ProgramFileName(e.path().filename().string())), e.path().filename().string());

    // Named on the command line, the project opens under its own title.
    for (const TFileNameCase& c : {kFileNames[0], kFileNames[7]}) {
        SCOPED_TRACE(c.stem);
        m_app->DeleteAll();
        m_app.reset();
        Start({m_dir.Path() + "/" + c.stem + ".mtp"});
        ASSERT_EQ(ProjectWindows().size(), 1u) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
        EXPECT_EQ(shown(ProjectWindows()[0]->GetText()), u"English / Spanish " + std::u16string(c.shown) + u".mtp");
        EXPECT_EQ(DiskName(ProjectWindows()[0]->GetFileName()), m_dir.Path() + "/" + c.stem + ".mtp");
    }
    sv::SetFileDialogHook(nullptr);
}

// The message names the file, without its folder.
TEST_F(ProjectOpeningTest, AnEmptyOrFalseDocumentIsSaidSoAndOpensNothing) {
    const std::string empty = "Unexpected end of file found while reading.\n The input file may be invalid or corrupt.";
    const std::string unknown = "The input file was not recognized as being\n written by any supported word processor.";
    const struct {
        const char* name;
        const char* bytes;
        const std::string& message;
    } cases[] = {
        {"empty.docx", "", empty},      {"empty.odt", "", empty},
        {"empty.rtf", "", empty},       {"empty.html", "", empty},
        {"words.docx", "The house is small.\n", unknown},
    };
    Start();
    AnswerPairDialogs(kEnglish, kSpanish);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir.Path() + "/" + c.name;
        std::ofstream(path) << c.bytes;
        const size_t before = m_boxes.Boxes().size();
        Frame().SetFileChooser([&](CMainFrame&) { return FromDiskName(path); });
        Frame().ExecuteCommand(cmd::kOpen);
        EXPECT_TRUE(ProjectWindows().empty());
        ASSERT_EQ(m_boxes.Boxes().size(), before + 1);
        EXPECT_EQ(m_boxes.Boxes().back().text,
                  "There was a fatal file conversion error.\n" + std::string(c.name) + ":\n" + c.message);
    }
}

// An RTF file is refused only for what truly stops its reading, and the
// message names that; what word processors read opens without a word: a
// number past what a parameter holds, the Mac's and the PC's character
// sets, the text of \ud and of an object's \result.
TEST_F(ProjectOpeningTest, AnRtfFileIsRefusedForItsRealCauseOnly) {
    const std::string cut = "Unexpected end of file found while reading.\n The input file may be invalid or corrupt.";
    const std::string code = "Unexpected format code found in the file.\n The input file may be invalid or corrupt.";
    const std::string deep = "The document is nested too deeply to convert.\n The program takes documents whose markup "
                             "is\n nested up to 255 levels deep.";
    const struct {
        const char* name;
        std::string bytes;
        const std::string* message;  // null: the document opens
        const char* first;           // its first sentence
    } cases[] = {
        {"cut.rtf", "{\\rtf1 The cat {\\b sleeps", &cut, ""},
        {"escape.rtf", "{\\rtf1 The cat\\'zz sleeps.}", &code, ""},
        {"binary.rtf", "{\\rtf1 The cat\\bin-5 sleeps.}", &code, ""},
        {"deep.rtf", "{\\rtf1 " + std::string(300, '{') + "a" + std::string(301, '}'), &deep, ""},
        {"size.rtf", "{\\rtf1 The {\\fs99999999999 cat} sleeps.\\par}", nullptr, "The cat sleeps."},
        {"mac.rtf", "{\\rtf1\\mac\\ansicpg10000 The caf\\'8e sleeps.\\par}", nullptr, "The caf\xE9 sleeps."},
        {"pc.rtf", "{\\rtf1\\pc The caf\\'82 sleeps.\\par}", nullptr, "The caf\xE9 sleeps."},
        {"unicode.rtf", "{\\rtf1 {\\upr{The dog}{\\*\\ud{The cat}}} sleeps.\\par}", nullptr, "The cat sleeps."},
        {"object.rtf", "{\\rtf1 {\\object\\objemb{\\*\\objdata 01}{\\result The cat}} sleeps.\\par}", nullptr,
         "The cat sleeps."},
    };
    Start();
    AnswerPairDialogs(kEnglish, kSpanish);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir.Path() + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        const size_t before = m_boxes.Boxes().size();
        Frame().SetFileChooser([&](CMainFrame&) { return FromDiskName(path); });
        Frame().ExecuteCommand(cmd::kOpen);
        if (c.message) {
            EXPECT_TRUE(ProjectWindows().empty());
            ASSERT_EQ(m_boxes.Boxes().size(), before + 1);
            EXPECT_EQ(m_boxes.Boxes().back().text,
                      "There was a fatal file conversion error.\n" + std::string(c.name) + ":\n" + *c.message);
            continue;
        }
        ASSERT_EQ(ProjectWindows().size(), 1u) << (m_boxes.Boxes().size() > before ? m_boxes.Boxes().back().text : "");
        EXPECT_EQ(m_boxes.Boxes().size(), before);
        CStringDyn first;
        (void)ProjectWindows()[0]->Document()->GetPaneText(kTextSource, 1, first);
        // The sentence's words, without the codes of its formatting.
        std::string words;
        bool code = false;
        for (const char ch : Text(first)) {
            if (ch == '<') code = true;
            else if (ch == '>' && code) code = false;
            else if (!code) words += ch;
        }
        EXPECT_EQ(words, c.first) << Text(first);
        // Closed without saving the new project.
        m_boxes.SetAnswer(sv::ret::kNo);
        ASSERT_TRUE(ProjectWindows()[0]->Close());
        m_boxes.SetAnswer(sv::ret::kYes);
    }
}

TEST_F(ProjectOpeningTest, F1ShowsTheHelpPageOfTheWindowOrDialogWithTheKeyboard) {
    m_configFolder = QZ_PROGRAM_DIR; // its help pages
    Start();
    auto page = [&]() -> std::string {
        const sv::HelpBrowser* b = m_app->GetHelpBrowser();
        if (!b)
            return "(none)";
        const std::string path = b->GetPagePath();
        return path.substr(path.rfind('/') + 1) + "#" + b->GetAnchor();
    };
    // The frame itself: the contents.
    ASSERT_TRUE(sv::Application::RequestHelp(&Frame()));
    EXPECT_EQ(page(), "index.html#");

    // New: F1 on the Select Translator dialog's list, then its Help button.
    std::vector<std::string> pages;
    SetPairDialogRunner([&](CPairChoiceDlg& dlg) -> int16_t {
        sv::Application::RequestHelp(&dlg.List());
        pages.push_back(page());
        dlg.Button(dynamic_cast<COpenProjectDlg*>(&dlg) ? 3 : 2).Click(); // Help
        pages.push_back(page());
        dlg.List().SelectEntryPos(0);
        dlg.List().Select();
        dlg.Button(0).Click();
        return dlg.GetResult();
    });
    Frame().ExecuteCommand(cmd::kNewProject);
    EXPECT_EQ(pages, (std::vector<std::string>{"select-translator.html#", "select-translator.html#"}));
    ASSERT_EQ(ProjectWindows().size(), 1u);

    // In the project window's text: the page of project windows.
    ASSERT_TRUE(sv::Application::RequestHelp(&ProjectWindows()[0]->Panes().ActivePane()));
    EXPECT_EQ(page(), "project.html#");

    // Open of a document: the Open dialog's page.
    const std::string path = m_dir.Path() + "/notes.txt";
    std::ofstream(path) << "The cat sleeps.\n";
    pages.clear();
    Frame().SetFileChooser([&](CMainFrame&) { return FromDiskName(path); });
    Frame().ExecuteCommand(cmd::kOpen);
    EXPECT_EQ(pages, (std::vector<std::string>{"open.html#", "open.html#"}));
}

TEST_F(ProjectOpeningTest, AProjectWhoseEngineIsGoneAsksForAnotherOfItsSourceLanguage) {
    Start();
    // French to Italian: no engine offers it, some offer French.
    const std::string gone = SaveProject("gone.mtp", kFrench, kItalian, {"Le chat dort."}, "Vanished");
    // Dutch: no pair has the source language at all.
    const std::string dutch = SaveProject("dutch.mtp", kDutch, kEnglish, {"De kat slaapt."}, "Vanished");

    AnswerPairDialogs(kFrench, kEnglish);
    Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(gone.c_str()); });
    Frame().ExecuteCommand(cmd::kOpen);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text.rfind("The translation engine that was used for this project does not exist.", 0),
              0u);
    ASSERT_EQ(ProjectWindows().size(), 1u);
    EXPECT_EQ(ProjectWindows()[0]->GetTranslator().SourceLanguage() & 0x3FF, kFrench);
    // The dialog listed only the pairs from French.
    ASSERT_EQ(m_dialogEntries.size(), 1u);
    int32_t fromFrench = 0;
    for (int32_t i = 0; i < TheXlatorManager()->CountPairs(); ++i)
        fromFrench += (TheXlatorManager()->PairSource(i) & 0x3FF) == kFrench;
    EXPECT_EQ(m_dialogEntries[0], fromFrench);
    CStringDyn text;
    ASSERT_TRUE(ProjectWindows()[0]->Document()->GetPaneText(kTextSource, 1, text));
    EXPECT_NE(Text(text).find("Le chat dort."), std::string::npos);

    // Answering No opens nothing.
    m_boxes.SetAnswer(sv::ret::kNo);
    Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(gone.c_str()); });
    ProjectWindows()[0]->Close();
    Frame().ExecuteCommand(cmd::kOpen);
    EXPECT_TRUE(ProjectWindows().empty());

    Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(dutch.c_str()); });
    Frame().ExecuteCommand(cmd::kOpen);
    EXPECT_TRUE(ProjectWindows().empty());
    EXPECT_EQ(m_boxes.Boxes().back().text,
              "There are no translators that support the source language of this project.");
}

TEST_F(ProjectOpeningTest, AnOlderProjectFileIsTakenOverIntoAnUntitledProject) {
    const std::string path = m_dir.Path() + "/old.prj";
    {
        std::ofstream out(path, std::ios::binary);
        out << "CVmListDoc0001\r\n{\r\nHeader\r\n{\r\nLegacy\r\n1\r\nF\r\nE\r\nold\r\n}\r\n"
               "Data\r\n{\r\n$Le chat dort.\r\n}\r\n}\r\n";
    }
    Start();
    Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(path.c_str()); });
    // No: nothing opens.
    m_boxes.SetAnswer(sv::ret::kNo);
    Frame().ExecuteCommand(cmd::kOpen);
    EXPECT_TRUE(ProjectWindows().empty());
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text.rfind("This file is a project file of an earlier version.", 0), 0u);
    // Yes: its source text in an untitled, changed project on its pair.
    m_boxes.SetAnswer(sv::ret::kYes);
    Frame().ExecuteCommand(cmd::kOpen);
    ASSERT_EQ(ProjectWindows().size(), 1u);
    CProjectWin& win = *ProjectWindows()[0];
    EXPECT_EQ(win.GetText(), "French / English Untitled 1");
    EXPECT_TRUE(win.GetFileName().IsEmpty());
    EXPECT_TRUE(win.Document()->IsModified());
    bool found = false;
    for (int32_t i = 0; i < win.Document()->GetCount(); ++i) {
        CStringDyn text;
        found = found || (win.Document()->GetPaneText(kTextSource, i, text) &&
                          Text(text).find("Le chat dort.") != std::string::npos);
    }
    EXPECT_TRUE(found);
}

TEST_F(ProjectOpeningTest, TheWindowMenuListsTheProjectWindowsAndArrangesThem) {
    Start();
    AnswerPairDialogs(kEnglish, kFrench);
    Frame().ExecuteCommand(cmd::kNewProject);
    AnswerPairDialogs(kEnglish, kGerman);
    Frame().ExecuteCommand(cmd::kNewProject);
    const std::vector<CProjectWin*> windows = ProjectWindows();
    ASSERT_EQ(windows.size(), 2u);

    // The list: one item per window, oldest first, the active one checked.
    sv::PopupMenu* menu = m_app->GetPopup(CTransApp::kWindow);
    windows[1]->ToTop();
    menu->Activate();
    const uint16_t first = cmd::kWindowListFirst;
    ASSERT_NE(menu->GetItemPos(first), sv::kMenuItemNotFound);
    EXPECT_EQ(menu->GetItemText(first), "~1 English / French Untitled 1");
    EXPECT_EQ(menu->GetItemText(first + 1), "~2 English / German Untitled 2");
    EXPECT_EQ(menu->GetItemPos(first + 2), sv::kMenuItemNotFound);
    EXPECT_FALSE(menu->IsItemChecked(first));
    EXPECT_TRUE(menu->IsItemChecked(first + 1));
    EXPECT_EQ(menu->GetItemId(uint16_t(menu->GetItemPos(first) - 1)), 0); // the separator
    const uint16_t items = menu->GetItemCount();
    menu->Deactivate();

    // Choosing an item brings its window up; the list follows.
    menu->Select(first);
    EXPECT_EQ(Frame().GetActiveChild(), windows[0]);
    menu->Activate();
    EXPECT_EQ(menu->GetItemCount(), items); // rebuilt, not added to
    EXPECT_TRUE(menu->IsItemChecked(first));
    menu->Deactivate();

    // Tile: side by side inside the frame, each laid out again.
    Frame().ExecuteCommand(cmd::kTile);
    sv::Application::Reschedule();
    const sv::Size area = Frame().GetAreaSize();
    const sv::Point p0 = windows[0]->GetPosPixel(), p1 = windows[1]->GetPosPixel();
    const sv::Size s0 = windows[0]->GetSizePixel(), s1 = windows[1]->GetSizePixel();
    EXPECT_TRUE(p0.x + s0.width <= p1.x || p1.x + s1.width <= p0.x || p0.y + s0.height <= p1.y ||
                p1.y + s1.height <= p0.y)
        << "tiled windows overlap";
    for (CProjectWin* w : windows) {
        EXPECT_LE(w->GetPosPixel().x + w->GetSizePixel().width, area.width + 2);
        EXPECT_LE(w->Panes().SourcePane().GetSizePixel().width, w->GetOutputSizePixel().width);
    }

    // Arrange Icons: the minimised windows line up along the bottom.
    for (CProjectWin* w : windows)
        w->Minimize();
    sv::Application::Reschedule();
    Frame().ExecuteCommand(cmd::kArrangeIcons);
    const sv::Point i0 = windows[0]->GetPosPixel(), i1 = windows[1]->GetPosPixel();
    EXPECT_EQ(i0.x, 0);
    EXPECT_GT(i0.y, area.height / 2);
    EXPECT_EQ(i1.y, i0.y);
    EXPECT_GT(i1.x, i0.x);

    // A listed window that is an icon comes back as a window.
    menu->Activate();
    menu->Deactivate();
    menu->Select(first + 1);
    EXPECT_FALSE(windows[1]->IsMinimized());
    EXPECT_EQ(Frame().GetActiveChild(), windows[1]);

    // With no window left the list goes, separator and all.
    Frame().ExecuteCommand(cmd::kCloseAll);
    menu->Activate();
    EXPECT_EQ(menu->GetItemPos(first), sv::kMenuItemNotFound);
    EXPECT_NE(menu->GetItemId(uint16_t(menu->GetItemCount() - 1)), 0);
    menu->Deactivate();
}

} // namespace

// The project window's Debug command steps the current sentence in the rule
// debugger over the window's translator and leaves the project as it was.
TEST_F(ProjectOpeningTest, DebugStepsTheCurrentSentenceAndLeavesTheProjectAlone) {
    Start();
    const std::string path = SaveProject("debug.mtp", kEnglish, kFrench, {"The red car is fast."});
    m_app->DeleteAll();
    m_app.reset();
    Start({path});
    ASSERT_EQ(ProjectWindows().size(), 1u);
    CProjectWin& win = *ProjectWindows()[0];
    InstallToolCommands();
    int runs = 0;
    int16_t status = -1;
    sv::String line;
    SetDebuggerRunner([&](CDebuggerDlg& dlg) -> int16_t {
        ++runs;
        status = dlg.Status();
        dlg.Go();
        line = dlg.StatusLine().GetText();
        return dlg.Status();
    });
    win.ExecuteCommand(cmd::kDebug);
    SetDebuggerRunner(nullptr);
    CProjectWin::SetToolCommand(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(status, CDebuggerDlg::kReady);
    // Without a break point the run goes through to its end.
    EXPECT_NE(line.find("Finished"), sv::String::npos) << line;
    EXPECT_FALSE(win.Document()->IsModified());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Look Up Inflection opens the selected word's forms in an inflections
// window of the frame.
TEST_F(ProjectOpeningTest, LookUpInflectionOpensTheSelectedWordsForms) {
    Start();
    const std::string path = SaveProject("forms.mtp", kEnglish, kFrench, {"She spoke to him."});
    m_app->DeleteAll();
    m_app.reset();
    Start({path});
    ASSERT_EQ(ProjectWindows().size(), 1u);
    CProjectWin& win = *ProjectWindows()[0];
    InstallToolCommands();
    CStringDyn first;
    ASSERT_TRUE(win.Document()->GetPaneText(kTextSource, 1, first));
    const size_t at = Text(first).find("spoke");
    ASSERT_NE(at, std::string::npos);
    TDocSelection selection;
    selection.start = {1, uint16_t(at), 2};
    selection.end = {1, uint16_t(at + 5), 2};
    static_cast<CDocWin&>(win).SetSelection(selection);
    win.ExecuteCommand(cmd::kLookUpInflection);
    CProjectWin::SetToolCommand(nullptr);
    ASSERT_EQ(CInflWin::WindowList().size(), 1u);
    EXPECT_EQ(Str16ToString(CInflWin::WindowList().front()->SourceRoot()), "speak");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

namespace {

// The project window's and Word Scan's roads into the dictionary window,
// over a project on English to Spanish with a user dictionary to add to.
class DictionaryRoadTest : public ProjectOpeningTest {
protected:
    void TearDown() override {
        while (!CDictWin::WindowList().empty())
            delete CDictWin::WindowList().front();
        CProjectWin::SetToolCommand(nullptr);
        SetSpecifyInflectionsRunner(nullptr);
        CDictWin::SetMorphologyDialog(nullptr);
        ProjectOpeningTest::TearDown();
    }

    CProjectWin& OpenProject(const std::string& name, const std::string& sentence) {
        Start();
        const std::string path = SaveProject(name, kEnglish, kSpanish, {sentence});
        m_app->DeleteAll();
        m_app.reset();
        Start({path});
        EXPECT_EQ(ProjectWindows().size(), 1u);
        InstallToolCommands();
        return *ProjectWindows()[0];
    }
    // Puts the caret (an empty selection) inside the word of sentence 1.
    static void CaretIn(CProjectWin& win, const std::string& word) {
        CStringDyn first;
        ASSERT_TRUE(win.Document()->GetPaneText(kTextSource, 1, first));
        const size_t at = Text(first).find(word);
        ASSERT_NE(at, std::string::npos);
        TDocSelection selection;
        selection.start = {1, uint16_t(at + 2), 2};
        selection.end = selection.start;
        static_cast<CDocWin&>(win).SetSelection(selection);
    }
    // A user dictionary in the session of the project's translator, taking
    // part in its look-ups; its index.
    int32_t AddUserDictionary(const CXlatorHandle& handle) {
        CEngineApi3& engine = *handle.Engine();
        const int32_t session = handle.SessionId();
        const auto find = [&] {
            for (int32_t i = 0; i < engine.DictionaryCount(session); ++i)
                if (Text(engine.DictionaryInfo(session, i).text1).find("roadtests") != std::string::npos)
                    return i;
            return -1;
        };
        if (find() < 0) {
            EXPECT_EQ(engine.OpenUserDictionary(session, Str16FromStrDyn("roadtests"), 0,
                                                Str16FromStrDyn("Dictionary road tests")), 0);
        }
        CIntPairArray order;
        for (int32_t i = 0; i < engine.DictionaryCount(session); ++i)
            order.Add({i, 1});
        (void)engine.SetDictionaryOrder(session, order);
        (void)engine.TakeError(session);
        return find();
    }
};

// Look Up Word takes the word at the caret; a word the dictionaries lack
// is reported with message 1299 and the window shows the nearest headword.
TEST_F(DictionaryRoadTest, LookUpWordShowsTheWordAtTheCaretOrSaysItIsMissing) {
    CProjectWin& win = OpenProject("lookup.mtp", "The house is red and the zorbling is blue.");
    CaretIn(win, "house");
    win.ExecuteCommand(cmd::kLookUpWord);
    ASSERT_EQ(CDictWin::WindowList().size(), 1u);
    CDictWin& dict = *CDictWin::WindowList().front();
    EXPECT_EQ(Text(dict.SearchWord()), "house");
    EXPECT_EQ(dict.GetText(), "English / Spanish Dictionary");
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_GT(dict.Entries().List().RowCount(), 0);
    // The window asked for keeps the keyboard of the program's window as
    // the command ends, and so stays in front of the project window.
    QWidget* keyboard = dict.Widget()->window()->focusWidget();
    EXPECT_TRUE(keyboard != nullptr && dict.Widget()->isAncestorOf(keyboard));

    win.ToTop();
    CaretIn(win, "zorbling");
    win.ExecuteCommand(cmd::kLookUpWord);
    keyboard = dict.Widget()->window()->focusWidget();
    EXPECT_TRUE(keyboard != nullptr && dict.Widget()->isAncestorOf(keyboard)) << "after the message";
    // The same window, reused.
    ASSERT_EQ(CDictWin::WindowList().size(), 1u);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "The word 'zorbling' was not found in the dictionary.");
    EXPECT_NE(Text(dict.SearchWord()), "zorbling");
    EXPECT_FALSE(dict.SearchWord().IsEmpty());
    EXPECT_GT(dict.Result().GetCount(), 0u);
}

// Tools > Dictionaries opens a new window on the pair chosen, showing the
// source language's own name, without a message.
TEST_F(DictionaryRoadTest, TheDictionariesCommandOpensANewWindowEachTime) {
    Start();
    InstallToolCommands();
    AnswerPairDialogs(kEnglish, kSpanish);
    Frame().ExecuteCommand(cmd::kDictionaries);
    Frame().ExecuteCommand(cmd::kDictionaries);
    ASSERT_EQ(CDictWin::WindowList().size(), 2u);
    EXPECT_EQ(Text(CDictWin::WindowList()[0]->SearchWord()), "English");
    EXPECT_EQ(CDictWin::WindowList()[1]->GetText(), "English / Spanish Dictionary");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The Options dialog's "Select..." chooses the pair in the Select
// Translator dialog, so the Dictionaries page can make a user dictionary.
TEST_F(DictionaryRoadTest, TheOptionsDialogSelectsATranslator) {
    Start();
    InstallToolCommands();
    AnswerPairDialogs(kEnglish, kSpanish);
    COptionsDlg dlg(&Frame());
    ASSERT_TRUE(dlg.IsValid());
    ASSERT_TRUE(dlg.Translator().IsEmpty());
    dlg.TranslatePage().SelectTranslator();
    ASSERT_FALSE(dlg.Translator().IsEmpty());
    EXPECT_EQ(Text(dlg.Translator().PairText()), "English / Spanish");
    SetTranslatorChooser(nullptr);
}

// Word Scan stops at the unknown word; Add opens the entry editor with it
// as the new headword; once accepted into the user dictionary, the word is
// known and the next translation uses it.
TEST_F(DictionaryRoadTest, WordScanAddsAnUnknownWordThatTheNextTranslationUses) {
    CProjectWin& win = OpenProject("scan.mtp", "The plonkert is red.");
    const int32_t userDict = AddUserDictionary(win.CommandTranslator());
    ASSERT_GE(userDict, 0);
    EXPECT_EQ(Text(win.CommandTranslator().Translate("The plonkert is red.")).find("plonko"), std::string::npos);

    Frame().ExecuteCommand(cmd::kWordScan);
    auto* scan = static_cast<CWordScanDlg*>(Frame().ToolWindow(dlg::kWordScan));
    ASSERT_NE(scan, nullptr);
    // The command shows the dialog and stops at the first unknown word.
    ASSERT_EQ(scan->State().status, 0);
    ASSERT_EQ(Text(scan->State().word), "plonkert");
    scan->OnAdd();
    ASSERT_EQ(CDictWin::WindowList().size(), 1u);
    CDictWin& dict = *CDictWin::WindowList().front();
    ASSERT_TRUE(dict.IsEditing());
    CEntryEditor& editor = *dict.Entries().Editor();
    ASSERT_TRUE(editor.IsAdding());
    EXPECT_EQ(editor.HeadwordRow().WordEdit().GetText(), "plonkert");

    // F5 on the section row opens Specify Inflections, which takes the
    // pattern the language would choose (listed first).
    int dialogs = 0;
    uint8_t chosen = 0;
    SetSpecifyInflectionsRunner([&](CSpecifyInflectionsDlg& dialog) {
        ++dialogs;
        EXPECT_EQ(Text(CStringDyn(dialog.RootText().GetText().c_str())).find("plonkert") != std::string::npos, true);
        dialog.OnOK();
        chosen = dialog.GetPatternCode();
        return true;
    });
    const CStringDyn dictName = dict.CurrentTranslator().Engine()->DictionaryInfo(
        dict.CurrentTranslator().SessionId(), userDict).text1;
    editor.HeadwordRow().DictList().SelectText(dictName);
    editor.GoToRow(1, true, true);
    EXPECT_TRUE(editor.ExecuteKey(cmd::kMorphology));
    EXPECT_EQ(dialogs, 1);
    EXPECT_NE(chosen, 0);
    editor.GoToRow(2, true, true);
    editor.TranslationRow().LineEdit().SetText("plonko");
    editor.GoToRow(1, true, true);
    editor.Accept();
    EXPECT_TRUE(m_boxes.Boxes().empty()) << m_boxes.Boxes()[0].text;
    EXPECT_FALSE(editor.IsAdding());

    // Known now: the scan passes it, and the translation uses it.
    EXPECT_GT(win.CommandTranslator().LookUp(CStringDyn("plonkert")).GetCount(), 0u);
    EXPECT_NE(Text(win.CommandTranslator().Translate("The plonkert is red.")).find("plonko"), std::string::npos);
    Frame().ExecuteCommand(cmd::kWordScan);
    // (The scan asks whether to go on past the selected word; Yes.)
    EXPECT_NE(scan->State().status, 0);
    // The word leaves the user dictionary again for the next run.
    const CStr16 word = Str16FromStrDyn("plonkert");
    CEngineApi3& engine = *win.CommandTranslator().Engine();
    (void)engine.DeleteEntry(win.CommandTranslator().SessionId(), userDict, word);
}

// F6 turns the pane commands to the other pane: through the project
// window's accelerator the command-pane flag is inverted, which the
// window's selection record reports, and the keyboard goes with them to
// that pane. A second F6 turns both back.
TEST_F(ProjectOpeningTest, F6TurnsThePaneCommandsToTheOtherPane) {
    Start();
    AnswerPairDialogs(kEnglish, kSpanish);
    Frame().ExecuteCommand(cmd::kNewProject);
    ASSERT_EQ(ProjectWindows().size(), 1u);
    CProjectWin& win = *ProjectWindows()[0];
    win.Activate();
    ASSERT_EQ(&win.Panes().ActivePane(), &win.Panes().SourcePane());
    const auto pressF6 = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QCoreApplication::sendEvent(win.Panes().ActivePane().Widget(), &press);
    };
    const auto commandFlag = [&] {
        TDocSelection selection;
        uint8_t source = 2;
        static_cast<CDocWin&>(win).GetSelection(selection, source);
        return int(source);
    };
    EXPECT_EQ(commandFlag(), 1);
    pressF6();
    EXPECT_EQ(commandFlag(), 0);
    EXPECT_EQ(&win.Panes().CommandPane(), &win.Panes().TranslationPane());
    EXPECT_EQ(&win.Panes().ActivePane(), &win.Panes().TranslationPane());
    EXPECT_NE(win.CommandTranslator().SessionId(), win.GetTranslator().SessionId());
    pressF6();
    EXPECT_EQ(commandFlag(), 1);
    EXPECT_EQ(&win.Panes().CommandPane(), &win.Panes().SourcePane());
    EXPECT_EQ(&win.Panes().ActivePane(), &win.Panes().SourcePane());
}

// The Edit and File items follow the project window as the user selects,
// copies, types and undoes, without a menu being opened.
TEST_F(ProjectOpeningTest, TheMenusFollowTheSelectionTheUndoListAndTheClipboard) {
    Start();
    const std::string path = SaveProject("Menus.mtp", kEnglish, kSpanish, {"The cat sleeps. "});
    Frame().SetFileChooser([&](CMainFrame&) { return CStringDyn(path.c_str()); });
    Frame().ExecuteCommand(cmd::kOpen);
    ASSERT_EQ(ProjectWindows().size(), 1u);
    CProjectWin& win = *ProjectWindows()[0];
    win.ToTop();
    sv::Application::Reschedule();
    ASSERT_EQ(Frame().GetActiveChild(), &win);
    ASSERT_EQ(m_app->GetMenuBarKind(), 2);
    sv::clipboard::CopyString("");
    const auto on = [&](uint16_t id) { return m_app->IsMenuItemEnabled(id); };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(win.Panes().ActivePane().Widget(), &event);
    };
    // A project file: Revert to Saved is on; nothing to undo, cut or paste.
    EXPECT_TRUE(on(cmd::kRevertToSaved));
    for (uint16_t id : {cmd::kUndo, cmd::kCut, cmd::kCopy, cmd::kClear, cmd::kPaste})
        EXPECT_FALSE(on(id)) << id;

    press(Qt::Key_Right, Qt::ShiftModifier);
    for (uint16_t id : {cmd::kCut, cmd::kCopy, cmd::kClear})
        EXPECT_TRUE(on(id)) << id;
    Frame().ExecuteCommand(cmd::kCopy);
    EXPECT_TRUE(on(cmd::kPaste));
    // A letter typed over the selection: a step to undo, no selection.
    press(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_TRUE(win.Document()->CanUndo());
    EXPECT_TRUE(on(cmd::kUndo));
    EXPECT_FALSE(on(cmd::kCut));
    Frame().ExecuteCommand(cmd::kUndo);
    EXPECT_FALSE(win.Document()->CanUndo());
    EXPECT_FALSE(on(cmd::kUndo));
    // Another program empties the clipboard.
    sv::clipboard::CopyString("");
    EXPECT_FALSE(on(cmd::kPaste));
}

// With a project window active, the frame's Options dialog edits the
// project's own options, not the application's defaults.
TEST_F(ProjectOpeningTest, TheOptionsDialogOverAProjectEditsItsOptions) {
    Start();
    AnswerPairDialogs(kEnglish, kSpanish);
    Frame().ExecuteCommand(cmd::kNewProject);
    ASSERT_EQ(ProjectWindows().size(), 1u);
    ProjectWindows()[0]->Activate();
    COptionsDlg dlg(&Frame());
    ASSERT_TRUE(dlg.IsValid());
    EXPECT_EQ(dlg.GetText(), "Options for Project: Unknown");
    EXPECT_EQ(dlg.TranslatePage().PairLabel().GetText(), "English / Spanish");
    EXPECT_GT(dlg.TranslatePage().OptionControlCount(), 0);
}

} // namespace
