/*
 * Sorts single bytes into classes through a table built at compile time, and tests short strings
 * against fixed lists of marks. The class of a byte and the mark tests are independent: the tests
 * compare text directly and never consult the table. One string may pass several tests, as "--" is
 * both a breaking and an opening mark.
 */
#include "analysis/ScanChars.h"

#include <array>
#include <string_view>

namespace {

using TClassTable = std::array<TScanClass, 256>;

constexpr void SetRange(TClassTable& t, int from, int to, TScanClass k) {
    // The counter is an int because a byte-wide one would wrap from 0xFF to 0 and never pass the
    // upper bound.
    for (int c = from; c <= to; ++c)
        t[c] = k;
}

constexpr TClassTable BuildClassTable() {
    TClassTable t{};
    // Everything not named below is a letter.
    SetRange(t, 0x00, 0xFF, ScanClassLetter);
    t[0x00] = ScanClassEnd;
    SetRange(t, 0x01, 0x1F, ScanClassControl);
    // Later assignments override earlier ones, so the tab must follow the control range that
    // contains it, just as every line here must follow the letter fill.
    t[0x09] = ScanClassTab;
    t[0x20] = ScanClassBlank;
    // The range ends at '*', so '+' (0x2B) stays a letter, as does '_' (0x5F), which the range
    // ending at 0x5E leaves out.
    SetRange(t, 0x21, 0x2A, ScanClassPunct);
    t[','] = ScanClassPunct;
    t['-'] = ScanClassHyphen;
    t['.'] = ScanClassPunct;
    t['/'] = ScanClassPunct;
    SetRange(t, '0', '9', ScanClassDigit);
    t[':'] = ScanClassPunct;
    t[';'] = ScanClassPunct;
    t['<'] = ScanClassOpenAngle;
    t['='] = ScanClassPunct;
    t['>'] = ScanClassCloseAngle;
    t['?'] = ScanClassPunct;
    t['@'] = ScanClassPunct;
    SetRange(t, 0x5B, 0x5E, ScanClassPunct);
    t['`'] = ScanClassPunct;
    SetRange(t, 0x7B, 0x7F, ScanClassPunct);
    t[0x82] = ScanClassPunct;
    SetRange(t, 0x84, 0x85, ScanClassPunct);
    SetRange(t, 0x91, 0x94, ScanClassPunct);
    SetRange(t, 0x96, 0x97, ScanClassPunct);
    SetRange(t, 0xA1, 0xA3, ScanClassPunct);
    t[0xA5] = ScanClassPunct;
    t[0xAB] = ScanClassPunct;
    t[0xBB] = ScanClassPunct;
    t[0xBF] = ScanClassPunct;
    return t;
}

constexpr TClassTable kClassTable = BuildClassTable();

const char* const kMultiCharTokens[] = {
    ":\\", "...", "..", "``", "--", "\x91\x91", "''", ":=", "==",
    "<=",  ">=",  "!=", "<>", ">>", "<<",       "&&", "||", "==>",
};

const char* const kClosingMarks[] = {
    ")", "\"", "]", "}", "'", "`", ".", "!", "?", "\x92", "''", "\x92\x92",
};

const char* const kBreakingPairs[] = {"--", ">>", "<<", "..", "..."};
const char* const kOpeningPairs[] = {"--", ">>", "<<", "``", "\x91\x91"};

// The characters that open a phrase, and those that break a word.
constexpr const char* kOpeningChars = "\"'([{<\xBF\xA1\x84\x8B\x91\x93\xB8\xAB";
constexpr const char* kBreakingChars = "<";

// The bytes of s, read in place.
std::string_view View(const CStringDyn& s) {
    // The view borrows the string's buffer, so it must not outlive s or a change to it.
    return std::string_view(s.Data(), s.Length());
}

template <std::size_t N> bool EqualsOneOf(const CStringDyn& s, const char* const (&list)[N]) {
    const std::string_view text = View(s);
    for (const char* entry : list)
        if (text == entry) return true;
    return false;
}

// s is a single character that the set holds.
bool IsOneCharOf(const CStringDyn& s, const char* set) {
    return s.Length() == 1 && std::string_view(set).find(s[0]) != std::string_view::npos;
}

} // namespace

TScanClass ScanClassOf(unsigned char c) {
    return kClassTable[c];
}

bool IsMultiCharToken(const CStringDyn& s) {
    return EqualsOneOf(s, kMultiCharTokens);
}

bool IsMultiCharPrefix(const CStringDyn& s) {
    const std::string_view prefix = View(s);
    // An empty prefix would equal the empty start of every token.
    if (prefix.empty()) return false;
    for (const char* text : kMultiCharTokens)
        if (std::string_view(text).substr(0, prefix.size()) == prefix) return true;
    return false;
}

bool IsClosingMark(const CStringDyn& s) {
    return EqualsOneOf(s, kClosingMarks);
}

bool IsBreakMark(const CStringDyn& s) {
    return IsOneCharOf(s, kBreakingChars) || EqualsOneOf(s, kBreakingPairs);
}

bool IsOpeningMark(const CStringDyn& s) {
    return IsOneCharOf(s, kOpeningChars) || EqualsOneOf(s, kOpeningPairs);
}
