// The analyser's services for the linguistic tools.

#include <gtest/gtest.h>

#include "analysis/tests/LookupFixture.h"
#include "core/WordSet.h"
#include "langmods/Morphology.h"

using namespace qztest;

namespace {

// Puts one space between neighbours, so an empty entry in the middle of a list shows up as two
// spaces in a row.
std::string Join(const CStringArray& words) {
    std::string s;
    for (uint32_t i = 0; i < words.GetCount(); ++i) s += (i ? " " : "") + S(words.GetAt(i));
    return s;
}

// Classes 1 to 3 take neighbouring bits, 2048 << (class - 1), but class 4 does not follow on: the
// shift would give 16384, and the expected mask is 0x1000000. Classes outside 1 to 4 give no
// feature.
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
    // "walked" stands twice because forms that are spelled alike are not merged.
    EXPECT_EQ(Join(forms), "walk walks walked walked walking");
    // The word class only adds a feature: the guess is the guesser's.
    EXPECT_EQ(english->GuessFormCode("walk", 3, 0), english->GuessInflectionClass("walk", 3, 0));
    EXPECT_EQ(english->Status(), 0);

    // Without a morphology table nothing matches: the count is the list's,
    // and items already in the list are named again (here: with no name).
    std::vector<TInflAttr> list{{"old", 3}};
    // The result 1 counts the item put in beforehand, not a match.
    EXPECT_EQ(english->ListMorphEntries("walk", 3, 1, list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(S(list[0].name), "");
    // Naming the item again replaces its name but keeps its value.
    EXPECT_EQ(list[0].value, 3);
}

TEST(ToolServicesTest, TheWordListIsWalkedInOrder) {
    CLookupFixture english(1000, 1001,
                           "abbreviations Mr. etc. Dr.\nword Mr. | 1 | 0 | Sr.\n",
                           "abbreviations e.g.\nword e.g. | 5 | 0 | p. ej.\n");
    const CStringArray words = english->DictionaryWords();
    // Three abbreviations come from the first source and one from the second; the entries for
    // "Mr." and "e.g." add no second copy. The index 3 used below relies on this count.
    ASSERT_EQ(words.GetCount(), 4u);
    // First, then each next word, give the list in order.
    std::string walked = S(english->FirstDictionaryWord());
    // An empty string ends the walk. As a word is its own position in the list, a word listed
    // twice would send the walk back to the first of the two.
    for (CStringDyn w = english->NextDictionaryWord(english->FirstDictionaryWord()); !w.IsEmpty();
         w = english->NextDictionaryWord(w))
        walked += " " + S(w);
    EXPECT_EQ(walked, Join(words));
    EXPECT_EQ(S(english->NextDictionaryWord(words.GetAt(3))), "");
    // A word that is not in the list gives the same empty answer as the last word.
    EXPECT_EQ(S(english->NextDictionaryWord("absent.")), "");
}

TEST(ToolServicesTest, TheHandleServesTheToolsAndAnswersNothingWithoutAnalyser) {
    CLookupFixture english(1000, 1001, "abbreviations Mr. etc.\nword walk | 3 | 1 | caminar\n");
    // The handle's answers are compared with those of the analyser it holds, reached through the
    // fixture.
    const CWordAnalyzerRef& ref = english.Ref();
    CStringArray forms;
    EXPECT_TRUE(ref.GenerateForms("walk", 3, 1, CNamedAttrList(), forms));
    EXPECT_EQ(Join(forms), "walk walks walked walked walking");
    EXPECT_EQ(ref.GuessInflectionClass("walk", 3, 2), english->GuessInflectionClass("walk", 3, 2));
    EXPECT_EQ(Join(ref.DictionaryWords()), Join(english->DictionaryWords()));
    EXPECT_EQ(S(ref.FirstDictionaryWord()), S(english->DictionaryWords().GetAt(0)));
    EXPECT_EQ(S(ref.NextDictionaryWord(ref.FirstDictionaryWord())),
              S(english->DictionaryWords().GetAt(1)));

    // A handle made without an analyser.
    const CWordAnalyzerRef none;
    // The list starts with one item to show the difference from an analyser that has no morphology
    // table: here the result is 0, not the list's count, and the item keeps its name.
    CCodedTextListRef list(CStringDyn("walk"), 3, 0, 0, 0);
    list.Add(TCodedText{"kept", 4});
    EXPECT_EQ(none.ListMorphEntries("walk", 3, 1, list), 0);
    EXPECT_EQ(S(list.GetAt(0).text), "kept");
    EXPECT_EQ(none.GuessInflectionClass("walk", 3, 1), 0);
    CStringArray noForms;
    EXPECT_FALSE(none.GenerateForms("walk", 3, 1, CNamedAttrList(), noForms));
    EXPECT_EQ(noForms.GetCount(), 0u);
    // The process-wide word set holds no dictionary words.
    EXPECT_EQ(Join(none.DictionaryWords()), Join(WordSetWords(CWordSet::Global())));
    // "Mr." is in the fixture's dictionary, so finding it here would mean that dictionary words
    // had leaked into the shared set.
    EXPECT_EQ(Join(none.DictionaryWords()).find("Mr."), std::string::npos);
}

TEST(ToolServicesTest, MorphologyEntriesNameEveryItemOfTheList) {
    CProgramFolder folder;
    // Both tables are put in the folder before the analyser is created.
    folder.Put(std::string(InflectionTableName(1002).c_str()), TableFromSource(TableSourceOf(1002)));
    folder.Put(std::string(MorphologyTableName(1002).c_str()),
               WriteMorphologyBytes({{3, 0, "ForceGE", "+ieren"},
                                     {3, 1, "Separable", "^ab"},
                                     {1, 1, "Masc", "M:"}}));
    CTableLoader loader;
    const CWordAnalyzerRef german = CreateWordAnalyzer(nullptr, &loader, 1002, 1000);
    ASSERT_NE(german.Analyzer(), nullptr);
    // An item already in the list is named after its code too.
    CCodedTextListRef list(CStringDyn("abholen"), 3, 0, 0, 0);
    list.Add(TCodedText{"old", 0});
    // The count is the old item plus "Separable". "+ieren" does not fit "abholen", and the "Masc"
    // entry is for another part of speech.
    EXPECT_EQ(german.ListMorphEntries("abholen", 3, 0, list), 2);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(S(list.GetAt(0).text), "ForceGE");
    EXPECT_EQ(list.GetAt(0).code, 0);
    EXPECT_EQ(S(list.GetAt(1).text), "Separable");
    EXPECT_EQ(list.GetAt(1).code, 1);
    // A word that no entry fits adds nothing.
    EXPECT_EQ(german.ListMorphEntries("holen", 3, 0, list), 2);
    EXPECT_EQ(list.Count(), 2u);
}

// The search compares whole words exactly, so "mr." does not find "Mr.". The last word, an absent
// word and an empty list all give an empty string.
TEST(ToolServicesTest, TheWordAfterAWord) {
    CStringArray three;
    for (const char* w : {"Mr.", "etc.", "Dr."}) three.Add(w);
    CStringArray one;
    one.Add("etc.");
    const struct {
        const CStringArray* words;
        const char* word;
        const char* after;
    } cases[] = {
        {&three, "Mr.", "etc."}, {&three, "etc.", "Dr."}, {&three, "Dr.", ""},
        {&three, "absent.", ""}, {&three, "mr.", ""}, // exact comparison
        {&one, "etc.", ""},      {nullptr, "etc.", ""},
    };
    // Stands in for the row whose list pointer is null.
    const CStringArray none;
    for (const auto& c : cases)
        EXPECT_EQ(S(WordAfter(c.words ? *c.words : none, c.word)), c.after) << c.word;
}

TEST(ToolServicesTest, RemovedWordsLeaveNoPlaceInTheWordList) {
    CWordSet set(5);
    set.AddList("Mr.|etc.|Dr.");
    // Takes out the middle word, where a place left behind would show as a double space in the
    // joined text.
    set.Remove("etc.");
    EXPECT_EQ(Join(WordSetWords(set)), "Mr. Dr.");
}

} // namespace
