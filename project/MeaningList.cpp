/*
 * Shows the translations of one looked-up word and reports which one the user picks. SetEntries
 * borrows a lookup result and calls Rebuild, which fills the parallel m_lines and m_kinds that
 * drawing, row cells and selection read. For a compound, m_part decides whose translations are
 * listed; changing it rebuilds the rows and then calls the part link. A changed selection calls
 * m_meaning, and the owner fetches the choice with GetSelection.
 */
#include "project/MeaningList.h"

#include <algorithm>
#include <string>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "engine/EngineApi.h"
#include "model/NodeRef.h"
#include "model/TransUnitHandle.h"
#include "project/ChoiceKeys.h"

namespace {
constexpr int32_t kIndent = 6;
const char* const kBullet = "\x95 ";
} // namespace

CMeaningList::CMeaningList(sv::Window* parent, uint16_t resourceId) : CColumnList(parent, resourceId, 1, true) {
    SetBackground(sv::Color(sv::kColWhite));
}

// Translations count from 1; a j outside the range answers false and leaves root and pofs
// untouched. In a compound the same j names another word on another part.
bool CMeaningList::Translation(int j, CStringDyn& root, uint8_t& pofs) const {
    if (!m_result || m_result->GetCount() == 0 || j < 1 || j > TranslationCount())
        return false;
    const CNodeWord& item = m_result->GetAt(0);
    CNodeRef ref;
    ref.side = 1;
    ref.trans = int16_t(j);
    if (FirstUnitIsCompound(*m_result))
        ref.pair = m_part;
    const CLiteralWordHandle word = item.GetLexWord(ref);
    root = word.Root();
    pofs = word.IsEmpty() ? 0 : word.PofS();
    return true;
}

// For a compound the count belongs to the current part, so it has to be asked again after m_part
// changes.
int CMeaningList::TranslationCount() const {
    if (!m_result || m_result->GetCount() == 0)
        return 0;
    const CNodeWord& item = m_result->GetAt(0);
    if (!FirstUnitIsCompound(*m_result))
        return int(item.CandidateCount());
    CNodeRef ref;
    ref.side = 1;
    ref.pair = m_part;
    return item.PairCount(ref);
}

void CMeaningList::SetEntries(const CNodeWordArray* result, const CStringDyn& preselectedKey,
                              uint8_t preselectedPofs) {
    // Only the pointer is kept, so the result must stay alive until another call replaces it.
    m_result = result;
    m_preKey = preselectedKey;
    m_prePofs = preselectedPofs;
    m_part = 1;
    m_showing = result && result->GetCount() > 0;
    // The names are fetched at the first call with a usable translator and reused while the array
    // is not empty.
    if (m_translator && !m_translator->IsEmpty() && m_pofsNames.GetCount() == 0)
        m_pofsNames = m_translator->Engine()->PartOfSpeechNames(m_translator->SessionId());
    Rebuild();
}

// Each line gets exactly one kind, because one row number indexes both vectors. The headword takes
// row 0, so translation j stands on row j, which GetSelection and SelectTranslationRow rely on.
void CMeaningList::Rebuild() {
    m_lines.clear();
    m_kinds.clear();
    if (!m_showing) {
        m_lines.push_back(CStringDyn(kBullet) + m_preKey);
        m_lines.push_back(CStringDyn(kBullet) + ResText(str::kWordNotInDictionary));
        m_lines.push_back(CStringDyn(kBullet) + m_preKey);
        m_kinds.assign(3, kRowNone);
    } else {
        const CNodeWord& item = m_result->GetAt(0);
        CNodeRef source;
        source.trans = CNodeRef::kFirst;
        if (FirstUnitIsCompound(*m_result))
            source.pair = m_part;
        CStringDyn head = item.GetLexWord(source).Root();
        if (FirstUnitIsCompound(*m_result)) {
            // The second of three parts adds (2/3) after the headword.
            head += CStringDyn("  (");
            head.Append(CStringDyn(std::to_string(m_part).c_str()));
            head.AppendChar('/');
            head.Append(CStringDyn(std::to_string(CompoundPartCount(*m_result)).c_str()));
            head.AppendChar(')');
        }
        m_lines.push_back(head);
        m_kinds.push_back(kRowHeadword);
        for (int j = 1; j <= TranslationCount(); ++j) {
            CStringDyn root;
            uint8_t pofs = 0;
            // j counts the translations there are: each is found.
            (void)Translation(j, root, pofs);
            CStringDyn line(kBullet);
            line += root;
            line += CStringDyn("  (");
            line += m_pofsNames.GetAt(pofs);
            line.AppendChar(')');
            m_lines.push_back(line);
            m_kinds.push_back(kRowTranslation);
        }
    }
    // The translation chosen so far is the current row.
    int current = -1;
    // Text and part of speech must both match, since one spelling can be listed under two parts of
    // speech. Without a match, current stays -1 and no row is selected.
    for (int j = 1; m_showing && j <= TranslationCount(); ++j) {
        CStringDyn root;
        uint8_t pofs = 0;
        if (Translation(j, root, pofs) && root == m_preKey && pofs == m_prePofs) {
            current = j;
            break;
        }
    }
    SelectRow(current, false);
    Invalidate();
}

void CMeaningList::SetShowEntries(bool show) {
    if (show == m_showing)
        return;
    // Asking for entries while there is no result keeps them hidden.
    m_showing = show && m_result && m_result->GetCount() > 0;
    Rebuild();
}

void CMeaningList::SelectTranslationRow(int n) { SelectRow(n >= 1 && n < RowCount() ? n : -1, false); }

// Left on part 1 asks for part 0, which is ignored like any number past the last part. The rows
// are rebuilt before the link is called, so its handler already sees the new part.
void CMeaningList::SelectPart(int16_t part) {
    const int16_t parts = int16_t(CompoundPartCount(m_result ? *m_result : CNodeWordArray()));
    if (part < 1 || part > parts || part == m_part)
        return;
    m_part = part;
    Rebuild();
    if (m_partLink)
        m_partLink();
}

CInteractiveEntryView::TSelection CMeaningList::GetSelection() const {
    TSelection s;
    const int row = CurrentRow();
    if (!m_showing || row < 0 || row >= RowCount())
        return s;
    s.kind = m_kinds[size_t(row)];
    if (s.kind == kRowTranslation)
        // The row is a translation row (kind above).
        (void)Translation(row, s.targetRoot, s.targetPofs);
    return s;
}

int CMeaningList::LineKind(int row) const {
    return row >= 0 && row < RowCount() ? m_kinds[size_t(row)] : kRowNone;
}

// Paint and RowCell both use this height, which keeps the drawn text and the selectable cells in
// step.
int32_t CMeaningList::LineHeight() const {
    return std::max<int32_t>(1, sv::GetFontMetric(GetFont()).LineHeight() + 2);
}

void CMeaningList::RowCell(int row, sv::Rectangle& cell) const {
    // Only translations can be picked.
    if (LineKind(row) != kRowTranslation) {
        cell = sv::Rectangle();
        return;
    }
    const int32_t h = LineHeight();
    // The -1 keeps neighbouring rows apart: with a height of 16, row 2 covers 38 to 53 and row 3
    // begins at 54.
    cell = sv::Rectangle(kIndent, kIndent + row * h, GetOutputSizePixel().width - kIndent, kIndent + (row + 1) * h - 1);
}

void CMeaningList::SelectionChanged() {
    if (m_meaning)
        m_meaning();
}

void CMeaningList::Paint(const sv::Rectangle& rect) {
    SetMapOrigin({0, 0});
    sv::Font font = GetFont();
    font.SetAlign(sv::kAlignTop);
    const int32_t h = LineHeight();
    for (int row = 0; row < RowCount(); ++row) {
        sv::Font lineFont = font;
        lineFont.SetWeight(m_kinds[size_t(row)] == kRowHeadword ? sv::kWeightBold : sv::kWeightNormal);
        SetFont(lineFont);
        const int32_t x = m_kinds[size_t(row)] == kRowTranslation ? 3 * kIndent : kIndent;
        // The width drawn is not needed.
        (void)DrawText({x, kIndent + row * h + 1}, StrDynToString(m_lines[size_t(row)]));
    }
    // The loop changes the window's font, which LineHeight measures, so it is set back before the
    // base class paints.
    SetFont(font);
    CColumnList::Paint(rect);
}

void CMeaningList::KeyInput(const sv::KeyEvent& event) {
    if (event.GetModifier() != 0)
        return;
    const int rows = RowCount();
    int row = CurrentRow();
    switch (event.GetCode()) {
    case sv::key::kDown:
        // With no row selected, -1 is raised to 0 and Down lands on row 1, the first translation.
        row = std::min(std::max(row, 0) + 1, rows - 1);
        break;
    case sv::key::kUp:
        row = std::max(row - 1, 1);
        break;
    case sv::key::kLeft:
        SelectPart(int16_t(m_part - 1));
        return;
    case sv::key::kRight:
        SelectPart(int16_t(m_part + 1));
        return;
    default:
        return;
    }
    // Drops moves onto a headword or message row, as when a word has no translations and Down is
    // held at row 0.
    if (LineKind(row) == kRowTranslation && row != CurrentRow())
        SelectRow(row, true);
}
