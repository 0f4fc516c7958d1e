// A project window over the engine and the conversion library of a copy of
// the build's program folder, from a Word document to a printed and
// exported translation: import a DOCX, Translate Document from English into
// Spanish, save a copy, compare against its QA texts and report, print Line
// by Line to PDF (read back with pdftotext), and export the translation as
// DOCX and read it back; and the source and the translation each printed
// to PDF on its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "PaneTestSupport.h"
#include "ProjectCommandsTestSupport.h"
#include "ProjectTestSupport.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "core/FileSystem.h"
#include "core/Str16.h"
#include "documents/MdfConvertFile.h"
#include "platform/convert/tests/MdfTags.h"
#include "engine/TransEngine.h"
#include "platform/os/Process.h"
#include "project/FileFormats.h"
#include "project/PooledTranslation.h"
#include "project/ProjectQa.h"
#include "project/ProjectWin.h"
#include "project/panes/TextPane.h"

// Qt last: its keywords are macros.
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QKeyEvent>
#include <QWidget>

namespace fs = std::filesystem;
using convtest::WithoutTags;

namespace projtest {
namespace {

const std::vector<std::string> kEnglish = {
    "The house is big. ",
    "My brother reads a book. ",
    "The dog sleeps under the table. ",
};

std::string Text(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

std::string PlainOf(const CStringDyn& text) {
    CStringDyn plain;
    if (!text.IsEmpty())
        CVmProjectDoc::PlainText(text, 0, text.Length(), plain);
    return Text(plain);
}

// The plain text of every sentence of a document imported from the file;
// empty when the import failed.
std::string ImportedText(const std::string& path) {
    CVmProjectDoc back;
    back.ImportDocument(CStringDyn(path.c_str()));
    EXPECT_FALSE(back.HasError()) << path;
    std::string all;
    for (int32_t i = 0; i < back.GetCount(); ++i)
        if (back.GoTo(i))
            all += PlainOf(back.GetCurrent().m_source);
    return all;
}

class ProjectEndToEndTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        panetest::EnsureQt();
        SetMdfConvertLibraryForTest((Program().Folder() / kMdfConvertLibrary).string());
        SetDataDir(CStringDyn(m_scratch.Path().c_str()));
        m_manager = std::make_unique<CXlatorManager>();
        SetDocWinHost(&m_host);
        m_frame = std::make_unique<sv::MdiWorkWindow>();
        m_frame->SetOutputSizePixel({900, 700});
        m_frame->Show();
        CProjectTranslation::SetRunModes(false, true);
        CProjectTranslation::SetTranslateSettings(true, false);
        CProjectTranslation::SetProgressRunner([this](CProgressDlgBase& d) { return m_runner.Run(d); });
        CProjectQa::SetReportViewer([this](const std::string& path) {
            m_opened.push_back(path);
            return true;
        });
        CProjectFileDlg::SetHook([this](CProjectFileDlg& d) {
            if (m_answers.empty())
                return false;
            const auto [path, filter] = m_answers.front();
            m_answers.erase(m_answers.begin());
            for (size_t i = 0; i < d.Filters().size(); ++i)
                if (Text(d.Filters()[i].name) == filter)
                    d.SetCurrentFilter(i);
            d.SetPath(CStringDyn(path.c_str()));
            return true;
        });
    }
    void TearDown() override {
        while (COpenWinList::Count() > 0)
            delete COpenWinList::At(0);
        CProjectFileDlg::SetHook(nullptr);
        CProjectQa::SetReportViewer(nullptr);
        CProjectTranslation::SetProgressRunner(nullptr);
        m_frame.reset();
        SetDocWinHost(nullptr);
        m_manager->ReleaseAll();
        m_manager.reset();
        SetDataDir(CStringDyn());
        SetMdfConvertLibraryForTest("");
    }
    std::string Path(const std::string& name) const { return m_scratch.Path() + "/" + name; }

    // A project window on the sources, translating English into Spanish in
    // a session of its own, laid out as the user sees it; null when the
    // direction could not be opened.
    CProjectWin* OpenSpanishWindow(const std::vector<std::string>& sources) {
        const CXlatorHandle handle = m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn());
        if (handle.IsEmpty())
            return nullptr;
        auto* win = new CProjectWin(m_frame.get(), dlg::kProject, handle, MakeProject(sources));
        win->SetOutputSizePixel({700, 500});
        win->Resize();
        return win;
    }
    // A Spanish window into which the letter (MakeDocx) was imported, the
    // import's question answered by the caller's box recorder; null when
    // it could not be opened or imported.
    CProjectWin* WindowWithLetter() {
        MakeDocx(Path("letter.docx"));
        CProjectWin* win = OpenSpanishWindow({"Old text. "});
        if (!win)
            return nullptr;
        m_answers = {{Path("letter.docx"), "Word Document (*.docx)"}};
        return win->ExecuteCommand(cmd::kImportSource) ? win : nullptr;
    }

    // `count` sentences, "The house is big." and "You are my friend." in turn.
    static std::vector<std::string> Alternating(int count) {
        std::vector<std::string> sources;
        for (int i = 0; i < count; ++i)
            sources.push_back(i % 2 == 0 ? "The house is big. " : "You are my friend. ");
        return sources;
    }

    // A Word document of the English sentences, written by the conversion library.
    void MakeDocx(const std::string& path) {
        auto doc = MakeProject(kEnglish);
        doc->ExportDocument(kTextSource, CStringDyn(path.c_str()), CStringDyn());
        if (doc->HasError())
            ADD_FAILURE() << doc->TakeError() << " conversion " << doc->TakeConversionError();
        ASSERT_TRUE(fs::exists(path));
    }

    qztest::ScratchDir m_scratch;
    CDocWinHost m_host;
    std::unique_ptr<sv::MdiWorkWindow> m_frame;
    std::unique_ptr<CXlatorManager> m_manager;
    StepRunner m_runner;
    std::vector<std::string> m_opened;
    // Paths (and the filter to choose) for the file dialogs, in order.
    std::vector<std::pair<std::string, std::string>> m_answers;
};

std::string PdfText(const std::string& pdf) {
    const std::string txt = pdf + ".txt";
    const pid_t pid = os::StartProcess({"pdftotext", "-layout", pdf, txt});
    EXPECT_GE(pid, 0);
    EXPECT_EQ(os::WaitProcess(pid), 0);
    return ReadFile(txt);
}

TEST_F(ProjectEndToEndTest, ImportTranslateQaPrintAndExport) {
    uitest::BoxRecorder boxes(sv::ret::kYes);
    // Import: the Word document's sentences replace the project.
    auto* win = WindowWithLetter();
    ASSERT_NE(win, nullptr);
    CVmProjectDoc& doc = *win->Document();
    std::vector<int32_t> text;
    for (int32_t i = 0; i < doc.GetCount(); ++i)
        if (doc.GoTo(i) && doc.GetCurrent().IsTranslatable() && !PlainOf(doc.GetCurrent().m_source).empty())
            text.push_back(i);
    ASSERT_EQ(text.size(), kEnglish.size());
    for (size_t k = 0; k < text.size(); ++k) {
        ASSERT_TRUE(doc.GoTo(text[k]));
        EXPECT_NE(PlainOf(doc.GetCurrent().m_source).find(kEnglish[k].substr(0, 8)), std::string::npos);
    }

    // Translate Document into Spanish.
    ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
    EXPECT_EQ(win->Translation().LastRunFailures(), 0);
    EXPECT_EQ(m_runner.statusTexts.back(), "Sentence 3 of 3");
    std::vector<std::string> spanish;
    for (int32_t i : text) {
        ASSERT_TRUE(win->Document()->GoTo(i));
        spanish.push_back(QaPlain(win->Document()->GetCurrent().m_translation));
        EXPECT_FALSE(spanish.back().empty());
        EXPECT_FALSE(win->Document()->GetCurrent().m_details.IsEmpty());
    }
    EXPECT_NE(spanish[0].find("casa"), std::string::npos) << spanish[0];
    EXPECT_NE(spanish[2].find("perro"), std::string::npos) << spanish[2];
    // Only the question whether the import may replace the project.
    ASSERT_EQ(boxes.Boxes().size(), 1u);

    // The translations become the QA texts and are saved in a copy.
    boxes.SetAnswer(sv::ret::kOk);
    ASSERT_TRUE(win->ExecuteCommand(cmd::kAllIsBetter));
    m_answers = {{Path("copy.mtp"), "Project Files (*.mtp)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveAs));
    auto copy = SaveAndLoad(*win->Document(), Path("copy2.mtp"));
    ASSERT_TRUE(copy->GoTo(text[1]));
    EXPECT_EQ(QaPlain(copy->GetCurrent().m_qaText), spanish[1]);

    // An earlier reference that differs: the regression test and the report find it.
    ASSERT_TRUE(win->Document()->GoTo(text[1]));
    win->Document()->GetCurrent().m_qaText = CStringDyn("Otra traducci\xF3n.");
    int32_t passed = -1, failed = -1;
    m_runner.afterStep = [&](CProgressDlgBase& d, int) {
        passed = static_cast<CQaTestDlg&>(d).GetPassed();
        failed = static_cast<CQaTestDlg&>(d).GetFailed();
    };
    ASSERT_TRUE(win->ExecuteCommand(cmd::kQualityAssurance));
    m_runner.afterStep = nullptr;
    EXPECT_EQ(passed, 2);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(win->Translation().LastRunFailures(), 0);
    ASSERT_TRUE(win->ExecuteCommand(cmd::kQaReport));
    ASSERT_EQ(m_opened, std::vector<std::string>{Path("qa.txt")});
    std::istringstream report(ReadFile(Path("qa.txt")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(report, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], std::to_string(text[1]) + " ----------------------------------------------------------\r");
    EXPECT_EQ(lines[1], "My brother reads a book.\r");
    EXPECT_EQ(lines[3], "Otra traducci\xF3n.\r");
    EXPECT_EQ(lines[5], "Number Incorrect:1\r");

    // Line by Line to PDF: numbered blocks, each source with its translation.
    m_answers = {{Path("lines.pdf"), "PDF (*.pdf)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kPrintLineByLine));
    EXPECT_EQ(win->Printing().LastPrintedPages(), 1);
    const std::string printed = PdfText(Path("lines.pdf"));
    size_t at = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        const size_t source = printed.find(kEnglish[k].substr(0, kEnglish[k].size() - 1), at);
        ASSERT_NE(source, std::string::npos) << printed << " sentence " << text[k];
        const std::string firstWord = spanish[k].substr(0, spanish[k].find(' '));
        const size_t translation = printed.find(firstWord, source);
        ASSERT_NE(translation, std::string::npos) << printed;
        at = translation;
    }

    // Export the translation as a Word document and read it back.
    m_answers = {{Path("spanish"), "Word Document (*.docx)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveTranslationAs));
    ASSERT_TRUE(fs::exists(Path("spanish.docx")));
    const std::string all = ImportedText(Path("spanish.docx"));
    for (const std::string& s : spanish)
        EXPECT_NE(all.find(s), std::string::npos) << all;
    // Besides the import's question, the two of All is better.
    EXPECT_EQ(boxes.Boxes().size(), 3u);
}

// A pane saved under a bare name gets the format's extension, and the name
// asked about is that final one: an existing file is replaced only after a
// question, the project's own source document is named as such, and No
// leaves the file as it was. The project saved under its document's name
// is asked about the same way.
TEST_F(ProjectEndToEndTest, SavingAPaneAsksBeforeReplacingTheFinalName) {
    const std::string kOwn = "% is the document this project was made from.\nReplace it with the translation?";
    const std::string kOwnSource = "% is the document this project was made from.\nReplace it with the project's source text?";
    const std::string kOwnProject = "% is the document this project was made from.\nReplace it with the project file?";
    const std::string kPlain = "% already exists.\nDo you want to replace it?";
    const struct {
        const char* name;
        bool exists;
        bool own;
        uint16_t command;
        int16_t answer;
        std::string question; // empty: none asked
        bool written;
        const char* typed = "letter";
        const char* filter = "Text (*.txt)";
    } kCases[] = {
        {"new file", false, false, cmd::kSaveTranslationAs, sv::ret::kNo, "", true},
        {"another file, No", true, false, cmd::kSaveTranslationAs, sv::ret::kNo, kPlain, false},
        {"another file, Yes", true, false, cmd::kSaveTranslationAs, sv::ret::kYes, kPlain, true},
        {"own document, No", true, true, cmd::kSaveTranslationAs, sv::ret::kNo, kOwn, false},
        {"own document, Yes", true, true, cmd::kSaveTranslationAs, sv::ret::kYes, kOwn, true},
        {"own document, source", true, true, cmd::kSaveSourceAs, sv::ret::kNo, kOwnSource, false},
        {"project over its document, No", true, true, cmd::kSaveAs, sv::ret::kNo, kOwnProject, false,
         "letter.txt", "Project Files (*.mtp)"},
        {"project over its document, Yes", true, true, cmd::kSaveAs, sv::ret::kYes, kOwnProject, true,
         "letter.txt", "Project Files (*.mtp)"},
        {"project over another file", true, false, cmd::kSaveAs, sv::ret::kNo, kPlain, false, "letter.txt",
         "Project Files (*.mtp)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string file = Path("letter.txt");
        fs::remove(file);
        if (c.exists)
            std::ofstream(file, std::ios::binary) << "Dear friend,\n";
        CProjectWin* made = OpenSpanishWindow({"The house. "});
        ASSERT_NE(made, nullptr);
        CProjectWin& win = *made;
        if (c.own)
            win.SetSourceDocument(CStringDyn(file.c_str()));
        else
            win.SetSourceDocument(CStringDyn(Path("other.txt").c_str()));
        ASSERT_TRUE(win.Document()->GoTo(1));
        win.Document()->GetCurrent().m_translation = CStringDyn("La casa. ");
        m_answers = {{Path(c.typed), c.filter}};
        uitest::BoxRecorder boxes(c.answer);
        ASSERT_TRUE(win.ExecuteCommand(c.command));
        std::string question = c.question;
        if (const size_t at = question.find('%'); at != std::string::npos)
            question.replace(at, 1, "letter.txt");
        if (question.empty()) {
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, question);
            // No is the default: a slip of the Return key keeps the file.
            EXPECT_EQ(boxes.Boxes()[0].style & sv::mb::kDefNo, sv::mb::kDefNo);
        }
        std::ifstream in(file, std::ios::binary);
        const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (c.written && c.command == cmd::kSaveAs)
            EXPECT_EQ(held.rfind("CVmListMDF0001", 0), 0u) << held;
        else if (c.written)
            EXPECT_NE(held.find(c.command == cmd::kSaveSourceAs ? "The house." : "La casa."), std::string::npos) << held;
        else
            EXPECT_EQ(held, "Dear friend,\n");
        delete &win;
    }
}

// The original a project keeps, damaged in its project file: Save
// Translation As in the document's own format says that it cannot be
// written into and what a file made from the text would lack, and saves
// nothing when the user declines; when the user chooses the original on
// disk, the translation is written into it.
TEST_F(ProjectEndToEndTest, ADamagedOriginalIsSaidAndTheOneOnDiskIsOffered) {
    uitest::BoxRecorder boxes(sv::ret::kYes);
    auto* win = WindowWithLetter();
    ASSERT_NE(win, nullptr);
    // The project file with one character of the kept file's text made
    // invalid, read back into the window.
    win->Document()->SaveAs(CStringDyn(Path("letter.mtp").c_str()));
    ASSERT_FALSE(win->Document()->HasError());
    std::string project = ReadFile(Path("letter.mtp"));
    const size_t chunk = project.find("<dk0s\"");
    ASSERT_NE(chunk, std::string::npos);
    project[chunk + 10] = '!';
    std::ofstream(Path("letter.mtp"), std::ios::binary) << project;
    ASSERT_TRUE(win->RevertToSaved(CStringDyn(Path("letter.mtp").c_str())));
    ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));

    const std::string ask =
        "The original document kept in this project is damaged or cannot be used,\n so the translation cannot be "
        "written into it; a file made from the text\n alone would lack the original's headers, footers, comments, "
        "styles,\n pictures and page set-up.\n\nIf the original document is still on disk, unchanged, the "
        "translation\n can be written into it. Choose the original document?";
    // Declined: nothing is saved, and nothing else is said.
    size_t shown = boxes.Boxes().size();
    boxes.SetAnswer(sv::ret::kNo);
    m_answers = {{Path("spanish"), "Word Document (*.docx)"}};
    (void)win->ExecuteCommand(cmd::kSaveTranslationAs);
    ASSERT_EQ(boxes.Boxes().size(), shown + 1);
    EXPECT_EQ(boxes.Boxes().back().text, ask);
    EXPECT_FALSE(fs::exists(Path("spanish.docx")));

    // The original chosen: the translation goes into it.
    shown = boxes.Boxes().size();
    boxes.SetAnswer(sv::ret::kYes);
    m_answers = {{Path("spanish"), "Word Document (*.docx)"}, {Path("letter.docx"), "Word Document (*.docx)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveTranslationAs));
    ASSERT_EQ(boxes.Boxes().size(), shown + 1);
    EXPECT_EQ(boxes.Boxes().back().text, ask);
    ASSERT_TRUE(fs::exists(Path("spanish.docx")));
    const std::string all = ImportedText(Path("spanish.docx"));
    EXPECT_NE(all.find("casa"), std::string::npos) << all;
    EXPECT_EQ(all.find("The house"), std::string::npos) << all;
}

// A project file's MDF head (its lines after "Data" that begin with "H",
// read as one text) changed by `change`, written back as one line.
std::string WithHead(const std::string& project, const std::function<std::string(const std::string&)>& change) {
    const std::string newline = project.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string head, out;
    size_t headAt = std::string::npos;
    bool data = false;
    for (size_t at = 0; at < project.size();) {
        const size_t end = std::min(project.find('\n', at), project.size() - 1) + 1;
        const std::string line = project.substr(at, end - at);
        at = end;
        if (data && line[0] == 'H') {
            if (headAt == std::string::npos) headAt = out.size();
            head += line.substr(1, line.find_last_not_of("\r\n"));
            continue;
        }
        data = data || line.rfind("Data", 0) == 0;
        out += line;
    }
    return out.insert(headAt, "H" + change(head) + newline);
}

// The places in the original the sentence lines of a project file name, in order.
std::vector<std::string> AnchorsOf(const std::string& project) {
    std::vector<std::string> anchors;
    for (size_t at = project.find("<pX1s\""); at != std::string::npos; at = project.find("<pX1s\"", at + 1)) {
        const std::string tag = project.substr(at, project.find('>', at) + 1 - at);
        if (std::find(anchors.begin(), anchors.end(), tag) == anchors.end()) anchors.push_back(tag);
    }
    return anchors;
}

std::string ReplacedAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The original a project keeps, taken from it (another document's kept in
// its place, or a file of another format under its format's name, or its
// header line or checksum gone, or its size wrong), in
// each format that writes into its original: Save Translation As says so
// and offers the original on disk; another file chosen there is refused
// with nothing saved, and the document's own is taken and gets the
// translation. A project made before the checksum was kept is judged by
// its source's text.
TEST_F(ProjectEndToEndTest, AnOriginalThatIsNotTheDocumentsIsSaidAndTheRightOneTaken) {
    const std::vector<std::string> own = {"The house is big.", "My brother reads a book.",
                                          "The dog sleeps under the table."};
    // As long as the own texts, letter for letter: a page's places (byte
    // ranges) name places of the other page.
    std::vector<std::string> other = own;
    for (std::string& s : other)
        for (char& c : s)
            if (std::isalpha(static_cast<unsigned char>(c))) c = c == 'z' ? 'a' : c == 'Z' ? 'A' : static_cast<char>(c + 1);
    const std::string damaged =
        "The original document kept in this project is damaged or cannot be used,\n so the translation cannot be "
        "written into it; a file made from the text\n alone would lack the original's headers, footers, comments, "
        "styles,\n pictures and page set-up.\n\nIf the original document is still on disk, unchanged, the "
        "translation\n can be written into it. Choose the original document?";
    const std::string another =
        "The original document kept in this project is another document: its text\n is not the project's, so the "
        "translation cannot be written into it; a file\n made from the text alone would lack the original's "
        "headers, footers,\n comments, styles, pictures and page set-up.\n\nIf the original document is still on "
        "disk, unchanged, the translation\n can be written into it. Choose the original document?";
    const std::string notTheOriginal =
        "The chosen file cannot take the translation: it is not the original of\n this project (its content or "
        "format differs), or it cannot be used either.\n Nothing was saved.";
    const struct {
        const char* extension;
        const char* filter;
    } formats[] = {{"docx", "Word Document (*.docx)"},
                   {"odt", "OpenDocument Text (*.odt)"},
                   {"rtf", "Rich Text Format (*.rtf)"},
                   {"htm", "HTML (*.htm)"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.extension);
        const std::string ext = std::string(".") + f.extension;
        // The two documents; a page, or made from one by the library.
        for (const auto& [name, texts] : {std::pair{"own", own}, std::pair{"other", other}}) {
            std::string page = "<!DOCTYPE html>\n<html><body>\n";
            for (const std::string& t : texts) page += "<p>" + t + "</p>\n";
            std::ofstream(Path(std::string(name) + ".htm"), std::ios::binary) << page + "</body></html>\n";
            if (ext == ".htm")
                continue;
            CVmProjectDoc made;
            made.ImportDocument(CStringDyn(Path(std::string(name) + ".htm").c_str()));
            made.ExportDocument(kTextSource, CStringDyn(Path(name + ext).c_str()), CStringDyn());
            ASSERT_FALSE(made.HasError()) << name;
        }
        CVmProjectDoc otherProject;
        otherProject.ImportDocument(CStringDyn(Path("other" + ext).c_str()));
        otherProject.SaveAs(CStringDyn(Path("other.mtp").c_str()));
        ASSERT_FALSE(otherProject.HasError());
        std::string otherHead;
        (void)WithHead(ReadFile(Path("other.mtp")), [&](const std::string& head) { return otherHead = head; });
        // The document's own text in a file of another format (a page, or
        // for a page an RTF file), its kept original put under this
        // format's name.
        const std::string foreignExt = ext == ".htm" ? ".rtf" : ".htm";
        if (foreignExt == ".rtf") {
            CVmProjectDoc made;
            made.ImportDocument(CStringDyn(Path("own.htm").c_str()));
            made.ExportDocument(kTextSource, CStringDyn(Path("own.rtf").c_str()), CStringDyn());
            ASSERT_FALSE(made.HasError());
        }
        CVmProjectDoc foreignProject;
        foreignProject.ImportDocument(CStringDyn(Path("own" + foreignExt).c_str()));
        foreignProject.SaveAs(CStringDyn(Path("foreign.mtp").c_str()));
        ASSERT_FALSE(foreignProject.HasError());
        std::string foreignHead;
        (void)WithHead(ReadFile(Path("foreign.mtp")), [&](const std::string& head) { return foreignHead = head; });
        // The start of a head's dK tag, up to the format it names.
        const auto label = [](const std::string& head) {
            const std::string tag = convtest::TagsOf(head, "<dK0s\"");
            return tag.substr(0, tag.find('"', 6) + 1);
        };

        uitest::BoxRecorder boxes(sv::ret::kYes);
        CProjectWin* win = OpenSpanishWindow({"Old text. "});
        ASSERT_NE(win, nullptr);
        m_answers = {{Path("own" + ext), f.filter}};
        ASSERT_TRUE(win->ExecuteCommand(cmd::kImportSource));
        ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
        win->Document()->SaveAs(CStringDyn(Path("own.mtp").c_str()));
        ASSERT_FALSE(win->Document()->HasError());
        const std::string project = ReadFile(Path("own.mtp"));

        const auto checksumless = [](const std::string& head) { return WithoutTags(head, "<dC0"); };
        const auto swapped = [&](const std::string& head) { return convtest::WithPackageOf(head, otherHead); };
        const struct {
            const char* what;
            std::function<std::string(const std::string&)> head;
            const std::string& question;
        } cases[] = {
            {"another's original kept", swapped, damaged},
            {"another's original kept, made before checksums",
             [&](const std::string& head) { return checksumless(swapped(head)); }, another},
            {"no dK line", [](const std::string& head) { return WithoutTags(head, "<dK0"); }, damaged},
            {"a wrong count, made before checksums",
             [&](const std::string& head) { return checksumless(convtest::WithWrongCount(head)); }, damaged},
            {"another format's file kept, made before checksums",
             [&](const std::string& head) {
                 std::string foreign = foreignHead;
                 foreign.replace(foreign.find(label(foreignHead)), label(foreignHead).size(), label(head));
                 return checksumless(convtest::WithPackageOf(head, foreign));
             },
             damaged},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            std::ofstream(Path("own.mtp"), std::ios::binary) << WithHead(project, c.head);
            ASSERT_TRUE(win->RevertToSaved(CStringDyn(Path("own.mtp").c_str())));
            // Another document chosen for the original: said, nothing saved.
            fs::remove(Path("out" + ext));
            size_t shown = boxes.Boxes().size();
            m_answers = {{Path("out" + ext), f.filter}, {Path("other" + ext), f.filter}};
            (void)win->ExecuteCommand(cmd::kSaveTranslationAs);
            ASSERT_EQ(boxes.Boxes().size(), shown + 2);
            EXPECT_EQ(boxes.Boxes()[shown].text, c.question);
            EXPECT_EQ(boxes.Boxes()[shown + 1].text, notTheOriginal);
            EXPECT_FALSE(fs::exists(Path("out" + ext)));
            // The document's own: the translation goes into it.
            shown = boxes.Boxes().size();
            m_answers = {{Path("out" + ext), f.filter}, {Path("own" + ext), f.filter}};
            ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveTranslationAs));
            ASSERT_EQ(boxes.Boxes().size(), shown + 1);
            EXPECT_EQ(boxes.Boxes()[shown].text, c.question);
            const std::string all = ImportedText(Path("out" + ext));
            for (const char* spanish : {"casa", "hermano", "perro"})
                EXPECT_NE(all.find(spanish), std::string::npos) << all;
            for (const std::string& s : other)
                EXPECT_EQ(all.find(s.substr(0, 8)), std::string::npos) << all;
        }

        // Two sentences naming one place (the third paragraph's first
        // sentence given the first one's): the file is saved with every
        // sentence in it, and the message names the sentence.
        const std::vector<std::string> anchors = AnchorsOf(project);
        ASSERT_GE(anchors.size(), 3u);
        std::ofstream(Path("own.mtp"), std::ios::binary) << ReplacedAll(project, anchors[2], anchors[0]);
        ASSERT_TRUE(win->RevertToSaved(CStringDyn(Path("own.mtp").c_str())));
        int32_t third = -1;
        for (int32_t i = 0; i < win->Document()->GetCount() && third < 0; ++i)
            if (win->Document()->GoTo(i) &&
                PlainOf(win->Document()->GetCurrent().m_source).find(own[2].substr(0, 8)) != std::string::npos)
                third = i;
        ASSERT_GT(third, 0);
        fs::remove(Path("out" + ext));
        const size_t shown = boxes.Boxes().size();
        m_answers = {{Path("out" + ext), f.filter}};
        ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveTranslationAs));
        ASSERT_EQ(boxes.Boxes().size(), shown + 1);
        EXPECT_EQ(boxes.Boxes()[shown].text,
                  "Sentences that name a place in the original document a sentence\n before them names too: " +
                      std::to_string(third) +
                      ". The file was saved with each of them after\n the text before it, on a line of its own.");
        const std::string all = ImportedText(Path("out" + ext));
        for (const char* spanish : {"casa", "hermano", "perro"})
            EXPECT_NE(all.find(spanish), std::string::npos) << all;
        delete win;
    }
}

// What the chosen format cannot hold is said after each export; the import
// of a page says nothing of what the page itself keeps.
TEST_F(ProjectEndToEndTest, ImportAndExportSayWhatIsKeptOnlyAsText) {
    std::ofstream(Path("guide.html"))
        << "<html><body><h1>The guide</h1><ul><li>The red house.</li></ul><p>See <a href=\"https://fsf.org/\">"
           "the site</a>.</p><table><tr><td>Big<table><tr><td>small</td></tr></table></td></tr></table>"
           "</body></html>";
    const CXlatorHandle handle = m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn());
    ASSERT_FALSE(handle.IsEmpty());
    auto* win = new CProjectWin(m_frame.get(), dlg::kProject, handle, MakeProject({"Old text. "}));
    uitest::BoxRecorder boxes(sv::ret::kYes);
    m_answers = {{Path("guide.html"), "HTML (*.htm)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kImportSource));
    ASSERT_EQ(boxes.Boxes().size(), 1u); // the question alone: the page keeps its table inside a table
    ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));

    struct TCase {
        const char* file;
        const char* filter;
        const char* kinds;
    } const cases[] = {
        {"guide-es.txt", "Text (*.txt)", "headings, lists, tables, links"},
        // The page itself, written back, keeps all of it: nothing to say.
        {"guide-es.htm", "HTML (*.htm)", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        const size_t shown = boxes.Boxes().size();
        m_answers = {{Path(c.file), c.filter}};
        ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveTranslationAs));
        ASSERT_TRUE(fs::exists(Path(c.file)));
        if (!c.kinds) {
            EXPECT_EQ(boxes.Boxes().size(), shown);
            continue;
        }
        ASSERT_EQ(boxes.Boxes().size(), shown + 1);
        EXPECT_EQ(boxes.Boxes().back().text,
                  std::string("The file was saved, but its format keeps some of the structure only as text: ") +
                      c.kinds + ".");
    }
}

// A page that cannot be written back into itself (an ISO-2022 page whose
// shifts are not the ones the system writes) is said so at the import; a
// save as a page asks first, and No saves nothing; plain text is saved
// without a word of the page.
TEST_F(ProjectEndToEndTest, APageMadeAnewIsSaidAndAskedBeforeItIsSaved) {
    std::ofstream(Path("shifted.html"), std::ios::binary)
        << "<html><head><meta charset=\"iso-2022-jp\"></head><body><p>\x1B(BThe red house.</p></body></html>";
    const CXlatorHandle handle = m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn());
    ASSERT_FALSE(handle.IsEmpty());
    auto* win = new CProjectWin(m_frame.get(), dlg::kProject, handle, MakeProject({"Old text. "}));
    uitest::BoxRecorder boxes(sv::ret::kYes);
    m_answers = {{Path("shifted.html"), "HTML (*.htm)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kImportSource));
    ASSERT_EQ(boxes.Boxes().size(), 2u);  // the question, then what the page cannot have
    EXPECT_NE(boxes.Boxes()[1].text.find("This page cannot be written back into itself"), std::string::npos);
    ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));

    boxes.SetAnswer(sv::ret::kNo);
    m_answers = {{Path("shifted-es.htm"), "HTML (*.htm)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveTranslationAs));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_NE(boxes.Boxes()[2].text.find("Save the page made anew?"), std::string::npos);
    EXPECT_FALSE(fs::exists(Path("shifted-es.htm")));

    boxes.SetAnswer(sv::ret::kYes);
    m_answers = {{Path("shifted-es.htm"), "HTML (*.htm)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveTranslationAs));
    EXPECT_EQ(boxes.Boxes().size(), 4u);  // asked, and nothing more to say
    EXPECT_TRUE(fs::exists(Path("shifted-es.htm")));

    m_answers = {{Path("shifted-es.txt"), "Text (*.txt)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveTranslationAs));
    EXPECT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_NE(ReadFile(Path("shifted-es.txt")).find("casa"), std::string::npos);
}

// A save names only what this document loses in the format written: the
// empty header and footer groups an RTF file carries, or a page and a Word
// file without any, are never said to be lost as text or in a page; a
// header that holds text is, in every format but the document's own.
TEST_F(ProjectEndToEndTest, ASaveSaysOnlyWhatThisDocumentLoses) {
    MakeDocx(Path("plain.docx"));
    std::ofstream(Path("empty-margins.rtf"))
        << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\header\\pard\\par}{\\footer\\pard\\plain\\par}"
           "\\pard The house is big.\\par}";
    std::ofstream(Path("header.rtf"))
        << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\header\\pard Northwind Books\\par}"
           "\\pard The house is big.\\par}";
    std::ofstream(Path("table.rtf"))
        << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\header\\pard\\par}"
           "\\trowd\\cellx3000\\pard\\intbl The house is big.\\cell\\row\\pard My brother reads.\\par}";
    std::ofstream(Path("page.htm")) << "<html><body><p>The house is big.</p></body></html>";
    const std::string margins = "headers, footers and comments";
    const struct {
        const char* file;
        const char* filter;
        // What a save as plain text, as a page and as RTF says is kept
        // only as text; null for no message.
        const char* text;
        const char* page;
        const char* rtf;
    } cases[] = {
        {"plain.docx", "Word Document (*.docx)", nullptr, nullptr, nullptr},
        {"empty-margins.rtf", "Rich Text Format (*.rtf)", nullptr, nullptr, nullptr},
        {"header.rtf", "Rich Text Format (*.rtf)", margins.c_str(), margins.c_str(), nullptr},
        {"table.rtf", "Rich Text Format (*.rtf)", "tables", nullptr, nullptr},
        {"page.htm", "HTML (*.htm)", nullptr, nullptr, nullptr},
    };
    uitest::BoxRecorder boxes(sv::ret::kYes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CProjectWin* win = OpenSpanishWindow({"Old text. "});
        ASSERT_NE(win, nullptr);
        size_t shown = boxes.Boxes().size();
        m_answers = {{Path(c.file), c.filter}};
        ASSERT_TRUE(win->ExecuteCommand(cmd::kImportSource));
        // The question whether the sentences are replaced, and nothing kept
        // as text.
        ASSERT_EQ(boxes.Boxes().size(), shown + 1);
        ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
        const struct {
            const char* file;
            const char* filter;
            const char* kinds;
        } saves[] = {
            {"out.txt", "Text (*.txt)", c.text},
            {"out.htm", "HTML (*.htm)", c.page},
            {"out.rtf", "Rich Text Format (*.rtf)", c.rtf},
        };
        for (const auto& s : saves) {
            SCOPED_TRACE(s.file);
            fs::remove(Path(s.file));
            shown = boxes.Boxes().size();
            m_answers = {{Path(s.file), s.filter}};
            ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveTranslationAs));
            ASSERT_TRUE(fs::exists(Path(s.file)));
            std::string said;
            for (size_t i = shown; i < boxes.Boxes().size(); ++i) said += boxes.Boxes()[i].text + "\n";
            EXPECT_EQ(said, s.kinds ? std::string("The file was saved, but its format keeps some of the structure "
                                                  "only as text: ") + s.kinds + ".\n"
                                    : std::string())
                << said;
            // Whatever is said, the text is in the file.
            EXPECT_NE(ReadFile(Path(s.file)).find("casa"), std::string::npos);
        }
        delete win;
    }
}

// Characters Windows-1252 has no code for, typed into the source pane (a
// Greek word) or pasted there (an arrow), are kept as imported ones are:
// the translation passes them by, the project file keeps them and an
// export writes them back as themselves.
TEST_F(ProjectEndToEndTest, CharactersTypedWithoutACodeAreKeptThroughTranslationSaveAndExport) {
    auto* win = OpenSpanishWindow({"The house is big. "});
    ASSERT_NE(win, nullptr);
    CVmProjectDoc& doc = *win->Document();
    CTextPane& pane = win->Panes().SourcePane();
    const std::string before = PaneText(doc, kTextSource, 1);
    const int32_t big = int32_t(before.find("big"));
    ASSERT_GT(big, 0);
    Click(pane, PointOf(pane, 1, big));
    for (const char16_t* letter : {u"\u03BB", u"\u03CC", u"\u03B3", u"\u03BF", u"\u03C2", u" "}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf16(letter));
        QCoreApplication::sendEvent(pane.Widget(), &press);
    }
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"\u2192 "));
    pane.Paste();
    const std::string greek = "\x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2;";
    const std::string arrow = "\x81" "2192;";
    EXPECT_EQ(PaneText(doc, kTextSource, 1), before.substr(0, size_t(big)) + greek + " " + arrow + " big. ");

    ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
    ASSERT_TRUE(doc.GoTo(1));
    const std::string spanish = PlainOf(doc.GetCurrent().m_translation);
    EXPECT_NE(spanish.find("casa"), std::string::npos) << spanish;
    EXPECT_NE(spanish.find(greek), std::string::npos) << spanish;
    EXPECT_NE(spanish.find(arrow), std::string::npos) << spanish;

    auto saved = SaveAndLoad(doc, Path("greek.mtp"));
    EXPECT_EQ(PaneText(*saved, kTextSource, 1), PaneText(doc, kTextSource, 1));

    m_answers = {{Path("greek-es.txt"), "Text (*.txt)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kSaveTranslationAs));
    const std::string exported = ReadFile(Path("greek-es.txt"));
    EXPECT_NE(exported.find("\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82"), std::string::npos) << exported;
    EXPECT_NE(exported.find("\xE2\x86\x92"), std::string::npos) << exported;
}

// Source and Translation print their pane's text alone, page after page.
TEST_F(ProjectEndToEndTest, PrintsTheSourceAndTheTranslationEachOnItsOwn) {
    auto* win = OpenSpanishWindow(kEnglish);
    ASSERT_NE(win, nullptr);
    uitest::BoxRecorder boxes;
    ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
    ASSERT_EQ(win->Translation().LastRunFailures(), 0);

    struct Case {
        uint16_t command;
        const char* file;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {cmd::kPrintSource,
         "source.pdf",
         {"The house is big.", "My brother reads a book.", "The dog sleeps under the table."},
         {"casa", "perro"}},
        {cmd::kPrintTranslation,
         "translation.pdf",
         {"casa", "perro"},
         {"The house is big.", "My brother reads a book."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_answers = {{Path(c.file), "PDF (*.pdf)"}};
        ASSERT_TRUE(win->ExecuteCommand(c.command));
        EXPECT_EQ(win->Printing().LastPrintedPages(), 1);
        const std::string printed = PdfText(Path(c.file));
        size_t at = 0;
        for (const std::string& text : c.present) {
            const size_t found = printed.find(text, at);
            ASSERT_NE(found, std::string::npos) << text << " in " << printed;
            at = found;
        }
        for (const std::string& text : c.absent)
            EXPECT_EQ(printed.find(text), std::string::npos) << text << " in " << printed;
    }
    // A cancelled print set-up prints nothing.
    m_answers.clear();
    ASSERT_TRUE(win->ExecuteCommand(cmd::kPrintSource));
    EXPECT_FALSE(fs::exists(Path("nothing.pdf")));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ProjectEndToEndTest, ALongSourcePrintsOnSeveralPagesInOrder) {
    std::vector<std::string> sources;
    for (int i = 1; i <= 200; ++i)
        sources.push_back("Sentence number " + std::to_string(i) + " of the long letter. ");
    const CXlatorHandle handle = m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn());
    auto* win = new CProjectWin(m_frame.get(), dlg::kProject, handle, MakeProject(sources));
    win->SetOutputSizePixel({700, 500});
    win->Resize();
    uitest::BoxRecorder boxes;
    m_answers = {{Path("long.pdf"), "PDF (*.pdf)"}};
    ASSERT_TRUE(win->ExecuteCommand(cmd::kPrintSource));
    EXPECT_TRUE(boxes.Boxes().empty());
    const int32_t pages = win->Printing().LastPrintedPages();
    EXPECT_GT(pages, 1);
    const std::string printed = PdfText(Path("long.pdf"));
    // pdftotext ends each page with a form feed.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), pages);
    // Lines wrap anywhere: the words are compared with single blanks between.
    std::string words;
    for (const char ch : printed) {
        const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\f';
        if (!blank)
            words += ch;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    size_t at = 0;
    for (int i = 1; i <= 200; ++i) {
        const size_t found = words.find("Sentence number " + std::to_string(i) + " of the long letter.", at);
        ASSERT_NE(found, std::string::npos) << "sentence " << i;
        at = found;
    }
}

// Translate Document on a pool of engines stores, sentence by sentence, what
// the window's own session gives one sentence after the other: the same
// translations, details and formatting codes, whatever the order the
// engines finish in, on a document of a thousand sentences in every
// direction (the sources of a language are the English sentences as the
// direction from English gives them); Stop keeps what was stored and drops
// the rest.
TEST_F(ProjectEndToEndTest, TranslateDocumentOnAPoolStoresWhatOneSessionStores) {
    const char* subjects[] = {"house", "dog", "book", "friend", "city", "garden", "window", "teacher",
                              "car", "school"};
    const char* endings[] = {"is big. ", "sleeps under the table. ", "was <b>very</b> old. ",
                             "is <i>not</i> here today. ", "reads a new book. "};
    const char* openings[] = {"The ", "My ", "Our ", "His ", "Her ", "This ", "That ", "A ", "Your ", "Their "};
    std::map<int32_t, std::vector<std::string>> sources;
    for (const char* o : openings)
        for (const char* w : subjects)
            for (const char* e : endings)
                for (const char* tail : {"", "Today "})
                    sources[9].push_back(std::string(tail) + o + w + " " + e);
    ASSERT_EQ(sources[9].size(), 1000u);

    // From English first, so that the other directions have their sources.
    const std::pair<int32_t, int32_t> directions[] = {{9, 10}, {9, 12}, {9, 7},  {9, 16}, {9, 22}, {10, 9},
                                                      {12, 9}, {7, 9},  {16, 9}, {22, 9}, {12, 7}, {7, 12}};
    uitest::BoxRecorder boxes;
    for (const auto& [source, target] : directions) {
        SCOPED_TRACE(std::to_string(source) + "->" + std::to_string(target));
        ASSERT_EQ(sources[source].size(), 1000u);
        const CXlatorHandle handle = m_manager->OpenPairFor(source, target, CStringDyn(), CStringDyn());
        ASSERT_FALSE(handle.IsEmpty());
        auto* win =
            new CProjectWin(m_frame.get(), dlg::kProject, handle, MakeProject(sources[source]));
        win->SetOutputSizePixel({700, 500});
        win->Resize();
        CVmProjectDoc& doc = *win->Document();
        const auto translations = [&] {
            std::vector<std::pair<std::string, std::string>> out;
            for (int32_t i = 0; i < doc.GetCount(); ++i) {
                EXPECT_TRUE(doc.GoTo(i));
                out.emplace_back(Text(doc.GetCurrent().m_translation), Text(doc.GetCurrent().m_details));
            }
            return out;
        };
        const auto untranslate = [&] {
            for (int32_t i = 0; i < doc.GetCount(); ++i)
                if (doc.GoTo(i) && doc.GetCurrent().m_state != kSentenceNoTranslate)
                    doc.GetCurrent().ResetTranslation();
        };

        CPooledTranslation::SetWorkers(1);
        ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
        const auto alone = translations();
        EXPECT_EQ(win->Translation().LastRunFailures(), 0);

        untranslate();
        CPooledTranslation::SetWorkers(4);
        m_runner.statusTexts.clear();
        ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
        EXPECT_EQ(win->Translation().LastRunFailures(), 0);
        EXPECT_EQ(m_runner.statusTexts.back(), "Sentence 1000 of 1000");
        const auto pooled = translations();
        ASSERT_EQ(pooled.size(), alone.size());
        int differing = 0;
        for (size_t i = 0; i < alone.size(); ++i)
            if (pooled[i] != alone[i] && ++differing <= 3)
                ADD_FAILURE() << "sentence " << i << ": " << pooled[i].first << " | " << alone[i].first;
        EXPECT_EQ(differing, 0);
        if (source == 9)
            for (size_t i = 1; i < alone.size(); ++i)
                sources[target].push_back(alone[i].first);

        if (source == 9 && target == 10) {
            EXPECT_NE(alone[1].first.find("casa"), std::string::npos) << alone[1].first;
            // Pause after the fifth sentence is stored: nothing more is
            // stored while paused, however long the pool has to work ahead.
            // Stop after the tenth: it and those before stay, no later one
            // is stored.
            untranslate();
            int pausedSteps = 0;
            m_runner.afterStep = [&](CProgressDlgBase& d, int) {
                const std::string status = d.GetStatusText();
                if (status == "Sentence 5 of 1000" && pausedSteps == 0) {
                    d.Pause();
                    ++pausedSteps;
                } else if (d.IsPaused()) {
                    EXPECT_EQ(status, "Sentence 5 of 1000");
                    if (++pausedSteps == 50)
                        d.Resume();
                } else if (status == "Sentence 10 of 1000") {
                    d.Stop();
                }
            };
            ASSERT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
            m_runner.afterStep = nullptr;
            const auto stopped = translations();
            int stored = 0;
            for (size_t i = 0; i < stopped.size(); ++i) {
                if (stopped[i].first.empty()) continue;
                ++stored;
                EXPECT_EQ(stopped[i], alone[i]) << "sentence " << i;
            }
            EXPECT_EQ(stored, 10);
            EXPECT_EQ(pausedSteps, 50);
        }
        delete win;
    }
    CPooledTranslation::SetWorkers(0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Translate Document with Update Project Viewer ticked, over a text of
// thousands of sentences: the translation pane shows translated text while
// the run goes on, and once it has shown some it never goes blank between
// two updates (the sentences stored in between repaint nothing). The
// dialog's steps run as its idle handler runs them, with what the window
// system does between them (painting) after each.
TEST_F(ProjectEndToEndTest, TheViewerShowsTranslatedTextWhileTheRunGoesOn) {
    auto* win = OpenSpanishWindow(Alternating(3000));
    ASSERT_NE(win, nullptr);
    win->Show();
    CTextPane& pane = win->Panes().TranslationPane();
    ASSERT_TRUE(pane.Widget()->isVisible());
    // The dark pixels of the pane as the screen shows it now (every second
    // pixel of every second row): text, not a caret.
    const auto ink = [&] {
        const QImage shown = pane.Widget()->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2)
                if (qGray(shown.pixel(x, y)) < 96)
                    ++dark;
        return dark;
    };
    constexpr int kText = 40;
    CPooledTranslation::SetWorkers(2);
    int steps = 0, shownMidRun = 0, blankAfterShown = 0;
    CProjectTranslation::SetProgressRunner([&](CProgressDlgBase& d) -> int16_t {
        static_cast<CTranslateDocDlg&>(d).UpdateBox().Check(true);
        EXPECT_LT(ink(), kText) << "text in the translation pane before the run";
        while (!d.IsWorkFinished() && !d.IsEnded()) {
            d.GetIdle().Call();
            QCoreApplication::processEvents();
            ++steps;
            if (d.IsWorkFinished() || d.GetPercent() >= 100)
                continue;
            if (ink() >= kText)
                ++shownMidRun;
            else if (shownMidRun > 0)
                ++blankAfterShown;
        }
        return 1;
    });
    EXPECT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
    EXPECT_EQ(win->Translation().LastRunFailures(), 0);
    EXPECT_GT(steps, 1);
    EXPECT_GT(shownMidRun, 0) << "no translated text was shown before the run's end";
    EXPECT_EQ(blankAfterShown, 0) << "the pane went blank between updates (" << shownMidRun << " steps showed text)";
    CVmProjectDoc& doc = *win->Document();
    ASSERT_TRUE(doc.GoTo(2));
    EXPECT_NE(PlainOf(doc.GetCurrent().m_translation).find("amigo"), std::string::npos);
    EXPECT_GE(ink(), kText);

    CProjectTranslation::SetProgressRunner([this](CProgressDlgBase& d) { return m_runner.Run(d); });
    delete win;
    CPooledTranslation::SetWorkers(0);
}

// Translate Document hands its sentences to the pool before it builds its
// progress dialog, so that the engines work while the dialog appears. A
// dialog that cannot start then leaves the document as it was, says so,
// and gives the pool back for the next run.
TEST_F(ProjectEndToEndTest, TranslateDocumentStartsThePoolBeforeItsDialog) {
    auto* win = OpenSpanishWindow(Alternating(40));
    ASSERT_NE(win, nullptr);
    CVmProjectDoc& doc = *win->Document();
    const auto translated = [&] {
        int count = 0;
        for (int32_t i = 0; i < doc.GetCount(); ++i)
            if (doc.GoTo(i) && !doc.GetCurrent().m_translation.IsEmpty())
                ++count;
        return count;
    };
    CWarmPool& keeper = CWarmPool::Instance();
    CPooledTranslation::SetWorkers(2);
    uitest::BoxRecorder boxes;

    // The dialog cannot start: nothing is stored, the user hears of it, and
    // the pool the run had begun on is kept, idle, for the next run.
    uint64_t handedIn = 0;
    CProjectTranslation::SetProgressRunner([&](CProgressDlgBase&) -> int16_t {
        const CSentencePool* pool = keeper.Kept();
        handedIn = pool != nullptr ? pool->Outstanding() : 0;
        return 0;
    });
    EXPECT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
    EXPECT_GT(handedIn, 0u) << "no sentence was handed in before the dialog";
    EXPECT_EQ(translated(), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const CSentencePool* kept = keeper.Kept();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Outstanding(), 0u);

    // The next run, with a dialog that runs, takes that pool; its engines
    // were at work before the dialog's first step.
    handedIn = 0;
    CProjectTranslation::SetProgressRunner([&](CProgressDlgBase& d) {
        handedIn = keeper.Kept() != nullptr ? keeper.Kept()->Outstanding() : 0;
        return m_runner.Run(d);
    });
    EXPECT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
    EXPECT_GT(handedIn, 0u);
    EXPECT_EQ(keeper.Kept(), kept);
    EXPECT_EQ(win->Translation().LastRunFailures(), 0);
    EXPECT_EQ(translated(), 40);
    ASSERT_TRUE(doc.GoTo(1));
    EXPECT_NE(PlainOf(doc.GetCurrent().m_translation).find("casa"), std::string::npos);
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    CProjectTranslation::SetProgressRunner([this](CProgressDlgBase& d) { return m_runner.Run(d); });
    delete win;
    CPooledTranslation::SetWorkers(0);
}

// The pool a window has loaded in the background looks up ahead the words
// of the sentences Translate Document would do first: the untranslated
// ones from the document's start, as plain text. The run that follows
// takes that pool and translates as one session does.
TEST_F(ProjectEndToEndTest, AWindowsPoolLooksUpAheadTheSentencesItWouldTranslateFirst) {
    auto* win = OpenSpanishWindow({"The house is <b>very</b> big. ", "You are my friend. ", "The dog sleeps. ",
                                   "My car is red. "});
    ASSERT_NE(win, nullptr);
    CVmProjectDoc& doc = *win->Document();
    // The second sentence is translated already, the third is not to be.
    ASSERT_TRUE(doc.GoTo(2));
    doc.GetCurrent().m_translation = CStringDyn("Eres mi amigo. ");
    ASSERT_TRUE(doc.GoTo(3));
    doc.GetCurrent().m_state = kSentenceNoTranslate;
    ASSERT_TRUE(doc.GoTo(2));
    const std::vector<std::string> ahead = win->AheadTexts();
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_NE(ahead[0].find("The house is very big."), std::string::npos) << ahead[0];
    EXPECT_EQ(ahead[0].find('<'), std::string::npos) << ahead[0];
    EXPECT_NE(ahead[1].find("My car is red."), std::string::npos) << ahead[1];
    EXPECT_EQ(doc.GetCurrentIndex(), 2) << "the document's place moved";

    CWarmPool& keeper = CWarmPool::Instance();
    CPooledTranslation::SetWorkers(2);
    auto* engine = dynamic_cast<CTransEngine*>(win->Panes().Translator().Engine());
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->SessionLoaded(win->Panes().Translator().SessionId()));
    keeper.Check();
    keeper.Check();
    const CSentencePool* loaded = keeper.Kept();
    ASSERT_NE(loaded, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!loaded->Idle() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(loaded->Idle());
    EXPECT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
    EXPECT_EQ(keeper.Kept(), loaded);
    EXPECT_EQ(win->Translation().LastRunFailures(), 0);
    ASSERT_TRUE(doc.GoTo(1));
    EXPECT_NE(PlainOf(doc.GetCurrent().m_translation).find("casa"), std::string::npos);
    ASSERT_TRUE(doc.GoTo(4));
    EXPECT_NE(PlainOf(doc.GetCurrent().m_translation).find("coche"), std::string::npos);
    delete win;
    CPooledTranslation::SetWorkers(0);
}

// Translate Document keeps its pool of engines for the next run, loads it
// in the background when the window's timer finds the session unchanged,
// and never translates with a pool made before the session's options
// changed: the run after a change gives what the changed session gives.
// The pool goes when it has been idle too long (and is not loaded again
// until a run asks) and with the last window.
TEST_F(ProjectEndToEndTest, TranslateDocumentTakesTheKeptPoolOnlyWhileItsSessionIsUnchanged) {
    auto* win = OpenSpanishWindow({"You are my friend. ", "The house is big. ", "You are tired. "});
    ASSERT_NE(win, nullptr);
    // The window translates in a session of its own.
    auto* engine = dynamic_cast<CTransEngine*>(win->Panes().Translator().Engine());
    ASSERT_NE(engine, nullptr);
    const int32_t session = win->Panes().Translator().SessionId();
    CVmProjectDoc& doc = *win->Document();
    const auto run = [&] {
        for (int32_t i = 0; i < doc.GetCount(); ++i)
            if (doc.GoTo(i) && doc.GetCurrent().m_state != kSentenceNoTranslate)
                doc.GetCurrent().ResetTranslation();
        EXPECT_TRUE(win->ExecuteCommand(cmd::kTranslateDocument));
        EXPECT_EQ(win->Translation().LastRunFailures(), 0);
        EXPECT_TRUE(doc.GoTo(1));
        return PlainOf(doc.GetCurrent().m_translation);
    };
    const auto keptFits = [&] {
        const CSentencePool* kept = CWarmPool::Instance().Kept();
        return kept != nullptr && kept->Setup().SameAs(CSentencePool::SetupOf(*engine, session));
    };
    CWarmPool& keeper = CWarmPool::Instance();
    CPooledTranslation::SetWorkers(2);

    // The window's timer loads the pool in the background (the window's
    // session has its direction loaded: choosing it loads it), and the
    // first run takes it.
    ASSERT_TRUE(engine->SessionLoaded(session));
    keeper.Check();
    keeper.Check();
    const CSentencePool* first = keeper.Kept();
    ASSERT_NE(first, nullptr);
    const std::string formal = run();
    EXPECT_NE(formal.find("Es mi amigo"), std::string::npos) << formal;
    EXPECT_EQ(keeper.Kept(), first) << "the pool loaded in the background was not taken";
    ASSERT_TRUE(keptFits());
    EXPECT_EQ(run(), formal);
    EXPECT_EQ(keeper.Kept(), first) << "the kept pool was not taken";

    // An option changed just before a run: the run does not take the pool
    // made with the old value.
    int32_t address = -1, familiar = -1;
    for (int32_t i = 0; i < engine->OptionCount(session); ++i)
        if (Text(StrDynFromStr16(engine->OptionName(session, i))) == "Address")
            for (int32_t v = 0; v < engine->OptionValueCount(session, i); ++v)
                if (Text(StrDynFromStr16(engine->OptionValueName(session, i, v))) == "Familiar")
                    address = i, familiar = v;
    ASSERT_GE(familiar, 0);
    const int32_t formalValue = engine->OptionValueIndex(session, address);
    engine->SetOptionValue(session, address, familiar);
    const std::string familiarText = run();
    EXPECT_NE(familiarText.find("Eres mi amigo"), std::string::npos) << familiarText;
    EXPECT_TRUE(keptFits());

    // Changed between runs: the timer closes the stale pool, and loads
    // one for the session once it has held still.
    engine->SetOptionValue(session, address, formalValue);
    keeper.Check();
    EXPECT_EQ(keeper.Kept(), nullptr);
    keeper.Check();
    EXPECT_TRUE(keptFits());
    EXPECT_EQ(run(), formal);

    // Idle too long: closed, and not loaded again by the timer.
    CWarmPool::SetIdleLimit(std::chrono::milliseconds(0));
    keeper.Check();
    EXPECT_EQ(keeper.Kept(), nullptr);
    keeper.Check();
    keeper.Check();
    EXPECT_EQ(keeper.Kept(), nullptr);
    CWarmPool::SetIdleLimit(std::chrono::minutes(10));
    EXPECT_EQ(run(), formal);
    EXPECT_NE(keeper.Kept(), nullptr);
    EXPECT_FALSE(doc.GetCurrent().m_details.IsEmpty());

    // Without details kept the pool's engines write no records, and the
    // translations stay the same.
    CProjectTranslation::SetTranslateSettings(false, false);
    EXPECT_EQ(run(), formal);
    EXPECT_TRUE(doc.GetCurrent().m_details.IsEmpty());
    CProjectTranslation::SetTranslateSettings(true, false);

    // The last window goes: so does the pool.
    delete win;
    EXPECT_EQ(keeper.Kept(), nullptr);
    CPooledTranslation::SetWorkers(0);
}

} // namespace
} // namespace projtest
