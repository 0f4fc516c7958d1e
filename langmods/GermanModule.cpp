/*
 * Builds the German surface text for generated sentence nodes: multi-word verb groups, declined
 * nouns, adjectives and pronouns, and ordinals. A verb starts as its root in slot 1 of a parts
 * array; passive, perfect, modal and future then push it outward one after another, and the verb
 * left in slot 1 is conjugated and stored apart from the rest. Other words go through InflectWord,
 * which holds the current node in m_wordNode while InflectWordText runs, so that
 * InflectForAgreement can borrow attributes from it. Both paths reduce grammar to a mask byte and
 * a bit, the pair with which GenerateForm picks a form.
 */
#include "langmods/GermanModule.h"

#include "core/AttrValue.h"
#include "core/CharTables.h"
#include "lang/PofSTable.h"
#include "langmods/GenerationVocabulary.h"
#include "langmods/GermanForms.h"
#include "langmods/LanguageInflectors.h"
#include "langmods/Inflector.h"
#include "model/ParseNode.h"

using namespace gen;

namespace {

// Lexical features of verbs.
constexpr uint32_t kSeparable = CGermanInflector::kSeparable;
// A verb with this bit takes sein in the perfect; without it the perfect is built with haben.
constexpr uint32_t kSecondAux = 1024;

// Inflection classes of the German table that the verb group names.
constexpr uint8_t kClassHaben = 89;
constexpr uint8_t kClassKoennen = 100;
constexpr uint8_t kClassMoegen = 114;
constexpr uint8_t kClassMuessen = 115;
constexpr uint8_t kClassSein = 139;
constexpr uint8_t kClassSollen = 145;
constexpr uint8_t kClassWerden = 159;

// Ties a modal code to the infinitive to conjugate and its inflection class. Verb and class must
// belong together, because the class replaces the form code of the main verb when the auxiliary is
// inflected.
struct TAuxRow {
    int32_t modal;
    const char* verb;
    uint8_t inflectionClass;
};
// Umlauts are single Latin-1 bytes. A hex escape swallows every hex digit after it, so a new entry
// with a letter from a to f right behind the umlaut needs its literal split in two.
constexpr TAuxRow kAuxiliaries[] = {
    {kModal_Be, "sein", kClassSein},          {kModal_Have, "haben", kClassHaben},
    {kModal_Will, "werden", kClassWerden},    {kModal_Would, "werden", kClassWerden},
    {kModal_Should, "sollen", kClassSollen},  {kModal_Might, "m\xF6gen", kClassMoegen},
    {kModal_May, "m\xF6gen", kClassMoegen},   {kModal_Can, "k\xF6nnen", kClassKoennen},
    {kModal_Could, "k\xF6nnen", kClassKoennen}, {kModal_Do, "k\xF6nnen", kClassKoennen},
    {kModal_Must, "m\xFCssen", kClassMuessen},
};

bool HasFeature(const CWordHandle& word, uint32_t mask) {
    return word.Features().Intersects(CFeatureSet(mask));
}

// Mood codes of the verb group.
constexpr uint8_t kMoodIndicative = 1;
constexpr uint8_t kMoodSubjunctive = 2;
constexpr uint8_t kMoodImperative = 3;
constexpr uint8_t kMoodNegativeImperative = 4;

// Case codes of the declension; a Case value outside the list has none.
constexpr uint8_t kCaseUndeclined = 7;
constexpr uint8_t kCaseUnknown = 0xFF;

// The result serves directly as the bit number in InflectForAgreement, so these codes must keep
// step with the order of forms in the inflection tables. Zero means that no case is set, which
// differs from 0xFF, where the word is left alone.
uint8_t CaseCode(int32_t value) {
    switch (value) {
    case kCASE_Nominative: return 1;
    case kCASE_Accusative: return 2;
    case kCASE_Dative: return 3;
    case kCASE_Genitive: return 4;
    case kCASE_ObjOfPrep: return 5;
    case kCASE_Reflexive: return 6;
    case kCASE_Undeclined: return kCaseUndeclined;
    case kCASE_FifthForm: return 8;
    case 0: return 0;
    default: return kCaseUnknown;
    }
}

} // namespace

CGermanModule::CGermanModule(CDictionaryBase* dictionaries, CTableLoader* loader)
    : CLanguageModule(dictionaries, loader, CInflector::kGerman) {}

// Gives an empty string for a modal without a row, such as kModal_Wollen, which InflectVerb
// therefore handles itself.
CStringDyn CGermanModule::AuxiliaryVerb(int32_t modal) {
    for (const TAuxRow& row : kAuxiliaries)
        if (row.modal == modal) return row.verb;
    return CStringDyn();
}

uint8_t CGermanModule::AuxiliaryClass(int32_t modal) {
    for (const TAuxRow& row : kAuxiliaries)
        if (row.modal == modal) return row.inflectionClass;
    return kNoClass;
}

// Turns tense, mood and person into a mask byte and bit. Mood is tested first, so an imperative
// ignores the tense. The third person plays the default when person is 0. Present indicative with
// person 2 gives byte 2, bit 2; the subjunctive imperfect gives byte 4. An empty word or a form
// code of 0 yields an empty string.
CStringDyn CGermanModule::FiniteForm(const CStringDyn& root, const CPlainWordHandle& word,
                                     uint8_t tense, uint8_t mood, uint8_t person) const {
    uint8_t bit = person == 0 ? 3 : person;
    if (word.IsEmpty() || word.FormCode() == 0) return CStringDyn();
    uint8_t maskByte = 2;
    if (mood == kMoodImperative || mood == kMoodNegativeImperative) {
        maskByte = 6;
    } else if (mood == kMoodSubjunctive) {
        maskByte = tense == kTensePresent || tense == kTenseFuture ? 3 : 4;
    } else if (mood == 0 || mood == kMoodIndicative) {
        switch (tense) {
        case kTensePresent: maskByte = 2; break;
        case kTensePreterite:
        case kTenseImperfect: maskByte = 5; break;
        // The non-finite forms share byte 1, where the bit names the form instead of the person: 1
        // infinitive, 2 past participle, 3 gerund.
        case kTenseInfinitive: maskByte = 1; bit = 1; break;
        case kTenseGerund: maskByte = 1; bit = 3; break;
        case kTensePastParticiple: maskByte = 1; bit = 2; break;
        default: maskByte = 2; break;
        }
    }
    CStringDyn form = root;
    CStringDyn extra;
    GenerateForm(form, word, maskByte, bit, nullptr, &extra);
    // A detached piece follows after a blank, as in "fängt an". InflectVerb looks for that blank
    // to split a separable verb.
    if (!extra.IsEmpty()) form += " " + extra;
    return form;
}

// Here the extra piece goes in front without a blank, since a separable prefix is written together
// with its participle: "an" and "gefangen" give "angefangen".
CStringDyn CGermanModule::NonFiniteForm(const CStringDyn& root, const CPlainWordHandle& word,
                                        uint8_t tense) const {
    CStringDyn form = root;
    CStringDyn extra;
    GenerateForm(form, word, 1, tense == kTenseGerund ? 3 : 2, nullptr, &extra);
    return extra + form;
}

// Shifts slot 2 and above outward, from the end so that no part is overwritten before it is
// copied. Slot 2 keeps its old value until the caller fills it, and slot 1 is untouched. When the
// array is full, the farthest part drops out and count stays.
void CGermanModule::MakeRoom(TParts& parts, uint16_t& count) {
    for (size_t i = parts.size() - 1; i > 2; --i) parts[i] = parts[i - 1];
    if (count < parts.size() - 1) ++count;
}

void CGermanModule::InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                                const CWordAnalyzerRef&, bool) {
    if (node.NodeType() != kNodeWord) return;
    const CLiteralWordHandle lexWord = node.GetLexWord(TargetRef());
    if (lexWord.IsEmpty() || lexWord.PofS() != kPofSVerb) return;

    CStringDyn prefix = Text(node, kPrecedingWords);
    if (!prefix.IsEmpty()) prefix.AppendChar(' ');
    prefix += node.GetUnitText();

    const uint8_t person = PersonCode(LinkedOrSelf(node, root, kVerbSubject));

    // Slot 1 holds the verb to be conjugated and slots 2 to count hold the others, the farthest
    // last; slot 0 is unused. The text after the finite verb is read from count down to 2.
    TParts parts;
    uint16_t count = 1;
    CPlainWordHandle working;
    working = lexWord;
    uint8_t inflectionClass = lexWord.FormCode();
    parts[1] = lexWord.Root();
    bool separable = HasFeature(lexWord, kSeparable);
    bool zu = false;

    const bool passive = Number(node, kVoice) == kPassiveVoice;
    int32_t modal = Number(node, kModal);
    const bool negative = IsTrue(node, kNegative);
    bool perfect = IsTrue(node, kPerfect);
    const int32_t moodValue = Number(node, kMood);
    uint8_t mood = moodValue == kImperative      ? kMoodImperative
                   : moodValue == kSubjunctive ? kMoodSubjunctive
                                               : kMoodIndicative;
    uint8_t tense = TenseCode(Number(node, kTense));

    // "Would" and "used to" become tense settings and "to" becomes a flag, so their modal is
    // cleared and adds no verb below. "Should" keeps its modal and takes the past form of sollen.
    switch (modal) {
    case kModal_Would: tense = kTenseConditional; modal = 0; break;
    case kModal_Should: tense = kTenseImperfect; break;
    case kModal_UsedTo: tense = kTensePresent; perfect = true; modal = 0; break;
    case kModal_To: zu = true; modal = 0; break;
    default: break;
    }

    // Changes the shared working word and returns a copy of it, so the class set here remains in
    // force until the next call.
    auto conjugateWith = [&](uint8_t cls) {
        working.FormCodeRef() = cls;
        return working;
    };
    // The order of the steps from here to the future is fixed, because each one turns the verb
    // currently in slot 1 into a dependent part. For a passive perfect of sehen, slot 1 goes from
    // sehen to werden to sein, leaving "worden" in slot 2 and "gesehen" in slot 3, which reads
    // "gesehen worden".
    if (passive) {
        MakeRoom(parts, count);
        parts[2] = NonFiniteForm(parts[1], conjugateWith(inflectionClass), kTensePastParticiple);
        parts[1] = "werden";
        inflectionClass = kClassWerden;
        separable = false;
    }
    if (perfect) {
        MakeRoom(parts, count);
        // The passive auxiliary has the participle "worden", not the "geworden" of the full verb,
        // so it is not taken from the inflector.
        parts[2] = passive ? CStringDyn("worden")
                           : NonFiniteForm(parts[1], conjugateWith(inflectionClass),
                                           kTensePastParticiple);
        const bool sein = passive || HasFeature(lexWord, kSecondAux);
        parts[1] = sein ? "sein" : "haben";
        inflectionClass = sein ? kClassSein : kClassHaben;
        separable = false;
    }
    const bool futureOrConditional = tense == kTenseFuture || tense == kTenseConditional;
    if (modal != 0 && modal != kModal_Be && modal != kModal_Have && !futureOrConditional) {
        MakeRoom(parts, count);
        parts[2] = parts[1];
        // Subjunctive with imperfect selects byte 4 in FiniteForm, which is the "möchte" row of
        // mögen.
        if (modal == kModal_Wollen) {
            parts[1] = "m\xF6gen";
            inflectionClass = kClassMoegen;
            mood = kMoodSubjunctive;
            tense = kTenseImperfect;
        } else {
            parts[1] = AuxiliaryVerb(modal);
            inflectionClass = AuxiliaryClass(modal);
        }
    }
    if (futureOrConditional) {
        MakeRoom(parts, count);
        parts[2] = parts[1];
        parts[1] = "werden";
        inflectionClass = kClassWerden;
        if (tense == kTenseConditional) mood = kMoodSubjunctive;
    }
    // An auxiliary is conjugated without the features of the main verb.
    if (count != 1) working.FeaturesRef() = CFeatureSet();
    if (zu && tense == kTenseInfinitive &&
        node.TestAll(TargetRef(), TAttrQuery(kTestDictAttr, kPofSVerb,
                                             CAttrValue(CStringDyn("Separable"))))) {
        // The inflector puts "zu" between the prefix and the stem: anzufangen.
        parts[1] = "zu " + parts[1];
        zu = false;
    }
    // FiniteForm treats both imperative moods alike; the "nicht" is added further down.
    if (negative && mood == kMoodImperative) mood = kMoodNegativeImperative;
    parts[1] = FiniteForm(parts[1], conjugateWith(inflectionClass), tense, mood, person);

    // A separable verb standing alone: the prefix behind the finite verb
    // either joins it (VerbLast: anfängt) or becomes the farthest part. This
    // is settled before the preceding words are placed, which belong in
    // front of the farthest part and must not be taken for the verb.
    const int32_t order = Number(node, kVerbOrder);
    if (separable && count == 1) {
        uint16_t blank = 0;
        if (parts[1].FindChar(' ', blank, 0, 0) && blank < parts[1].Length()) {
            // With "fängt an" the blank is at 5, so before is "fängt" and after, from position 6,
            // is "an".
            const CStringDyn before = parts[1].Mid(0, blank);
            const CStringDyn after = parts[1].Mid(uint16_t(blank + 1), 0xFFFF);
            if (order == kVerbLast) {
                parts[1] = after + before;
            } else {
                count = 2;
                parts[1] = before;
                parts[2] = after;
            }
        }
    }
    parts[count] = prefix + parts[count];

    CStringDyn finite = parts[1];
    CStringDyn rest;
    for (uint16_t i = count; i >= 2; --i) {
        rest += parts[i];
        if (i != 2) rest.AppendChar(' ');
    }
    if (negative) rest = "nicht " + rest;
    // Werden takes the "zu" itself, so a passive in VerbLast order reads "gesehen zu werden". For
    // a simple verb rest is just "zu", and the same order gives "zu sehen".
    if (zu) {
        if (finite == "werden") finite = "zu " + finite;
        else rest = "zu " + rest;
    }
    // An empty rest that received "nicht " or "zu " ends in a blank. Trimming also has to come
    // before the emptiness tests below.
    Trim(rest);
    Trim(finite);
    if (!finite.IsEmpty() && rest.IsEmpty() && tense == kTenseInfinitive &&
        IsTrue(node, kCapitalized))
        finite.SetAt(0, static_cast<char>(UpperCaseMap[static_cast<unsigned char>(finite[0])]));

    // The verb is delivered through the auxiliary attributes, so the target word is emptied to
    // keep it from appearing twice. In VerbLast order the second write to kAux3 replaces the first
    // and holds the whole group.
    SetText(node, kTargetWord, CStringDyn());
    SetText(node, kAux3, rest);
    if (order == kVerbFirst) SetText(node, kAux2, finite);
    else if (order == kVerbLast) SetText(node, kAux3, rest + " " + finite);
    else SetText(node, kAux, finite);
    SetTrue(node, kMorphologyDone);
}

void CGermanModule::InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                                const CWordAnalyzerRef& analyzer, bool selectOnly) {
    if (node.NodeType() != kNodeWord) return;
    if (node.IsNumberNode()) {
        // An ordinal is the number with a full stop ("1.", "2.").
        if (Number(node, kSynthOrdinal) != 1) return;
        SetText(node, kTargetWord, node.GetAttr(TargetRef(), kWord).ToText() + ".");
        SetTrue(node, kMorphologyDone);
        return;
    }
    // InflectForAgreement sees this node only until the reset below; afterwards a missing
    // attribute simply stays 0.
    m_wordNode = node;
    InflectWordText(node, root, analyzer, selectOnly);
    m_wordNode = CNodeHandle();
}

void CGermanModule::InflectForAgreement(CStringDyn& text, const CPlainWordHandle& word,
                                        const CNodeHandle& agreement) {
    // Case, strength and degree are the word's own; a word looked up to
    // agree with the node's root has none and takes the node's.
    const CAttrTable attrs = word.AttrTable();
    auto attr = [&](uint16_t id) {
        const int32_t own = attrs.Get(id).Number();
        return own != 0 || m_wordNode.IsEmpty() ? own : Number(m_wordNode, id);
    };
    const uint8_t c = CaseCode(attr(kCase));
    if (c == kCaseUnknown) return; // no form stands for it: left as it is
    const int32_t genderValue = Number(agreement, kGender);
    // Any gender other than feminine or masculine, including none, is declined as neuter.
    const uint8_t g = genderValue == kGEN_Feminine ? 2 : genderValue == kGEN_Masculine ? 1 : 3;
    const bool plural = Number(agreement, kNumber) == kNUM_Plural;
    const int32_t strength = attr(kStrength);
    const int32_t comparison = attr(kComparison);
    const uint8_t degree = comparison == kComparative ? 1 : comparison == kSuperlative ? 2 : 0;
    // Mixed declension uses strong forms in the nominative and accusative and weak ones in the
    // other cases.
    const bool strong = strength == kStrong || (strength == kMixed && (c == 1 || c == 2));
    const uint8_t declined = plural ? 4 : g; // weak declension: masculine to plural

    uint8_t maskByte = 0;
    uint8_t bit = c == 0 ? 1 : c;
    switch (word.PofS()) {
    case kPofSNoun:
        if (c == kCaseUndeclined) return;
        // Nouns have a singular and plural byte per gender: 1 and 2 masculine, 3 and 4 feminine, 5
        // and 6 neuter. A feminine dative plural is byte 4, bit 3.
        maskByte = static_cast<uint8_t>((g == 1 ? 1 : g == 2 ? 3 : 5) + (plural ? 1 : 0));
        break;
    case kPofSPronoun:
    case kPofSDemonstrative:
    case kPofSRelative:
    case kPofSPossessiveAdjective:
    case kPofSInterrogative:
        if (c == 0) return;
        maskByte = declined;
        break;
    case kPofSAdjective:
        // Bytes run in blocks of eight per degree, four weak then four strong. A strong feminine
        // singular comparative is 2 + 4 + 8 = 14.
        maskByte = static_cast<uint8_t>(declined + (strong ? 4 : 0) + 8 * degree);
        if (c == kCaseUndeclined) bit = 5;
        break;
    case kPofSAdverb:
        maskByte = 1;
        // Adverbs have no case, so the bit carries the degree: 1 positive, 2 comparative, 3
        // superlative.
        bit = static_cast<uint8_t>(degree + 1);
        break;
    case kPofSArticle:
        maskByte = declined;
        break;
    case kPofSPersonalPronoun:
        maskByte = 1;
        break;
    case kPofSQuantifier:
        maskByte = static_cast<uint8_t>(declined + (strong ? 4 : 0));
        break;
    default:
        return;
    }
    if (maskByte == 0) maskByte = 1;
    CStringDyn extra;
    GenerateForm(text, word, maskByte, bit, nullptr, &extra);
    text += extra;
}

// Cuts the five characters of "sich ", so "sich freuen" becomes "freuen" and the result is true.
// Without that exact beginning, text stays as it was.
bool CGermanModule::StripReflexive(CStringDyn& text) {
    if (!text.StartsWith(CStringDyn("sich "), CompareExact)) return false;
    text = text.Mid(5, 0xFFFF);
    return true;
}

bool CGermanModule::SetMorphForm(CLexEntryHandle& entry, uint8_t pofs, uint8_t key) {
    return germanforms::SetMorphForm(entry, pofs, key);
}

bool CGermanModule::HasMorphForm(const CLexEntryHandle& entry, uint8_t pofs, uint8_t key) {
    return germanforms::HasMorphForm(entry, pofs, key);
}

// The label is written into the caller's string and the same string is returned, so the reference
// lives as long as that string does.
CStringDyn& CGermanModule::FormGroupLabel(CStringDyn& text, uint8_t group, uint16_t index) {
    text = germanforms::FormGroupLabel(InflectorRef(), group, index);
    return text;
}

CStringDyn& CGermanModule::FormLabel(CStringDyn& text, uint8_t group, uint8_t flag,
                                     uint8_t kind) {
    text = germanforms::FormLabel(group, flag, kind);
    return text;
}
