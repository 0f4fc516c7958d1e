#include "engine/TextTranslation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/WordRecord.h"
#include "engine/SentenceContext.h"
#include "lang/LanguageTable.h"
#include "model/NodeWord.h"
#include "model/WordAnalyzerRef.h"

namespace {

using Strings = std::vector<std::string>;

CSentencePairList Pairs(const Strings& texts) {
    CSentencePairList list;
    for (const std::string& t : texts)
        list.Append(CStringDyn(t.c_str()), CStringDyn());
    return list;
}

TEST(TextTranslationTest, JoinSpacesPiecesByTheTwoTables) {
    struct Case {
        Strings pieces;
        const char* expected;
    };
    const Case cases[] = {
        {{"(", "word", ")"}, "(word)"},
        {{"a", ",", "b"}, "a, b"},
        {{"-\"", "hola", "\"-", "dijo"}, "\"hola\" dijo"},
        // A mark the scanner took for a closing one opens a quotation when
        // none is open.
        {{"the", "\"-", "/tmp", "\"-", "or"}, "the \"/tmp\" or"},
        {{"-\"", "a", "\"-", "and", "\"-", "$b", "\"-"}, "\"a\" and \"$b\""},
        {{"\xBF", "qu\xE9", "?"}, "\xBFqu\xE9?"},
        {{"costs", "$", "5", "%"}, "costs $5%"},
        // A currency sign after its amount ends it; the next word keeps its
        // blank.
        {{"cuesta", "1.200,50", "$", "hoy"}, "cuesta 1.200,50 $ hoy"},
        {{"cuesta", "5", "\xA5", "hoy"}, "cuesta 5 \xA5 hoy"},
        {{"see", "#", "3"}, "see #3"},
        {{"-'", "x", "'-"}, "'x'"},
        {{"a", "\xAB", "b", "\xBB"}, "a \xAB" "b\xBB"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const CSentencePairList results = Pairs(c.pieces);
        EXPECT_EQ(JoinTranslation(results, CTranslationRecord(), "[", "]"), c.expected)
            << c.expected;
    }
}

TEST(TextTranslationTest, UnknownItemsGetTheMarks) {
    // Items: "la" "casa" "zorp"; the record marks segment 2 unknown, and a
    // later record of the same segment does not count.
    const CSentencePairList results = Pairs({"la", "casa", "zorp"});
    CTranslationRecord record;
    CContractMap map;
    map.AppendFromPairs(results);
    record.SetContractMap2(map);
    for (int i = 0; i < 3; ++i) {
        CWordRecord word;
        word.SetSegmentIndex(i);
        word.SetUnknown(i == 2);
        record.SetWordRecord(static_cast<uint16_t>(i), word);
    }
    CWordRecord later;
    later.SetSegmentIndex(1);
    later.SetUnknown(true);
    record.SetWordRecord(3, later);
    EXPECT_EQ(JoinTranslation(results, record, "[", "]"), "la casa [zorp]");
    EXPECT_EQ(JoinTranslation(results, record, "*", ""), "la casa *zorp");
    // An unknown item that is a word of the target language stays as it
    // is; the known items are not asked about.
    std::vector<std::string> asked;
    const auto isTargetWord = [&asked](const CStringDyn& piece) {
        asked.emplace_back(piece.c_str());
        return piece == "zorp";
    };
    EXPECT_EQ(JoinTranslation(results, record, "[", "]", isTargetWord), "la casa zorp");
    EXPECT_EQ(asked, (Strings{"zorp"}));
    EXPECT_EQ(JoinTranslation(results, record, "[", "]", [](const CStringDyn&) { return false; }),
              "la casa [zorp]");
}

// Code that the dictionary lacks stays as written, without the marks:
// paths, options, placeholders, addresses, identifiers with digits or
// underscores. A name is a word like any other: an unknown one is marked
// wherever it stands, in capitals or not, in German text or not.
TEST(TextTranslationTest, CodeIsNotMarkedButNamesAre) {
    const auto join = [](const Strings& pieces) {
        const CSentencePairList results = Pairs(pieces);
        CTranslationRecord record;
        CContractMap map;
        map.AppendFromPairs(results);
        record.SetContractMap2(map);
        for (int i = 0; i < results.Count(); ++i) {
            CWordRecord word;
            word.SetSegmentIndex(i);
            word.SetUnknown(i == results.Count() - 1 || i == 0);
            record.SetWordRecord(static_cast<uint16_t>(i), word);
        }
        return JoinTranslation(results, record, "[", "]");
    };
    const struct {
        Strings pieces;
        const char* expected;
    } cases[] = {
        {{"Zorp", "ve", "/etc/fstab"}, "[Zorp] ve /etc/fstab"},
        {{"zorp", "usa", "--verbose"}, "[zorp] usa --verbose"},
        {{"zorp", "da", "%s"}, "[zorp] da %s"},
        {{"zorp", "da", "{0}"}, "[zorp] da {0}"},
        {{"zorp", "escribe", "user@example.org"}, "[zorp] escribe user@example.org"},
        {{"zorp", "abre", "www.example.org"}, "[zorp] abre www.example.org"},
        {{"zorp", "usa", "CREATE"}, "[zorp] usa [CREATE]"},
        {{"zorp", "usa", "max_size"}, "[zorp] usa max_size"},
        {{"zorp", "usa", "getValue"}, "[zorp] usa [getValue]"},
        {{"zorp", "ve", "Rossi"}, "[zorp] ve [Rossi]"},
        {{"zorp", "ve", "zorp"}, "[zorp] ve [zorp]"},
        {{"zorp", ".", "Zorp"}, "[zorp]. [Zorp]"},
        {{"ZORP"}, "[ZORP]"},
        {{"ZORP", "VE", "ZORP"}, "[ZORP] VE [ZORP]"},
        // German text: nouns and names alike.
        {{"zorp", "sieht", "Zorp"}, "[zorp] sieht [Zorp]"},
        {{"zorp", "sieht", "/etc/fstab"}, "[zorp] sieht /etc/fstab"},
        {{"zorp", "nutzt", "PAM"}, "[zorp] nutzt [PAM]"},
        {{"ZORP", "NUTZT", "PAM"}, "[ZORP] NUTZT [PAM]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(join(c.pieces), c.expected) << c.expected;
}

// What a sentence gives when its run left no word: every source token
// with a letter or digit, marked, joined as translations are.
TEST(TextTranslationTest, MarkedSourceMarksEveryWord) {
    struct Case {
        Strings tokens;
        const char* expected;
    };
    const Case cases[] = {
        {{"Can"}, "[Can]"},
        {{"x-\xE1", "."}, "[x-\xE1]."},
        {{"(", "42", ")", "\xDF", "!"}, "([42]) [\xDF]!"},
        {{"...", "?"}, "...?"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkedSource(Pairs(c.tokens), "[", "]"), c.expected) << c.expected;
    EXPECT_EQ(MarkedSource(Pairs({"Can"}), "*", ""), "*Can");
    EXPECT_TRUE(HasLetterOrDigit("x-\xE1"));
    EXPECT_TRUE(HasLetterOrDigit("\xDF"));
    EXPECT_TRUE(HasLetterOrDigit("- 7"));
    EXPECT_FALSE(HasLetterOrDigit(" .,;-\xBF?"));
}

TEST(TextTranslationTest, UnfoundWordMarks) {
    struct Case {
        const char* value;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {{"None", "", ""}, {"*", "*", ""}, {"[]", "[", "]"}, {"<>", "", ""},
                          {"", "", ""}};
    for (const Case& c : cases) {
        CStringDyn prefix("x"), suffix("y");
        UnfoundWordMarks(c.value, prefix, suffix);
        EXPECT_EQ(prefix, c.prefix) << c.value;
        EXPECT_EQ(suffix, c.suffix) << c.value;
    }
}

TEST(TextTranslationTest, SplitKeepsThePeriodOfKnownAbbreviations) {
    const auto split = [](const char* text, std::set<std::string> known) {
        const CSentencePairList tokens = SplitIntoTokens(
            text, [&](const CStringDyn& word) { return known.count(word.c_str()) != 0; });
        Strings out;
        for (int i = 0; i < tokens.Count(); ++i)
            out.emplace_back(tokens.Source(i).c_str());
        return out;
    };
    EXPECT_EQ(split("Ask Dr. Smith.", {"Dr."}), (Strings{"Ask", "Dr.", "Smith", "."}));
    EXPECT_EQ(split("Ask Dr. Smith.", {}), (Strings{"Ask", "Dr", ".", "Smith", "."}));
}

TEST(TextTranslationTest, SplitTokensCarryTheirClass) {
    // Each token carries the class pass 1 gives it, the cut-off period
    // included.
    const CSentencePairList tokens =
        SplitIntoTokens("Buy 3 Dr. \x92 + it.", [](const CStringDyn& word) { return word == "Dr."; });
    ASSERT_EQ(tokens.Count(), 7);
    for (int i = 0; i < tokens.Count(); ++i) {
        EXPECT_NE(tokens.TokenClass(i), kNoTokenClass) << i;
        EXPECT_EQ(tokens.TokenClass(i), ClassifyToken(tokens.Source(i))) << tokens.Source(i).c_str();
    }
    EXPECT_EQ(tokens.TokenClass(1), kTokenNumber);
    EXPECT_EQ(tokens.TokenClass(2), kTokenWord);
    EXPECT_EQ(tokens.TokenClass(6), kTokenPunctuation);
}

TEST(TextTranslationTest, AddressesAndOptionsAreOneVerbatimToken) {
    const CSentencePairList tokens =
        SplitIntoTokens("See https://fsf.org/. Use --yes.", [](const CStringDyn&) { return false; });
    Strings sources;
    for (int i = 0; i < tokens.Count(); ++i) sources.push_back(tokens.Source(i).c_str());
    EXPECT_EQ(sources, (Strings{"See", "https://fsf.org/", ".", "Use", "--yes", "."}));
    EXPECT_EQ(tokens.TokenClass(1), kTokenVerbatim);
    EXPECT_EQ(tokens.TokenClass(4), kTokenVerbatim);
    EXPECT_EQ(tokens.TokenClass(3), kTokenWord);
}

// An analyser that knows a fixed set of words.
class CSetAnalyzer : public CWordAnalyzerBase {
public:
    CSetAnalyzer(int32_t language, std::set<std::string> words)
        : CWordAnalyzerBase(language), m_words(std::move(words)) {}
    bool IsKnown(const CStringDyn& text, uint8_t, uint8_t) override {
        return m_words.count(text.c_str()) != 0;
    }
    CNodeWord LookupWord(const CStringDyn&, uint8_t, int32_t) override { return CNodeWord(); }
    bool LookUpHeadword(const CStringDyn&, CLexEntryHandle&, bool) override { return false; }
    uint8_t GuessFormCode(const CStringDyn&, uint8_t, uint8_t) override { return 0; }

private:
    std::set<std::string> m_words;
};

TEST(TextTranslationTest, GuessLanguageNeedsAClearLead) {
    CWordAnalyzerRef english(new CSetAnalyzer(LangEnglish, {"the", "cat", "is", "on", "mat", "a"}));
    CWordAnalyzerRef spanish(new CSetAnalyzer(LangSpanish, {"el", "gato", "a", "la"}));
    CWordAnalyzerRef other(new CSetAnalyzer(LangEnglish, {"el", "gato", "la", "en", "es"}));
    CPairEntryArray pairs;
    TPairEntry en;
    en.source = 9;
    en.target = 10;
    en.resources.sourceAnalyzer = &english;
    TPairEntry es;
    es.source = 10;
    es.target = 9;
    es.resources.sourceAnalyzer = &spanish;
    TPairEntry enAgain; // same source as the first entry: never scored
    enAgain.source = 9;
    enAgain.target = 12;
    enAgain.resources.sourceAnalyzer = &other;
    pairs.Add(en);
    pairs.Add(es);
    pairs.Add(enAgain);

    struct Case {
        const char* text;
        int32_t b, c;
        int32_t expected;
    };
    const Case cases[] = {
        {"the cat is on the mat", 0, 0, 9},
        {"el gato es la gato en el gato", 0, 0, 10},
        {"a la", 0, 0, 10}, // two words sampled: a lead of 1 is enough
        {"", 0, 0, 0},
        {", . ;", 0, 0, 0},
        {"cat", 0, 0, 9},           // one word sampled: a lead of 1 is enough
        {"a", 0, 0, 0},             // a tie
        {"the cat is on the mat", 10, 12, 0}, // only Spanish counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuessLanguageOf(c.text, pairs, c.b, c.c), c.expected) << c.text;
}

} // namespace
