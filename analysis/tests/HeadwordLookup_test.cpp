// The look-up of source and target words in a real dictionary set: as
// written, through base forms, British spellings and "@" cross-references.

#include <gtest/gtest.h>

#include "analysis/tests/LookupFixture.h"
#include "core/Status.h"
#include "lang/LanguageTable.h"

using namespace qztest;

namespace {

const char* const kEnglishGeneral = "word house | 1 | 1 | casa\n"
    "word walk | 3 | 1 | caminar\n"
    "word color | 1 | 1 | color\n"
    "word realize | 3 | 2 | darse cuenta\n"
    "word center | 1 | 1 | centro\n"
    "word Mr. | 1 | 0 | @mister, mister\n"
    "word mister | 1 | 1 | se\xF1or\n"
    "word stray | 4 | 0 | extraviado\n"
    "word stray | 1 | 0 | @Nowhere, nowhere\n"
    "word nowhere | 5 | 0 | en ninguna parte\n"
    "word ping | 1 | 0 | @pong, pong\n"
    "word ping | 3 | 1 | golpear\n"
    "word pong | 1 | 0 | @ping, ping\n"
    "word lost | 1 | 0 | @absent\n";

// The user's own dictionary: a word of its own and a second reading of a
// general headword.
const char* const kEnglishUser = "word gizmo | 1 | 1 | artilugio\n"
    "word house | 3 | 1 | alojar\n";

TEST(HeadwordLookupTest, SourceWordsAreFoundByEveryRoute) {
    CLookupFixture english(1000, 1001, kEnglishGeneral, kEnglishUser);
    const struct {
        const char* word;
        const char* readings; // "-" when not known
        const char* key;      // the entry's key text afterwards
    } cases[] = {
        // As written, from both members in the user's order.
        {"house", "house=casa/1; house=alojar/3", "house"},
        {"gizmo", "gizmo=artilugio/1", "gizmo"},
        // Through a base form.
        {"walked", "walk=caminar/3", "walked"},
        // British spellings, the key text staying the form as given.
        {"colour", "color=color/1", "colour"},
        {"realise", "realize=darse cuenta/3", "realise"},
        {"centre", "center=centro/1", "centre"},
        // A cross-reference replaced by the readings it stands for.
        {"Mr.", "mister=se\xF1or/1", "Mr."},
        // A reference whose target gives no reading goes; the others stay.
        {"stray", "stray=extraviado/4", "stray"},
        // References that lead to each other end instead of looping.
        {"ping", "ping=golpear/3", "ping"},
        {"pong", "ping=golpear/3", "pong"},
        // A reference to a headword the dictionaries lack.
        {"lost", "-", ""},
        {"zyxw", "-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const bool known = english->IsKnown(c.word, 0, 0);
        EXPECT_EQ(english->Status(), 0);
        EXPECT_EQ(known ? Readings(english->ScratchEntry()) : "-", c.readings);
        if (known) {
            EXPECT_EQ(S(english->ScratchEntry().KeyText()), c.key);
        }
    }
}

// With an index of word forms, a word that is a headword of its own and a
// form of another headword has the readings of both.
TEST(HeadwordLookupTest, AFormThatIsAlsoAHeadwordKeepsBoth) {
    CLookupFixture french(1003, 1000,
                          "word la | 14 | 0 | her\n"
                          "word le | 9 | 1 | the\n"
                          "word maison | 1 | 1 | house\n"
                          "form LA | LE | 1 | 1 | 2\n"
                          "form LES | LE | 1 | 1 | 3\n"
                          "form MAISONS | MAISON | 1 | 1 | 3\n");
    const struct {
        const char* word;
        const char* readings;
    } cases[] = {
        {"la", "la=her/14; le=the/9"},
        {"les", "le=the/9"},
        {"le", "le=the/9"},
        {"maisons", "maison=house/1"},
        {"maison", "maison=house/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_TRUE(french->IsKnown(c.word, 0, 0));
        EXPECT_EQ(french->Status(), 0);
        EXPECT_EQ(Readings(french->ScratchEntry()), c.readings);
    }
}

TEST(HeadwordLookupTest, VariantsAndTheirLimits) {
    CLookupFixture english(1000, 1001, kEnglishGeneral);
    CLookupEntryHandle entry(1000, 1001);
    // Starred phrases with blanks and bracketed texts are never looked up.
    for (const char* word : {"walk on*", "[house]"}) {
        CLangString text(word, 1000);
        EXPECT_FALSE(english->LookupVariant(text, entry)) << word;
    }
    // The part-of-speech filter of the known-word test.
    EXPECT_TRUE(english->IsKnown("house", 0, 1));
    EXPECT_FALSE(english->IsKnown("house", 0, 3));
    // Numbers are known without any dictionary.
    EXPECT_TRUE(english->IsKnown("1994", 0, 0));
    EXPECT_EQ(Readings(english->ScratchEntry()), "1994=1994/20");
}

TEST(HeadwordLookupTest, TargetEntriesKeepTheReadingsOfTheWordAsWritten) {
    const char* const spanish = "word casa | 1 | 1 | house\n"
    "word Casa | 1 | 0 | Casa family\n"
    "word caminar | 3 | 1 | walk\n"
    "word se\xF1or | 1 | 1 | mister\n"
    "word se\xF1ora | 1 | 1 | @se\xF1or, se\xF1or\n";
    CLookupFixture es(1001, 1000, spanish);
    const struct {
        const char* word;
        bool nonHeadword;
        const char* readings; // "-" when not found
    } cases[] = {
        // Only the readings whose root is the word exactly.
        {"casa", false, "casa=house/1"},
        {"Casa", false, "Casa=Casa family/1"},
        {"CASA", false, "-"},
        // A form that is no headword is found only with the flag.
        {"caminado", false, "-"},
        {"caminado", true, "caminar=walk/3"},
        {"se\xF1ora", false, "se\xF1or=mister/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        CLookupEntryHandle entry(1001, 1000);
        const bool found = es->LookUpTargetEntry(c.word, entry, c.nonHeadword);
        EXPECT_EQ(es->Status(), 0);
        EXPECT_EQ(found ? Readings(entry) : "-", c.readings);
        if (found) {
            // The form that is no headword is looked up by its key.
            EXPECT_EQ(S(entry.KeyText()), c.nonHeadword ? "CAMINADO" : c.word);
            EXPECT_FALSE(entry.HasKeyText2());
        }
    }
}

TEST(HeadwordLookupTest, WithoutDictionariesNothingIsFoundAndNothingFails) {
    CProgramFolder folder;
    CTableLoader loader;
    CWordAnalyzerRef ref = CreateWordAnalyzer(nullptr, &loader, 1000, 1001);
    auto* analyser = static_cast<CWordAnalyzer*>(ref.Analyzer());
    ASSERT_NE(analyser, nullptr);
    CLookupEntryHandle entry(1000, 1001);
    EXPECT_FALSE(analyser->LookUpTargetEntry("house", entry, false));
    EXPECT_FALSE(analyser->IsKnown("house", 0, 0));
    EXPECT_FALSE(analyser->HasHeadword("HOUSE"));
    EXPECT_EQ(analyser->Status(), 0);
    // A language without module leaves the analyser's status.
    CWordAnalyzerRef none = CreateWordAnalyzer(nullptr, &loader, LangNone, LangEnglish);
    EXPECT_EQ(none.Analyzer()->Status(), qzstatus::kNoMemory);
}

TEST(HeadwordLookupTest, PrefixAndHyphenPartEntries) {
    CLookupFixture english(1000, 1001, kEnglishGeneral);
    CLookupEntryHandle entry(1000, 1001);
    uint8_t length = 0;
    EXPECT_TRUE(english->LookupPrefixEntry("HOUSEBOAT", &length, entry));
    EXPECT_EQ(length, 5);
    EXPECT_EQ(Readings(entry), "house=casa/1");
    EXPECT_EQ(S(entry.KeyText()), "HOUSE");
    // Finding nothing is no error.
    CLookupEntryHandle none(1000, 1001);
    EXPECT_TRUE(english->LookupPrefixEntry("QQQ", &length, none));
    EXPECT_EQ(none.WordCount(), 0);

    const struct {
        const char* word;
        const char* second;
        bool made;
        uint8_t length;
        const char* reading;
    } cases[] = {
        {"e-mail", "e-mail", true, 1, "e=e/0"},
        {"e-mail", "mail", true, 4, "mail=mail/0"},
        {"email", "e-mail", false, 0, ""},
        {"e-mail", "-mail", false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.second);
        CLookupEntryHandle part(1000, 1001);
        uint8_t n = 99;
        EXPECT_EQ(english->MakeHyphenPartEntry(c.word, c.second, n, part), c.made);
        EXPECT_EQ(n, c.length);
        if (c.made) {
            EXPECT_EQ(Readings(part), c.reading);
        }
    }
}

} // namespace
