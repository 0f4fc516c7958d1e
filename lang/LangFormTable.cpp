/*
 * Describes, per language and part of speech, which bits of a word's mask make it fit a numbered
 * grammatical form, and tests, clears, names and derives masks from those descriptions. A list is
 * an array of entries (form, byte index, bits) closed by kEnd; CLangFormTable::Init picks the
 * lists for one language, and ListFits and ListClear do the work on them. AgreementMask and
 * PersonMask turn a word's mask into two other layouts that the LangForm and CommonForm calls
 * read, so they must run first. The free functions near the end choose the language's table and
 * forward to it.
 */
#include "lang/LangFormTable.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"

namespace {

// These four languages share the noun, adjective, article and pronoun lists and one set of
// agreement rules; their verb lists differ in part.
bool IsRomance(int32_t language) {
    return language == LangSpanish || language == LangFrench || language == LangItalian ||
           language == LangPortuguese;
}

// Shorthands for the lists below: A(f) always fits, N(f, m) tests the bits m
// in every byte from 1 on, kEnd ends a list.
constexpr TFormEntry A(uint8_t form) {
    // Both fields carry the marker because EntryFits, on finding it as the byte index, answers by
    // comparing the mask with it too.
    return {form, kFormAlways, kFormAlways};
}
// For forms that do not depend on which byte holds the bit. In a German noun N(0, 0x01) finds a
// nominative in whichever gender and number byte has it. Byte 0 is left out by the loops in
// EntryFits and ListClear.
constexpr TFormEntry N(uint8_t form, uint8_t mask) {
    return {form, kFormAnyByte, mask};
}
// IsEnd looks at form and byte index alone, so an entry for form 0 must not name byte 0, and the
// markers kFormAlways and kFormAnyByte must not be 0, or a list would stop at A(0) or N(0, m).
constexpr TFormEntry kEnd = {0, 0, 0};

// English.
constexpr TFormEntry kEnglishNouns[] = {{2, 1, 0x05},  {1, 1, 0x0A}, {3, 1, 0x0C}, {16, 0, 0x05},
                                        {19, 0, 0x0A}, A(0),         A(4),         A(5),
                                        {6, 1, 0x0C},  kEnd};

// Byte 1 holds the non-finite forms: 0x01 for 23, 0x02 for 20 and 0x04 for both 21 and 22. Bytes 2
// and 3 are present and preterite, with one bit per person from 0x01 for 14 to 0x20 for 19. A word
// with byte 2 = 0x04 therefore fits third person singular (16) and present (28), but not preterite
// (27). ClassifyEnglishVerb writes this layout.
constexpr TFormEntry kEnglishVerbs[] = {
    {23, 1, 0x01}, {14, 2, 0x01}, {14, 3, 0x01}, {17, 2, 0x08}, {17, 3, 0x08}, {15, 2, 0x02},
    {15, 3, 0x02}, {18, 2, 0x10}, {18, 3, 0x10}, {16, 2, 0x04}, {16, 3, 0x04}, {19, 2, 0x20},
    {19, 3, 0x20}, {27, 3, 0xFF}, {20, 1, 0x02}, {21, 1, 0x04}, {28, 2, 0xFF}, {22, 1, 0x04},
    A(1),          A(2),          A(0),          A(4),          A(5),          kEnd};

// Byte 1 has one bit per degree: 0x01 not compared (34), 0x02 comparative (35), 0x04 superlative
// (36). The number, case and person codes listed with A fit whatever the mask holds, so they can
// be asked of an adjective without ruling it out, and clearing them changes nothing.
constexpr TFormEntry kEnglishAdjectives[] = {{34, 1, 0x01}, {35, 1, 0x02}, {36, 1, 0x04}, A(1),
                                             A(2),          A(0),          A(4),          A(5),
                                             A(6),          A(16),         A(19),         kEnd};

// Same degree bits as the adjectives but without the entries that always fit, so a number or case
// code asked of an adverb gets no.
constexpr TFormEntry kEnglishAdverbs[] = {{34, 1, 0x01}, {35, 1, 0x02}, {36, 1, 0x04}, kEnd};

// Byte 1 has 0x01 for singular and 0x02 for plural; the third-person codes 16 and 19 read the same
// two bits, so clearing form 2 also takes away 16.
constexpr TFormEntry kEnglishDemonstratives[] = {{2, 1, 0x01}, {1, 1, 0x02},  A(0),          A(4),
                                                 A(5),         {16, 1, 0x01}, {19, 1, 0x02}, kEnd};

constexpr TFormEntry kEnglishArticles[] = {{2, 1, 0x01}, {1, 1, 0x02}, {16, 0, 0x01}, {19, 0, 0x02},
                                           A(0),         A(4),         A(5),          kEnd};

// Person is not stored in the mask of a personal pronoun; PersonMask takes it from the features,
// and the codes 14 to 19 fit here without a test. A repeated entry, such as A(14), changes
// nothing, because a fit needs one match and clearing the same bits twice has the effect of once.
constexpr TFormEntry kEnglishPersonalPronouns[] = {
    {0, 1, 0x01}, {8, 1, 0x01}, {9, 1, 0x02}, {13, 1, 0x08}, {0, 1, 0x01},
    {4, 1, 0x02}, {5, 1, 0x08}, A(14),        A(15),         A(16),
    A(14),        A(17),        A(18),        A(19),         kEnd};

// Besides singular 0x01 and plural 0x02 there is a bit 0x04 for form 40; AgreementEnglish removes
// it, since the agreement list knows just the first two bits.
constexpr TFormEntry kEnglishQuantifiers[] = {{2, 1, 0x01},  {1, 1, 0x02},  {40, 1, 0x04},
                                              A(0),          A(4),          A(5),
                                              {16, 1, 0x01}, {19, 1, 0x02}, kEnd};

// Spanish, French, Italian and Portuguese: shared lists, then the verbs.
constexpr TFormEntry kRomanceNouns[] = {{2, 1, 0x03},  {2, 2, 0x03},  {1, 1, 0x0C},  {1, 2, 0x0C},
                                        {38, 1, 0x05}, {39, 1, 0x0A}, {38, 2, 0x05}, {39, 2, 0x0A},
                                        {16, 1, 0x03}, {16, 2, 0x03}, {19, 1, 0x0C}, {19, 2, 0x0C},
                                        A(0),          A(4),          A(5),          kEnd};

// Byte 1 crosses gender with number: 0x01 masculine singular, 0x02 feminine singular, 0x04
// masculine plural, 0x08 feminine plural. Hence 0x03 tests singular, 0x0C plural, 0x05 masculine
// and 0x0A feminine. Init uses this list for parts of speech 2 and 8, so a change reaches both.
constexpr TFormEntry kRomancePronouns[] = {
    {1, 1, 0x0C},  {2, 1, 0x03},  {38, 1, 0x05}, {39, 1, 0x0A}, {16, 1, 0x03}, {16, 2, 0x03},
    {19, 1, 0x0C}, {19, 2, 0x0C}, A(0),          A(4),          A(5),          kEnd};

// The gender and number bits appear in bytes 1 and 2 alike, and a form fits when either byte has
// it. Byte 1 = 0 with byte 2 = 0x04 still fits plural (1) and masculine (38).
constexpr TFormEntry kRomanceAdjectives[] = {
    {1, 1, 0x0C},  {1, 2, 0x0C},  {2, 1, 0x03},  {2, 2, 0x03},  {38, 1, 0x05}, {39, 1, 0x0A},
    {38, 2, 0x05}, {39, 2, 0x0A}, {16, 1, 0x03}, {16, 2, 0x03}, {19, 1, 0x0C}, {19, 2, 0x0C},
    A(0),          A(4),          A(5),          kEnd};

// Articles have one more bit, 0x10, that counts as singular and as masculine: 0x13 is 0x10 with
// the singular bits 0x03, 0x15 is 0x10 with the masculine bits 0x05. AgreementRomance turns it
// into 0x01.
constexpr TFormEntry kRomanceArticles[] = {
    {2, 1, 0x13},  {1, 1, 0x0C},  {38, 1, 0x15}, {39, 1, 0x0A}, {2, 2, 0x13},  {1, 2, 0x0C},
    {38, 2, 0x15}, {39, 2, 0x0A}, {16, 1, 0x13}, {16, 2, 0x13}, {19, 1, 0x0C}, {19, 2, 0x0C},
    A(0),          A(4),          A(5),          kEnd};

// The bits stand for the pronoun's use, not for gender or number: 0x01 subject (8), 0x12 direct
// object (12), 0x04 indirect object (41), 0x08 prepositional object (11). The general object code
// 9 tests 0x16, the direct and indirect bits together. The codes 12, 41, 9, 4 and 5 are tested in
// byte 2 as well, so those uses may be marked in either byte.
constexpr TFormEntry kRomancePersonalPronouns[] = {
    {8, 1, 0x01}, {0, 1, 0x01}, {12, 1, 0x12}, {12, 2, 0x12}, {41, 1, 0x04}, {41, 2, 0x04},
    {9, 1, 0x16}, {9, 2, 0x16}, {13, 1, 0x20}, {11, 1, 0x08}, {4, 1, 0x12},  {4, 2, 0x12},
    {5, 1, 0x04}, {5, 2, 0x04}, A(14),         A(15),         A(16),         A(14),
    A(17),        A(18),        kEnd};

// These are the entries of kRomancePronouns with the first two exchanged; as no answer depends on
// the order of entries, both lists behave alike.
constexpr TFormEntry kRomanceQuantifiers[] = {
    {2, 1, 0x03},  {1, 1, 0x0C},  {38, 1, 0x05}, {39, 1, 0x0A}, {16, 1, 0x03}, {16, 2, 0x03},
    {19, 1, 0x0C}, {19, 2, 0x0C}, A(0),          A(4),          A(5),          kEnd};

// Byte 1 holds the non-finite forms: 0x01 gerund (21, 22), 0x20 infinitive (23) and the bits of
// 0x1E for the past participle (20). The participle's four bits are the noun's gender and number
// bits moved up by one, so 0x02 is masculine singular and 0x10 feminine plural. Bytes 2 to 8 hold
// tenses with one bit per person, byte 9 the imperative. Byte 8 fits both 26 and 31, so FormNames
// gives it two names.
constexpr TFormEntry kSpanishVerbs[] = {
    {20, 1, 0x1E}, {21, 1, 0x01}, {22, 1, 0x01}, {23, 1, 0x20}, {14, 2, 0x01},  {14, 3, 0x01},
    {14, 4, 0x01}, {14, 5, 0x01}, {14, 6, 0x01}, {14, 7, 0x01}, {14, 8, 0x01},  {17, 2, 0x08},
    {17, 3, 0x08}, {17, 4, 0x08}, {17, 5, 0x08}, {17, 6, 0x08}, {17, 7, 0x08},  {17, 8, 0x08},
    {17, 9, 0x08}, {15, 2, 0x02}, {15, 3, 0x02}, {15, 4, 0x02}, {15, 5, 0x02},  {15, 6, 0x02},
    {15, 7, 0x02}, {15, 8, 0x02}, {15, 9, 0x03}, {18, 2, 0x10}, {18, 3, 0x10},  {18, 4, 0x10},
    {18, 5, 0x10}, {18, 6, 0x10}, {18, 7, 0x10}, {18, 8, 0x10}, {18, 9, 0x10},  {16, 2, 0x04},
    {16, 3, 0x04}, {16, 4, 0x04}, {16, 5, 0x04}, {16, 6, 0x04}, {16, 7, 0x04},  {16, 8, 0x04},
    {19, 2, 0x20}, {19, 3, 0x20}, {19, 4, 0x20}, {19, 5, 0x20}, {19, 6, 0x20},  {19, 7, 0x20},
    {19, 8, 0x20}, {33, 2, 0xFF}, {33, 3, 0xFF}, {33, 4, 0xFF}, {33, 5, 0xFF},  {33, 6, 0xFF},
    {33, 7, 0xFF}, {33, 8, 0xFF}, {28, 2, 0xFF}, {27, 3, 0xFF}, {26, 4, 0xFF},  {26, 8, 0xFF},
    {24, 5, 0xFF}, {25, 6, 0xFF}, {30, 7, 0xFF}, {31, 8, 0xFF}, {31, 10, 0xFF}, {29, 9, 0xFF},
    {20, 1, 0x1E}, {60, 1, 0x18}, {63, 1, 0x06}, {61, 1, 0x0A}, {62, 1, 0x14},  {1, 1, 0x18},
    {2, 1, 0x27},  A(0),          A(4),          A(5),          {38, 1, 0x2B},  {39, 1, 0x14},
    kEnd};

// The Spanish list without the entry for byte 10, so form 31 is tested in byte 8 alone. A change
// to an entry that both lists hold has to be made in each.
constexpr TFormEntry kFrenchItalianVerbs[] = {
    {20, 1, 0x1E}, {21, 1, 0x01}, {22, 1, 0x01}, {23, 1, 0x20}, {14, 2, 0x01}, {14, 3, 0x01},
    {14, 4, 0x01}, {14, 5, 0x01}, {14, 6, 0x01}, {14, 7, 0x01}, {14, 8, 0x01}, {17, 2, 0x08},
    {17, 3, 0x08}, {17, 4, 0x08}, {17, 5, 0x08}, {17, 6, 0x08}, {17, 7, 0x08}, {17, 8, 0x08},
    {17, 9, 0x08}, {15, 2, 0x02}, {15, 3, 0x02}, {15, 4, 0x02}, {15, 5, 0x02}, {15, 6, 0x02},
    {15, 7, 0x02}, {15, 8, 0x02}, {15, 9, 0x03}, {18, 2, 0x10}, {18, 3, 0x10}, {18, 4, 0x10},
    {18, 5, 0x10}, {18, 6, 0x10}, {18, 7, 0x10}, {18, 8, 0x10}, {18, 9, 0x10}, {16, 2, 0x04},
    {16, 3, 0x04}, {16, 4, 0x04}, {16, 5, 0x04}, {16, 6, 0x04}, {16, 7, 0x04}, {16, 8, 0x04},
    {19, 2, 0x20}, {19, 3, 0x20}, {19, 4, 0x20}, {19, 5, 0x20}, {19, 6, 0x20}, {19, 7, 0x20},
    {19, 8, 0x20}, {33, 2, 0xFF}, {33, 3, 0xFF}, {33, 4, 0xFF}, {33, 5, 0xFF}, {33, 6, 0xFF},
    {33, 7, 0xFF}, {33, 8, 0xFF}, {28, 2, 0xFF}, {27, 3, 0xFF}, {26, 4, 0xFF}, {26, 8, 0xFF},
    {24, 5, 0xFF}, {25, 6, 0xFF}, {30, 7, 0xFF}, {31, 8, 0xFF}, {29, 9, 0xFF}, {20, 1, 0x1E},
    {60, 1, 0x18}, {63, 1, 0x06}, {61, 1, 0x0A}, {62, 1, 0x14}, {1, 1, 0x18},  {2, 1, 0x27},
    A(0),          A(4),          A(5),          {38, 1, 0x2B}, {39, 1, 0x14}, kEnd};

// Beyond the bytes the other Romance verbs use, bytes 10, 11 and 12 carry the pluperfect (66),
// future subjunctive (67) and personal infinitive (68) with person bits, and byte 13 carries a
// second past participle in the layout of byte 1. Byte 10 thus means something else here than in
// the Spanish list, where it belongs to form 31.
constexpr TFormEntry kPortugueseVerbs[] = {{20, 1, 0x1E},  {20, 13, 0x1E},
                                           {21, 1, 0x01},  {22, 1, 0x01},
                                           {23, 1, 0x20},  {14, 2, 0x01},
                                           {14, 3, 0x01},  {14, 4, 0x01},
                                           {14, 5, 0x01},  {14, 6, 0x01},
                                           {14, 7, 0x01},  {14, 8, 0x01},
                                           {14, 10, 0x01}, {14, 11, 0x01},
                                           {14, 12, 0x01}, {17, 2, 0x08},
                                           {17, 3, 0x08},  {17, 4, 0x08},
                                           {17, 5, 0x08},  {17, 6, 0x08},
                                           {17, 7, 0x08},  {17, 8, 0x08},
                                           {17, 9, 0x08},  {17, 10, 0x08},
                                           {17, 11, 0x08}, {17, 12, 0x08},
                                           {15, 2, 0x02},  {15, 3, 0x02},
                                           {15, 4, 0x02},  {15, 5, 0x02},
                                           {15, 6, 0x02},  {15, 7, 0x02},
                                           {15, 8, 0x02},  {15, 9, 0x03},
                                           {15, 10, 0x03}, {15, 11, 0x03},
                                           {15, 12, 0x03}, {18, 2, 0x10},
                                           {18, 3, 0x10},  {18, 4, 0x10},
                                           {18, 5, 0x10},  {18, 6, 0x10},
                                           {18, 7, 0x10},  {18, 8, 0x10},
                                           {18, 9, 0x10},  {18, 10, 0x10},
                                           {18, 11, 0x10}, {18, 12, 0x10},
                                           {16, 2, 0x04},  {16, 3, 0x04},
                                           {16, 4, 0x04},  {16, 5, 0x04},
                                           {16, 6, 0x04},  {16, 7, 0x04},
                                           {16, 8, 0x04},  {16, 10, 0x04},
                                           {16, 11, 0x04}, {16, 12, 0x04},
                                           {19, 2, 0x20},  {19, 3, 0x20},
                                           {19, 4, 0x20},  {19, 5, 0x20},
                                           {19, 6, 0x20},  {19, 7, 0x20},
                                           {19, 8, 0x20},  {19, 10, 0x20},
                                           {19, 11, 0x20}, {19, 12, 0x20},
                                           {33, 2, 0xFF},  {33, 3, 0xFF},
                                           {33, 4, 0xFF},  {33, 5, 0xFF},
                                           {33, 6, 0xFF},  {33, 7, 0xFF},
                                           {33, 8, 0xFF},  {33, 10, 0xFF},
                                           {33, 11, 0xFF}, {33, 12, 0xFF},
                                           {28, 2, 0xFF},  {27, 3, 0xFF},
                                           {26, 4, 0xFF},  {26, 8, 0xFF},
                                           {24, 5, 0xFF},  {25, 6, 0xFF},
                                           {30, 7, 0xFF},  {31, 8, 0xFF},
                                           {29, 9, 0xFF},  {66, 10, 0xFF},
                                           {67, 11, 0xFF}, {68, 12, 0xFF},
                                           {60, 1, 0x18},  {63, 1, 0x06},
                                           {61, 1, 0x0A},  {62, 1, 0x14},
                                           {60, 13, 0x18}, {63, 13, 0x06},
                                           {61, 13, 0x0A}, {62, 13, 0x14},
                                           {1, 1, 0x18},   {2, 1, 0x27},
                                           A(0),           A(4),
                                           A(5),           {38, 1, 0x2B},
                                           {39, 1, 0x14},  kEnd};

// German.

// The rule language's form codes the German lists name.
enum : uint8_t {
    // These values are the same numbering the English and Romance lists write as bare numbers, for
    // instance 2 for singular and 16 for third person singular, so a code may not be renumbered
    // here alone. The value 0 of the nominative is also the form of kEnd; its entries stay
    // distinct through their byte index.
    kFormNominative = 0,
    kFormPlural = 1,
    kFormSingular = 2,
    kFormPossessive = 3,
    kFormAccusative = 4,
    kFormDative = 5,
    kFormGenitive = 6,
    kFormNotDeclined = 7,
    kFormSubjectPro = 8,
    kFormObjectPro = 9,
    kFormObjectPrepPro = 11,
    kFormDirectPro = 12,
    kFormFirstSingular = 14,
    kFormSecondSingular = 15,
    kFormThirdSingular = 16,
    kFormFirstPlural = 17,
    kFormSecondPlural = 18,
    kFormThirdPlural = 19,
    kFormPastPart = 20,
    kFormPresentPart = 21,
    // German uses one bit for 21 and 22: the verb list maps both to kPresentParticipleBit, and the
    // name table prints 22 as Present Participle, where the Romance languages print it as Gerund.
    kFormGerund = 22,
    kFormInfinitive = 23,
    kFormImperfect = 26,
    kFormPresent = 28,
    kFormImperative = 29,
    kFormPresSubj = 30,
    kFormPastSubj = 31,
    kFormSubjunctive = 32,
    kFormInflected = 33,
    kFormNoComparison = 34,
    kFormComparative = 35,
    kFormSuperlative = 36,
    kFormMasculine = 38,
    kFormFeminine = 39,
    kFormIndirectPro = 41,
    kFormPastTense = 42,
    kFormNeuter = 43,
    // The combined codes run in a fixed pattern: 44 for masculine, 48 feminine, 52 neuter and 56
    // plural, plus 0 nominative, 1 accusative, 2 dative, 3 genitive. Feminine dative is 48 + 2 =
    // 50, and its bit is 1 << 2 = 0x04.
    kFormMasculineNominative = 44,
    kFormMasculineAccusative = 45,
    kFormMasculineDative = 46,
    kFormMasculineGenitive = 47,
    kFormFeminineNominative = 48,
    kFormFeminineAccusative = 49,
    kFormFeminineDative = 50,
    kFormFeminineGenitive = 51,
    kFormNeuterNominative = 52,
    kFormNeuterAccusative = 53,
    kFormNeuterDative = 54,
    kFormNeuterGenitive = 55,
    kFormPluralNominative = 56,
    kFormPluralAccusative = 57,
    kFormPluralDative = 58,
    kFormPluralGenitive = 59,
    kFormStrong = 64,
    kFormWeak = 65,
};

// The bits of a declined byte: one per case, the undeclined form after them
// (a noun's genitive fits it too), and a noun's second dative.
enum : uint8_t {
    kNominativeBit = 0x01,
    kAccusativeBit = 0x02,
    kDativeBit = 0x04,
    kGenitiveBit = 0x08,
    // AgreementGerman counts this bit of a singular noun as a genitive and 0x20 as a dative,
    // because the agreement list tests just the four case bits.
    kUndeclinedBit = 0x10,
    kSecondDativeBit = 0x20,
    // As an entry's mask this asks for at least one bit in the byte, not for all eight, so a
    // gender or tense fits as soon as its byte is not zero.
    kEveryForm = 0xFF,
};

// Nouns: one mask byte per gender and number.
enum : uint8_t {
    // Singulars take the odd bytes and plurals the even ones; AgreementGerman relies on that when
    // it reads bytes 1, 3 and 5 for the genders and merges 2, 4 and 6 into one plural.
    kNounMasculineSingular = 1,
    kNounMasculinePlural = 2,
    kNounFeminineSingular = 3,
    kNounFemininePlural = 4,
    kNounNeuterSingular = 5,
    kNounNeuterPlural = 6,
};

// A separate code is tested on its own, so two codes may be met by different bytes: with byte 1 =
// 0x01 and byte 3 = 0x04 the noun fits nominative and feminine although it is no feminine
// nominative. The combined codes 44 to 59 test gender or number and case in one byte and keep such
// readings apart. The combined plural codes have three entries, one per gender byte.
constexpr TFormEntry kGermanNouns[] = {
    {kFormMasculine, kNounMasculineSingular, kEveryForm},
    {kFormFeminine, kNounFeminineSingular, kEveryForm},
    {kFormNeuter, kNounNeuterSingular, kEveryForm},
    {kFormMasculine, kNounMasculinePlural, kEveryForm},
    {kFormFeminine, kNounFemininePlural, kEveryForm},
    {kFormNeuter, kNounNeuterPlural, kEveryForm},
    {kFormSingular, kNounMasculineSingular, kEveryForm},
    {kFormSingular, kNounFeminineSingular, kEveryForm},
    {kFormSingular, kNounNeuterSingular, kEveryForm},
    {kFormPlural, kNounMasculinePlural, kEveryForm},
    {kFormPlural, kNounFemininePlural, kEveryForm},
    {kFormPlural, kNounNeuterPlural, kEveryForm},
    {kFormPossessive, kNounMasculineSingular, kGenitiveBit},
    {kFormPossessive, kNounMasculinePlural, kGenitiveBit},
    N(kFormNominative, kNominativeBit),
    N(kFormAccusative, kAccusativeBit),
    N(kFormDative, kDativeBit | kSecondDativeBit),
    N(kFormGenitive, kGenitiveBit | kUndeclinedBit),
    N(kFormNotDeclined, kUndeclinedBit),
    {kFormMasculineNominative, kNounMasculineSingular, kNominativeBit},
    {kFormMasculineAccusative, kNounMasculineSingular, kAccusativeBit},
    {kFormMasculineDative, kNounMasculineSingular, kDativeBit},
    {kFormMasculineGenitive, kNounMasculineSingular, kGenitiveBit},
    {kFormFeminineNominative, kNounFeminineSingular, kNominativeBit},
    {kFormFeminineAccusative, kNounFeminineSingular, kAccusativeBit},
    {kFormFeminineDative, kNounFeminineSingular, kDativeBit},
    {kFormFeminineGenitive, kNounFeminineSingular, kGenitiveBit},
    {kFormNeuterNominative, kNounNeuterSingular, kNominativeBit},
    {kFormNeuterAccusative, kNounNeuterSingular, kAccusativeBit},
    {kFormNeuterDative, kNounNeuterSingular, kDativeBit},
    {kFormNeuterGenitive, kNounNeuterSingular, kGenitiveBit},
    {kFormPluralNominative, kNounMasculinePlural, kNominativeBit},
    {kFormPluralAccusative, kNounMasculinePlural, kAccusativeBit},
    {kFormPluralDative, kNounMasculinePlural, kDativeBit},
    {kFormPluralGenitive, kNounMasculinePlural, kGenitiveBit},
    {kFormPluralNominative, kNounFemininePlural, kNominativeBit},
    {kFormPluralAccusative, kNounFemininePlural, kAccusativeBit},
    {kFormPluralDative, kNounFemininePlural, kDativeBit},
    {kFormPluralGenitive, kNounFemininePlural, kGenitiveBit},
    {kFormPluralNominative, kNounNeuterPlural, kNominativeBit},
    {kFormPluralAccusative, kNounNeuterPlural, kAccusativeBit},
    {kFormPluralDative, kNounNeuterPlural, kDativeBit},
    {kFormPluralGenitive, kNounNeuterPlural, kGenitiveBit},
    {kFormThirdSingular, kNounMasculineSingular, kEveryForm},
    {kFormThirdSingular, kNounFeminineSingular, kEveryForm},
    {kFormThirdSingular, kNounNeuterSingular, kEveryForm},
    {kFormThirdPlural, kNounMasculinePlural, kEveryForm},
    {kFormThirdPlural, kNounFemininePlural, kEveryForm},
    {kFormThirdPlural, kNounNeuterPlural, kEveryForm},
    kEnd};

// Articles, demonstratives, pronouns, relatives and possessives decline
// alike: one mask byte per gender and one for the plural.
enum : uint8_t { kMasculineByte = 1, kFeminineByte = 2, kNeuterByte = 3, kPluralByte = 4 };

// Init installs this list for parts of speech 2, 8, 9, 10 and 12, so a change affects all five.
// Byte 3 = 0x05 fits neuter, singular, third person singular, nominative, dative and the combined
// codes 52 and 54.
constexpr TFormEntry kGermanDeclined[] = {
    N(kFormNominative, kNominativeBit),
    N(kFormAccusative, kAccusativeBit),
    N(kFormDative, kDativeBit),
    N(kFormGenitive, kGenitiveBit),
    {kFormMasculine, kMasculineByte, kEveryForm},
    {kFormFeminine, kFeminineByte, kEveryForm},
    {kFormNeuter, kNeuterByte, kEveryForm},
    {kFormSingular, kMasculineByte, kEveryForm},
    {kFormSingular, kFeminineByte, kEveryForm},
    {kFormSingular, kNeuterByte, kEveryForm},
    {kFormPlural, kPluralByte, kEveryForm},
    {kFormMasculineNominative, kMasculineByte, kNominativeBit},
    {kFormMasculineAccusative, kMasculineByte, kAccusativeBit},
    {kFormMasculineDative, kMasculineByte, kDativeBit},
    {kFormMasculineGenitive, kMasculineByte, kGenitiveBit},
    {kFormFeminineNominative, kFeminineByte, kNominativeBit},
    {kFormFeminineAccusative, kFeminineByte, kAccusativeBit},
    {kFormFeminineDative, kFeminineByte, kDativeBit},
    {kFormFeminineGenitive, kFeminineByte, kGenitiveBit},
    {kFormNeuterNominative, kNeuterByte, kNominativeBit},
    {kFormNeuterAccusative, kNeuterByte, kAccusativeBit},
    {kFormNeuterDative, kNeuterByte, kDativeBit},
    {kFormNeuterGenitive, kNeuterByte, kGenitiveBit},
    {kFormPluralNominative, kPluralByte, kNominativeBit},
    {kFormPluralAccusative, kPluralByte, kAccusativeBit},
    {kFormPluralDative, kPluralByte, kDativeBit},
    {kFormPluralGenitive, kPluralByte, kGenitiveBit},
    {kFormThirdSingular, kMasculineByte, kEveryForm},
    {kFormThirdSingular, kFeminineByte, kEveryForm},
    {kFormThirdSingular, kNeuterByte, kEveryForm},
    {kFormThirdPlural, kPluralByte, kEveryForm},
    kEnd};

// Verbs: the non-finite forms in byte 1, then one byte per tense and mood
// with one bit per person (ich, du, er, wir, ihr, sie). The list counts two
// bytes past the imperative as inflected as well.
enum : uint8_t {
    kVerbNonFinite = 1,
    kVerbPresent = 2,
    kVerbSubjunctiveI = 3,
    kVerbSubjunctiveII = 4,
    kVerbPreterite = 5,
    kVerbImperative = 6,
    kVerbSpare7 = 7,
    kVerbSpare8 = 8,
};
enum : uint8_t { kInfinitiveBit = 0x01, kPastParticipleBit = 0x02, kPresentParticipleBit = 0x04 };
enum : uint8_t {
    // The same order as the person bits of the English and Romance verbs and of kCommonPerson,
    // where 14 is 0x01 and 19 is 0x20. PersonMask copies these bits across unchanged, so the
    // values must stay equal.
    kFirstSingularBit = 0x01,
    kSecondSingularBit = 0x02,
    kThirdSingularBit = 0x04,
    kFirstPluralBit = 0x08,
    kSecondPluralBit = 0x10,
    kThirdPluralBit = 0x20,
};

// Tense codes test a whole byte, person codes one bit in several bytes. Byte 2 = 0x14 fits
// present, inflected, third person singular and second person plural. Clearing kFormThirdSingular
// removes 0x04 from bytes 2 to 5 in one call. The number, case and gender codes listed with A fit
// without a test, so they cannot rule a verb out.
constexpr TFormEntry kGermanVerbs[] = {
    {kFormInfinitive, kVerbNonFinite, kInfinitiveBit},
    {kFormPastPart, kVerbNonFinite, kPastParticipleBit},
    {kFormPresentPart, kVerbNonFinite, kPresentParticipleBit},
    {kFormGerund, kVerbNonFinite, kPresentParticipleBit},
    {kFormPastTense, kVerbPreterite, kEveryForm},
    {kFormPastTense, kVerbSubjunctiveII, kEveryForm},
    {kFormSubjunctive, kVerbSubjunctiveII, kEveryForm},
    {kFormSubjunctive, kVerbSubjunctiveI, kEveryForm},
    {kFormInflected, kVerbPresent, kEveryForm},
    {kFormInflected, kVerbSubjunctiveI, kEveryForm},
    {kFormInflected, kVerbSubjunctiveII, kEveryForm},
    {kFormInflected, kVerbPreterite, kEveryForm},
    {kFormInflected, kVerbImperative, kEveryForm},
    {kFormInflected, kVerbSpare7, kEveryForm},
    {kFormInflected, kVerbSpare8, kEveryForm},
    {kFormPresent, kVerbPresent, kEveryForm},
    {kFormPresSubj, kVerbSubjunctiveI, kEveryForm},
    {kFormPastSubj, kVerbSubjunctiveII, kEveryForm},
    {kFormImperfect, kVerbPreterite, kEveryForm},
    {kFormImperative, kVerbImperative, kEveryForm},
    {kFormFirstSingular, kVerbPresent, kFirstSingularBit},
    {kFormFirstPlural, kVerbPresent, kFirstPluralBit},
    {kFormSecondSingular, kVerbPresent, kSecondSingularBit},
    {kFormSecondPlural, kVerbPresent, kSecondPluralBit},
    {kFormThirdSingular, kVerbPresent, kThirdSingularBit},
    {kFormThirdPlural, kVerbPresent, kThirdPluralBit},
    {kFormFirstSingular, kVerbSubjunctiveI, kFirstSingularBit},
    {kFormFirstPlural, kVerbSubjunctiveI, kFirstPluralBit},
    {kFormSecondSingular, kVerbSubjunctiveI, kSecondSingularBit},
    {kFormSecondPlural, kVerbSubjunctiveI, kSecondPluralBit},
    {kFormThirdSingular, kVerbSubjunctiveI, kThirdSingularBit},
    {kFormThirdPlural, kVerbSubjunctiveI, kThirdPluralBit},
    {kFormFirstSingular, kVerbSubjunctiveII, kFirstSingularBit},
    {kFormFirstPlural, kVerbSubjunctiveII, kFirstPluralBit},
    {kFormSecondSingular, kVerbSubjunctiveII, kSecondSingularBit},
    {kFormSecondPlural, kVerbSubjunctiveII, kSecondPluralBit},
    {kFormThirdSingular, kVerbSubjunctiveII, kThirdSingularBit},
    {kFormThirdPlural, kVerbSubjunctiveII, kThirdPluralBit},
    {kFormFirstSingular, kVerbPreterite, kFirstSingularBit},
    {kFormFirstPlural, kVerbPreterite, kFirstPluralBit},
    {kFormSecondSingular, kVerbPreterite, kSecondSingularBit},
    {kFormSecondPlural, kVerbPreterite, kSecondPluralBit},
    {kFormThirdSingular, kVerbPreterite, kThirdSingularBit},
    {kFormThirdPlural, kVerbPreterite, kThirdPluralBit},
    {kFormFirstSingular, kVerbImperative, kFirstPluralBit},
    {kFormSecondSingular, kVerbImperative, kSecondSingularBit},
    {kFormSecondPlural, kVerbImperative, kSecondPluralBit},
    A(kFormPlural),
    A(kFormSingular),
    A(kFormNominative),
    A(kFormAccusative),
    A(kFormDative),
    A(kFormGenitive),
    A(kFormMasculine),
    A(kFormFeminine),
    A(kFormNeuter),
    kEnd};

// Adjectives: four bytes (masculine, feminine, neuter, plural) of the weak
// declension, four of the strong, for the positive (1 to 8), the
// comparative (9 to 16) and the superlative (17 to 24). Quantifiers use the
// eight bytes of the positive.
enum : uint8_t {
    // The byte number is 8 times the degree, plus 4 for strong, plus 1 to 4 for masculine,
    // feminine, neuter or plural: superlative (2), strong, neuter (3) gives 16 + 4 + 3 = 23.
    // AgreementGerman counts on the step of 4 when it merges the bytes.
    kWeakMasculine = 1,
    kWeakFeminine = 2,
    kWeakNeuter = 3,
    kWeakPlural = 4,
    kStrongMasculine = 5,
    kStrongFeminine = 6,
    kStrongNeuter = 7,
    kStrongPlural = 8,
    kComparativeWeakMasculine = 9,
    kComparativeWeakFeminine = 10,
    kComparativeWeakNeuter = 11,
    kComparativeWeakPlural = 12,
    kComparativeStrongMasculine = 13,
    kComparativeStrongFeminine = 14,
    kComparativeStrongNeuter = 15,
    kComparativeStrongPlural = 16,
    kSuperlativeWeakMasculine = 17,
    kSuperlativeWeakFeminine = 18,
    kSuperlativeWeakNeuter = 19,
    kSuperlativeWeakPlural = 20,
    kSuperlativeStrongMasculine = 21,
    kSuperlativeStrongFeminine = 22,
    kSuperlativeStrongNeuter = 23,
    kSuperlativeStrongPlural = 24,
};

// Gender, number, degree and declension are tested byte by byte over all 24 bytes, while the
// combined codes 44 to 59 look at the positive, bytes 1 to 8. Byte 17 = 0x01 thus fits masculine,
// singular, weak, superlative and nominative, but not the combined masculine nominative (44).
constexpr TFormEntry kGermanAdjectives[] = {
    {kFormMasculine, kWeakMasculine, kEveryForm},
    {kFormMasculine, kStrongMasculine, kEveryForm},
    {kFormMasculine, kComparativeWeakMasculine, kEveryForm},
    {kFormMasculine, kComparativeStrongMasculine, kEveryForm},
    {kFormMasculine, kSuperlativeWeakMasculine, kEveryForm},
    {kFormMasculine, kSuperlativeStrongMasculine, kEveryForm},
    {kFormFeminine, kWeakFeminine, kEveryForm},
    {kFormFeminine, kStrongFeminine, kEveryForm},
    {kFormFeminine, kComparativeWeakFeminine, kEveryForm},
    {kFormFeminine, kComparativeStrongFeminine, kEveryForm},
    {kFormFeminine, kSuperlativeWeakFeminine, kEveryForm},
    {kFormFeminine, kSuperlativeStrongFeminine, kEveryForm},
    {kFormNeuter, kWeakNeuter, kEveryForm},
    {kFormNeuter, kStrongNeuter, kEveryForm},
    {kFormNeuter, kComparativeWeakNeuter, kEveryForm},
    {kFormNeuter, kComparativeStrongNeuter, kEveryForm},
    {kFormNeuter, kSuperlativeWeakNeuter, kEveryForm},
    {kFormNeuter, kSuperlativeStrongNeuter, kEveryForm},
    N(kFormNominative, kNominativeBit),
    N(kFormAccusative, kAccusativeBit),
    N(kFormDative, kDativeBit),
    N(kFormGenitive, kGenitiveBit),
    N(kFormNotDeclined, kUndeclinedBit),
    {kFormSingular, kWeakMasculine, kEveryForm},
    {kFormSingular, kWeakFeminine, kEveryForm},
    {kFormSingular, kWeakNeuter, kEveryForm},
    {kFormPlural, kWeakPlural, kEveryForm},
    {kFormSingular, kStrongMasculine, kEveryForm},
    {kFormSingular, kStrongFeminine, kEveryForm},
    {kFormSingular, kStrongNeuter, kEveryForm},
    {kFormPlural, kStrongPlural, kEveryForm},
    {kFormSingular, kComparativeWeakMasculine, kEveryForm},
    {kFormSingular, kComparativeWeakFeminine, kEveryForm},
    {kFormSingular, kComparativeWeakNeuter, kEveryForm},
    {kFormPlural, kComparativeWeakPlural, kEveryForm},
    {kFormSingular, kComparativeStrongMasculine, kEveryForm},
    {kFormSingular, kComparativeStrongFeminine, kEveryForm},
    {kFormSingular, kComparativeStrongNeuter, kEveryForm},
    {kFormPlural, kComparativeStrongPlural, kEveryForm},
    {kFormSingular, kSuperlativeWeakMasculine, kEveryForm},
    {kFormSingular, kSuperlativeWeakFeminine, kEveryForm},
    {kFormSingular, kSuperlativeWeakNeuter, kEveryForm},
    {kFormPlural, kSuperlativeWeakPlural, kEveryForm},
    {kFormSingular, kSuperlativeStrongMasculine, kEveryForm},
    {kFormSingular, kSuperlativeStrongFeminine, kEveryForm},
    {kFormSingular, kSuperlativeStrongNeuter, kEveryForm},
    {kFormPlural, kSuperlativeStrongPlural, kEveryForm},
    {kFormNoComparison, kWeakMasculine, kEveryForm},
    {kFormNoComparison, kWeakFeminine, kEveryForm},
    {kFormNoComparison, kWeakNeuter, kEveryForm},
    {kFormNoComparison, kWeakPlural, kEveryForm},
    {kFormNoComparison, kStrongMasculine, kEveryForm},
    {kFormNoComparison, kStrongFeminine, kEveryForm},
    {kFormNoComparison, kStrongNeuter, kEveryForm},
    {kFormNoComparison, kStrongPlural, kEveryForm},
    {kFormComparative, kComparativeWeakMasculine, kEveryForm},
    {kFormComparative, kComparativeWeakFeminine, kEveryForm},
    {kFormComparative, kComparativeWeakNeuter, kEveryForm},
    {kFormComparative, kComparativeWeakPlural, kEveryForm},
    {kFormComparative, kComparativeStrongMasculine, kEveryForm},
    {kFormComparative, kComparativeStrongFeminine, kEveryForm},
    {kFormComparative, kComparativeStrongNeuter, kEveryForm},
    {kFormComparative, kComparativeStrongPlural, kEveryForm},
    {kFormSuperlative, kSuperlativeWeakMasculine, kEveryForm},
    {kFormSuperlative, kSuperlativeWeakFeminine, kEveryForm},
    {kFormSuperlative, kSuperlativeWeakNeuter, kEveryForm},
    {kFormSuperlative, kSuperlativeWeakPlural, kEveryForm},
    {kFormSuperlative, kSuperlativeStrongMasculine, kEveryForm},
    {kFormSuperlative, kSuperlativeStrongFeminine, kEveryForm},
    {kFormSuperlative, kSuperlativeStrongNeuter, kEveryForm},
    {kFormSuperlative, kSuperlativeStrongPlural, kEveryForm},
    {kFormWeak, kWeakMasculine, kEveryForm},
    {kFormWeak, kWeakFeminine, kEveryForm},
    {kFormWeak, kWeakNeuter, kEveryForm},
    {kFormWeak, kWeakPlural, kEveryForm},
    {kFormWeak, kComparativeWeakMasculine, kEveryForm},
    {kFormWeak, kComparativeWeakFeminine, kEveryForm},
    {kFormWeak, kComparativeWeakNeuter, kEveryForm},
    {kFormWeak, kComparativeWeakPlural, kEveryForm},
    {kFormWeak, kSuperlativeWeakMasculine, kEveryForm},
    {kFormWeak, kSuperlativeWeakFeminine, kEveryForm},
    {kFormWeak, kSuperlativeWeakNeuter, kEveryForm},
    {kFormWeak, kSuperlativeWeakPlural, kEveryForm},
    {kFormStrong, kStrongMasculine, kEveryForm},
    {kFormStrong, kStrongFeminine, kEveryForm},
    {kFormStrong, kStrongNeuter, kEveryForm},
    {kFormStrong, kStrongPlural, kEveryForm},
    {kFormStrong, kComparativeStrongMasculine, kEveryForm},
    {kFormStrong, kComparativeStrongFeminine, kEveryForm},
    {kFormStrong, kComparativeStrongNeuter, kEveryForm},
    {kFormStrong, kComparativeStrongPlural, kEveryForm},
    {kFormStrong, kSuperlativeStrongMasculine, kEveryForm},
    {kFormStrong, kSuperlativeStrongFeminine, kEveryForm},
    {kFormStrong, kSuperlativeStrongNeuter, kEveryForm},
    {kFormStrong, kSuperlativeStrongPlural, kEveryForm},
    {kFormMasculineNominative, kWeakMasculine, kNominativeBit},
    {kFormMasculineAccusative, kWeakMasculine, kAccusativeBit},
    {kFormMasculineDative, kWeakMasculine, kDativeBit},
    {kFormMasculineGenitive, kWeakMasculine, kGenitiveBit},
    {kFormFeminineNominative, kWeakFeminine, kNominativeBit},
    {kFormFeminineAccusative, kWeakFeminine, kAccusativeBit},
    {kFormFeminineDative, kWeakFeminine, kDativeBit},
    {kFormFeminineGenitive, kWeakFeminine, kGenitiveBit},
    {kFormNeuterNominative, kWeakNeuter, kNominativeBit},
    {kFormNeuterAccusative, kWeakNeuter, kAccusativeBit},
    {kFormNeuterDative, kWeakNeuter, kDativeBit},
    {kFormNeuterGenitive, kWeakNeuter, kGenitiveBit},
    {kFormPluralNominative, kWeakPlural, kNominativeBit},
    {kFormPluralAccusative, kWeakPlural, kAccusativeBit},
    {kFormPluralDative, kWeakPlural, kDativeBit},
    {kFormPluralGenitive, kWeakPlural, kGenitiveBit},
    {kFormMasculineNominative, kStrongMasculine, kNominativeBit},
    {kFormMasculineAccusative, kStrongMasculine, kAccusativeBit},
    {kFormMasculineDative, kStrongMasculine, kDativeBit},
    {kFormMasculineGenitive, kStrongMasculine, kGenitiveBit},
    {kFormFeminineNominative, kStrongFeminine, kNominativeBit},
    {kFormFeminineAccusative, kStrongFeminine, kAccusativeBit},
    {kFormFeminineDative, kStrongFeminine, kDativeBit},
    {kFormFeminineGenitive, kStrongFeminine, kGenitiveBit},
    {kFormNeuterNominative, kStrongNeuter, kNominativeBit},
    {kFormNeuterAccusative, kStrongNeuter, kAccusativeBit},
    {kFormNeuterDative, kStrongNeuter, kDativeBit},
    {kFormNeuterGenitive, kStrongNeuter, kGenitiveBit},
    {kFormPluralNominative, kStrongPlural, kNominativeBit},
    {kFormPluralAccusative, kStrongPlural, kAccusativeBit},
    {kFormPluralDative, kStrongPlural, kDativeBit},
    {kFormPluralGenitive, kStrongPlural, kGenitiveBit},
    {kFormThirdSingular, kWeakMasculine, kEveryForm},
    {kFormThirdSingular, kWeakFeminine, kEveryForm},
    {kFormThirdSingular, kWeakNeuter, kEveryForm},
    {kFormThirdPlural, kWeakPlural, kEveryForm},
    {kFormThirdSingular, kStrongMasculine, kEveryForm},
    {kFormThirdSingular, kStrongFeminine, kEveryForm},
    {kFormThirdSingular, kStrongNeuter, kEveryForm},
    {kFormThirdPlural, kStrongPlural, kEveryForm},
    {kFormThirdSingular, kComparativeWeakMasculine, kEveryForm},
    {kFormThirdSingular, kComparativeWeakFeminine, kEveryForm},
    {kFormThirdSingular, kComparativeWeakNeuter, kEveryForm},
    {kFormThirdPlural, kComparativeWeakPlural, kEveryForm},
    {kFormThirdSingular, kComparativeStrongMasculine, kEveryForm},
    {kFormThirdSingular, kComparativeStrongFeminine, kEveryForm},
    {kFormThirdSingular, kComparativeStrongNeuter, kEveryForm},
    {kFormThirdPlural, kComparativeStrongPlural, kEveryForm},
    {kFormThirdSingular, kSuperlativeWeakMasculine, kEveryForm},
    {kFormThirdSingular, kSuperlativeWeakFeminine, kEveryForm},
    {kFormThirdSingular, kSuperlativeWeakNeuter, kEveryForm},
    {kFormThirdPlural, kSuperlativeWeakPlural, kEveryForm},
    {kFormThirdSingular, kSuperlativeStrongMasculine, kEveryForm},
    {kFormThirdSingular, kSuperlativeStrongFeminine, kEveryForm},
    {kFormThirdSingular, kSuperlativeStrongNeuter, kEveryForm},
    {kFormThirdPlural, kSuperlativeStrongPlural, kEveryForm},
    kEnd};

// Adverbs: one byte with a bit per degree.
enum : uint8_t { kDegreeByte = 1 };
// The values match the English degree bits; no entry tests 0x01 here, so an adverb that is not
// compared fits none of the German adverb codes.
enum : uint8_t { kComparativeBit = 0x02, kSuperlativeBit = 0x04 };

constexpr TFormEntry kGermanAdverbs[] = {{kFormComparative, kDegreeByte, kComparativeBit},
                                         {kFormSuperlative, kDegreeByte, kSuperlativeBit},
                                         kEnd};

// One case bit answers to several codes: 0x02 fits object (9), direct object (12) and accusative
// (4), while 0x04 fits object, indirect object (41) and dative (5). The persons and genders listed
// with A fit without a test, because the agreement and person masks take them from the pronoun's
// features.
constexpr TFormEntry kGermanPersonalPronouns[] = {N(kFormSubjectPro, kNominativeBit),
                                                  N(kFormObjectPro, kAccusativeBit),
                                                  N(kFormDirectPro, kAccusativeBit),
                                                  N(kFormObjectPro, kDativeBit),
                                                  N(kFormIndirectPro, kDativeBit),
                                                  N(kFormObjectPrepPro, kGenitiveBit),
                                                  N(kFormNominative, kNominativeBit),
                                                  N(kFormAccusative, kAccusativeBit),
                                                  N(kFormDative, kDativeBit),
                                                  N(kFormGenitive, kGenitiveBit),
                                                  N(kFormNotDeclined, kUndeclinedBit),
                                                  A(kFormFirstSingular),
                                                  A(kFormSecondSingular),
                                                  A(kFormThirdSingular),
                                                  A(kFormFirstSingular),
                                                  A(kFormFirstPlural),
                                                  A(kFormSecondPlural),
                                                  A(kFormMasculine),
                                                  A(kFormFeminine),
                                                  A(kFormNeuter),
                                                  kEnd};

// Uses the adjective byte numbers 1 to 8, weak then strong, without degrees. The third-person
// entries repeat the singular and plural tests, so clearing kFormSingular leaves no third person
// singular either.
constexpr TFormEntry kGermanQuantifiers[] = {
    {kFormMasculine, kWeakMasculine, kEveryForm},
    {kFormFeminine, kWeakFeminine, kEveryForm},
    {kFormNeuter, kWeakNeuter, kEveryForm},
    {kFormMasculine, kStrongMasculine, kEveryForm},
    {kFormFeminine, kStrongFeminine, kEveryForm},
    {kFormNeuter, kStrongNeuter, kEveryForm},
    {kFormSingular, kWeakMasculine, kEveryForm},
    {kFormSingular, kWeakFeminine, kEveryForm},
    {kFormSingular, kWeakNeuter, kEveryForm},
    {kFormPlural, kWeakPlural, kEveryForm},
    {kFormSingular, kStrongMasculine, kEveryForm},
    {kFormSingular, kStrongFeminine, kEveryForm},
    {kFormSingular, kStrongNeuter, kEveryForm},
    {kFormPlural, kStrongPlural, kEveryForm},
    {kFormThirdSingular, kWeakMasculine, kEveryForm},
    {kFormThirdSingular, kWeakFeminine, kEveryForm},
    {kFormThirdSingular, kWeakNeuter, kEveryForm},
    {kFormThirdPlural, kWeakPlural, kEveryForm},
    {kFormThirdSingular, kStrongMasculine, kEveryForm},
    {kFormThirdSingular, kStrongFeminine, kEveryForm},
    {kFormThirdSingular, kStrongNeuter, kEveryForm},
    {kFormThirdPlural, kStrongPlural, kEveryForm},
    {kFormMasculineNominative, kWeakMasculine, kNominativeBit},
    {kFormMasculineAccusative, kWeakMasculine, kAccusativeBit},
    {kFormMasculineDative, kWeakMasculine, kDativeBit},
    {kFormMasculineGenitive, kWeakMasculine, kGenitiveBit},
    {kFormFeminineNominative, kWeakFeminine, kNominativeBit},
    {kFormFeminineAccusative, kWeakFeminine, kAccusativeBit},
    {kFormFeminineDative, kWeakFeminine, kDativeBit},
    {kFormFeminineGenitive, kWeakFeminine, kGenitiveBit},
    {kFormNeuterNominative, kWeakNeuter, kNominativeBit},
    {kFormNeuterAccusative, kWeakNeuter, kAccusativeBit},
    {kFormNeuterDative, kWeakNeuter, kDativeBit},
    {kFormNeuterGenitive, kWeakNeuter, kGenitiveBit},
    {kFormPluralNominative, kWeakPlural, kNominativeBit},
    {kFormPluralAccusative, kWeakPlural, kAccusativeBit},
    {kFormPluralDative, kWeakPlural, kDativeBit},
    {kFormPluralGenitive, kWeakPlural, kGenitiveBit},
    {kFormMasculineNominative, kStrongMasculine, kNominativeBit},
    {kFormMasculineAccusative, kStrongMasculine, kAccusativeBit},
    {kFormMasculineDative, kStrongMasculine, kDativeBit},
    {kFormMasculineGenitive, kStrongMasculine, kGenitiveBit},
    {kFormFeminineNominative, kStrongFeminine, kNominativeBit},
    {kFormFeminineAccusative, kStrongFeminine, kAccusativeBit},
    {kFormFeminineDative, kStrongFeminine, kDativeBit},
    {kFormFeminineGenitive, kStrongFeminine, kGenitiveBit},
    {kFormNeuterNominative, kStrongNeuter, kNominativeBit},
    {kFormNeuterAccusative, kStrongNeuter, kAccusativeBit},
    {kFormNeuterDative, kStrongNeuter, kDativeBit},
    {kFormNeuterGenitive, kStrongNeuter, kGenitiveBit},
    {kFormPluralNominative, kStrongPlural, kNominativeBit},
    {kFormPluralAccusative, kStrongPlural, kAccusativeBit},
    {kFormPluralDative, kStrongPlural, kDativeBit},
    {kFormPluralGenitive, kStrongPlural, kGenitiveBit},
    N(kFormNominative, kNominativeBit),
    N(kFormAccusative, kAccusativeBit),
    N(kFormDative, kDativeBit),
    N(kFormGenitive, kGenitiveBit),
    N(kFormNotDeclined, kUndeclinedBit),
    kEnd};

// The agreement-mask lists of each language, and the person-mask list of all.
constexpr TFormEntry kEnglishAgreement[] = {{2, 1, 0x01}, {1, 1, 0x02}, kEnd};

constexpr TFormEntry kRomanceAgreement[] = {
    {2, 1, 0x03}, {1, 1, 0x0C}, {38, 1, 0x05}, {39, 1, 0x0A}, kEnd};

// Expects the four bytes of kGermanDeclined: masculine, feminine, neuter and plural. That is why
// AgreementGerman can hand over the masks of articles and pronouns unchanged but has to rearrange
// those of nouns and adjectives.
constexpr TFormEntry kGermanAgreement[] = {
    {kFormSingular, kMasculineByte, kEveryForm},
    {kFormSingular, kFeminineByte, kEveryForm},
    {kFormSingular, kNeuterByte, kEveryForm},
    {kFormPlural, kPluralByte, kEveryForm},
    {kFormMasculine, kMasculineByte, kEveryForm},
    {kFormFeminine, kFeminineByte, kEveryForm},
    {kFormNeuter, kNeuterByte, kEveryForm},
    N(kFormNominative, kNominativeBit),
    N(kFormAccusative, kAccusativeBit),
    N(kFormDative, kDativeBit),
    N(kFormGenitive, kGenitiveBit),
    {kFormMasculineNominative, kMasculineByte, kNominativeBit},
    {kFormMasculineAccusative, kMasculineByte, kAccusativeBit},
    {kFormMasculineDative, kMasculineByte, kDativeBit},
    {kFormMasculineGenitive, kMasculineByte, kGenitiveBit},
    {kFormFeminineNominative, kFeminineByte, kNominativeBit},
    {kFormFeminineAccusative, kFeminineByte, kAccusativeBit},
    {kFormFeminineDative, kFeminineByte, kDativeBit},
    {kFormFeminineGenitive, kFeminineByte, kGenitiveBit},
    {kFormNeuterNominative, kNeuterByte, kNominativeBit},
    {kFormNeuterAccusative, kNeuterByte, kAccusativeBit},
    {kFormNeuterDative, kNeuterByte, kDativeBit},
    {kFormNeuterGenitive, kNeuterByte, kGenitiveBit},
    {kFormPluralNominative, kPluralByte, kNominativeBit},
    {kFormPluralAccusative, kPluralByte, kAccusativeBit},
    {kFormPluralDative, kPluralByte, kDativeBit},
    {kFormPluralGenitive, kPluralByte, kGenitiveBit},
    kEnd};

// Reads what PersonMask produces: byte 1 with one bit per person, singular in 0x07 and plural in
// 0x38. One list serves the six languages because PersonMask writes the same bits for each.
constexpr TFormEntry kCommonPerson[] = {{14, 1, 0x01}, {17, 1, 0x08}, {15, 1, 0x02}, {18, 1, 0x10},
                                        {16, 1, 0x04}, {19, 1, 0x20}, kEnd};

// The form names, in output order within each language and part of speech.
constexpr TFormName kFormNames[] = {
    {1000, 1, 2, "Singular"},
    {1000, 1, 1, "Plural"},
    {1000, 1, 3, "Possessive"},
    {1000, 9, 2, "Singular"},
    {1000, 9, 1, "Plural"},
    {1000, 5, 35, "Comparative"},
    {1000, 5, 36, "Superlative"},
    {1000, 4, 35, "Comparative"},
    {1000, 4, 36, "Superlative"},
    {1000, 20, 2, "Singular"},
    {1000, 20, 1, "Plural"},
    {1000, 8, 2, "Singular"},
    {1000, 8, 1, "Plural"},
    {1000, 3, 28, "Present"},
    {1000, 3, 27, "Preterite"},
    {1000, 3, 20, "Past Participle"},
    {1000, 3, 21, "Gerund"},
    {1000, 3, 23, "Infinitive"},
    {1001, 1, 2, "Singular"},
    {1001, 1, 1, "Plural"},
    {1001, 1, 38, "Masculine"},
    {1001, 1, 39, "Feminine"},
    {1001, 9, 2, "Singular"},
    {1001, 9, 1, "Plural"},
    {1001, 9, 38, "Masculine"},
    {1001, 9, 39, "Feminine"},
    {1001, 4, 2, "Singular"},
    {1001, 4, 1, "Plural"},
    {1001, 4, 38, "Masculine"},
    {1001, 4, 39, "Feminine"},
    {1001, 20, 2, "Singular"},
    {1001, 20, 1, "Plural"},
    {1001, 20, 38, "Masculine"},
    {1001, 20, 39, "Feminine"},
    {1001, 8, 2, "Singular"},
    {1001, 8, 1, "Plural"},
    {1001, 8, 38, "Masculine"},
    {1001, 8, 39, "Feminine"},
    {1001, 3, 28, "Present"},
    {1001, 3, 27, "Preterite"},
    {1001, 3, 26, "Imperfect"},
    {1001, 3, 24, "Future"},
    {1001, 3, 25, "Conditional"},
    {1001, 3, 30, "Present Subjunctive"},
    {1001, 3, 31, "Past Subjunctive"},
    {1001, 3, 29, "Imperative"},
    {1001, 3, 20, "Past Participle"},
    {1001, 3, 22, "Gerund"},
    {1001, 3, 23, "Infinitive"},
    {1003, 1, 2, "Singular"},
    {1003, 1, 1, "Plural"},
    {1003, 1, 38, "Masculine"},
    {1003, 1, 39, "Feminine"},
    {1003, 9, 2, "Singular"},
    {1003, 9, 1, "Plural"},
    {1003, 9, 38, "Masculine"},
    {1003, 9, 39, "Feminine"},
    {1003, 4, 2, "Singular"},
    {1003, 4, 1, "Plural"},
    {1003, 4, 38, "Masculine"},
    {1003, 4, 39, "Feminine"},
    {1003, 20, 2, "Singular"},
    {1003, 20, 1, "Plural"},
    {1003, 20, 38, "Masculine"},
    {1003, 20, 39, "Feminine"},
    {1003, 8, 2, "Singular"},
    {1003, 8, 1, "Plural"},
    {1003, 8, 38, "Masculine"},
    {1003, 8, 39, "Feminine"},
    {1003, 3, 28, "Present"},
    {1003, 3, 27, "Preterite"},
    {1003, 3, 26, "Imperfect"},
    {1003, 3, 24, "Future"},
    {1003, 3, 25, "Conditional"},
    {1003, 3, 30, "Present Subjunctive"},
    {1003, 3, 31, "Past Subjunctive"},
    {1003, 3, 29, "Imperative"},
    {1003, 3, 20, "Past Participle"},
    {1003, 3, 22, "Gerund"},
    {1003, 3, 23, "Infinitive"},
    {1004, 1, 2, "Singular"},
    {1004, 1, 1, "Plural"},
    {1004, 1, 38, "Masculine"},
    {1004, 1, 39, "Feminine"},
    {1004, 9, 2, "Singular"},
    {1004, 9, 1, "Plural"},
    {1004, 9, 38, "Masculine"},
    {1004, 9, 39, "Feminine"},
    {1004, 4, 2, "Singular"},
    {1004, 4, 1, "Plural"},
    {1004, 4, 38, "Masculine"},
    {1004, 4, 39, "Feminine"},
    {1004, 20, 2, "Singular"},
    {1004, 20, 1, "Plural"},
    {1004, 20, 38, "Masculine"},
    {1004, 20, 39, "Feminine"},
    {1004, 8, 2, "Singular"},
    {1004, 8, 1, "Plural"},
    {1004, 8, 38, "Masculine"},
    {1004, 8, 39, "Feminine"},
    {1004, 3, 28, "Present"},
    {1004, 3, 27, "Preterite"},
    {1004, 3, 26, "Imperfect"},
    {1004, 3, 24, "Future"},
    {1004, 3, 25, "Conditional"},
    {1004, 3, 30, "Present Subjunctive"},
    {1004, 3, 31, "Past Subjunctive"},
    {1004, 3, 29, "Imperative"},
    {1004, 3, 20, "Past Participle"},
    {1004, 3, 22, "Gerund"},
    {1004, 3, 23, "Infinitive"},
    {1005, 1, 2, "Singular"},
    {1005, 1, 1, "Plural"},
    {1005, 1, 38, "Masculine"},
    {1005, 1, 39, "Feminine"},
    {1005, 9, 2, "Singular"},
    {1005, 9, 1, "Plural"},
    {1005, 9, 38, "Masculine"},
    {1005, 9, 39, "Feminine"},
    {1005, 4, 2, "Singular"},
    {1005, 4, 1, "Plural"},
    {1005, 4, 38, "Masculine"},
    {1005, 4, 39, "Feminine"},
    {1005, 20, 2, "Singular"},
    {1005, 20, 1, "Plural"},
    {1005, 20, 38, "Masculine"},
    {1005, 20, 39, "Feminine"},
    {1005, 8, 2, "Singular"},
    {1005, 8, 1, "Plural"},
    {1005, 8, 38, "Masculine"},
    {1005, 8, 39, "Feminine"},
    {1005, 3, 28, "Present"},
    {1005, 3, 27, "Preterite"},
    {1005, 3, 26, "Imperfect"},
    {1005, 3, 24, "Future"},
    {1005, 3, 25, "Conditional"},
    {1005, 3, 30, "Present Subjunctive"},
    {1005, 3, 31, "Past Subjunctive"},
    {1005, 3, 29, "Imperative"},
    {1005, 3, 20, "Past Participle"},
    {1005, 3, 22, "Gerund"},
    {1005, 3, 23, "Infinitive"},
    {1005, 3, 66, "Pluperfect"},
    {1005, 3, 67, "Future Subjunctive"},
    {1005, 3, 68, "Personal Infinitive"},
    {1002, 1, 44, "MasculineNominative"},
    {1002, 1, 45, "MasculineAccusative"},
    {1002, 1, 46, "MasculineDative"},
    {1002, 1, 47, "MasculineGenitive"},
    {1002, 1, 48, "FeminineNominative"},
    {1002, 1, 49, "FeminineAccusative"},
    {1002, 1, 50, "FeminineDative"},
    {1002, 1, 51, "FeminineGenitive"},
    {1002, 1, 52, "NeuterNominative"},
    {1002, 1, 53, "NeuterAccusative"},
    {1002, 1, 55, "NeuterGenitive"},
    {1002, 1, 56, "PluralNominative"},
    {1002, 1, 57, "PluralAccusative"},
    {1002, 1, 58, "PluralDative"},
    {1002, 1, 59, "PluralGenitive"},
    {1002, 9, 44, "MasculineNominative"},
    {1002, 9, 45, "MasculineAccusative"},
    {1002, 9, 46, "MasculineDative"},
    {1002, 9, 47, "MasculineGenitive"},
    {1002, 9, 48, "FeminineNominative"},
    {1002, 9, 49, "FeminineAccusative"},
    {1002, 9, 50, "FeminineDative"},
    {1002, 9, 51, "FeminineGenitive"},
    {1002, 9, 52, "NeuterNominative"},
    {1002, 9, 53, "NeuterAccusative"},
    {1002, 9, 55, "NeuterGenitive"},
    {1002, 9, 56, "PluralNominative"},
    {1002, 9, 57, "PluralAccusative"},
    {1002, 9, 58, "PluralDative"},
    {1002, 9, 59, "PluralGenitive"},
    {1002, 4, 44, "MasculineNominative"},
    {1002, 4, 45, "MasculineAccusative"},
    {1002, 4, 46, "MasculineDative"},
    {1002, 4, 47, "MasculineGenitive"},
    {1002, 4, 48, "FeminineNominative"},
    {1002, 4, 49, "FeminineAccusative"},
    {1002, 4, 50, "FeminineDative"},
    {1002, 4, 51, "FeminineGenitive"},
    {1002, 4, 52, "NeuterNominative"},
    {1002, 4, 53, "NeuterAccusative"},
    {1002, 4, 55, "NeuterGenitive"},
    {1002, 4, 56, "PluralNominative"},
    {1002, 4, 57, "PluralAccusative"},
    {1002, 4, 58, "PluralDative"},
    {1002, 4, 59, "PluralGenitive"},
    {1002, 20, 44, "MasculineNominative"},
    {1002, 20, 45, "MasculineAccusative"},
    {1002, 20, 46, "MasculineDative"},
    {1002, 20, 47, "MasculineGenitive"},
    {1002, 20, 48, "FeminineNominative"},
    {1002, 20, 49, "FeminineAccusative"},
    {1002, 20, 50, "FeminineDative"},
    {1002, 20, 51, "FeminineGenitive"},
    {1002, 20, 52, "NeuterNominative"},
    {1002, 20, 53, "NeuterAccusative"},
    {1002, 20, 55, "NeuterGenitive"},
    {1002, 20, 56, "PluralNominative"},
    {1002, 20, 57, "PluralAccusative"},
    {1002, 20, 58, "PluralDative"},
    {1002, 20, 59, "PluralGenitive"},
    {1002, 8, 44, "MasculineNominative"},
    {1002, 8, 45, "MasculineAccusative"},
    {1002, 8, 46, "MasculineDative"},
    {1002, 8, 47, "MasculineGenitive"},
    {1002, 8, 48, "FeminineNominative"},
    {1002, 8, 49, "FeminineAccusative"},
    {1002, 8, 50, "FeminineDative"},
    {1002, 8, 51, "FeminineGenitive"},
    {1002, 8, 52, "NeuterNominative"},
    {1002, 8, 53, "NeuterAccusative"},
    {1002, 8, 55, "NeuterGenitive"},
    {1002, 8, 56, "PluralNominative"},
    {1002, 8, 57, "PluralAccusative"},
    {1002, 8, 58, "PluralDative"},
    {1002, 8, 59, "PluralGenitive"},
    {1002, 12, 44, "MasculineNominative"},
    {1002, 12, 45, "MasculineAccusative"},
    {1002, 12, 46, "MasculineDative"},
    {1002, 12, 47, "MasculineGenitive"},
    {1002, 12, 48, "FeminineNominative"},
    {1002, 12, 49, "FeminineAccusative"},
    {1002, 12, 50, "FeminineDative"},
    {1002, 12, 51, "FeminineGenitive"},
    {1002, 12, 52, "NeuterNominative"},
    {1002, 12, 53, "NeuterAccusative"},
    {1002, 12, 55, "NeuterGenitive"},
    {1002, 12, 56, "PluralNominative"},
    {1002, 12, 57, "PluralAccusative"},
    {1002, 12, 58, "PluralDative"},
    {1002, 12, 59, "PluralGenitive"},
    {1002, 2, 44, "MasculineNominative"},
    {1002, 2, 45, "MasculineAccusative"},
    {1002, 2, 46, "MasculineDative"},
    {1002, 2, 47, "MasculineGenitive"},
    {1002, 2, 48, "FeminineNominative"},
    {1002, 2, 49, "FeminineAccusative"},
    {1002, 2, 50, "FeminineDative"},
    {1002, 2, 51, "FeminineGenitive"},
    {1002, 2, 52, "NeuterNominative"},
    {1002, 2, 53, "NeuterAccusative"},
    {1002, 2, 55, "NeuterGenitive"},
    {1002, 2, 56, "PluralNominative"},
    {1002, 2, 57, "PluralAccusative"},
    {1002, 2, 58, "PluralDative"},
    {1002, 2, 59, "PluralGenitive"},
    {1002, 10, 44, "MasculineNominative"},
    {1002, 10, 45, "MasculineAccusative"},
    {1002, 10, 46, "MasculineDative"},
    {1002, 10, 47, "MasculineGenitive"},
    {1002, 10, 48, "FeminineNominative"},
    {1002, 10, 49, "FeminineAccusative"},
    {1002, 10, 50, "FeminineDative"},
    {1002, 10, 51, "FeminineGenitive"},
    {1002, 10, 52, "NeuterNominative"},
    {1002, 10, 53, "NeuterAccusative"},
    {1002, 10, 55, "NeuterGenitive"},
    {1002, 10, 56, "PluralNominative"},
    {1002, 10, 57, "PluralAccusative"},
    {1002, 10, 58, "PluralDative"},
    {1002, 10, 59, "PluralGenitive"},
    {1002, 5, 35, "Comparative"},
    {1002, 5, 36, "Superlative"},
    {1002, 3, 28, "Present"},
    {1002, 3, 42, "PastTense"},
    {1002, 3, 26, "Imperfect"},
    {1002, 3, 30, "Present Subjunctive"},
    {1002, 3, 31, "Past Subjunctive"},
    {1002, 3, 29, "Imperative"},
    {1002, 3, 20, "Past Participle"},
    {1002, 3, 22, "Present Participle"},
    {1002, 3, 23, "Infinitive"},
    {0, 0, 0, nullptr},
};

bool IsEnd(const TFormEntry& e) {
    return e.form == 0 && e.byteIndex == 0;
}

// Three kinds of entry are told apart by the byte index: always, any byte from 1 on, or one given
// byte. The two markers are checked first, since they are not byte numbers and must not reach
// GetByte.
bool EntryFits(const TFormEntry& e, const CMaskVector& mask) {
    if (e.byteIndex == kFormAlways) return e.mask == kFormAlways;
    if (e.byteIndex == kFormAnyByte) {
        const int count = mask.Count();
        for (int i = 1; i < count; ++i) {
            if (mask.GetByte(i) & e.mask) return true;
        }
        return false;
    }
    return (mask.GetByte(e.byteIndex) & e.mask) != 0;
}

// One fitting entry is enough, so entries with the same form act as alternatives: for English
// verbs form 16 fits through byte 2 or byte 3. A form the list does not mention, or a null list,
// gives false.
bool ListFits(const TFormEntry* list, uint8_t form, const CMaskVector& mask) {
    if (!list) return false;
    for (const TFormEntry* e = list; !IsEnd(*e); ++e) {
        if (e->form == form && EntryFits(*e, mask)) return true;
    }
    return false;
}

// Removes from the mask the bits through which the form could fit, so that other readings remain.
// Unlike ListFits it goes through the whole list, as a form can have several entries. For English
// verb form 16, byte 2 = 0x3F becomes 0x3B, and byte 3 loses 0x04 as well.
void ListClear(const TFormEntry* list, uint8_t form, CMaskVector& mask) {
    if (!list) return;
    for (const TFormEntry* e = list; !IsEnd(*e); ++e) {
        // An entry that always fits has no bits in the mask to clear, so such a form still fits
        // afterwards.
        if (e->form != form || e->byteIndex == kFormAlways) continue;
        const uint8_t keep = static_cast<uint8_t>(~e->mask);
        if (e->byteIndex == kFormAnyByte) {
            const int count = mask.Count();
            for (int i = 1; i < count; ++i)
                mask.AndMask(i, keep);
        } else {
            mask.AndMask(e->byteIndex, keep);
        }
    }
}

// Feature bits of the feature table that the agreement and person masks read.
constexpr int kPronounPlural = 4;  // pronoun "Plural"
// These are bit numbers for CFeatureSet::Test, not masks, and must agree with the feature table:
// kPProMasculine = 7 stands for the row Masculine of part of speech 14 with mask 1u << 7.
constexpr int kPProPlural = 0;     // personal pronoun "Plural"
constexpr int kPProFirst = 1;      // personal pronoun "First"
constexpr int kPProSecond = 2;     // personal pronoun "Second"
constexpr int kPProThird = 3;      // personal pronoun "Third"
constexpr int kPProFeminine = 5;   // personal pronoun "Feminine"
constexpr int kPProMasculine = 7;  // personal pronoun "Masculine"
constexpr int kTitleMasculine = 0; // title "Masculine"
constexpr int kTitleFeminine = 1;  // title "Feminine"

// The bytes 0 to 24 of a vector as it came.
struct TMaskBytes {
    // 25 bytes reach index 24, the last byte of a German adjective (kSuperlativeStrongPlural),
    // which is the highest that AgreementGerman reads.
    uint8_t b[25] = {};
    // The agreement and person functions overwrite or clear their mask while still needing its old
    // bytes, so they read from this snapshot instead.
    explicit TMaskBytes(const CMaskVector& mask) {
        for (int i = 0; i < 25; ++i)
            b[i] = static_cast<uint8_t>(mask.GetByte(i));
    }
    uint8_t operator[](int i) const { return b[i]; }
};

// Reduces a word to the two bits that kEnglishAgreement tests in byte 1, 0x01 singular and 0x02
// plural. It edits the mask in place and, apart from the default case, leaves the other bytes as
// they are; the agreement list does not look at them.
void AgreementEnglish(uint8_t pofs, CMaskVector& mask, const TMaskBytes& o, const CFeatureSet& f) {
    switch (pofs) {
    case kPofSNoun:
        // Bits 0x04 and 0x08 are the possessive singular and plural and fold onto 0x01 and 0x02.
        // For 0x08: 0x08 | 0x02 = 0x0A, and the mask 0x03 leaves 0x02, plural.
        mask.SetByte(1, static_cast<uint8_t>((o[1] | (o[1] >> 2)) & 0x03));
        break;
    case kPofSPronoun:
        mask.SetByte(1, f.Test(kPronounPlural) ? 0x02 : 0x01);
        break;
    case kPofSVerb:
    case kPofSAdjective:
    case kPofSPossessiveAdjective:
    case kPofSInterrogative:
    case kPofSTitle:
        // These words agree with singular and plural alike, so both bits are set whatever the
        // word's own mask was.
        mask.SetByte(1, 0x03);
        break;
    case kPofSDemonstrative:
    case kPofSArticle:
        // Their byte 1 already has 0x01 for singular and 0x02 for plural, so there is nothing to
        // convert.
        break;
    case kPofSPersonalPronoun:
        mask.SetByte(1, f.Test(kPProPlural) ? 0x02 : 0x01);
        break;
    case kPofSQuantifier:
        mask.AndMask(1, 0x03);
        break;
    default:
        mask.Clear();
        break;
    }
}

// Writes byte 1 in the layout of kRomanceAgreement. The mask is cleared first, so a case that sets
// nothing leaves an empty result; the old contents are read from orig or o.
void AgreementRomance(uint8_t pofs, CMaskVector& mask, const CMaskVector& orig, const TMaskBytes& o,
                      const CFeatureSet& f) {
    mask.Clear();
    switch (pofs) {
    case kPofSNoun:
    case kPofSPossessiveAdjective:
        // Bytes 1 and 2 are alternatives in the noun list, so their union is taken: 0x01 and 0x04
        // give 0x05, masculine in both numbers.
        mask.SetByte(1, o[1] | o[2]);
        break;
    case kPofSPronoun:
    case kPofSDemonstrative:
    case kPofSRelative:
    case kPofSInterrogative:
        mask = orig;
        break;
    case kPofSVerb:
        // Participle bits sit one position above the agreement bits, so a shift converts them:
        // 0x10, feminine plural, becomes 0x08. Without a participle, a gerund (0x01) or infinitive
        // (0x20) counts as masculine singular, and a purely finite form leaves the mask empty.
        if (o[1] & 0x1E)
            mask.SetByte(1, o[1] >> 1);
        else if (o[1] & 0x21)
            mask.SetByte(1, 0x01);
        break;
    case kPofSAdjective:
    case kPofSArticle:
    case kPofSQuantifier: {
        uint8_t b = o[1] | o[2];
        // The extra article bit 0x10 counts as masculine singular: 0x10 becomes 0x11, and the
        // following 0x0F leaves 0x01.
        if (b & 0x10) b |= 0x01;
        mask.SetByte(1, b & 0x0F);
        break;
    }
    case kPofSPersonalPronoun: {
        // Gender comes from the features, with both bits set when neither gender is given. The
        // plural bits lie two places higher, so a feminine plural is 0x02 << 2 = 0x08 and an
        // unknown gender in the plural is 0x0C.
        uint8_t g = f.Test(kPProFeminine) ? 0x02 : f.Test(kPProMasculine) ? 0x01 : 0x03;
        if (f.Test(kPProPlural)) g = static_cast<uint8_t>(g << 2);
        mask.SetByte(1, g);
        break;
    }
    case kPofSTitle:
        // A title fixes gender but not number: 0x05 is masculine singular and plural, 0x0A the
        // same for feminine, and 0x0F leaves all four open.
        mask.SetByte(1, f.Test(kTitleMasculine) ? 0x05 : f.Test(kTitleFeminine) ? 0x0A : 0x0F);
        break;
    default:
        break;
    }
}

// Builds the four bytes masculine, feminine, neuter and plural with case bits, as kGermanAgreement
// reads them. Masks already in that layout are copied from orig; those of nouns, adjectives and
// quantifiers are rearranged, and personal pronouns are placed by their features.
void AgreementGerman(uint8_t pofs, CMaskVector& mask, const CMaskVector& orig, const TMaskBytes& o,
                     const CFeatureSet& f) {
    mask.Clear();
    switch (pofs) {
    case kPofSNoun: {
        const uint8_t src[3] = {o[1], o[3], o[5]};
        for (int k = 0; k < 3; ++k) {
            uint8_t b = src[k];
            // The undeclined bit adds a genitive and the second dative bit a dative, so that the
            // agreement list sees them: 0x20 becomes 0x24. The original bits stay set.
            if (b & 0x10) b |= 0x08;
            if (b & 0x20) b |= 0x04;
            mask.SetByte(k + 1, b);
        }
        mask.SetByte(4, o[2] | o[4] | o[6]);
        break;
    }
    case kPofSPronoun:
    case kPofSDemonstrative:
    case kPofSArticle:
    case kPofSRelative:
    case kPofSPossessiveAdjective:
    case kPofSInterrogative:
    case kPofSTitle:
        mask = orig;
        break;
    case kPofSVerb:
        // A verb places no limit on gender, number or case here, so all four case bits are set in
        // all four bytes.
        for (int k = 1; k <= 4; ++k)
            mask.SetByte(k, 0x0F);
        break;
    case kPofSAdjective:
    case kPofSQuantifier:
        // Merges weak and strong over the three degrees for one gender or the plural: for k = 2,
        // feminine, the bytes 2, 6, 10, 14, 18 and 22.
        for (int k = 1; k <= 4; ++k)
            mask.SetByte(k, o[k] | o[k + 4] | o[k + 8] | o[k + 12] | o[k + 16] | o[k + 20]);
        break;
    case kPofSPersonalPronoun: {
        // Without a gender feature the pronoun goes to the neuter byte 3; a plural feature
        // overrides the gender and selects byte 4.
        int index = f.Test(kPProFeminine) ? 2 : f.Test(kPProMasculine) ? 1 : 3;
        if (f.Test(kPProPlural)) index = 4;
        // Keeps nominative, accusative and dative (0x01, 0x02, 0x04); a pronoun with the genitive
        // bit alone ends with an empty mask.
        mask.SetByte(index, o[1] & 0x07);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Chooses the lists for one language, indexed by part-of-speech code. Slots not assigned stay
// null, which the query methods treat as fitting no form; an unknown language, such as the 999 of
// the neutral table, leaves all of them null.
void CLangFormTable::Init(int32_t language) {
    for (auto& list : m_lists)
        list = nullptr;
    m_language = static_cast<int16_t>(language);
    switch (language) {
    case LangEnglish:
        m_lists[1] = kEnglishNouns;
        m_lists[3] = kEnglishVerbs;
        m_lists[4] = kEnglishAdjectives;
        m_lists[5] = kEnglishAdverbs;
        m_lists[8] = kEnglishDemonstratives;
        m_lists[9] = kEnglishArticles;
        m_lists[14] = kEnglishPersonalPronouns;
        m_lists[20] = kEnglishQuantifiers;
        break;
    case LangSpanish:
    case LangFrench:
    case LangItalian:
    case LangPortuguese:
        m_lists[1] = kRomanceNouns;
        m_lists[2] = kRomancePronouns;
        m_lists[4] = kRomanceAdjectives;
        m_lists[8] = kRomancePronouns;
        m_lists[9] = kRomanceArticles;
        m_lists[14] = kRomancePersonalPronouns;
        m_lists[20] = kRomanceQuantifiers;
        // French and Italian share a list; Spanish has its own because of byte 10, and Portuguese
        // because of bytes 10 to 13.
        m_lists[3] = language == LangSpanish      ? kSpanishVerbs
                     : language == LangPortuguese ? kPortugueseVerbs
                                                  : kFrenchItalianVerbs;
        break;
    case LangGerman:
        m_lists[1] = kGermanNouns;
        m_lists[2] = kGermanDeclined;
        m_lists[3] = kGermanVerbs;
        m_lists[4] = kGermanAdjectives;
        m_lists[5] = kGermanAdverbs;
        m_lists[8] = kGermanDeclined;
        m_lists[9] = kGermanDeclined;
        m_lists[10] = kGermanDeclined;
        m_lists[12] = kGermanDeclined;
        m_lists[14] = kGermanPersonalPronouns;
        m_lists[20] = kGermanQuantifiers;
        break;
    default:
        break;
    }
}

const TFormEntry* CLangFormTable::PofSList(uint8_t pofs) const {
    // Codes come from dictionary bytes and rules: one beyond the table has no list.
    return pofs < kFormTablePofSCount ? m_lists[pofs] : nullptr;
}

const TFormEntry* CLangFormTable::LangList() const {
    if (m_language == LangEnglish) return kEnglishAgreement;
    if (m_language == LangGerman) return kGermanAgreement;
    if (IsRomance(m_language)) return kRomanceAgreement;
    return nullptr;
}

const TFormEntry* CLangFormTable::CommonList() const {
    return LangList() ? kCommonPerson : nullptr;
}

// Expects the mask in the word's own layout for that part of speech, not one made by AgreementMask
// or PersonMask, since the same byte means different things in each.
bool CLangFormTable::FormFits(uint8_t pofs, uint8_t form, CMaskVector mask) const {
    return ListFits(PofSList(pofs), form, mask);
}

bool CLangFormTable::LangFormFits(uint8_t form, CMaskVector mask) const {
    return ListFits(LangList(), form, mask);
}

// The mask must come from PersonMask. With byte 1 = 0x24 forms 16 and 19 fit and the first and
// second persons do not.
bool CLangFormTable::CommonFormFits(uint8_t form, CMaskVector mask) const {
    return ListFits(CommonList(), form, mask);
}

// The answer tells whether the mask has become empty, that is, whether no reading is left. Without
// a list the mask is not touched and the answer is false, even for a mask that is already zero.
bool CLangFormTable::ClearPofSForm(uint8_t pofs, uint8_t form, CMaskVector& mask) const {
    const TFormEntry* list = PofSList(pofs);
    if (!list) return false;
    ListClear(list, form, mask);
    return mask.IsZero();
}

void CLangFormTable::ClearLangForm(uint8_t form, CMaskVector& mask) const {
    ListClear(LangList(), form, mask);
}

void CLangFormTable::ClearCommonForm(uint8_t form, CMaskVector& mask) const {
    ListClear(CommonList(), form, mask);
}

// Replaces the mask by its agreement layout, so it must be applied once to a word's own mask; a
// second pass would read the result as if it were word bytes. The neutral table leaves the mask
// unchanged.
void CLangFormTable::AgreementMask(uint8_t pofs, CMaskVector& mask,
                                   const CFeatureSet& features) const {
    const CMaskVector orig(mask);
    const TMaskBytes o(orig);
    if (m_language == LangEnglish)
        AgreementEnglish(pofs, mask, o, features);
    else if (IsRomance(m_language))
        AgreementRomance(pofs, mask, orig, o, features);
    else if (m_language == LangGerman)
        AgreementGerman(pofs, mask, orig, o, features);
}

// Replaces the mask by the persons the word can agree with, one bit per person in byte 1 as
// kCommonPerson reads it. English works from the word's bytes and features directly; the other
// languages go through the agreement mask except for verbs and personal pronouns. A language
// without rules gets an empty mask, whereas AgreementMask leaves it alone.
void CLangFormTable::PersonMask(uint8_t pofs, CMaskVector& mask,
                                const CFeatureSet& features) const {
    const CMaskVector orig(mask);
    const TMaskBytes o(orig);
    const CFeatureSet& f = features;
    mask.Clear();
    if (m_language == LangEnglish) {
        switch (pofs) {
        case kPofSNoun:
        case kPofSDemonstrative:
        case kPofSArticle: {
            // These words are third person, so their number alone decides: plural bits 0x0A give
            // 0x20, singular bits 0x05 give 0x04. A word with both gets 0x24.
            uint8_t b = 0;
            if (o[1] & 0x0A) b |= 0x20;
            if (o[1] & 0x05) b |= 0x04;
            if (b) mask.OrMask(1, b);
            break;
        }
        case kPofSPronoun:
            mask.SetByte(1, f.Test(kPronounPlural) ? 0x20 : 0x04);
            break;
        case kPofSVerb:
            // Present and preterite use the person bits of the result, so they are merged as they
            // are. For walks, with byte 2 = 0x04 and byte 3 = 0, this is 0x04.
            mask.SetByte(1, o[2] | o[3]);
            break;
        case kPofSAdjective:
        case kPofSPossessiveAdjective:
        case kPofSInterrogative:
        case kPofSTitle:
        case kPofSQuantifier:
            mask.SetByte(1, 0x24);
            break;
        case kPofSPersonalPronoun: {
            // Number selects one half of the byte, and the person feature then keeps one bit of
            // it: plural 0x38 with second person 0x12 leaves 0x10. Without a person feature all
            // three persons of that number remain.
            uint8_t p = f.Test(kPProPlural) ? 0x38 : 0x07;
            if (f.Test(kPProFirst))
                p &= 0x09;
            else if (f.Test(kPProSecond))
                p &= 0x12;
            else if (f.Test(kPProThird))
                p &= 0x24;
            mask.SetByte(1, p);
            break;
        }
        default:
            break;
        }
        return;
    }
    // The mask is already cleared at this point, so a neutral table answers with no person at all.
    if (!IsRomance(m_language) && m_language != LangGerman) return;
    if (pofs == kPofSVerb) {
        uint8_t b = 0;
        // Starts at 2, because the bits of byte 1 are non-finite forms and not persons. The bytes
        // after it share one person layout, so their union holds the persons found in at least one
        // of them.
        for (int k = 2; k <= 10; ++k)
            b |= o[k];
        mask.SetByte(1, b);
        return;
    }
    if (pofs == kPofSPersonalPronoun) {
        uint8_t p = f.Test(kPProFirst)    ? 0x01
                    : f.Test(kPProSecond) ? 0x02
                    : f.Test(kPProThird)  ? 0x04
                                          : 0x07;
        // Plural persons lie three bits above the singular ones: first person 0x01 becomes 0x08,
        // and 0x07 for an unknown person becomes 0x38.
        if (f.Test(kPProPlural)) p = static_cast<uint8_t>(p << 3);
        mask.SetByte(1, p);
        return;
    }
    // Starts again from orig, since the mask itself has been cleared; AgreementMask then
    // overwrites this copy.
    CMaskVector agreement(orig);
    AgreementMask(pofs, agreement, features);
    const TMaskBytes a(agreement);
    uint8_t b = 0;
    if (m_language == LangGerman) {
        // Byte 4 is the plural, bytes 1 to 3 are the genders of the singular. A case bit in them
        // makes the word third person of that number; which case it is does not matter.
        if (a[4] & 0x0F) b |= 0x20;
        if ((a[1] | a[2] | a[3]) & 0x0F) b |= 0x04;
    } else {
        // In the Romance layout 0x03 are the singular and 0x0C the plural bits, so a mask of 0x05
        // gives both third persons, 0x24.
        if (a[1] & 0x03) b |= 0x04;
        if (a[1] & 0x0C) b |= 0x20;
    }
    if (b) mask.OrMask(1, b);
}

// Turns the five bits stored in byte 1 for an English verb form into the layout of kEnglishVerbs.
// The bits are 0x01 base form, 0x02 third person singular, 0x04 past, 0x08 past participle and
// 0x10 present participle, and several may be set: a stored 0x0C, which suits a form like walked,
// gives byte 3 = 0x3F and byte 1 = 0x02.
void CLangFormTable::ClassifyEnglishVerb(CMaskVector& mask, const CStringDyn& root,
                                         const CStringDyn& form) const {
    const uint8_t stored = static_cast<uint8_t>(mask.GetByte(1));
    mask.Clear();
    // The verb be has more distinct forms than the stored bits can tell apart, so it is decided by
    // the text of the form and the stored byte is ignored. The result 3 of CompareText is taken as
    // a match.
    if (root.CompareText("be", 0) == 3) {
        static const struct {
            const char* form;
            int byteIndex;
            uint8_t bits;
        } kBeForms[] = {{"be", 1, 0x01},  {"am", 2, 0x01},   {"is", 2, 0x04},    {"are", 2, 0x3A},
                        {"was", 3, 0x05}, {"were", 3, 0x3A}, {"being", 1, 0x04}, {"been", 1, 0x02}};
        // The first entry that matches decides; a form not in the table leaves the mask empty. For
        // are, 0x3A is 0x02, 0x08, 0x10 and 0x20 together: second person singular and the whole
        // plural.
        for (const auto& be : kBeForms) {
            if (form.CompareText(be.form, 0) == 3) {
                mask.OrMask(be.byteIndex, be.bits);
                break;
            }
        }
        return;
    }
    if (stored & 0x01) {
        mask.OrMask(1, 0x01);
        // The base form serves in the present for all persons but the third singular: 0x3F without
        // 0x04 is 0x3B.
        mask.OrMask(2, 0x3B);
    }
    if (stored & 0x02) mask.OrMask(2, 0x04);
    // Past forms of verbs other than be do not vary by person, so all six person bits are set.
    if (stored & 0x04) mask.OrMask(3, 0x3F);
    if (stored & 0x08) mask.OrMask(1, 0x02);
    if (stored & 0x10) mask.OrMask(1, 0x04);
}

// Goes through the name table in its order, not in the order of the mask's bits, and joins the
// names of the forms that fit. An English verb with byte 1 = 0x02 and byte 3 = 0x3F gives
// "Preterite, Past Participle".
CStringDyn CLangFormTable::FormNames(uint8_t pofs, const CMaskVector& mask) const {
    CStringDyn names;
    // The closing row of kFormNames has language 0, which stops the loop before its null text
    // could be used.
    for (const TFormName* row = kFormNames; row->language != 0; ++row) {
        if (row->language != m_language || row->pofs != pofs) continue;
        if (FormFits(pofs, static_cast<uint8_t>(row->form), mask)) {
            names.Append(CStringDyn(row->text));
            names.Append(CStringDyn(", "));
        }
    }
    names.DropRight(2);
    return names;
}

namespace {

struct TFormTables {
    CLangFormTable tables[7];
    TFormTables() {
        // The six languages, then the neutral table.
        const int32_t languages[7] = {LangEnglish, LangSpanish,    LangGerman, LangItalian,
                                      LangFrench,  LangPortuguese, 999};
        for (int i = 0; i < 7; ++i)
            tables[i].Init(languages[i]);
    }
};

const TFormTables& FormTables() {
    // Each thread its own: the forms are counted text that callers copy.
    static thread_local const TFormTables tables;
    return tables;
}

} // namespace

void InitLangFormTables() {
    (void)FormTables();
}

// The first six tables are searched by language; whatever is not found gets table 6, in which no
// form fits, so callers need no null check.
const CLangFormTable& GetLangFormTable(int32_t language) {
    const TFormTables& all = FormTables();
    for (int i = 0; i < 6; ++i) {
        if (all.tables[i].Language() == language) return all.tables[i];
    }
    return all.tables[6];
}

const TFormName* FormNameTable() {
    return kFormNames;
}

int FormNameCount() {
    return static_cast<int>(sizeof kFormNames / sizeof kFormNames[0]) - 1;
}

// Part of speech and form are both plain 8-bit codes, so exchanging them would compile without a
// complaint and test the wrong list.
bool FitsPofSForm(const CMaskVector& mask, uint8_t pofs, uint8_t form, int32_t language) {
    return GetLangFormTable(language).FormFits(pofs, form, mask);
}

// The mask must have been through MakeAgreementMask for the same language, as the layouts differ
// between languages.
bool FitsLangForm(const CMaskVector& mask, uint8_t form, int32_t language) {
    return GetLangFormTable(language).LangFormFits(form, mask);
}

bool FitsCommonForm(const CMaskVector& mask, uint8_t form, int32_t language) {
    return GetLangFormTable(language).CommonFormFits(form, mask);
}

bool ClearPofSForm(CMaskVector& mask, uint8_t pofs, uint8_t form, int32_t language) {
    return GetLangFormTable(language).ClearPofSForm(pofs, form, mask);
}

void ClearLangForm(CMaskVector& mask, uint8_t form, int32_t language) {
    GetLangFormTable(language).ClearLangForm(form, mask);
}

void ClearCommonForm(CMaskVector& mask, uint8_t form, int32_t language) {
    GetLangFormTable(language).ClearCommonForm(form, mask);
}

// When both derived masks are wanted, each needs its own copy of the word's mask, because this
// function and MakePersonMask both overwrite what they are given.
void MakeAgreementMask(CMaskVector& mask, int32_t language, uint8_t pofs,
                       const CFeatureSet& features) {
    GetLangFormTable(language).AgreementMask(pofs, mask, features);
}

void MakePersonMask(CMaskVector& mask, int32_t language, uint8_t pofs,
                    const CFeatureSet& features) {
    GetLangFormTable(language).PersonMask(pofs, mask, features);
}

void ClassifyEnglishVerb(CMaskVector& mask, const CStringDyn& root, const CStringDyn& form) {
    GetLangFormTable(LangEnglish).ClassifyEnglishVerb(mask, root, form);
}

CStringDyn FormNames(const CMaskVector& mask, uint8_t pofs, int32_t language) {
    return GetLangFormTable(language).FormNames(pofs, mask);
}

// Opens bytes that a language's lists read for a part of speech by setting them to 0xFF, so that
// the forms tested there fit. Combinations not named below, and other languages, get the mask as
// it was constructed from 0.
CMorphMask DefaultMorphMask(int32_t language, uint8_t pofs) {
    CMorphMask mask(0);
    auto fill = [&mask](int first, int last) {
        for (int i = first; i <= last; ++i)
            mask.SetByte(i, 0xFF);
    };
    if (language == LangEnglish) {
        switch (pofs) {
        case kPofSNoun:
            fill(1, 2);
            break;
        case kPofSVerb:
            fill(1, 3);
            break;
        case kPofSAdjective:
        case kPofSAdverb:
            // 0x01 alone is the form without comparison (34); with 0xFF the word would also pass
            // as comparative and superlative.
            mask.SetByte(1, 0x01);
            break;
        case kPofSDemonstrative:
        case kPofSArticle:
        case kPofSPersonalPronoun:
        case kPofSQuantifier:
            fill(1, 1);
            break;
        default:
            break;
        }
    } else if (language == LangGerman) {
        switch (pofs) {
        case kPofSNoun:
            fill(1, 6);
            break;
        case kPofSPronoun:
        case kPofSDemonstrative:
        case kPofSArticle:
        case kPofSRelative:
        case kPofSPossessiveAdjective:
        case kPofSQuantifier:
            // One byte for each gender and one for the plural; for a quantifier these are the weak
            // bytes, and the strong bytes 5 to 8 are not opened.
            fill(1, 4);
            break;
        case kPofSVerb:
            fill(1, 9);
            break;
        case kPofSAdjective:
            // Weak and strong declension of the positive; leaving bytes 9 to 24 out keeps
            // comparative and superlative from fitting.
            fill(1, 8);
            break;
        case kPofSPersonalPronoun:
            fill(1, 1);
            break;
        default:
            break;
        }
    } else if (IsRomance(language)) {
        switch (pofs) {
        case kPofSNoun:
        case kPofSAdjective:
        case kPofSDemonstrative:
        case kPofSArticle:
        case kPofSQuantifier:
            // Byte 1 has room for all gender and number bits, so opening it is enough even where
            // the lists also test byte 2.
            fill(1, 1);
            break;
        case kPofSVerb:
            fill(1, 9);
            break;
        default:
            break;
        }
    }
    return mask;
}

// True when no character lies outside 0 to 9, so a sign, a blank or a decimal point gives false
// and an empty text gives true.
bool IsDigitText(const CStringDyn& text) {
    const char* p = reinterpret_cast<const char*>(text.Data());
    for (uint16_t i = 0; i < text.Length(); ++i) {
        // As signed values the bytes from 0x80 up are negative and fail the first comparison,
        // whatever the sign of plain char.
        const signed char c = static_cast<signed char>(p[i]);
        if (c < '0' || c > '9') return false;
    }
    return true;
}
