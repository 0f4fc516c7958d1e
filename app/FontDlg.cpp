/*
 * Lets the user edit one font, kept in m_choice, through lists and check boxes, and draws a sample
 * of it after each change. The constructor fills the lists, attaches the handlers, lays out the
 * controls and only then shows the font it was given. A new face refills the size list, and that
 * in turn tests which styles the face can show. Ending the dialog only returns 1 or 0; the font
 * and its change flags stay in m_choice for the caller to read. The free functions convert between
 * points, pixels, list positions and colour numbers.
 */
#include "app/FontDlg.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include "app/CtrlSizer.h"
#include "app/ResourceIds.h"
#include "platform/sv/Resource.h"

namespace {
using A = CLayoutAttach;

// List position to colour number: the system colours, each text colour
// before its background, then the sixteen plain ones.
constexpr std::array<uint16_t, kFontColorCount> kColorNumbers = {
    sv::kColWindowText, sv::kColWindow, sv::kColHighlightText, sv::kColHighlight, sv::kColMenuText,
    sv::kColMenu, sv::kColTitleBar, sv::kColDisabledText, sv::kColDialog, sv::kColFace, sv::kColLight,
    sv::kColShadow, sv::kColBlack, sv::kColGray, sv::kColLightGray, sv::kColWhite, sv::kColRed,
    sv::kColLightRed, sv::kColGreen, sv::kColLightGreen, sv::kColBlue, sv::kColLightBlue, sv::kColCyan,
    sv::kColLightCyan, sv::kColMagenta, sv::kColLightMagenta, sv::kColYellow, sv::kColBrown,
};
// The colour names are the string resources from this number on.
// Measured to see whether a face draws bold and italic as it measures.
constexpr const char* kStyleSample = "aAbBWw";

// Whether the sample is as wide as its letters measured one by one. Widths
// come in whole pixels, each rounded: the whole may differ from the sum by
// up to a pixel per letter without the face drawing otherwise than it
// measures.
bool WidthsAgree(const sv::Font& font) {
    const sv::String sample = kStyleSample;
    int32_t sum = 0;
    for (char c : sample)
        sum += sv::GetTextSize(font, sv::String(1, c)).width;
    const int32_t whole = sv::GetTextSize(font, sample).width;
    // The allowance is one pixel per letter, so 6 for this sample: a sum of 40 agrees with a whole
    // of 46 but not with 47.
    return std::abs(whole - sum) <= int32_t(sample.size());
}

// Half of ppi is added to round to the nearest point: 16 pixels at 96 ppi give (1152 + 48) / 96 =
// 12. Without a usable resolution the pixel count is returned as it is, which also avoids dividing
// by zero.
int32_t PixelsToPoints(int32_t pixels, int32_t ppi) { return ppi > 0 ? (pixels * 72 + ppi / 2) / ppi : pixels; }
} // namespace

// An empty face name counts as scalable, so a font without a name still gets the standard list of
// 19 sizes.
std::vector<int16_t> FontPointSizes(const sv::String& face) {
    if (face.empty() || sv::IsScalableFont(face)) {
        std::vector<int16_t> sizes;
        for (int16_t p = 9; p <= 24; ++p)
            sizes.push_back(p);
        for (int16_t p : {36, 42, 48})
            sizes.push_back(p);
        return sizes;
    }
    // The set drops duplicates and sorts upwards, the order FontSizeIndex depends on. The bounds
    // below keep out zero and negative sizes and make the cast to 16 bits lossless.
    std::set<int16_t> distinct;
    for (int32_t s : sv::GetFontSizes(face))
        if (s > 0 && s < 1000)
            distinct.insert(int16_t(s));
    return std::vector<int16_t>(distinct.begin(), distinct.end());
}

// The 36 is half of 72 and rounds to the nearest pixel: 12 points at 96 ppi give 1188 / 72 = 16,
// which PixelsToPoints turns back into 12.
int32_t PointsToPixels(int32_t points, int32_t ppi) { return (ppi * points + 36) / 72; }

// The last entry that fits wins, so the list must ascend. In the standard list 30 points give
// position 15, the size 24; 5 points fit nowhere and give position 0, the size 9.
int FontSizeIndex(const std::vector<int16_t>& sizes, int32_t points) {
    if (sizes.empty())
        return -1;
    int best = 0;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] <= points)
            best = int(i);
    return best;
}

// A position outside the table falls back to the first entry, the window text colour.
uint16_t FontColorNumber(int position) {
    return position >= 0 && position < kFontColorCount ? kColorNumbers[size_t(position)] : kColorNumbers[0];
}

int FontColorPosition(uint16_t number) {
    for (int i = 0; i < kFontColorCount; ++i)
        if (kColorNumbers[size_t(i)] == number)
            return i;
    return 0;
}

// The sample's wording comes from the control's definition in the dialog resource, so it can be
// changed there without touching the code.
CFontSample::CFontSample(sv::Window* dialog, uint16_t resourceId) : sv::Control(dialog, resourceId) {
    SetBackground(sv::Color(sv::kColWhite));
    if (const sv::ControlDef* def = sv::FindControl(dialog->GetResourceId(), resourceId))
        SetText(def->text);
}

void CFontSample::SetSampleFont(const sv::Font& font) {
    m_font = font;
    // Aligned at the top, the text hangs down from the point Paint draws it at, whatever the
    // font's height. Transparent drawing leaves the white background visible behind the letters.
    m_font.SetAlign(sv::kAlignTop);
    m_font.SetTransparent(true);
    Invalidate();
}

void CFontSample::Paint(const sv::Rectangle&) {
    SetFont(m_font);
    DrawText({3, 3}, GetText());
}

CFontDlg::CFontDlg(sv::Window* parent, uint16_t resourceId, const sv::Font& font)
    : CModalDlgBase(parent, resourceId), m_nameLabel(this, ctl::font::kNameLabel),
      m_names(this, ctl::font::kNames), m_sizeLabel(this, ctl::font::kSizeLabel),
      m_sizes(this, ctl::font::kSizes), m_style(this, ctl::font::kStyle),
      m_italic(this, ctl::font::kItalic), m_bold(this, ctl::font::kBold),
      m_colorLabel(this, ctl::font::kColorLabel), m_colors(this, ctl::font::kColors),
      m_sample(this, ctl::font::kSample), m_ok(this, ctl::font::kOk),
      m_cancel(this, ctl::font::kCancel), m_defaults(this, ctl::font::kDefaults),
      m_ppi(sv::GetScreenPpiY()), m_layout(this, 20) {
    SetDefaultButton(&m_ok);
    for (const sv::String& name : sv::GetFontNames())
        m_names.InsertEntry(name);
    // Entry i must carry the name of kColorNumbers[i], because ColorChosen turns the position back
    // into a number through that table. The string resources therefore have to follow one another
    // in the table's order.
    for (int i = 0; i < kFontColorCount; ++i)
        m_colors.InsertEntry(sv::ResString(uint16_t(str::kColorWindowText + i)));
    m_names.SetSelectHdl([this](sv::Window*) { NameChosen(); });
    m_sizes.SetSelectHdl([this](sv::Window*) { SizeChosen(); });
    m_colors.SetSelectHdl([this](sv::Window*) { ColorChosen(); });
    m_italic.SetClickHdl([this](sv::Window*) { StyleChanged(); });
    m_bold.SetClickHdl([this](sv::Window*) { StyleChanged(); });
    m_names.SetDoubleClickHdl([this](sv::Window*) { EndDialog(1); });
    m_sizes.SetDoubleClickHdl([this](sv::Window*) { EndDialog(1); });
    m_ok.SetClickHdl([this](sv::Window*) { EndDialog(1); });
    m_cancel.SetClickHdl([this](sv::Window*) { EndDialog(0); });
    Arrange();
    // This comes last because it selects entries in lists that must already be filled.
    ShowFont(font);
}

// Sizes come first and places second: most items attach only one side in each direction and take
// the other from the size the control already has. Each item refers to controls placed before it,
// starting from the name label.
void CFontDlg::Arrange() {
    CCtrlSizer buttons(kSizeButton, kSizeButton);
    for (sv::Window* b : {static_cast<sv::Window*>(&m_ok), static_cast<sv::Window*>(&m_cancel),
                          static_cast<sv::Window*>(&m_defaults)})
        buttons.Measure(b);
    buttons.m_minWidth = 80;
    buttons.Apply();
    CCtrlSizer labels(kSizeText, kSizeText);
    for (sv::Window* l : {&m_nameLabel, &m_sizeLabel, &m_colorLabel}) {
        DropMnemonic(l);
        labels.Measure(l);
    }
    labels.Apply();
    CCtrlSizer boxes(kSizeCheck, kSizeText);
    boxes.Measure(&m_italic);
    boxes.Measure(&m_bold);
    boxes.Apply();
    m_names.SetSizePixel({200, 150});
    m_sizes.SetSizePixel({64, 150});
    m_style.SetSizePixel({150, 80});
    m_colors.SetSizePixel({150, 70});
    // Only the height matters here; the layout stretches the sample from the left edge of the
    // names to the right edge of the colours.
    m_sample.SetSizePixel({m_sample.GetSizePixel().width, 64});

    auto item = [this](sv::Window* w, const A& l, const A& r, const A& t, const A& b) {
        m_layout.AddItem(CLayoutItem(w, 0, l, r, t, b));
    };
    const A keep = A::Fixed(kAttachKeep, 0);
    item(&m_nameLabel, A::Fixed(kAttachEdge, 12), keep, A::Fixed(kAttachEdge, 12), keep);
    item(&m_names, A::FixedTo(kAttachAlign, &m_nameLabel, 0), keep, A::FixedTo(kAttachAfter, &m_nameLabel, 4), keep);
    item(&m_sizeLabel, A::FixedTo(kAttachAfter, &m_names, 12), keep, A::FixedTo(kAttachAlign, &m_nameLabel, 0), keep);
    item(&m_sizes, A::FixedTo(kAttachAlign, &m_sizeLabel, 0), keep, A::FixedTo(kAttachAlign, &m_names, 0),
         A::FixedTo(kAttachAlign, &m_names, 0));
    item(&m_style, A::FixedTo(kAttachAfter, &m_sizes, 12), keep, A::FixedTo(kAttachAlign, &m_nameLabel, 0), keep);
    item(&m_italic, A::FixedTo(kAttachInside, &m_style, 12), keep, A::FixedTo(kAttachInside, &m_style, 24), keep);
    item(&m_bold, A::FixedTo(kAttachAlign, &m_italic, 0), keep, A::FixedTo(kAttachAfter, &m_italic, 6), keep);
    item(&m_colorLabel, A::FixedTo(kAttachAlign, &m_style, 0), keep, A::FixedTo(kAttachAfter, &m_style, 8), keep);
    item(&m_colors, A::FixedTo(kAttachAlign, &m_style, 0), keep, A::FixedTo(kAttachAfter, &m_colorLabel, 4),
         A::FixedTo(kAttachAlign, &m_names, 0));
    item(&m_sample, A::FixedTo(kAttachAlign, &m_names, 0), A::FixedTo(kAttachAlign, &m_colors, 0),
         A::FixedTo(kAttachAfter, &m_names, 12), keep);
    // The button row is built from the right: Defaults ends flush with the colour list, Cancel
    // goes to its left, and OK to the left of Cancel.
    item(&m_defaults, keep, A::FixedTo(kAttachAlign, &m_colors, 0), A::FixedTo(kAttachAfter, &m_sample, 12), keep);
    item(&m_cancel, keep, A::FixedTo(kAttachAfter, &m_defaults, 8), A::FixedTo(kAttachAlign, &m_defaults, 0), keep);
    item(&m_ok, keep, A::FixedTo(kAttachAfter, &m_cancel, 8), A::FixedTo(kAttachAlign, &m_defaults, 0), keep);
    m_layout.LinkItems();
    m_layout.Place();
    SetOutputSizePixel(m_layout.GetExtent());
}

// A resize moves nothing. Arrange places the controls once and sizes the dialog to their extent.
void CFontDlg::Resize() {}

void CFontDlg::ShowFont(const sv::Font& font) {
    // The font is stored first because the size list, the style test and the boxes below all read
    // it from m_choice.
    m_choice.font = font;
    const uint16_t pos = font.GetName().empty() ? sv::kListNotFound : m_names.GetEntryPos(font.GetName());
    if (pos != sv::kListNotFound)
        m_names.SelectEntryPos(pos);
    else if (m_names.GetSelectEntryPos() != sv::kListNotFound)
        m_names.SelectEntryPos(m_names.GetSelectEntryPos(), false);
    FillSizes();
    // A height of 0 means that no size is set, so the size list shows no selection.
    if (font.GetSize().height == 0 && m_sizes.GetSelectEntryPos() != sv::kListNotFound)
        m_sizes.SelectEntryPos(m_sizes.GetSelectEntryPos(), false);
    m_colors.SelectEntryPos(uint16_t(FontColorPosition(font.GetColor().GetName())));
    // The face's style test may have changed the font; show it as it is.
    ShowStyle();
    // Showing a font is not a change by the user, even when the style test has just taken bold or
    // italic away from it.
    m_choice.ClearFlags();
    UpdateSample();
}

// The list box and m_sizeList are filled in step, so that SizeChosen can use an entry's position
// as an index. The font keeps its own height when no entry matches: 40 pixels at 96 ppi are 30
// points, which selects 24 in the standard list but leaves the height at 40.
void CFontDlg::FillSizes() {
    m_sizes.Clear();
    m_sizeList = FontPointSizes(m_choice.font.GetName());
    for (int16_t p : m_sizeList)
        m_sizes.InsertEntry(std::to_string(p));
    if (m_choice.font.GetSize().height > 0) {
        const int i = FontSizeIndex(m_sizeList, PixelsToPoints(m_choice.font.GetSize().height, m_ppi));
        if (i >= 0)
            m_sizes.SelectEntryPos(uint16_t(i));
    }
    TestStyles();
}

// The styles are tried on a copy, bold with italic first and then bold alone. If the first test
// passes both boxes are enabled, if only the second passes just bold is, and otherwise neither. A
// style whose box is disabled is also removed from the chosen font, and the boxes are then checked
// to match.
void CFontDlg::TestStyles() {
    sv::Font test = m_choice.font;
    test.SetWeight(sv::kWeightBold);
    test.SetItalic(true);
    if (WidthsAgree(test)) {
        m_bold.Enable();
        m_italic.Enable();
    } else {
        test.SetItalic(false);
        if (WidthsAgree(test)) {
            m_bold.Enable();
            m_italic.Disable();
            m_choice.font.SetItalic(false);
        } else {
            m_bold.Disable();
            m_italic.Disable();
            m_choice.font.SetWeight(sv::kWeightNormal);
            m_choice.font.SetItalic(false);
        }
    }
    ShowStyle();
}

void CFontDlg::ShowStyle() {
    // Weights above bold also count as bold.
    m_bold.Check(m_choice.font.GetWeight() >= sv::kWeightBold);
    m_italic.Check(m_choice.font.IsItalic());
}

void CFontDlg::UpdateSample() { m_sample.SetSampleFont(m_choice.font); }

void CFontDlg::NameChosen() {
    const uint16_t pos = m_names.GetSelectEntryPos();
    if (pos == sv::kListNotFound)
        return;
    sv::Font f = m_choice.font;
    f.SetName(m_names.GetEntry(pos));
    m_choice.font = f;
    // The new name must be in m_choice before this call, since both the sizes and the style test
    // depend on the face. The point size selected may differ from before, but the font's height is
    // not touched.
    FillSizes();
    m_choice.nameChanged = true;
    UpdateSample();
}

void CFontDlg::SizeChosen() {
    const uint16_t pos = m_sizes.GetSelectEntryPos();
    // The second test keeps the position within m_sizeList, which is indexed just below.
    if (pos == sv::kListNotFound || pos >= m_sizeList.size())
        return;
    m_choice.font.SetSize(sv::Size{0, PointsToPixels(m_sizeList[pos], m_ppi)});
    m_choice.sizeChanged = true;
    UpdateSample();
}

void CFontDlg::ColorChosen() {
    const uint16_t pos = m_colors.GetSelectEntryPos();
    if (pos == sv::kListNotFound)
        return;
    m_choice.font.SetColor(sv::Color(sv::ColorName(FontColorNumber(pos))));
    m_choice.colorChanged = true;
    UpdateSample();
}

// One handler serves both boxes: it reads both and sets both flags, so a click on either passes
// weight and italic on together.
void CFontDlg::StyleChanged() {
    m_choice.font.SetWeight(m_bold.IsChecked() ? sv::kWeightBold : sv::kWeightNormal);
    m_choice.font.SetItalic(m_italic.IsChecked());
    m_choice.weightChanged = true;
    m_choice.italicChanged = true;
    UpdateSample();
}
