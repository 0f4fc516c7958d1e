/*
 * Checks the word-form tables per language and the functions that read or rewrite a 25-byte mask
 * by them. An entry ties a form number to a byte of the mask and to the bits that count there; a
 * fit test looks for such a bit, a clear call removes them, and FormNames lists the named forms a
 * mask fits. The later tests reduce a mask to agreement or person bits, translate stored English
 * verb bits and build default masks.
 */
#include "lang/LangFormTable.h"

#include <gtest/gtest.h>

#include "lang/LanguageTable.h"

#include <initializer_list>
#include <utility>

namespace {

int ListLength(const TFormEntry* list) {
    if (!list) return -1;
    int n = 0;
    // The list ends only where form and byte index are both 0. Form 0 alone is an ordinary entry:
    // English nouns hold {0, 254, 254} at index 5 of 9, and stopping there would report 5.
    while (list[n].form != 0 || list[n].byteIndex != 0)
        ++n;
    return n;
}

// A 25-byte mask with the given bytes set.
CMorphMask Mask(std::initializer_list<std::pair<int, uint8_t>> bytes) {
    CMorphMask mask(0);
    for (const auto& [index, value] : bytes)
        mask.SetByte(index, value);
    return mask;
}

CFeatureSet Features(std::initializer_list<int> bits) {
    CFeatureSet features;
    for (int bit : bits)
        features.Set(bit, true);
    return features;
}

// Every list of every table, with its length as transcribed.
TEST(LangFormTable, ListLengths) {
    struct Case {
        int32_t language;
        uint8_t pofs;
        int length; // -1: no list
    } cases[] = {
        {LangEnglish, 1, 9},     {LangEnglish, 3, 23},  {LangEnglish, 4, 11},
        {LangEnglish, 5, 3},     {LangEnglish, 8, 7},   {LangEnglish, 9, 7},
        {LangEnglish, 14, 14},   {LangEnglish, 20, 8},  {LangEnglish, 2, -1},
        {LangEnglish, 12, -1},   {LangSpanish, 1, 15},  {LangSpanish, 2, 11},
        {LangSpanish, 8, 11},    {LangSpanish, 4, 15},  {LangSpanish, 9, 15},
        {LangSpanish, 14, 20},   {LangSpanish, 20, 11}, {LangSpanish, 3, 78},
        {LangFrench, 3, 77},     {LangItalian, 3, 77},  {LangPortuguese, 3, 105},
        {LangPortuguese, 1, 15}, {LangSpanish, 5, -1},  {LangGerman, 1, 49},
        {LangGerman, 2, 31},     {LangGerman, 3, 56},   {LangGerman, 4, 151},
        {LangGerman, 5, 2},      {LangGerman, 8, 31},   {LangGerman, 9, 31},
        {LangGerman, 10, 31},    {LangGerman, 12, 31},  {LangGerman, 14, 20},
        {LangGerman, 20, 59},    {LangGerman, 13, -1},  {LangNone, 1, -1},
        {1006, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " pofs " << int(c.pofs));
        EXPECT_EQ(ListLength(GetLangFormTable(c.language).PofSList(c.pofs)), c.length);
    }
    EXPECT_EQ(ListLength(GetLangFormTable(LangEnglish).LangList()), 2);
    EXPECT_EQ(ListLength(GetLangFormTable(LangPortuguese).LangList()), 4);
    EXPECT_EQ(ListLength(GetLangFormTable(LangGerman).LangList()), 27);
    // An unknown language still gets a table object, but one whose lists are null, so it is the
    // list that needs a null check.
    EXPECT_EQ(ListLength(GetLangFormTable(0).LangList()), -1);
    EXPECT_EQ(ListLength(GetLangFormTable(LangEnglish).CommonList()), 6);
    // French and Italian share one verb list; the pronoun list serves demonstratives too.
    EXPECT_EQ(GetLangFormTable(LangFrench).PofSList(3), GetLangFormTable(LangItalian).PofSList(3));
    EXPECT_EQ(GetLangFormTable(LangSpanish).PofSList(2), GetLangFormTable(LangSpanish).PofSList(8));
    // German articles, demonstratives, pronouns, relatives and possessives decline alike.
    const CLangFormTable& german = GetLangFormTable(LangGerman);
    for (uint8_t pofs : {8, 9, 10, 12})
        EXPECT_EQ(german.PofSList(pofs), german.PofSList(2)) << int(pofs);
}

// Sample entries at the start, in the middle and at the end of lists.
TEST(LangFormTable, SampleEntries) {
    struct Case {
        int32_t language;
        uint8_t pofs;
        int index;
        TFormEntry entry;
    } cases[] = {
        {LangEnglish, 1, 0, {2, 1, 0x05}},       {LangEnglish, 1, 5, {0, 254, 254}},
        {LangEnglish, 1, 8, {6, 1, 0x0C}},       {LangEnglish, 3, 13, {27, 3, 0xFF}},
        {LangEnglish, 14, 4, {0, 1, 0x01}},      {LangSpanish, 9, 0, {2, 1, 0x13}},
        {LangSpanish, 3, 64, {31, 10, 0xFF}},    {LangSpanish, 3, 77, {39, 1, 0x14}},
        {LangFrench, 3, 64, {29, 9, 0xFF}},      {LangPortuguese, 3, 1, {20, 13, 0x1E}},
        {LangPortuguese, 3, 89, {68, 12, 0xFF}}, {LangPortuguese, 3, 104, {39, 1, 0x14}},
        {LangGerman, 1, 14, {0, 255, 0x01}},     {LangGerman, 1, 48, {19, 6, 0xFF}},
        {LangGerman, 4, 0, {38, 1, 0xFF}},       {LangGerman, 4, 150, {19, 24, 0xFF}},
        {LangGerman, 14, 2, {12, 255, 0x02}},    {LangGerman, 20, 58, {7, 255, 0x10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.language << " pofs " << int(c.pofs) << " #" << c.index);
        // The list is indexed without a null or length check, so an index in the rows must stay
        // below the length given in the test above: 150 is the last of the 151 German entries for
        // 4.
        const TFormEntry& e = GetLangFormTable(c.language).PofSList(c.pofs)[c.index];
        EXPECT_EQ(e.form, c.entry.form);
        EXPECT_EQ(e.byteIndex, c.entry.byteIndex);
        EXPECT_EQ(e.mask, c.entry.mask);
    }
    const TFormEntry* german = GetLangFormTable(LangGerman).LangList();
    EXPECT_EQ(german[7].form, 0);
    EXPECT_EQ(german[7].byteIndex, 255);
    EXPECT_EQ(german[26].form, 59);
    EXPECT_EQ(GetLangFormTable(LangEnglish).CommonList()[5].mask, 0x20);
}

// A form fits when the mask shares a bit with an entry of that form. With 0x02 in byte 1, Singular
// (2/1/05) gives 0x02 & 0x05 = 0 and fails. Several entries may carry the same form: German 38
// starts with an entry for byte 1, yet a mask with only byte 5 set fits it through a later one.
TEST(LangFormTable, FormFits) {
    const CMorphMask plural = Mask({{1, 0x02}});
    const CMorphMask none(0);
    const CMorphMask germanAdj = Mask({{5, 0x01}});
    struct Case {
        int32_t language;
        // Values such as 32 and 255 lie beyond the table and must be refused before they are used
        // as an index.
        uint8_t pofs;
        uint8_t form;
        const CMaskVector* mask;
        bool fits;
    } cases[] = {
        {LangEnglish, 1, 1, &plural, true},  // Plural
        {LangEnglish, 1, 0, &plural, true},  // always
        {LangEnglish, 1, 2, &plural, false}, // Singular
        {LangEnglish, 1, 3, &plural, false}, // Possessive
        {LangEnglish, 1, 0, &none, true},    // no storage: only the always forms
        {LangEnglish, 1, 1, &none, false},
        {LangEnglish, 2, 0, &plural, false},   // no list for pronouns
        {LangGerman, 4, 0, &germanAdj, true},  // any byte from 1 on
        {LangGerman, 4, 38, &germanAdj, true}, // byte 5
        {LangGerman, 4, 39, &germanAdj, false},
        {LangGerman, 4, 44, &germanAdj, true}, // 44/5/01
        {LangGerman, 1, 7, &germanAdj, false},
        {LangNone, 1, 0, &plural, false},
        {LangEnglish, 32, 0, &plural, false}, // beyond the table
        {LangEnglish, 255, 1, &plural, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.language << " pofs " << int(c.pofs) << " form " << int(c.form));
        EXPECT_EQ(FitsPofSForm(*c.mask, c.pofs, c.form, c.language), c.fits);
    }
    // Byte 0 is never one of the "any byte" bytes.
    EXPECT_FALSE(FitsPofSForm(Mask({{0, 0x01}}), 4, 0, LangGerman));
    EXPECT_TRUE(FitsLangForm(Mask({{1, 0x05}}), 38, LangSpanish));
    EXPECT_FALSE(FitsLangForm(Mask({{1, 0x05}}), 39, LangSpanish));
    EXPECT_TRUE(FitsCommonForm(Mask({{1, 0x10}}), 18, LangGerman));
    EXPECT_FALSE(FitsCommonForm(Mask({{1, 0x01}}), 14, 1006));
    EXPECT_EQ(GetLangFormTable(1006).CommonList(), nullptr);
}

// The answer of ClearPofSForm tells whether the mask is empty afterwards, not whether bits were
// removed. 0x05 without 0x0C leaves 0x01 and answers false; taking away 0x05 then leaves 0 and
// answers true.
TEST(LangFormTable, ClearForms) {
    CMaskVector m = Mask({{1, 0x05}});
    EXPECT_FALSE(ClearPofSForm(m, 1, 3, LangEnglish)); // 3/1/0C clears 0x04
    EXPECT_EQ(m.GetByte(1), 0x01);
    EXPECT_TRUE(ClearPofSForm(m, 1, 2, LangEnglish)); // 2/1/05
    EXPECT_TRUE(m.IsZero());

    // An always entry clears nothing; a part of speech without list answers false.
    CMaskVector kept = Mask({{1, 0x05}});
    // Form 0 has two meanings, told apart by the byte index: 254 always fits and has no bits to
    // clear, while 255 names real bits in each byte from 1 on, as in the German case below.
    EXPECT_FALSE(ClearPofSForm(kept, 1, 0, LangEnglish));
    EXPECT_FALSE(ClearPofSForm(kept, 2, 2, LangEnglish));
    EXPECT_FALSE(ClearPofSForm(kept, 40, 2, LangEnglish));
    EXPECT_EQ(kept.GetByte(1), 0x05);

    // A vector without storage is already clear.
    CMaskVector empty(25);
    EXPECT_TRUE(ClearPofSForm(empty, 1, 1, LangEnglish));

    // Byte index 255 clears the bits in every byte but byte 0.
    CMaskVector german = Mask({{0, 0x01}, {1, 0x03}, {24, 0x01}});
    // Byte 1 goes from 0x03 to 0x02 and byte 24 to 0, while the bit in byte 0 stays although it
    // matches. With bits left, the answer is false.
    EXPECT_FALSE(ClearPofSForm(german, 4, 0, LangGerman));
    EXPECT_EQ(german.GetByte(0), 0x01);
    EXPECT_EQ(german.GetByte(1), 0x02);
    EXPECT_EQ(german.GetByte(24), 0x00);

    CMaskVector agreement = Mask({{1, 0x0F}});
    ClearLangForm(agreement, 38, LangItalian); // 38/1/05
    EXPECT_EQ(agreement.GetByte(1), 0x0A);
    CMaskVector person = Mask({{1, 0x3F}});
    ClearCommonForm(person, 16, LangEnglish);
    EXPECT_EQ(person.GetByte(1), 0x3B);

    // The neutral table changes nothing.
    CMaskVector neutral = Mask({{1, 0xFF}});
    EXPECT_FALSE(ClearPofSForm(neutral, 1, 2, 0));
    ClearLangForm(neutral, 2, 0);
    EXPECT_EQ(neutral.GetByte(1), 0xFF);
}

// Form masks overlap, so two bits can yield three names. In an English noun 0x05 hits Singular
// (0x05) and, through 0x04, also Possessive (0x0C). The always form fits an empty mask too but
// adds no name, so the text stays empty.
TEST(LangFormTable, FormNames) {
    struct Case {
        int32_t language;
        uint8_t pofs;
        CMorphMask mask;
        const char* names;
    } cases[] = {
        {LangEnglish, 1, Mask({{1, 0x02}}), "Plural"},
        {LangEnglish, 1, Mask({{1, 0x05}}), "Singular, Possessive"},
        {LangEnglish, 1, CMorphMask(0), ""},
        {LangEnglish, 3, Mask({{1, 0x01}, {2, 0x01}}), "Present, Infinitive"},
        {LangPortuguese, 3, Mask({{10, 0x01}, {13, 0x02}}), "Past Participle, Pluperfect"},
        {LangGerman, 1, Mask({{1, 0x01}, {2, 0x08}}), "MasculineNominative, PluralGenitive"},
        {LangGerman, 4, CMorphMask(0), ""},
        {LangFrench, 4, Mask({{1, 0x05}}), "Singular, Plural, Masculine"},
        {0, 1, Mask({{1, 0xFF}}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        EXPECT_EQ(FormNames(c.mask, c.pofs, c.language), CStringDyn(c.names));
    }
    EXPECT_EQ(FormNameCount(), 276);
    const TFormName& first = FormNameTable()[0];
    EXPECT_EQ(first.language, LangEnglish);
    EXPECT_EQ(first.form, 2);
    // Index 275 is the last of the 276 names. The entry after it is part of the table as well and
    // ends it with language 0.
    const TFormName& last = FormNameTable()[275];
    EXPECT_EQ(last.language, LangGerman);
    EXPECT_EQ(last.pofs, 3);
    EXPECT_STREQ(last.text, "Infinitive");
    EXPECT_EQ(FormNameTable()[276].language, 0);
}

// MakeAgreementMask replaces the mask in place. An English noun's 0x05 becomes 0x01 and 0x0A
// becomes 0x02, so the possessive bits fold into the number. The bits of a Spanish participle move
// down by one, 0x1E to 0x0F, while a finite verb ends up all zero.
TEST(LangFormTable, AgreementMask) {
    struct Case {
        const char* what;
        int32_t language;
        uint8_t pofs;
        CMorphMask morph;
        // Rows with an empty mask draw their result from the part of speech and the features
        // alone: feature 4 makes the English pronoun plural, 0x02.
        CFeatureSet features;
        // Bytes not listed must be 0, so an empty list demands a fully cleared mask, as for
        // English 6. LangNone in contrast leaves 0x07 as it was.
        std::initializer_list<std::pair<int, uint8_t>> expected;
    } cases[] = {
        {"English noun", LangEnglish, 1, Mask({{1, 0x05}}), {}, {{1, 0x01}}},
        {"English noun plural", LangEnglish, 1, Mask({{1, 0x0A}}), {}, {{1, 0x02}}},
        {"English pronoun plural", LangEnglish, 2, CMorphMask(0), Features({4}), {{1, 0x02}}},
        {"English verb", LangEnglish, 3, Mask({{2, 0x3F}}), {}, {{1, 0x03}, {2, 0x3F}}},
        {"English article",
         LangEnglish,
         9,
         Mask({{1, 0x02}, {0, 0x01}}),
         {},
         {{0, 0x01}, {1, 0x02}}},
        {"English quantifier",
         LangEnglish,
         20,
         Mask({{1, 0x07}, {3, 0x09}}),
         {},
         {{1, 0x03}, {3, 0x09}}},
        {"English other", LangEnglish, 6, Mask({{1, 0x07}}), {}, {}},
        {"Spanish noun", LangSpanish, 1, Mask({{1, 0x03}, {2, 0x0C}}), {}, {{1, 0x0F}}},
        {"Spanish pronoun",
         LangSpanish,
         2,
         Mask({{1, 0x05}, {3, 0x01}}),
         {},
         {{1, 0x05}, {3, 0x01}}},
        {"Spanish verb participle", LangSpanish, 3, Mask({{1, 0x1E}}), {}, {{1, 0x0F}}},
        {"Spanish verb infinitive", LangSpanish, 3, Mask({{1, 0x20}}), {}, {{1, 0x01}}},
        {"Spanish verb finite", LangSpanish, 3, Mask({{2, 0x01}}), {}, {}},
        {"French adjective", LangFrench, 4, Mask({{1, 0x10}, {2, 0x02}}), {}, {{1, 0x03}}},
        {"Italian personal pronoun", LangItalian, 14, CMorphMask(0), Features({5, 0}), {{1, 0x08}}},
        {"Portuguese personal pronoun", LangPortuguese, 14, CMorphMask(0), {}, {{1, 0x03}}},
        {"Spanish title", LangSpanish, 19, CMorphMask(0), Features({1}), {{1, 0x0A}}},
        {"German noun",
         LangGerman,
         1,
         Mask({{1, 0x31}, {2, 0x01}, {3, 0x02}, {6, 0x04}}),
         {},
         {{1, 0x3D}, {2, 0x02}, {4, 0x05}}},
        {"German verb",
         LangGerman,
         3,
         Mask({{1, 0x01}}),
         {},
         {{1, 0x0F}, {2, 0x0F}, {3, 0x0F}, {4, 0x0F}}},
        {"German adjective",
         LangGerman,
         4,
         Mask({{5, 0x01}, {22, 0x04}}),
         {},
         {{1, 0x01}, {2, 0x04}}},
        {"German personal pronoun",
         LangGerman,
         14,
         Mask({{1, 0x0F}}),
         Features({5, 0}),
         {{4, 0x07}}},
        {"German masculine pronoun", LangGerman, 14, Mask({{1, 0x0F}}), Features({7}), {{1, 0x07}}},
        {"neutral", LangNone, 1, Mask({{1, 0x07}}), {}, {{1, 0x07}}},
    };
    // German spreads its result over bytes 1 to 4: the same pronoun mask 0x0F gives 0x07 in byte 4
    // for features 5 and 0, but in byte 1 for feature 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMaskVector mask = c.morph;
        MakeAgreementMask(mask, c.language, c.pofs, c.features);
        uint8_t expected[25] = {};
        for (const auto& [index, value] : c.expected)
            expected[index] = value;
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(mask.GetByte(i), expected[i]) << "byte " << i;
    }
}

// The result lies in byte 1: 0x01, 0x02 and 0x04 for the three persons of the singular, and the
// same bits shifted left by three for the plural. Features 0 and 2 give 0x02 << 3 = 0x10; feature
// 0 without a person gives the whole plural, 0x38. A noun is third person, so one that can be
// either number gives 0x04 | 0x20 = 0x24.
TEST(LangFormTable, PersonMask) {
    struct Case {
        const char* what;
        int32_t language;
        uint8_t pofs;
        CMorphMask morph;
        CFeatureSet features;
        // For verbs the person bits of several bytes are joined: the Spanish row takes 0x01 from
        // byte 2 and 0x20 from byte 10 and gets 0x21, while 0x02 in byte 11 does not count.
        uint8_t byte1;
    } cases[] = {
        {"English noun singular", LangEnglish, 1, Mask({{1, 0x05}}), {}, 0x04},
        {"English noun both", LangEnglish, 1, Mask({{1, 0x03}}), {}, 0x24},
        {"English pronoun", LangEnglish, 2, CMorphMask(0), {}, 0x04},
        {"English verb", LangEnglish, 3, Mask({{2, 0x01}, {3, 0x20}}), {}, 0x21},
        {"English adjective", LangEnglish, 4, CMorphMask(0), {}, 0x24},
        {"English PPro plural second", LangEnglish, 14, CMorphMask(0), Features({0, 2}), 0x10},
        {"English PPro plural", LangEnglish, 14, CMorphMask(0), Features({0}), 0x38},
        {"English PPro first", LangEnglish, 14, CMorphMask(0), Features({1}), 0x01},
        {"Spanish PPro plural", LangSpanish, 14, CMorphMask(0), Features({0}), 0x38},
        {"Spanish PPro third", LangSpanish, 14, CMorphMask(0), Features({3}), 0x04},
        {"Spanish verb", LangSpanish, 3, Mask({{2, 0x01}, {10, 0x20}, {11, 0x02}}), {}, 0x21},
        {"Spanish noun plural", LangSpanish, 1, Mask({{1, 0x0C}}), {}, 0x20},
        {"French adjective", LangFrench, 4, Mask({{1, 0x03}}), {}, 0x04},
        {"German noun", LangGerman, 1, Mask({{1, 0x01}, {2, 0x01}}), {}, 0x24},
        {"German noun plural", LangGerman, 1, Mask({{2, 0x01}}), {}, 0x20},
        {"German verb", LangGerman, 3, Mask({{5, 0x02}}), {}, 0x02},
        {"neutral", LangNone, 1, Mask({{1, 0x05}}), {}, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMaskVector mask = c.morph;
        MakePersonMask(mask, c.language, c.pofs, c.features);
        EXPECT_EQ(mask.GetByte(1), c.byte1);
        for (int i = 2; i < 25; ++i)
            EXPECT_EQ(mask.GetByte(i), 0) << "byte " << i;
    }
}

// The stored bits of byte 1 are spread over bytes 1 to 3, where bytes 2 and 3 hold person bits as
// in the test above. walk gets 0x3B in byte 2, all persons but the third singular, which walks
// supplies with 0x04. Some forms of be go by their text instead: were gives just 0x3A in byte 3
// although five stored bits are set.
TEST(LangFormTable, ClassifyEnglishVerb) {
    struct Case {
        const char* root;
        const char* form;
        uint8_t stored;
        uint8_t b1, b2, b3;
    } cases[] = {
        {"be", "were", 0x1F, 0x00, 0x00, 0x3A},      {"be", "am", 0x00, 0x00, 0x01, 0x00},
        {"be", "been", 0x00, 0x02, 0x00, 0x00},      {"be", "bees", 0x01, 0x00, 0x00, 0x00},
        {"Be", "is", 0x00, 0x00, 0x00, 0x00}, // only the stored mask counts (none)
        {"walk", "walk", 0x05, 0x01, 0x3B, 0x3F},    {"walk", "walks", 0x02, 0x00, 0x04, 0x00},
        {"walk", "walking", 0x10, 0x04, 0x00, 0x00}, {"walk", "walked", 0x0C, 0x02, 0x00, 0x3F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.root << " " << c.form);
        // Byte 7 starts with unrelated bits to show that old content outside bytes 1 to 3 is
        // cleared as well.
        CMaskVector mask = Mask({{1, c.stored}, {7, 0x55}});
        ClassifyEnglishVerb(mask, CStringDyn(c.root), CStringDyn(c.form));
        EXPECT_EQ(mask.GetByte(1), c.b1);
        EXPECT_EQ(mask.GetByte(2), c.b2);
        EXPECT_EQ(mask.GetByte(3), c.b3);
        EXPECT_EQ(mask.GetByte(7), 0);
    }
}

TEST(LangFormTable, DefaultMorphMask) {
    struct Case {
        int32_t language;
        uint8_t pofs;
        int firstFull, lastFull; // bytes set to 0xFF; 0,0 for none
        // Kept apart from the range because byte 1 need not be full or empty: English 4 gets just
        // 0x01.
        uint8_t byte1;
    } cases[] = {
        {LangEnglish, 1, 1, 2, 0xFF},  {LangEnglish, 3, 1, 3, 0xFF},
        {LangEnglish, 4, 0, 0, 0x01},  {LangEnglish, 14, 1, 1, 0xFF},
        {LangEnglish, 2, 0, 0, 0x00},  {LangGerman, 1, 1, 6, 0xFF},
        {LangGerman, 12, 1, 4, 0xFF},  {LangGerman, 3, 1, 9, 0xFF},
        {LangGerman, 4, 1, 8, 0xFF},   {LangGerman, 5, 0, 0, 0x00},
        {LangSpanish, 3, 1, 9, 0xFF},  {LangPortuguese, 20, 1, 1, 0xFF},
        {LangItalian, 14, 0, 0, 0x00}, {LangNone, 1, 0, 0, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " pofs " << int(c.pofs));
        const CMorphMask mask = DefaultMorphMask(c.language, c.pofs);
        EXPECT_EQ(mask.BitCount(), 25 * 8);
        EXPECT_EQ(mask.GetByte(1), c.byte1);
        for (int i = 2; i < 25; ++i)
            EXPECT_EQ(mask.GetByte(i), i >= c.firstFull && i <= c.lastFull ? 0xFF : 0) << i;
        EXPECT_EQ(mask.GetByte(0), 0);
    }
}

// True means that no other character was found, so the empty text passes and a caller that needs a
// number must test for it separately. Only '0' to '9' count; the byte 0xB9 is negative where char
// is signed and still has to be refused.
TEST(LangFormTable, IsDigitText) {
    EXPECT_TRUE(IsDigitText(CStringDyn("")));
    EXPECT_TRUE(IsDigitText(CStringDyn("0123456789")));
    EXPECT_FALSE(IsDigitText(CStringDyn("12a")));
    EXPECT_FALSE(IsDigitText(CStringDyn("1 2")));
    EXPECT_FALSE(IsDigitText(CStringDyn("\xB9"))); // superscript one
}

} // namespace
