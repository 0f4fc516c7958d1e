#include "engine/TextTranslation.h"

#include <algorithm>
#include <vector>

#include "analysis/TextScanner.h"
#include "analysis/TextTokenizer.h"
#include "core/CharTables.h"
#include "core/WordRecord.h"
#include "engine/SentenceContext.h"
#include "engine/VerbatimText.h"
#include "model/WordAnalyzerRef.h"

namespace {

bool InTable(const CStringDyn& piece, const std::vector<CStringDyn>& table) {
    for (const CStringDyn& text : table)
        if (piece == text)
            return true;
    return false;
}

bool IsUpper(char c) { return (c >= 'A' && c <= 'Z') || (uint8_t(c) >= 0xC0 && uint8_t(c) <= 0xDE); }
bool IsLower(char c) { return (c >= 'a' && c <= 'z') || (uint8_t(c) >= 0xDF); }

// An unknown piece that is a name or a piece of code rather than a word
// the dictionary lacks: it stays as written, without the unknown-word
// marks. Code: identifiers, paths, options ("--verbose"), URLs, e-mail
// addresses, placeholders ("%s", "{0}"), all-capital keywords, mixed-case
// names; names: a capitalised word that does not open the sentence, except
// where every noun has a capital (German). In text written all in capitals
// capitals say nothing, neither of names nor of keywords.
bool IsNameOrCode(const CStringDyn& piece, bool sentenceStart, bool capitalsAreNouns, bool allCapitals) {
    const uint16_t n = piece.Length();
    if (n == 0)
        return false;
    bool upper = true, letters = false, innerCapital = false;
    for (uint16_t i = 0; i < n; ++i) {
        const char c = piece[i];
        if ((c >= '0' && c <= '9') || c == '_' || c == '/' || c == '\\' || c == '@' || c == '%' ||
            c == '{' || c == '}' || c == '<' || c == '>' || c == '=' || c == '~' || c == '$' ||
            c == '#' || c == ':')
            return true;
        if (c == '.' && i + 1 < n)
            return true; // file.txt, www.example.org
        if (c == '-' && i == 0 && n > 1)
            return true; // -v, --verbose
        if (IsLower(c)) {
            upper = false;
            letters = true;
        } else if (IsUpper(c)) {
            letters = true;
            if (i > 0 && IsLower(piece[uint16_t(i - 1)]))
                innerCapital = true; // camelCase, iPhone
        }
    }
    if (!letters)
        return false;
    if (innerCapital || (upper && n > 1 && !allCapitals))
        return true;
    return !sentenceStart && !capitalsAreNouns && !allCapitals && IsUpper(piece[0]);
}

bool EndsSentence(const CStringDyn& piece) {
    return piece == "." || piece == "?" || piece == "!" || piece == ":" || piece == "\x85";
}

} // namespace

bool NoBlankBefore(const CStringDyn& piece) {
    static const std::vector<CStringDyn> table = {
        ",", ".", ";", "\x85", "?", "!", ")", ">>", "--", "\"-", "'-", ":", "]",
        "}", ")", "%", "\x94", "\x92", "\x96", "\x97", "\xBB", "\xA2", "%", "\\062", "...", "..",
    };
    return InTable(piece, table);
}

bool NoBlankAfter(const CStringDyn& piece) {
    static const std::vector<CStringDyn> table = {
        "(", "{", "[", "-\"", "-'", "<<", "--", "\x93", "$", "\xA2", "\xBF",
        "\xA1", "\x91", "\x82", "\x84", "\x96", "\x97", "\xAB", "\xA3$", "#", "\xA5", "\\060",
    };
    return InTable(piece, table);
}

void UnfoundWordMarks(const CStringDyn& value, CStringDyn& prefix, CStringDyn& suffix) {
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
        const auto tokenClass = static_cast<int8_t>(ClassifyToken(text));
        tokens.Append(std::move(text), CStringDyn(), tokenClass);
    };
    for (const TTextStretch& stretch : CutVerbatim(text, false, false)) {
        CStringDyn part = text.Mid(stretch.start, uint16_t(stretch.end - stretch.start));
        if (stretch.verbatim) {
            tokens.Append(part, CStringDyn(), kTokenVerbatim);
            continue;
        }
        CTextTokenizer tokenizer(&part, false);
        CStringDyn markup, token;
        short kind = 0;
        while (tokenizer.Next(markup, token, kind)) {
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
        if (segment < 0 || static_cast<std::size_t>(segment) >= count || seen[segment])
            continue;
        seen[segment] = true;
        unknown[segment] = word.IsUnknown();
    }
    return unknown;
}

bool ItemIsUnknown(const CContractMap& map, const std::vector<bool>& unknown, int index) {
    // The segment where the output item begins.
    const int segment = map.FindSegment(index, 0, 0);
    return segment >= 0 && static_cast<std::size_t>(segment) < unknown.size() && unknown[segment];
}

} // namespace

bool PieceIsUnknown(const CContractMap& map, const CTranslationRecord& record, int index) {
    return ItemIsUnknown(map, UnknownSegments(map, record), index);
}

void AppendJoinedPiece(CStringDyn& out, const CStringDyn& piece) {
    const bool quote = piece.Length() == 2 && (piece[0] == '"' || piece[0] == '\'' ||
                                               piece[1] == '"' || piece[1] == '\'');
    if (quote && piece[0] == '-')
        out.AppendChar(piece[1]);
    else if (quote && piece[1] == '-')
        out.AppendChar(piece[0]);
    else
        out.Append(piece);
}

CStringDyn JoinTranslation(const CSentencePairList& results, const CTranslationRecord& record,
                           const CStringDyn& prefix, const CStringDyn& suffix,
                           bool capitalsAreNouns,
                           const std::function<bool(const CStringDyn&)>& isTargetWord) {
    const CContractMap map = record.ContractMap2();
    CStringDyn out;
    bool blank = false;
    bool sentenceStart = true;
    // In text written all in capitals, capitals say nothing about names.
    bool anyLower = false;
    for (int i = 0; i < results.Count() && !anyLower; ++i) {
        const CStringDyn piece = results.Source(i);
        for (uint16_t k = 0; k < piece.Length() && !anyLower; ++k)
            anyLower = IsLower(piece[k]);
    }
    const bool allCapitals = !anyLower;
    const std::vector<bool> unknownSegments = UnknownSegments(map, record);
    // Whether a double quotation mark is open: the scanner takes a mark
    // before a non-letter ("/tmp", "$TERM") for a closing one; one that
    // comes while none is open opens a quotation.
    bool quoteOpen = false;
    for (int i = 0; i < results.Count(); ++i) {
        CStringDyn piece = results.Source(i);
        if (piece == "-\"") {
            quoteOpen = true;
        } else if (piece == "\"-") {
            if (!quoteOpen) piece = "-\"";
            quoteOpen = !quoteOpen;
        }
        const bool unknown = ItemIsUnknown(map, unknownSegments, i);
        if (blank && !NoBlankBefore(piece))
            out.AppendChar(' ');
        if (unknown && !IsNameOrCode(piece, sentenceStart, capitalsAreNouns, allCapitals) &&
            !(isTargetWord && isTargetWord(piece)))
            piece = prefix + piece + suffix;
        if (EndsSentence(piece))
            sentenceStart = true;
        else if (!piece.IsEmpty() && !NoBlankBefore(piece) && !NoBlankAfter(piece))
            sentenceStart = false;
        AppendJoinedPiece(out, piece);
        blank = !NoBlankAfter(piece);
    }
    return out;
}

bool HasLetterOrDigit(const CStringDyn& text) {
    for (uint16_t i = 0; i < text.Length(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c >= '0' && c <= '9') || UpperCaseMap[c] != LowerCaseMap[c] || c == 0xDF)
            return true;
    }
    return false;
}

CStringDyn MarkedSource(const CSentencePairList& tokens, const CStringDyn& prefix,
                        const CStringDyn& suffix) {
    CStringDyn out;
    bool blank = false;
    for (int i = 0; i < tokens.Count(); ++i) {
        CStringDyn piece = tokens.Source(i);
        if (blank && !NoBlankBefore(piece))
            out.AppendChar(' ');
        if (HasLetterOrDigit(piece))
            piece = prefix + piece + suffix;
        AppendJoinedPiece(out, piece);
        blank = !NoBlankAfter(piece);
    }
    return out;
}

int32_t GuessLanguageOf(const CStringDyn& text, const CPairEntryArray& pairs, int32_t b,
                        int32_t c) {
    std::vector<CStringDyn> words;
    CTextTokenizer tokenizer(&text, false);
    CStringDyn markup, token;
    short kind = 0;
    for (int n = 0; n < 256 && tokenizer.Next(markup, token, kind); ++n)
        if (kind == TextTokenWord)
            words.push_back(token.DeepCopy());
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
    if (bestCount - second < 2 && (samples >= 4 || second == bestCount))
        return 0;
    return pairs.GetAt(static_cast<uint32_t>(best)).source;
}
