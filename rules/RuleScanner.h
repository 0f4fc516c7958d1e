#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/StringDyn.h"
#include "rules/CompileError.h"
#include "rules/RuleSymbolTable.h"
#include "rules/SymbolValue.h"

// Cuts escaped rule source (7-bit text, see EscapeSource) into the tokens of
// the rule language. Longest match wins: "==>" is one arrow, "<=" is a less
// sign and an assignment. Numbers, strings and names put their value into
// the current-token value; other tokens leave it as it was. Blanks, line
// ends and comments ("//" through the line feed, "/*" through the first
// "*/") are skipped; a "//" without a line feed after it is two slashes.
//
// A stray character ("&" alone, "_") is dropped with the message
// "Error in lex\n". A NUL or other byte outside the 7-bit text, a string
// without its closing quote on its line, a malformed escape in a string, and
// a number above 65535 are compile errors: they are reported with the line
// they stand on and the scan ends there (the end of input is returned from
// then on). A token of 65535 characters or more is refused the same way;
// comments have no length limit.
class CRuleScanner {
public:
    CRuleScanner(CRuleSymbolTable& symbols, CCompileError& errors)
        : m_symbols(symbols), m_errors(errors) {}

    // Hands the scanner the next piece of the text: at most `room` bytes
    // into the buffer; 0 when the text is used up.
    using TInput = std::function<size_t(char* buffer, size_t room)>;
    static constexpr size_t kPiece = 128;
    // A token of this length or more is refused ("Token too long").
    static constexpr size_t kMaxToken = 0xFFFF;

    // The text to scan; the scan restarts at its beginning.
    void SetSource(const CStringDyn& text);
    // The text comes from the input routine, piece by piece as the scan
    // needs it; the scan restarts at its beginning.
    void SetInput(TInput input);
    // Back to the start of the text with the line counter at 0.
    void ResetRuleParser();

    // The next token's kind; 0 at the end of the text.
    uint16_t ScanRuleToken();
    // The current token text as a name: its symbol value becomes the token
    // value (unknown names are entered as identifiers) and its kind is returned.
    uint16_t ClassifyRuleWord();

    const CSymbolValue& TokenValue() const { return m_value; }
    const CStringDyn& TokenText() const { return m_tokenText; }
    // Line feeds consumed so far.
    uint16_t Line() const { return m_line; }

private:
    enum EState : uint8_t { kNormal = 1, kComment = 3 };

    // Reads pieces of the input until the text holds position i or the
    // input is used up; whether it holds it.
    bool Fill(size_t i);
    char At(size_t i) { return Fill(i) ? m_text[i] : '\0'; }
    bool AtEnd() { return !Fill(m_pos); }
    uint16_t Fail(const char* text);
    uint16_t Take(size_t length, uint16_t kind);
    uint16_t ScanNumber();
    uint16_t ScanString();
    uint16_t ScanOperator();
    // Skips one piece of a block comment.
    void SkipComment();

    CRuleSymbolTable& m_symbols;
    CCompileError& m_errors;
    std::string m_text;
    TInput m_input;
    size_t m_pos = 0;
    uint16_t m_line = 0;
    EState m_state = kNormal;
    bool m_ended = false;
    CStringDyn m_tokenText;
    CSymbolValue m_value;
};
