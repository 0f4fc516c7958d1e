/*
 * Shapes an Italian verb group in two steps and supplies the word tables those steps and the
 * Romance base draw on. AuxiliarySteps wraps the main verb in one governing verb after another,
 * handing over a participle, a gerund or the plain form each time. CliticSteps then sets the
 * object pronouns, "si" and "non" around the result. Both work on the same TVerbGroup, and
 * CliticSteps reads the tense and parts that AuxiliarySteps may have changed, so the auxiliaries
 * must be settled first.
 */
#include "langmods/ItalianModule.h"

#include "langmods/Inflector.h"

using namespace gen;

namespace {

// Either of these two verb features makes the compound tenses take essere instead of avere;
// AuxiliarySteps looks them up under part of speech 3.
constexpr uint8_t kPofSVerb = 3;
constexpr int32_t kFeatureReflexive = 7;
constexpr int32_t kFeatureSecondAux = 10;

// A class goes to Govern together with the infinitive it belongs to, so the number and the text
// must be changed as a pair.
constexpr uint8_t kClassEssere = 70;
constexpr uint8_t kClassAvere = 18;
constexpr uint8_t kClassStare = 163;

} // namespace

CItalianModule::CItalianModule(CDictionaryBase* dictionaries, CTableLoader* loader)
    : CRomanceModule(dictionaries, loader, CInflector::kItalian, 13) {}

// Several modals share one Italian verb. Should and must both give dovere, so AuxiliarySteps has
// to tell "should have" apart through the tense. The table is built on the first call and the
// reference stays valid afterwards.
const std::vector<TAuxiliaryRow>& CItalianModule::Auxiliaries() const {
    static const std::vector<TAuxiliaryRow> rows = {
        {kModal_Be, "essere", kClassEssere},
        {kModal_Will, "essere", kClassEssere},
        {kModal_Have, "avere", kClassAvere},
        {kModal_Should, "dovere", 60},
        {kModal_Must, "dovere", 60},
        {kModal_UsedTo, "dovere", 60},
        {kModal_Might, "potere", 119},
        {kModal_May, "potere", 119},
        {kModal_Can, "potere", 119},
        {kModal_Could, "potere", 119},
        {kModal_Do, "fare", 73},
        {kModal_Wollen, "volere", 188},
    };
    return rows;
}

// The reference is good only while the calling thread lives. "you" has four rows told apart by
// their leading numbers: tu and voi carry 2 in the second column, Lei and Loro carry 1. The "it"
// rows leave the subject empty because Italian does not speak it.
const std::vector<TPronounRow>& CItalianModule::PronounRows() {
    // Each thread its own: the pronouns are counted text that callers copy.
    static thread_local const std::vector<TPronounRow> rows = {
        {0, 3, 0, 1, "I", "io", "mi", "mi", "mi", "me"},
        {0, 3, 0, 1, "me", "io", "mi", "mi", "mi", "me"},
        {1, 2, 0, 2, "you", "tu", "ti", "ti", "ti", "te"},
        {1, 1, 0, 2, "you", "Lei", "La", "Le", "si", "Lei"},
        {2, 2, 0, 5, "you", "voi", "vi", "vi", "vi", "ve"},
        {2, 1, 0, 5, "you", "Loro", "Le", "Loro", "si", "Loro"},
        {0, 3, 2, 3, "her", "lei", "la", "le", "si", "lei"},
        {0, 3, 2, 3, "she", "lei", "la", "le", "si", "lei"},
        {0, 3, 0, 3, "he", "lui", "lo", "gli", "si", "lui"},
        {0, 3, 0, 3, "him", "lui", "lo", "gli", "si", "lui"},
        {0, 3, 2, 3, "it", "", "la", "le", "si", "lei"},
        {0, 3, 0, 3, "it", "", "lo", "gli", "si", "lui"},
        {0, 3, 0, 4, "we", "noi", "ci", "ci", "ci", "noi"},
        {0, 3, 0, 4, "us", "noi", "ci", "ci", "ci", "noi"},
        {0, 3, 0, 6, "they", "loro", "li", "loro", "si", "loro"},
        {0, 3, 2, 6, "they", "loro", "le", "loro", "si", "loro"},
        {0, 3, 2, 6, "them", "loro", "le", "loro", "si", "loro"},
        {0, 3, 0, 6, "them", "li", "li", "loro", "si", "loro"},
    };
    return rows;
}

const std::vector<TFormKeyRow>& CItalianModule::FormKeyRows() {
    static const std::vector<TFormKeyRow> rows = BuildFormKeys(CInflector::kItalian);
    return rows;
}

// Drops "si" and restores the infinitive vowel: pentirsi, pentir, pentire. A bare "rsi" or a text
// with another ending is left unchanged and gives false.
bool CItalianModule::StripReflexive(CStringDyn& text) {
    if (text.Length() <= 3 || !text.EndsWith("rsi")) return false;
    text.DropRight(2);
    text.AppendChar('e');
    return true;
}

// Builds the pronoun cluster first, then fits the verb to it. With dare, mi, lo and the drop flag,
// the cluster is melo, the verb becomes dar and the result is darmelo. With da' and mi alone, the
// apostrophe goes, da doubles the consonant and the result is dammi. Without pronouns the verb
// comes back untouched, even with the drop flag.
CStringDyn CItalianModule::AttachEnclitics(const CStringDyn& verb, const CStringDyn& indirect,
                                           const CStringDyn& direct, bool drop) {
    CStringDyn cluster = indirect + direct;
    if (IsOneOf(direct, {"lo", "la", "li", "le", "ne", "La", "ci"})) {
        if (IsOneOf(indirect, {"mi", "ti", "ci", "vi"}))
            cluster = indirect.Mid(0, 1) + "e" + direct; // melo, cene
        else if (indirect == "gli" || indirect == "le")
            cluster = "glie" + direct;
        else if (indirect == "Le")
            cluster = "Glie" + direct;
    }
    CStringDyn form = verb;
    if (cluster.IsEmpty()) return form;
    if (drop || form.EndsWith("'")) form.DropRight(1); // parlar-, di'
    if (!cluster.StartsWith("gl") && IsOneOf(form, {"da", "va", "di", "sta", "fa"}))
        cluster = cluster.Mid(0, 1) + cluster; // dammi, dillo, fallo
    return form + cluster;
}

void CItalianModule::AuxiliarySteps(TVerbGroup& g) {
    // The passive goes first, so that a progressive passive is made of
    // stare and the gerund of essere (sta essendo letto).
    const bool truePassive = g.Attr(kVoice) == kTruePassiveVoice;
    // Each Govern call must see the group as the previous one left it, because the next form is
    // made from g.parts[1] and g.word.
    if (truePassive)
        g.Govern(NonFiniteForm(g.parts[1], g.word, kTensePastParticiple, true, g.gender, g.number),
                 "essere", kClassEssere);
    if (g.IsSet(kProgressive))
        g.Govern(NonFiniteForm(g.parts[1], g.word, kTenseGerund, false, g.gender, g.number),
                 "stare", kClassStare);
    const int32_t modal = g.Modal();
    const bool perfect = g.IsSet(kPerfect);
    // The modal governs the form as it stands, with no participle or gerund made. In the future
    // tense this step is skipped.
    if (!IsPlainModal(modal) && g.tense != kTenseFuture) {
        g.Govern(g.parts[1], AuxiliaryVerb(modal), AuxiliaryClass(modal));
        if (modal == kModal_Should && perfect) g.tense = kTenseConditional; // avrebbe dovuto
    }
    if (!perfect || g.mood == 3) return;
    const bool withEssere = HasFeature(g.node, kPofSVerb, kFeatureSecondAux) ||
                            HasFeature(g.node, kPofSVerb, kFeatureReflexive) ||
                            IsTrue(g.node, kVerbReflexive) || truePassive;
    // Agreement is only ever switched on here: with avere the participle keeps whatever g.agree
    // already said, while essere forces it (sono andati).
    if (withEssere) g.agree = true;
    g.Govern(NonFiniteForm(g.parts[1], g.word, kTensePastParticiple, g.agree, g.gender, g.number),
             withEssere ? "essere" : "avere", withEssere ? kClassEssere : kClassAvere);
}

// Pronouns are joined to the end of the last part for infinitives, gerunds, modals, progressives
// and mood 3 outside persons 3 and 6; otherwise they go before the verb.
void CItalianModule::CliticSteps(TVerbGroup& g) {
    CStringDyn io = PronounForm(g.indirectObject);
    CStringDyn dob = PronounForm(g.directObject);
    // The merged text travels on as the indirect object alone. With the direct object emptied,
    // AttachEnclitics adds it as it is and does not build glie- a second time.
    if (io == "gli" && IsOneOf(dob, {"lo", "la", "La", "Le", "le", "li"})) {
        io = io + "e" + dob; // glielo
        dob = CStringDyn();
    }
    const int32_t modal = g.Modal();
    const bool perfect = g.IsSet(kPerfect);
    const bool nonFinite = (g.tense == kTenseInfinitive || g.tense == kTenseGerund) && !perfect;
    if ((g.mood == 3 && g.person != 3 && g.person != 6) || !IsPlainModal(modal) || nonFinite ||
        g.IsSet(kProgressive)) {
        const bool drop = g.tense == kTenseInfinitive || modal != 0;
        g.parts[g.count] = AttachEnclitics(g.parts[g.count], io, dob, drop);
    } else if (io == "loro" || io == "Loro") {
        if (!dob.IsEmpty()) g.PutFirst(dob);
        g.parts[g.count] = g.parts[g.count] + " " + io; // lo do loro
        Trim(g.parts[g.count]);
    } else if (!io.IsEmpty() || !dob.IsEmpty()) {
        // The vowel changes only when two pronouns meet: mi and lo give "me lo", while mi alone
        // stays "mi".
        if (!io.IsEmpty() && !dob.IsEmpty() && io.EndsWith("i"))
            io.SetAt(uint16_t(io.Length() - 1), 'e'); // me lo, se lo
        CStringDyn cluster = io + " " + dob;
        Trim(cluster);
        g.PutFirst(cluster);
    }

    // The order of these calls sets the word order: the pronouns were placed first, si goes before
    // them and non before everything.
    if (g.Attr(kVoice) == kPassiveVoice) g.PutFirst("si");
    if (g.IsSet(kNegative)) {
        g.PutFirst("non");
        CStringDyn negation = Text(g.node, kNegationForm);
        Trim(negation);
        // g.count is the index of the last part in use, so the new index must still lie inside
        // g.parts; when the parts are full the extra negation word is left out.
        if (!negation.IsEmpty() && g.count + 1u < g.parts.size()) {
            ++g.count;
            g.parts[g.count] = negation; // non vedo mai
        }
    }
}
