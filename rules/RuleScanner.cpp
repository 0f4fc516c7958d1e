/*
 * Turns rule text into tokens, one for each call of ScanRuleToken. The text is set whole or
 * fetched piece by piece into one growing buffer, so positions stay valid while more is loaded.
 * The scan methods measure a token from the current position, and Take then copies its text and
 * moves past it. Fail reports an error and ends the scan, after which calls return kTokEnd until
 * the scanner is reset.
 */
#include "rules/RuleScanner.h"

#include "core/OutputMessage.h"
#include "rules/RuleSourceText.h"
#include "rules/RuleTokens.h"

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A byte the scanner has no pattern for at all: NUL and everything beyond
// 7-bit text (the source is escaped before it is scanned).
bool IsForeign(char c) {
    // The cast matters where char is signed: bytes from 128 up would be negative there and slip
    // past the comparison.
    return c == '\0' || static_cast<unsigned char>(c) >= 128;
}

struct TOperator {
    const char* text;
    uint16_t kind;
};

// Longer spellings first, so the first match is the longest.
constexpr TOperator kOperators[] = {
    {"==>", kTokArrow}, {"==", kTokEqual},      {"!=", kTokNotEqual}, {"&&", kTokAnd},
    {"||", kTokOr},     {"<", kTokLess},        {">", kTokGreater},   {".", kTokDot},
    {"!", kTokNot},     {"=", kTokAssign},      {"(", kTokLParen},    {")", kTokRParen},
    {",", kTokComma},   {";", kTokSemicolon},   {"/", kTokSlash},     {"\\", kTokBackslash},
    {"+", kTokPlus},    {"{", kTokLBrace},      {"}", kTokRBrace},    {"[", kTokLBracket},
    {"]", kTokRBracket}, {":", kTokColon},
};

} // namespace

void CRuleScanner::SetSource(const CStringDyn& text) {
    // Dropped so that Fill cannot append pieces of an earlier input to this text.
    m_input = nullptr;
    m_text.assign(text.Data(), text.Length());
    ResetRuleParser();
}

void CRuleScanner::SetInput(TInput input) {
    m_input = std::move(input);
    m_text.clear();
    ResetRuleParser();
}

bool CRuleScanner::Fill(size_t i) {
    while (i >= m_text.size() && m_input) {
        char piece[kPiece];
        const size_t n = m_input(piece, kPiece);
        // A count above kPiece is treated as the end of input, because appending it would read
        // beyond the local array. Once cleared, the input is not asked again.
        if (n == 0 || n > kPiece) {
            m_input = nullptr;
            break;
        }
        m_text.append(piece, n);
    }
    return i < m_text.size();
}

// Goes back to the start but keeps the text, and counts lines from 0.
void CRuleScanner::ResetRuleParser() {
    m_pos = 0;
    m_line = 0;
    m_state = kNormal;
    m_ended = false;
    m_tokenText = CStringDyn();
}

uint16_t CRuleScanner::Fail(const char* text) {
    m_errors.Report(CStringDyn(text), m_line);
    m_ended = true;
    return kTokEnd;
}

uint16_t CRuleScanner::Take(size_t length, uint16_t kind) {
    // A token is kept as a string, whose length has 16 bits.
    if (length >= kMaxToken) return Fail("Token too long");
    m_tokenText = CStringDyn::FromBytes(m_text.data() + m_pos, length);
    m_pos += length;
    return kind;
}

uint16_t CRuleScanner::ScanRuleToken() {
    while (!m_ended) {
        if (AtEnd()) {
            m_ended = true;
            break;
        }
        const char c = At(m_pos);
        // Stands ahead of the comment branch, so such bytes are rejected inside block comments
        // too.
        if (IsForeign(c)) return Fail("Invalid character in the rule text");
        if (m_state == kComment) {
            SkipComment();
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++m_pos;
            continue;
        }
        if (c == '\n') {
            ++m_line;
            ++m_pos;
            continue;
        }
        if (IsDigit(c)) return ScanNumber();
        if (IsLetter(c)) {
            size_t end = m_pos + 1;
            while (IsLetter(At(end)) || IsDigit(At(end)) || At(end) == '_') ++end;
            if (Take(end - m_pos, kTokIdentifier) == kTokEnd) return kTokEnd;
            return ClassifyRuleWord();
        }
        if (c == '"') return ScanString();
        if (c == '/' && At(m_pos + 1) == '/') {
            // A line comment reaches through its line feed; without one it is
            // no comment, and the slashes are read one by one.
            size_t feed = m_pos + 2;
            while (Fill(feed) && m_text[feed] != '\n') ++feed;
            if (feed < m_text.size()) {
                // The line number has not moved on yet, so an error here names the comment's own
                // line.
                for (size_t i = m_pos + 2; i < feed; ++i)
                    if (IsForeign(m_text[i])) {
                        m_pos = i;
                        return Fail("Invalid character in the rule text");
                    }
                m_pos = feed + 1;
                ++m_line;
                continue;
            }
        }
        if (c == '/' && At(m_pos + 1) == '*') {
            m_pos += 2;
            m_state = kComment;
            continue;
        }
        const uint16_t kind = ScanOperator();
        if (kind != kTokEnd) return kind;
        // A plain character that starts no operator, such as '#', is reported and skipped, and the
        // scan goes on.
        OutputMessage("Error in lex\n");
        ++m_pos;
    }
    return kTokEnd;
}

void CRuleScanner::SkipComment() {
    const char c = At(m_pos);
    if (c == '*' && At(m_pos + 1) == '/') {
        m_pos += 2;
        m_state = kNormal;
    } else if (c == '\n') {
        ++m_line;
        ++m_pos;
    } else if (c == '*') {
        ++m_pos;
    } else {
        while (!AtEnd() && At(m_pos) != '\n' && At(m_pos) != '*' && !IsForeign(At(m_pos)))
            ++m_pos;
    }
}

uint16_t CRuleScanner::ScanOperator() {
    // Loads up to three characters, the longest operator, so that "==>" split between two pieces
    // is not read as "==".
    Fill(m_pos + 2);
    for (const TOperator& op : kOperators) {
        const size_t length = std::char_traits<char>::length(op.text);
        if (m_text.compare(m_pos, length, op.text) == 0) return Take(length, op.kind);
    }
    return kTokEnd;
}

uint16_t CRuleScanner::ScanNumber() {
    size_t end = m_pos;
    uint32_t value = 0;
    bool tooLarge = false;
    while (IsDigit(At(end))) {
        value = value * 10 + uint32_t(At(end) - '0');
        // Held at 65536 so that further digits cannot overflow 32 bits; the largest next value is
        // 655369. The remaining digits are still consumed, so the message shows the whole number.
        if (value > 0xFFFF) tooLarge = true, value = 0x10000;
        ++end;
    }
    if (Take(end - m_pos, kTokConstant) == kTokEnd) return kTokEnd;
    if (tooLarge) {
        m_errors.Report("Number too large (at most 65535): " + m_tokenText, m_line);
        m_ended = true;
        return kTokEnd;
    }
    m_value = CSymbolValue(int32_t(value));
    return kTokConstant;
}

uint16_t CRuleScanner::ScanString() {
    size_t i = m_pos + 1;
    for (;;) {
        const char c = At(i);
        if (i >= m_text.size() || c == '\n') return Fail("String without its closing quote");
        if (IsForeign(c)) {
            m_pos = i;
            return Fail("Invalid character in the rule text");
        }
        if (c == '"') break;
        // Both characters of an escape are passed together, so the quote in \" does not end the
        // string.
        if (c == '\\') {
            const char next = At(i + 1);
            if (next != '"' && next != '\\')
                return Fail("Backslash in a string not followed by a quote or a backslash");
            i += 2;
            continue;
        }
        ++i;
    }
    if (Take(i + 1 - m_pos, kTokString) == kTokEnd) return kTokEnd;
    // Both quotes have been seen, so the length is at least 2, and "" gives an empty value. The
    // token text keeps its quotes and escapes.
    const CStringDyn inner = m_tokenText.Mid(1, uint16_t(m_tokenText.Length() - 2));
    m_value = CSymbolValue(UnescapeText(inner));
    return kTokString;
}

uint16_t CRuleScanner::ClassifyRuleWord() {
    // Looks up the token text that Take has just stored, so it must run after Take.
    m_value = m_symbols.Value(m_tokenText);
    return m_symbols.Kind(m_tokenText);
}
