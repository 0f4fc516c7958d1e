#pragma once

#include <cstdint>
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
// then on). Tokens, strings and comments have no length limit.
class CRuleScanner {
public:
    CRuleScanner(CRuleSymbolTable& symbols, CCompileError& errors)
        : m_symbols(symbols), m_errors(errors) {}

    // The text to scan; the scan restarts at its beginning.
    void SetSource(const CStringDyn& text);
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

    char At(size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }
    bool AtEnd() const { return m_pos >= m_text.size(); }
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
    size_t m_pos = 0;
    uint16_t m_line = 0;
    EState m_state = kNormal;
    bool m_ended = false;
    CStringDyn m_tokenText;
    CSymbolValue m_value;
};
