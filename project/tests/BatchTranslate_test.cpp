// Translate Multiple Files: choosing files and a destination, the checks of
// Start, and batch runs over the engine of a copy of the program folder that
// translate a text, an HTML and a Word file into their own formats and
// report the files that failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "core/FileSystem.h"
#include "documents/MdfConvertFile.h"
#include "platform/os/FileName.h"
#include "platform/os/tests/ScratchDir.h"
#include "project/BatchDialogs.h"
#include "project/BatchRun.h"
#include "project/SelectTranslatorDlg.h"

namespace {

namespace fs = std::filesystem;
using uitest::BoxRecorder;

// Takes the length from the string, so a zero byte inside does not cut the text short.
std::string Bytes(const CStringDyn& s) { return std::string(s.c_str(), s.Length()); }
CStringDyn Dyn(const std::string& s) { return CStringDyn::FromBytes(s.data(), s.size()); }

// A file that cannot be opened gives an empty string, so a search in a missing output fails the
// expectation instead of ending the test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file's text through the conversion library: imported into MDF and
// exported as plain text.
std::string TextOf(const std::string& path, const std::string& work) {
    const std::string mdf = work + "/check.mdf";
    const std::string txt = work + "/check.txt";
    // Results 0 and 1 both count as a finished conversion. The text returned on failure holds none
    // of the words the tests look for, so a failed conversion fails the check.
    if (MdfConvertFile(path.c_str(), mdf.c_str()) > 1 || MdfConvertFile(mdf.c_str(), txt.c_str()) > 1)
        return "(conversion failed)";
    const std::string text = ReadFile(txt);
    // The two working files have fixed names; removing them keeps one call's output from being
    // read by the next.
    fs::remove(mdf);
    fs::remove(txt);
    return text;
}

// Gives each test a scratch folder with the same short sentences as text, HTML and Word files in
// "in", next to an empty subfolder and an empty destination "out". The conversion library and the
// dialog runner are settings outside the fixture, so TearDown puts both back.
class BatchTranslateTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        uitest::EnsureUiWith(QZ_SOURCE_DIR "/app/tests/data");
        // Must come before the first MdfConvertFile below, which already needs the library to make
        // the Word file.
        SetMdfConvertLibraryForTest((Program().Folder() / kMdfConvertLibrary).string());
        m_in = m_scratch / "in";
        m_out = m_scratch / "out";
        fs::create_directories(m_out);
        fs::create_directories(m_scratch / "in/sub");
        m_txt = m_scratch.Write("in/car.txt", "The red car.\n");
        m_html = m_scratch.Write("in/house.html", "<html><body><p>The big house.</p></body></html>\n");
        // The Word file is made from a text file by the conversion library.
        const std::string seed = m_scratch.Write("seed/dog.txt", "The small dog.\n");
        const std::string mdf = m_scratch / "seed/dog.mdf";
        m_docx = m_scratch / "in/dog.docx";
        // A fatal check: without the Word file the counts the tests expect could not be met.
        ASSERT_LE(MdfConvertFile(seed.c_str(), mdf.c_str()), 1);
        ASSERT_LE(MdfConvertFile(mdf.c_str(), m_docx.c_str()), 1);
    }
    void TearDown() override {
        // The runner set by a test refers to that test's local variables, so it must not stay in
        // place for a later one.
        SetBatchDialogRunner(nullptr);
        SetMdfConvertLibraryForTest(std::string());
    }

    // Opens a new session for each call, so two runs in one test do not share one. The numbers 9
    // and 10 are the source and target languages, the same ones the last test looks for in the
    // manager's pairs.
    static CXlatorHandle EnglishToSpanish() {
        CTransEngine& engine = TestEngine();
        const int32_t session = engine.OpenSession();
        engine.SelectPair(session, engine.FindPair(9, 10));
        return CXlatorHandle(&engine, session);
    }

    qztest::ScratchDir m_scratch;
    std::string m_in, m_out, m_txt, m_html, m_docx;
};

TEST_F(BatchTranslateTest, ThreeFormatsAreTranslatedIntoTheirOwnFormatsAndFailuresReported) {
    // Named but never written, so this source does not exist when its turn comes.
    const std::string missing = m_in + "/gone.txt";
    // This source lies in the destination folder, so its translation would get the very same path.
    const std::string own = m_out + "/own.txt";
    std::ofstream(own) << "The cat.\n";
    // The missing file stands in the middle and the other failing one at the end, so the Word file
    // shows that the run goes on after a failure.
    CBatchRun run(EnglishToSpanish(), {Dyn(m_txt), Dyn(m_html), Dyn(missing), Dyn(m_docx), Dyn(own)}, Dyn(m_out));
    int steps = 0;
    int16_t last = 0;
    while (run.Step()) {
        ++steps;
        EXPECT_GE(run.Percent(), last); // progress never goes back
        last = run.Percent();
    }
    // More steps than the five files: the work on a file is divided, which lets a caller show
    // progress within it.
    EXPECT_GT(steps, 5);
    // Failed files count as done too; otherwise the run would end below 100.
    EXPECT_EQ(run.Percent(), 100);
    ASSERT_EQ(run.Results().size(), 5u);
    EXPECT_EQ(run.SucceededCount(), 3);
    EXPECT_NE(ReadFile(m_out + "/car.txt").find("coche rojo"), std::string::npos) << ReadFile(m_out + "/car.txt");
    const std::string html = ReadFile(m_out + "/house.html");
    EXPECT_NE(html.find("<"), std::string::npos);
    // The page is read back as plain text, so markup between or around the words cannot hide them
    // from the search.
    EXPECT_NE(TextOf(m_out + "/house.html", m_scratch.Path()).find("casa grande"), std::string::npos) << html;
    // A Word file of this kind is a ZIP archive, and those begin with the letters PK.
    EXPECT_EQ(ReadFile(m_out + "/dog.docx").substr(0, 2), "PK"); // a Word file
    EXPECT_NE(TextOf(m_out + "/dog.docx", m_scratch.Path()).find("perro"), std::string::npos);
    // The missing file and the one that would be replaced by its own
    // translation fail; the latter is left as it was.
    EXPECT_FALSE(run.Results()[2].ok);
    EXPECT_FALSE(run.Results()[4].ok);
    EXPECT_EQ(ReadFile(own), "The cat.\n");
    // The whole text is compared: a line with the count, then one line for each failed file in the
    // order given. Files that succeeded are not named, and no line break follows the last line.
    EXPECT_EQ(Bytes(run.Summary()), "3 of 5 files translated.\ngone.txt: The file does not exist.\nown.txt: "
                                    "The translation would replace the file itself; choose another destination "
                                    "directory.");
}

TEST_F(BatchTranslateTest, TheSummaryNamesWhatAFileKeptOnlyAsText) {
    // A page comes back into itself, its table inside a table as it was;
    // what could not be read at all is said.
    const std::string nested = m_scratch.Write(
        "in/nested.html", "<html><body><table><tr><td>The red car.<table><tr><td>The big house.</td></tr></table>"
                          "</td></tr></table><p>A &#0; mark.</p></body></html>\n");
    // The plain page runs along as a control: nothing is lost in it, so the summary must not name
    // it.
    CBatchRun run(EnglishToSpanish(), {Dyn(nested), Dyn(m_html)}, Dyn(m_out));
    run.RunAll();
    // A loss is only a remark; the file still counts as translated.
    EXPECT_EQ(run.SucceededCount(), 2);
    // The remark comes from the reference to character 0 in the page, which stands for no readable
    // character.
    EXPECT_EQ(Bytes(run.Summary()), "2 of 2 files translated.\nnested.html: kept only as text: characters that "
                                    "could not be read (now \"?\" or a replacement mark)");
    EXPECT_NE(ReadFile(m_out + "/nested.html").find("<table><tr><td>"), std::string::npos);
}

TEST_F(BatchTranslateTest, AFailedExportIsReportedAndTheRunGoesOn) {
    // The destination folder went away: each file fails in its export, with
    // the conversion's reason, and the run still tries every file.
    CBatchRun run(EnglishToSpanish(), {Dyn(m_txt), Dyn(m_html)}, Dyn(m_scratch / "gone"));
    run.RunAll();
    ASSERT_EQ(run.Results().size(), 2u);
    // The sources exist, so the reason must be another one than that of a missing file.
    for (const TBatchFileResult& r : run.Results()) {
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.reason.IsEmpty());
        EXPECT_NE(Bytes(r.reason), "The file does not exist.");
    }
    // A search with rfind from position 0 only tests the beginning. The reason after the file name
    // comes from the conversion, so its wording is left open.
    EXPECT_EQ(Bytes(run.Summary()).rfind("0 of 2 files translated.\ncar.txt: ", 0), 0u) << Bytes(run.Summary());
    // Stopping a run marks what is left.
    CBatchRun stopped(EnglishToSpanish(), {Dyn(m_txt), Dyn(m_html)}, Dyn(m_out));
    // One step does not finish the first file, so stopping here leaves both files without success.
    EXPECT_TRUE(stopped.Step());
    stopped.Stop();
    EXPECT_TRUE(stopped.IsDone());
    EXPECT_EQ(stopped.SucceededCount(), 0);
}

// The test changes a list or field and then calls the dialog's handler itself, as a user's action
// would. Each handler works on the selection or text at that moment, so the change has to come
// first.
TEST_F(BatchTranslateTest, SelectFilesWalksFoldersFiltersByTypeAndCollects) {
    sv::WorkWindow parent;
    CBatchFilesDlg d(&parent, dlg::kBatchFiles, {}, Dyn(m_in));
    EXPECT_EQ(d.GetDirectory(), m_in);
    // The subfolder is not among the three files; it appears in the directory list only.
    EXPECT_EQ(d.FileList().GetEntryCount(), 3);
    EXPECT_NE(d.DirectoryList().GetEntryPos("sub"), sv::kListNotFound);
    // Choosing a type writes its pattern into the field and filters the list by it, leaving
    // car.txt alone.
    d.TypeList().SelectEntryPos(1); // text files
    d.TypeSelected();
    EXPECT_EQ(d.PatternField().GetText(), "*.txt");
    ASSERT_EQ(d.FileList().GetEntryCount(), 1);
    d.FileList().SelectEntryPos(0);
    d.AddSelected();
    d.AddSelected(); // once only
    // Two patterns in one field, divided by a semicolon; the capitals show that case does not
    // matter, since dog.docx is found.
    d.PatternField().SetText("*.DOCX;*.html");
    d.PatternEdited();
    ASSERT_EQ(d.FileList().GetEntryCount(), 2);
    d.FileList().SelectEntryPos(0);
    d.AddSelected();
    // The chosen files survive a change of the filter, keep the order in which they were added,
    // and hold car.txt once although it was added twice.
    EXPECT_EQ(d.GetFiles(), (std::vector<CStringDyn>{Dyn(m_txt), Dyn(m_docx)}));
    d.ChosenList().SelectEntryPos(0);
    d.RemoveSelected();
    EXPECT_EQ(d.GetFiles(), (std::vector<CStringDyn>{Dyn(m_docx)}));
    // The position is looked up by name, because the list may hold other entries before the
    // folder.
    d.DirectoryList().SelectEntryPos(d.DirectoryList().GetEntryPos("sub"));
    d.EnterSelectedDirectory();
    EXPECT_EQ(d.GetDirectory(), m_in + "/sub");
    EXPECT_EQ(d.FileList().GetEntryCount(), 0);
}

TEST_F(BatchTranslateTest, FilesAndFoldersOfAnyNameAreListedAndTranslated) {
    // A Greek folder, an accented file in it and a Greek destination.
    const std::string folder = m_scratch / "\xCE\xB1\xCE\xB2";
    m_scratch.Write("\xCE\xB1\xCE\xB2/\xC3\xA1rbol.txt", "The red car.\n");
    const std::string destination = m_scratch / "\xCE\xB4\xCE\xB5";
    fs::create_directories(destination);
    sv::WorkWindow parent;
    // Disk names are UTF-8 here, while the dialogs work with the program's own strings;
    // FromDiskName converts before the dialog sees the path.
    CBatchFilesDlg d(&parent, dlg::kBatchFiles, {}, FromDiskName(m_scratch.Path()));
    // Greek letters have no Windows-1252 code and appear as escapes with their hexadecimal number.
    // The literals are split because a hex escape in C++ takes in every hex digit that follows:
    // written together, "\x813B1" would be a single character.
    d.DirectoryList().SelectEntryPos(d.DirectoryList().GetEntryPos("\x81" "3B1;\x81" "3B2;"));
    d.EnterSelectedDirectory();
    // The way back must give the exact bytes on disk, or the files in the folder could not be
    // opened.
    EXPECT_EQ(os::NativeFileName(d.GetDirectory()), folder);
    ASSERT_EQ(d.FileList().GetEntryCount(), 1);
    // The accented letter does have a Windows-1252 code, so it is one byte here and two in the
    // disk name.
    EXPECT_EQ(d.FileList().GetEntry(0), "\xE1rbol.txt");
    d.FileList().SelectEntryPos(0);
    d.AddSelected();
    ASSERT_EQ(d.GetFiles().size(), 1u);
    CDirChooserDlg chooser(&parent, dlg::kDirChooser, FromDiskName(destination));
    EXPECT_EQ(DiskName(chooser.GetPath()), destination);

    CBatchRun run(EnglishToSpanish(), d.GetFiles(), chooser.GetPath());
    run.RunAll();
    EXPECT_EQ(run.SucceededCount(), 1) << Bytes(run.Summary());
    // The output carries the source's name in its UTF-8 form, so the name came through both
    // conversions unchanged.
    EXPECT_NE(ReadFile(destination + "/\xC3\xA1rbol.txt").find("coche rojo"), std::string::npos);
}

TEST_F(BatchTranslateTest, TheDirectoryChooserEntersFoldersAndConfirmsOnlyADirectory) {
    sv::WorkWindow parent;
    CDirChooserDlg d(&parent, dlg::kDirChooser, Dyn(m_in));
    EXPECT_EQ(Bytes(d.GetPath()), m_in);
    EXPECT_EQ(d.EntryList().GetEntry(0), "..");
    EXPECT_EQ(d.EntryList().GetEntryPos("."), sv::kListNotFound);
    // A file can be selected in the list, but it is no destination, so OK is switched off until a
    // folder is chosen.
    d.EntryList().SelectEntryPos(d.EntryList().GetEntryPos("car.txt"));
    d.EntrySelected();
    EXPECT_FALSE(d.OkButton().IsEnabled());
    // The parent is taken from the folder shown, not from the selected file: from "in" it leads to
    // the scratch folder.
    d.EntryList().SelectEntryPos(d.EntryList().GetEntryPos(".."));
    d.EntrySelected();
    EXPECT_TRUE(d.OkButton().IsEnabled());
    EXPECT_EQ(Bytes(d.GetPath()), m_scratch.Path());
    EXPECT_EQ(d.PathField().GetText(), m_scratch.Path());
    d.PathField().SetText(m_scratch / "nowhere");
    d.PathEdited();
    EXPECT_FALSE(d.OkButton().IsEnabled());
    // Called although OK is disabled: Accept checks the path itself and does not rely on the
    // button.
    d.Accept();
    EXPECT_FALSE(d.IsEnded()); // the bell, and the dialog stays
    d.PathField().SetText(m_out);
    d.PathEdited();
    d.Accept();
    EXPECT_TRUE(d.IsEnded());
    EXPECT_EQ(Bytes(d.GetPath()), m_out);
    // A start that is not a directory begins in the current one.
    CDirChooserDlg fallback(&parent, dlg::kDirChooser, Dyn(m_txt));
    EXPECT_EQ(Bytes(fallback.GetPath()), fs::current_path().string());
}

TEST_F(BatchTranslateTest, MultipleFilesChoosesFilesDestinationAndPairThenTranslates) {
    CXlatorManager manager;
    // The pair is found by its languages because its position depends on which pairs are
    // installed; -1 stays when there is none.
    int32_t pair = -1;
    for (int32_t i = 0; i < manager.CountPairs(); ++i)
        if (manager.PairSource(i) == 9 && manager.PairTarget(i) == 10)
            pair = i;
    ASSERT_GE(pair, 0);
    sv::WorkWindow parent;
    BoxRecorder boxes;
    int progressSteps = 0;
    // Takes the place of the modal loop and plays the user for each dialog. The batch dialog opens
    // further dialogs from its own methods, so this function is entered again while its first
    // branch is still running.
    SetBatchDialogRunner([&](sv::ModalDialog& dialog) -> int16_t {
        if (auto* batch = dynamic_cast<CBatchTranslateDlg*>(&dialog)) {
            // The field already shows a pair before one is chosen, yet Start below still asks for
            // one.
            EXPECT_EQ(batch->PairText().GetText(), "ENGLISH/SPANISH - MY MORVEN Ver 1.0");
            // The first refusal: it leaves the dialog open and gives the first recorded box.
            batch->Start(); // nothing chosen yet
            EXPECT_FALSE(batch->IsEnded());
            // One file is set beforehand and the picker then adds all it lists; the final count of
            // three shows that car.txt was not taken twice.
            batch->SetFiles({Dyn(m_txt)});
            batch->EditFiles();
            batch->SetDirectory();
            // Files and destination are set now, so only the pair is left to complain about.
            batch->Start(); // no language pair yet
            EXPECT_FALSE(batch->IsEnded());
            batch->SelectPair();
            EXPECT_NE(batch->PairText().GetText(), "ENGLISH/SPANISH - MY MORVEN Ver 1.0");
            // Must be checked before the last Start; the log read at the end depends on it.
            batch->LogBox().Check(true);
            batch->Start();
            EXPECT_TRUE(batch->IsEnded());
            return batch->GetResult();
        }
        if (auto* files = dynamic_cast<CBatchFilesDlg*>(&dialog)) {
            for (uint16_t i = 0; i < files->FileList().GetEntryCount(); ++i) {
                files->FileList().SelectEntryPos(i);
                files->AddSelected();
            }
            return 1;
        }
        if (auto* chooser = dynamic_cast<CDirChooserDlg*>(&dialog)) {
            chooser->PathField().SetText(m_out);
            chooser->PathEdited();
            chooser->Accept();
            return chooser->GetResult();
        }
        if (auto* select = dynamic_cast<CSelectTranslatorDlg*>(&dialog)) {
            // The index found above selects the pair in the list.
            select->SelectPair(pair);
            return 1;
        }
        if (auto* progress = dynamic_cast<CTranslateDocDlg*>(&dialog)) {
            progress->Activate();
            // No event loop runs here, so the test calls the idle handler itself, and each call
            // does one piece of the work. The second condition ends the loop when the dialog
            // closes early.
            while (!progress->IsWorkFinished() && !progress->IsEnded()) {
                progress->GetIdle().Call();
                ++progressSteps;
            }
            EXPECT_EQ(progress->GetPercent(), 100);
            return progress->GetResult();
        }
        // An unknown dialog fails the test and returns at once, so the test cannot hang waiting
        // for input.
        ADD_FAILURE() << "an unexpected dialog";
        return 0;
    });
    OpenBatchTranslation(&parent, &manager);
    // More idle calls than files, so the work was spread over the calls.
    EXPECT_GT(progressSteps, 3);
    // Stops here when boxes are missing, since the next lines index into the list.
    ASSERT_GE(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Choose the files to translate first.");
    EXPECT_EQ(boxes.Boxes()[1].text, "Select a translation language pair first.");
    // The last box is taken from the back, so further boxes in between would not disturb the
    // check.
    EXPECT_EQ(boxes.Boxes().back().text, "3 of 3 files translated.");
    for (const char* name : {"car.txt", "house.html", "dog.docx"})
        EXPECT_TRUE(fs::exists(m_out + "/" + name)) << name;
    // The log holds the same text as the closing box, with a line break added.
    EXPECT_EQ(ReadFile(m_out + "/translation-log.txt"), "3 of 3 files translated.\n");
}

} // namespace
