#include "engine/EngineConvDoc.h"

#include <string_view>

#include "analysis/TextTokenizer.h"
#include "engine/TextTranslation.h"
#include "documents/MdfSentenceReader.h"
#include "engine/SentenceContext.h"
#include "engine/TransEngine.h"
#include "engine/VerbatimText.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// The position after the code that starts at `pos` ("<" there), or `pos`
// when no ">" closes it.
uint16_t CodeEnd(const CStringDyn& text, uint16_t pos) {
    for (uint16_t i = pos + 1; i < text.Length(); ++i)
        if (text[i] == '>')
            return uint16_t(i + 1);
    return pos;
}

// Calls `code(start, end)` for each code in angle brackets of the text, in
// order (`end` is the position after its ">"); a "<" that no ">" closes
// ends the walk.
template <class Code>
void ForEachCode(const CStringDyn& text, Code code) {
    for (uint16_t i = 0; i < text.Length(); ++i) {
        if (text[i] != '<')
            continue;
        const uint16_t end = CodeEnd(text, i);
        if (end == i)
            break;
        code(i, end);
        i = uint16_t(end - 1);
    }
}

CMdfTagList Tags(const CStringDyn& codes) {
    CMdfTagList list;
    // A code that reads only in part is kept as far as it reads, as the
    // document reader keeps it.
    if (!codes.IsEmpty())
        (void)list.ParseText(codes);
    return list;
}

// Applies the character codes that are on to the formatting; the end of
// character formatting ("<ec1>") goes back to the paragraph's own (`base`);
// the other codes are appended to `others` when given.
void ApplyCharacterCodes(CMdfTagList& formatting, const CMdfTagList& tags, CStringDyn* others,
                         const CMdfTagList& base = CMdfTagList()) {
    for (uint16_t i = 0; i < tags.Count(); ++i) {
        const CMdfTag tag = tags.GetAt(i);
        if (tag.GetGroup() == 'c' && tag.IsOn()) {
            formatting.Set(tag);
        } else if (tag.GetGroup() == 'e' && tag.GetCode() == 'c') {
            formatting = base;
        } else if (others != nullptr) {
            others->Append(tag.GetText());
        }
    }
}

CStringDyn Escape(const CStringDyn& piece) {
    // Most pieces hold none of the three: they are taken as they are.
    const std::string_view text(piece.Data(), piece.Length());
    if (text.find_first_of("\\<>") == std::string_view::npos)
        return piece;
    CStringDyn out = piece;
    out.ReplaceAll(CStringDyn("\\"), CStringDyn("\\092"));
    out.ReplaceAll(CStringDyn(">"), CStringDyn("\\062"));
    out.ReplaceAll(CStringDyn("<"), CStringDyn("\\060"));
    return out;
}

// Cuts a text into its codes in angle brackets and the text between them,
// each joined in order; a "<" that no ">" closes ends the codes, the rest
// being text.
void CutCodes(const CStringDyn& text, CStringDyn* codes, CStringDyn* rest) {
    uint16_t from = 0;
    ForEachCode(text, [&](uint16_t i, uint16_t end) {
        if (rest != nullptr)
            rest->Append(text.Mid(from, uint16_t(i - from)));
        if (codes != nullptr)
            codes->Append(text.Mid(i, uint16_t(end - i)));
        from = end;
    });
    if (rest != nullptr)
        rest->Append(text.Mid(from));
}

// The text without its codes.
CStringDyn WithoutCodes(const CStringDyn& text) {
    CStringDyn out;
    CutCodes(text, nullptr, &out);
    return out;
}

// Whether a character code ends formatting rather than starting it: a
// switch set off, a link to nowhere.
bool EndsFormatting(const CMdfTag& tag) {
    if (tag.GetGroup() != 'c')
        return false;
    if (tag.GetCode() == 'H')
        return tag.GetValue(0).GetText().IsEmpty();
    if (tag.GetCode() == 'g')
        return false; // a font replaces another
    return tag.GetValue(0).GetInt() == 0;
}

// Whether formatting in force has a character code that the next
// formatting lacks, which only an end of character formatting undoes.
bool DropsFormatting(const CMdfTagList& current, const CMdfTagList& next) {
    for (uint16_t i = 0; i < current.Count(); ++i) {
        const CMdfTag tag = current.GetAt(i);
        if (tag.GetGroup() == 'c' && next.Find('c', tag.GetCode()).IsEmpty())
            return true;
    }
    return false;
}

// The pairs of the original document two neighbours both stand in: the
// path of pairs (outermost first) that their codes of pairs ("<cR1n0001n0003>")
// begin with; "<cR1n0000>", none, when they share none.
CMdfTag SharedPairs(const CMdfTag& before, const CMdfTag& after) {
    CStringDyn text("<cR1");
    uint16_t shared = 0;
    for (uint16_t i = 0; i < before.ValueCount() && i < after.ValueCount(); ++i) {
        const CMdfValueRef value = before.GetValue(i);
        if (value.IsEmpty() || value.GetInt() == 0 || !value.Equals(after.GetValue(i)))
            break;
        text.Append(value.GetTagText());
        ++shared;
    }
    if (shared == 0)
        text.Append(CStringDyn("n0000"));
    text.Append(CStringDyn(">"));
    CMdfTag tag;
    (void)tag.Parse(text);
    return tag;
}

// The formatting two neighbours share: what both have stays; where they
// differ, the one that ends formatting wins (a link differing on both
// sides ends), else the one before. Of the pairs of the original document
// they stand in, those both stand in: a word between two pairs is in
// neither, one between two pairs inside a third is in the third.
CMdfTagList SharedFormatting(const CMdfTagList& before, const CMdfTagList& after) {
    CMdfTagList shared = before;
    for (uint16_t i = 0; i < before.Count(); ++i) {
        const CMdfTag mine = before.GetAt(i);
        const CMdfTag theirs = after.Find(mine.GetGroup(), mine.GetCode());
        if (mine.GetGroup() == 'c' && mine.GetCode() == 'R') {
            if (!EndsFormatting(mine))
                shared.Set(SharedPairs(mine, theirs));
            continue;
        }
        if (theirs.IsEmpty() || theirs.Equals(mine) || EndsFormatting(mine))
            continue;
        if (EndsFormatting(theirs))
            shared.Set(theirs);
        else if (mine.GetCode() == 'H')
            shared.Set(CMdfTag("cH1", CMdfValueRef(CStringDyn())));
    }
    return shared;
}

// The character code of raised and lowered text.
constexpr const char* kBaselineTag = "<cP1";
// The code every source token's formatting carries between the split and
// the join, so that a word whose formatting is empty (plain text after
// code formatting ended) is told from a piece no source word gave, which
// takes its neighbours' formatting; set on, it says that the token follows
// the text before it without a blank across a change of baseline (2 to the
// 64th, H2O), so that the join writes no blank there either. The join
// takes it out again: no document holds it.
constexpr const char* kWordTag = "<cJ1l0>";
constexpr const char* kJoinedTag = "<cJ1l1>";

bool IsBlankAt(const CStringDyn& text, uint16_t i) {
    return text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r';
}

// Cuts text at each code that raises or lowers text, so that raised or
// lowered text is never part of a word of the text around it; with each
// piece, whether it follows the piece before without a blank.
std::vector<std::pair<CStringDyn, bool>> CutAtBaselines(const CStringDyn& text) {
    std::vector<std::pair<CStringDyn, bool>> pieces;
    uint16_t from = 0;
    bool joined = false;
    ForEachCode(text, [&](uint16_t i, uint16_t end) {
        if (text.Mid(i, 4) == kBaselineTag && i > from) {
            // The characters on either side of the codes here.
            uint16_t before = i;
            while (before > from && text[uint16_t(before - 1)] == '>') {
                uint16_t open = uint16_t(before - 1);
                while (open > from && text[open] != '<')
                    --open;
                if (text[open] != '<')
                    break;
                before = open;
            }
            uint16_t after = end;
            while (after < text.Length() && text[after] == '<' && CodeEnd(text, after) != after)
                after = CodeEnd(text, after);
            pieces.emplace_back(text.Mid(from, uint16_t(i - from)), joined);
            joined = before > from && after < text.Length() && !IsBlankAt(text, uint16_t(before - 1)) &&
                     !IsBlankAt(text, after);
            from = i;
        }
    });
    pieces.emplace_back(text.Mid(from), joined);
    return pieces;
}

// A link of signs alone that ends the text (a heading's permalink "\xB6",
// an arrow) marks the text, not a word of its sentence: it goes with the
// trailing codes, as written, so that the sentence is translated without
// it and the link stays at its end.
void KeepClosingSignLink(CStringDyn& core, CStringDyn& trailing) {
    const uint16_t n = core.Length();
    uint16_t signs = n;
    while (signs > 0) {
        const auto c = static_cast<unsigned char>(core[uint16_t(signs - 1)]);
        if (c == '>' || c == '<' || c == '\\' || IsBlankAt(core, uint16_t(signs - 1)) || std::isalnum(c) || c >= 0xC0)
            break;
        --signs;
    }
    if (signs == n || signs == 0 || core[uint16_t(signs - 1)] != '>')
        return;
    // The codes before the signs, one of them opening a link.
    uint16_t cut = signs;
    bool link = false;
    while (cut > 0 && core[uint16_t(cut - 1)] == '>') {
        uint16_t open = uint16_t(cut - 1);
        while (open > 0 && core[open] != '<')
            --open;
        if (core[open] != '<')
            return;
        const CStringDyn code = core.Mid(open, uint16_t(cut - open));
        link = link || (code.Mid(0, 4) == "<cH1" && code != "<cH1s\"\">");
        cut = open;
    }
    while (cut > 0 && IsBlankAt(core, uint16_t(cut - 1)))
        --cut;
    if (!link || !HasVisibleText(core.Mid(0, cut)))
        return;
    trailing = core.Mid(cut) + trailing;
    core = core.Mid(0, cut);
}

// The formatting of each translated piece: the formatting of its source
// word, or, for a piece no source word gave (a word the rules put in, the
// end mark), what the pieces around it share, so that bold, a link or code
// does not spread from one word onto the next.
std::vector<CMdfTagList> PieceFormats(const TMdfRecordCodes& doc, const CSentencePairList& results) {
    const size_t n = static_cast<size_t>(results.Count());
    std::vector<CMdfTagList> formats(n);
    std::vector<CMdfTagList> before(n), after(n);
    CMdfTagList left = doc.m_startFormat;
    left.Override(Tags(results.Prefix()));
    for (size_t i = 0; i < n; ++i) {
        const CStringDyn own = results.Target(static_cast<int>(i));
        if (!own.IsEmpty()) {
            formats[i] = Tags(own);
            left = formats[i];
        } else {
            before[i] = left;
        }
    }
    CMdfTagList right = doc.m_endFormat;
    for (size_t i = n; i-- > 0;) {
        if (!results.Target(static_cast<int>(i)).IsEmpty())
            right = formats[i];
        else
            formats[i] = SharedFormatting(before[i], right);
    }
    return formats;
}
} // namespace

bool CEngineAbbreviations::IsAbbreviation(const CStringDyn& word) {
    return m_engine != nullptr && m_engine->IsKnownSourceWord(m_session, word);
}

CStringArray CEngineAbbreviations::Abbreviations() {
    return m_engine != nullptr ? m_engine->Abbreviations(m_session) : CStringArray();
}

bool HasVisibleText(const CStringDyn& text) {
    bool inCode = false;
    for (uint16_t i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        if (inCode) {
            if (c == '>')
                inCode = false;
        } else if (c == '<') {
            inCode = true;
        } else if (c != ' ' && c != '\t' && c != '\n') {
            return true;
        }
    }
    return false;
}

void SplitOuterCodes(const CStringDyn& text, CStringDyn& leading, CStringDyn& core,
                     CStringDyn& trailing) {
    const uint16_t n = text.Length();
    uint16_t start = 0;
    while (start < n && IsBlankAt(text, start))
        ++start;
    while (start < n && text[start] == '<') {
        const uint16_t end = CodeEnd(text, start);
        if (end == start)
            break;
        start = end;
        while (start < n && IsBlankAt(text, start))
            ++start;
    }
    uint16_t end = n;
    while (end > start) {
        const char c = text[uint16_t(end - 1)];
        if (IsBlankAt(text, uint16_t(end - 1))) {
            --end;
        } else if (c == '>') {
            uint16_t open = end - 1;
            while (open > start && text[open] != '<')
                --open;
            if (text[open] != '<')
                break;
            end = open;
        } else {
            break;
        }
    }
    leading = text.Mid(0, start);
    core = text.Mid(start, uint16_t(end - start));
    trailing = text.Mid(end);
}

TNoBreaks NoBreaksOfMarkedText(const CStringDyn& text) {
    return NoBreakNeighbours(UnescapeMarkupChars(WithoutCodes(text)));
}

CStringDyn CollectCodes(const CStringDyn& text) {
    CStringDyn out;
    CutCodes(text, &out, nullptr);
    return out;
}

CSentencePairList MdfSplit(CEngineConvDoc& doc, CTransEngine& engine, int32_t session,
                           CMdfTagList& carried, const CStringDyn& text) {
    return MdfSplit(
        doc, doc.GetMdfDocument()->GetStyleTable(),
        [&](const CStringDyn& word) { return engine.IsKnownSourceWord(session, word); },
        carried, text);
}

CSentencePairList MdfSplit(TMdfRecordCodes& doc, CMdfStyleTable& styles,
                           const std::function<bool(const CStringDyn&)>& isAbbreviation,
                           CMdfTagList& carried, const CStringDyn& text) {
    doc.m_startFormat.Clear();
    doc.m_endFormat.Clear();
    CStringDyn core;
    SplitOuterCodes(text, doc.m_leading, core, doc.m_trailing);
    KeepClosingSignLink(core, doc.m_trailing);
    doc.m_noBreaks = NoBreaksOfMarkedText(core);

    CMdfTagList formatting = carried;
    CMdfTagList startCodes;
    // The paragraph's own character formatting, to which an end of
    // character formatting returns.
    CMdfTagList base;
    if (doc.m_leading.StartsWith(CStringDyn("<pa"))) {
        const uint16_t end = CodeEnd(doc.m_leading, 0);
        CMdfTag paragraph;
        uint16_t style = 1024;
        if (paragraph.Parse(doc.m_leading.Mid(0, end)) && paragraph.GetGroup() == 'p' &&
            paragraph.GetCode() == 'a')
            style = uint16_t(paragraph.GetValue(0).GetInt());
        formatting = styles.Resolve(style, 0);
        formatting.FilterGroup('c', base);
        startCodes = Tags(CollectCodes(doc.m_leading.Mid(end)));
    } else {
        startCodes = Tags(CollectCodes(doc.m_leading));
    }
    ApplyCharacterCodes(formatting, startCodes, nullptr, base);
    doc.m_startFormat = formatting;

    CSentencePairList tokens;
    tokens.SetPrefix(formatting.GetText());
    CStringDyn moved;
    const bool inCode = formatting.Find('c', 'V').GetValue(0).GetInt() != 0;
    for (const TTextStretch& stretch : CutVerbatim(core, true, inCode)) {
        CStringDyn part = core.Mid(stretch.start, uint16_t(stretch.end - stretch.start));
        if (stretch.verbatim) {
            // One token as written: the codes before its text apply to it,
            // those inside it after it.
            uint16_t text = 0;
            while (text < part.Length() && part[text] == '<') {
                const uint16_t end = CodeEnd(part, text);
                if (end == text)
                    break;
                text = end;
            }
            ApplyCharacterCodes(formatting, Tags(part.Mid(0, text)), &moved, base);
            const CStringDyn body = part.Mid(text);
            CStringDyn written = UnescapeMarkupChars(WithoutCodes(body));
            written.TrimLeft();
            written.TrimRight();
            if (!written.IsEmpty())
                tokens.Append(written, formatting.GetText() + CStringDyn(kWordTag), kTokenVerbatim);
            ApplyCharacterCodes(formatting, Tags(CollectCodes(body)), &moved, base);
            continue;
        }
        part = BlanksForAnalysis(part, true);
        for (auto& [piece, joined] : CutAtBaselines(part)) {
            CTextTokenizer tokenizer(&piece, true);
            CStringDyn markup, token;
            short kind = 0;
            bool first = true;
            while (tokenizer.Next(markup, token, kind)) {
                ApplyCharacterCodes(formatting, Tags(CollectCodes(markup)), &moved, base);
                const CStringDyn plain = formatting.GetText() + CStringDyn(kWordTag);
                const CStringDyn fmt =
                    first && joined ? formatting.GetText() + CStringDyn(kJoinedTag) : plain;
                first = false;
                if (kind == TextTokenWordPeriod && !isAbbreviation(token) &&
                    token.EndsWith(CStringDyn("."))) {
                    CStringDyn word = token.DeepCopy();
                    word.DropRight(1);
                    tokens.Append(word, fmt);
                    tokens.Append(CStringDyn("."), plain);
                } else if (kind != TextTokenEnd) {
                    tokens.Append(token.DeepCopy(), fmt);
                }
            }
            // The codes after the piece's last word.
            ApplyCharacterCodes(formatting, Tags(CollectCodes(markup)), &moved, base);
        }
    }
    doc.m_endFormat = formatting;
    ApplyCharacterCodes(formatting, Tags(CollectCodes(doc.m_trailing)), nullptr, base);
    carried = formatting;
    doc.m_trailing = moved + doc.m_trailing;
    return tokens;
}

std::vector<bool> UnknownMarks(const CSentencePairList& results, const CTranslationRecord& record,
                               const std::function<bool(const CStringDyn&)>& isTargetWord) {
    const CUnknownItems items(record, isTargetWord);
    std::vector<bool> marks(size_t(std::max(results.Count(), 0)));
    for (int i = 0; i < results.Count(); ++i)
        marks[size_t(i)] = items.Marks(i, results.Source(i));
    return marks;
}

CStringDyn MdfJoin(const TMdfRecordCodes& doc, const CSentencePairList& results,
                   const CTranslationRecord& record, const CStringDyn& prefix,
                   const CStringDyn& suffix,
                   const std::function<bool(const CStringDyn&)>& isTargetWord) {
    return MdfJoin(doc, results, UnknownMarks(results, record, isTargetWord), prefix, suffix);
}

CStringDyn MdfJoin(const TMdfRecordCodes& doc, const CSentencePairList& results,
                   const std::vector<bool>& marks, const CStringDyn& prefix, const CStringDyn& suffix) {
    std::vector<CMdfTagList> formats = PieceFormats(doc, results);
    // A piece that its source word joined to the text before it.
    std::vector<bool> joined(formats.size(), false);
    for (size_t k = 0; k < formats.size(); ++k) {
        joined[k] = formats[k].Find('c', 'J').GetValue(0).GetInt() != 0 &&
                    !results.Target(static_cast<int>(k)).IsEmpty();
        formats[k].RemoveCode('c', 'J');
    }
    // The formatting of the pieces as changes from the one before: the
    // changes that end something come before the blank between two pieces,
    // the others after it, so that formatting covers its words only.
    CMdfTagList current = doc.m_startFormat;
    current.Override(Tags(results.Prefix()));
    std::vector<CStringDyn> ending(formats.size()), starting(formats.size());
    for (size_t i = 0; i < formats.size(); ++i) {
        if (DropsFormatting(current, formats[i])) {
            // Something the piece does not have at all (a font of its own,
            // say) ends with the character formatting; the piece's own
            // formatting follows.
            ending[i] = CStringDyn("<ec1>");
            starting[i] = formats[i].GetText();
            current = formats[i];
            continue;
        }
        CMdfTagList change = formats[i];
        change.Difference(current);
        // A link that follows another ends the one before ahead of the
        // blank between them, which belongs to neither.
        const CMdfTag link = change.Find('c', 'H');
        if (!link.IsEmpty() && !EndsFormatting(link) && !current.Find('c', 'H').IsEmpty() &&
            !EndsFormatting(current.Find('c', 'H')))
            ending[i].Append(CStringDyn("<cH1s\"\">"));
        // So do the pairs of the original the piece before stands in and
        // this one does not: the blank stands in those both stand in.
        const CMdfTag pairs = change.Find('c', 'R');
        const CMdfTag openPairs = current.Find('c', 'R');
        if (!pairs.IsEmpty() && !openPairs.IsEmpty() && !EndsFormatting(openPairs)) {
            const CMdfTag shared = SharedPairs(openPairs, pairs);
            if (!shared.Equals(openPairs)) {
                ending[i].Append(shared.GetText());
                current.Set(shared);
                if (shared.Equals(pairs))
                    change.RemoveCode('c', 'R');
            }
        }
        current.Override(change);
        for (uint16_t t = 0; t < change.Count(); ++t) {
            const CMdfTag tag = change.GetAt(t);
            (EndsFormatting(tag) ? ending[i] : starting[i]).Append(tag.GetText());
        }
    }
    CMdfTagList last = doc.m_endFormat;
    last.Difference(current);
    const CStringDyn trailing = last.GetText() + doc.m_trailing;

    CStringDyn out;
    bool blank = false, previousUnknown = false;
    CQuotationTurns quotes;
    TNoBreaks blanks = doc.m_noBreaks;
    for (int i = 0; i < results.Count(); ++i) {
        const size_t k = static_cast<size_t>(i);
        CStringDyn piece = Escape(quotes.Turn(results.Source(i)));
        // Text kept as written is never marked as an unknown word.
        const bool unknown = k < marks.size() && marks[k] && !IsVerbatimText(results.Source(i)) &&
                             formats[k].Find('c', 'V').GetValue(0).GetInt() == 0;
        if (previousUnknown && !unknown)
            out.Append(CStringDyn("<cz1l0>"));
        out.Append(ending[k]);
        if (!joined[k])
            AppendBlank(out, blank,
                        i > 0 ? TakeSourceBlank(blanks, results.Source(i - 1), results.Source(i)) : CStringDyn(),
                        piece);
        out.Append(starting[k]);
        if (unknown) {
            if (!previousUnknown)
                out.Append(CStringDyn("<cz1l1>"));
            piece = prefix + piece + suffix;
        }
        AppendJoinedPiece(out, piece);
        blank = !NoBlankAfter(piece, i > 0 ? results.Source(i - 1) : CStringDyn());
        previousUnknown = unknown;
    }
    return doc.m_leading + out + trailing;
}
