// The German language module: verb groups handed back by verb order in the
// auxiliary attributes, declined words agreeing in case, gender, number and
// strength, and the German form table and labels.

#include "langmods/GermanModule.h"

#include <gtest/gtest.h>

#include <map>

#include "GenerationFixture.h"
#include "langmods/GenerationVocabulary.h"
#include "langmods/LanguageInflectors.h"
#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/TransUnitHandle.h"

using namespace qztest;
using namespace gen;

namespace {

constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kAdj = 4;
constexpr uint8_t kArt = 9;
constexpr uint8_t kPPro = 14;

constexpr uint32_t kSeparable = CGermanInflector::kSeparable;
// With this feature bit the perfect is built with sein: fahren gives "ist gefahren", where fragen
// without it gives "hat gefragt".
constexpr uint32_t kSecondAux = 1024;

// Classes of the German table.
constexpr uint8_t kClassMachen = 1;
// Classes are numbered within a part of speech, so a number means nothing alone: 10 is the class
// used for the verb fangen and also the one used for the noun Mann, and 1 serves machen, klein and
// der.
constexpr uint8_t kClassFangen = 10;
constexpr uint8_t kClassFahren = 16;
constexpr uint8_t kClassMann = 10;
constexpr uint8_t kClassKlein = 1;
constexpr uint8_t kClassDer = 1;

// The cast is unchecked, so the fixture has to be one made with language 1002; it gives the tests
// the form functions of the German class.
CGermanModule& German(const CModuleFixture& module) {
    return static_cast<CGermanModule&>(*module);
}

// One verb with the attributes put on its node, and the group InflectVerb must leave there.
// Perfect, passive and verb-last order on fragen, for example, expect an empty aux and "gefragt
// worden ist" in aux3.
struct TVerbCase {
    const char* root;
    uint8_t inflectionClass;
    uint32_t features;
    const char* attributes;
    TAttrs attrs;
    const char* aux;  // the finite verb by verb order: Aux, or Aux2 for VerbFirst
    const char* aux3; // the rest of the group (and, for VerbLast, the finite verb)
};

// Attributes a case leaves out fall back to the third person singular present indicative, so
// fragen with none gives "fragt"; the unknown mood 4711 gives the same. Each case gets a new root
// and node, so nothing carries over from one to the next.
TEST(GermanModuleTest, VerbGroupsByVerbOrder) {
    CModuleFixture module(1002, "german.txt");
    ASSERT_EQ(module.Ref().Status(), 0);
    const char* an = "+Separable=an";
    // The blank at the start of " fragt" is part of the expected text: it appears when the finite
    // verb stands alone at the end, and is missing when participles come before it, as in "gefragt
    // worden ist". Some modals do not come out as a verb of their own: kModal_UsedTo turns into
    // the perfect "hat gefragt", and kModal_Can with the future gives plain "wird fragen".
    // kModal_Wollen gives the same form in the present and the preterite.
    const TVerbCase cases[] = {
        {"fragen", kClassMachen, 0, "", {}, "fragt", ""},
        {"fragen", kClassMachen, 0, "", {{kVerbOrder, kVerbFirst}}, "fragt", ""},
        {"fragen", kClassMachen, 0, "", {{kVerbOrder, kVerbLast}}, "", " fragt"},
        {"fragen", kClassMachen, 0, "", {{kPerson, kSecondPerson}}, "fragst", ""},
        {"fragen", kClassMachen, 0, "", {{kPerson, kFirstPerson}, {kNumber, kNUM_Plural}},
         "fragen", ""},
        {"fragen", kClassMachen, 0, "", {{kTense, kTNS_Preterite}}, "fragte", ""},
        {"fragen", kClassMachen, 0, "", {{kMood, kSubjunctive}}, "frage", ""},
        {"fragen", kClassMachen, 0, "", {{kMood, kSubjunctive}, {kTense, kTNS_Preterite}},
         "fragte", ""},
        {"fragen", kClassMachen, 0, "", {{kMood, 4711}}, "fragt", ""},
        {"fragen", kClassMachen, 0, "", {{kMood, kImperative}, {kPerson, kSecondPerson}},
         "frag", ""},
        {"fragen", kClassMachen, 0, "", {{kNegative, kTrue}}, "fragt", "nicht"},
        // auxiliaries: passive, perfect, perfect passive
        {"fragen", kClassMachen, 0, "", {{kVoice, kPassiveVoice}}, "wird", "gefragt"},
        {"fragen", kClassMachen, 0, "", {{kPerfect, kTrue}}, "hat", "gefragt"},
        {"fragen", kClassMachen, 0, "", {{kPerfect, kTrue}, {kVoice, kPassiveVoice}}, "ist",
         "gefragt worden"},
        {"fragen", kClassMachen, 0, "",
         {{kPerfect, kTrue}, {kVoice, kPassiveVoice}, {kVerbOrder, kVerbLast}}, "",
         "gefragt worden ist"},
        {"fahren", kClassFahren, kSecondAux, "", {{kPerfect, kTrue}}, "ist", "gefahren"},
        {"fragen", kClassMachen, 0, "", {{kTense, kTNS_Future}}, "wird", "fragen"},
        {"fragen", kClassMachen, 0, "", {{kTense, kTNS_Future}, {kPerfect, kTrue}}, "wird",
         "gefragt haben"},
        {"fragen", kClassMachen, 0, "", {{kTense, kTNS_Conditional}}, "w\xFCrde", "fragen"},
        // modal verbs and their rewrites
        {"fragen", kClassMachen, 0, "", {{kModal, kModal_Can}}, "kann", "fragen"},
        {"fragen", kClassMachen, 0, "",
         {{kModal, kModal_Must}, {kPerson, kFirstPerson}, {kNumber, kNUM_Plural}}, "m\xFCssen",
         "fragen"},
        {"fragen", kClassMachen, 0, "", {{kModal, kModal_Should}}, "sollte", "fragen"},
        {"fragen", kClassMachen, 0, "", {{kModal, kModal_Would}}, "w\xFCrde", "fragen"},
        {"fragen", kClassMachen, 0, "", {{kModal, kModal_UsedTo}}, "hat", "gefragt"},
        {"fragen", kClassMachen, 0, "", {{kModal, kModal_Wollen}}, "m\xF6" "chte", "fragen"},
        {"fragen", kClassMachen, 0, "", {{kModal, kModal_Wollen}, {kTense, kTNS_Preterite}},
         "m\xF6" "chte", "fragen"},
        {"fragen", kClassMachen, 0, "", {{kModal, kModal_Can}, {kTense, kTNS_Future}}, "wird",
         "fragen"},
        {"fragen", kClassMachen, 0, "", {{kModal, kModal_Be}}, "fragt", ""},
        // separable verbs
        {"anfangen", kClassFangen, kSeparable, an, {}, "f\xE4ngt", "an"},
        {"anfangen", kClassFangen, kSeparable, an, {{kVerbOrder, kVerbLast}}, "",
         " anf\xE4ngt"},
        {"anfangen", kClassFangen, kSeparable, an, {{kPerfect, kTrue}}, "hat", "angefangen"},
        {"anfangen", kClassFangen, kSeparable, an, {{kModal, kModal_Can}}, "kann", "anfangen"},
        // zu-infinitives
        {"anfangen", kClassFangen, kSeparable, an,
         {{kModal, kModal_To}, {kTense, kTNS_Infinitive}}, "anzufangen", ""},
        {"fragen", kClassMachen, 0, "", {{kModal, kModal_To}, {kTense, kTNS_Infinitive}},
         "fragen", "zu"},
        {"fragen", kClassMachen, 0, "",
         {{kModal, kModal_To}, {kTense, kTNS_Infinitive}, {kVoice, kPassiveVoice}},
         "zu werden", "gefragt"},
        // an infinitive alone, capitalised
        {"fragen", kClassMachen, 0, "", {{kTense, kTNS_Infinitive}, {kCapitalized, kTrue}},
         "Fragen", ""},
        {"fragen", kClassMachen, 0, "", {{kTense, kTNS_Infinitive}}, "fragen", ""},
        {"fragen", kClassMachen, 0, "", {{kTense, kTNS_PastParticiple}}, "gefragt", ""},
        {"fragen", kClassMachen, 0, "", {{kTense, kTNS_Gerund}}, "fragend", ""},
    };
    for (const TVerbCase& c : cases) {
        CNodeHandle root = NewRootNode();
        CNodeHandle node = TargetWordNodeWith(c.root, kVerb, c.inflectionClass, c.features, c.attributes,
                                    c.attrs);
        // The node starts with a target text so that the check for an empty one below shows that
        // InflectVerb moved the verb into the auxiliary attributes.
        SetText(node, kTargetWord, c.root);
        module->InflectVerb(node, root, CWordAnalyzerRef(), false);
        const int32_t order = NumberAttr(node, kVerbOrder);
        const std::string at = "case " + std::to_string(&c - cases);
        EXPECT_EQ(TextAttr(node, order == kVerbFirst ? uint16_t(kAux2) : uint16_t(kAux)), c.aux) << at;
        EXPECT_EQ(TextAttr(node, kAux3), c.aux3) << at;
        EXPECT_EQ(TextAttr(node, kTargetWord), "") << at;
        EXPECT_EQ(NumberAttr(node, kMorphologyDone), kTrue) << at;
        if (order == kVerbFirst) {
            EXPECT_EQ(TextAttr(node, kAux), "") << at;
        }
    }
}

TEST(GermanModuleTest, TheSubjectAndThePrecedingWords) {
    CModuleFixture module(1002, "german.txt");
    CNodeHandle root = NewRootNode();
    // Person and number stand on the pronoun only; the verb below has neither and names the
    // pronoun by its registered number.
    CNodeHandle subject = TargetWordNode("wir", kPPro, 6, {{kPerson, kFirstPerson},
                                                         {kNumber, kNUM_Plural}});
    const uint16_t number = root.RegisterNode(subject);
    ASSERT_NE(number, 0);
    CNodeHandle verb = TargetWordNodeWith("fragen", kVerb, kClassMachen, 0, "",
                                {{kVerbSubject, number}, {kTense, kTNS_Preterite}});
    module->InflectVerb(verb, root, CWordAnalyzerRef(), false);
    // The verb's own defaults would give "fragte"; the plural ending comes from the subject.
    EXPECT_EQ(TextAttr(verb, kAux), "fragten");

    // The preceding words stand before the farthest part of the group, also
    // when that part is the prefix of a separable verb standing alone.
    const struct {
        const char* root;
        uint8_t inflectionClass;
        uint32_t features;
        // A preceding text of "0" counts as no words: fragen still gives "fragt".
        const char* preceding;
        int32_t order;
        const char* aux;
        const char* aux3;
    } cases[] = {
        {"fragen", kClassMachen, 0, "gern", 0, "gern fragt", ""},
        {"fragen", kClassMachen, 0, "0", 0, "fragt", ""},
        {"anfangen", kClassFangen, kSeparable, "gern", 0, "f\xE4ngt", "gern an"},
        {"anfangen", kClassFangen, kSeparable, "gern", kVerbLast, "", " gern anf\xE4ngt"},
    };
    for (const auto& c : cases) {
        // Both verbs get the attribute for the prefix an, but only anfangen has the separable
        // feature, and so fragen comes out without a prefix.
        CNodeHandle node = TargetWordNodeWith(c.root, kVerb, c.inflectionClass, c.features,
                                    "+Separable=an", {{kVerbOrder, c.order}});
        SetText(node, kPrecedingWords, c.preceding);
        module->InflectVerb(node, root, CWordAnalyzerRef(), false);
        // For anfangen with order 0 the group is split, the finite verb in kAux and the prefix in
        // kAux3, and "gern" goes before the prefix; for fragen there is no second part, so it goes
        // before the verb itself.
        EXPECT_EQ(TextAttr(node, kAux), c.aux) << c.root << " " << c.order;
        EXPECT_EQ(TextAttr(node, kAux3), c.aux3) << c.root << " " << c.order;
    }

    // Nodes that are no verb, and verbs without class, are left alone.
    CNodeHandle noun = TargetWordNode("Mann", kNoun, kClassMann);
    module->InflectVerb(noun, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(NumberAttr(noun, kMorphologyDone), 0);
    CNodeHandle unknown = TargetWordNodeWith("gucken", kVerb, 0, 0, "", {});
    module->InflectVerb(unknown, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(unknown, kAux), "");
}

TEST(GermanModuleTest, AuxiliaryTableAndParts) {
    // Modals sharing a verb also share its class: kModal_Will and kModal_Would are both werden,
    // 159, so the difference between "wird" and its conditional has to come from the form chosen,
    // not from this table. A modal without an entry gives the empty text together with class 255.
    const struct {
        int32_t modal;
        const char* verb;
        uint8_t inflectionClass;
    } cases[] = {
        {kModal_Be, "sein", 139},          {kModal_Have, "haben", 89},
        {kModal_Will, "werden", 159},      {kModal_Would, "werden", 159},
        {kModal_Should, "sollen", 145},    {kModal_Might, "m\xF6gen", 114},
        {kModal_May, "m\xF6gen", 114},     {kModal_Can, "k\xF6nnen", 100},
        {kModal_Could, "k\xF6nnen", 100},  {kModal_Do, "k\xF6nnen", 100},
        {kModal_Must, "m\xFCssen", 115},   {kModal_Wollen, "", 255},
        {kModal_To, "", 255},              {0, "", 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S(CGermanModule::AuxiliaryVerb(c.modal)), c.verb) << c.modal;
        EXPECT_EQ(CGermanModule::AuxiliaryClass(c.modal), c.inflectionClass) << c.modal;
    }

    // Making room moves places 2 to 7 up and drops what stood in place 8.
    CGermanModule::TParts parts;
    // Each place holds its own number, so a shifted text shows where it came from. Filling starts
    // at 1 because place 0 is not looked at here.
    for (size_t i = 1; i < parts.size(); ++i) parts[i] = CStringDyn(std::to_string(i).c_str());
    uint16_t count = 8;
    CGermanModule::MakeRoom(parts, count);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(S(parts[1]), "1");
    // The freed place keeps its old text: places 2 and 3 both read "2" until the caller writes the
    // new part into place 2.
    EXPECT_EQ(S(parts[2]), "2");
    EXPECT_EQ(S(parts[3]), "2");
    EXPECT_EQ(S(parts[8]), "7");

    CModuleFixture module(1002, "german.txt");
    CPlainWordHandle word;
    EXPECT_EQ(S(German(module).FiniteForm("fragen", word, 1, 1, 3)), "");
    word = CPlainWordHandle();
    CLiteralWordHandle verb;
    verb.RootRef() = "anfangen";
    verb.PofSRef() = kVerb;
    verb.FormCodeRef() = kClassFangen;
    // The feature is set without the "+Separable=an" attribute, so the prefix has to be found from
    // the word's text.
    verb.FeaturesRef() = CFeatureSet(kSeparable);
    word = verb;
    // The prefix is returned behind the verb in one text, while InflectVerb parts the two between
    // kAux and kAux3. A last argument of 0 gives the same form as 3.
    EXPECT_EQ(S(German(module).FiniteForm("anfangen", word, 1, 1, 3)), "f\xE4ngt an");
    EXPECT_EQ(S(German(module).FiniteForm("anfangen", word, 1, 1, 0)), "f\xE4ngt an");
    // Forms 30 and 29 are the past and the present participle. The prefix stays attached in both,
    // and in the past one ge- goes between it and the stem: an, ge, fangen.
    EXPECT_EQ(S(German(module).NonFiniteForm("anfangen", word, 30)), "angefangen");
    EXPECT_EQ(S(German(module).NonFiniteForm("anfangen", word, 29)), "anfangend");
}

struct TWordCase {
    const char* root;
    uint8_t pofs;
    uint8_t inflectionClass;
    TAttrs attrs;
    const char* target;
};

// The cases also fix what happens when an attribute is left out: the article with only a gender
// gives the nominative singular "die", and an adjective without a strength is declined weak. The
// masculine dative tells the strengths apart: weak and mixed give "kleinen", strong gives
// "kleinem". In the masculine nominative, mixed takes the strong ending, "kleiner".
TEST(GermanModuleTest, WordsAgreeInCaseGenderNumberAndStrength) {
    CModuleFixture module(1002, "german.txt");
    const TWordCase cases[] = {
        // articles
        {"der", kArt, kClassDer, {{kGender, kGEN_Masculine}, {kCase, kCASE_Dative}}, "dem"},
        {"der", kArt, kClassDer, {{kGender, kGEN_Masculine}, {kCase, kCASE_Accusative}}, "den"},
        {"der", kArt, kClassDer, {{kGender, kGEN_Feminine}, {kCase, kCASE_Genitive}}, "der"},
        {"der", kArt, kClassDer, {{kGender, kGEN_Neuter}, {kCase, kCASE_Genitive}}, "des"},
        {"der", kArt, kClassDer, {{kNumber, kNUM_Plural}, {kCase, kCASE_Dative}}, "den"},
        {"der", kArt, kClassDer, {{kGender, kGEN_Feminine}}, "die"},
        {"ein", kArt, 2, {{kGender, kGEN_Feminine}, {kCase, kCASE_Dative}}, "einer"},
        // adjectives: weak, strong and mixed declension, comparison
        {"klein", kAdj, kClassKlein, {{kGender, kGEN_Masculine}, {kCase, kCASE_Dative}},
         "kleinen"},
        {"klein", kAdj, kClassKlein,
         {{kGender, kGEN_Masculine}, {kCase, kCASE_Dative}, {kStrength, kStrong}}, "kleinem"},
        {"klein", kAdj, kClassKlein,
         {{kGender, kGEN_Masculine}, {kCase, kCASE_Nominative}, {kStrength, kMixed}}, "kleiner"},
        {"klein", kAdj, kClassKlein,
         {{kGender, kGEN_Neuter}, {kCase, kCASE_Accusative}, {kStrength, kMixed}}, "kleines"},
        {"klein", kAdj, kClassKlein,
         {{kGender, kGEN_Masculine}, {kCase, kCASE_Dative}, {kStrength, kMixed}}, "kleinen"},
        {"klein", kAdj, kClassKlein,
         {{kNumber, kNUM_Plural}, {kCase, kCASE_Genitive}, {kStrength, kStrong}}, "kleiner"},
        {"klein", kAdj, kClassKlein,
         {{kGender, kGEN_Feminine}, {kCase, kCASE_Nominative}, {kComparison, kComparative}},
         "kleinere"},
        {"klein", kAdj, kClassKlein,
         {{kGender, kGEN_Masculine}, {kCase, kCASE_Nominative}, {kStrength, kStrong},
          {kComparison, kSuperlative}},
         "kleinster"},
        {"klein", kAdj, kClassKlein, {{kCase, kCASE_Undeclined}}, "klein"},
        {"alt", kAdj, 3, {{kCase, kCASE_Undeclined}, {kComparison, kComparative}}, "\xE4lter"},
        {"klein", kAdj, kClassKlein, {{kGender, kGEN_Feminine}}, "kleine"},
        // nouns by gender and number; undeclined stays as it is
        {"Mann", kNoun, kClassMann,
         {{kGender, kGEN_Masculine}, {kNumber, kNUM_Plural}, {kCase, kCASE_Dative}},
         "M\xE4nnern"},
        {"Mann", kNoun, kClassMann, {{kGender, kGEN_Masculine}, {kCase, kCASE_Genitive}},
         "Mannes"},
        {"Mann", kNoun, kClassMann,
         {{kGender, kGEN_Masculine}, {kNumber, kNUM_Plural}, {kCase, kCASE_Undeclined}}, "Mann"},
        {"Haus", kNoun, 9, {{kNumber, kNUM_Plural}}, "H\xE4user"},
        // personal pronouns by case
        {"ich", kPPro, 1, {{kCase, kCASE_Dative}}, "mir"},
        {"er", kPPro, 3, {{kCase, kCASE_Accusative}}, "ihn"},
        {"er", kPPro, 3, {}, "er"},
        // a case value without a form, and forms the table lacks, leave the word as it is
        {"der", kArt, kClassDer, {{kGender, kGEN_Masculine}, {kCase, 4711}}, "der"},
        {"Mann", kNoun, kClassMann, {{kGender, kGEN_Masculine}, {kCase, kCASE_FifthForm}},
         "Mann"},
        // parts of speech without agreement
        {"mit", 6, 1, {{kCase, kCASE_Dative}}, "mit"},
    };
    for (const TWordCase& c : cases) {
        CNodeHandle root = NewRootNode();
        CNodeHandle node = TargetWordNode(c.root, c.pofs, c.inflectionClass, c.attrs);
        module->InflectWord(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.target) << "case " << (&c - cases);
        // Words that come out unchanged are marked as done too, among them mit and the words whose
        // form the table lacks.
        EXPECT_EQ(NumberAttr(node, kMorphologyDone), kTrue);
    }

    // Gender and number come from the node the word agrees with; case and
    // strength are the word's own.
    CNodeHandle root = NewRootNode();
    CNodeHandle noun = TargetWordNode("Frau", kNoun, 5, {{kGender, kGEN_Feminine}});
    const uint16_t number = root.RegisterNode(noun);
    // The article has a case but no gender. Feminine comes from the noun and gives "der", where
    // the masculine dative above is "dem".
    CNodeHandle article = TargetWordNode("der", kArt, kClassDer,
                                         {{kAgreeWith, number}, {kCase, kCASE_Dative}});
    module->InflectWord(article, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(article, kTargetWord), "der");
    CNodeHandle adjective = TargetWordNode(
        "klein", kAdj, kClassKlein,
        {{kAgreeWith, number}, {kCase, kCASE_Dative}, {kStrength, kStrong}});
    module->InflectWord(adjective, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(adjective, kTargetWord), "kleiner");

    CNodeHandle count = NewNumberNode("3", 1002);
    module->InflectWord(count, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(NumberAttr(count, kMorphologyDone), 0);
}

// An analyser that finds each of a few German words as one reading with its
// part of speech and class.
class CGermanWords : public CWordAnalyzerBase {
public:
    CGermanWords() : CWordAnalyzerBase(1002) {}
    bool IsKnown(const CStringDyn&, uint8_t, uint8_t) override { return false; }
    // The text must match an entry exactly, capital letters included, so "mann" is not found; the
    // other two arguments play no part. An unknown text gives a word without pairs, which is how a
    // caller learns that there is no reading.
    CNodeWord LookupWord(const CStringDyn& text, uint8_t, int32_t) override {
        CNodeWord word;
        const auto found = m_words.find(S(text));
        if (found == m_words.end()) return word;
        CLiteralWordHandle source;
        source.RootRef() = text;
        source.PofSRef() = found->second.first;
        source.FormCodeRef() = found->second.second;
        // The target takes root, part of speech and class from the source, so a marked word is
        // declined with the class listed in the map.
        CLiteralWordHandle target = source;
        word.AddPair(CTransUnitHandle(source, target));
        return word;
    }
    bool LookUpHeadword(const CStringDyn&, CLexEntryHandle&, bool) override { return false; }
    uint8_t GuessFormCode(const CStringDyn&, uint8_t, uint8_t) override { return 0; }

private:
    // A case below relies on jener having no entry here; adding one would change what it tests.
    std::map<std::string, std::pair<uint8_t, uint8_t>> m_words = {
        {"der", {kArt, kClassDer}}, {"klein", {kAdj, kClassKlein}}, {"Mann", {kNoun, kClassMann}}};
};

TEST(GermanModuleTest, MarkedWordsAgreeInTheCaseOfTheRoot) {
    CModuleFixture module(1002, "german.txt");
    const CWordAnalyzerRef analyzer(new CGermanWords);
    // A star marks a word to be declined along with the noun. In "mit der* klein*" with the
    // dative, mit has no star and stays, der becomes "dem" and klein becomes "kleinen", and all
    // three are joined before Mann. The stars do not reach the result, not even for the unknown
    // jener, and a trailing text of "0" adds no word.
    const struct {
        TAttrs attrs;
        const char* preceding;
        const char* trailing;
        const char* target;
    } cases[] = {
        {{{kGender, kGEN_Masculine}, {kCase, kCASE_Dative}}, "mit der* klein*", "", "mit dem kleinen Mann"},
        {{{kGender, kGEN_Masculine}, {kCase, kCASE_Nominative}}, "der* klein*", "", "der kleine Mann"},
        {{{kGender, kGEN_Masculine}, {kNumber, kNUM_Plural}, {kCase, kCASE_Dative},
          {kStrength, kStrong}},
         "klein*", "", "kleinen M\xE4nnern"},
        // a marked word the analyser does not know keeps its text
        {{{kGender, kGEN_Masculine}, {kCase, kCASE_Dative}}, "jener*", "0", "jener Mann"},
    };
    for (const auto& c : cases) {
        CNodeHandle root = NewRootNode();
        CNodeHandle node = TargetWordNode("Mann", kNoun, kClassMann, c.attrs);
        SetText(node, kPrecedingWords, c.preceding);
        SetText(node, kTrailingWords, c.trailing);
        module->InflectWord(node, root, analyzer, false);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.target) << c.preceding;
        // The words are now part of the target text, so the attribute must be emptied, or a reader
        // of both would see them twice.
        EXPECT_EQ(TextAttr(node, kPrecedingWords), "");
    }
}

TEST(GermanModuleTest, StripsTheReflexiveMarker) {
    CModuleFixture module(1002, "");
    // The marker is "sich" in small letters with its blank: sichern lacks the blank and Sich has a
    // capital, so both stay whole. The marker alone is stripped too and leaves an empty text.
    const struct {
        const char* text;
        bool stripped;
        const char* rest;
    } cases[] = {
        {"sich waschen", true, "waschen"},
        {"sichern", false, "sichern"},
        {"Sich waschen", false, "Sich waschen"},
        {"sich ", true, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        CStringDyn text = c.text;
        EXPECT_EQ(module->StripReflexive(text), c.stripped) << c.text;
        EXPECT_EQ(S(text), c.rest) << c.text;
    }
    CStringDyn text = "sich waschen";
    EXPECT_TRUE(module.Ref().StripReflexive(text));
}

TEST(GermanModuleTest, FormTableAndLabelsThroughTheModule) {
    CModuleFixture module(1002, "german.txt");
    CMorphMask mask(0);
    mask.SetByte(5, 0x01); // first person singular preterite
    CPlainEntryHandle entry;
    ASSERT_TRUE(entry.AddWord(MakeDictWord("fragte", kVerb, 1, mask, CFeatureSet(), "", "", "")));
    // One form can answer to several keys: byte 5 with bit 0x01 has keys 1 and 14, but not 16.
    EXPECT_TRUE(module->HasMorphForm(entry, kVerb, 1));
    EXPECT_TRUE(module->HasMorphForm(entry, kVerb, 14));
    EXPECT_FALSE(module->HasMorphForm(entry, kVerb, 16));
    EXPECT_FALSE(module->HasMorphForm(entry, kNoun, 1));
    // True here means that the table has rows for the key, not that the entry has such a word: the
    // entry holds no noun, yet key 1 is accepted, and key 3, which has no rows, is refused.
    EXPECT_TRUE(module->SetMorphForm(entry, kNoun, 1));
    EXPECT_FALSE(module->SetMorphForm(entry, kNoun, 3));
    EXPECT_FALSE(module->TestVerbForms(entry));
    CStringDyn label;
    EXPECT_EQ(S(module->FormGroupLabel(label, kVerb, 2)), "Partizip II");
    EXPECT_EQ(S(module->FormGroupLabel(label, kNoun, 1)), "Nominativ");
    EXPECT_EQ(S(module->FormLabel(label, 3, 1, 1)), "Inf");
    EXPECT_EQ(S(module->FormLabel(label, 3, 2, 5)), "5");
    EXPECT_EQ(S(module->FormLabel(label, 0, 0, 5)), "");
    EXPECT_FALSE(module->IsEnglishModule());

    // Without tables there are no group labels.
    CMessageCapture messages;
    CModuleFixture bare(1002, "");
    // The same call gave "Partizip II" above, so group labels are read from the table.
    EXPECT_EQ(S(bare->FormGroupLabel(label, kVerb, 2)), "");
}

} // namespace
