/*
 * Exercises word handles that share a reference-counted body: their answers without a body,
 * filling in a literal, testing and narrowing its forms, and taking one word over from another.
 * Copying a handle shares the body. A reference accessor, SetLiteral or MorphQuery makes it
 * private before a change, while SetShortValue writes into the shared one. Three masks run through
 * the tests: MorphMask holds the forms, and AssignFrom derives MorphMask2 for agreement and
 * MorphMask3 for person from the forms and the features.
 */
#include "model/LiteralWordHandle.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/DynArray.h"
#include "model/LiteralWord.h"
#include "lang/LangFormTable.h"
#include "lang/LanguageTable.h"

namespace {

constexpr int32_t kEnglish = 1000;
constexpr int32_t kSpanish = 1001;

// SetLiteral takes the flags before the language, the reverse of the order here. Both are
// integers, so a mix-up would compile.
CLiteralWordHandle Literal(const char* text, uint8_t pofs, int32_t language, uint16_t flags = 0) {
    CLiteralWordHandle word;
    word.SetLiteral(CStringDyn(text), pofs, flags, language);
    return word;
}

// Part of speech 0 in a query stands for the word's own, as the cases of the Test table show.
TAttrQuery Query(uint16_t test, uint8_t pofs, int32_t number) {
    return TAttrQuery(test, pofs, CAttrValue(number));
}

// Serves the tests that compare strings: root and dictionary attribute.
TAttrQuery TextQuery(uint16_t test, uint8_t pofs, const char* text) {
    return TAttrQuery(test, pofs, CAttrValue(CStringDyn(text)));
}

TEST(WordHandle, EmptyHandleDefaults) {
    const CLiteralWordHandle word;
    EXPECT_TRUE(word.IsEmpty());
    // DisplayText gives a visible word when there is no body, while Text gives an empty string, so
    // the two are not interchangeable for an empty handle.
    EXPECT_EQ(word.DisplayText(), CStringDyn("NULL"));
    EXPECT_EQ(word.Text(), CStringDyn(""));
    EXPECT_EQ(word.Language(), LangNone);
    // The -1 here and the 1 below tell a missing body from a literal without dictionary data,
    // which answers 0 to both.
    EXPECT_EQ(word.ShortValue(), -1);
    EXPECT_EQ(word.DictFlag(), 1);
    EXPECT_EQ(word.CodeA(), ' ');
    EXPECT_EQ(word.CodeB(), ' ');
    EXPECT_EQ(word.FormCode(), 0);
    EXPECT_EQ(word.PofS(), 0);
    EXPECT_EQ(word.Label(), CStringDyn(""));
    EXPECT_EQ(word.FormText(), CStringDyn(""));
    EXPECT_TRUE(word.MorphMask().IsZero());
    // The part of speech is 0 and so is the one asked for, yet the answer is no, because there is
    // no word to test.
    EXPECT_FALSE(word.Test(Query(kTestPofS, 0, 0)));
    EXPECT_EQ(word.Status(), 0);
}

TEST(WordHandle, SetLiteral) {
    const CLiteralWordHandle word = Literal("casa", 1, kSpanish);
    EXPECT_FALSE(word.IsEmpty());
    EXPECT_EQ(word.Text(), CStringDyn("casa"));
    EXPECT_EQ(word.Root(), CStringDyn("casa"));
    EXPECT_EQ(word.DisplayText(), CStringDyn("casa"));
    // A literal is marked with 0xFF; a default body created through a reference has 0 instead.
    EXPECT_EQ(word.FormCode(), 0xFF);
    EXPECT_EQ(word.PofS(), 1);
    EXPECT_EQ(word.Language(), kSpanish);
    // Text, root and slot 0 of the attribute table start out equal. After AssignFrom they can
    // differ.
    EXPECT_EQ(word.AttrTable().Get(0).ToText(), CStringDyn("casa"));
    EXPECT_EQ(word.Attributes().GetCount(), 0);
    EXPECT_TRUE(word.Features().IsZero());
    // 15 sets the four lowest bits. The 36 of the third mask is 32 + 4, bits 2 and 5; bit 2 is the
    // third person singular, the one MorphQuery leaves when it clears Plural.
    EXPECT_EQ(word.MorphMask().GetByte(1), 15);
    EXPECT_EQ(word.MorphMask2().GetByte(1), 15);
    EXPECT_EQ(word.MorphMask3().GetByte(1), 36);
    EXPECT_EQ(word.Label(), CStringDyn(""));
    EXPECT_EQ(word.DictFlag(), 0); // a body that holds no dictionary data
    EXPECT_EQ(word.ShortValue(), 0);

    // A flagged literal noun gets feature bit 20.
    EXPECT_TRUE(Literal("Pepe", 1, kSpanish, 1).Features().Test(20));
    // The flag alone is not enough: a verb does not get the bit.
    EXPECT_FALSE(Literal("run", 3, kEnglish, 1).Features().Test(20));
    // A language without defaults leaves the masks empty.
    EXPECT_TRUE(Literal("x", 1, LangNone).MorphMask().IsZero());
}

// A word shared by more handles than 16 bits count stays alive until the last
// handle lets go (a wrapped count would free it while still held).
TEST(WordHandle, CountsBeyondSixteenBits) {
    CLiteralWordHandle word = Literal("casa", 1, kSpanish);
    {
        std::vector<CLiteralWordHandle> holders(70000, word);
        // The count must be wider than 16 bits, where 70001 would read as 4465.
        EXPECT_EQ(word.Body()->RefCount(), 70001u);
        word.Release();
        holders.resize(1);
        EXPECT_EQ(holders[0].Body()->RefCount(), 1u);
        EXPECT_EQ(holders[0].Text(), CStringDyn("casa"));
    }
    EXPECT_TRUE(word.IsEmpty());
}

TEST(WordHandle, SharingAndCopyOnWrite) {
    CLiteralWordHandle a = Literal("casa", 1, kSpanish);
    CLiteralWordHandle b = a;
    EXPECT_EQ(a.Body(), b.Body());
    EXPECT_EQ(a.Body()->RefCount(), 2u);

    // SetLiteral must not write into the body that a still reads, so b ends up with one of its
    // own.
    b.SetLiteral(CStringDyn("perro"), 1, 0, kSpanish);
    EXPECT_NE(a.Body(), b.Body());
    EXPECT_EQ(a.Text(), CStringDyn("casa"));
    EXPECT_EQ(b.Text(), CStringDyn("perro"));

    // The value and the dictionary text change the shared body in place.
    CLiteralWordHandle c = a;
    // No private body is made here, so both handles see the 42. Code that wants the value for one
    // handle alone has to separate the bodies first.
    c.SetShortValue(42);
    EXPECT_EQ(a.ShortValue(), 42);
    EXPECT_EQ(c.Body(), a.Body());

    // A reference makes the body private first.
    CLiteralWordHandle d = a;
    // The body is separated when the reference is fetched, before the assignment writes through
    // it.
    d.TextRef() = CStringDyn("casas");
    EXPECT_EQ(a.Text(), CStringDyn("casa"));
    EXPECT_EQ(d.Text(), CStringDyn("casas"));

    // A reference on an empty handle creates its default body.
    CLiteralWordHandle e;
    // The part of speech is the one thing set, so FormCode keeps the default 0 and not the 0xFF of
    // a literal.
    e.PofSRef() = 3;
    EXPECT_FALSE(e.IsEmpty());
    EXPECT_EQ(e.PofS(), 3);
    EXPECT_EQ(e.FormCode(), 0);

    // Assignment releases the old body; releasing empties the handle.
    d = b;
    EXPECT_EQ(d.Text(), CStringDyn("perro"));
    d.Release();
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(b.Text(), CStringDyn("perro"));

    CPlainWordHandle plain;
    plain.MakeUnique();
    EXPECT_FALSE(plain.IsEmpty());
    // The body made by this handle type is not a CLiteralWord, so the SetLiteral call below has no
    // effect on the text.
    EXPECT_EQ(dynamic_cast<CLiteralWord*>(plain.Body()), nullptr);
    plain.SetLiteral(CStringDyn("x"), 1, 0, kEnglish); // a plain word keeps no literal
    EXPECT_EQ(plain.Text(), CStringDyn(""));
}

TEST(WordHandle, Test) {
    CLiteralWordHandle noun = Literal("casa", 1, kSpanish);
    // Bit 14, the value 7 in slot 1 and an attribute named Literal are what the cases look for.
    // Feature 25 is not set as a bit, so its yes comes from the attribute's name.
    noun.FeaturesRef().Set(14, true);
    noun.AttrTableRef().Set(1, CAttrValue(7));
    noun.AttributesRef().Add(CNamedAttr(CStringDyn("Literal"), CAttrValueArray()));
    // A root must match in full and in the same case, so cas, casas, Casa and the empty text fail.
    // Form 16 + 256 would turn into 16, a yes, if it were cut to one byte. The attribute test
    // finds the 7 with part of speech 0 and 3 alike, so the query's part of speech does not choose
    // the slot.
    struct Case {
        const char* what;
        TAttrQuery query;
        bool result;
    } cases[] = {
        {"part of speech, own", Query(kTestPofS, 0, 0), true},
        {"part of speech, noun", Query(kTestPofS, 1, 0), true},
        {"part of speech, verb", Query(kTestPofS, 3, 0), false},
        {"unknown test", Query(149, 0, 0), false},
        {"feature bit", Query(kTestFeature, 0, 14), true},
        {"feature of another part of speech", Query(kTestFeature, 3, 14), false},
        {"feature not set", Query(kTestFeature, 1, 15), false},
        {"feature by attribute name", Query(kTestFeature, 1, 25), true},
        {"feature named twice over", Query(kTestFeature, 1, 26), false},
        {"dictionary attribute", TextQuery(kTestDictAttr, 0, "Literal"), true},
        {"dictionary attribute absent", TextQuery(kTestDictAttr, 0, "Plural"), false},
        {"root", TextQuery(kTestRoot, 1, "casa"), true},
        {"root, other case", TextQuery(kTestRoot, 1, "Casa"), false},
        {"root, other letter", TextQuery(kTestRoot, 1, "cosa"), false},
        {"root, shorter", TextQuery(kTestRoot, 1, "cas"), false},
        {"root, longer", TextQuery(kTestRoot, 1, "casas"), false},
        {"root, empty", TextQuery(kTestRoot, 1, ""), false},
        {"agreement form Masculine", Query(kTestForm, 1, 38), true},
        {"agreement form beyond", Query(kTestForm, 1, 43), false},
        {"person form third singular", Query(kTestForm, 0, 16), true},
        {"person form first singular", Query(kTestForm, 0, 14), false},
        {"form number out of range", Query(kTestForm, 0, 16 + 256), false},
        {"attribute of the part of speech", Query(kTestAttr, 0, 7), true},
        {"attribute of the part of speech, other value", Query(kTestAttr, 0, 8), false},
        {"morph form Plural", Query(kTestFormOfPofS, 1, 1), true},
        {"morph form Possessive", Query(kTestFormOfPofS, 1, 3), false},
        {"morph form of a verb", Query(kTestFormOfPofS, 3, 1), false},
        // Asked with another part of speech, only the form and table tests
        // look at the word at all.
        {"dictionary attribute of a verb", TextQuery(kTestDictAttr, 3, "Literal"), false},
        {"root of a verb", TextQuery(kTestRoot, 3, "casa"), false},
        {"person form asked of a verb", Query(kTestForm, 3, 16), true},
        {"attribute asked of a verb", Query(kTestAttr, 3, 7), true},
        {"unknown test of a verb", Query(149, 3, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(noun.Test(c.query), c.result);
    }
}

TEST(WordHandle, MorphQuery) {
    CLiteralWordHandle noun = Literal("casa", 1, kSpanish);
    // A second handle on the same body, kept to show that narrowing the forms copies the body
    // first.
    const CLiteralWordHandle before = noun;

    // Another part of speech in a form query changes nothing.
    EXPECT_FALSE(noun.MorphQuery(Query(kTestFormOfPofS, 3, 1)));
    EXPECT_FALSE(noun.MorphQuery(Query(kTestRoot, 1, 1)));
    EXPECT_EQ(noun.MorphMask().GetByte(1), 15);

    // Clearing Plural leaves the singular forms and the third person singular.
    EXPECT_FALSE(noun.MorphQuery(Query(kTestForm, 0, 1)));
    EXPECT_EQ(noun.MorphMask().GetByte(1), 0x03);
    EXPECT_EQ(noun.MorphMask2().GetByte(1), 0x03);
    EXPECT_EQ(noun.MorphMask3().GetByte(1), 0x04);
    EXPECT_EQ(before.MorphMask().GetByte(1), 15); // the shared body stayed as it was

    // Clearing Singular too leaves nothing.
    EXPECT_TRUE(noun.MorphQuery(Query(kTestFormOfPofS, 1, 2)));
    EXPECT_TRUE(noun.MorphMask().IsZero());
}

TEST(WordHandle, AssignFrom) {
    // The word column is what slot 0 must hold afterwards. Casa with the root casa is stored in
    // lower case, Casa with the root Casa keeps its capital, and 1a is not replaced by its root
    // uno. Text keeps the source's spelling in each case.
    struct Case {
        const char* text;
        const char* root;
        const char* word;
    } cases[] = {
        {"Casa", "casa", "casa"},
        {"Casa", "Casa", "Casa"},
        {"casa", "casa", "casa"},
        {"1a", "uno", "1a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CLiteralWordHandle source = Literal(c.root, 1, kSpanish);
        source.TextRef() = CStringDyn(c.text);
        CLiteralWordHandle word;
        // With 1 as the third argument the first one is not used: the text comes from the source.
        word.AssignFrom(CStringDyn("ignored"), source, 1, kSpanish);
        EXPECT_EQ(word.Text(), CStringDyn(c.text));
        EXPECT_EQ(word.Root(), CStringDyn(c.root));
        EXPECT_EQ(word.AttrTable().Get(0).ToText(), CStringDyn(c.word));
    }

    // An English verb: its forms come from the stored verb mask, and the
    // agreement and person masks follow from them.
    CLiteralWordHandle verb = Literal("walk", 3, kEnglish);
    verb.TextRef() = CStringDyn("walked");
    // SetLiteral may have put language defaults in the mask, so it is emptied before the one byte
    // is set.
    verb.MorphMaskRef() = CMorphMask(0);
    verb.MorphMaskRef().SetByte(1, 0x0C);
    verb.FeaturesRef().Set(13, true);
    verb.SetShortValue(5);
    CLiteralWordHandle copy;
    copy.AssignFrom(CStringDyn(), verb, 1, kEnglish);
    EXPECT_EQ(copy.PofS(), 3);
    EXPECT_EQ(copy.Language(), kEnglish);
    // The stored 0x0C is not copied as it stands. It is converted, here to 0x02 in byte 1 and 0x3F
    // in byte 3, and FormText still names the two forms.
    EXPECT_EQ(copy.MorphMask().GetByte(1), 0x02);
    EXPECT_EQ(copy.MorphMask().GetByte(3), 0x3F);
    EXPECT_EQ(copy.MorphMask2().GetByte(1), 0x03);
    EXPECT_EQ(copy.MorphMask3().GetByte(1), 0x3F);
    EXPECT_TRUE(copy.Features().Test(13));
    EXPECT_EQ(copy.ShortValue(), 5);
    EXPECT_EQ(copy.FormText(), CStringDyn("Preterite, Past Participle"));

    // Without the flag only the inflection text, the part of speech and the
    // language are taken.
    CLiteralWordHandle kept = Literal("perro", 1, kSpanish);
    // With 0 the source's text walked is not taken over, and the empty first argument replaces
    // perro. The mask still holds the 15 of the Spanish noun, although the word is now an English
    // verb.
    kept.AssignFrom(CStringDyn(), verb, 0, kEnglish);
    EXPECT_EQ(kept.PofS(), 3);
    EXPECT_EQ(kept.Language(), kEnglish);
    EXPECT_EQ(kept.Text(), CStringDyn(""));
    EXPECT_EQ(kept.MorphMask().GetByte(1), 15);

    // From an empty handle, and from itself.
    CLiteralWordHandle fromNothing = Literal("x", 1, kEnglish);
    // An empty source is not a no-op: the old text is cleared.
    fromNothing.AssignFrom(CStringDyn(), CLiteralWordHandle(), 1, kEnglish);
    EXPECT_EQ(fromNothing.Text(), CStringDyn(""));
    CLiteralWordHandle self = Literal("Haus", 1, 1002);
    // Source and target are the same handle, so the source's data must be read or held before the
    // old body is replaced.
    self.AssignFrom(CStringDyn(), self, 1, 1002);
    EXPECT_EQ(self.Text(), CStringDyn("Haus"));
    EXPECT_EQ(self.AttrTable().Get(0).ToText(), CStringDyn("Haus"));
}

// The agreement and person masks a word takes from its morph mask and
// features: the same as the language tables make them, the first time and
// every time after, in any thread, and private to each word.
TEST(WordHandle, AssignFromGivesEachWordItsOwnAgreementAndPersonMasks) {
    struct Case {
        int32_t language;
        uint8_t pofs;
        uint8_t byte1;
        uint8_t byte2;
        // The first two Spanish cases have the same mask bytes and differ in this value alone,
        // 4096 against 2048, so the features have to count as an input of their own.
        uint32_t features;
    } cases[] = {
        {kEnglish, 3, 0x0C, 0x00, 0}, {kEnglish, 1, 0x05, 0x00, 0}, {kEnglish, 1, 0x0A, 0x00, 0},
        {kSpanish, 1, 0x01, 0x00, 4096}, {kSpanish, 1, 0x01, 0x00, 2048},
        {kSpanish, 4, 0x0F, 0x00, 0}, {kSpanish, 3, 0xFF, 0x10, 0}, {1002, 1, 0x03, 0x01, 0},
    };
    const auto make = [](const Case& c) {
        CLiteralWordHandle source = Literal("word", c.pofs, c.language);
        // Starting from an empty mask leaves bytes 1 and 2 of the case as the sole mask input.
        source.MorphMaskRef() = CMorphMask(0);
        source.MorphMaskRef().SetByte(1, c.byte1);
        source.MorphMaskRef().SetByte(2, c.byte2);
        source.FeaturesRef() = CFeatureSet(c.features);
        CLiteralWordHandle word;
        word.AssignFrom(CStringDyn(), source, 1, c.language);
        return word;
    };
    // Writes the bytes of both derived masks as one string. The comma after a byte keeps 1,12
    // apart from 11,2, and the slash separates the two masks, so equal strings mean equal masks.
    const auto describe = [](const CLiteralWordHandle& word) {
        std::string text;
        for (uint32_t i = 0; i < word.MorphMask2().Count(); ++i)
            text += std::to_string(word.MorphMask2().GetByte(i)) + ",";
        text += "/";
        for (uint32_t i = 0; i < word.MorphMask3().Count(); ++i)
            text += std::to_string(word.MorphMask3().GetByte(i)) + ",";
        return text;
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const CLiteralWordHandle word = make(c);
        // The table functions change the mask they are given, so agreement and person each start
        // from a separate copy of the word's final MorphMask, not from the raw bytes of the case.
        CMorphMask agreement = word.MorphMask();
        MakeAgreementMask(agreement, c.language, c.pofs, word.Features());
        CMorphMask person = word.MorphMask();
        MakePersonMask(person, c.language, c.pofs, word.Features());
        EXPECT_TRUE(word.MorphMask2() == agreement) << c.language << " " << int(c.pofs);
        EXPECT_TRUE(word.MorphMask3() == person) << c.language << " " << int(c.pofs);
        expected.push_back(describe(word));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Again: a change to one word's masks reaches no other word.
        CLiteralWordHandle first = make(cases[i]);
        // If masks were shared between words, the 0xEE written here would turn up in the word made
        // next, while first is still alive.
        first.MorphMask2Ref().SetByte(1, 0xEE);
        first.MorphMask3Ref().SetByte(1, 0xEE);
        EXPECT_EQ(describe(make(cases[i])), expected[i]) << i;
    }
    // Other threads make the same masks.
    std::vector<std::string> found[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t) {
        // The thread number is captured by value because the loop variable moves on while the
        // thread runs. The rest is captured by reference and stays valid until the join below.
        threads[t] = std::thread([&, t] {
            for (int round = 0; round < 2; ++round)
                for (const Case& c : cases) found[t].push_back(describe(make(c)));
        });
    }
    // Joining must come before the lists are read. Destroying a thread that is still joinable
    // would end the program.
    for (std::thread& thread : threads) thread.join();
    for (const std::vector<std::string>& list : found) {
        // Two rounds over 8 cases give 16 entries; entry 11 is case 3 of the second round, hence
        // the remainder below. The size is asserted first so that a short list cannot pass
        // unnoticed.
        ASSERT_EQ(list.size(), 2 * expected.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i], expected[i % expected.size()]) << i;
    }
}

TEST(WordHandle, CollectLiteralAndFormText) {
    CStringList list(true);
    const CLiteralWordHandle casa = Literal("casa", 1, kSpanish);
    casa.CollectLiteral(list);
    // Collecting the same word again adds no second entry, and the empty handle adds nothing, so
    // four calls leave two strings.
    casa.CollectLiteral(list);
    Literal("perro", 1, kSpanish).CollectLiteral(list);
    CLiteralWordHandle().CollectLiteral(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetAt(0), CStringDyn("casa"));

    CLiteralWordHandle noun = Literal("house", 1, kEnglish);
    // 0x05 sets bits 0 and 2, which for an English noun yield two form names joined by a comma.
    noun.MorphMaskRef().SetByte(1, 0x05);
    EXPECT_EQ(noun.FormText(), CStringDyn("Singular, Possessive"));
}

} // namespace
