// The engine's headword questions over a real dictionary with a form index.

#include <gtest/gtest.h>

#include "analysis/tests/LookupFixture.h"

using namespace qztest;

namespace {

const char* const kEnglish = "word apple | 1 | 1 | manzana\n"
                             "word Paris | 1 | 0 | Par\xEDs\n"
                             "word polish | 3 | 1 | pulir\n"
                             "word Polish | 4 | 0 | polaco\n"
                             "word r\xE9sum\xE9 | 1 | 1 | curr\xED" "culum\n"
                             "word walk | 3 | 1 | caminar\n"
                             "form WALKED | walk | 1 | 1 | 3\n"
                             "form WALKED | walk | 2 | 1 | 4\n"
                             "form WALKING | walk | 3 | 1 | 5\n";

TEST(HeadwordSearchTest, HeadwordsAndTheirInflectedForms) {
    CLookupFixture english(1000, 1001, kEnglish);
    const struct {
        const char* word;
        bool headword;
    } cases[] = {
        {"Paris", true},    {"PARIS", true},   {"paris", true},  {"r\xE9sum\xE9", true},
        {"resume", false},  {"walked", true},  {"WALKING", true}, {"walker", false},
        {"zebra", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(english->IsHeadword(c.word), c.headword);
        EXPECT_EQ(english->Status(), 0);
    }
}

TEST(HeadwordSearchTest, TheWordToShowIsTheNearestDictionaryWord) {
    CLookupFixture english(1000, 1001, kEnglish);
    const struct {
        const char* word;
        const char* found;
        const char* before;
        const char* after;
    } cases[] = {
        {"Paris", "Paris", "apple", "polish"},
        {"apricot", "apple", "apple", "Paris"},
        // Before the first key: the nearest after it.
        {"aardvark", "apple", "", "apple"},
        // Past the last key.
        {"zebra", "walking", "walking", ""},
        // An inflected form from the index sorts among the keys.
        {"walkers", "walked", "walked", "walking"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(S(english->FindHeadword(c.word)), c.found);
        EXPECT_EQ(S(english->NearestBefore(c.word)), c.before);
        EXPECT_EQ(S(english->NearestAfter(c.word)), c.after);
        EXPECT_EQ(english->Status(), 0);
    }
}

TEST(HeadwordSearchTest, TwoSpellingsUnderOneKey) {
    CLookupFixture english(1000, 1001, kEnglish);
    // "polish" and "Polish" share the key: the one on the right side of a
    // third spelling comes first, before any neighbouring key.
    // Small letters sort first: polish, pOlish, Polish, POLISH.
    EXPECT_EQ(S(english->NearestBefore("POLISH")), "Polish");
    EXPECT_EQ(S(english->NearestAfter("pOlish")), "Polish");
    EXPECT_EQ(S(english->NearestBefore("pOlish")), "polish");
}

TEST(HeadwordSearchTest, WithoutDictionariesNothingIsFound) {
    CProgramFolder folder;
    CTableLoader loader;
    CWordAnalyzerRef ref = CreateWordAnalyzer(nullptr, &loader, 1000, 1001);
    auto* analyser = static_cast<CWordAnalyzer*>(ref.Analyzer());
    analyser->SetStatus(5);
    EXPECT_FALSE(analyser->IsHeadword("walk"));
    EXPECT_EQ(analyser->Status(), 5);
    EXPECT_EQ(S(analyser->FindHeadword("walk")), "");
    EXPECT_EQ(analyser->Status(), 0);
    analyser->SetStatus(5);
    EXPECT_EQ(S(analyser->NearestBefore("walk")), "");
    EXPECT_EQ(analyser->Status(), 0);
    EXPECT_EQ(S(analyser->NearestAfter("walk")), "");
}

} // namespace
