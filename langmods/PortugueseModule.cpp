/*
 * Gives the Romance module its Portuguese words and rules. Tables supply auxiliaries, pronouns and
 * form keys, and small overrides choose tense codes, reflexive endings and agreement forms. Verb
 * groups are built in a shared TVerbGroup: AuxiliarySteps works outwards from the main verb
 * through passive, progressive, perfect and modal, and CliticSteps adds pronouns, "se" and the
 * negation. The order inside both methods decides the word order of the result.
 */
#include "langmods/PortugueseModule.h"

#include "langmods/Inflector.h"
#include "model/ParseNode.h"

using namespace gen;

namespace {

constexpr uint8_t kPofSNoun = 1;
constexpr uint8_t kPofSPPro = 14;

constexpr uint8_t kClassEstar = 14;
constexpr uint8_t kClassSer = 36;
constexpr uint8_t kClassTer = 37;
constexpr uint8_t kClassIr = 65;

// The sentence attribute that holds the form of address.
constexpr uint16_t kAddressType = 5;
enum : int32_t {
    kSX_Formal = 1066,
    kSX_FormalPlural = 1068,
    kSX_FormalMasculineSingular = 1094,
    kSX_FormalFemininePlural = 1097,
};

// Holds for 1066, 1068 and the whole range 1094 to 1097; 1067 is not included.
bool IsFormalAddress(int32_t address) {
    return address == kSX_Formal || address == kSX_FormalPlural ||
           (address >= kSX_FormalMasculineSingular && address <= kSX_FormalFemininePlural);
}

} // namespace

CPortugueseModule::CPortugueseModule(CDictionaryBase* dictionaries, CTableLoader* loader)
    : CRomanceModule(dictionaries, loader, CInflector::kPortuguese, 9) {}

// Each row gives a modal its infinitive and the inflection class that conjugates it; the two must
// be changed together. kModal_GoingTo has no row because AuxiliarySteps builds it with "ir".
const std::vector<TAuxiliaryRow>& CPortugueseModule::Auxiliaries() const {
    static const std::vector<TAuxiliaryRow> rows = {
        {kModal_Be, "ser", kClassSer},
        {kModal_Have, "haver", 53},
        {kModal_Will, "estar", kClassEstar},
        {kModal_Should, "dever", 2},
        {kModal_Must, "dever", 2},
        {kModal_UsedTo, "dever", 2},
        {kModal_Might, "poder", 42},
        {kModal_May, "poder", 42},
        {kModal_Can, "poder", 42},
        {kModal_Could, "poder", 42},
        {kModal_Do, "fazer", 33},
    };
    return rows;
}

// Rows with the same English word are told apart by their leading numbers: "them" gives "elas"
// where the third is 2 and "eles" where it is 0. CliticSteps compares pronouns with "o", "a",
// "os", "as", "lhe" and "lhes", so those spellings must stay the same in both places.
const std::vector<TPronounRow>& CPortugueseModule::PronounRows() {
    // Each thread its own: the pronouns are counted text that callers copy.
    static thread_local const std::vector<TPronounRow> rows = {
        {0, 3, 0, 1, "me", "eu", "me", "me", "me", "mim"},
        {1, 2, 0, 2, "you", "tu", "te", "te", "te", "ti"},
        {2, 1, 0, 2, "you", "voc\xEA", "o", "lhe", "se", "voc\xEA"},
        {0, 3, 2, 3, "her", "ela", "a", "lhe", "se", "ela"},
        {0, 3, 0, 3, "him", "ele", "o", "lhe", "se", "ele"},
        {0, 3, 2, 3, "it", "", "a", "lhe", "se", "ela"},
        {0, 3, 0, 3, "it", "", "o", "lhe", "se", "ele"},
        {0, 3, 0, 4, "us", "n\xF3s", "nos", "nos", "nos", "n\xF3s"},
        {0, 2, 0, 5, "you", "v\xF3s", "vos", "vos", "vos", "v\xF3s"},
        {2, 3, 0, 5, "you", "voc\xEAs", "os", "lhes", "se", "voc\xEAs"},
        {0, 3, 2, 6, "they", "elas", "as", "lhes", "se", "elas"},
        {0, 3, 0, 6, "they", "eles", "os", "lhes", "se", "eles"},
        {0, 3, 2, 6, "them", "elas", "as", "lhes", "se", "elas"},
        {0, 3, 0, 6, "them", "eles", "os", "lhes", "se", "eles"},
        {0, 3, 0, 3, "he", "ele", "ele", "ele", "ele", "ele"},
        {0, 3, 0, 3, "she", "ela", "ela", "ela", "ela", "ela"},
        {0, 3, 0, 4, "we", "n\xF3s", "n\xF3s", "n\xF3s", "n\xF3s", "n\xF3s"},
    };
    return rows;
}

// Built on the first call and then kept, so callers may hold the reference.
const std::vector<TFormKeyRow>& CPortugueseModule::FormKeyRows() {
    static const std::vector<TFormKeyRow> rows = BuildFormKeys(CInflector::kPortuguese);
    return rows;
}

// Handles the three tenses that need their own code here and leaves the others to TenseCode.
uint8_t CPortugueseModule::VerbTenseCode(int32_t tense) const {
    switch (tense) {
    case kTNS_Pluperfect:
        return kTensePluperfect;
    case kTNS_FutureSubj:
        return kTenseFutureSubjunctive;
    case kTNS_PersInfinitive:
        return kTensePersonalInfinitive;
    default:
        return TenseCode(tense);
    }
}

// Only "-se" goes, the r of the infinitive stays: "sentar-se" has 9 characters, the one at 4 is
// "a", and dropping 3 leaves "sentar". At least 5 characters are needed for a vowel to stand
// before "r-se", as in "ir-se".
bool CPortugueseModule::StripReflexive(CStringDyn& text) {
    const uint16_t n = text.Length();
    if (n < 5 || !text.EndsWith("r-se")) return false;
    const char vowel = text[uint16_t(n - 5)];
    if (vowel != 'a' && vowel != 'i' && vowel != 'o' && vowel != 'e') return false;
    text.DropRight(3);
    return true;
}

// Each step takes the verb now in parts[1], puts it into the form the next auxiliary asks for and
// passes both to Govern. The steps must run from the innermost auxiliary outwards, as each one
// inflects what the step before left.
void CPortugueseModule::AuxiliarySteps(TVerbGroup& g) {
    const bool progressive = g.IsSet(kProgressive);
    const int32_t voice = g.Attr(kVoice);
    const bool truePassive = voice == kTruePassiveVoice;
    if (truePassive) {
        g.Govern(NonFiniteForm(g.parts[1], g.word, kTensePastParticiple, true, g.gender, g.number),
                 "ser", kClassSer);
        // The verb made non-finite here is already "ser", hence "sendo", while the participle of
        // the main verb stays behind it.
        if (progressive)
            g.Govern(NonFiniteForm(g.parts[1], g.word, kTenseGerund, false, g.gender, g.number),
                     "estar", kClassEstar); // está sendo feito
    } else if (progressive) {
        g.Govern(NonFiniteForm(g.parts[1], g.word, kTenseGerund, false, g.gender, g.number),
                 "estar", kClassEstar);
    }

    const bool perfect = g.IsSet(kPerfect);
    if (perfect) {
        // Formal address outside the present tense takes "haver", everything else "ter". Address
        // 1095 in a past tense gives "haver", in the present "ter". The test reads g.tense before
        // the modal step below can change it.
        const bool formal = IsFormalAddress(g.root.GetSentenceAttr(kAddressType).Number()) &&
                            g.tense != kTensePresent;
        g.Govern(
            NonFiniteForm(g.parts[1], g.word, kTensePastParticiple, g.agree, g.gender, g.number),
            formal ? AuxiliaryVerb(kModal_Have) : CStringDyn("ter"),
            formal ? AuxiliaryClass(kModal_Have) : kClassTer);
    }

    const int32_t modal = g.Modal();
    if (modal == kModal_GoingTo) {
        g.Govern(g.parts[1], "ir", kClassIr); // vai a falar
        // Room is made first so that the "a" does not overwrite the verb that follows "ir".
        g.MakeRoom();
        g.parts[2] = "a";
        g.SetModal(0);
    } else if (!IsPlainModal(modal)) {
        g.Govern(g.parts[1], AuxiliaryVerb(modal), AuxiliaryClass(modal));
        // "Should have" is said with the conditional of "dever": "deveria ter falado".
        if (modal == kModal_Should && perfect) g.tense = kTenseConditional;
        const bool passive = voice == kPassiveVoice || truePassive;
        // A plain "must" becomes "ter que" in place of the "dever" just set. The class has to
        // change with the word, or "ter" would be conjugated like "dever". With a perfect or a
        // passive, "dever" stays.
        if (modal == kModal_Must && !perfect && !passive) {
            g.parts[1] = "ter"; // tem que falar
            g.SetClass(kClassTer);
            g.MakeRoom();
            g.parts[2] = "que";
        }
    }
}

void CPortugueseModule::CliticSteps(TVerbGroup& g) {
    CStringDyn io = PronounForm(g.indirectObject);
    const CStringDyn dob = PronounForm(g.directObject);
    // "lhe" and "lhes" become "se" before a third-person direct object: "lhe" with "o" gives "se
    // o". This has to happen before the clitics are joined below.
    if (IsOneOf(dob, {"o", "a", "os", "as"}) && IsOneOf(io, {"lhe", "lhes"})) io = "se";
    if (!io.IsEmpty() || !dob.IsEmpty()) {
        CStringDyn clitics;
        if (!io.IsEmpty()) clitics += io + " ";
        if (!dob.IsEmpty()) clitics += dob + " ";
        // The indirect object comes before the direct one, and both go in front of the part at
        // g.count, separated by blanks.
        g.parts[g.count] = clitics + g.parts[g.count];
    }
    // Each PutFirst goes before what is already there, so the negation must come last to give
    // "n\xE3o se" and not "se n\xE3o".
    if (g.Attr(kVoice) == kPassiveVoice) g.PutFirst("se");
    if (g.IsSet(kNegative)) g.PutFirst("n\xE3o");
}

// Nouns go to the Romance rule before the case is looked at, pronouns only when they have a case.
// The listed parts of speech are decided here by gender and number alone, and the rest get 0, no
// form.
uint8_t CPortugueseModule::AgreementBit(const CPlainWordHandle& word,
                                        const CNodeHandle& agreement) const {
    const uint8_t pofs = word.PofS();
    if (pofs == kPofSNoun) return CRomanceModule::AgreementBit(word, agreement);
    const int32_t grammaticalCase = Number(agreement, kCase);
    if (pofs == kPofSPPro) {
        // A pronoun without a case takes no form.
        return grammaticalCase == 0 ? 0 : CRomanceModule::AgreementBit(word, agreement);
    }
    switch (pofs) {
    case 2:
    case 3:
    case 4:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 20: {
        const bool feminine = Number(agreement, kGender) == kGEN_Feminine;
        const bool plural = Number(agreement, kNumber) == kNUM_Plural;
        // Masculine and feminine singular are 1 and 2, masculine and feminine plural 3 and 4. A
        // feminine plural thus gives 4, or 5 for part of speech 3.
        uint8_t bit = feminine ? (plural ? 4 : 2) : (plural ? 3 : 1);
        if (pofs == 3) ++bit; // the participle columns start at 2
        return bit;
    }
    default:
        return 0;
    }
}

