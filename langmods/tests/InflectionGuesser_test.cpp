// Guessing missing genders and inflection classes from a word's spelling,
// by the guess rules of the language's table.

#include <gtest/gtest.h>

#include "langmods/tests/InflectionFixture.h"
#include "model/DictWordHandle.h"
#include "model/InflectionGuesser.h"
#include "model/LexEntryHandle.h"

namespace {

using qztest::CLanguageInflector;

constexpr uint32_t kMasculine = 2048, kFeminine = 4096, kNeuter = 8192, kProper = 1048576;

bool Has(const CFeatureSet& features, uint32_t mask) {
    return features.Intersects(CFeatureSet(mask));
}

TEST(InflectionGuesser, GuessClassByEndingShapeAndFeatures) {
    struct {
        int32_t language;
        const char* source;
        const char* word;
        uint8_t pofs;
        uint32_t features;
        uint8_t expected;
    } cases[] = {
        {1000, "english.txt", "stop", 3, 0, 3},   // one syllable: doubled consonant
        {1000, "english.txt", "map", 3, 0, 3},
        {1000, "english.txt", "max", 3, 0, 5},    // x never doubles: the -x rule
        {1000, "english.txt", "try", 3, 0, 4},    // consonant + y
        {1000, "english.txt", "play", 3, 0, 1},   // vowel + y
        {1000, "english.txt", "hope", 3, 0, 2},
        {1000, "english.txt", "watch", 3, 0, 5},
        {1000, "english.txt", "want", 3, 0, 1},
        {1000, "english.txt", "city", 1, 0, 3},
        {1000, "english.txt", "fireman", 1, 0, 7},
        {1001, "spanish.txt", "hablar", 3, 0, 1},
        {1001, "spanish.txt", "comer", 3, 0, 2},
        {1001, "spanish.txt", "vivir", 3, 0, 3},
        {1001, "spanish.txt", "canci\xF3n", 1, 0, 4},
        {1001, "spanish.txt", "luz", 1, 0, 3},
        {1002, "german.txt", "Zeitung", 1, kFeminine, 5},  // condition letter F
        {1002, "german.txt", "Lehrer", 1, kMasculine, 2},
        {1002, "german.txt", "Kind", 1, kNeuter, 7},
        {1002, "german.txt", "Kind", 1, 0, 255},           // no gender: no rule fits
        {1002, "german.txt", "studieren", 3, 0, 1},
        {1003, "french.txt", "manger", 3, 0, 4},
        {1004, "italian.txt", "cercare", 3, 0, 5},
        {1005, "portuguese.txt", "ficar", 3, 0, 4},
        {1000, "english.txt", "", 3, 0, 255},
    };
    for (const auto& c : cases) {
        CLanguageInflector inflector(c.language, c.source);
        CInflectionGuesser guesser;
        guesser.SetInflector(inflector.Ref());
        EXPECT_EQ(guesser.GuessClass(c.word, c.pofs, c.features), c.expected) << c.word;
    }
    // English doubles the final consonant only in a stressed last syllable:
    // in every word of one syllable, and in the longer words whose ending
    // the table lists; the other longer words are regular (edited, visited).
    const struct {
        const char* word;
        uint8_t expected;
    } verbs[] = {
        {"strip", 3},   {"plan", 3},    {"prefer", 3},  {"refer", 3},   {"admit", 3},
        {"commit", 3},  {"submit", 3},  {"transmit", 3}, {"omit", 3},   {"occur", 3},
        {"control", 3}, {"patrol", 3},  {"compel", 3},  {"regret", 3},  {"equip", 3},
        {"format", 3},  {"transfer", 3},
        {"edit", 1},    {"exit", 1},    {"visit", 1},   {"limit", 1},   {"vomit", 1},
        {"credit", 1},  {"orbit", 1},   {"merit", 1},   {"audit", 1},   {"open", 1},
        {"happen", 1},  {"offer", 1},   {"develop", 1}, {"listen", 1},  {"answer", 1},
        {"frighten", 1}, {"enter", 1},  {"allow", 1},
        {"show", 1},    {"play", 1},    {"fix", 5},     {"relax", 5},   {"try", 4},
        {"deny", 4},    {"agree", 7},   {"finish", 5},  {"hope", 2},
    };
    CLanguageInflector english(1000, "english.txt");
    CInflectionGuesser guesser;
    guesser.SetInflector(english.Ref());
    for (const auto& v : verbs) EXPECT_EQ(guesser.GuessClass(v.word, 3, 0), v.expected) << v.word;
    // Without an inflector there are no rules.
    CInflectionGuesser none;
    EXPECT_EQ(none.GuessClass("want", 3, 0), 255);
}

TEST(InflectionGuesser, RulePatterns) {
    struct {
        const char* tail;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"ar", "-ar", true},     {"ar", "=ar", true},   {"er", "-ar", false},
        {"ta", "-@ca", true},    {"aa", "-@ca", false}, {"\xE4n", "-@vn", true},
        {"xyz", "-@l@l@l", true}, {"xy", "-@l@l@l", false}, {"abc", "-bc", false},
        {"tio", "!tio", true},   {"tio", "!ti", false}, {"tio", ">1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CInflectionGuesser::MatchRulePattern(c.tail, c.pattern), c.expected)
            << c.tail << " " << c.pattern;
}

// An entry of one language with the given words {root, pofs, class, features}.
CLookupEntryHandle Entry(int32_t language,
                         std::initializer_list<std::tuple<const char*, uint8_t, uint8_t, uint32_t>> words) {
    CLookupEntryHandle entry(language, 1000);
    for (const auto& [root, pofs, cls, features] : words)
        EXPECT_TRUE(entry.AddWord(MakeDictWord(root, pofs, cls, NoFormsMask(),
                                               CFeatureSet(features), CStringDyn(), CStringDyn(),
                                               CStringDyn())));
    return entry;
}

TEST(InflectionGuesser, FillSenseDefaultsCompletesGendersAndClasses) {
    CLanguageInflector spanish(1001, "spanish.txt");
    CInflectionGuesser guesser;
    guesser.SetInflector(spanish.Ref());
    CLookupEntryHandle entry = Entry(1001, {
        {"casa", 1, 0, 0},              // feminine by its ending, class by rule
        {"libro", 1, 0, 0},             // masculine by its ending
        {"Carmen", 1, 6, kProper},      // a proper name is masculine without looking
        {"mano", 1, 1, kFeminine},      // a gender given is kept
        {"hablar", 3, 0, 0},            // class by rule
        {"cantar", 3, 0, 0},            // class of the word before of the same part of speech
        {"pronto", 5, 0, 0},            // no rule for adverbs: 255
    });
    entry.SetWordFormCode(4, 7);
    ASSERT_TRUE(guesser.FillSenseDefaults(entry));
    EXPECT_TRUE(Has(entry.WordFeatures(0), kFeminine));
    EXPECT_EQ(entry.WordFormCode(0), 1);
    EXPECT_TRUE(Has(entry.WordFeatures(1), kMasculine));
    EXPECT_TRUE(Has(entry.WordFeatures(2), kMasculine));
    EXPECT_FALSE(Has(entry.WordFeatures(2), kFeminine));
    EXPECT_FALSE(Has(entry.WordFeatures(3), kMasculine));
    EXPECT_EQ(entry.WordFormCode(3), 1);
    EXPECT_EQ(entry.WordFormCode(4), 7);
    EXPECT_EQ(entry.WordFormCode(5), 7);
    EXPECT_EQ(entry.WordFormCode(6), 255);

    // English entries get no gender guesses.
    CLanguageInflector english(1000, "english.txt");
    guesser.SetInflector(english.Ref());
    CLookupEntryHandle house = Entry(1000, {{"house", 1, 0, 0}});
    ASSERT_TRUE(guesser.FillSenseDefaults(house));
    EXPECT_FALSE(Has(house.WordFeatures(0), kMasculine | kFeminine));
    EXPECT_EQ(house.WordFormCode(0), 1);
}

TEST(InflectionGuesser, TraceBackUsesTheGuesserForEntriesWithoutClass) {
    // The dictionary holds "hablar" without a class: the guesser gives it
    // class 1, which then explains "hablamos".
    auto words = std::make_unique<qztest::CWordListDictionary>(1001);
    words->Put({"hablar", 3, 0});
    qztest::CWordListDictionary* dictionary = words.get();
    CLanguageInflector spanish(1001, "spanish.txt", dictionary);
    CInflectionGuesser guesser;
    guesser.SetInflector(spanish.Ref());
    spanish->SetGuesser(&guesser);
    CLookupEntryHandle entry(1001, 1000);
    ASSERT_TRUE(spanish->LookUpDerivedEntries("HABLAMOS", entry));
    EXPECT_EQ(qztest::Roots(entry), "hablar/3;");
    EXPECT_EQ(entry.WordFormCode(0), 1);
}

} // namespace
