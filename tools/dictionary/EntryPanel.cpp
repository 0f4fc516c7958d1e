/*
 * Shows the result of a dictionary lookup in a panel, as a bulleted list of entries or, in its
 * place, the entry editor. SetEntries takes the result; for a compound word it first fills a strip
 * of word parts on top, and the selected part decides what ShowSelectedPart loads below. Drawing
 * also records where each row was drawn, and marking or clicking a row needs those rectangles, so
 * the list is drawn once while being filled. The result and the translator are held as pointers
 * that must stay valid while the panel uses them.
 */
#include "tools/dictionary/EntryPanel.h"

#include <algorithm>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "core/Str16.h"
#include "engine/EngineApi.h"
#include "model/TransUnitHandle.h"
#include "tools/dictionary/EntryEditor.h"
#include "tools/dictionary/EntryNodes.h"

namespace {

constexpr int32_t kBullet = 16;

enum { kSquare, kDiamond, kCircle };

// Side 0 is the source and 1 the target; units and word parts count from 1.
CNodeRef SideRef(int16_t side, int16_t trans, int16_t pair = 0) {
    CNodeRef ref;
    ref.side = side;
    ref.trans = trans;
    ref.pair = pair;
    return ref;
}

CStringDyn PofSName(const CXlatorHandle* handle, uint8_t code) {
    if (handle == nullptr || handle->IsEmpty()) return CStringDyn();
    return handle->Engine()->PofSNames(handle->SessionId(), code).first;
}

// The label of a noun's gender from its attributes; empty when it has none.
CStringDyn GenderLabelOf(const CLiteralWordHandle& word, bool withNeuter) {
    const CNamedAttrList attrs = word.Attributes().Union(word.DictAttributes());
    struct TGender {
        const char* name;
        uint16_t text;
    };
    // The first match wins, so BothGenders has to come before the single genders: a word that has
    // both BothGenders and Masculine gets the label of the former.
    static constexpr TGender kGenders[] = {{"BothGenders", str::kBothGenders},
                                           {"Masculine", str::kMasculine},
                                           {"Feminine", str::kFeminine},
                                           {"Neuter", str::kNeuter}};
    for (const TGender& g : kGenders) {
        if (!withNeuter && g.text == str::kNeuter) continue;
        if (attrs.Has(g.name)) return ResText(g.text);
    }
    return CStringDyn();
}

// Draws a bullet at the canvas pen and moves the pen after it.
void DrawBullet(CTextCanvas& canvas, int kind, int32_t height) {
    sv::Window* w = canvas.Window();
    const sv::Point p = canvas.GetPen();
    // Centres a shape 12 high in the line: a line of 18 leaves 3 above. In a lower line the shape
    // starts at the line's top, not above it.
    const int32_t top = p.y + std::max(0, (height - 12) / 2);
    w->SetLineColor(sv::Color(sv::kColBlack));
    if (kind == kSquare) {
        w->SetFillColor(sv::Color(sv::kColBlue));
        w->DrawRect(sv::Rectangle({p.x + 2, top}, sv::Size{11, 11}));
    } else if (kind == kDiamond) {
        w->DrawPolyLine({{p.x + 7, top}, {p.x + 13, top + 6}, {p.x + 7, top + 12}, {p.x + 1, top + 6}, {p.x + 7, top}});
    } else {
        w->DrawPolyLine({{p.x + 4, top}, {p.x + 10, top}, {p.x + 12, top + 2}, {p.x + 12, top + 9}, {p.x + 10, top + 11},
                         {p.x + 4, top + 11}, {p.x + 2, top + 9}, {p.x + 2, top + 2}, {p.x + 4, top}});
    }
    canvas.SetPen({p.x + kBullet + 4, p.y});
}

// Draws the text at the pen; answers its rectangle.
sv::Rectangle DrawPiece(CTextCanvas& canvas, const CStringDyn& text) {
    const sv::Point p = canvas.GetPen();
    const sv::Size size = canvas.DrawText(text);
    return sv::Rectangle(p, sv::Size{std::max<int32_t>(size.width, 2), std::max<int32_t>(size.height, 2)});
}

// Notes the line's width before the pen goes back to x 0. The caller's y and width run through a
// whole drawing and end up as the canvas extent.
void NewLine(CTextCanvas& canvas, int32_t unit, int32_t& y, int32_t& width) {
    width = std::max(width, canvas.GetPen().x);
    y += unit;
    canvas.SetPen({0, y});
}

} // namespace

// Trims last, because removing an asterisk can expose a blank: "ab *" gives "ab".
CStringDyn CleanEntryWord(const CStringDyn& text) {
    CStringDyn result;
    for (uint16_t i = 0; i < text.Length(); ++i)
        if (text[i] != '*') result += text[i];
    return Trimmed(result);
}

// ---- compound view ----

CCompoundView::CCompoundView(sv::Window* parent, uint16_t id, CEntryPanel& panel)
    : CColumnList(parent, id, 2, true), m_panel(panel) {}

void CCompoundView::Clear() {
    m_parts.clear();
    m_label = CStringDyn();
    m_headword = CStringDyn();
}

// Reads the first item only and adds its parts in order, so row n stands for part n + 1, as
// ShowSelectedPart assumes. A null or empty result leaves the view cleared.
void CCompoundView::Fill(const CNodeWordArray* result, const CXlatorHandle* handle) {
    Clear();
    Canvas().ScrollTo({0, 0});
    if (result == nullptr || result->GetCount() == 0) return;
    const CNodeWord& word = result->GetAt(0);
    const int32_t count = word.Candidate(0).PartCount();
    for (int32_t part = 1; part <= count; ++part) {
        TCompoundPart p;
        p.sourceText = word.GetLexWord(SideRef(0, 1, int16_t(part))).Root();
        p.targetText = word.GetLexWord(SideRef(1, 1, int16_t(part))).Root();
        if (part == 1) m_headword = word.GetLexWord(SideRef(0, 1, 1)).Text();
        // The last part alone supplies the label, with the gender added for part-of-speech code 1;
        // neuter is not shown.
        if (part == count) {
            const CLiteralWordHandle last = word.GetLexWord(SideRef(0, 1, int16_t(part)));
            m_label = PofSName(handle, last.PofS());
            if (last.PofS() == 1) {
                const CStringDyn gender = GenderLabelOf(last, false);
                if (!gender.IsEmpty()) m_label += CStringDyn("  ") + gender;
            }
        }
        m_parts.push_back(p);
    }
}

// Each row is one word part, whose two cells are its source piece in the first line and its target
// piece in the third. The rectangles come from the last Paint.
void CCompoundView::RowCells(int row, TCells& cells) const {
    cells.fill(sv::Rectangle());
    if (row < 0 || row >= RowCount()) return;
    cells[0] = m_parts[size_t(row)].source;
    cells[1] = m_parts[size_t(row)].target;
}

// True makes the panel report the change; SetEntries passes false when it selects the first part
// itself.
void CCompoundView::SelectionChanged() { m_panel.ShowSelectedPart(true); }

bool CCompoundView::HandleCommand(uint16_t id) {
    if (m_parts.empty()) return false;
    if (id == cmd::kNextPart) SelectRow(std::min(CurrentRow() + 1, RowCount() - 1), true);
    else if (id == cmd::kPreviousPart) SelectRow(std::max(CurrentRow() - 1, 0), true);
    else return false;
    return true;
}

// Draws three lines, the source parts, the label and the target parts, with "-" between parts. The
// base class paints last, when the rectangles are up to date.
void CCompoundView::Paint(const sv::Rectangle& rect) {
    CTextCanvas& canvas = Canvas();
    SetFont(sv::GetAppFont());
    const int32_t unit = m_panel.LineUnit();
    int32_t y = 0, width = 0;
    canvas.SetPen({0, 0});
    DrawBullet(canvas, kSquare, unit);
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (i > 0) canvas.DrawText("-");
        m_parts[i].source = DrawPiece(canvas, m_parts[i].sourceText);
    }
    NewLine(canvas, unit, y, width);
    canvas.SetPen({2 * unit, y});
    DrawBullet(canvas, kDiamond, unit);
    canvas.DrawText(m_label);
    NewLine(canvas, unit, y, width);
    canvas.SetPen({4 * unit, y});
    DrawBullet(canvas, kCircle, unit);
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (i > 0) canvas.DrawText("-");
        m_parts[i].target = DrawPiece(canvas, m_parts[i].targetText);
    }
    NewLine(canvas, unit, y, width);
    canvas.SetExtent({width, y});
    CColumnList::Paint(rect);
}

// ---- entry list ----

CEntryListView::CEntryListView(sv::Window* parent, uint16_t id, CEntryPanel& panel)
    : CColumnList(parent, id, 1, true), m_panel(panel) {}

// Turns each unit of each item into a section plus its rows: kind 1 for a header, kind 3 for a
// source or target text. Item 0 is the word and later ones are phrases. A word with two units of
// one root gives the rows header, target, target; a phrase unit adds a source and a target row
// that share one section index.
void CEntryListView::Fill(const CNodeWordArray* result, const CNodeRef& ref, const CStringDyn& preWord,
                          uint8_t prePofS) {
    m_rows.clear();
    m_sections.clear();
    Canvas().ScrollTo({0, 0});
    int current = -1;
    m_panel.SetShowEntries(false);
    CStringDyn headword;
    const CXlatorHandle* handle = m_panel.Translator();
    const uint32_t items = result != nullptr ? result->GetCount() : 0;
    for (uint32_t k = 0; k < items; ++k) {
        const CNodeWord& word = result->GetAt(k);
        const bool phrase = k >= 1;
        CStringDyn previousRoot;
        const int32_t units = word.PairCount(ref);
        for (int32_t c = 1; c <= units; ++c) {
            m_panel.SetShowEntries(true);
            CNodeRef source = ref, target = ref;
            source.side = 0;
            target.side = 1;
            source.trans = target.trans = int16_t(c);
            const CLiteralWordHandle sw = word.GetLexWord(source);
            const CLiteralWordHandle tw = word.GetLexWord(target);
            if (headword.IsEmpty()) headword = sw.Text();
            TEntrySection section;
            section.unit = c;
            section.headword = headword;
            section.sourceRoot = sw.Root();
            section.sourcePofS = sw.PofS();
            section.pofsName = PofSName(handle, section.sourcePofS);
            if (section.sourcePofS == 1) section.label = GenderLabelOf(sw, true);
            section.targetPofS = tw.PofS();
            section.targetRoot = tw.Root();
            section.phrase = phrase;
            section.note = sw.ExtraText();
            // Shows the headword behind a differing root: label "Masculine" and headword "x" give
            // "Masculine (x)", an empty label gives "(x)".
            if (!(headword == section.sourceRoot) && !phrase)
                section.label += (section.label.IsEmpty() ? CStringDyn("(") : CStringDyn(" (")) + headword + ")";
            const int sectionIndex = int(m_sections.size());
            // A header opens when the root changes within an item. Items from the second phrase on
            // open none, so their rows continue under the phrase heading already there.
            if (!(section.sourceRoot == previousRoot) && k <= 1) {
                m_rows.push_back({sv::Rectangle(), section.sourceRoot, 1, sectionIndex});
                previousRoot = section.sourceRoot;
            }
            if (phrase) m_rows.push_back({sv::Rectangle(), section.sourceRoot, 3, sectionIndex});
            if (preWord.IsEmpty()) {
                if (current < 0) current = 1;
            } else if (preWord == section.targetRoot && prePofS == section.targetPofS) {
                // This is the index of the row about to be added. A later match replaces an
                // earlier one; without a match nothing is selected.
                current = int(m_rows.size());
            }
            m_rows.push_back({sv::Rectangle(), section.targetRoot, 3, sectionIndex});
            m_sections.push_back(section);
        }
    }
    if (m_sections.empty()) {
        TEntrySection empty;
        empty.headword = preWord;
        empty.sourceRoot = preWord;
        m_sections.push_back(empty);
    }
    // The rows' rectangles exist once drawn: draw now so that the current
    // row can be marked and clicked at once.
    DrawContents();
    SelectRow(current < int(m_rows.size()) ? current : -1, false);
    Invalidate();
}

void CEntryListView::RowCell(int row, sv::Rectangle& cell) const {
    cell = row >= 0 && row < RowCount() ? m_rows[size_t(row)].rect : sv::Rectangle();
}

void CEntryListView::SelectionChanged() {
    if (m_panel.m_selectionChanged) m_panel.m_selectionChanged();
}

void CEntryListView::RowDoubleClicked() {
    if (m_panel.m_rowActivated) m_panel.m_rowActivated();
}

// Lays out, draws and stores the rows' rectangles in one pass; Fill calls it to get the
// rectangles, Paint to show the rows.
void CEntryListView::DrawContents() {
    CTextCanvas& canvas = Canvas();
    SetFont(sv::GetAppFont());
    const int32_t unit = m_panel.LineUnit();
    int32_t y = 0, width = 0;
    canvas.SetPen({0, 0});
    if (!m_panel.ShowsEntries()) {
        if (m_notFoundLines && !m_sections.empty()) {
            DrawBullet(canvas, kSquare, unit);
            canvas.DrawText(m_sections[0].headword);
            NewLine(canvas, unit, y, width);
            canvas.SetPen({2 * unit, y});
            DrawBullet(canvas, kDiamond, unit);
            canvas.DrawText(ResText(str::kWordNotInDictionary));
            NewLine(canvas, unit, y, width);
            canvas.SetPen({4 * unit, y});
            DrawBullet(canvas, kCircle, unit);
            canvas.DrawText(m_sections[0].headword);
            NewLine(canvas, unit, y, width);
        }
        canvas.SetExtent({width, y});
        return;
    }
    // No part-of-speech code equals -1, so the first row after a header starts a new
    // part-of-speech line. For phrases, j tells which half comes next: 0 the source, 1 the target.
    int currentPofS = -1;
    int j = 0;
    for (TEntryRow& row : m_rows) {
        const TEntrySection& section = m_sections[size_t(row.section)];
        if (row.kind == 1) {
            canvas.SetPen({0, y});
            DrawBullet(canvas, kSquare, unit);
            if (section.phrase) {
                canvas.DrawText(ResText(str::kPhrases));
                row.rect = sv::Rectangle();
            } else {
                row.rect = DrawPiece(canvas, row.text);
            }
            NewLine(canvas, unit, y, width);
            currentPofS = -1;
            j = 0;
            continue;
        }
        // Neighbouring sections with the same code share one line, which carries the label of the
        // first.
        if (section.sourcePofS != currentPofS) {
            canvas.SetPen({2 * unit, y});
            DrawBullet(canvas, kDiamond, unit);
            CStringDyn line = section.pofsName;
            if (!section.label.IsEmpty()) line += CStringDyn(" ") + section.label;
            canvas.DrawText(line);
            NewLine(canvas, unit, y, width);
            j = 0;
            currentPofS = section.sourcePofS;
        }
        // Set while a phrase line waits for its second half. The source row draws a bullet and its
        // text and leaves the line open with j at 1; the target row adds " : " and its text, sets
        // j back to 0 and ends the line.
        bool open = false;
        const bool clickable = !section.phrase || m_phraseRowsSelectable;
        if (!section.phrase || j == 0) {
            canvas.SetPen({4 * unit, y});
            DrawBullet(canvas, kCircle, unit);
            const sv::Rectangle r = DrawPiece(canvas, row.text);
            row.rect = clickable ? r : sv::Rectangle();
            ++j;
            open = section.phrase;
        } else {
            canvas.DrawText(" : ");
            const sv::Rectangle r = DrawPiece(canvas, row.text);
            row.rect = clickable ? r : sv::Rectangle();
            j = 0;
        }
        if (!open && section.note.Length() > 1) canvas.DrawText(CStringDyn(" (") + section.note + ")");
        if (!open) NewLine(canvas, unit, y, width);
    }
    canvas.SetExtent({width, y});
}

void CEntryListView::Paint(const sv::Rectangle& rect) {
    const sv::Size before = Canvas().GetExtent();
    DrawContents();
    CColumnList::Paint(rect);
    if (!(Canvas().GetExtent() == before)) UpdateScrollBars();
}

// ---- panel ----

CEntryPanel::CEntryPanel(sv::Window* parent, uint16_t id, bool withEditor)
    : sv::Control(parent, id), m_compoundView(this, ctl::entryPanel::kCompound, *this),
      m_list(this, ctl::entryPanel::kList, *this),
      m_listBar(this, ctl::entryPanel::kListBar, false) {
    m_compoundView.Hide();
    m_compoundView.Disable();
    m_list.AttachScrollBars(nullptr, &m_listBar);
    // The editor and its scroll bar exist together or not at all, so testing m_editor covers both.
    if (withEditor) {
        m_editorBar = std::make_unique<sv::ScrollBar>(this, ctl::entryPanel::kEditorBar, false);
        m_editor = std::make_unique<CEntryEditor>(this);
        m_editor->SetScrollBar(m_editorBar.get());
        // The callback is looked up when the editor notifies, so the owner can set or replace
        // m_editorNotify after construction.
        m_editor->SetNotify([this](int code) {
            if (m_editorNotify) m_editorNotify(code);
        });
        m_editor->Show(false);
        m_editorBar->Hide();
    }
    Arrange();
}

// Defined here because deleting the editor needs CEntryEditor as a complete type.
CEntryPanel::~CEntryPanel() = default;

// Line height for the views and the measure of their indents. A text height of 10 gives 18, one of
// 20 gives 24.
int32_t CEntryPanel::LineUnit() const { return std::max<int32_t>(18, GetTextSize("Xg").height + 4); }

void CEntryPanel::SetTranslator(const CXlatorHandle& handle) {
    m_handle = &handle;
    if (m_editor) m_editor->SetTranslator(handle);
}

// Chooses between plain and compound mode and loads the view below. The result is kept as a
// pointer because ShowSelectedPart reads it again at each change of part. For a compound, ref,
// preWord and prePofS are not used: the first part is selected instead.
void CEntryPanel::SetEntries(const CNodeWordArray* result, const CNodeRef& ref, const CStringDyn& preWord,
                             uint8_t prePofS) {
    m_result = result;
    m_compound = result != nullptr && result->GetCount() > 0 && result->GetAt(0).PairCount(CNodeRef()) > 0 &&
                 result->GetAt(0).IsCompoundWord();
    m_part = 0;
    Arrange();
    if (m_compound) {
        m_compoundView.Fill(result, m_handle);
        m_compoundView.Enable();
        m_compoundView.Show();
        m_compoundView.SelectRow(0, false);
        ShowSelectedPart(false);
        return;
    }
    m_compoundView.Clear();
    m_compoundView.Hide();
    if (IsEditing() && m_editor) m_editor->EditSelection(result != nullptr && result->GetCount() > 0 ? result->GetAt(0) : CNodeWord(), ref);
    else m_list.Fill(result, ref, preWord, prePofS);
    Redraw();
}

void CEntryPanel::ShowSelectedPart(bool fromView) {
    // No current row counts as the first part; m_part counts from 0, ref.trans from 1.
    m_part = std::max(0, m_compoundView.CurrentRow());
    CNodeRef ref;
    ref.trans = int16_t(m_part + 1);
    if (IsEditing() && m_editor) {
        if (m_result != nullptr && m_result->GetCount() > 0) m_editor->EditSelection(m_result->GetAt(0), ref);
    } else {
        m_list.Fill(m_result, ref, CStringDyn(), 0);
    }
    Redraw();
    if (fromView && m_partChanged) m_partChanged();
}

bool CEntryPanel::SetEditing(bool on) {
    if (!m_editor) return false;
    if (!on) {
        // Asked before anything changes: if the editor refuses, the panel stays in edit mode and
        // the caller gets false.
        if (!m_editor->QuerySave(true)) return false;
        m_editor->Hide();
    }
    m_editing = on;
    Arrange();
    return true;
}

// With no rows the section comes back empty and kind keeps the caller's value. With rows but none
// current, kind is 0 and the section is the first one.
void CEntryPanel::GetSelection(TEntrySection& section, int& kind) const {
    if (m_list.RowCount() == 0) {
        section = TEntrySection();
        return;
    }
    const int row = m_list.CurrentRow();
    if (row < 0 || row >= m_list.RowCount()) {
        kind = 0;
        section = m_list.Sections().front();
        return;
    }
    kind = m_list.Rows()[size_t(row)].kind;
    section = m_list.Sections()[size_t(m_list.Rows()[size_t(row)].section)];
}

void CEntryPanel::Redraw() {
    if (m_compound) m_compoundView.Invalidate();
    if (m_editing && m_editor) m_editor->Invalidate();
    else m_list.Invalidate();
}

void CEntryPanel::Resize() { Arrange(); }

void CEntryPanel::Arrange() {
    const sv::Size size = GetOutputSizePixel();
    const int32_t bar = 16;
    int32_t top = 0;
    if (m_compound) {
        // Room for the three lines of the compound view plus 8, but at most half the panel: a unit
        // of 18 gives 62.
        const int32_t height = std::min(size.height / 2, 6 * LineUnit() / 2 + 8);
        m_compoundView.SetPosSizePixel({0, 0}, {size.width, height});
        top = height + 2;
    }
    // Kept at 1 or more so that a tiny panel does not yield zero or negative sizes.
    const sv::Size rest{std::max(1, size.width - bar), std::max(1, size.height - top)};
    if (m_editing && m_editor) {
        // List and editor share the same area, so one is hidden whenever the other is shown.
        m_list.Hide();
        m_listBar.Hide();
        m_editor->SetPosSizePixel({0, top}, rest);
        m_editorBar->SetPosSizePixel({rest.width, top}, {bar, rest.height});
        m_editor->Show();
        m_editorBar->Show();
    } else {
        if (m_editor) {
            m_editor->Show(false);
            m_editorBar->Hide();
        }
        m_list.SetPosSizePixel({0, top}, rest);
        m_listBar.SetPosSizePixel({rest.width, top}, {bar, rest.height});
        m_list.Show();
        m_listBar.Show();
    }
}
