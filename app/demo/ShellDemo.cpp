// A small program that shows the shell's dialogs and controls: a window with
// a column list, the small controls and accented text, and a tabbed dialog
// over it. Built with the program, not installed.
//
//   qz_shell_demo                    runs until the windows are closed
//   qz_shell_demo --screenshot FILE  grabs the screen once both windows show,
//                                    writes FILE (PNG), answers 0 when the
//                                    screen is not blank
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BusyPointer.h"
#include "app/CtrlSizer.h"
#include "app/DlgLayout.h"
#include "app/HoverHelp.h"
#include "app/ListControls.h"
#include "app/Messages.h"
#include "app/SmallControls.h"
#include "app/TabDlg.h"
#include "app/UiResources.h"
#include "app/demo/DemoSupport.h"
#include "platform/sv/Application.h"
#include "platform/sv/Resource.h"

// Shows a plain dialog with a word list and small controls, then a three-page tabbed dialog over
// it. main starts the application and registers the embedded resources before any window is built,
// then posts an event that runs the tabbed dialog once the message loop turns. Layout work follows
// one pattern: controls are filled, sized with a sizer and added to a layout as items attached to
// edges or to other controls. With a file name given, a timer grabs the screen and closes the
// tabbed dialog, and the exit code tells how that went.
extern const TEmbeddedFile kDemoResourceFiles[];
extern const std::size_t kDemoResourceFilesCount;

// The system's font configuration and message bus libraries keep a few
// blocks to the end of the process; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace {

using A = CLayoutAttach;

// The reader handed to RegisterEmbeddedResources; it looks names up in the same table that main
// passes beside it.
std::optional<std::string> ReadDemoFile(std::string_view name) {
    return FindEmbeddedFile(kDemoResourceFiles, kDemoResourceFilesCount, name);
}

// Sizes a control to its text with the given modes.
void Fit(sv::Window* w, int widthMode, int heightMode) {
    // A sizer for one control alone, so no other control influences the size. ArrangeOwnControls
    // instead measures several with one sizer before applying it.
    CCtrlSizer s(widthMode, heightMode);
    s.Measure(w);
    s.Apply();
}

// Both texts hold one byte per accented letter. An escape takes in every hexadecimal digit that
// follows, so a literal is split where the next letter is one: "\xFC" "ber" keeps the b out of the
// escape, while "na\xEFve" needs no split.
struct WordPair {
    const char* english;
    const char* other;
};
constexpr WordPair kWords[] = {
    {"coffee", "caf\xE9"},          {"child", "ni\xF1o"},           {"over", "\xFC" "ber"},
    {"French", "fran\xE7" "ais"},   {"naive", "na\xEFve"},          {"heart", "c\x9C" "ur"},
    {"quotation", "\x93" "citation\x94"}, {"summer", "Sommer"},     {"bread", "p\xE3o"},
    {"island", "\xEEle"},           {"tree", "\xE1rbol"},           {"street", "Stra\xDF" "e"},
    {"water", "\xE1gua"},           {"yes", "s\xEC"},               {"why", "\xBFpor qu\xE9?"},
};
// Taken from the table, so a new pair lengthens the list, its cells and its extent together; the
// 15 pairs here give 15 rows.
constexpr int kRows = int(sizeof(kWords) / sizeof(kWords[0]));

// A two-column list with rows 20 pixels high. That height is written out in the constructor,
// RowCells and Paint, and the three must change together, or the cells no longer lie over the
// text.
class DemoList : public CColumnList {
public:
    DemoList(sv::Window* parent) : CColumnList(parent, 10, 2, false) { Canvas().SetRowHeight(20); }
    int RowCount() const override { return kRows; }
    void RowCells(int row, TCells& cells) const override {
        // The base goes first, so that the two rectangles below replace what it put there. Row 2
        // spans y 40 to 59, and row 3 starts at 60 without overlap.
        CColumnList::RowCells(row, cells);
        cells[0] = sv::Rectangle(2, row * 20, 139, row * 20 + 19);
        cells[1] = sv::Rectangle(142, row * 20, 290, row * 20 + 19);
    }
    void SelectionChanged() override {}
    // Draws all rows whatever rect asks for, which is cheap for so short a table. Text starts four
    // pixels inside each cell: 6 for the cell at 2, and 146 for the cell at 142.
    void Paint(const sv::Rectangle& rect) override {
        CTextCanvas& c = Canvas();
        c.SetHome({6, 2});
        for (int row = 0; row < kRows; ++row) {
            c.MoveToLine(row * 20);
            c.DrawText(CStringDyn(kWords[row].english));
            // The pen is set outright for the second column, so its start does not depend on how
            // wide the first word came out. The 2 added to y matches the home position.
            c.SetPen({146, row * 20 + 2});
            c.DrawText(CStringDyn(kWords[row].other));
            c.AdvanceLine(0);
        }
        // The height covers every row, 15 * 20 = 300, and the width follows the window's current
        // output size.
        c.SetExtent({GetOutputSizePixel().width, kRows * 20});
        CColumnList::Paint(rect);
    }
};

class DemoWindow : public sv::Dialog {
public:
    DemoWindow()
        : sv::Dialog(nullptr, 800), m_list(this), m_bar(this, 11, false), m_split(this, 12), m_progress(this, 13),
          m_translate(this, 14, 820, 821, 822), m_speak(this, 15, 823, 824, 822), m_combo(this, 16),
          m_text(this, 17), m_progressLabel(this, 18), m_layout(this, 10) {
        m_list.AttachScrollBars(nullptr, &m_bar);
        m_combo.SetHistorySize(10);
        // Each run starts and ends on the plain letter with its accented forms between: a, four
        // accented forms, a, then the same for e.
        m_combo.SetAccentSequence("a\xE1\xE0\xE2\xE4" "ae\xE9\xE8\xEA\xEB" "e");
        for (const char* t : {"Translate the whole document", "traducci\xF3n r\xE1pida", "\xAB" "guillemets\xBB"})
            m_combo.AddToHistory(sv::String(t));
        m_combo.SetText("traducci\xF3n r\xE1pida");
        m_progress.SetStepLimit(false);
        m_progress.SetPercent(65);
        m_split.SetLimits(nullptr, 40, 40);
        // The list fills the left side; the rest stands where the resource put it.
        m_layout.AddItem(CLayoutItem(&m_list, 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                                     A::Fixed(kAttachEdge, 12), A::FixedTo(kAttachAfter, &m_split, 6)));
        // Only the left side is set here; the bar otherwise stays put. The list's bottom hangs 6
        // above it, although the list's item was added earlier.
        m_layout.AddItem(CLayoutItem(&m_split, 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                                     A::Fixed(kAttachKeep, 0), A::Fixed(kAttachKeep, 0)));
        // The scroll bar touches the list's right side and shares its top and bottom, so it
        // follows the list's height on each resize.
        m_layout.AddItem(CLayoutItem(&m_bar, 0, A::FixedTo(kAttachAfter, &m_list, 0), A::Fixed(kAttachKeep, 0),
                                     A::FixedTo(kAttachAlign, &m_list, 0), A::FixedTo(kAttachAlign, &m_list, 0)));
        // Done before Place: the width of 16 is kept by the layout, while the height of 10 gives
        // way to the list's top and bottom.
        m_bar.SetSizePixel({16, 10});
        m_layout.Place();
        m_list.UpdateScrollBars();
        m_list.SelectRow(2, false);
    }
    // Same order as in the constructor: the scroll bars are updated after the list has its new
    // size.
    void Resize() override {
        m_layout.Place();
        m_list.UpdateScrollBars();
    }

private:
    DemoList m_list;
    sv::ScrollBar m_bar;
    CSplitBar m_split;
    CProgressBar m_progress;
    CBitmapButton m_translate;
    CBitmapButton m_speak;
    CAccentCombo m_combo;
    sv::FixedText m_text;
    sv::FixedText m_progressLabel;
    // Declared last, so it is destroyed first, while the controls its items point to still exist.
    CDlgLayout m_layout;
};

// The pages of the demonstration's options. Each lays out its controls
// inside the page area, which it keeps as its first item.
class DemoPage : public CTabPage {
public:
    DemoPage(CTabDlgBase* dlg, int16_t id) : CTabPage(dlg, id, 6), m_dlg(dlg) {}

protected:
    // Every side is kept because the dialog's own layout positions this area; a page only attaches
    // its controls to it.
    void AddArea() {
        Layout().AddItem(CLayoutItem(&m_dlg->Placeholder(), 0, A::Fixed(kAttachKeep, 0), A::Fixed(kAttachKeep, 0),
                                     A::Fixed(kAttachKeep, 0), A::Fixed(kAttachKeep, 0)));
    }
    // A label at the top left of the page area, or below another control.
    void AddLabel(sv::Window* label, sv::Window* below) {
        // Text width but edit height, the height mode AddField also uses, so a label and the field
        // aligned with its top match.
        Fit(label, kSizeText, kSizeEdit);
        Layout().AddItem(CLayoutItem(label, 0, A::FixedTo(kAttachInside, &m_dlg->Placeholder(), 16),
                                     A::Fixed(kAttachKeep, 0),
                                     below ? A::FixedTo(kAttachAfter, below, 10)
                                           : A::FixedTo(kAttachInside, &m_dlg->Placeholder(), 18),
                                     A::Fixed(kAttachKeep, 0)));
    }
    // A control to the right of its label, reaching the page's right side.
    void AddField(sv::Window* field, sv::Window* label) {
        // The height found here stays, as the bottom is kept; the width comes from the label on
        // the left and the page area on the right.
        Fit(field, kSizeText, kSizeEdit);
        Layout().AddItem(CLayoutItem(field, 0, A::FixedTo(kAttachAfter, label, 10),
                                     A::FixedTo(kAttachInside, &m_dlg->Placeholder(), 16),
                                     A::FixedTo(kAttachAlign, label, 0), A::Fixed(kAttachKeep, 0)));
    }
    // Not owned. The pages are members of this dialog, so it outlives them.
    CTabDlgBase* m_dlg;
};

// The controls are children of the dialog, not of the page. Load fills them, Arrange sizes and
// attaches them, and Validate checks the rate.
class GeneralPage : public DemoPage {
public:
    GeneralPage(CTabDlgBase* dlg)
        : DemoPage(dlg, 1), m_markerLabel(dlg, 30), m_marker(dlg, 31), m_bell(dlg, 32), m_rateLabel(dlg, 33),
          m_rate(dlg, 34) {}
    void Load() override {
        for (const char* m : {"None", "*", "[]"})
            m_marker.InsertEntry(m);
        m_marker.SetText("[]");
        m_bell.Check(true);
        m_rate.SetRange(1, 9, 0);
        m_rate.SetValue(5);
    }
    void Arrange() override {
        AddArea();
        AddLabel(&m_markerLabel, nullptr);
        AddField(&m_marker, &m_markerLabel);
        Fit(&m_bell, kSizeCheck, kSizeText);
        // A check box carries its own text, so it is attached directly instead of through AddLabel
        // and AddField. It links the column: marker field, then bell 14 below, then the rate label
        // 10 below that.
        Layout().AddItem(CLayoutItem(&m_bell, 0, A::FixedTo(kAttachInside, &Dialog()->Placeholder(), 16),
                                     A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAfter, &m_marker, 14),
                                     A::Fixed(kAttachKeep, 0)));
        AddLabel(&m_rateLabel, &m_bell);
        AddField(&m_rate, &m_rateLabel);
    }
    // Answers the control whose content is invalid, or null when there is nothing to object to.
    sv::Window* Validate() override { return m_rate.GetValue(true) == CNumericEdit::kInvalid ? &m_rate : nullptr; }

private:
    CTabDlgBase* Dialog() { return m_dlg; }
    sv::FixedText m_markerLabel;
    sv::ComboBox m_marker;
    sv::CheckBox m_bell;
    sv::FixedText m_rateLabel;
    CNumericEdit m_rate;
};

class FontsPage : public DemoPage {
public:
    FontsPage(CTabDlgBase* dlg) : DemoPage(dlg, 2), m_label(dlg, 40), m_fonts(dlg, 41) {}
    void Load() override {
        for (const char* f : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Times New Roman", "Garamond"})
            m_fonts.InsertEntry(f);
        m_fonts.SelectEntryPos(0);
    }
    void Arrange() override {
        AddArea();
        AddLabel(&m_label, nullptr);
        // Attached on all four sides, the list takes its size from the page area and needs no Fit.
        Layout().AddItem(CLayoutItem(&m_fonts, 0, A::FixedTo(kAttachInside, &m_dlg->Placeholder(), 16),
                                     A::FixedTo(kAttachInside, &m_dlg->Placeholder(), 16),
                                     A::FixedTo(kAttachAfter, &m_label, 6),
                                     A::FixedTo(kAttachInside, &m_dlg->Placeholder(), 16)));
    }

private:
    sv::FixedText m_label;
    sv::ListBox m_fonts;
};

class SpeechPage : public DemoPage {
public:
    SpeechPage(CTabDlgBase* dlg) : DemoPage(dlg, 3), m_label(dlg, 50), m_volume(dlg, 51) {}
    void Load() override {
        m_volume.SetRange(1, 9, 0);
        m_volume.SetValue(8);
    }
    void Arrange() override {
        AddArea();
        AddLabel(&m_label, nullptr);
        AddField(&m_volume, &m_label);
    }

private:
    sv::FixedText m_label;
    CNumericEdit m_volume;
};

// Pages and tabs are members, built after the base sheet whose page area and layout they rely on.
class DemoOptions : public TabDlgSheet {
public:
    explicit DemoOptions(sv::Window* parent)
        : TabDlgSheet(parent, 810), m_tab1(this, 20), m_tab2(this, 21), m_tab3(this, 22), m_general(this),
          m_fonts(this), m_speech(this) {
        // The order counts: Load fills the controls before Arrange measures them, and
        // ArrangeOwnControls places the page area before the pages attach to it. SelectTab comes
        // last, when all pages are known.
        CTabPage* pages[] = {&m_general, &m_fonts, &m_speech};
        for (CTabPage* p : pages)
            p->Load();
        ArrangeOwnControls();
        for (CTabPage* p : pages)
            p->Arrange();
        AddPage(&m_general, &m_tab1);
        AddPage(&m_fonts, &m_tab2);
        AddPage(&m_speech, &m_tab3);
        SelectTab(&m_tab1);
    }

private:
    void ArrangeOwnControls() {
        CCtrlSizer tabs(kSizeButton, kSizeButton);
        for (CTabControl* t : {&m_tab1, &m_tab2, &m_tab3})
            tabs.Measure(t);
        // A lower limit for the width the three tabs share, set before Apply puts it into effect.
        tabs.m_minWidth = 96;
        tabs.Apply();
        CCtrlSizer buttons(kSizeButton, kSizeButton);
        for (sv::Window* b : {static_cast<sv::Window*>(&m_cancel), static_cast<sv::Window*>(&m_save),
                              static_cast<sv::Window*>(&m_help)})
            buttons.Measure(b);
        buttons.Apply();
        Fit(&m_defaultBox, kSizeCheck, kSizeButton);
        CDlgLayout& l = Layout();
        l.AddItem(CLayoutItem(&m_tab1, 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                              A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_tab2, 0, A::FixedTo(kAttachAfter, &m_tab1, 0), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAlign, &m_tab1, 0), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_tab3, 0, A::FixedTo(kAttachAfter, &m_tab2, 0), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAlign, &m_tab1, 0), A::Fixed(kAttachKeep, 0)));
        // Help anchors the bottom row in the right corner. Cancel ends 8 before it and Save 8
        // before Cancel, so they read Save, Cancel, Help from left to right.
        l.AddItem(CLayoutItem(&m_help, 0, A::Fixed(kAttachKeep, 0), A::Fixed(kAttachEdge, 12),
                              A::Fixed(kAttachKeep, 0), A::Fixed(kAttachEdge, 12)));
        l.AddItem(CLayoutItem(&m_cancel, 0, A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAfter, &m_help, 8),
                              A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAlign, &m_help, 0)));
        l.AddItem(CLayoutItem(&m_save, 0, A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAfter, &m_cancel, 8),
                              A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAlign, &m_help, 0)));
        l.AddItem(CLayoutItem(&m_defaultBox, 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                              A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAlign, &m_help, 0)));
        // The page area takes what is left: directly under the tabs, 12 from both sides and 12
        // above the buttons.
        l.AddItem(CLayoutItem(&Placeholder(), 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachEdge, 12),
                              A::FixedTo(kAttachAfter, &m_tab1, 0), A::FixedTo(kAttachAfter, &m_help, 12)));
        l.Place();
        l.ComputeMinSize();
    }
    // The dialog's own layout goes first, since the page attaches to the area it moves. Only the
    // page with the selected tab is shown again, and the area itself, used for its geometry, is
    // hidden before the frame is drawn.
    void Resize() override {
        Layout().Place();
        for (int i = 0; i < PageCount(); ++i)
            if (Tab(i)->IsSelected())
                Page(i)->Show();
        Placeholder().Hide();
        DrawSelectedTabFrame();
    }

    CTabControl m_tab1, m_tab2, m_tab3;
    GeneralPage m_general;
    FontsPage m_fonts;
    SpeechPage m_speech;
};

} // namespace

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    // Stopping one short of the end guarantees a name after the option; a last "--screenshot"
    // without one is ignored and the demo runs until closed. If the option is repeated, the last
    // name wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0)
            screenshot = argv[i + 1];

    if (!StartDemoApplication(argc, argv))
        return 2;
    std::string error;
    // Comes before the first window, because the dialogs and their controls are built from
    // resource numbers such as 800 and 810.
    if (!RegisterEmbeddedResources(kDemoResourceFiles, kDemoResourceFilesCount, ReadDemoFile, &error)) {
        std::fprintf(stderr, "demo resources: %s\n", error.c_str());
        return 2;
    }
    InstallMessageOutput();

    DemoWindow window;
    sv::Application::SetAppWindow(&window);
    window.SetPosPixel({8, 8});
    window.Show();

    // This and the timer live in main because the handlers below capture them by reference and run
    // inside the message loop.
    int result = 0;
    CSettledTimer grab;
    // Posted, so the tabbed dialog's own loop runs inside Application::Execute and the Quit after
    // it has a running loop to end.
    window.PostUserEvent([&] {
        DemoOptions options(&window);
        options.SetPosPixel({360, 260});
        if (screenshot) {
            grab.SetTimeoutHdl([&] {
                const sv::Bitmap shot = sv::Application::GrabScreen();
                // Saved before it is judged, so a picture that fails the check is still there to
                // look at.
                if (!shot.SavePng(screenshot)) {
                    std::fprintf(stderr, "could not write %s\n", screenshot);
                    result = 1;
                } else if (!ScreenshotLooksRight(shot, 16, true)) {
                    std::fprintf(stderr, "the screenshot looks blank\n");
                    result = 1;
                }
                // Reached after success and failure alike; without it a failed grab would leave
                // the dialog waiting for a user.
                options.EndDialog(sv::ret::kCancel);
            });
            grab.Start();
        }
        options.Execute();
        sv::Application::Quit();
    });
    sv::Application::Execute();
    return result;
}
