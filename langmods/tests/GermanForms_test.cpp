// The German form table and labels: which word masks have the form a key
// names, and the labels of the forms of each part of speech.

#include <gtest/gtest.h>

#include "langmods/GermanForms.h"
#include "langmods/tests/InflectionFixture.h"
#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"

namespace {

using namespace germanforms;
using qztest::CLanguageInflector;
using qztest::S;

constexpr uint8_t kNoun = 1, kVerb = 3, kQnt = 20;

CDictWordHandle Word(uint8_t pofs, uint8_t maskByte, uint8_t bits) {
    CMorphMask mask(0);
    mask.SetByte(maskByte, bits);
    return MakeDictWord("wort", pofs, 1, mask, CFeatureSet(), CStringDyn(), CStringDyn(),
                        CStringDyn());
}

TEST(GermanForms, TheTableHasItsRows) {
    std::size_t rows = 0;
    for (uint8_t pofs = 0; pofs < 24; ++pofs)
        for (uint8_t key = 0; key < 32; ++key) rows += FindFormKeys(pofs, key).size();
    EXPECT_EQ(rows, kFormKeyRowCount);
    // rows of one key need not stand together, and all of them count
    EXPECT_EQ(FindFormKeys(kVerb, 21).size(), 7u);
    EXPECT_EQ(FindFormKeys(4, 1).size(), 8u);
    EXPECT_TRUE(FindFormKeys(kNoun, 3).empty());
}

TEST(GermanForms, WhichWordsHaveTheForm) {
    const struct {
        uint8_t pofs, maskByte, bits; // the word as analysed
        uint8_t key;
        bool has;
    } cases[] = {
        {kVerb, 5, 0x01, 1, true},   // first person singular in the preterite
        {kVerb, 2, 0x01, 1, true},   // and in the present
        {kVerb, 6, 0x01, 1, false},  // not in the imperative
        {kVerb, 6, 0x02, 2, true},   // the second person is
        {kVerb, 1, 0x02, 7, true},   // past participle
        {kVerb, 1, 0x04, 9, true},   {kVerb, 1, 0x04, 10, true},
        {kVerb, 1, 0x01, 7, false},
        {kQnt, 4, 0x01, 2, true},    {kQnt, 8, 0x10, 2, true},
        {kQnt, 5, 0x01, 2, false},   {kQnt, 5, 0x01, 1, true},
        {kNoun, 9, 0x10, 9, true},   // any mask byte for a case key
        {kNoun, 2, 0x08, 4, true},   {kNoun, 3, 0x08, 4, false},
        {kNoun, 1, 0xFF, 3, false},  // a key the table lacks
    };
    for (const auto& c : cases) {
        CLookupEntryHandle entry(1002, 1000);
        ASSERT_TRUE(entry.AddWord(Word(c.pofs, c.maskByte, c.bits)));
        EXPECT_EQ(HasMorphForm(entry, c.pofs, c.key), c.has)
            << int(c.pofs) << " key " << int(c.key) << " byte " << int(c.maskByte);
        EXPECT_EQ(SetMorphForm(entry, c.pofs, c.key), !FindFormKeys(c.pofs, c.key).empty());
    }
}

TEST(GermanForms, TheSelectedWordDecides) {
    CLookupEntryHandle entry(1002, 1000);
    ASSERT_TRUE(entry.AddWord(Word(kNoun, 1, 0x01)));
    ASSERT_TRUE(entry.AddWord(Word(kVerb, 2, 0x01)));
    EXPECT_TRUE(HasMorphForm(entry, kVerb, 1)); // no selection: any verb word
    entry.SelectWord(0);
    ASSERT_TRUE(entry.HasSelectedWord());
    EXPECT_FALSE(HasMorphForm(entry, kVerb, 1)); // the selected word is a noun
    EXPECT_TRUE(HasMorphForm(entry, kNoun, 5));
}

TEST(GermanForms, Labels) {
    const struct {
        uint8_t group, flag, kind;
        const char* label;
    } cases[] = {
        {0, 0, 1, "Masc"},   {0, 0, 4, "Pl."},    {0, 0, 5, ""},      {3, 1, 1, "Inf"},
        {3, 1, 2, "Past"},   {3, 1, 3, "Pres"},   {3, 1, 4, "<!!>"},  {3, 1, 7, ""},
        {3, 2, 5, "5"},      {5, 0, 2, "Comp."},  {5, 0, 4, ""},      {7, 0, 9, "Normal"},
        {16, 0, 1, "Normal"}, {1, 0, 3, "Dat"},   {4, 0, 5, "Radical"}, {17, 0, 2, "Acc"},
        {1, 0, 6, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(FormLabel(c.group, c.flag, c.kind)), c.label)
            << int(c.group) << "," << int(c.flag) << "," << int(c.kind);
    const CLanguageInflector inflector(1002, "german.txt");
    EXPECT_EQ(S(FormGroupLabel(inflector.Ref(), kVerb, 2)), "Partizip II");
    EXPECT_EQ(S(FormGroupLabel(CInflectorRef(), kVerb, 2)), "");
}

} // namespace
