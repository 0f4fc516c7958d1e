#include "lang/LangFormTable.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"

namespace {

bool IsRomance(int32_t language) {
    return language == LangSpanish || language == LangFrench || language == LangItalian ||
           language == LangPortuguese;
}

// Shorthands for the lists below: A(f) always fits, N(f, m) tests the bits m
// in every byte from 1 on, kEnd ends a list.
constexpr TFormEntry A(uint8_t form) {
    return {form, kFormAlways, kFormAlways};
}
constexpr TFormEntry N(uint8_t form, uint8_t mask) {
    return {form, kFormAnyByte, mask};
}
constexpr TFormEntry kEnd = {0, 0, 0};

// English.
constexpr TFormEntry kEnglishNouns[] = {{2, 1, 0x05},  {1, 1, 0x0A}, {3, 1, 0x0C}, {16, 0, 0x05},
                                        {19, 0, 0x0A}, A(0),         A(4),         A(5),
                                        {6, 1, 0x0C},  kEnd};

constexpr TFormEntry kEnglishVerbs[] = {
    {23, 1, 0x01}, {14, 2, 0x01}, {14, 3, 0x01}, {17, 2, 0x08}, {17, 3, 0x08}, {15, 2, 0x02},
    {15, 3, 0x02}, {18, 2, 0x10}, {18, 3, 0x10}, {16, 2, 0x04}, {16, 3, 0x04}, {19, 2, 0x20},
    {19, 3, 0x20}, {27, 3, 0xFF}, {20, 1, 0x02}, {21, 1, 0x04}, {28, 2, 0xFF}, {22, 1, 0x04},
    A(1),          A(2),          A(0),          A(4),          A(5),          kEnd};

constexpr TFormEntry kEnglishAdjectives[] = {{34, 1, 0x01}, {35, 1, 0x02}, {36, 1, 0x04}, A(1),
                                             A(2),          A(0),          A(4),          A(5),
                                             A(6),          A(16),         A(19),         kEnd};

constexpr TFormEntry kEnglishAdverbs[] = {{34, 1, 0x01}, {35, 1, 0x02}, {36, 1, 0x04}, kEnd};

constexpr TFormEntry kEnglishDemonstratives[] = {{2, 1, 0x01}, {1, 1, 0x02},  A(0),          A(4),
                                                 A(5),         {16, 1, 0x01}, {19, 1, 0x02}, kEnd};

constexpr TFormEntry kEnglishArticles[] = {{2, 1, 0x01}, {1, 1, 0x02}, {16, 0, 0x01}, {19, 0, 0x02},
                                           A(0),         A(4),         A(5),          kEnd};

constexpr TFormEntry kEnglishPersonalPronouns[] = {
    {0, 1, 0x01}, {8, 1, 0x01}, {9, 1, 0x02}, {13, 1, 0x08}, {0, 1, 0x01},
    {4, 1, 0x02}, {5, 1, 0x08}, A(14),        A(15),         A(16),
    A(14),        A(17),        A(18),        A(19),         kEnd};

constexpr TFormEntry kEnglishQuantifiers[] = {{2, 1, 0x01},  {1, 1, 0x02},  {40, 1, 0x04},
                                              A(0),          A(4),          A(5),
                                              {16, 1, 0x01}, {19, 1, 0x02}, kEnd};

// Spanish, French, Italian and Portuguese: shared lists, then the verbs.
constexpr TFormEntry kRomanceNouns[] = {{2, 1, 0x03},  {2, 2, 0x03},  {1, 1, 0x0C},  {1, 2, 0x0C},
                                        {38, 1, 0x05}, {39, 1, 0x0A}, {38, 2, 0x05}, {39, 2, 0x0A},
                                        {16, 1, 0x03}, {16, 2, 0x03}, {19, 1, 0x0C}, {19, 2, 0x0C},
                                        A(0),          A(4),          A(5),          kEnd};

constexpr TFormEntry kRomancePronouns[] = {
    {1, 1, 0x0C},  {2, 1, 0x03},  {38, 1, 0x05}, {39, 1, 0x0A}, {16, 1, 0x03}, {16, 2, 0x03},
    {19, 1, 0x0C}, {19, 2, 0x0C}, A(0),          A(4),          A(5),          kEnd};

constexpr TFormEntry kRomanceAdjectives[] = {
    {1, 1, 0x0C},  {1, 2, 0x0C},  {2, 1, 0x03},  {2, 2, 0x03},  {38, 1, 0x05}, {39, 1, 0x0A},
    {38, 2, 0x05}, {39, 2, 0x0A}, {16, 1, 0x03}, {16, 2, 0x03}, {19, 1, 0x0C}, {19, 2, 0x0C},
    A(0),          A(4),          A(5),          kEnd};

constexpr TFormEntry kRomanceArticles[] = {
    {2, 1, 0x13},  {1, 1, 0x0C},  {38, 1, 0x15}, {39, 1, 0x0A}, {2, 2, 0x13},  {1, 2, 0x0C},
    {38, 2, 0x15}, {39, 2, 0x0A}, {16, 1, 0x13}, {16, 2, 0x13}, {19, 1, 0x0C}, {19, 2, 0x0C},
    A(0),          A(4),          A(5),          kEnd};

constexpr TFormEntry kRomancePersonalPronouns[] = {
    {8, 1, 0x01}, {0, 1, 0x01}, {12, 1, 0x12}, {12, 2, 0x12}, {41, 1, 0x04}, {41, 2, 0x04},
    {9, 1, 0x16}, {9, 2, 0x16}, {13, 1, 0x20}, {11, 1, 0x08}, {4, 1, 0x12},  {4, 2, 0x12},
    {5, 1, 0x04}, {5, 2, 0x04}, A(14),         A(15),         A(16),         A(14),
    A(17),        A(18),        kEnd};

constexpr TFormEntry kRomanceQuantifiers[] = {
    {2, 1, 0x03},  {1, 1, 0x0C},  {38, 1, 0x05}, {39, 1, 0x0A}, {16, 1, 0x03}, {16, 2, 0x03},
    {19, 1, 0x0C}, {19, 2, 0x0C}, A(0),          A(4),          A(5),          kEnd};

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
constexpr TFormEntry kGermanNouns[] = {
    {38, 1, 0xFF}, {39, 3, 0xFF}, {43, 5, 0xFF}, {38, 2, 0xFF}, {39, 4, 0xFF}, {43, 6, 0xFF},
    {2, 1, 0xFF},  {2, 3, 0xFF},  {2, 5, 0xFF},  {1, 2, 0xFF},  {1, 4, 0xFF},  {1, 6, 0xFF},
    {3, 1, 0x08},  {3, 2, 0x08},  N(0, 0x01),    N(4, 0x02),    N(5, 0x24),    N(6, 0x18),
    N(7, 0x10),    {44, 1, 0x01}, {45, 1, 0x02}, {46, 1, 0x04}, {47, 1, 0x08}, {48, 3, 0x01},
    {49, 3, 0x02}, {50, 3, 0x04}, {51, 3, 0x08}, {52, 5, 0x01}, {53, 5, 0x02}, {54, 5, 0x04},
    {55, 5, 0x08}, {56, 2, 0x01}, {57, 2, 0x02}, {58, 2, 0x04}, {59, 2, 0x08}, {56, 4, 0x01},
    {57, 4, 0x02}, {58, 4, 0x04}, {59, 4, 0x08}, {56, 6, 0x01}, {57, 6, 0x02}, {58, 6, 0x04},
    {59, 6, 0x08}, {16, 1, 0xFF}, {16, 3, 0xFF}, {16, 5, 0xFF}, {19, 2, 0xFF}, {19, 4, 0xFF},
    {19, 6, 0xFF}, kEnd};

// The declined German pronouns (pronouns, relatives and possessives): one
// mask byte per gender and one for the plural, one bit per case.
enum : uint8_t { kMasculineByte = 1, kFeminineByte = 2, kNeuterByte = 3, kPluralByte = 4 };
enum : uint8_t {
    kNominativeBit = 0x01,
    kAccusativeBit = 0x02,
    kDativeBit = 0x04,
    kGenitiveBit = 0x08,
    kEveryCase = 0xFF,
};
// The rule language's form codes these lists name.
enum : uint8_t {
    kFormNominative = 0,
    kFormPlural = 1,
    kFormSingular = 2,
    kFormAccusative = 4,
    kFormDative = 5,
    kFormGenitive = 6,
    kFormThirdSingular = 16,
    kFormThirdPlural = 19,
    kFormMasculine = 38,
    kFormFeminine = 39,
    kFormNeuter = 43,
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
};

constexpr TFormEntry kGermanDeclinedPronouns[] = {
    N(kFormNominative, kNominativeBit),
    N(kFormAccusative, kAccusativeBit),
    N(kFormDative, kDativeBit),
    N(kFormGenitive, kGenitiveBit),
    {kFormMasculine, kMasculineByte, kEveryCase},
    {kFormFeminine, kFeminineByte, kEveryCase},
    {kFormNeuter, kNeuterByte, kEveryCase},
    {kFormSingular, kMasculineByte, kEveryCase},
    {kFormSingular, kFeminineByte, kEveryCase},
    {kFormSingular, kNeuterByte, kEveryCase},
    {kFormPlural, kPluralByte, kEveryCase},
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
    {kFormThirdSingular, kMasculineByte, kEveryCase},
    {kFormThirdSingular, kFeminineByte, kEveryCase},
    {kFormThirdSingular, kNeuterByte, kEveryCase},
    {kFormThirdPlural, kPluralByte, kEveryCase},
    kEnd};

constexpr TFormEntry kGermanVerbs[] = {
    {23, 1, 0x01}, {20, 1, 0x02}, {21, 1, 0x04}, {22, 1, 0x04}, {42, 5, 0xFF}, {42, 4, 0xFF},
    {32, 4, 0xFF}, {32, 3, 0xFF}, {33, 2, 0xFF}, {33, 3, 0xFF}, {33, 4, 0xFF}, {33, 5, 0xFF},
    {33, 6, 0xFF}, {33, 7, 0xFF}, {33, 8, 0xFF}, {28, 2, 0xFF}, {30, 3, 0xFF}, {31, 4, 0xFF},
    {26, 5, 0xFF}, {29, 6, 0xFF}, {14, 2, 0x01}, {17, 2, 0x08}, {15, 2, 0x02}, {18, 2, 0x10},
    {16, 2, 0x04}, {19, 2, 0x20}, {14, 3, 0x01}, {17, 3, 0x08}, {15, 3, 0x02}, {18, 3, 0x10},
    {16, 3, 0x04}, {19, 3, 0x20}, {14, 4, 0x01}, {17, 4, 0x08}, {15, 4, 0x02}, {18, 4, 0x10},
    {16, 4, 0x04}, {19, 4, 0x20}, {14, 5, 0x01}, {17, 5, 0x08}, {15, 5, 0x02}, {18, 5, 0x10},
    {16, 5, 0x04}, {19, 5, 0x20}, {14, 6, 0x08}, {15, 6, 0x02}, {18, 6, 0x10}, A(1),
    A(2),          A(0),          A(4),          A(5),          A(6),          A(38),
    A(39),         A(43),         kEnd};

constexpr TFormEntry kGermanAdjectives[] = {
    {38, 1, 0xFF},  {38, 5, 0xFF},  {38, 9, 0xFF},  {38, 13, 0xFF},
    {38, 17, 0xFF}, {38, 21, 0xFF}, {39, 2, 0xFF},  {39, 6, 0xFF},
    {39, 10, 0xFF}, {39, 14, 0xFF}, {39, 18, 0xFF}, {39, 22, 0xFF},
    {43, 3, 0xFF},  {43, 7, 0xFF},  {43, 11, 0xFF}, {43, 15, 0xFF},
    {43, 19, 0xFF}, {43, 23, 0xFF}, N(0, 0x01),     N(4, 0x02),
    N(5, 0x04),     N(6, 0x08),     N(7, 0x10),     {2, 1, 0xFF},
    {2, 2, 0xFF},   {2, 3, 0xFF},   {1, 4, 0xFF},   {2, 5, 0xFF},
    {2, 6, 0xFF},   {2, 7, 0xFF},   {1, 8, 0xFF},   {2, 9, 0xFF},
    {2, 10, 0xFF},  {2, 11, 0xFF},  {1, 12, 0xFF},  {2, 13, 0xFF},
    {2, 14, 0xFF},  {2, 15, 0xFF},  {1, 16, 0xFF},  {2, 17, 0xFF},
    {2, 18, 0xFF},  {2, 19, 0xFF},  {1, 20, 0xFF},  {2, 21, 0xFF},
    {2, 22, 0xFF},  {2, 23, 0xFF},  {1, 24, 0xFF},  {34, 1, 0xFF},
    {34, 2, 0xFF},  {34, 3, 0xFF},  {34, 4, 0xFF},  {34, 5, 0xFF},
    {34, 6, 0xFF},  {34, 7, 0xFF},  {34, 8, 0xFF},  {35, 9, 0xFF},
    {35, 10, 0xFF}, {35, 11, 0xFF}, {35, 12, 0xFF}, {35, 13, 0xFF},
    {35, 14, 0xFF}, {35, 15, 0xFF}, {35, 16, 0xFF}, {36, 17, 0xFF},
    {36, 18, 0xFF}, {36, 19, 0xFF}, {36, 20, 0xFF}, {36, 21, 0xFF},
    {36, 22, 0xFF}, {36, 23, 0xFF}, {36, 24, 0xFF}, {65, 1, 0xFF},
    {65, 2, 0xFF},  {65, 3, 0xFF},  {65, 4, 0xFF},  {65, 9, 0xFF},
    {65, 10, 0xFF}, {65, 11, 0xFF}, {65, 12, 0xFF}, {65, 17, 0xFF},
    {65, 18, 0xFF}, {65, 19, 0xFF}, {65, 20, 0xFF}, {64, 5, 0xFF},
    {64, 6, 0xFF},  {64, 7, 0xFF},  {64, 8, 0xFF},  {64, 13, 0xFF},
    {64, 14, 0xFF}, {64, 15, 0xFF}, {64, 16, 0xFF}, {64, 21, 0xFF},
    {64, 22, 0xFF}, {64, 23, 0xFF}, {64, 24, 0xFF}, {44, 1, 0x01},
    {45, 1, 0x02},  {46, 1, 0x04},  {47, 1, 0x08},  {48, 2, 0x01},
    {49, 2, 0x02},  {50, 2, 0x04},  {51, 2, 0x08},  {52, 3, 0x01},
    {53, 3, 0x02},  {54, 3, 0x04},  {55, 3, 0x08},  {56, 4, 0x01},
    {57, 4, 0x02},  {58, 4, 0x04},  {59, 4, 0x08},  {44, 5, 0x01},
    {45, 5, 0x02},  {46, 5, 0x04},  {47, 5, 0x08},  {48, 6, 0x01},
    {49, 6, 0x02},  {50, 6, 0x04},  {51, 6, 0x08},  {52, 7, 0x01},
    {53, 7, 0x02},  {54, 7, 0x04},  {55, 7, 0x08},  {56, 8, 0x01},
    {57, 8, 0x02},  {58, 8, 0x04},  {59, 8, 0x08},  {16, 1, 0xFF},
    {16, 2, 0xFF},  {16, 3, 0xFF},  {19, 4, 0xFF},  {16, 5, 0xFF},
    {16, 6, 0xFF},  {16, 7, 0xFF},  {19, 8, 0xFF},  {16, 9, 0xFF},
    {16, 10, 0xFF}, {16, 11, 0xFF}, {19, 12, 0xFF}, {16, 13, 0xFF},
    {16, 14, 0xFF}, {16, 15, 0xFF}, {19, 16, 0xFF}, {16, 17, 0xFF},
    {16, 18, 0xFF}, {16, 19, 0xFF}, {19, 20, 0xFF}, {16, 21, 0xFF},
    {16, 22, 0xFF}, {16, 23, 0xFF}, {19, 24, 0xFF}, kEnd};

constexpr TFormEntry kGermanAdverbs[] = {{35, 1, 0x02}, {36, 1, 0x04}, kEnd};

constexpr TFormEntry kGermanDemonstratives[] = {
    {38, 1, 0xFF}, {39, 2, 0xFF}, {43, 3, 0xFF}, N(0, 0x01),    N(4, 0x02),    N(5, 0x04),
    N(6, 0x08),    {2, 1, 0xFF},  {2, 2, 0xFF},  {2, 3, 0xFF},  {1, 4, 0xFF},  {16, 1, 0xFF},
    {16, 2, 0xFF}, {16, 3, 0xFF}, {19, 4, 0xFF}, {44, 1, 0x01}, {45, 1, 0x02}, {46, 1, 0x04},
    {47, 1, 0x08}, {48, 2, 0x01}, {49, 2, 0x02}, {50, 2, 0x04}, {51, 2, 0x08}, {52, 3, 0x01},
    {53, 3, 0x02}, {54, 3, 0x04}, {55, 3, 0x08}, {56, 4, 0x01}, {57, 4, 0x02}, {58, 4, 0x04},
    {59, 4, 0x08}, kEnd};

constexpr TFormEntry kGermanArticles[] = {
    {38, 1, 0xFF}, {39, 2, 0xFF}, {43, 3, 0xFF}, {2, 1, 0xFF},  {2, 2, 0xFF},  {2, 3, 0xFF},
    {1, 4, 0xFF},  N(0, 0x01),    N(4, 0x02),    N(5, 0x04),    N(6, 0x08),    {44, 1, 0x01},
    {45, 1, 0x02}, {46, 1, 0x04}, {47, 1, 0x08}, {48, 2, 0x01}, {49, 2, 0x02}, {50, 2, 0x04},
    {51, 2, 0x08}, {52, 3, 0x01}, {53, 3, 0x02}, {54, 3, 0x04}, {55, 3, 0x08}, {56, 4, 0x01},
    {57, 4, 0x02}, {58, 4, 0x04}, {59, 4, 0x08}, {16, 1, 0xFF}, {16, 2, 0xFF}, {16, 3, 0xFF},
    {19, 4, 0xFF}, kEnd};

constexpr TFormEntry kGermanPersonalPronouns[] = {
    N(8, 0x01), N(9, 0x02), N(12, 0x02), N(9, 0x04), N(41, 0x04), N(11, 0x08), N(0, 0x01),
    N(4, 0x02), N(5, 0x04), N(6, 0x08),  N(7, 0x10), A(14),       A(15),       A(16),
    A(14),      A(17),      A(18),       A(38),      A(39),       A(43),       kEnd};

constexpr TFormEntry kGermanQuantifiers[] = {
    {38, 1, 0xFF}, {39, 2, 0xFF}, {43, 3, 0xFF}, {38, 5, 0xFF}, {39, 6, 0xFF}, {43, 7, 0xFF},
    {2, 1, 0xFF},  {2, 2, 0xFF},  {2, 3, 0xFF},  {1, 4, 0xFF},  {2, 5, 0xFF},  {2, 6, 0xFF},
    {2, 7, 0xFF},  {1, 8, 0xFF},  {16, 1, 0xFF}, {16, 2, 0xFF}, {16, 3, 0xFF}, {19, 4, 0xFF},
    {16, 5, 0xFF}, {16, 6, 0xFF}, {16, 7, 0xFF}, {19, 8, 0xFF}, {44, 1, 0x01}, {45, 1, 0x02},
    {46, 1, 0x04}, {47, 1, 0x08}, {48, 2, 0x01}, {49, 2, 0x02}, {50, 2, 0x04}, {51, 2, 0x08},
    {52, 3, 0x01}, {53, 3, 0x02}, {54, 3, 0x04}, {55, 3, 0x08}, {56, 4, 0x01}, {57, 4, 0x02},
    {58, 4, 0x04}, {59, 4, 0x08}, {44, 5, 0x01}, {45, 5, 0x02}, {46, 5, 0x04}, {47, 5, 0x08},
    {48, 6, 0x01}, {49, 6, 0x02}, {50, 6, 0x04}, {51, 6, 0x08}, {52, 7, 0x01}, {53, 7, 0x02},
    {54, 7, 0x04}, {55, 7, 0x08}, {56, 8, 0x01}, {57, 8, 0x02}, {58, 8, 0x04}, {59, 8, 0x08},
    N(0, 0x01),    N(4, 0x02),    N(5, 0x04),    N(6, 0x08),    N(7, 0x10),    kEnd};

// The agreement-mask lists of each language, and the person-mask list of all.
constexpr TFormEntry kEnglishAgreement[] = {{2, 1, 0x01}, {1, 1, 0x02}, kEnd};

constexpr TFormEntry kRomanceAgreement[] = {
    {2, 1, 0x03}, {1, 1, 0x0C}, {38, 1, 0x05}, {39, 1, 0x0A}, kEnd};

constexpr TFormEntry kGermanAgreement[] = {
    {2, 1, 0xFF},  {2, 2, 0xFF},  {2, 3, 0xFF},  {1, 4, 0xFF},  {38, 1, 0xFF}, {39, 2, 0xFF},
    {43, 3, 0xFF}, N(0, 0x01),    N(4, 0x02),    N(5, 0x04),    N(6, 0x08),    {44, 1, 0x01},
    {45, 1, 0x02}, {46, 1, 0x04}, {47, 1, 0x08}, {48, 2, 0x01}, {49, 2, 0x02}, {50, 2, 0x04},
    {51, 2, 0x08}, {52, 3, 0x01}, {53, 3, 0x02}, {54, 3, 0x04}, {55, 3, 0x08}, {56, 4, 0x01},
    {57, 4, 0x02}, {58, 4, 0x04}, {59, 4, 0x08}, kEnd};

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

bool ListFits(const TFormEntry* list, uint8_t form, const CMaskVector& mask) {
    if (!list) return false;
    for (const TFormEntry* e = list; !IsEnd(*e); ++e) {
        if (e->form == form && EntryFits(*e, mask)) return true;
    }
    return false;
}

void ListClear(const TFormEntry* list, uint8_t form, CMaskVector& mask) {
    if (!list) return;
    for (const TFormEntry* e = list; !IsEnd(*e); ++e) {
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
    uint8_t b[25] = {};
    explicit TMaskBytes(const CMaskVector& mask) {
        for (int i = 0; i < 25; ++i)
            b[i] = static_cast<uint8_t>(mask.GetByte(i));
    }
    uint8_t operator[](int i) const { return b[i]; }
};

void AgreementEnglish(uint8_t pofs, CMaskVector& mask, const TMaskBytes& o, const CFeatureSet& f) {
    switch (pofs) {
    case kPofSNoun:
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
        mask.SetByte(1, 0x03);
        break;
    case kPofSDemonstrative:
    case kPofSArticle:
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

void AgreementRomance(uint8_t pofs, CMaskVector& mask, const CMaskVector& orig, const TMaskBytes& o,
                      const CFeatureSet& f) {
    mask.Clear();
    switch (pofs) {
    case kPofSNoun:
    case kPofSPossessiveAdjective:
        mask.SetByte(1, o[1] | o[2]);
        break;
    case kPofSPronoun:
    case kPofSDemonstrative:
    case kPofSRelative:
    case kPofSInterrogative:
        mask = orig;
        break;
    case kPofSVerb:
        if (o[1] & 0x1E)
            mask.SetByte(1, o[1] >> 1);
        else if (o[1] & 0x21)
            mask.SetByte(1, 0x01);
        break;
    case kPofSAdjective:
    case kPofSArticle:
    case kPofSQuantifier: {
        uint8_t b = o[1] | o[2];
        if (b & 0x10) b |= 0x01;
        mask.SetByte(1, b & 0x0F);
        break;
    }
    case kPofSPersonalPronoun: {
        uint8_t g = f.Test(kPProFeminine) ? 0x02 : f.Test(kPProMasculine) ? 0x01 : 0x03;
        if (f.Test(kPProPlural)) g = static_cast<uint8_t>(g << 2);
        mask.SetByte(1, g);
        break;
    }
    case kPofSTitle:
        mask.SetByte(1, f.Test(kTitleMasculine) ? 0x05 : f.Test(kTitleFeminine) ? 0x0A : 0x0F);
        break;
    default:
        break;
    }
}

void AgreementGerman(uint8_t pofs, CMaskVector& mask, const CMaskVector& orig, const TMaskBytes& o,
                     const CFeatureSet& f) {
    mask.Clear();
    switch (pofs) {
    case kPofSNoun: {
        const uint8_t src[3] = {o[1], o[3], o[5]};
        for (int k = 0; k < 3; ++k) {
            uint8_t b = src[k];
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
        for (int k = 1; k <= 4; ++k)
            mask.SetByte(k, 0x0F);
        break;
    case kPofSAdjective:
    case kPofSQuantifier:
        for (int k = 1; k <= 4; ++k)
            mask.SetByte(k, o[k] | o[k + 4] | o[k + 8] | o[k + 12] | o[k + 16] | o[k + 20]);
        break;
    case kPofSPersonalPronoun: {
        int index = f.Test(kPProFeminine) ? 2 : f.Test(kPProMasculine) ? 1 : 3;
        if (f.Test(kPProPlural)) index = 4;
        mask.SetByte(index, o[1] & 0x07);
        break;
    }
    default:
        break;
    }
}

} // namespace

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
        m_lists[3] = language == LangSpanish      ? kSpanishVerbs
                     : language == LangPortuguese ? kPortugueseVerbs
                                                  : kFrenchItalianVerbs;
        break;
    case LangGerman:
        m_lists[1] = kGermanNouns;
        m_lists[2] = kGermanDeclinedPronouns;
        m_lists[3] = kGermanVerbs;
        m_lists[4] = kGermanAdjectives;
        m_lists[5] = kGermanAdverbs;
        m_lists[8] = kGermanDemonstratives;
        m_lists[9] = kGermanArticles;
        m_lists[10] = kGermanDeclinedPronouns;
        m_lists[12] = kGermanDeclinedPronouns;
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

bool CLangFormTable::FormFits(uint8_t pofs, uint8_t form, CMaskVector mask) const {
    return ListFits(PofSList(pofs), form, mask);
}

bool CLangFormTable::LangFormFits(uint8_t form, CMaskVector mask) const {
    return ListFits(LangList(), form, mask);
}

bool CLangFormTable::CommonFormFits(uint8_t form, CMaskVector mask) const {
    return ListFits(CommonList(), form, mask);
}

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
    if (!IsRomance(m_language) && m_language != LangGerman) return;
    if (pofs == kPofSVerb) {
        uint8_t b = 0;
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
        if (f.Test(kPProPlural)) p = static_cast<uint8_t>(p << 3);
        mask.SetByte(1, p);
        return;
    }
    CMaskVector agreement(orig);
    AgreementMask(pofs, agreement, features);
    const TMaskBytes a(agreement);
    uint8_t b = 0;
    if (m_language == LangGerman) {
        if (a[4] & 0x0F) b |= 0x20;
        if ((a[1] | a[2] | a[3]) & 0x0F) b |= 0x04;
    } else {
        if (a[1] & 0x03) b |= 0x04;
        if (a[1] & 0x0C) b |= 0x20;
    }
    if (b) mask.OrMask(1, b);
}

void CLangFormTable::ClassifyEnglishVerb(CMaskVector& mask, const CStringDyn& root,
                                         const CStringDyn& form) const {
    const uint8_t stored = static_cast<uint8_t>(mask.GetByte(1));
    mask.Clear();
    if (root.CompareText("be", 0) == 3) {
        static const struct {
            const char* form;
            int byteIndex;
            uint8_t bits;
        } kBeForms[] = {{"be", 1, 0x01},  {"am", 2, 0x01},   {"is", 2, 0x04},    {"are", 2, 0x3A},
                        {"was", 3, 0x05}, {"were", 3, 0x3A}, {"being", 1, 0x04}, {"been", 1, 0x02}};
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
        mask.OrMask(2, 0x3B);
    }
    if (stored & 0x02) mask.OrMask(2, 0x04);
    if (stored & 0x04) mask.OrMask(3, 0x3F);
    if (stored & 0x08) mask.OrMask(1, 0x02);
    if (stored & 0x10) mask.OrMask(1, 0x04);
}

CStringDyn CLangFormTable::FormNames(uint8_t pofs, const CMaskVector& mask) const {
    CStringDyn names;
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
    static const TFormTables tables;
    return tables;
}

} // namespace

void InitLangFormTables() {
    (void)FormTables();
}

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

bool FitsPofSForm(const CMaskVector& mask, uint8_t pofs, uint8_t form, int32_t language) {
    return GetLangFormTable(language).FormFits(pofs, form, mask);
}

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
            fill(1, 4);
            break;
        case kPofSVerb:
            fill(1, 9);
            break;
        case kPofSAdjective:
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

bool IsDigitText(const CStringDyn& text) {
    const char* p = reinterpret_cast<const char*>(text.Data());
    for (uint16_t i = 0; i < text.Length(); ++i) {
        const signed char c = static_cast<signed char>(p[i]);
        if (c < '0' || c > '9') return false;
    }
    return true;
}
