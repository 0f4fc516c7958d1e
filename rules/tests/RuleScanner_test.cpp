/*
 * Checks how rule text is cut into tokens: the kinds that come out, the values they carry, the
 * count of line feeds, and the way a scan stops at damaged text. The fixture ties one scanner to a
 * symbol table holding the predefined names and to an error object, so a test can drain a text
 * into a list of kinds and then look at the state the scanner was left in. A scan error is not a
 * token: the stream just ends, and the error object tells why. The last test builds its own
 * scanner to show that escaped source text reads back unchanged.
 */
#include "rules/RuleScanner.h"

#include "rules/RuleSourceText.h"
#include "rules/RuleTokens.h"
#include "rules/tests/RulesTestSupport.h"

#include <string>
#include <vector>

namespace {

class RuleScannerTest : public ResourceTest {
protected:
    // Without the predefined names, words such as CurNode or Noun would scan as plain identifiers.
    RuleScannerTest() { symbols.DefinePredefinedSymbols(); }

    std::vector<uint16_t> Kinds(const std::string& source) {
        scanner.SetSource(CStringDyn::FromBytes(source.data(), source.size()));
        std::vector<uint16_t> kinds;
        // The bound turns a scan that fails to reach its end into a failed comparison instead of a
        // hang. A text of more than 1000 tokens would be cut off here.
        for (int guard = 0; guard < 1000; ++guard) {
            const uint16_t kind = scanner.ScanRuleToken();
            if (kind == kTokEnd) break;
            kinds.push_back(kind);
        }
        return kinds;
    }

    CRuleSymbolTable symbols;
    CCompileError errors;
    // Declared after the two objects it is built from, since members are initialised in
    // declaration order and destroyed in reverse.
    CRuleScanner scanner{symbols, errors};
};

using K = std::vector<uint16_t>;

TEST_F(RuleScannerTest, CutsTextIntoTokensByLongestMatch) {
    struct Case {
        const char* source;
        K kinds;
    } cases[] = {
        {"a==>b", {kTokIdentifier, kTokArrow, kTokIdentifier}},
        {"a== >b", {kTokIdentifier, kTokEqual, kTokGreater, kTokIdentifier}},
        {"<=", {kTokLess, kTokAssign}},
        {"!!=", {kTokNot, kTokNotEqual}},
        {"12abc", {kTokConstant, kTokIdentifier}},
        {"&&||", {kTokAnd, kTokOr}},
        {"! =", {kTokNot, kTokAssign}},
        {"<>.!=(),;/\\+{}[]:", {kTokLess, kTokGreater, kTokDot, kTokNotEqual, kTokLParen,
                                kTokRParen, kTokComma, kTokSemicolon, kTokSlash, kTokBackslash,
                                kTokPlus, kTokLBrace, kTokRBrace, kTokLBracket, kTokRBracket,
                                kTokColon}},
        {"CurNode.2.Child(NounPhrase)", {kTokCurNode, kTokDot, kTokConstant, kTokDot, kTokChild,
                                         kTokLParen, kTokNodeTypeName, kTokRParen}},
        {"HasAttr Noun+Animate", {kTokHasAttr, kTokPartOfSpeech, kTokPlus, kTokFeature}},
        {"x_1 \t\r y", {kTokIdentifier, kTokIdentifier}},
        // Comments.
        {"/* a \n b */ word", {kTokIdentifier}},
        {"/* a ** / b", {}},
        {"a // comment <>\nb", {kTokIdentifier, kTokIdentifier}},
        {"a // no line feed", {kTokIdentifier, kTokSlash, kTokSlash, kTokIdentifier, kTokIdentifier,
                               kTokIdentifier}},
        {"//*x*/y", {kTokSlash, kTokIdentifier}},
        {"\"a\" \"\"", {kTokString, kTokString}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Kinds(c.source), c.kinds);
        // Errors are not cleared between cases, so one unexpected error also fails the cases after
        // it.
        EXPECT_FALSE(errors.IsSet());
    }
}

TEST_F(RuleScannerTest, TokensCarryTheirValues) {
    scanner.SetSource("65535 \"x\\\"y\\\\z\" \"~241\" Obj MyName");
    EXPECT_EQ(scanner.ScanRuleToken(), kTokConstant);
    // 65535 is the largest number accepted; 70000 is refused in a test below.
    EXPECT_EQ(scanner.TokenValue().AsNumber(), 65535);
    EXPECT_EQ(scanner.ScanRuleToken(), kTokString);
    // Backslashes stay as written.
    EXPECT_EQ(Text(scanner.TokenValue().ToText()), "x\\\"y\\\\z");
    EXPECT_EQ(scanner.ScanRuleToken(), kTokString);
    // Unlike a backslash, a tilde escape is decoded: 241 is hex F1.
    EXPECT_EQ(Text(scanner.TokenValue().ToText()), "\xF1");
    EXPECT_EQ(scanner.ScanRuleToken(), kTokFrameSlot);
    // A predefined name carries its number from the symbol table, while the unknown MyName below
    // carries its own text.
    EXPECT_EQ(scanner.TokenValue().AsNumber(), 102);
    EXPECT_EQ(scanner.ScanRuleToken(), kTokIdentifier);
    EXPECT_EQ(Text(scanner.TokenValue().ToText()), "MyName");
    EXPECT_EQ(Text(scanner.TokenText()), "MyName");
    EXPECT_EQ(scanner.ScanRuleToken(), kTokEnd);
    EXPECT_EQ(scanner.ScanRuleToken(), kTokEnd);
}

TEST_F(RuleScannerTest, CountsEveryLineFeedOutsideStrings) {
    Kinds("a\n/* \n\n */ // x\n\r\nb");
    // One line feed after a, two inside the block comment, one ending the line comment and one
    // after the carriage return make 5.
    EXPECT_EQ(scanner.Line(), 5);
    scanner.ResetRuleParser();
    EXPECT_EQ(scanner.Line(), 0);
}

TEST_F(RuleScannerTest, StrayCharactersAreDroppedWithAMessage) {
    MessageCapture capture;
    // The single &, the leading underscore and the single | are dropped with one message each; the
    // c after the underscore still scans as an identifier.
    EXPECT_EQ(Kinds("a & b _c |"), (K{kTokIdentifier, kTokIdentifier, kTokIdentifier}));
    EXPECT_EQ(MessageCapture::Messages(),
              (std::vector<std::string>{"Error in lex\n", "Error in lex\n", "Error in lex\n"}));
    EXPECT_FALSE(errors.IsSet());
}

TEST_F(RuleScannerTest, DamagedTextIsACompileErrorOnItsLine) {
    struct Case {
        std::string source;
        K before;
        uint16_t line;
        const char* error;
    } cases[] = {
        {"a\n\nb\xE9", {kTokIdentifier, kTokIdentifier}, 2,
         "Invalid character in the rule text"},
        {"a\n\"open\nb\"", {kTokIdentifier}, 1, "String without its closing quote"},
        {"\"open", {}, 0, "String without its closing quote"},
        {"\"a\\b\"", {}, 0, "Backslash in a string not followed by a quote or a backslash"},
        {"1\n70000 2", {kTokConstant}, 1, "Number too large (at most 65535): 70000"},
        {"/* \xE9 */", {}, 0, "Invalid character in the rule text"},
        {"x // \xE9\n", {kTokIdentifier}, 0, "Invalid character in the rule text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The error object outlives each case and Kinds does not clear it, so a leftover error
        // could satisfy the check below.
        errors.Clear();
        EXPECT_EQ(Kinds(c.source), c.before);
        ASSERT_TRUE(errors.IsSet());
        EXPECT_EQ(Text(errors.Text()), c.error);
        EXPECT_EQ(errors.Line(), c.line);
        // The scan stays at its end.
        EXPECT_EQ(scanner.ScanRuleToken(), kTokEnd);
    }
}

TEST_F(RuleScannerTest, LongTokensHaveNoLimit) {
    const std::string name(3000, 'q');
    const std::string comment = "/*" + std::string(3000, 'c') + "*/";
    const std::string text = "\"" + std::string(3000, 's') + "\"";
    EXPECT_EQ(Kinds(name + " " + comment + " " + text + " //" + std::string(300, 'x') + "\n"),
              (K{kTokIdentifier, kTokString}));
    // Kinds has already read the end token, so this relies on the end leaving the last token's
    // value in place.
    EXPECT_EQ(scanner.TokenValue().ToText().Length(), 3000);
    EXPECT_FALSE(errors.IsSet());
}

TEST(RuleSourceText, EscapingRoundTripsThroughTheScanner) {
    struct Case {
        const char* plain;
        const char* escaped;
    } cases[] = {
        {"abc", "abc"},
        {"~", "~126"},
        {"c\xF4te", "c~244te"},
        {"\x80\xFF", "~128~255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        // The tilde must itself be escaped, as ~126, because it introduces an escape.
        EXPECT_EQ(Text(EscapeSource(c.plain)), c.escaped);
        EXPECT_EQ(Text(UnescapeText(c.escaped)), c.plain);
    }
    // Values wrap at 256; missing digits at the end count as 0.
    EXPECT_EQ(Text(UnescapeText("~321")), "A");
    EXPECT_EQ(Text(UnescapeText("x~6")), "xX"); // 600 modulo 256

    CRuleSymbolTable symbols;
    CCompileError errors;
    CRuleScanner scanner(symbols, errors);
    // The tilde and the E9 byte go in as ~126 and ~233, and the token's value must hold the two
    // original characters again.
    scanner.SetSource(EscapeSource("\"~\xE9\""));
    EXPECT_EQ(scanner.ScanRuleToken(), kTokString);
    EXPECT_EQ(Text(scanner.TokenValue().ToText()), "~\xE9");
}

} // namespace
