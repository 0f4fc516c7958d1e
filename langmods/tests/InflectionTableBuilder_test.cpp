// The readable source of the inflection tables: what a linguist may write,
// and the messages for what cannot be turned into a table.

#include <gtest/gtest.h>

#include "langmods/InflectionTableBuilder.h"
#include "langmods/InflectionTableFile.h"
#include "langmods/tests/InflectionFixture.h"

namespace {

using qztest::TableFromText;

TEST(InflectionTableBuilder, MistakesAreReportedWithTheirLine) {
    struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"language Klingon\n", "test:1: unknown language"},
        {"class Verb 1 want\n  1 $ : = s\n", "test:0: no language line"},
        {"language English\n  1 $ : = s\n", "test:2: expected a row of a class"},
        {"language English\nclass Verb 0 x\n", "test:2: expected: class"},
        {"language English\nclass Verb 255 x\n", "test:2: expected: class"},
        {"language English\nclass Blah 1 x\n", "test:2: expected: class"},
        {"language English\nclass Verb 1 x\n  25 $ : =\n", "test:3: mask bytes are numbered 1 to 24"},
        {"language English\nclass Verb 1 x\n  1 $ = s\n", "test:3: expected: <mask byte>"},
        {"language English\nclass Verb 1 x\n  1 $ : a b c d e f g\n", "test:3: a row has at most 6 forms"},
        {"language English\nclass Verb 1 x\n  1 $ : =\n  1 $ : s\n", "test:4: mask byte 1 is given twice"},
        {"language English\nclass Verb 1 x\nclass Verb 1 y\n", "test:3: class Verb 1 is defined twice"},
        {"language English\nclass Verb 2 x like Verb 9\n", "test:2: the class named by \"like\" is not defined"},
        {"language English\nclass Verb 1 x\n  1 $ : ~ s\n", "test:3: \"~\" needs a class named by \"like\""},
        {"language English\nclass Verb 1 x\n  1 $ : abcdefghijklmnop\n", "does not fit (at most 15 characters)"},
        {"language English\nguess Verb 1 -abcdefghijk\n", "test:2: a guess pattern has at most 11 characters"},
        {"language English\nguess Verb x -a\n", "test:2: expected: guess"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_TRUE(TableFromText(c.source, &errors).empty()) << c.source;
        bool reported = false;
        for (const std::string& error : errors) reported |= error.find(c.message) != std::string::npos;
        EXPECT_TRUE(reported) << c.source << " gave " << (errors.empty() ? "no error" : errors[0]);
    }
}

TEST(InflectionTableBuilder, CommentsRowsAndClassMasks) {
    // "#" starts a comment only as a word of its own; "#M1" is a change.
    const std::vector<uint8_t> bytes = TableFromText(
        "# a table\nlanguage English   # the language\n"
        "class Noun 1 house\n"
        "  1 $ : = s #M1F2 -   # the third form is the second\n"
        "guess Noun 1 -@l\n");
    ASSERT_FALSE(bytes.empty());
    TInflectionTables tables;
    ASSERT_EQ(ParseInflectionTables(bytes.data(), bytes.size(), tables), EInflectionRead::kOk);
    // Class 1 of part of speech 0 is always there; the noun class after it.
    EXPECT_EQ(tables.ClassBase(1), 1);
    ASSERT_EQ(tables.classMasks.size(), 2u);
    EXPECT_EQ(tables.classMasks[1].GetByte(1), 0x07); // "-" leaves the fourth form out
    ASSERT_EQ(tables.guessCount, 1);
    EXPECT_EQ(tables.guessRules[0], 3);   // the length of "-@l"
    EXPECT_EQ(tables.guessRules[12], 1);  // part of speech
    EXPECT_EQ(tables.guessRules[13], 1);  // class
    EXPECT_EQ(tables.guessRules[14], 1);  // one final character
}

TEST(InflectionTableBuilder, TheSourcesOfAllLanguagesBuild) {
    for (const char* source : {"english.txt", "spanish.txt", "german.txt", "french.txt",
                               "italian.txt", "portuguese.txt"})
        EXPECT_FALSE(qztest::TableFromSource(source).empty()) << source;
}

} // namespace
