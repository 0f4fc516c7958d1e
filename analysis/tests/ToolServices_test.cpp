// The analyser's services for the linguistic tools.

#include <gtest/gtest.h>

#include "analysis/tests/LookupFixture.h"

using namespace qztest;

namespace {

std::string Join(const CStringArray& words) {
    std::string s;
    for (uint32_t i = 0; i < words.GetCount(); ++i) s += (i ? " " : "") + S(words.GetAt(i));
    return s;
}

TEST(ToolServicesTest, GenderClassesGiveOneFeature) {
    const struct {
        int32_t genderClass;
        uint32_t mask;
    } cases[] = {{1, 2048}, {2, 4096}, {3, 8192}, {4, 0x1000000}, {0, 0}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(CWordAnalyzer::GenderFeatures(c.genderClass), c.mask);
}

TEST(ToolServicesTest, FormsAndGuesses) {
    CLookupFixture english(1000, 1001, "word walk | 3 | 1 | caminar\n");
    CStringArray forms;
    EXPECT_TRUE(english->GenerateForms("walk", 3, 1, CNamedAttrList(), forms));
    EXPECT_EQ(Join(forms), "walk walks walked walked walking");
    // The word class only adds a feature: the guess is the guesser's.
    EXPECT_EQ(english->GuessFormCode("walk", 3, 0), english->GuessInflectionClass("walk", 3, 0));
    EXPECT_EQ(english->Status(), 0);

    // Without a morphology table nothing matches: the count is the list's,
    // and items already in the list are named again (here: with no name).
    std::vector<TInflAttr> list{{"old", 3}};
    EXPECT_EQ(english->ListMorphEntries("walk", 3, 1, list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(S(list[0].name), "");
    EXPECT_EQ(list[0].value, 3);
}

TEST(ToolServicesTest, TheWordListIsWalkedInOrder) {
    CLookupFixture english(1000, 1001,
                           "abbreviations Mr. etc. Dr.\nword Mr. | 1 | 0 | Sr.\n",
                           "abbreviations e.g.\nword e.g. | 5 | 0 | p. ej.\n");
    const CStringArray words = english->DictionaryWords();
    ASSERT_EQ(words.GetCount(), 4u);
    // First, then each next word, give the list in order.
    std::string walked = S(english->FirstDictionaryWord());
    for (CStringDyn w = english->NextDictionaryWord(english->FirstDictionaryWord()); !w.IsEmpty();
         w = english->NextDictionaryWord(w))
        walked += " " + S(w);
    EXPECT_EQ(walked, Join(words));
    EXPECT_EQ(S(english->NextDictionaryWord(words.GetAt(3))), "");
    EXPECT_EQ(S(english->NextDictionaryWord("absent.")), "");
}

} // namespace
