/*
 * Checks Italian verb groups built with the italian.txt tables: clitic pronouns before or behind
 * the verb, auxiliaries, participles, modal verbs and negation. Each case gives a verb, its class
 * and the attributes of verb, subject and objects, and the text that the module returns is
 * compared as a whole. Two further tests take single steps on their own: joining pronouns to a
 * verb form, and turning a reflexive infinitive into the plain one.
 */
#include "langmods/ItalianModule.h"

#include <gtest/gtest.h>

#include "GenerationFixture.h"
#include "RomanceFixture.h"
#include "langmods/GenerationVocabulary.h"

using namespace qztest;
using namespace gen;

namespace {

// These numbers must agree with the verb classes of italian.txt, since they choose the endings.
// The class of parlare serves lavare as well.
constexpr uint8_t kClassParlare = 1;
constexpr uint8_t kClassVenire = 21;
constexpr uint8_t kClassFare = 73;
constexpr uint8_t kClassDire = 22;
constexpr uint8_t kClassDare = 23;
// Given to venire alone, whose perfect is expected with essere ("sono venute") where parlare has
// avere ("ha parlato").
constexpr uint32_t kSecondAux = 1u << 10;

// What a set leaves out counts as third person, singular and masculine: the accusative alone gives
// "lo", and the feminine gender turns it into "la".
const TAttrs kIt = {{kCase, kCASE_Accusative}};
const TAttrs kHer = {{kCase, kCASE_Accusative}, {kGender, kGEN_Feminine}};
const TAttrs kToHim = {{kCase, kCASE_Dative}};
const TAttrs kToMe = {{kCase, kCASE_Dative}, {kPerson, kFirstPerson}};
const TAttrs kToThem = {{kCase, kCASE_Dative}, {kNumber, kNUM_Plural}};
const TAttrs kYouFamiliar = {{kPerson, kSecondPerson}};

TEST(ItalianModuleTest, VerbGroups) {
    CModuleFixture module(1004, "italian.txt");
    ASSERT_EQ(module.Ref().Status(), 0);
    const int32_t yes = kTrue;
    const TAttrs imperative = {{kMood, kImperative}};
    // The bar parts what comes first in the group from the rest; a simple verb alone leaves the
    // front empty. With a negation only "non" stands there and the pronouns move behind the bar.
    // The text at the end of some cases is a negation word: " mai " loses its outer blanks and
    // follows the verb, while "0" adds nothing.
    const TVerbGroupCase cases[] = {
        {"parlare", kClassParlare, {}, {}, {}, {}, "|parla"},
        // Clitic clusters before a finite verb.
        {"dare", kClassDare, {}, {}, kIt, kToHim, "glielo|d\xE0"},
        {"dare", kClassDare, {}, {}, kHer, kToHim, "gliela|d\xE0"},
        {"dare", kClassDare, {}, {}, kIt, kToMe, "me lo|d\xE0"},
        {"dare", kClassDare, {}, {}, {}, kToMe, "mi|d\xE0"},
        {"dare", kClassDare, {}, {}, kIt, kToThem, "lo|d\xE0 loro"},
        {"dare", kClassDare, {}, {}, {}, kToThem, "|d\xE0 loro"},
        // Enclitics after the imperative, with the doubled consonant.
        {"dire", kClassDire, imperative, kYouFamiliar, {}, kToMe, "|dimmi"},
        {"dire", kClassDire, imperative, kYouFamiliar, {}, kToHim, "|digli"},
        {"fare", kClassFare, imperative, kYouFamiliar, kIt, {}, "|fallo"},
        {"dare", kClassDare, imperative, kYouFamiliar, kIt, kToMe, "|dammelo"},
        {"parlare", kClassParlare, imperative, kYouFamiliar, {}, kToHim, "|parlagli"},
        // The third-person imperative keeps its clitics before the verb.
        {"parlare", kClassParlare, imperative, {}, kIt, {}, "lo|parli"},
        // The negated imperative of the second person is the infinitive.
        {"parlare",
         kClassParlare,
         {{kMood, kImperative}, {kNegative, yes}},
         kYouFamiliar,
         {},
         {},
         "non|parlare"},
        // Infinitives and gerunds take the clitics at their end.
        {"fare",
         kClassFare,
         {{kModal, kModal_Must}},
         {{kPerson, kFirstPerson}},
         kIt,
         {},
         "devo|farlo"},
        {"fare", kClassFare, {{kTense, kTNS_Infinitive}}, {}, kIt, {}, "|farlo"},
        {"fare", kClassFare, {{kTense, kTNS_Gerund}}, {}, kIt, {}, "|facendolo"},
        {"parlare", kClassParlare, {{kProgressive, yes}}, {}, {}, {}, "sta|parlando"},
        {"fare", kClassFare, {{kProgressive, yes}}, {}, kIt, kToHim, "sta|facendoglielo"},
        // Compound tenses: avere, or essere with an agreeing participle.
        {"parlare", kClassParlare, {{kPerfect, yes}}, {}, {}, {}, "ha|parlato"},
        {"fare", kClassFare, {{kPerfect, yes}}, {}, kHer, {}, "la|ha fatta"},
        {"venire",
         kClassVenire,
         {{kPerfect, yes}},
         {{kGender, kGEN_Feminine}, {kNumber, kNUM_Plural}},
         {},
         {},
         "sono|venute",
         kSecondAux},
        {"lavare",
         kClassParlare,
         {{kPerfect, yes}, {kVerbReflexive, yes}},
         {},
         {},
         {{kGender, kGEN_Feminine}},
         "si|\xE8 lavata"},
        {"parlare",
         kClassParlare,
         {{kVoice, kTruePassiveVoice}},
         {{kGender, kGEN_Feminine}},
         {},
         {},
         "\xE8|parlata"},
        {"parlare",
         kClassParlare,
         {{kVoice, kTruePassiveVoice}, {kProgressive, yes}},
         {},
         {},
         {},
         "sta|essendo parlato"},
        // Modal verbs.
        {"parlare", kClassParlare, {{kModal, kModal_Can}}, {}, {}, {}, "pu\xF2|parlare"},
        {"parlare",
         kClassParlare,
         {{kModal, kModal_Can}, {kTense, kTNS_Future}},
         {},
         {},
         {},
         "|parler\xE0"},
        {"parlare",
         kClassParlare,
         {{kModal, kModal_Should}, {kPerfect, yes}},
         {},
         {},
         {},
         "avrebbe|dovuto parlare"},
        // The reflexive passive and the negation.
        {"parlare",
         kClassParlare,
         {{kVoice, kPassiveVoice}},
         {{kNumber, kNUM_Plural}},
         {},
         {},
         "si|parlano"},
        {"parlare", kClassParlare, {{kNegative, yes}}, {}, {}, {}, "non|parla"},
        {"parlare", kClassParlare, {{kNegative, yes}}, {}, {}, {}, "non|parla mai", 0, " mai "},
        {"parlare", kClassParlare, {{kNegative, yes}}, {}, {}, {}, "non|parla", 0, "0"},
        {"dare", kClassDare, {{kNegative, yes}}, {}, kIt, kToHim, "non|glielo d\xE0"},
    };
    // The loop variable is a reference into the array, so the pointer difference is the index of
    // the case, counted from 0; with a copy it would mean nothing.
    for (const TVerbGroupCase& c : cases)
        EXPECT_EQ(RunVerbGroup(*module, c), c.expected) << "case " << (&c - cases);
}

// The flag drops the verb's final vowel, but only if there is a pronoun to join: "parlar" + "glie"
// + "lo". For "da'" with "mi" and "lo" the apostrophe goes, "mi" becomes "me" before the second
// pronoun and its consonant is doubled, giving "dammelo". The consonant of "gli" is not doubled,
// hence "digli".
TEST(ItalianModuleTest, AttachEnclitics) {
    const struct {
        const char* verb;
        const char* indirect;
        const char* direct;
        bool drop;
        const char* joined;
    } cases[] = {
        {"parlare", "gli", "lo", true, "parlarglielo"},
        {"parlare", "", "lo", true, "parlarlo"},
        {"parlare", "", "", true, "parlare"}, // nothing to join: nothing dropped
        {"fare", "ci", "ne", true, "farcene"},
        {"fare", "vi", "la", true, "farvela"},
        {"fare", "le", "li", true, "farglieli"},
        {"di'", "mi", "", false, "dimmi"},
        {"di'", "gli", "", false, "digli"},
        {"fa'", "", "lo", false, "fallo"},
        {"da'", "mi", "lo", false, "dammelo"},
        {"va", "ci", "", false, "vacci"},
        {"sta", "", "zitto", false, "stazzitto"},
        {"parla", "gli", "", false, "parlagli"},
        {"prendi", "loro", "", false, "prendiloro"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S(CItalianModule::AttachEnclitics(c.verb, c.indirect, c.direct, c.drop)),
                  c.joined)
            << c.verb << " " << c.indirect << " " << c.direct;
    }
}

// Each row holds the word, whether a reflexive ending is found, and the word afterwards. "lavarsi"
// loses "si" and gains "e"; the bare ending "rsi" has no stem and must stay as it is, like the
// empty text.
TEST(ItalianModuleTest, StripReflexive) {
    CheckStripReflexive(1004, {
                                  {"lavarsi", true, "lavare"},
                                  {"mettersi", true, "mettere"},
                                  {"rsi", false, "rsi"},
                                  {"parlare", false, "parlare"},
                                  {"", false, ""},
                              });
}

} // namespace
