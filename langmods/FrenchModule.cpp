/*
 * Builds French verb groups, ordinals, compounds and word forms as steps on top of the Romance
 * base class. The verb steps share one TVerbGroup: AuxiliarySteps nests participles and
 * infinitives under their auxiliaries, and CliticSteps sets pronouns and negation around the
 * resulting parts. It needs the auxiliaries in place, since it chooses the spot by which verb
 * stands first or last. FinishTexts then elides the texts.
 */
#include "langmods/FrenchModule.h"

#include "core/CharTables.h"
#include "lang/LanguageTable.h"
#include "lang/WordRoutines.h"
#include "langmods/Inflector.h"
#include "model/ParseNode.h"

using namespace gen;

namespace {

constexpr uint8_t kPofSNoun = 1;
constexpr uint8_t kPofSVerb = 3;
constexpr uint8_t kPofSAdj = 4;
constexpr int32_t kFeatureReflexive = 7;
constexpr int32_t kFeatureSecondAux = 10;
// The features that mark a word whose h is aspirated, by part of speech.
constexpr int32_t kVerbAspiratedH = 9;
constexpr int32_t kNounAspiratedH = 26;
constexpr int32_t kAdjAspiratedH = 8;

constexpr uint8_t kClassEtre = 6;
constexpr uint8_t kClassAvoir = 5;
constexpr const char* kEtre = "\xEAtre";
constexpr const char* kAvoir = "avoir";

bool IsFirstOrSecondPerson(const CNodeHandle& node) {
    const int32_t person = Number(node, kPerson);
    return person == kFirstPerson || person == kSecondPerson;
}

// An empty clitic adds nothing, not even a blank. The clitic placed last is read first: "le" and
// then "me" put before "donne" give "me le donne".
void PutBefore(CStringDyn& part, const CStringDyn& clitic) {
    if (!clitic.IsEmpty()) part = clitic + " " + part;
}

} // namespace

CFrenchModule::CFrenchModule(CDictionaryBase* dictionaries, CTableLoader* loader)
    : CRomanceModule(dictionaries, loader, CInflector::kFrench, 9) {}

const std::vector<TAuxiliaryRow>& CFrenchModule::Auxiliaries() const {
    static const std::vector<TAuxiliaryRow> rows = {
        {kModal_Be, kEtre, kClassEtre}, {kModal_Have, kAvoir, kClassAvoir},
        {kModal_Should, "devoir", 42},  {kModal_Must, "devoir", 42},
        {kModal_UsedTo, "devoir", 42},  {kModal_Might, "pouvoir", 43},
        {kModal_May, "pouvoir", 43},    {kModal_Can, "pouvoir", 43},
        {kModal_Could, "pouvoir", 43},  {kModal_Do, "faire", 62},
        {kModal_Wollen, "vouloir", 48},
    };
    return rows;
}

// The French texts run subject, direct object, indirect object, reflexive, after a preposition. An
// English word can have several rows, as "it" has for elle and il, so the word alone does not
// settle the pronoun.
const std::vector<TPronounRow>& CFrenchModule::PronounRows() {
    // Each thread its own: the pronouns are counted text that callers copy.
    static thread_local const std::vector<TPronounRow> rows = {
        {0, 3, 0, 1, "I", "je", "me", "me", "me", "moi"},
        {0, 3, 0, 1, "me", "je", "me", "me", "me", "moi"},
        {1, 2, 0, 2, "you", "tu", "te", "te", "te", "toi"},
        {0, 3, 2, 3, "she", "elle", "la", "lui", "se", "elle"},
        {0, 3, 2, 3, "her", "elle", "la", "lui", "se", "elle"},
        {0, 3, 0, 3, "he", "il", "le", "lui", "se", "lui"},
        {0, 3, 0, 3, "him", "il", "le", "lui", "se", "lui"},
        {0, 3, 2, 3, "it", "elle", "la", "lui", "se", "elle"},
        {0, 3, 0, 3, "it", "il", "le", "lui", "se", "lui"},
        {0, 3, 0, 4, "we", "nous", "nous", "nous", "nous", "nous"},
        {0, 3, 0, 4, "us", "nous", "nous", "nous", "nous", "nous"},
        {2, 3, 0, 5, "you", "vous", "vous", "vous", "vous", "vous"},
        {0, 3, 2, 6, "they", "elles", "les", "leur", "se", "elles"},
        {0, 3, 0, 6, "they", "ils", "les", "leur", "se", "eux"},
        {0, 3, 2, 6, "them", "elles", "les", "leur", "se", "elles"},
        {0, 3, 0, 6, "them", "ils", "les", "leur", "se", "eux"},
        {1, 1, 0, 2, "you", "vous", "vous", "vous", "vous", "vous"},
        {0, 3, 0, 6, "them", "ils", "les", "leur", "se", "eux"},
    };
    return rows;
}

const std::vector<TFormKeyRow>& CFrenchModule::FormKeyRows() {
    static const std::vector<TFormKeyRow> rows = BuildFormKeys(CInflector::kFrench);
    return rows;
}

const std::vector<CStringDyn>& CFrenchModule::ElisionPatterns() {
    static thread_local const std::vector<CStringDyn> patterns = {
        "",     "le a", "se a", "me a", "te a", "ne a", "la a", "la e", "me e", "se e",
        "te e", "le e", "ne e", "me i", "se i", "te i", "le i", "ne i", "e y",  "e o",
    };
    return patterns;
}

bool CFrenchModule::StripReflexive(CStringDyn& text) {
    if (!text.StartsWith("se ")) return false;
    text = text.Mid(3);
    return true;
}

void CFrenchModule::Elide(CStringDyn& text) {
    const std::vector<CStringDyn>& patterns = ElisionPatterns();
    // The folded copy is made anew for each pattern, because an earlier hit has shortened the text
    // and moved the positions after it.
    for (size_t i = 1; i < patterns.size(); ++i) {
        // Every first letter of a word but the first is folded to its
        // lower-case base letter.
        CStringDyn folded = text;
        for (uint16_t k = 1; k < folded.Length(); ++k) {
            if (folded[uint16_t(k - 1)] != ' ') continue;
            const unsigned char base = BaseLetter(static_cast<unsigned char>(folded[k]));
            // One byte replaces one byte, so a position found in the folded copy also holds in the
            // text, which keeps its accents and capitals.
            folded.SetAt(k, static_cast<char>(LowerCaseMap[base]));
        }
        const CStringDyn& pattern = patterns[i];
        uint16_t pos = 0;
        if (!folded.Find(pattern, pos)) continue;
        // The first hit must begin a word: "table amie" contains "le a" at 3, right after the b,
        // and is left alone.
        if (pos > 0 && folded[uint16_t(pos - 1)] != ' ') continue;
        uint16_t blank = 0;
        if (!pattern.FindChar(' ', blank) || blank == 0) continue;
        // The place of the blank in the text. It and the vowel before it give way to the
        // apostrophe: in "se en va" pos is 0 and blank 2, which leaves "s" and "en va" for "s'en
        // va".
        const uint16_t at = uint16_t(pos + blank);
        text = text.Mid(0, uint16_t(at - 1)) + "'" + text.Mid(uint16_t(at + 1));
    }
}

// Only a lower-case h at the very start counts, so this has to run before a clitic or "ne" is put
// in front of the word. A second call changes nothing, as the text then begins with the marker.
void CFrenchModule::MarkMuteH(CStringDyn& text, const CNodeHandle& node) {
    if (text.IsEmpty() || text[0] != 'h') return;
    if (HasFeature(node, kPofSVerb, kVerbAspiratedH) ||
        HasFeature(node, kPofSNoun, kNounAspiratedH) || HasFeature(node, kPofSAdj, kAdjAspiratedH))
        return;
    // The dictionary attribute is asked of whatever part of speech the word
    // has.
    if (node.TestAny(TargetRef(),
                     TAttrQuery(kTestDictAttr, 0, CAttrValue(CStringDyn("AspiratedH")))))
        return;
    CStringDyn marked;
    marked.AppendChar(kMuteHMarker);
    text = marked + text;
}

CStringDyn CFrenchModule::Ordinal(const CStringDyn& number, bool feminine) {
    if (number == "1") return number + (feminine ? "\xE8re" : "er");
    return number + "e";
}

// Each step takes the verb in parts[1] and puts it under a new one, so the order fixes the
// nesting: passive innermost, then the modal, the perfect outermost.
void CFrenchModule::AuxiliarySteps(TVerbGroup& g) {
    if (g.Attr(kVoice) == kTruePassiveVoice) {
        g.word.FeaturesRef() = CFeatureSet();
        g.Govern(NonFiniteForm(g.parts[1], g.word, kTensePastParticiple, true, g.gender, g.number),
                 kEtre, kClassEtre);
    }
    const int32_t modal = g.Modal();
    bool perfect = g.IsSet(kPerfect);
    if (!IsPlainModal(modal) && g.tense != kTenseFuture) {
        g.Govern(g.parts[1], AuxiliaryVerb(modal), AuxiliaryClass(modal));
        // For "should have" the perfect step below puts devoir under avoir, and the conditional
        // then falls on avoir: "aurait dû manger".
        if (modal == kModal_Should && perfect) g.tense = kTenseConditional;
    }
    if (!perfect || g.mood == 3) return;
    // One of these signs is enough for être. The tests ask the node and not g.word, whose features
    // the passive step may have cleared.
    const bool withEtre = HasFeature(g.node, kPofSVerb, kFeatureSecondAux) ||
                          HasFeature(g.node, kPofSVerb, kFeatureReflexive) ||
                          IsTrue(g.node, kVerbReflexive);
    if (withEtre) g.agree = true;
    g.word.FeaturesRef() = CFeatureSet();
    g.Govern(NonFiniteForm(g.parts[1], g.word, kTensePastParticiple, g.agree, g.gender, g.number),
             withEtre ? kEtre : kAvoir, withEtre ? kClassEtre : kClassAvoir);
}

void CFrenchModule::CliticSteps(TVerbGroup& g) {
    MarkMuteH(g.parts[1], g.node);

    const CAttrValue special = g.node.GetAttr(TargetRef(), kSpecialPronoun);
    const CStringDyn s = special.Kind() == CAttrValue::kText ? special.ToText() : CStringDyn();
    CStringDyn io = PronounForm(g.indirectObject);
    const CStringDyn dob = PronounForm(g.directObject);

    if (g.mood == 3) {
        // Affirmative imperative: donne-le-moi.
        if (IsFirstOrSecondPerson(g.indirectObject)) {
            // The prepositional case turns "me" into "moi" and "te" into "toi", as the hyphenated
            // form needs. The new case stays on the node.
            g.indirectObject.SetAttr(TargetRef(), kCase, CAttrValue(int32_t(kCASE_ObjOfPrep)));
            io = PronounForm(g.indirectObject);
        }
        for (const CStringDyn* clitic : {&s, &dob, static_cast<const CStringDyn*>(&io)})
            if (!clitic->IsEmpty()) g.parts[g.count] += "-" + *clitic;
    } else {
        // Without a modal verb the pronouns go before the first part ("l'a mangé"), with one
        // before the last ("doit le manger").
        CStringDyn& target = IsPlainModal(g.Modal()) ? g.parts[1] : g.parts[g.count];
        // Two pronouns in l are both third person, le, la or les with lui or leur; there the
        // direct object comes first.
        if (!io.IsEmpty() && !dob.IsEmpty() && io[0] == 'l' && dob[0] == 'l') {
            PutBefore(target, io); // le lui donne
            PutBefore(target, dob);
        } else {
            PutBefore(target, dob); // me le donne
            PutBefore(target, io);
        }
        PutBefore(target, s);
    }

    // Negation follows the clitics so that "ne" stands before them: "ne le lui donne pas". It
    // encloses only the first part, which leaves a participle outside. An empty negation form
    // leaves a blank at the end for Trim.
    if (g.IsSet(kNegative)) {
        g.parts[1] = "ne " + g.parts[1] + " " + Text(g.node, kNegationForm);
        Trim(g.parts[1]);
    }
}

// Elision waits for the finished texts, as "ne a" arises only once the negation is in. Each text
// is elided by itself, not across the two.
void CFrenchModule::FinishTexts(CStringDyn& aux, CStringDyn& target) {
    Elide(aux);
    Elide(target);
}

CStringDyn CFrenchModule::JoinCompound(const CNodeHandle& node, const CStringDyn& head) {
    const std::vector<TCompoundModifier> modifiers = GermanCompoundModifiers(node);
    if (modifiers.empty()) return CRomanceModule::JoinCompound(node, head);
    CStringDyn text = head;
    // German puts the modifier nearest the head last, French puts it right after the head, hence
    // the walk from the back.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        CStringDyn modifier = it->text;
        if (it->asWritten) {
            text += " " + modifier;
            continue;
        }
        // "de" elides before a vowel: "fichier d'installation".
        CStringDyn de("de");
        uint8_t joined = 0;
        AdjustBeforeNextWord(LangFrench, de, modifier, 0, 0, joined);
        text += " " + de + (joined ? CStringDyn() : CStringDyn(" ")) + modifier;
    }
    return text;
}

void CFrenchModule::InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                                const CWordAnalyzerRef& analyzer, bool selectOnly) {
    if (node.NodeType() != kNodeWord || InflectNumberNode(node, root, &Ordinal)) return;
    InflectWordText(node, root, analyzer, selectOnly);
    // The marker goes on after inflection, so that it stands before the finished form. Number
    // nodes have already returned and get none.
    CStringDyn text = Text(node, kTargetWord);
    MarkMuteH(text, node);
    SetText(node, kTargetWord, text);
}
