// The tokenizer over plain and marked-up text, and the scanners' other scans.

#include "analysis/ScanChars.h"
#include "analysis/TextScanner.h"
#include "analysis/TextTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the string character by character so that gtest can compare and print it. The index holds
// 16 bits, which serves strings of up to 65535 characters; the longest token compared here has
// 20002.
std::string Str(const CStringDyn& s) {
    std::string out;
    for (unsigned short i = 0; i < s.Length(); ++i)
        out.push_back(s[i]);
    return out;
}

// One result of Next: the codes delivered with a token, the token's text and its kind. The
// defaulted comparison takes in all three, so an expected row must also name the codes and the
// kind correctly.
struct TToken {
    std::string markup;
    std::string text;
    short kind;
    bool operator==(const TToken&) const = default;
};

// gtest prints failed comparisons through this operator. It finds it by argument-dependent lookup,
// so the operator has to stay in the namespace of TToken.
std::ostream& operator<<(std::ostream& os, const TToken& t) {
    return os << "{\"" << t.markup << "\", \"" << t.text << "\", " << t.kind << "}";
}

// Every token up to the end, and the end itself (its codes and kind).
std::vector<TToken> Tokens(CTextTokenizer& tokenizer) {
    std::vector<TToken> out;
    CStringDyn markup, token;
    // A Next that left the kind unset on its first call would show up as -1 in the results.
    short kind = -1;
    // The bound stops a tokenizer that does not reach its end. The test then fails on a list of
    // 200 tokens instead of running on.
    for (int guard = 0; guard < 200; ++guard) {
        const bool more = tokenizer.Next(markup, token, kind);
        // Stored before the end is tested, because the end can carry codes of its own: "next<e>"
        // gives "next" first and then the end with "<e>".
        out.push_back({Str(markup), Str(token), kind});
        if (!more) break;
    }
    return out;
}

// The tokenizer is given the address of s, so both live in this frame and the whole scan is done
// before either goes away.
std::vector<TToken> Tokens(const char* text, bool markup) {
    CStringDyn s(text);
    CTextTokenizer tokenizer(&s, markup);
    return Tokens(tokenizer);
}

// Short names keep the tables below readable. N also covers mixed tokens such as "e-mail" and
// "A/B", not just numbers, and WP is a word delivered together with its period.
const short W = TextTokenWord, N = TextTokenNumber, P = TextTokenPunct, WP = TextTokenWordPeriod,
            E = TextTokenEnd;

// The same text may stand in two rows, once as plain text and once as marked-up text, with
// different tokens expected.
struct TTokenCase {
    const char* text;
    bool markup;
    std::vector<TToken> tokens; // the end included
};

// Rows that repeat a text in both modes pin where the two scans differ: "don't" is one token in
// either, but its kind is N in plain text and W in marked-up text. Marks are joined just where the
// longer mark exists: "==>" is one token, while "=>" falls apart into "=" and ">".
const TTokenCase kTokenCases[] = {
    {"", false, {{"", "", E}}},
    {"Hello, world.", false, {{"", "Hello", W}, {"", ",", P}, {"", "world.", WP}, {"", "", E}}},
    {"U.S.A. is", true, {{"", "U.S.A.", WP}, {"", "is", W}, {"", "", E}}},
    // Plain text takes a letter after a period into a mixed token.
    {"U.S.A. is", false, {{"", "U.S.A", N}, {"", ".", P}, {"", "is", W}, {"", "", E}}},
    {"e.g. this", false, {{"", "e.g", N}, {"", ".", P}, {"", "this", W}, {"", "", E}}},
    {"e.g. this", true, {{"", "e.g.", WP}, {"", "this", W}, {"", "", E}}},
    {"Dr. Smith", false, {{"", "Dr.", WP}, {"", "Smith", W}, {"", "", E}}},
    {"Wait...", false, {{"", "Wait", W}, {"", "...", P}, {"", "", E}}},
    {"a == b ==> c",
     false,
     {{"", "a", W}, {"", "==", P}, {"", "b", W}, {"", "==>", P}, {"", "c", W}, {"", "", E}}},
    {"x => y", false, {{"", "x", W}, {"", "=", P}, {"", ">", P}, {"", "y", W}, {"", "", E}}},
    {"3.14, 1,000 and e-mail",
     false,
     {{"", "3.14", N},
      {"", ",", P},
      {"", "1,000", N},
      {"", "and", W},
      {"", "e-mail", N},
      {"", "", E}}},
    {"A/B -5 1.", false, {{"", "A/B", N}, {"", "-5", N}, {"", "1", N}, {"", ".", P}, {"", "", E}}},
    {"(word)", false, {{"", "(", P}, {"", "word", W}, {"", ")", P}, {"", "", E}}},
    {"word--word", false, {{"", "word", W}, {"", "--", P}, {"", "word", W}, {"", "", E}}},
    // A lone double quote opens before a word and closes elsewhere.
    {"\"Hi\" she said \"",
     false,
     {{"", "-\"", P},
      {"", "Hi", W},
      {"", "\"-", P},
      {"", "she", W},
      {"", "said", W},
      {"", "\"-", P},
      {"", "", E}}},
    {"one\ttwo\r\nthree", false, {{"", "one", W}, {"", "two", W}, {"", "three", W}, {"", "", E}}},
    {"a<b", false, {{"", "a", W}, {"", "<", P}, {"", "b", W}, {"", "", E}}},
    {"don't", false, {{"", "don't", N}, {"", "", E}}},
    {"don't", true, {{"", "don't", W}, {"", "", E}}},
    // Codes go with the token that follows them.
    {"<b>bold</b> text", true, {{"<b>", "bold", W}, {"</b>", "text", W}, {"", "", E}}},
    // A code inside a word does not break it; codes after the last token
    // come with the end.
    {"wo<i>rd<b> next<e>", true, {{"", "word", W}, {"<i><b>", "next", W}, {"<e>", "", E}}},
    // An escaped "<" never opens a code.
    {"a\\060b", true, {{"", "a", W}, {"", "<", P}, {"", "b", W}, {"", "", E}}},
    {"a\\062b \\092", true, {{"", "a>b", N}, {"", "\\", P}, {"", "", E}}},
    // A marked-up text that ends inside a code still delivers its last word.
    {"x wo<b", true, {{"", "x", W}, {"", "wo", W}, {"<b", "", E}}},
    // A "\" in plain text is an ordinary mark.
    {"a \\060", false, {{"", "a", W}, {"", "\\060", N}, {"", "", E}}},
};

TEST(TextTokenizerTest, TokensOfPlainAndMarkedUpText) {
    for (const TTokenCase& c : kTokenCases)
        EXPECT_EQ(Tokens(c.text, c.markup), c.tokens)
            << (c.markup ? "marked-up: " : "plain: ") << c.text;
}

// Long tokens and codes come whole: the scan goes back to its saved points
// within them as within short ones.
TEST(TextTokenizerTest, LongTokensAndCodes) {
    // The longest text built from these is two codes and "bold, ", which makes 2 * 20002 + 6 =
    // 40010 characters and still fits a 16-bit length.
    const std::string word(20000, 'w');
    const std::string code = "<" + std::string(20000, 'c') + ">";
    // The last row puts the long code inside a word. The word is delivered first, as "word."
    // without codes, and the code comes with the comma, the next token.
    const struct {
        std::string text;
        bool markup;
        std::vector<TToken> tokens;
    } cases[] = {
        {word + ", x", false, {{"", word, W}, {"", ",", P}, {"", "x", W}, {"", "", E}}},
        {word + ".", true, {{"", word + ".", WP}, {"", "", E}}},
        {code + "bold, " + code, true, {{code, "bold", W}, {"", ",", P}, {code, "", E}}},
        {"wo" + code + "rd., x", true, {{"", "word.", WP}, {code, ",", P}, {"", "x", W}, {"", "", E}}},
    };
    for (const auto& c : cases) {
        CStringDyn text(c.text.c_str());
        // Makes sure the string took the whole text. With a shortened text the comparison below
        // would fail for a reason that has nothing to do with the scan.
        ASSERT_EQ(text.Length(), c.text.size());
        CTextTokenizer tokenizer(&text, c.markup);
        // A failure message names the row by its first 40 characters, as the whole text may have
        // tens of thousands.
        EXPECT_EQ(Tokens(tokenizer), c.tokens) << c.text.substr(0, 40);
    }
}

// Asking again after the end must be harmless in both modes: Next goes on returning false with the
// end kind and an empty text.
TEST(TextTokenizerTest, EndIsFinal) {
    for (bool markup : {false, true}) {
        CStringDyn text("end.");
        CTextTokenizer tokenizer(&text, markup);
        // The same strings serve all calls, so a Next that left the token alone at the end would
        // still show "end." and fail the check for an empty text.
        CStringDyn m, t;
        short kind = -1;
        EXPECT_TRUE(tokenizer.Next(m, t, kind));
        // The last token comes with a true result even though nothing follows it; the end takes a
        // call of its own.
        EXPECT_EQ(kind, WP);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(tokenizer.Next(m, t, kind));
            EXPECT_EQ(kind, E);
            EXPECT_EQ(Str(t), "");
        }
    }
}

// The second "<" arrives before the first code has its ">", which makes the code malformed. The
// tokenizer reports this as an ordinary end, so a caller who needs to tell the two apart must look
// at the scanner's status.
TEST(TextTokenizerTest, CodeOpenedInsideCodeEndsTheScan) {
    CStringDyn text("x <b<c> y");
    CTextTokenizer tokenizer(&text, true);
    CStringDyn m, t;
    short kind = -1;
    ASSERT_TRUE(tokenizer.Next(m, t, kind));
    EXPECT_EQ(Str(t), "x");
    EXPECT_FALSE(tokenizer.Next(m, t, kind));
    EXPECT_EQ(kind, E);
    // Asserted rather than expected, since the next line goes through the pointer.
    ASSERT_NE(tokenizer.Scanner().Body(), nullptr);
    EXPECT_EQ(tokenizer.Scanner().Body()->Status(), CTextScanner::kMalformedCode);
    // The rest of the text is not scanned as if the code had been closed.
    EXPECT_FALSE(tokenizer.Next(m, t, kind));
    EXPECT_EQ(kind, E);
    // Going back to the start scans the text again.
    tokenizer.Restart();
    // The text is still malformed further on, but Restart clears the way to the tokens before that
    // place, so "x" is delivered again.
    EXPECT_TRUE(tokenizer.Next(m, t, kind));
    EXPECT_EQ(Str(t), "x");
}

TEST(TextTokenizerTest, RestartScansFromTheStart) {
    CStringDyn text("<b>one two");
    CTextTokenizer tokenizer(&text, true);
    // Runs through to the end, so that Restart is tried on a tokenizer that has already finished.
    const std::vector<TToken> first = Tokens(tokenizer);
    tokenizer.Restart();
    EXPECT_EQ(Tokens(tokenizer), first);
    // Two equal lists could both be wrong, for example if each held nothing but the end. This pins
    // the first token, with the code before it.
    EXPECT_EQ(first.front(), (TToken{"<b>", "one", W}));
}

// Copies share one scanner until one of them scans; each then goes on from
// where the shared scanner stood, codes collected inside a word included.
TEST(TextTokenizerTest, CopiesScanIndependently) {
    CStringDyn text("wo<b>rd next last");
    CTextTokenizer a(&text, true);
    CStringDyn m, t;
    short kind = -1;
    // To complete "word" the scanner has to read past "<b>", so it now holds that code for the
    // next token. The copy below is made in this state.
    ASSERT_TRUE(a.Next(m, t, kind));
    EXPECT_EQ(Str(t), "word");

    CTextTokenizer b(a);
    // Equal pointers show that copying alone does not duplicate the scanner.
    EXPECT_EQ(a.Scanner().Body(), b.Scanner().Body());
    // The first scan through b separates the two: b goes on with a scanner of its own, and the
    // position of a must not move.
    ASSERT_TRUE(b.Next(m, t, kind));
    EXPECT_NE(a.Scanner().Body(), b.Scanner().Body());
    EXPECT_EQ((TToken{Str(m), Str(t), kind}), (TToken{"<b>", "next", W}));
    // a still stands after "word" and delivers "<b>" with "next" once more. b has already taken
    // that token, so the line below expects "last" from it first.
    EXPECT_EQ(Tokens(a), (std::vector<TToken>{{"<b>", "next", W}, {"", "last", W}, {"", "", E}}));
    EXPECT_EQ(Tokens(b), (std::vector<TToken>{{"", "last", W}, {"", "", E}}));

    // Built with its own scanner, and in the other mode, so that the assignment has something to
    // replace.
    CTextTokenizer c(&text, false);
    c = b; // assignment shares too, and releases the old scanner
    EXPECT_EQ(c.Scanner().Body(), b.Scanner().Body());
    // The two holders are b and c. The scanner of a has been a different one since b first
    // scanned.
    EXPECT_EQ(b.Scanner().Body()->RefCount(), 2u);
}

// A scanner shared by more handles than 16 bits count stays alive until the
// last handle lets go.
TEST(TextTokenizerTest, ScannerCountsBeyondSixteenBits) {
    const CStringDyn text("<b>one two");
    CScannerRef first(&text, true);
    ASSERT_NE(first.Body(), nullptr);
    {
        // With first this makes 70001 handles. A 16-bit count would have wrapped to 70001 - 65536
        // = 4465, and the scanner would be freed while handles still pointed to it.
        std::vector<CScannerRef> holders(70000, first);
        EXPECT_EQ(first.Body()->RefCount(), 70001u);
        first.Release();
        // Destroys 69999 handles and leaves one. Since first has already let go, the count must
        // come down to exactly 1.
        holders.erase(holders.begin() + 1, holders.end());
        CTextScanner* body = holders[0].Body();
        EXPECT_EQ(body->RefCount(), 1u);
        // MakeUnique has nothing to separate when the count is 1, so it must succeed without
        // replacing the scanner.
        ASSERT_TRUE(holders[0].MakeUnique());
        EXPECT_EQ(holders[0].Body(), body); // the only holder keeps the scanner
    }
    // Checked after the block, when the last holder is gone as well: the released handle holds
    // null and not a pointer to the freed scanner.
    EXPECT_EQ(first.Body(), nullptr);
}

// Checks the table in three ways: all 256 characters have one of the ten known classes, the number
// of letters is right, and chosen characters have the expected class.
TEST(ScanCharsTest, ClassTable) {
    int letters = 0;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int c = 0; c < 256; ++c) {
        const TScanClass k = ScanClassOf(static_cast<unsigned char>(c));
        if (k == ScanClassLetter) ++letters;
        EXPECT_TRUE(k == ScanClassLetter || k == ScanClassDigit || k == ScanClassPunct ||
                    k == ScanClassControl || k == ScanClassEnd || k == ScanClassOpenAngle ||
                    k == ScanClassBlank || k == ScanClassTab || k == ScanClassHyphen ||
                    k == ScanClassCloseAngle)
            << c;
    }
    // The total catches a change to a letter that the cases below do not name, unless another
    // change balances it.
    EXPECT_EQ(letters, 166);
    const struct {
        unsigned char c;
        TScanClass k;
    } cases[] = {
        {'+', ScanClassLetter},     {'_', ScanClassLetter},  {0xE9, ScanClassLetter},
        {0x8B, ScanClassLetter},    {0xA0, ScanClassLetter}, {'7', ScanClassDigit},
        {'!', ScanClassPunct},      {'*', ScanClassPunct},   {'@', ScanClassPunct},
        {'\\', ScanClassPunct},     {0x7F, ScanClassPunct},  {0x91, ScanClassPunct},
        {0xBF, ScanClassPunct},     {0x85, ScanClassPunct},  {'\n', ScanClassControl},
        {'\r', ScanClassControl},   {0, ScanClassEnd},       {'<', ScanClassOpenAngle},
        {' ', ScanClassBlank},      {'\t', ScanClassTab},    {'-', ScanClassHyphen},
        {'>', ScanClassCloseAngle},
    };
    // The cast prints the code as a number; many of these characters are not printable.
    for (const auto& c : cases)
        EXPECT_EQ(ScanClassOf(c.c), c.k) << int(c.c);
}

// The predicates are independent of one another. "=" can begin a longer mark without being one
// itself, a double quote is both closing and opening, and ".." is a break mark although "." is
// not.
TEST(ScanCharsTest, MarkPredicates) {
    const struct {
        const char* s;
        bool multi, prefix, closing, breaking, opening;
    } cases[] = {
        {"==>", true, true, false, false, false},   {"==", true, true, false, false, false},
        {"=", false, true, false, false, false},    {":", false, true, false, false, false},
        {":\\", true, true, false, false, false},   {"..", true, true, false, true, false},
        {"...", true, true, false, true, false},    {"--", true, true, false, true, true},
        {"``", true, true, false, false, true},     {"\x91\x91", true, true, false, false, true},
        {"''", true, true, true, false, false},     {"\x92\x92", false, false, true, false, false},
        {"<", false, true, false, true, true},      {"(", false, false, false, false, true},
        {"\xBF", false, false, false, false, true}, {")", false, false, true, false, false},
        {".", false, true, true, false, false},     {"\"", false, false, true, false, true},
        {",", false, false, false, false, false},   {"", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const CStringDyn s(c.s);
        EXPECT_EQ(IsMultiCharToken(s), c.multi) << c.s;
        EXPECT_EQ(IsMultiCharPrefix(s), c.prefix) << c.s;
        EXPECT_EQ(IsClosingMark(s), c.closing) << c.s;
        EXPECT_EQ(IsBreakMark(s), c.breaking) << c.s;
        EXPECT_EQ(IsOpeningMark(s), c.opening) << c.s;
    }
}

struct TScan {
    std::string text;
    short kind;
    bool operator==(const TScan&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TScan& t) {
    return os << "{\"" << t.text << "\", " << t.kind << "}";
}

// Picks which of the three scans the helper below drives: NextRun, ScanChunk or NextLineToken.
enum class TScanOp { Run, Chunk, Line };

// Scans until the operation's end kind.
std::vector<TScan> Scan(const char* text, bool markup, TScanOp op) {
    const CStringDyn s(text);
    // Both scanners are built, but just one is used. The cast below gives the two branches of the
    // conditional a common type, the base class.
    CMarkupScanner markupScanner(&s);
    CPlainScanner plainScanner(&s);
    CTextScanner& scanner = markup ? static_cast<CTextScanner&>(markupScanner) : plainScanner;
    // The three scans name their ends in enumerations of their own.
    short end = TextLineEnd;
    if (op == TScanOp::Run) end = TextRunEnd;
    if (op == TScanOp::Chunk) end = TextChunkEnd;
    std::vector<TScan> out;
    for (int guard = 0; guard < 100; ++guard) {
        const short kind = op == TScanOp::Run     ? scanner.NextRun()
                           : op == TScanOp::Chunk ? scanner.ScanChunk()
                                                  : scanner.NextLineToken();
        // Stored before the end is tested, because the end may come with text: an unclosed "<b" is
        // delivered as the token of the end.
        out.push_back({Str(scanner.Token()), kind});
        if (kind == end) break;
    }
    return out;
}

struct TScanCase {
    const char* text;
    bool markup;
    std::vector<TScan> scans;
};

// A run goes up to a tab, a code or an escaped character, which is a run of its own. Line ends are
// dropped without breaking the run, so "a\r\nb" gives "ab". Plain text also breaks before "<", but
// what follows is still text.
TEST(TextScannerTest, RunsOfALine) {
    const TScanCase cases[] = {
        {"Hello world\t<b>bold</b>\\060x",
         true,
         {{"Hello world", TextRunText},
          {"", TextRunTab},
          {"<b>", TextRunCode},
          {"bold", TextRunText},
          {"</b>", TextRunCode},
          {"<", TextRunText},
          {"x", TextRunText},
          {"", TextRunEnd}}},
        {"a\r\nb", true, {{"ab", TextRunText}, {"", TextRunEnd}}},
        {"x<b", true, {{"x", TextRunText}, {"<b", TextRunEnd}}},
        {"a<b>c\\", false, {{"a", TextRunText}, {"<b>c\\", TextRunText}, {"", TextRunEnd}}},
        {"", true, {{"", TextRunEnd}}},
    };
    for (const TScanCase& c : cases)
        EXPECT_EQ(Scan(c.text, c.markup, TScanOp::Run), c.scans) << c.text;
}

// A quote mark is delivered with a hyphen on its outer side, "-'" when it opens and "'-" when it
// closes. Blanks come as a chunk with no text. A period belongs to a number if a digit follows it:
// "3." gives "3" and ".", while ".5" stays whole.
TEST(TextScannerTest, Chunks) {
    const TScanCase cases[] = {
        {"Hello, world. 3.5 x",
         true,
         {{"Hello", TextChunkWord},
          {",", TextChunkPunct},
          {"", TextChunkBlanks},
          {"world.", TextChunkWordPeriod},
          {"", TextChunkBlanks},
          {"3.5", TextChunkNumber},
          {"", TextChunkBlanks},
          {"x", TextChunkWord},
          {"", TextChunkEnd}}},
        {"'tis it' \"no\"",
         true,
         {{"-'", TextChunkPunct},
          {"tis", TextChunkWord},
          {"", TextChunkBlanks},
          {"it", TextChunkWord},
          {"'-", TextChunkPunct},
          {"", TextChunkBlanks},
          {"-\"", TextChunkPunct},
          {"no", TextChunkWord},
          {"\"-", TextChunkPunct},
          {"", TextChunkEnd}}},
        {"well--done 3. .5",
         true,
         {{"well", TextChunkWord},
          {"--", TextChunkPunct},
          {"done", TextChunkWord},
          {"", TextChunkBlanks},
          {"3", TextChunkNumber},
          {".", TextChunkPunct},
          {"", TextChunkBlanks},
          {".5", TextChunkNumber},
          {"", TextChunkEnd}}},
        {"<b>x\\060",
         true,
         {{"<b>", TextChunkCode}, {"x", TextChunkWord}, {"<", TextChunkPunct}, {"", TextChunkEnd}}},
        {"<b>x", false, {{"b", TextChunkWord}, {"x", TextChunkWord}, {"", TextChunkEnd}}},
        {"<b", true, {{"<b", TextChunkEnd}}},
    };
    for (const TScanCase& c : cases)
        EXPECT_EQ(Scan(c.text, c.markup, TScanOp::Chunk), c.scans) << c.text;
}

// Here blanks are delivered as text. "\r\n" gives one break, whereas "\r\r" gives two. "there."
// counts as a word with a period, but "e.g." comes back as ordinary text.
TEST(TextScannerTest, LineTokens) {
    const TScanCase cases[] = {
        {"Hi there.\r\nNew line",
         true,
         {{"Hi", TextLineText},
          {" ", TextLineText},
          {"there.", TextLineWordPeriod},
          {"\r", TextLineBreak},
          {"New", TextLineText},
          {" ", TextLineText},
          {"line", TextLineText},
          {"", TextLineEnd}}},
        {"a , b",
         true,
         {{"a", TextLineText},
          {" ", TextLineText},
          {",", TextLineMark},
          {" ", TextLineText},
          {"b", TextLineText},
          {"", TextLineEnd}}},
        {"e.g. <b>?!",
         true,
         {{"e.g.", TextLineText},
          {" ", TextLineText},
          {"<b>", TextLineCode},
          {"?!", TextLineText},
          {"", TextLineEnd}}},
        {"\r\r", true, {{"\r", TextLineBreak}, {"\r", TextLineBreak}, {"", TextLineEnd}}},
        {"<b>", false, {{"b", TextLineText}, {"", TextLineEnd}}},
    };
    for (const TScanCase& c : cases)
        EXPECT_EQ(Scan(c.text, c.markup, TScanOp::Line), c.scans) << c.text;
}

} // namespace
