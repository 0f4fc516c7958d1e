// The format commands of a text pane: paragraph indents, joining the lines
// of paragraphs, and the font of the selected text. Each reads the look in
// force from the renderer's character attributes and writes MDF codes into
// the project's texts through the document.

#include <algorithm>
#include <string>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "core/SoftCheck.h"
#include "documents/MdfTag.h"
#include "documents/MdfTagList.h"
#include "project/panes/TextPane.h"

namespace {

constexpr int32_t kUnitsPerInch = 3600;
constexpr int32_t kTenthsPerInch = 10;

std::string Bytes(const CStringDyn& text) {
    return text.IsEmpty() ? std::string() : std::string(text.c_str(), text.Length());
}

// Whether the text begins a paragraph and holds a character other than a
// blank after its leading codes.
bool IsParagraphStart(const std::string& text) { return text.compare(0, 3, "<pa") == 0; }

bool HasContent(const std::string& text) {
    size_t p = 0;
    while (p < text.size()) {
        if (text[p] == '<') {
            const size_t end = text.find('>', p);
            if (end == std::string::npos)
                return true;
            p = end + 1;
        } else if (text[p] == ' ' || text[p] == '\r' || text[p] == '\n') {
            ++p;
        } else {
            return true;
        }
    }
    return false;
}

// Removes from [from, to) of the text the character tags that `drop` holds
// a tag of the same code for; `to` follows the removal.
void DropCodes(std::string& text, size_t from, size_t& to, const CMdfTagList& drop) {
    size_t p = from;
    while (p < to && p < text.size()) {
        if (text[p] != '<') {
            ++p;
            continue;
        }
        const size_t end = text.find('>', p);
        if (end == std::string::npos || end >= to)
            break;
        CMdfTag tag;
        if (tag.Parse(text.data() + p, end - p + 1) && tag.GetGroup() == 'c' &&
            !drop.Find('c', tag.GetCode()).IsEmpty()) {
            text.erase(p, end - p + 1);
            to -= end - p + 1;
        } else {
            p = end + 1;
        }
    }
}

// The end of the run of codes at the start of a text.
size_t LeadingCodesEnd(const std::string& text) {
    size_t p = 0;
    while (p < text.size() && text[p] == '<') {
        const size_t end = text.find('>', p);
        if (end == std::string::npos)
            break;
        p = end + 1;
    }
    return p;
}

} // namespace

void CTextPane::GetParagraphFormat(TParaGeometry& tenths) {
    CCharAttr attr;
    m_renderer->AttrAt(GetSelection().Normalized().start, attr);
    attr.GetGeometry(tenths);
    tenths.Scale(kTenthsPerInch, kUnitsPerInch, 0);
}

void CTextPane::SetParagraphFormat(const TParaGeometry& tenths) {
    if (!m_doc)
        return;
    const TPaneSelection kept = GetSelection();
    CollapseBothSelections();
    TDocSelection range = ToDoc(kept.Normalized());
    m_doc->MoveToParagraphStart(range);
    TParaGeometry units = tenths;
    units.Scale(kUnitsPerInch, kTenthsPerInch, 0);
    CCharAttr attr;
    attr.SetGeometry(units);
    CStringDyn code;
    m_renderer->Scale().IndentCode(attr, code);
    CMdfTagList tags;
    // The indent code is the scale's own: its tags are whole.
    if (!QZ_CHECK(tags.ParseText(code)))
        return;
    m_doc->ApplyParagraphTags(m_kind, range, tags);
    SetSelectionAndRelayout(kept, true, false);
}

void CTextPane::RemoveExtraLineBreaks() {
    if (!m_doc || m_kind != kTextSource)
        return;
    const TPaneSelection kept = GetSelection();
    TPaneSelection range = kept.Normalized();
    if (range.IsEmpty()) {
        // From the caret's sentence up to the next empty line that a new
        // paragraph follows, or to the end of the project.
        const int32_t last = m_doc->GetCount() - 1;
        int32_t end = range.start.sentence;
        int32_t i = range.start.sentence + 1;
        for (; i <= last; ++i) {
            CStringDyn text;
            if (!m_doc->GetPaneText(m_kind, i, text))
                break;
            const std::string s = Bytes(text);
            if (!IsParagraphStart(s) || HasContent(s)) {
                end = i;
                continue;
            }
            // An empty line: it joins unless a paragraph begins after it.
            CStringDyn next;
            if (i < last && m_doc->GetPaneText(m_kind, i + 1, next) && IsParagraphStart(Bytes(next)))
                break;
            end = i;
        }
        CStringDyn lastText;
        // The selection's last sentence is there; empty text only shortens the range.
        (void)m_doc->GetPaneText(m_kind, end, lastText);
        range.end = TDocPos{end, std::max<int32_t>(0, int32_t(lastText.Length()) - 1), kPlaceNormal};
    }
    CollapseBothSelections();
    m_doc->MergeParagraphs(m_kind, ToDoc(range));
    // Sentences may have gone: the old selection is kept inside the project.
    TPaneSelection after = kept;
    const int32_t last = std::max<int32_t>(0, m_doc->GetCount() - 1);
    for (TDocPos* p : {&after.start, &after.end})
        if (p->sentence > last)
            *p = TDocPos{last, 0, kPlaceNormal};
    SetSelectionAndRelayout(after, false, true);
}

sv::Font CTextPane::GetTextFont() {
    CCharAttr attr;
    m_renderer->AttrAt(GetSelection().Normalized().start, attr);
    return attr.m_font;
}

void CTextPane::SetTextFont(const CFontChoice& choice) {
    if (!m_doc || !choice.AnyChanged())
        return;
    const TPaneSelection s = GetSelection().Normalized();
    const bool empty = s.IsEmpty();
    TPaneSelection range = s;
    if (range.start.sentence < 1)
        range.start = TDocPos{1, 0, kPlaceNormal};
    if (range.end.sentence < 1)
        range.end = range.start;
    // A new source resets the sentence's translation: one corrected by hand
    // goes only when the person says so.
    if (m_kind == kTextSource) {
        const int32_t corrected = m_doc->CountCorrected(range.start.sentence, range.end.sentence);
        if (corrected > 0 &&
            !AskYesNoTextOn(this, ResTextWithNumbers(str::kFontResetsCorrected, {size_t(corrected)}), false))
            return;
    }
    // The sentences are rewritten in place: Undo gives them back whole.
    if (!m_doc->RecordUndoStep(m_kind, ToDoc(range)))
        return;
    CollapseBothSelections();
    CCharAttr atStart, atEnd;
    m_renderer->AttrAt(range.start, atStart);
    m_renderer->AttrAt(range.end, atEnd);

    TFontRecord record;
    record.font = choice.font;
    record.changed[TFontRecord::kFace] = choice.nameChanged;
    record.changed[TFontRecord::kSize] = choice.sizeChanged;
    record.changed[TFontRecord::kItalic] = choice.italicChanged;
    record.changed[TFontRecord::kBold] = choice.weightChanged;
    CDocScale& scale = m_renderer->Scale();
    // The codes of the chosen font, only for what changed.
    CCharAttr chosen = atStart;
    chosen.SetFromFont(scale, choice.font, scale.YRatio());
    CMdfTagList newCodes;
    chosen.ChangedFontCodes(newCodes, record);
    scale.MergeFontCodes(newCodes, record, atStart.m_codes);
    // What the text after the range had in force of those codes.
    CMdfTagList restore;
    atEnd.ChangedFontCodes(restore, record);
    CCharAttr overRange = atEnd;
    overRange.m_codes.Override(newCodes);
    CStringDyn startText, restoreText;
    scale.DiffCodes(atStart, newCodes, startText);
    scale.DiffCodes(overRange, restore, restoreText);
    const std::string opening = Bytes(startText);
    const std::string closing = Bytes(restoreText);
    const std::string whole = Bytes(newCodes.GetText());

    // Last sentence first, so that the offsets before a change stay good.
    int32_t caretOffset = range.start.offset;
    int32_t endOffset = range.end.offset;
    for (int32_t i = range.end.sentence; i >= range.start.sentence; --i) {
        CStringDyn text;
        if (!m_doc->GetPaneText(m_kind, i, text))
            continue;
        std::string t = Bytes(text);
        const size_t from = i == range.start.sentence ? std::min<size_t>(size_t(range.start.offset), t.size()) : 0;
        size_t to = i == range.end.sentence ? std::min<size_t>(size_t(range.end.offset), t.size()) : t.size();
        if (empty) {
            // Text typed at the caret takes the new codes; what follows it
            // keeps its own.
            t.insert(from, opening + closing);
            caretOffset = int32_t(from + opening.size());
        } else {
            if (i == range.end.sentence)
                t.insert(to, closing);
            DropCodes(t, from, to, newCodes);
            const size_t at = i == range.start.sentence ? from : LeadingCodesEnd(t);
            const std::string& codes = i == range.start.sentence ? opening : whole;
            t.insert(at, codes);
            if (i == range.end.sentence)
                endOffset = int32_t(at <= to ? to + codes.size() : to);
        }
        m_doc->SetPaneText(m_kind, i, CStringDyn(t.c_str()));
    }
    m_doc->SetModified();
    TPaneSelection after = empty ? TPaneSelection::Caret(TDocPos{range.start.sentence, caretOffset, kPlaceNormal})
                                 : TPaneSelection{range.start, TDocPos{range.end.sentence, endOffset, kPlaceNormal}, 0};
    SetSelectionAndRelayout(after, false, false);
}
