// Drawing pane texts: printing a project to PDF through the window layer's
// printer (read back with pdftotext), and painting a pane's window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PaneTestSupport.h"
#include "platform/os/Process.h"
#include "platform/os/TempDir.h"
#include "platform/sv/Printer.h"
#include "platform/sv/Window.h"
#include "project/panes/PrintRenderer.h"
#include "project/panes/PrinterDevice.h"
#include "project/panes/WindowDevice.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own in the process's temporary folder, removed afterwards.
class TempFolder {
public:
    // The static counter gives each instance in the process its own folder name, so tests that
    // write files of the same name don't collide.
    TempFolder() {
        static int n = 0;
        m_path = fs::path(os::PrivateTempDir()) / ("print" + std::to_string(++n));
        fs::create_directories(m_path);
    }
    ~TempFolder() {
        // The filesystem calls given ec report failure through it instead of throwing. A folder
        // that can't be listed yields an empty loop, and removal is still tried.
        std::error_code ec;
        // QZ_KEEP_PDF=<folder> keeps the printed files.
        if (const char* keep = std::getenv("QZ_KEEP_PDF"))
            for (const auto& f : fs::directory_iterator(m_path, ec))
                fs::copy_file(f.path(), fs::path(keep) / f.path().filename(), fs::copy_options::overwrite_existing, ec);
        fs::remove_all(m_path, ec);
    }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

// The text of each page of a PDF, as pdftotext lays it out.
std::vector<std::string> PdfPages(const fs::path& pdf) {
    // The text file goes beside the PDF, so a PDF in a TempFolder has both removed together.
    const fs::path txt = pdf.string() + ".txt";
    const pid_t pid = os::StartProcess({"pdftotext", "-layout", pdf.string(), txt.string()});
    // These checks are non-fatal because gtest's ASSERT macros need a function returning void. If
    // no text file results, the stream reads nothing and the page list is empty, which the
    // callers' page count check catches.
    EXPECT_GE(pid, 0);
    EXPECT_EQ(os::WaitProcess(pid), 0);
    std::ifstream in(txt);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> pages;
    std::string text = all.str();
    size_t start = 0;
    // A form feed closes each page, and whatever follows the last one is dropped: "a\fb\f" gives
    // the two pages "a" and "b".
    for (size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
        pages.push_back(text.substr(start, ff - start));
        start = ff + 1;
    }
    return pages;
}

// Each word brings its own leading blank, so the result can be appended straight to a marker:
// Words(2) is " word0 word1", and Words(0) is empty.
std::string Words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " word" + std::to_string(i);
    return s;
}

// 40 sentences in one style of 12-point Arial: every third is not to be
// translated, the others have a translation of their own.
void MakeProject(CMemoryPaneText& doc) {
    const uint16_t arial = panetest::AddFont(doc, "Arial", 24);
    panetest::AddStyle(doc, 1024, 0, 0, 0, arial);
    doc.Add(CStringDyn());
    for (int i = 1; i <= 40; ++i) {
        // Source lengths vary from 30 to 36 filler words, so blocks don't all wrap alike. The
        // numbered first and last words let the tests find where each text begins and ends;
        // sentence 8 runs from Source8 through 31 words to end8.
        const std::string source = "<pa1n1024>Source" + std::to_string(i) + Words(30 + i % 7) + " end" + std::to_string(i);
        const std::string translation = "<pa1n1024>Target" + std::to_string(i) + Words(25) + " tgt" + std::to_string(i);
        if (i % 3 == 0)
            doc.Add(CStringDyn(source.c_str()), CStringDyn(source.c_str()), kSentenceNoTranslate);
        else
            doc.Add(CStringDyn(source.c_str()), CStringDyn(translation.c_str()));
    }
}

TEST(DocPrint, PrintsSentenceBlocksWithNumbersAndKeepsBlocksOnOnePage) {
    panetest::EnsureQt();
    TempFolder dir;
    CMemoryPaneText doc;
    MakeProject(doc);
    sv::Printer printer;
    const fs::path pdf = dir / "project.pdf";
    ASSERT_TRUE(printer.StartJob(pdf.string(), 300, "project"));
    CPrinterDevice device(printer);
    CPrintRenderer renderer(device, &doc);
    renderer.SetPageReserves(1200, 3600);
    const int32_t pages = PrintAllPages(printer, renderer);
    // The job has to be ended before pdftotext reads the file.
    ASSERT_TRUE(printer.EndJob());

    const std::vector<std::string> text = PdfPages(pdf);
    ASSERT_EQ(int32_t(text.size()), pages);
    EXPECT_GE(pages, 4);
    // Matches a block's first line, such as "  7  Source7 word0", capturing the printed number and
    // the sentence's own number. Wrapped lines and translations don't match.
    const std::regex numbered(R"(^\s*(\d+)\s+Source(\d+) )");
    int expected = 1;
    for (size_t p = 0; p < text.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        std::istringstream lines(text[p]);
        std::string line;
        // Stays true across blank lines until the page's first printed text, which has to be a
        // numbered source line. A continuation or translation there means the block was split.
        bool first = true;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (std::regex_search(line, m, numbered)) {
                // Numbers count the printed blocks and match their sentences.
                EXPECT_EQ(std::stoi(m[1]), expected);
                EXPECT_EQ(std::stoi(m[2]), expected);
                ++expected;
                first = false;
            } else if (first && line.find_first_not_of(" ") != std::string::npos) {
                ADD_FAILURE() << "a page starts inside a block: " << line;
                first = false;
            }
        }
    }
    // The count starts at 1 and rises once per numbered block, so 41 means all 40 were met.
    EXPECT_EQ(expected, 41);
    // A block's source and its translation share a page; sentences not to
    // be translated have no translation block.
    for (int i = 1; i <= 40; ++i) {
        // The line break keeps "end4" from matching inside "end40"; it also requires the marker to
        // be the last text on its line.
        const std::string end = "end" + std::to_string(i) + "\n";
        const std::string target = "tgt" + std::to_string(i) + "\n";
        // -1 stands for not found on any page.
        int sourcePage = -1;
        int targetPage = -1;
        for (size_t p = 0; p < text.size(); ++p) {
            // The source's start is looked up before its end on the same page. A source starting
            // on page index 2 and ending on 3 therefore compares 2 with 3 and fails.
            if (text[p].find("Source" + std::to_string(i) + " ") != std::string::npos)
                sourcePage = int(p);
            if (text[p].find(end) != std::string::npos) {
                EXPECT_EQ(sourcePage, int(p)) << i;
            }
            if (text[p].find(target) != std::string::npos)
                targetPage = int(p);
        }
        if (i % 3 == 0)
            EXPECT_EQ(targetPage, -1) << i;
        else
            EXPECT_EQ(targetPage, sourcePage) << i;
    }
}

TEST(DocPrint, PrintsOnePanesTextPageByPage) {
    panetest::EnsureQt();
    TempFolder dir;
    CMemoryPaneText doc;
    MakeProject(doc);
    sv::Printer printer;
    const fs::path pdf = dir / "translation.pdf";
    ASSERT_TRUE(printer.StartJob(pdf.string(), 150));
    CPrinterDevice device(printer);
    CDocRenderer renderer(device, nullptr, &doc, kTextTranslation);
    renderer.SetPageReserves(1200, 3600);
    // Layout is set to the start of the document before the first PrintPage call.
    renderer.RelayoutAt(TDocPos{});
    int32_t pages = 0;
    bool more = true;
    // PrintPage returns whether another page is needed, so StartPage isn't called again after the
    // last one. Each started page is counted and ended, including the last.
    while (more && printer.StartPage()) {
        ++pages;
        more = renderer.PrintPage();
        printer.EndPage();
    }
    ASSERT_TRUE(printer.EndJob());
    const std::vector<std::string> text = PdfPages(pdf);
    ASSERT_EQ(int32_t(text.size()), pages);
    std::string all;
    for (const std::string& page : text)
        all += page;
    // The translations in order, the source standing in where there is none.
    size_t at = 0;
    // Each search starts at the previous match, so a text printed out of order isn't found. The
    // sequence begins tgt1, tgt2, end3, tgt4.
    for (int i = 1; i <= 40; ++i) {
        const std::string word = (i % 3 == 0 ? "end" : "tgt") + std::to_string(i);
        const size_t found = all.find(word, at);
        ASSERT_NE(found, std::string::npos) << word;
        at = found;
    }
    // Sentence 1 has a translation, so its source must not be printed. The trailing blank matters:
    // Source12 and Source15 do appear, since those sentences are not to be translated.
    EXPECT_EQ(all.find("Source1 "), std::string::npos);
}

// A window that paints through a renderer, as a text pane does.
class PaneWindow : public sv::Control {
public:
    PaneWindow() : sv::Control(nullptr, 0) {}
    // Painting does nothing until a renderer is attached.
    void Paint(const sv::Rectangle& rect) override {
        if (m_renderer)
            m_renderer->Paint(rect);
    }
    // Not owned; whoever sets it must clear it before the renderer is destroyed.
    CDocRenderer* m_renderer = nullptr;
};

TEST(DocPaint, PaintsTextAndMarksUntranslatedSentencesRed) {
    panetest::EnsureQt();
    CMemoryPaneText doc;
    doc.Add(CStringDyn());
    doc.Add(CStringDyn("<pa1n1024>Hello there."), CStringDyn("<pa1n1024>Hola."));
    doc.Add(CStringDyn("<pa1n1024>Not yet translated at all."), CStringDyn());
    PaneWindow window;
    // The size is set before the renderer lays out its text, and it matches the bounds of the
    // pixel loops below.
    window.SetSizePixel(sv::Size{700, 200});
    window.SetBackground(sv::Color(sv::kColWindow));
    CWindowDevice device(window);
    CDocRenderer renderer(device, &window, &doc, kTextTranslation);
    window.m_renderer = &renderer;
    renderer.RelayoutAt(TDocPos{});
    const sv::Bitmap shot = window.Snapshot();
    int red = 0;
    int dark = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 700; ++x) {
            const uint32_t c = window.GetPixel(sv::Point{x, y});
            // The pixel is read as 0xRRGGBB: 0xFF0000 splits into 255, 0, 0 and counts as red. Red
            // is taken without a mask, so this relies on the top byte being zero.
            const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            // The thresholds leave a gap, so the light background and mid-grey glyph edges (128,
            // 128, 128) count as neither colour.
            if (r > 150 && g < 100 && b < 100)
                ++red;
            else if (r < 100 && g < 100 && b < 100)
                ++dark;
        }
    EXPECT_GT(red, 20);  // the untranslated sentence
    EXPECT_GT(dark, 20); // the translated one
    // Locals are destroyed in reverse order, the renderer before the window, so the pointer is
    // cleared while both still exist.
    window.m_renderer = nullptr;
    (void)shot;
}

} // namespace
