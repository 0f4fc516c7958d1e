/*
 * Cuts a text into classed tokens for the sentence run, and joins the run's output items into text
 * again with marks on the words no dictionary held. The joins go through the items in order,
 * because each item decides whether the next may have a blank before it. A quotation mark keeps a
 * minus sign on one side until it is appended, since turning and spacing read from that sign
 * whether it opens or closes. Guessing a language stands apart: it samples words of the text and
 * compares how many each source analyser knows.
 */
#include "engine/TextTranslation.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "analysis/TextScanner.h"
#include "analysis/TextTokenizer.h"
#include "core/CharTables.h"
#include "core/WordRecord.h"
#include "engine/SentenceContext.h"
#include "engine/VerbatimText.h"
#include "model/WordAnalyzerRef.h"

namespace {

// Whether the piece is one of the texts; compared as bytes, without
// counted strings: every output item of every sentence is looked up twice.
template <std::size_t N>
bool InTable(const CStringDyn& piece, const std::string_view (&table)[N]) {
    // The view takes its length from the piece, so nothing is copied and no terminator is searched
    // for.
    const std::string_view text(piece.c_str(), piece.Length());
    for (const std::string_view entry : table)
        if (entry == text)
            return true;
    return false;
}

// An unknown piece that is code rather than a word the dictionaries lack:
// it stays as written, without the unknown-word marks. Code: paths,
// options ("--verbose"), URLs, e-mail addresses, placeholders ("%s",
// "{0}"), identifiers with digits or underscores. A name is a word like
// any other: when no dictionary holds it, it is marked.
bool IsCode(const CStringDyn& piece) {
    const uint16_t n = piece.Length();
    for (uint16_t i = 0; i < n; ++i) {
        const char c = piece[i];
        if ((c >= '0' && c <= '9') || c == '_' || c == '/' || c == '\\' || c == '@' || c == '%' ||
            c == '{' || c == '}' || c == '<' || c == '>' || c == '=' || c == '~' || c == '$' ||
            c == '#' || c == ':')
            return true;
        // A period counts only with something after it: "file.txt" is code, while "etc." is still
        // a word.
        if (c == '.' && i + 1 < n)
            return true; // file.txt, www.example.org
        // Only a leading hyphen counts, so "well-known" stays a word that can be marked, and so
        // does a lone "-".
        if (c == '-' && i == 0 && n > 1)
            return true; // -v, --verbose
    }
    return false;
}

} // namespace

bool NoBlankBefore(const CStringDyn& piece) {
    // Single marks above 0x7F are Windows code page bytes. Entries that also stand in the table of
    // NoBlankAfter, such as "--" and "\x97", are written against both neighbours.
    static constexpr std::string_view table[] = {
        ",", ".", ";", "\x85", "?", "!", ")", ">>", "--", "\"-", "'-", ":", "]",
        "}", ")", "%", "\x94", "\x92", "\x96", "\x97", "\xBB", "\xA2", "%", "\\062", "...", "..",
    };
    return InTable(piece, table);
}

bool NoBlankAfter(const CStringDyn& piece, const CStringDyn& before) {
    static constexpr std::string_view table[] = {
        "(", "{", "[", "-\"", "-'", "<<", "--", "\x93", "\xA2", "\xBF",
        "\xA1", "\x91", "\x82", "\x84", "\x96", "\x97", "\xAB", "\\060",
    };
    // Signs written before a number ("$5", "#3"). One that follows a number
    // is an amount's currency sign where the language writes it after the
    // amount ("5 $ hoy"), and the next word keeps its blank.
    static constexpr std::string_view signs[] = {"$", "\xA3$", "#", "\xA5"};
    // An option that waits for its value ("--block-size=") is written
    // against it, as in the source.
    const uint16_t n = piece.Length();
    // Three characters are the least that make an option: "-b=" qualifies, "-=" does not.
    if (n >= 3 && piece[0] == '-' && piece[uint16_t(n - 1)] == '=')
        return true;
    if (InTable(piece, signs)) {
        const uint16_t b = before.Length();
        // With "5" before "$" the last character is a digit, so the answer is false and "hoy" gets
        // its blank. With nothing or a word before it, "$" is written against what follows.
        return b == 0 || before[uint16_t(b - 1)] < '0' || before[uint16_t(b - 1)] > '9';
    }
    return InTable(piece, table);
}

// For the pieces "\"-", "/tmp", "\"-" the first finds no quotation open and becomes "-\""; the
// second finds one open and stays a closing mark. The pieces must come in text order, one object
// for each text.
CStringDyn CQuotationTurns::Turn(CStringDyn piece, bool wordFollows) {
    if (piece == "-\"") {
        m_open = true;
    } else if (piece == "\"-") {
        if (!m_open && wordFollows)
            piece = "-\"";
        // Set after the test above, which needs the state from before this piece.
        m_open = !m_open && wordFollows;
    }
    return piece;
}

void UnfoundWordMarks(const CStringDyn& value, CStringDyn& prefix, CStringDyn& suffix) {
    // Both are cleared first, so a value that matches neither case leaves no marks from an earlier
    // call.
    prefix = CStringDyn();
    suffix = CStringDyn();
    if (value == "*") {
        prefix = "*";
    } else if (value == "[]") {
        prefix = "[";
        suffix = "]";
    }
}

CSentencePairList SplitIntoTokens(const CStringDyn& text,
                                  const std::function<bool(const CStringDyn&)>& isKnown) {
    CSentencePairList tokens;
    const auto append = [&tokens](CStringDyn text) {
        // The class is worked out before the text is moved into the list; afterwards the string
        // could be empty.
        const auto tokenClass = static_cast<int8_t>(ClassifyToken(text));
        tokens.Append(std::move(text), CStringDyn(), tokenClass);
    };
    for (const TTextStretch& stretch : CutVerbatim(text, false, false)) {
        CStringDyn part = text.Mid(stretch.start, uint16_t(stretch.end - stretch.start));
        if (stretch.verbatim) {
            // A verbatim stretch becomes a single token and never reaches the tokenizer, which
            // could break it at its punctuation.
            tokens.Append(part, CStringDyn(), kTokenVerbatim);
            continue;
        }
        part = BlanksForAnalysis(part, false);
        // The tokenizer is given the address of part, so part must stay alive and unchanged until
        // the loop ends.
        CTextTokenizer tokenizer(&part, false);
        CStringDyn markup, token;
        short kind = 0;
        while (tokenizer.Next(markup, token, kind)) {
            // With "Mr." known, it stays one token; "end." not known gives "end" and ".", each
            // classed by itself.
            if (kind == TextTokenWordPeriod && !isKnown(token)) {
                CStringDyn word = token.DeepCopy();
                word.DropRight(1);
                append(std::move(word));
                append(".");
                continue;
            }
            append(token.DeepCopy());
        }
    }
    return tokens;
}

namespace {

// Per segment of the map: whether the first word record of the segment
// says its word was not found. One pass over the records, so that joining
// a long sentence's items stays linear.
std::vector<bool> UnknownSegments(const CContractMap& map, const CTranslationRecord& record) {
    const auto count = static_cast<std::size_t>(map.ItemCount());
    std::vector<bool> unknown(count, false);
    std::vector<bool> seen(count, false);
    for (int r = 0; r < record.WordRecordCount(); ++r) {
        const CWordRecord word = record.WordRecord(r);
        const int segment = word.SegmentIndex();
        // Records outside the map are passed over, and later records of a segment cannot change
        // what the first one said. A segment without a record stays false, so its items get no
        // marks.
        if (segment < 0 || static_cast<std::size_t>(segment) >= count || seen[segment])
            continue;
        seen[segment] = true;
        unknown[segment] = word.IsUnknown();
    }
    return unknown;
}

} // namespace

CUnknownItems::CUnknownItems(const CTranslationRecord& record,
                             std::function<bool(const CStringDyn&)> isTargetWord)
    : m_map(record.ContractMap2()), m_isTargetWord(std::move(isTargetWord)) {
    m_unknown = UnknownSegments(m_map, record);
}

bool CUnknownItems::IsUnknown(int index) const {
    // The segment where the output item begins.
    const int segment = m_map.FindSegment(index, 0, 0);
    // An item that belongs to no segment counts as known, which leaves it unmarked.
    return segment >= 0 && static_cast<std::size_t>(segment) < m_unknown.size() && m_unknown[segment];
}

bool CUnknownItems::Marks(int index, const CStringDyn& piece) const {
    // A single letter is a name of a key or a choice ("(u)"), no word.
    return IsUnknown(index) && piece.Length() > 1 && !IsCode(piece) && !IsVerbatimText(piece) && !(m_isTargetWord && m_isTargetWord(piece));
}

void AppendJoinedPiece(CStringDyn& out, const CStringDyn& piece) {
    // Two quotation marks in a row also pass this test, but without a minus sign they are appended
    // whole below.
    const bool quote = piece.Length() == 2 && (piece[0] == '"' || piece[0] == '\'' ||
                                               piece[1] == '"' || piece[1] == '\'');
    if (quote && piece[0] == '-')
        out.AppendChar(piece[1]);
    else if (quote && piece[1] == '-')
        out.AppendChar(piece[0]);
    else
        out.Append(piece);
}

void AppendBlank(CStringDyn& out, bool blank, const CStringDyn& sourceBlank, const CStringDyn& piece) {
    if (!sourceBlank.IsEmpty())
        out.Append(sourceBlank);
    else if (blank && !NoBlankBefore(piece))
        out.AppendChar(' ');
}

CStringDyn JoinTranslation(const CSentencePairList& results, const CTranslationRecord& record,
                           const CStringDyn& prefix, const CStringDyn& suffix,
                           const std::function<bool(const CStringDyn&)>& isTargetWord,
                           const TNoBreaks& noBreaks) {
    const CUnknownItems unknown(record, isTargetWord);
    CStringDyn out;
    bool blank = false;
    CQuotationTurns quotes;
    // TakeSourceBlank works on this copy, so the caller's list stays as it was.
    TNoBreaks blanks = noBreaks;
    for (int i = 0; i < results.Count(); ++i) {
        CStringDyn piece = quotes.Turn(results.Source(i));
        // The blank is settled before the marks are added, since a piece with a prefix would no
        // longer match the tables.
        AppendBlank(out, blank, i > 0 ? TakeSourceBlank(blanks, results.Source(i - 1), results.Source(i)) : CStringDyn(),
                    piece);
        if (unknown.Marks(i, piece))
            piece = prefix + piece + suffix;
        AppendJoinedPiece(out, piece);
        blank = !NoBlankAfter(piece, i > 0 ? results.Source(i - 1) : CStringDyn());
    }
    return out;
}

bool HasLetterOrDigit(const CStringDyn& text) {
    for (uint16_t i = 0; i < text.Length(); ++i) {
        // Bytes from 0x80 up would be negative where char is signed and would index before the
        // start of the case maps.
        const auto c = static_cast<unsigned char>(text[i]);
        // A letter is recognised by having two cases. The sharp s, 0xDF, has no capital in the
        // code page and is therefore named by itself.
        if ((c >= '0' && c <= '9') || UpperCaseMap[c] != LowerCaseMap[c] || c == 0xDF)
            return true;
    }
    return false;
}

// No dictionary is asked here. With the prefix "*", the tokens "go", "(", "now", ")" give "*go
// (*now)".
CStringDyn MarkedSource(const CSentencePairList& tokens, const CStringDyn& prefix,
                        const CStringDyn& suffix, const TNoBreaks& noBreaks) {
    CStringDyn out;
    bool blank = false;
    TNoBreaks blanks = noBreaks;
    for (int i = 0; i < tokens.Count(); ++i) {
        CStringDyn piece = tokens.Source(i);
        AppendBlank(out, blank, i > 0 ? TakeSourceBlank(blanks, tokens.Source(i - 1), piece) : CStringDyn(), piece);
        if (HasLetterOrDigit(piece))
            piece = prefix + piece + suffix;
        AppendJoinedPiece(out, piece);
        // The piece before is taken from the tokens, without marks: "[5]" would end in a bracket
        // and hide the digit from the currency test.
        blank = !NoBlankAfter(piece, i > 0 ? tokens.Source(i - 1) : CStringDyn());
    }
    return out;
}

// An entry counts only through its source analyser, so the pairs have to be loaded before the
// call. Zero means no answer, whether for want of words, of entries or of a clear lead.
int32_t GuessLanguageOf(const CStringDyn& text, const CPairEntryArray& pairs, int32_t b,
                        int32_t c) {
    std::vector<CStringDyn> words;
    CTextTokenizer tokenizer(&text, false);
    CStringDyn markup, token;
    short kind = 0;
    // The limit is on tokens read, not on words kept, so punctuation uses it up too.
    for (int n = 0; n < 256 && tokenizer.Next(markup, token, kind); ++n)
        if (kind == TextTokenWord)
            words.push_back(token.DeepCopy());
    // Also keeps the remainders by count below from dividing by zero.
    if (words.empty())
        return 0;
    const auto count = static_cast<uint32_t>(words.size());
    const uint32_t samples = std::min<uint32_t>(8, count);

    const uint32_t entries = pairs.GetCount();
    std::vector<bool> excluded(entries, false);
    bool any = false;
    for (uint32_t e = 0; e < entries; ++e) {
        const TPairEntry& entry = pairs.GetAt(e);
        for (uint32_t earlier = 0; earlier < e; ++earlier)
            if (pairs.GetAt(earlier).source == entry.source)
                excluded[e] = true;
        if (b != 0 && c != 0 && entry.source != b && entry.source != c)
            excluded[e] = true;
        any = any || !excluded[e];
    }
    if (!any)
        return 0;

    std::vector<int32_t> counts(entries, 0);
    // 20113 is prime and count is at most 256, so the steps reach a different word each time,
    // spread over the text, and the same text gives the same sample. With 10 words they visit 3,
    // 6, 9, 2, 5, 8, 1, 4.
    uint32_t p = 20113 % count;
    for (uint32_t k = 0; k < samples; ++k) {
        for (uint32_t e = 0; e < entries; ++e) {
            const CWordAnalyzerRef* analyzer = pairs.GetAt(e).resources.sourceAnalyzer;
            if (!excluded[e] && analyzer != nullptr && analyzer->IsKnown(words[p], 1, 0))
                ++counts[e];
        }
        p = (p + 20113) % count;
    }

    int best = -1;
    int32_t bestCount = 0, second = 0;
    for (uint32_t e = 0; e < entries; ++e) {
        // Counts of 5, 7, 6 end with best 7 and second 6. An equal count goes to second, which
        // makes a tie visible as a lead of 0.
        if (counts[e] > bestCount) {
            second = bestCount;
            bestCount = counts[e];
            best = static_cast<int>(e);
        } else if (counts[e] > second) {
            second = counts[e];
        }
    }
    if (best < 0 || bestCount == 0)
        return 0;
    // From four samples on, the lead must be at least 2: 6 against 5 gives no answer. With fewer,
    // a lead of 1 is enough, so a single word known to one language decides.
    if (bestCount - second < 2 && (samples >= 4 || second == bestCount))
        return 0;
    return pairs.GetAt(static_cast<uint32_t>(best)).source;
}
