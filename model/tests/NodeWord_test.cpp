#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestAnalyzer.h"
#include "model/NodeWord.h"
#include "model/TransUnitHandle.h"
#include "lang/LanguageTable.h"

namespace {

CNodeRef Trans(int16_t t, uint8_t category = 0) {
    CNodeRef ref;
    ref.trans = t;
    ref.partOfSpeech = category;
    return ref;
}

TAttrQuery PofS(uint8_t pofs) { return TAttrQuery(kTestPofS, pofs, CAttrValue(int32_t(0))); }

CTransUnitHandle Literal(const char* text, uint8_t pofs, int32_t language = 1000) {
    CTransUnitHandle unit;
    unit.SetLiteral(text, pofs, 0, text, language, language);
    return unit;
}

// A word whose candidates have the given parts of speech, named a, b, c, ...
CNodeWord Word(std::initializer_list<uint8_t> pofs, int32_t language = 1000) {
    CNodeWord word;
    char name[2] = {'a', 0};
    for (uint8_t p : pofs) {
        word.AddPair(Literal(name, p, language));
        ++name[0];
    }
    return word;
}

// The same, with masks that hold no form: a morphological query empties them.
CNodeWord Formless(std::initializer_list<uint8_t> pofs) {
    CNodeWord word = Word(pofs);
    word.SetMorphMasks(CNodeRef(), CMorphMask(0), CMorphMask(0), CMorphMask(0));
    return word;
}

const TAttrQuery kFormQuery(kTestForm, 1, CAttrValue(int32_t(0)));

} // namespace

// A word shared by more handles than 16 bits count keeps its candidates until
// the last handle lets go.
TEST(NodeWord, CountsBeyondSixteenBits) {
    CNodeWord first = Word({1, 2});
    {
        std::vector<CNodeWord> holders(70000, first);
        first.Release();
        holders.resize(1);
        EXPECT_EQ(holders[0].CandidateCount(), 2u);
        holders[0].AddPair(Literal("c", 3));
        EXPECT_EQ(holders[0].CandidateCount(), 3u);
    }
    EXPECT_EQ(first.CandidateCount(), 0u);
}

TEST(NodeWord, BestCandidateAndDebugText) {
    CNodeWord word = Word({1, 3, 3});
    word.RaiseScore(Trans(0), PofS(1), 5);
    word.RaiseScore(Trans(0), PofS(3), 7);
    EXPECT_EQ(word.Score(0), 5);
    EXPECT_EQ(word.Score(1), 7);
    EXPECT_EQ(word.Score(2), 7);
    EXPECT_TRUE(word.DebugText() == "Word(Unknown((b, b), 7))");
    EXPECT_TRUE(CNodeWord().DebugText() == "Word()");

    // A lower score is never stored; the index -1 raises nothing.
    word.RaiseScore(Trans(0), PofS(3), 2);
    word.RaiseScore(Trans(-1), PofS(1), 9);
    EXPECT_EQ(word.Score(1), 7);
    EXPECT_EQ(word.Score(0), 5);
}

TEST(NodeWord, TestsOverActiveCandidates) {
    struct Case {
        int16_t t;
        uint8_t category;
        uint8_t pofs; // tested part of speech
        bool all, any;
    };
    // Candidates: noun, verb, noun.
    const Case cases[] = {
        {0, 0, 1, false, true}, {-1, 0, 1, true, true},   {-2, 0, 3, false, false},
        {-3, 1, 1, true, true}, {-3, 4, 1, false, false}, {2, 0, 3, true, true},
        {4, 0, 1, false, false},
    };
    const CNodeWord word = Word({1, 3, 1});
    for (const Case& c : cases) {
        EXPECT_EQ(word.TestAll(Trans(c.t, c.category), PofS(c.pofs)), c.all) << c.t;
        EXPECT_EQ(word.TestAny(Trans(c.t, c.category), PofS(c.pofs)), c.any) << c.t;
    }
}

// Simple units are tested by a direct call; a compound candidate and an
// empty one are asked through their own tests and answer as before.
TEST(NodeWord, TestsMixSimpleCompoundAndEmptyCandidates) {
    CTransUnitHandle compound;
    compound.AppendCompound(Word({3}));
    CNodeWord word;
    word.AddPair(Literal("a", 1));
    word.AddPair(compound);
    word.AddPair(CTransUnitHandle());
    struct Case {
        int16_t t;
        uint8_t pofs;
        bool all, any;
    };
    const Case cases[] = {
        {0, 1, false, true}, {0, 3, false, true}, {0, 4, false, false},
        // The compound hands the index on to its part, which has one reading.
        {1, 1, true, true},  {2, 3, false, false}, {2, 1, false, false},
        {3, 1, false, false}, {-2, 1, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(word.TestAll(Trans(c.t), PofS(c.pofs)), c.all) << c.t << " " << int(c.pofs);
        EXPECT_EQ(word.TestAny(Trans(c.t), PofS(c.pofs)), c.any) << c.t << " " << int(c.pofs);
    }
    // A query other than the part of speech still reaches the word's table.
    EXPECT_TRUE(word.TestAny(Trans(1), TAttrQuery(kTestRoot, 0, CAttrValue(CStringDyn("a")))));
    EXPECT_FALSE(word.TestAny(Trans(1), TAttrQuery(kTestRoot, 0, CAttrValue(CStringDyn("b")))));
    // Attribute reads take the same ways: the simple unit's table, nothing
    // from the empty candidate.
    CNodeRef target = Trans(1);
    target.side = 1;
    word.SetAttr(target, 12, CAttrValue(int32_t(5)));
    EXPECT_EQ(word.GetAttr(target, 12).ToInt(), 5);
    EXPECT_TRUE(word.GetAttr(Trans(1), 12).IsEmpty());
    EXPECT_TRUE(word.GetAttr(Trans(1), 0) == CAttrValue(CStringDyn("a")));
    EXPECT_TRUE(word.GetAttr(Trans(3), 0).IsEmpty());
}

TEST(NodeWord, EveryCandidateExcluded) {
    CNodeWord word = Formless({1, 1});
    // Candidates whose masks hold no form are excluded by a morphological query,
    // but the word keeps candidate 0 as its primary.
    word.ExcludeMorph(Trans(0), kFormQuery);
    EXPECT_FALSE(word.IsExcluded(0));
    EXPECT_TRUE(word.IsExcluded(1));
    EXPECT_EQ(word.Primary(), 0);

    CNodeWord category = Formless({1, 3, 3, 1});
    category.ExcludeMorph(Trans(-3, 3), kFormQuery);
    EXPECT_EQ(category.Primary(), 0xFFFF); // the nouns are still active
    category.ExcludeMorph(Trans(0), kFormQuery);
    EXPECT_EQ(category.Primary(), 0);

    CNodeWord last = Formless({3, 1, 3});
    last.ExcludeMorph(Trans(1), kFormQuery);
    last.ExcludeMorph(Trans(2), kFormQuery);
    last.ExcludeMorph(Trans(-3, 3), kFormQuery);
    EXPECT_EQ(last.Primary(), 2); // the last verb asked comes back
    EXPECT_FALSE(last.IsExcluded(2));
}

TEST(NodeWord, AllExcludedAnswersAndEmptyReads) {
    CNodeWord word = Word({1, 3});
    // Disambiguating twice with disjoint tests cannot exclude every candidate,
    // so the second call changes nothing.
    word.Disambiguate(Trans(0), PofS(1));
    EXPECT_TRUE(word.IsExcluded(1));
    EXPECT_EQ(word.Primary(), 0);
    word.Disambiguate(Trans(0), PofS(3));
    EXPECT_FALSE(word.IsExcluded(0));

    CNodeWord none = Formless({1});
    none.ExcludeMorph(Trans(1), kFormQuery);
    // A word with one candidate that a query emptied keeps it as primary.
    EXPECT_EQ(none.Primary(), 0);
    EXPECT_TRUE(none.GetLexWord(Trans(0)).Text() == "a");
}

TEST(NodeWord, DisambiguateAndExclude) {
    struct Case {
        const char* name;
        bool exclude;
        int16_t t;
        uint8_t pofs;
        const char* excluded; // one flag per candidate
        uint16_t primary;
    };
    // Candidates: noun, verb, verb.
    const Case cases[] = {
        {"keep nouns", false, 0, 1, "011", 0},
        {"keep verbs", false, 0, 3, "100", 0xFFFF},
        {"nothing passes", false, 0, 4, "000", 0xFFFF},
        {"first failing", false, -1, 3, "100", 0xFFFF},
        {"last failing", false, -2, 1, "001", 0xFFFF},
        {"exclude verbs", true, 0, 3, "011", 0},
        {"exclude all", true, 0, 0, "000", 0xFFFF},
    };
    for (const Case& c : cases) {
        CNodeWord word = Word({1, 3, 3});
        const CNodeWord before = word;
        if (c.exclude)
            word.ExcludeAttr(Trans(c.t), PofS(c.pofs));
        else
            word.Disambiguate(Trans(c.t), PofS(c.pofs));
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(word.IsExcluded(i), c.excluded[i] == '1') << c.name << " " << i;
        EXPECT_EQ(word.Primary(), c.primary) << c.name;
        EXPECT_FALSE(before.IsExcluded(1)) << c.name; // the copy kept its own body
    }
}

TEST(NodeWord, PrimaryRuleAndAddPair) {
    CTransUnitHandle compound;
    compound.AppendCompound(Word({1}));
    CNodeWord word;
    word.AddPair(compound);
    EXPECT_EQ(word.Primary(), 0);
    EXPECT_TRUE(word.IsCompoundWord());
    word.AddPair(Literal("x", 1));
    EXPECT_EQ(word.Primary(), 0xFFFF);

    CNodeWord simple = Word({1, 3});
    simple.Disambiguate(Trans(0), PofS(3));
    ASSERT_EQ(simple.Primary(), 1);
    // Only the primary's own number reaches it.
    EXPECT_TRUE(simple.TestAll(Trans(2), PofS(3)));
    EXPECT_FALSE(simple.TestAll(Trans(1), PofS(1)));
    EXPECT_TRUE(simple.GetLexWord(Trans(1)).IsEmpty());
    EXPECT_TRUE(simple.GetLexWord(Trans(0)).Text() == "b");
    simple.RaiseScore(Trans(0), PofS(3), 9);
    EXPECT_EQ(simple.Score(1), 0);
}

TEST(NodeWord, AttributesReachActiveCandidates) {
    CNodeWord word = Word({1, 3, 1});
    CNodeRef target = Trans(-3, 1);
    target.side = 1;
    word.SetAttr(target, 7, CAttrValue(int32_t(4)));
    target.trans = 2;
    EXPECT_TRUE(word.GetAttr(target, 7).IsEmpty());
    target.trans = 3;
    EXPECT_EQ(word.GetAttr(target, 7).ToInt(), 4);
    target.trans = -1;
    EXPECT_TRUE(word.GetAttr(target, 7).IsEmpty());

    CTransUnitHandle unit = Literal("bank", 3);
    unit.GetWord(CNodeRef()); // reads never unshare
    CNodeWord dict;
    CTransUnitHandle withAttr = Literal("bank", 3);
    dict.AddPair(Literal("bank", 1));
    dict.AddPair(withAttr);
    EXPECT_TRUE(dict.GetDictAttr(Trans(0), 4, "X").IsEmpty());
    EXPECT_EQ(dict.PairCount(Trans(0)), 2);
    EXPECT_EQ(CNodeWord().PairCount(Trans(0)), 0);
}

TEST(NodeWord, SelectPrimaryLooksUpMatchingCandidates) {
    CTestAnalyzer* analyser = new CTestAnalyzer(1003);
    CWordAnalyzerRef ref(analyser);
    analyser->Add("a", 1);
    CNodeWord word = Word({1, 3, 3});
    word.SelectPrimary(Trans(0), ref);
    EXPECT_EQ(word.Primary(), 0);
    EXPECT_FALSE(word.IsExcluded(0));
    EXPECT_TRUE(word.IsExcluded(1));
    EXPECT_TRUE(word.IsExcluded(2));
    EXPECT_EQ(analyser->headwordsAsked.size(), 1u);

    CNodeWord two = Word({1, 1});
    two.RaiseScore(Trans(0), PofS(1), 3);
    two.SelectPrimary(Trans(0), ref);
    EXPECT_EQ(two.Primary(), 0xFFFF); // two candidates stay
    EXPECT_EQ(analyser->headwordsAsked.size(), 3u);
    two.SelectPrimary(Trans(0), ref);
    EXPECT_EQ(two.Primary(), 0); // the second time only the best is taken
    EXPECT_EQ(analyser->headwordsAsked.size(), 3u);
}

TEST(NodeWord, AgreementOverActiveCandidates) {
    auto word = [](uint8_t second) {
        CTransUnitHandle u = Literal("w", 1, LangNone);
        CMorphMask m2(0);
        m2.SetByte(0, second);
        u.SetMorphMasks(CNodeRef(), CMorphMask(0), m2, CMorphMask(0));
        CNodeWord w;
        w.AddPair(Literal("x", 4, LangNone));
        w.AddPair(u);
        return w;
    };
    EXPECT_TRUE(word(1).AgreesWith(word(1), 1, 1));
    EXPECT_FALSE(word(1).AgreesWith(word(2), 1, 1));
    CNodeWord excluded = word(1);
    excluded.ExcludeAttr(Trans(0), PofS(1));
    EXPECT_FALSE(excluded.AgreesWith(word(1), 1, 1));
    EXPECT_FALSE(CNodeWord().AgreesWith(word(1), 1, 1));
}

TEST(NodeWord, EveryCandidateExcludedBySelection) {
    // Units whose Target part of speech differs from their Source one: a
    // selection by the Target side excludes them all.
    CNodeWord word;
    for (const char* text : {"a", "b"}) {
        CLiteralWordHandle source, target;
        source.SetLiteral(text, 1, 0, 1000);
        target.SetLiteral(text, 3, 0, 1003);
        word.AddPair(CTransUnitHandle(source, target));
    }
    CNodeRef targetSide = Trans(0);
    targetSide.side = 1;
    word.SelectPrimary(targetSide, CWordAnalyzerRef());
    ASSERT_TRUE(word.IsExcluded(0));
    ASSERT_TRUE(word.IsExcluded(1));
    EXPECT_TRUE(word.TestAll(Trans(0), PofS(4)));
    EXPECT_FALSE(word.TestAny(Trans(0), PofS(1)));
    EXPECT_TRUE(word.GetLexWord(Trans(0)).IsEmpty());
    EXPECT_TRUE(word.GetUnitText() == "");
}

// The tests of every candidate (index 0) answer as each candidate's own test
// would, combined: a word's usual candidates are answered at once and any
// other candidate (compound, empty) or query (one that reads the word)
// hands the test on at that candidate. Words with a primary ask only it.
TEST(NodeWord, EveryCandidateAnswersAsEachCandidateCombined) {
    CTransUnitHandle compound;
    compound.AppendCompound(Word({3}));
    CNodeWord mixed;
    mixed.AddPair(Literal("a", 1));
    mixed.AddPair(compound);
    mixed.AddPair(CTransUnitHandle());
    mixed.AddPair(Literal("b", 3));
    CNodeWord narrowed = Word({1, 3, 3});
    narrowed.Disambiguate(Trans(0), PofS(3));
    CNodeWord primary = Word({1, 3});
    primary.Disambiguate(Trans(0), PofS(3));
    ASSERT_EQ(primary.Primary(), 1);
    CNodeWord compoundPrimary;
    compoundPrimary.AddPair(compound);
    ASSERT_EQ(compoundPrimary.Primary(), 0);
    const std::vector<std::pair<const char*, CNodeWord>> words = {
        {"nouns and a verb", Word({1, 3, 1})}, {"mixed", mixed}, {"narrowed", narrowed},
        {"primary", primary}, {"compound primary", compoundPrimary}, {"empty", CNodeWord()},
    };
    const std::vector<std::pair<const char*, TAttrQuery>> queries = {
        {"noun", PofS(1)},
        {"verb", PofS(3)},
        {"any part of speech", PofS(0)},
        {"root a", TAttrQuery(kTestRoot, 0, CAttrValue(CStringDyn("a")))},
        {"root b of a verb", TAttrQuery(kTestRoot, 3, CAttrValue(CStringDyn("b")))},
        {"feature of an adverb", TAttrQuery(kTestFeature, 2, CAttrValue(int32_t(0)))},
        {"form", kFormQuery},
        {"table", TAttrQuery(kTestAttr, 0, CAttrValue())},
    };
    for (const auto& [wordName, word] : words) {
        for (const auto& [queryName, query] : queries) {
            SCOPED_TRACE(std::string(wordName) + ", " + queryName);
            bool all = word.CandidateCount() > 0;
            bool any = false;
            for (uint32_t i = 0; i < word.CandidateCount(); ++i) {
                const bool asked = word.Primary() != 0xFFFF ? i == word.Primary()
                                                            : !word.IsExcluded(i);
                if (!asked)
                    continue;
                all = all && word.Candidate(i).TestAll(Trans(0), query);
                any = any || word.Candidate(i).TestAny(Trans(0), query);
            }
            EXPECT_EQ(word.TestAll(Trans(0), query), all);
            EXPECT_EQ(word.TestAny(Trans(0), query), any);
        }
    }
}
