// Lays out a project of 5,000 sentences and scrolls through it: the time to
// the first screen and the lines laid out per second, on a device with fixed
// metrics (the layout alone) and on an offscreen window (Qt's measuring and
// drawing included).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/UiResources.h"
#include "documents/MdfReader.h"
#include "platform/sv/Application.h"
#include "platform/sv/Window.h"
#include "project/panes/DocRenderer.h"
#include "project/panes/WindowDevice.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A device whose text width is a plain multiplication, 7 for each unit of length, so "engine"
// measures 42. Drawing and font changes do nothing, which leaves the renderer's own work as the
// time measured.
class FixedDevice : public COutputDevice {
public:
    void SetFont(const sv::Font&) override {}
    sv::FontMetric GetFontMetric() const override { return {12, 3, 1}; }
    int32_t GetTextWidth(const sv::String& text) const override { return int32_t(text.size()) * 7; }
    void DrawText(sv::Point, const sv::String&) override {}
    void FillRect(const sv::Rectangle&, const sv::Color&) override {}
    // The same size as the offscreen window in main, so that both runs lay out the same area.
    sv::Size GetOutputSizePixel() const override { return {900, 700}; }
    sv::Size GetPixelsPerInch() const override { return {96, 96}; }
    std::vector<std::string> GetFontNames() const override { return {"Arial"}; }
    sv::FontCharSet CurrentCharSet() const override { return sv::kCharSetAnsi; }
};

class BenchWindow : public sv::Control {
public:
    BenchWindow() : sv::Control(nullptr, 0) {}
};

// Sentences of 8 to 30 words, a paragraph every fourth sentence, some tabs
// and codes.
void MakeProject(CMemoryPaneText& doc, int sentences) {
    // The font goes into the table first because the style's tag refers to it by the index
    // returned here.
    const uint16_t font =
        doc.GetMdfReader()->GetFontTable().FindOrAdd(CMdfFont(CStringDyn("Arial"), CStringDyn(), 22, CStringDyn()));
    CMdfTagList tags;
    tags.Append(CMdfTag("cg1", CMdfValueRef(kMdfUInt, font)));
    doc.GetMdfReader()->GetStyleTable().AddStyle(CStringDyn("Normal"), 0, 1024, 1024, tags, false);
    doc.Add(CStringDyn());
    static const char* const kWords[] = {"translation", "of",    "the",    "project", "window", "shows",
                                         "sentences",   "side",  "by",     "well-known", "rules", "and",
                                         "dictionaries", "text", "engine", "a"};
    for (int i = 0; i < sentences; ++i) {
        // A sentence that opens no paragraph starts with a space, which separates it from the one
        // before.
        std::string s = i % 4 == 0 ? "<pa1n1024>" : " ";
        // The length depends only on the index, so every run gets the same text: sentence 0 has 8
        // words, sentence 1 has 15 and sentence 4 has 8 + 28 % 23 = 13.
        const int words = 8 + (i * 7) % 23;
        for (int w = 0; w < words; ++w) {
            if (w)
                s += (w % 11 == 0) ? "\t" : " ";
            // Every fifth sentence puts one code before its fourth word and another after its
            // sixth; with at least 8 words in a sentence, both are always written.
            if (w == 3 && i % 5 == 0)
                s += "<ca1l1>";
            // Steps of 3 through 16 words visit each word once before any repeats; sentence 1
            // starts with entries 1, 4 and 7.
            s += kWords[(i + w * 3) % 16];
            if (w == 5 && i % 5 == 0)
                s += "<ca1l0>";
        }
        s += ".";
        doc.Add(CStringDyn(s.c_str()), CStringDyn(s.c_str()));
    }
}

// Times three passes with one renderer: the first screen, a scroll by lines and a run through by
// screens. The passes share its state, so each goes back to the top before it moves on.
void Run(const char* name, COutputDevice& device, sv::Window* window, CMemoryPaneText& doc) {
    CDocRenderer renderer(device, window, &doc, kTextSource);
    const sv::Size out = device.GetOutputSizePixel();
    const sv::Rectangle all(0, 0, out.width - 1, out.height - 1);

    Clock::time_point start = Clock::now();
    renderer.RelayoutAt(TDocPos{});
    renderer.Paint(all);
    const double first = Seconds(start);

    // Line by line to the end, placing the view after every step.
    start = Clock::now();
    // Nothing is painted in this pass, so its rate is that of stepping and placing lines.
    long lines = 0;
    renderer.GoTop();
    while (renderer.NextLine() != CDocRenderer::kAtEnd) {
        renderer.SetTopToCurrent();
        renderer.PlaceLines(true);
        ++lines;
    }
    const double scroll = Seconds(start);

    // A screen at a time from the start again, painting every screen.
    start = Clock::now();
    // The line scroll left the view at the end of the document.
    renderer.RelayoutAt(TDocPos{});
    long screens = 0;
    for (;;) {
        renderer.Paint(all);
        ++screens;
        CLayoutLine* bottom = renderer.Lines().m_bottom;
        // The test follows the painting, so the last screen is counted too and even an empty
        // project counts one.
        if (!bottom || bottom == renderer.Lines().m_end)
            break;
        // The bottom line of one screen becomes the top of the next, so neighbouring screens share
        // that line.
        renderer.SetCurrent(bottom);
        renderer.SetTopToCurrent();
    }
    const double paged = Seconds(start);

    // The top sentence after paging shows how far the last pass came.
    std::printf("%-16s first screen %8.2f ms | line scroll: %ld lines in %.3f s = %.0f lines/s | "
                "paging: %ld screens in %.3f s = %.1f screens/s | last top sentence %d\n",
                name, first * 1000.0, lines, scroll, lines / scroll, screens, paged, screens / paged,
                renderer.TopPos().sentence);
}

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform the user has already set. Qt reads the variable when the
    // application object is made, so this has to come before Init.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // An argument that is not a number gives 0, and the project then holds only its empty first
    // entry.
    const int sentences = argc > 1 ? std::atoi(argv[1]) : 5000;
    CMemoryPaneText doc;
    MakeProject(doc, sentences);
    std::printf("project of %d sentences\n", sentences);
    {
        // This run needs no window, so it can come before the window layer is started.
        FixedDevice fixed;
        Run("fixed metrics", fixed, nullptr, doc);
    }
    // Qt keeps referring to the argument count and array for as long as the application lives,
    // hence static storage. Separate arguments also keep the sentence count away from Qt.
    static int qtArgc = 1;
    static char name[] = "qz_layout_bench";
    static char* qtArgv[] = {name, nullptr};
    sv::Application::Init(qtArgc, qtArgv);
    (void)LoadUiResources();
    // A Qt widget can be made only once the application object exists, so the window comes after
    // Init.
    BenchWindow window;
    window.SetSizePixel(sv::Size{900, 700});
    CWindowDevice device(window);
    Run("offscreen window", device, &window, doc);
    return 0;
}
