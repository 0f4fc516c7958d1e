/*
 * Produces the English form of target words: verb groups, agreeing nouns, pronouns and adjectives,
 * ordinals and compounds. InflectWord turns number nodes into ordinals itself and passes other
 * words on to InflectWordText. InflectVerb builds a verb group from the main verb leftwards, each
 * step putting a new word in front and inflecting the one it displaces. The result is stored on
 * the node in two parts, kAux and kTargetWord. GenerateForm supplies the inflected forms and needs
 * the inflection class of the word it is given, so word and class must change together.
 */
#include "langmods/EnglishModule.h"

#include "langmods/GenerationVocabulary.h"
#include "langmods/Inflector.h"
#include "model/ParseNode.h"

using namespace gen;

namespace {

// These values are compared with PofS() of the dictionary words and must keep to the same
// numbering.
constexpr uint8_t kPofSNoun = 1;
constexpr uint8_t kPofSVerb = 3;
constexpr uint8_t kPofSAdj = 4;
constexpr uint8_t kPofSAdv = 5;
constexpr uint8_t kPofSDem = 8;
constexpr uint8_t kPofSPPro = 14;

// The present forms of "be" by person code.
const CStringDyn& BeForm(uint8_t person) {
    // Static so that a reference can be returned. Entry 0 only fills the place of the unused
    // person code 0.
    static thread_local const CStringDyn forms[7] = {"", "am", "are", "is", "are", "are", "are"};
    // A code beyond the table is treated as third person singular.
    return forms[person < 7 ? person : 3];
}

struct TAuxiliary {
    int32_t modal;
    const char* text;
    uint8_t inflectionClass;
};
constexpr TAuxiliary kAuxiliaries[] = {
    {kModal_Be, "be", 32},       {kModal_Have, "have", 43},    {kModal_Will, "will", 255},
    {kModal_Would, "would", 255}, {kModal_Should, "should", 255}, {kModal_Might, "might", 30},
    {kModal_May, "may", 255},    {kModal_Can, "can", 255},     {kModal_Could, "could", 156},
    {kModal_Do, "do", 17},       {kModal_Must, "must", 255},   {kModal_UsedTo, "used to", 15},
    {kModal_To, "to", 255},      {kModal_Wollen, "want to", 1}, {kModal_GoingTo, "going", 255},
};

// InflectVerb sets these classes when it puts one of these verbs in front. Those of "be", "have",
// "do" and "want" must agree with the table above.
constexpr uint8_t kClassBe = 32;
constexpr uint8_t kClassHave = 43;
constexpr uint8_t kClassDo = 17;
constexpr uint8_t kClassWant = 1;
constexpr uint8_t kClassGo = 41;

} // namespace

CEnglishModule::CEnglishModule(CDictionaryBase* dictionaries, CTableLoader* loader)
    : CLanguageModule(dictionaries, loader, CInflector::kEnglish) {}

// Gives an empty text for a modal that is not in the table.
CStringDyn CEnglishModule::AuxiliaryVerb(int32_t modal) {
    for (const TAuxiliary& aux : kAuxiliaries)
        if (aux.modal == modal) return aux.text;
    return CStringDyn();
}

uint8_t CEnglishModule::AuxiliaryClass(int32_t modal) {
    for (const TAuxiliary& aux : kAuxiliaries)
        if (aux.modal == modal) return aux.inflectionClass;
    return kNoClass;
}

// Only these four phrases are contracted, and only when the whole text matches. Anything else,
// such as "is not", comes back unchanged.
CStringDyn CEnglishModule::ContractNegation(const CStringDyn& text) {
    static const char* const kPairs[][2] = {
        {"do not", "don't"}, {"will not", "won't"}, {"does not", "doesn't"}, {"did not", "didn't"}};
    for (const auto& pair : kPairs)
        if (text == pair[0]) return pair[1];
    return text;
}

// The last digit picks the ending unless the digit before it is 1: 21 gives "21st", but 11 and 112
// give "11th" and "112th". The length checks keep a one-digit or empty text from being read before
// its start.
CStringDyn CEnglishModule::Ordinal(const CStringDyn& number) {
    const uint16_t n = number.Length();
    const char last = n > 0 ? number[uint16_t(n - 1)] : '\0';
    const bool teen = n > 1 && number[uint16_t(n - 2)] == '1';
    const char* suffix = "th";
    if (!teen && last == '1') suffix = "st";
    if (!teen && last == '2') suffix = "nd";
    if (!teen && last == '3') suffix = "rd";
    return number + suffix;
}

// The space before "oneself" is removed with it, so "enjoy oneself" becomes "enjoy" with nothing
// trailing. Text without the word is left alone and gives false.
bool CEnglishModule::StripReflexive(CStringDyn& text) {
    static thread_local const CStringDyn kOneself(" oneself");
    uint16_t pos = 0;
    if (!text.Find(kOneself, pos)) return false;
    text = text.Mid(0, pos) + text.Mid(static_cast<uint16_t>(pos + kOneself.Length()));
    return true;
}

// Opens slot 2 by moving the later words up one place, from the top down so that none is
// overwritten before it is copied. Slot 1 stays put: the caller moves its word to slot 2, usually
// inflected, and then writes the new first word. The last slot's content is lost, so the group
// must not already be full.
void CEnglishModule::MakeRoom(CStringDyn (&group)[kGroupSize], uint16_t& count) {
    for (int i = kGroupSize - 2; i >= 2; --i) group[i + 1] = group[i];
    ++count;
}

// Form 4 is the past participle and form 5 the -ing form. Other codes return the text unchanged.
// The handle must carry the class of this very text.
CStringDyn CEnglishModule::NonFiniteForm(const CStringDyn& text, const CPlainWordHandle& word,
                                         uint8_t code) {
    CStringDyn form = text;
    if (code == kTensePastParticiple) GenerateForm(form, word, 1, 4);
    else if (code == kTenseGerund) GenerateForm(form, word, 1, 5);
    return form;
}

CStringDyn CEnglishModule::FiniteForm(const CStringDyn& root, const CPlainWordHandle& word,
                                      uint8_t tense, uint8_t mood, uint8_t person) {
    // A subject without a person counts as third person singular.
    if (person == 0) person = 3;
    // Moods 3 and 4 are commands, plain and negated, and use the bare root whatever the tense.
    if (mood == 3 || mood == 4) return root;
    if (word.IsEmpty() || word.FormCode() == 0) return CStringDyn();
    CStringDyn form = root;
    switch (tense) {
    case kTensePresent:
        // "be" has more present and past forms than the single form number per tense can select,
        // so it is handled apart.
        if (root == "be") return BeForm(person);
        if (person == 3) GenerateForm(form, word, 1, 2);
        return form;
    case kTensePast:
    case kTensePreterite:
    case kTenseImperfect:
        if (root == "be") return (person == 1 || person == 3) ? "was" : "were";
        GenerateForm(form, word, 1, 3);
        return form;
    case kTenseGerund:
        GenerateForm(form, word, 1, 5);
        return form;
    case kTensePastParticiple:
        GenerateForm(form, word, 1, 4);
        return form;
    default:
        return root;
    }
}

// Builds the group in a fixed order: passive, "going to", progressive, "want to", perfect, modal,
// negation. The order matters because each new word decides the form of the one it pushes right.
// "sell" as a passive perfect with "will" goes from "be sold" to "have been sold" to "will have
// been sold".
void CEnglishModule::InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                                 const CWordAnalyzerRef&, bool) {
    const CLiteralWordHandle lexWord = node.GetLexWord(TargetRef());
    if (lexWord.IsEmpty() || lexWord.PofS() != kPofSVerb) return;

    CStringDyn prefix = Text(node, kPrecedingWords);
    if (!prefix.IsEmpty()) prefix.AppendChar(' ');
    prefix += node.GetUnitText();
    const CNodeHandle subject = LinkedOrSelf(node, root, kVerbSubject);

    // Words start at slot 1, and slot 1 is the leftmost word, still uninflected until another
    // displaces it or FiniteForm is applied.
    CStringDyn group[kGroupSize];
    uint16_t count = 1;
    group[1] = lexWord.Root();
    CPlainWordHandle word;
    word = lexWord;
    uint8_t currentClass = lexWord.FormCode();
    // Has to follow any change of the first word; otherwise the next form would be built with the
    // class of the word before it.
    auto setClass = [&](uint8_t cls) {
        currentClass = cls;
        word.FormCodeRef() = cls;
    };

    const int32_t voice = Number(node, kVoice);
    if (voice == kPassiveVoice || voice == kTruePassiveVoice) {
        MakeRoom(group, count);
        group[2] = NonFiniteForm(group[1], word, kTensePastParticiple);
        group[1] = "be";
        setClass(kClassBe);
    }
    int32_t modal = Number(node, kModal);
    bool progressive = IsTrue(node, kProgressive);
    // Only "go to" is put in front here. Setting progressive makes the next block turn it into "be
    // going to", and clearing the modal keeps the later modal step from adding "going" again.
    if (modal == kModal_GoingTo) {
        MakeRoom(group, count);
        group[2] = group[1];
        MakeRoom(group, count);
        group[2] = "to";
        group[1] = "go";
        setClass(kClassGo);
        modal = 0;
        progressive = true;
    }
    if (progressive) {
        MakeRoom(group, count);
        group[2] = NonFiniteForm(group[1], word, kTenseGerund);
        group[1] = "be";
        setClass(kClassBe);
    }
    const bool negated = IsTrue(node, kNegative);
    const bool perfect = IsTrue(node, kPerfect);
    if (modal == kModal_Wollen) {
        MakeRoom(group, count);
        group[2] = group[1];
        MakeRoom(group, count);
        group[2] = "to";
        group[1] = "want";
        setClass(kClassWant);
        // A negated "want" needs "do", and the test further down would miss it because the group
        // already has three words. In the perfect, "have" takes the "not" instead.
        modal = (negated && !perfect) ? kModal_Do : 0;
    }
    if (perfect) {
        MakeRoom(group, count);
        group[2] = NonFiniteForm(group[1], word, kTensePastParticiple);
        group[1] = "have";
        setClass(kClassHave);
    }
    const uint8_t tense = TenseCode(Number(node, kTense));
    // "do" is added only when a single main verb other than "be" would otherwise carry the
    // negation: "sells" becomes "does not sell", but "has not sold" needs no "do".
    if (negated && tense != kTenseGerund && tense != kTensePastParticiple &&
        tense != kTenseInfinitive && modal == 0 && count == 1 && !(group[1] == "be"))
        modal = kModal_Do;
    // "must" has no past form. "had to" is already inflected, so its class is cleared to keep
    // FiniteForm away from it.
    if (modal == kModal_Must && tense == kTenseImperfect) {
        MakeRoom(group, count);
        group[2] = group[1];
        group[1] = "had to";
        setClass(kNoClass);
    } else if (modal != 0) {
        MakeRoom(group, count);
        group[2] = group[1];
        group[1] = AuxiliaryVerb(modal);
        setClass(modal == kModal_Do ? kClassDo : kNoClass);
    }
    // "not" follows the first word, except with a modal "to", where it comes before: "not to
    // sell". The gerund waits until its -ing form has been made below.
    if (negated && tense != kTenseGerund) {
        MakeRoom(group, count);
        if (group[1] == "to" && modal != 0) {
            group[1] = "not";
            group[2] = "to";
        } else {
            group[2] = "not";
        }
    }
    const uint8_t person = PersonCode(subject);
    const int32_t moodValue = Number(node, kMood);
    uint8_t mood = 1;
    // Code 1 is the ordinary case. FiniteForm singles out only 3 and 4, so the subjunctive code 2
    // takes the same path as 1.
    if (moodValue == kImperative) mood = negated ? 4 : 3;
    else if (moodValue == kSubjunctive) mood = 2;
    // Only the first word agrees with the subject. Modals and "had to" have no class and stay as
    // they are.
    if (currentClass != kNoClass) group[1] = FiniteForm(group[1], word, tense, mood, person);
    if (negated && tense == kTenseGerund) {
        MakeRoom(group, count);
        group[2] = group[1];
        group[1] = "not";
    }
    // The main verb has been pushed to the last slot, so the preceding words attach to it and not
    // to an auxiliary.
    group[count] = prefix + group[count];

    auto join = [&](uint16_t from) {
        CStringDyn text;
        for (uint16_t i = from; i <= count; ++i) {
            if (i > from) text.AppendChar(' ');
            text += group[i];
        }
        return text;
    };
    CStringDyn aux;
    CStringDyn target;
    // A lone "be" counts as an auxiliary and leaves the target word empty. A negated group of
    // three or more words puts its first two in the auxiliary, so "did not sell" becomes "didn't"
    // and "sell".
    if (count == 1 && lexWord.Root() == "be") {
        aux = group[1];
    } else if (count == 1 || (count == 2 && negated)) {
        target = join(1);
    } else if (negated) {
        aux = group[1] + " " + group[2];
        target = join(3);
    } else {
        aux = group[1];
        target = join(2);
    }
    Trim(target);
    Trim(aux);
    SetText(node, kTargetWord, target);
    SetText(node, kAux, ContractNegation(aux));
    SetTrue(node, kMorphologyDone);
}

// Chooses the form number for GenerateForm by part of speech; words of other classes keep their
// text.
void CEnglishModule::InflectForAgreement(CStringDyn& text, const CPlainWordHandle& word,
                                         const CNodeHandle& agreement) {
    uint8_t form = 0;
    switch (word.PofS()) {
    case kPofSNoun:
        form = Number(agreement, kNumber) == kNUM_Plural ? 2 : 1;
        // Possessives use the next two numbers: 3 for the singular and 4 for the plural.
        if (word.AttrTable().Get(kIsPossessive).Number() == kTrue) form = uint8_t(form + 2);
        break;
    case kPofSDem:
        // "this", "that" take the number of their noun: these, those.
        form = Number(agreement, kNumber) == kNUM_Plural ? 2 : 1;
        break;
    case kPofSAdj:
    case kPofSAdv: {
        const int32_t comparison = Number(agreement, kComparison);
        form = comparison == kComparative ? 2 : comparison == kSuperlative ? 3 : 1;
        break;
    }
    case kPofSPPro: {
        const int32_t grammaticalCase = Number(agreement, kCase);
        // Any case other than nominative and reflexive shares form 2.
        form = grammaticalCase == kCASE_Nominative ? 1 : grammaticalCase == kCASE_Reflexive ? 4 : 2;
        break;
    }
    default:
        return;
    }
    bool found = false;
    CStringDyn extra;
    // Kept because GenerateForm overwrites the text, and the comparison below needs the word as it
    // was.
    const CStringDyn plain = text;
    GenerateForm(text, word, 1, form, &found, &extra);
    if (found) text += extra;
    // An adjective compared with "more" and "most" ("beautiful") has no
    // form of its own for the degree: the word takes them before it.
    const bool degree = (word.PofS() == kPofSAdj || word.PofS() == kPofSAdv) && form > 1;
    if (degree && (text.IsEmpty() || text == plain))
        text = CStringDyn(form == 2 ? "more " : "most ") + plain;
}

// German compound modifiers are written as separate words before the head, each followed by a
// space. Without any, the base class joins the compound.
CStringDyn CEnglishModule::JoinCompound(const CNodeHandle& node, const CStringDyn& head) {
    const std::vector<TCompoundModifier> modifiers = GermanCompoundModifiers(node);
    if (modifiers.empty()) return CLanguageModule::JoinCompound(node, head);
    CStringDyn text;
    for (const TCompoundModifier& modifier : modifiers) text += modifier.text + " ";
    return text + head;
}

void CEnglishModule::InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                                 const CWordAnalyzerRef& analyzer, bool selectOnly) {
    if (node.NodeType() != kNodeWord) return;
    if (node.IsNumberNode()) {
        // A number not marked as an ordinal is left untouched and not marked as done.
        if (Number(node, kSynthOrdinal) != 1) return;
        SetText(node, kTargetWord, Ordinal(node.GetAttr(TargetRef(), kWord).ToText()));
        SetTrue(node, kMorphologyDone);
        return;
    }
    InflectWordText(node, root, analyzer, selectOnly);
}
