// The analyser's recent look-up results: a repeated look-up answers what
// the first did, and the results follow every change of the dictionaries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "analysis/tests/LookupFixture.h"
#include "model/FileEntry.h"
#include "model/LexEntry.h"
#include "platform/os/tests/ScratchDir.h"
#include "storage/DictionaryFile.h"

using namespace qztest;

namespace {

const char* const kEnglish = "word the | 9 | 0 | el\n"
                             "word house | 1 | 1 | casa\n"
                             "word can | 3 | 0 | poder\n"
                             "word can | 1 | 1 | lata\n"
                             "word not | 5 | 0 | no\n"
                             "word kick | 1 | 1 | patada\n"
                             "word kick | 3 | 0 | estirar la pata | | | kick the bucket\n"
                             "word colour | 1 | 1 | color\n";

// What IsKnown answered and left in the scratch entry.
std::string Known(CWordAnalyzer& analyzer, const char* word, uint8_t firstWord, uint8_t pofs) {
    const bool known = analyzer.IsKnown(CStringDyn(word), firstWord, pofs);
    const CLookupEntryHandle& entry = analyzer.ScratchEntry();
    return std::string(known ? "known " : "unknown ") + Readings(entry) + " key=" +
           S(entry.KeyText()) + " key2=" + S(entry.KeyText2()) +
           " pairs=" + std::to_string(entry.PairCount()) +
           " status=" + std::to_string(analyzer.Status());
}

TEST(LookupMemoTest, ARepeatedLookUpAnswersAsTheFirst) {
    const struct {
        const char* word;
        uint8_t firstWord;
        uint8_t pofs;
    } cases[] = {
        {"house", 0, 0},  {"House", 1, 0}, {"House", 0, 0}, {"houses", 0, 0},
        {"can", 0, 0},    {"can", 0, 3},   {"can", 0, 1},   {"house", 0, 3},
        {"kick", 0, 0},   {"xyz", 0, 0},   {"256", 0, 0},   {"colour", 0, 0},
        {"the", 1, 0},
    };
    CLookupFixture english(1000, 1001, kEnglish);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.firstWord) + " " +
                     std::to_string(c.pofs));
        // A fresh analyser gives the answer without any result kept.
        CLookupFixture fresh(1000, 1001, kEnglish);
        const std::string expected = Known(fresh.Analyzer(), c.word, c.firstWord, c.pofs);
        EXPECT_EQ(Known(english.Analyzer(), c.word, c.firstWord, c.pofs), expected);
        const uint32_t used = english->RecentResultsUsed();
        EXPECT_EQ(Known(english.Analyzer(), c.word, c.firstWord, c.pofs), expected);
        EXPECT_EQ(english->RecentResultsUsed(), used + 1);
    }
    // The flags are part of what is kept: "house" is known, but no verb.
    EXPECT_EQ(Known(english.Analyzer(), "house", 0, 3).rfind("unknown", 0), 0u);
    EXPECT_EQ(Known(english.Analyzer(), "house", 0, 0).rfind("known", 0), 0u);
}

TEST(LookupMemoTest, ChangesToTheEntryGivenOutDoNotReachTheKeptResult) {
    CLookupFixture english(1000, 1001, kEnglish);
    const std::string first = Known(english.Analyzer(), "can", 0, 0);
    // The entry is handed out after the look-up itself, then after answers
    // of the kept result, whose words an answer shares until handed out.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The callers mark readings for removal and change their texts in
        // place, in the word bodies the entry holds.
        CLookupEntryHandle& scratch = english->ScratchEntry();
        ASSERT_EQ(scratch.WordCount(), 2);
        scratch.SetWordDictFlag(1, 1);
        const_cast<CDictWordHandle*>(scratch.WordAt(0))->SetDictText("changed");
        scratch.Purge();
        ASSERT_EQ(scratch.WordCount(), 1);
        const uint32_t used = english->RecentResultsUsed();
        EXPECT_EQ(Known(english.Analyzer(), "can", 0, 0), first);
        EXPECT_EQ(english->RecentResultsUsed(), used + 1);
        EXPECT_EQ(S(english->ScratchEntry().WordAt(0)->DictText()), "");
    }
}

// The target look-ups answer with readings that share the kept words: what
// a caller changes through the entry or a word's handle stays its own.
TEST(LookupMemoTest, ChangesToATargetEntryDoNotReachTheKeptResult) {
    CLookupFixture es(1001, 1000, "word casa | 1 | 1 | house\n"
                                  "word casa | 3 | 0 | marry\n");
    const auto lookUp = [&es](CLookupEntryHandle& entry) {
        const bool found = es->LookUpTargetEntry(CStringDyn("casa"), entry, false);
        return std::string(found ? "found " : "none ") + Readings(entry);
    };
    CLookupEntryHandle first(1001, 1000);
    const std::string expected = lookUp(first);
    ASSERT_EQ(first.WordCount(), 2);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CLookupEntryHandle entry(1001, 1000);
        const uint32_t used = es->RecentResultsUsed();
        EXPECT_EQ(lookUp(entry), expected);
        EXPECT_EQ(es->RecentResultsUsed(), used + 1);
        ASSERT_TRUE(entry.SelectPofS(3));
        entry.SetWordInflection(1, "wed");
        entry.SetWordDictFlag(0, 1);
        entry.Purge();
        ASSERT_EQ(entry.WordCount(), 1);
        CDictWordHandle reading = *entry.WordAt(0);
        reading.RootRef() = "changed";
        ASSERT_TRUE(entry.SetWord(0, reading));
    }
    CLookupEntryHandle again(1001, 1000);
    EXPECT_EQ(lookUp(again), expected);
    EXPECT_FALSE(again.HasSelectedWord());
}

// A user dictionary beside the general one; every change of what the set
// answers (a member added, an entry written or deleted, the order and the
// enabled flags) shows in the next look-up of a word looked up before.
TEST(LookupMemoTest, TheResultsFollowTheDictionaries) {
    CLookupFixture english(1000, 1001, kEnglish);
    qztest::ScratchDir dir;
    std::unique_ptr<CDictionaryBase> owned(new CDictionaryFile(
        1000, 1001, CStringDyn((dir / "MINE").c_str()), CDictionaryFile::ModeCreate, "Mine"));
    CDictionaryBase* user = owned.get();
    ASSERT_EQ(user->GetError(), 0);
    const auto write = [user](const char* root, const char* translation) {
        CFileEntryHandle entry(new CFileEntry(1, 1000, 1001));
        ASSERT_TRUE(entry.AddWord(MakeDictWord(root, 3, 0, NoFormsMask(), CFeatureSet(),
                                               translation, CStringDyn(), CStringDyn())));
        ASSERT_TRUE(user->WriteEntry(entry));
    };
    const auto known = [&english](const char* word) {
        const std::string answer = Known(english.Analyzer(), word, 0, 0);
        return answer.substr(0, answer.find(" key="));
    };
    // Each is looked up twice, so that the second answer comes from the memo.
    const auto twice = [&known](const char* word) {
        const std::string first = known(word);
        EXPECT_EQ(known(word), first) << word;
        return first;
    };

    EXPECT_EQ(twice("grok"), "unknown ");
    write("grok", "entender");
    ASSERT_TRUE(english.Set().Add(owned, "MINE", CDictionarySet::KindUser));
    EXPECT_EQ(twice("grok"), "known grok=entender/3");

    // An entry written into a member after the look-up.
    EXPECT_EQ(twice("zap"), "unknown ");
    write("zap", "borrar");
    EXPECT_EQ(twice("zap"), "known zap=borrar/3");

    // The user member disabled, then enabled again.
    CIntPairArray order;
    order.Add(TIntPair(0, 1));
    order.Add(TIntPair(1, 0));
    ASSERT_TRUE(english.Set().SetOrder(order));
    EXPECT_EQ(twice("grok"), "unknown ");
    order.SetAt(1, TIntPair(1, 1));
    ASSERT_TRUE(english.Set().SetOrder(order));
    EXPECT_EQ(twice("grok"), "known grok=entender/3");

    // The user member first: its reading of a general word comes first.
    write("house", "hogar");
    EXPECT_EQ(twice("house"), "known house=casa/1; house=hogar/3");
    CIntPairArray userFirst;
    userFirst.Add(TIntPair(1, 1));
    userFirst.Add(TIntPair(0, 1));
    ASSERT_TRUE(english.Set().SetOrder(userFirst));
    EXPECT_EQ(twice("house"), "known house=hogar/3; house=casa/1");

    // The entry deleted as the editor deletes it.
    EXPECT_EQ(english->DeleteEntry(1, "grok"), 0);
    EXPECT_EQ(twice("grok"), "unknown ");
}

// The target look-ups of the translation units: kept per word and flag,
// for callers that give an entry of the analyser's own kind.
TEST(LookupMemoTest, TargetLookUpsAreKeptForEntriesOfTheAnalysersKind) {
    const char* const spanish = "word casa | 1 | 1 | house\n"
                                "word caminar | 3 | 1 | walk\n"
                                "word se\xF1or | 1 | 1 | mister\n"
                                "word se\xF1ora | 1 | 1 | @se\xF1or, se\xF1or\n";
    CLookupFixture es(1001, 1000, spanish);
    const auto lookUp = [&es](const char* word, bool nonHeadword, CLexEntryHandle&& entry) {
        const bool found = es->LookUpTargetEntry(CStringDyn(word), entry, nonHeadword);
        const CLexEntryBody* body = entry.Body();
        return std::string(found ? "found " : "none ") + Readings(entry) + " key=" +
               S(entry.KeyText()) + " key2=" + S(entry.KeyText2()) + " " +
               (body ? typeid(*body).name() : "-") + " " +
               std::to_string(entry.SourceLanguage()) + "/" +
               std::to_string(entry.TargetLanguage()) + " status=" + std::to_string(es->Status());
    };
    const struct {
        const char* word;
        bool nonHeadword;
    } cases[] = {{"casa", false}, {"caminado", false}, {"caminado", true},
                 {"se\xF1ora", false}, {"mesa", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.nonHeadword ? " (any form)" : ""));
        CLookupFixture fresh(1001, 1000, spanish);
        CLookupEntryHandle first(1001, 1000);
        fresh->LookUpTargetEntry(CStringDyn(c.word), first, c.nonHeadword);
        const std::string expected = lookUp(c.word, c.nonHeadword, CLookupEntryHandle(1001, 1000));
        uint32_t used = es->RecentResultsUsed();
        EXPECT_EQ(lookUp(c.word, c.nonHeadword, CLookupEntryHandle(1001, 1000)), expected);
        EXPECT_EQ(es->RecentResultsUsed(), used + 1);
        EXPECT_EQ(Readings(first), expected.substr(expected.find(' ') + 1,
                                                   Readings(first).size()));
        // An entry of another class or other languages is looked up anew.
        used = es->RecentResultsUsed();
        const std::string plain =
            lookUp(c.word, c.nonHeadword, CPlainEntryHandle(new CLexEntry(1001, 1000)));
        lookUp(c.word, c.nonHeadword, CLookupEntryHandle(1000, 1001));
        EXPECT_EQ(es->RecentResultsUsed(), used);
        EXPECT_EQ(plain.substr(0, plain.find(" key=")), expected.substr(0, expected.find(" key=")));
    }

    // A word found nowhere, then written into a user dictionary added.
    EXPECT_EQ(lookUp("mesa", false, CLookupEntryHandle(1001, 1000)).substr(0, 6), "none  ");
    qztest::ScratchDir dir;
    std::unique_ptr<CDictionaryBase> user(new CDictionaryFile(
        1001, 1000, CStringDyn((dir / "MIA").c_str()), CDictionaryFile::ModeCreate, "Mia"));
    CFileEntryHandle entry(new CFileEntry(1, 1001, 1000));
    ASSERT_TRUE(entry.AddWord(MakeDictWord("mesa", 1, 0, NoFormsMask(), CFeatureSet(), "table",
                                           CStringDyn(), CStringDyn())));
    ASSERT_TRUE(user->WriteEntry(entry));
    ASSERT_TRUE(es.Set().Add(user, "MIA", CDictionarySet::KindUser));
    EXPECT_EQ(lookUp("mesa", false, CLookupEntryHandle(1001, 1000)).substr(0, 23),
              "found mesa=table/1 key=");
}

// The pronoun part of speech an enclitic split leaves for the pronoun
// words: a kept result sets it as the look-up did, and leaves it alone
// where the look-up did not touch it.
TEST(LookupMemoTest, AKeptResultSetsThePronounPartOfSpeechAsTheLookUpDid) {
    CLookupFixture portuguese(1005, 1000,
                              "word d\xE1 | 3 | 0 | gives\nword fazer | 3 | 0 | do\n");
    const struct {
        const char* word;
        uint8_t pending;
    } steps[] = {
        {"d\xE1-me", 14}, {"darte", 0}, {"d\xE1-me", 14}, {"darte", 0},
        {"fazer", 0},     {"d\xE1-me", 14}, {"fazer", 14},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.word);
        portuguese->IsKnown(CStringDyn(step.word), 0, 0);
        EXPECT_EQ(portuguese->PendingPofS(), step.pending);
    }
}

} // namespace
