// Object pronouns cut off Romance verb forms, against real dictionaries.

#include <gtest/gtest.h>

#include <map>

#include "analysis/tests/LookupFixture.h"

using namespace qztest;

namespace {

// One small dictionary per language.
const std::map<int32_t, std::string>& Dictionaries() {
    static const std::map<int32_t, std::string> dictionaries = {
        {1003, "word donne | 3 | 0 | give\n"
               "word allez | 3 | 0 | go\n"},
        {1004, "word da | 3 | 0 | give\n"
               "word mangiare | 3 | 0 | eat\n"
               "word tradurre | 3 | 0 | translate\n"
               "word fare | 3 | 0 | do\n"
               "word amore | 1 | 0 | love\n"
               "word bello | 4 | 0 | beautiful\n"
               "word porta | 1 | 0 | door\n"},
        {1001, "word di | 3 | 0 | say\n"
               "word dar | 3 | 0 | give\n"
               "word senta | 3 | 0 | sit\n"
               "word dime | 1 | 0 | dime coin\n"},
        {1005, "word d\xE1 | 3 | 0 | gives\n"
               "word fazer | 3 | 0 | do\n"
               "word fez | 3 | 0 | did\n"
               "word vamos | 3 | 0 | let us go\n"
               "word darei | 3 | 0 | will give\n"},
        {1000, "word give | 3 | 0 | dar\n"},
        {1002, "word gib | 3 | 0 | give\n"},
    };
    return dictionaries;
}

TEST(EncliticSplitterTest, PronounsComeOffVerbForms) {
    const struct {
        int32_t language;
        const char* word;
        const char* verb;    // "-" when the word is not split
        const char* pronoun;
        const char* readings;
        uint8_t pending;
    } cases[] = {
        {1003, "donne-t-il", "DONNE", "il", "donne=give/3", 0},
        {1003, "allez-vous", "ALLEZ", "vous", "allez=go/3", 0},
        {1004, "dammi", "DA", "mi", "da=give/3", 0},
        {1004, "mangiarlo", "MANGIARE", "lo", "mangiare=eat/3", 0},
        {1004, "tradurlo", "TRADURRE", "lo", "tradurre=translate/3", 0},
        // A noun takes no enclitic pronoun.
        {1004, "portami", "-", "", "", 0},
        // An infinitive that lost its -e before the next word, even as
        // short as "far"; a noun, or a word with no such verb, is left alone.
        {1004, "far", "FARE", "", "fare=do/3", 0},
        {1004, "mangiar", "MANGIARE", "", "mangiare=eat/3", 0},
        {1004, "amor", "-", "", "", 0},
        {1004, "dir", "-", "", "", 0},
        // Words derived from a verb read as its gerund, a superlative as its
        // adjective; a noun gives neither.
        {1004, "mangiante", "MANGIANDO", "", "mangiare=eat/3", 0},
        {1004, "mangiamento", "MANGIANDO", "", "mangiare=eat/3", 0},
        {1004, "bellissima", "BELLA", "", "bello=beautiful/4", 0},
        {1004, "portante", "-", "", "", 0},
        {1004, "amorissimo", "-", "", "", 0},
        // The prefix ri- before a verb, also with a pronoun joined to it.
        {1004, "rimangiare", "MANGIARE", "", "mangiare=eat/3", 0},
        {1004, "ritradurlo", "TRADURRE", "lo", "tradurre=translate/3", 0},
        {1004, "riamore", "-", "", "", 0},
        {1001, "d\xEDmelo", "DI", "me lo", "di=say/3", 0},
        {1001, "darles", "DAR", "les", "dar=give/3", 0},
        {1001, "sentaos", "SENTA", "os", "senta=sit/3", 0},
        {1005, "d\xE1-me", "d\xE1", "me", "d\xE1=gives/3", 14},
        {1005, "faz\xEA-lo", "fazer", "o", "fazer=do/3", 14},
        {1005, "f\xEA-lo", "fez", "o", "fez=did/3", 14},
        {1005, "vamo-nos", "vamos", "nos", "vamos=let us go/3", 14},
        {1005, "dar-te-ei", "darei", "te", "darei=will give/3", 14},
        // Words without a hyphen, short words, English and German are never split.
        {1005, "darte", "-", "", "", 0},
        {1004, "dmi", "-", "", "", 0},
        {1000, "give-me", "-", "", "", 0},
        {1002, "gibmir", "-", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.word);
        CLookupFixture fixture(c.language, 1000 + (c.language == 1000), Dictionaries().at(c.language));
        CLookupEntryHandle entry(c.language, 1000);
        CLangString word(c.word, c.language);
        CStringDyn pronoun;
        const bool split = fixture->SplitEnclitic(entry, word, pronoun);
        EXPECT_EQ(fixture->Status(), 0);
        EXPECT_EQ(split ? S(word) : "-", c.verb);
        if (!split) continue;
        EXPECT_EQ(S(pronoun), c.pronoun);
        CLookupEntryHandle kept = entry;
        kept.Purge();
        EXPECT_EQ(Readings(kept), c.readings);
        EXPECT_EQ(fixture->PendingPofS(), c.pending);
    }
}

TEST(EncliticSplitterTest, TheLookUpKeepsThePronounsWithTheVerbsReadings) {
    const struct {
        int32_t language;
        const char* word;
        const char* readings;
        const char* pronouns;
    } cases[] = {
        {1004, "dammi", "da=give/3", "mi"},
        {1001, "d\xEDmelo", "di=say/3", "me lo"},
        {1005, "faz\xEA-lo", "fazer=do/3", "o"},
        {1005, "dar-te-ei", "darei=will give/3", "te"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        CLookupFixture fixture(c.language, 1000, Dictionaries().at(c.language));
        CLangString word(c.word, c.language);
        CLookupEntryHandle entry(c.language, 1000);
        ASSERT_TRUE(fixture->LookupVariant(word, entry));
        EXPECT_EQ(Readings(entry), c.readings);
        EXPECT_EQ(S(entry.KeyText()), c.word);
        EXPECT_EQ(S(entry.KeyText2()), c.pronouns);
        // Starred words and words with blanks are not split.
        for (const std::string& other : {std::string(c.word) + "*", std::string("x ") + c.word}) {
            CLangString text(other.c_str(), c.language);
            CStringDyn clitic("old");
            EXPECT_FALSE(fixture->TrySplitEnclitic(text, clitic, entry)) << other;
        }
    }
}

TEST(EncliticSplitterTest, OnlyVerbReadingsWithObjectFormsPass) {
    CLookupFixture italian(1004, 1000, Dictionaries().at(1004));
    // A verb whose forms list keeps only the items for forms that take an object.
    CLookupEntryHandle entry(1004, 1000);
    CDictWordHandle verb = Reading("dare", 3, "give");
    const TTaggedText other = Alternative("diede", 3, 2);
    verb.DictAttrListRef().Add(Alternative("da", 1, 6));
    verb.DictAttrListRef().Add(other);
    ASSERT_TRUE(entry.AddWord(verb));
    ASSERT_TRUE(entry.AddWord(Reading("dare", 1, "data")));
    EXPECT_TRUE(italian->CheckEncliticVerb(entry));
    ASSERT_EQ(entry.WordCount(), 1);
    CDictWordHandle kept = *entry.WordAt(0);
    ASSERT_EQ(kept.DictAttrListRef().GetCount(), 1u);
    EXPECT_EQ(S(kept.DictAttrListRef().GetAt(0).text), "da");
    // The reading handed in is left as it was.
    EXPECT_EQ(verb.DictAttrListRef().GetCount(), 2u);

    // A verb whose items are all of other forms is set aside.
    CLookupEntryHandle past(1004, 1000);
    CDictWordHandle onlyPast = Reading("dare", 3, "give");
    onlyPast.DictAttrListRef().Add(other);
    ASSERT_TRUE(past.AddWord(onlyPast));
    EXPECT_FALSE(italian->CheckEncliticVerb(past));
    EXPECT_EQ(past.WordDictFlag(0), 1);
    // No verb at all.
    CLookupEntryHandle noun(1004, 1000);
    ASSERT_TRUE(noun.AddWord(Reading("porta", 1, "door")));
    EXPECT_FALSE(italian->CheckEncliticVerb(noun));
    EXPECT_EQ(noun.WordCount(), 1);
}

} // namespace
