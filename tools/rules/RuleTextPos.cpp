/*
 * Computes positions in a rule text, maps list positions to stored codes and back, and splits and
 * searches text, all without a window or any state. Lines count from 0 and are told apart by their
 * line feeds, while LineEndPos counts carriage returns, so the two agree only in text with CR LF
 * ends. Enter's indentation builds on LineOfPos and LineStart, and the range search shares its
 * caseless comparison with MatchesAt.
 */
#include "tools/rules/RuleTextPos.h"

#include <algorithm>
#include <iterator>

#include "core/CharTables.h"

namespace ruletext {

namespace {

int32_t Size(std::string_view text) { return int32_t(text.size()); }

// Control characters count as blanks too, carriage return and line feed among them, but a null
// character does not.
bool IsBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

// Leading blanks of the line from `start` up to `end`; -1 when the line
// holds nothing but blanks there.
int32_t LeadingBlanks(std::string_view text, int32_t start, int32_t end) {
    // A result of 0 means text begins at once, which ends the search in NewLineIndent; -1 makes it
    // go on to the line above.
    int32_t n = 0;
    for (int32_t i = start; i < end && i < Size(text); ++i) {
        if (!IsBlank(text[size_t(i)]))
            return n;
        ++n;
    }
    return -1;
}

// Accents go first and case second, so an accented capital equals its plain small letter.
unsigned char Folded(char c) {
    return LowerCaseMap[BaseLetter(static_cast<unsigned char>(c))];
}

} // namespace

int32_t LineOfPos(std::string_view text, int32_t pos) {
    int32_t lines = 0;
    for (int32_t i = 0; i < pos && i < Size(text); ++i)
        if (text[size_t(i)] == '\n')
            ++lines;
    return lines;
}

int32_t LineStart(std::string_view text, int32_t line) {
    if (line <= 0)
        return 0;
    int32_t seen = 0;
    for (int32_t i = 0; i < Size(text); ++i)
        if (text[size_t(i)] == '\n' && ++seen == line)
            return i + 1;
    return Size(text);
}

int32_t ColumnOfPos(std::string_view text, int32_t pos) {
    const int32_t start = LineStart(text, LineOfPos(text, pos));
    return start >= Size(text) ? 0 : pos - start;
}

int32_t NewLineIndent(std::string_view text, int32_t pos) {
    int32_t line = LineOfPos(text, pos);
    int32_t start = LineStart(text, line);
    // At the start of a line the caret has no indentation before it to carry over.
    if (pos <= start)
        return 0;
    const int32_t own = LeadingBlanks(text, start, pos);
    if (own >= 0)
        return own;
    // An all-blank line up to the caret: the nearest line above with text.
    while (line > 0) {
        const int32_t below = start;
        --line;
        start = LineStart(text, line);
        const int32_t n = LeadingBlanks(text, start, below - 2);
        if (n >= 0)
            return n;
    }
    return 0;
}

int32_t TabBlanks(int32_t column) {
    const int32_t n = column % 4;
    return n == 0 ? 4 : n;
}

int32_t LineEndPos(std::string_view text, int32_t line) {
    int32_t seen = 0;
    for (int32_t i = 0; i < Size(text); ++i)
        if (text[size_t(i)] == '\r' && seen++ == line)
            return i;
    return -1;
}

namespace {
// Indexed by list position; KindPosition must be kept in step with it. Code 11 shares position 1
// with 12, so reading that position back gives 12.
constexpr int32_t kKindAt[] = {10, 12, 16, 13, 14, 15, 17};
}

int KindPosition(int32_t kind) {
    switch (kind) {
    case 10: return 0;
    case 16: return 2;
    case 13: return 3;
    case 14: return 4;
    case 15: return 5;
    case 17: return 6;
    default: return 1; // 11, 12 and any code not listed
    }
}

int32_t KindOfPosition(int position) {
    return position >= 0 && position < int(std::size(kKindAt)) ? kKindAt[position] : 10;
}

int StagePosition(int32_t stage) { return stage >= 1 && stage <= 5 ? int(stage - 1) : 0; }

int32_t StageOfPosition(int position) { return position >= 0 && position <= 4 ? position + 1 : -1; }

std::vector<std::string> SplitKeys(std::string_view field) {
    std::vector<std::string> keys;
    size_t start = 0;
    // The last part ends at the field's size, which puts start one past it and ends the loop. " a,
    // ,b" gives "a" and "b".
    while (start <= field.size()) {
        size_t comma = field.find(',', start);
        if (comma == std::string_view::npos)
            comma = field.size();
        std::string_view part = field.substr(start, comma - start);
        while (!part.empty() && IsBlank(part.front()))
            part.remove_prefix(1);
        while (!part.empty() && IsBlank(part.back()))
            part.remove_suffix(1);
        if (!part.empty())
            keys.emplace_back(part);
        start = comma + 1;
    }
    return keys;
}

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string field;
    for (const std::string& k : keys) {
        if (!field.empty())
            field += ", ";
        field += k;
    }
    return field;
}

bool MatchesAt(std::string_view text, int32_t pos, std::string_view search) {
    // Comparing the end first keeps the loop below inside the text.
    if (pos < 0 || size_t(pos) + search.size() > text.size())
        return false;
    for (size_t i = 0; i < search.size(); ++i)
        if (Folded(text[size_t(pos) + i]) != Folded(search[i]))
            return false;
    return true;
}

int32_t FindFrom(std::string_view text, int32_t from, std::string_view search) {
    for (int32_t pos = from < 0 ? 0 : from; pos < Size(text); ++pos)
        if (MatchesAt(text, pos, search))
            return pos;
    return -1;
}

namespace {

bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // A letter is a character whose two case forms differ; 0xDF, the sharp s, is named separately
    // because it has no capital in Windows-1252.
    return (u >= '0' && u <= '9') || u == '_' || UpperCaseMap[u] != LowerCaseMap[u] || u == 0xDF;
}

bool MatchesHow(std::string_view text, int32_t pos, const TTextSearch& how) {
    if (how.matchCase ? text.substr(size_t(pos), how.search.size()) != how.search
                      : !MatchesAt(text, pos, how.search))
        return false;
    if (!how.wholeWords)
        return true;
    // The neighbours are looked up in the whole text, so a letter just outside the searched range
    // still rules out a whole-word match.
    const size_t end = size_t(pos) + how.search.size();
    return (pos == 0 || !IsWordChar(text[size_t(pos) - 1])) && (end >= text.size() || !IsWordChar(text[end]));
}

} // namespace

int32_t FindInRange(std::string_view text, int32_t from, int32_t to, const TTextSearch& how) {
    from = std::max<int32_t>(from, 0);
    to = std::min<int32_t>(to, Size(text));
    const int32_t length = int32_t(how.search.size());
    // This also catches a range whose start lies past its end.
    if (length == 0 || to - from < length)
        return -1;
    // The last start at which a match still fits: with to at 8 and a length of 3 it is 5.
    // Searching backward starts here and returns the match nearest the range's end.
    const int32_t last = to - length;
    if (how.forward) {
        for (int32_t pos = from; pos <= last; ++pos)
            if (MatchesHow(text, pos, how))
                return pos;
    } else {
        for (int32_t pos = last; pos >= from; --pos)
            if (MatchesHow(text, pos, how))
                return pos;
    }
    return -1;
}

} // namespace ruletext
