/*
 * Feeds token lists to the sentence context's BuildTree and checks what the first pass leaves
 * behind: the row of nodes under the root, sentence attributes, the contraction map and the word
 * records. A table-driven analyser takes the place of dictionaries, so each result depends only on
 * the tokens, the table and the records a test sets up. Those must be in place before Run, because
 * BuildTree reads them; Row, Node and Sentence then read the finished tree. The last tests call
 * ClassifyToken directly and hand BuildTree tokens whose class is already set.
 */
#include "engine/SentenceContext.h"

#include <gtest/gtest.h>

#include "engine/tests/QuietAnalyzer.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/WordRecord.h"
#include "lang/LanguageTable.h"
#include "lang/tests/SourceWriting.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "model/TransUnitHandle.h"

namespace {

using Strings = std::vector<std::string>;

// An analyser over a small table: each word gives one or more words, each
// with candidates of the listed parts of speech; other words come back as
// one unknown word. It remembers the words it was asked for.
class CTableAnalyzer : public CQuietAnalyzer {
public:
    struct TWord {
        std::string text;
        std::vector<uint8_t> pofs;
    };
    explicit CTableAnalyzer(int32_t language) : CQuietAnalyzer(language) {}

    // The flag and the token list are ignored, so the answer depends on the spelling alone. Every
    // call is noted before the table is searched, so words missing from the table show up in
    // `asked` too.
    CNodeWordArray AnalyzeWord(const CStringDyn& word, bool, CScanTokenList*) override {
        asked.emplace_back(word.c_str());
        CNodeWordArray words;
        const auto found = table.find(word.c_str());
        if (found == table.end()) {
            CNodeWord unknown = Word(word.c_str(), {1});
            CNodeRef ref;
            // This mark is what later makes the word's record answer IsUnknown; words found in the
            // table are returned without it.
            unknown.SetAttr(ref, sentattr::kUnknownWord, CAttrValue(int32_t(1008)));
            words.Add(unknown);
            return words;
        }
        // More than one entry here splits a single token into several words, and pass 1 then makes
        // a node and a record for each.
        for (const TWord& w : found->second)
            words.Add(Word(w.text, w.pofs));
        return words;
    }

    // Builds one literal word per part of speech and gathers their candidates into a single word,
    // so {1, 3} gives a word that can be read as either. The language pair is fixed, whatever
    // language the analyser was made for.
    static CNodeWord Word(const std::string& text, const std::vector<uint8_t>& pofs) {
        CNodeWord word;
        for (uint8_t p : pofs) {
            CNodeWord one;
            one.SetLiteral(text.c_str(), p, 0, text.c_str(), LangEnglish, LangSpanish);
            for (uint32_t i = 0; i < one.CandidateCount(); ++i)
                word.AddPair(one.Candidate(i));
        }
        return word;
    }

    // Keyed by the exact spelling, case included. Left empty, it makes every word unknown, which
    // is enough for tests that only look at the row.
    std::map<std::string, std::vector<TWord>> table;
    // In order of the calls and with repeats, so a test can also prove that a token was not looked
    // up.
    Strings asked;
};

struct TPass1 {
    explicit TPass1(int32_t source = LangEnglish) {
        // There is no delete in this struct: the object's life hangs on the references made from
        // it. The plain pointer is kept only so that tests can fill `table` and read `asked`.
        analyzer = new CTableAnalyzer(source);
        const CWordAnalyzerRef ref(analyzer);
        const int32_t target = LangSpanish;
        context = CSentenceContextRef(&source, &target, ref, &record, &qztest::SourceWritings());
    }
    // Tokens are appended without a class, so pass 1 has to classify each one itself. Every token
    // gets the same second string, as the tests look only at the first.
    void Run(const Strings& tokens) {
        CSentencePairList pairs;
        for (const std::string& t : tokens)
            pairs.Append(CStringDyn(t.c_str()), CStringDyn("f"));
        context.Context()->BuildTree(pairs);
    }
    // The root's children: S and E for the boundaries, W:text for word
    // nodes, N:text for number nodes, P:text for punctuation nodes.
    Strings Row() const {
        Strings row;
        for (CNodeHandle n = context.Root().FirstChild(); !n.IsEmpty(); n = n.NextSibling()) {
            switch (n.NodeType()) {
            case kNodeStart: row.push_back("S"); break;
            case kNodeEnd: row.push_back("E"); break;
            case kNodePunct: row.push_back(std::string("P:") + n.Text().c_str()); break;
            case kNodeWord: {
                // Number nodes have the same node type as words; what tells them apart here is
                // that their lexical word has no text, so the node's own text is shown instead.
                const CStringDyn text = n.GetLexWord(CNodeRef()).Text();
                row.push_back(text.IsEmpty() ? std::string("N:") + n.Text().c_str()
                                             : std::string("W:") + text.c_str());
                break;
            }
            // A node of any other type shows up as a mismatch in the row instead of being passed
            // over.
            default: row.push_back("?");
            }
        }
        return row;
    }
    CAttrValue Sentence(uint16_t id) const { return context.Root().GetSentenceAttr(id); }
    // Index 0 is the start boundary, so the first token's node is Node(1). An index past the last
    // child gives an empty handle.
    CNodeHandle Node(int index) const {
        CNodeHandle n = context.Root().FirstChild();
        for (int i = 0; i < index && !n.IsEmpty(); ++i)
            n = n.NextSibling();
        return n;
    }

    CTableAnalyzer* analyzer;
    // Declared before `context`, which is given its address, so that the record is built first and
    // destroyed last.
    CTranslationRecord record;
    CSentenceContextRef context;
};

TEST(SentencePass1Test, TokensBecomeARowOfNodes) {
    struct Case {
        const char* what;
        Strings tokens;
        Strings row;
        bool question;
        const char* end;
    };
    // The mark that ends the sentence leaves the row and is kept as kEndPunctuation, even when a
    // closing quotation mark follows it: "Go", ".", "\"-" keeps the quotation mark's node but not
    // the period's. A period with words after it stays a node and sets no end mark. The byte 0x92
    // comes out as a plain apostrophe but still as a word, unlike the apostrophe token.
    const Case cases[] = {
        {"question", {"Is", "it", "red", "?"}, {"S", "W:Is", "W:it", "W:red", "E"}, true, "?"},
        {"period inside", {"Wait", ".", "Go"}, {"S", "W:Wait", "P:.", "W:Go", "E"}, false, ""},
        {"period before closing quote", {"Go", ".", "\"-"}, {"S", "W:Go", "P:\"-", "E"}, false,
         "."},
        {"inverted marks make no node",
         {"\xBF", "D\xF3nde", "est\xE1", "?"},
         {"S", "W:D\xF3nde", "W:est\xE1", "E"},
         true,
         "?"},
        {"hyphens and apostrophe are punctuation",
         {"a", "-", "--", "'", "e-mail"},
         {"S", "W:a", "P:-", "P:--", "P:'", "W:e-mail", "E"},
         false,
         ""},
        {"right single quote is a word", {"\x92"}, {"S", "W:'", "E"}, false, ""},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so that no word record or noted look-up carries over from
        // the one before.
        TPass1 p;
        p.Run(c.tokens);
        EXPECT_EQ(p.Row(), c.row) << c.what;
        // The flag counts as set only when it reads exactly 1008.
        EXPECT_EQ(p.Sentence(sentattr::kIsQuestion).ToInt() == 1008, c.question) << c.what;
        EXPECT_EQ(p.Sentence(sentattr::kEndPunctuation).ToText(), c.end) << c.what;
    }
}

TEST(SentencePass1Test, ShortSentenceWithoutEndMarkIsAHeading) {
    struct Case {
        Strings tokens;
        bool heading;
    };
    // Up to eight words may form a heading, and nine may not. A colon rules it out at the end
    // ("Options", ":") but not between words, and a closing comma does no harm. Brackets and
    // numbers may be part of one.
    const Case cases[] = {
        {{"Abstract"}, true},
        {{"List", "of", "Figures"}, true},
        {{"Lodging", "Type", ":", "Vacation", "Rental"}, true},
        {{"Yours", "sincerely", ","}, true},
        {{"2010", "-", "present"}, true},
        {{"(", "see", "Figure", "3", ")"}, true},
        {{"Go", "."}, false},
        {{"Is", "it", "red", "?"}, false},
        {{"Options", ":"}, false},
        // The end mark before closing brackets and quotation marks counts.
        {{"(", "See", "below", ".", ")"}, false},
        {{"Type", "-\"", "reset", ".", "\"-"}, false},
        // Nine words without an end mark are prose that lost its full stop.
        {{"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"}, false},
        {{"one", "two", "three", "four", "five", "six", "seven", "eight"}, true},
        // Marks alone name nothing.
        {{"-", "*"}, false},
    };
    for (const Case& c : cases) {
        TPass1 p;
        p.Run(c.tokens);
        EXPECT_EQ(p.Sentence(sentattr::kIsHeading).ToInt() == 1008, c.heading) << c.tokens[0];
    }
}

TEST(SentencePass1Test, NumbersAreNodesOfTheSourceLanguage) {
    TPass1 p(LangSpanish);
    p.Run({"Le", "dije", "3", "veces"});
    EXPECT_EQ(p.Row(), (Strings{"S", "W:Le", "W:dije", "N:3", "W:veces", "E"}));
    // The number is never looked up.
    EXPECT_EQ(p.analyzer->asked, (Strings{"Le", "dije", "veces"}));
}

TEST(SentencePass1Test, FirstWordTokenDecidesCapitals) {
    struct Case {
        Strings tokens;
        bool caps;
    };
    // Numbers and punctuation are passed over until a word token is found: "3", "Dogs" is judged
    // by "Dogs", and "'", "x" by the small "x".
    const Case cases[] = {
        {{"3", "Dogs", "run"}, true},
        {{"dogs", "Run"}, false},
        {{"'", "x"}, false}, // an apostrophe token is punctuation
        {{"\x92tis"}, true}, // a first character without case counts as capital
    };
    for (const Case& c : cases) {
        TPass1 p;
        p.Run(c.tokens);
        EXPECT_EQ(p.Sentence(sentattr::kFirstWordCaps).ToInt() == 1008, c.caps) << c.tokens[0];
    }
}

TEST(SentencePass1Test, SpanishFormsOfAddressReachTheAnalyserAsOne) {
    TPass1 spanish(LangSpanish);
    // All three spellings reach the analyser as the full word, whatever their case. The French run
    // below shows that this depends on the source language.
    spanish.Run({"Ud", "ud", "VD"});
    EXPECT_EQ(spanish.analyzer->asked, (Strings{"usted", "usted", "usted"}));
    TPass1 french(LangFrench);
    french.Run({"Ud"});
    EXPECT_EQ(french.analyzer->asked, (Strings{"Ud"}));
}

TEST(SentencePass1Test, SplitWordsCutTheirTokenProportionally) {
    struct Case {
        const char* what;
        std::vector<CTableAnalyzer::TWord> words;
        std::vector<int> offsets;
    };
    // Each cut is the token's length times the length of the words before it, divided by the
    // length of all the words, rounded down. For "abcde" and words of 2 and 4 that is 5*2/6 = 1.
    // With three words of 1 the cuts are 5*1/3 = 1 and 5*2/3 = 3, so rounding is done on the
    // running sum, not on each width. Words with no length at all must give 0 and not divide by
    // zero.
    const Case cases[] = {
        {"two words of 2 and 4", {{"ab", {1}}, {"cdef", {1}}}, {0, 1}},
        {"three words", {{"a", {1}}, {"b", {1}}, {"c", {1}}}, {0, 1, 3}},
        {"words of no length", {{"", {1}}, {"", {1}}}, {0, 0}},
    };
    for (const Case& c : cases) {
        TPass1 p;
        p.analyzer->table["abcde"] = c.words;
        p.Run({"abcde", "x"});
        const CContractMap map = p.record.ContractMap1();
        // The extra item is the token "x", which is not in the table and stays one word.
        ASSERT_EQ(map.ItemCount(), static_cast<int>(c.offsets.size()) + 1) << c.what;
        for (size_t i = 0; i < c.offsets.size(); ++i)
            EXPECT_EQ(map.SegmentOffset(static_cast<int>(i)), c.offsets[i]) << c.what << i;
        // One word record per item, and the nodes numbered in order.
        EXPECT_EQ(p.record.WordRecordCount(), map.ItemCount()) << c.what;
        // Supplement ids count from 1, while map items count from 0 and Node(0) is the start
        // boundary.
        for (int j = 0; j < map.ItemCount(); ++j)
            EXPECT_EQ(p.Node(j + 1).GetAttr(CNodeRef(), sentattr::kSupplementId).ToInt(), j + 1);
    }
}

TEST(SentencePass1Test, WordRecordsKeepTheUsersChoicesWhileTheWordStays) {
    TPass1 p;
    // Two parts of speech, so that the effect of the kept choice can be seen: without it both
    // would remain.
    p.analyzer->table["run"] = {{"run", {1, 3}}};
    CWordRecord kept;
    kept.SetSourceWord("run");
    kept.SetWordIndex(1);
    kept.SetChoice(3);
    // This record names the word that will stand at its place, so its choice must survive. The one
    // set at 0 names "walk" where "dogs" will stand, so its choice must not.
    p.record.SetWordRecord(1, kept);
    CWordRecord stale;
    stale.SetSourceWord("walk");
    stale.SetWordIndex(0);
    stale.SetChoice(3);
    p.record.SetWordRecord(0, stale);

    p.Run({"dogs", "run"});
    // The stale record is emptied and takes the new word.
    const CWordRecord first = p.record.WordRecord(0);
    EXPECT_EQ(first.SourceWord(), "dogs");
    EXPECT_EQ(first.Choice(), 0);
    EXPECT_EQ(first.SegmentIndex(), -1);
    EXPECT_TRUE(first.IsUnknown());
    // The kept choice narrows "run" to its verb.
    const CNodeHandle run = p.Node(2);
    EXPECT_TRUE(run.TestAny(CNodeRef(), TAttrQuery(kTestPofS, 3, CAttrValue())));
    EXPECT_FALSE(run.TestAny(CNodeRef(), TAttrQuery(kTestPofS, 1, CAttrValue())));
    EXPECT_FALSE(p.record.WordRecord(1).IsUnknown());
}

TEST(SentencePass1Test, LiteralRecordReplacesTheNode) {
    TPass1 p;
    CWordRecord literal;
    literal.SetSourceWord("Smith");
    literal.SetWordIndex(0);
    literal.SetLiteral(true);
    p.record.SetWordRecord(0, literal);
    // "Smith" is not in the table, so the analyser's own answer would be an unknown word. The
    // record being known afterwards shows that the literal took its place.
    p.Run({"Smith"});
    const CNodeHandle node = p.Node(1);
    EXPECT_EQ(node.GetAttr(CNodeRef(), sentattr::kPreventLexical).ToInt(), 1008);
    EXPECT_EQ(node.GetAttr(CNodeRef(), sentattr::kSupplementId).ToInt(), 1);
    EXPECT_EQ(node.GetLexWord(CNodeRef()).Text(), "Smith");
    EXPECT_FALSE(p.record.WordRecord(0).IsUnknown());
    EXPECT_EQ(p.Row(), (Strings{"S", "W:Smith", "E"}));
}

TEST(SentencePass1Test, ClassifyToken) {
    struct Case {
        const char* text;
        int kind;
    };
    // A mark alone is punctuation, but in a longer token the other characters decide: "+" is a
    // mark, "+1" a number and "a+" a word. Empty text, a space and a tab all fall back to word.
    const Case cases[] = {
        {"3rd", kTokenNumber}, {"1,000", kTokenNumber}, {"don't", kTokenWord},
        {"e-mail", kTokenWord}, {",", kTokenPunctuation}, {"--", kTokenPunctuation},
        {"", kTokenWord},      {" ", kTokenWord},      {"\x92", kTokenWord},
        {"\xAB", kTokenPunctuation},
        // The bytes where pass 1 reads otherwise than the scanner: quotation
        // marks that stand inside words and currency signs are letters, the
        // plus sign is a mark.
        {"\x82", kTokenWord},  {"\x91", kTokenWord},  {"\xA2", kTokenWord},
        {"\xA3", kTokenWord},  {"\xA5", kTokenWord},  {"+", kTokenPunctuation},
        {"+1", kTokenNumber},  {"a+", kTokenWord},     {"<", kTokenPunctuation},
        {">", kTokenPunctuation}, {"\t", kTokenWord},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyToken(c.text), c.kind) << c.text;
}

TEST(SentencePass1Test, CarriedTokenClassIsTakenAsGiven) {
    // A token that comes with its class is not classified again; one that
    // comes without is.
    TPass1 p;
    CSentencePairList pairs;
    // The given classes contradict what the texts would get by themselves, so the result shows
    // which one was used.
    pairs.Append("a", "f", static_cast<int8_t>(kTokenPunctuation));
    pairs.Append("+", "f", static_cast<int8_t>(kTokenWord));
    pairs.Append(",", "f");
    p.context.Context()->BuildTree(pairs);
    const Strings row = p.Row();
    // Two boundaries and three tokens. The test stops here if the size is wrong, since the lines
    // below index into the row.
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[1], "P:a");
    EXPECT_EQ(row[3], "P:,");
    // Only the token classed as a word is looked up; "a" is not, although it is spelled like one.
    EXPECT_EQ(p.analyzer->asked, (Strings{"+"}));
}

} // namespace
