/*
 * Supplies the Spanish tables and steps for the shared verb frame. AuxiliarySteps builds the chain
 * of verbs from the main verb outwards, leaving the last one added to be conjugated by
 * InflectVerb. CliticSteps then joins the object pronouns to the imperative, infinitive or gerund,
 * or puts them before the finite verb, and adds "se" and "no" in front. Both work on the same
 * TVerbGroup, and the modal that the first leaves there decides where the second puts the
 * pronouns.
 */
#include "langmods/SpanishModule.h"

#include "langmods/Inflector.h"

using namespace gen;

namespace {

// Inflection classes passed to Govern together with their verbs; a wrong number would conjugate
// the auxiliary like another verb. Ir has no row in Auxiliaries, so AuxiliarySteps names its class
// directly.
constexpr uint8_t kClassEstar = 49;
constexpr uint8_t kClassSer = 62;
constexpr uint8_t kClassHaber = 53;
constexpr uint8_t kClassIr = 64;

// The accented counterpart of a lower-case vowel.
char Accented(char vowel) {
    // The two strings run in parallel, so a vowel and its accented form must keep the same index.
    static const char kPlain[] = "aeiou";
    static const char kAccented[] = "\xE1\xE9\xED\xF3\xFA";
    for (int i = 0; i < 5; ++i)
        if (vowel == kPlain[i]) return kAccented[i];
    return vowel;
}

bool IsPlainVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

bool IsAccentedVowel(char c) {
    return c == '\xE1' || c == '\xE9' || c == '\xED' || c == '\xF3' || c == '\xFA';
}

} // namespace

// Nine elements give eight usable places, as place 0 stays empty.
CSpanishModule::CSpanishModule(CDictionaryBase* dictionaries, CTableLoader* loader)
    : CRomanceModule(dictionaries, loader, CInflector::kSpanish, 9) {}

const std::vector<TAuxiliaryRow>& CSpanishModule::Auxiliaries() const {
    // The verbs are infinitives because they enter the group as part 1 and are conjugated later by
    // FiniteForm.
    static const std::vector<TAuxiliaryRow> rows = {
        {kModal_Be, "ser", kClassSer},
        {kModal_Have, "haber", kClassHaber},
        {kModal_Will, "estar", kClassEstar},
        {kModal_Should, "deber", 2},
        {kModal_Must, "deber", 2},
        {kModal_UsedTo, "deber", 2},
        {kModal_Might, "poder", 57},
        {kModal_May, "poder", 57},
        {kModal_Can, "poder", 57},
        {kModal_Could, "poder", 57},
        {kModal_Do, "hacer", 55},
    };
    return rows;
}

const std::vector<TPronounRow>& CSpanishModule::PronounRows() {
    // "vosotros" takes "os" as object and itself after a preposition; "it"
    // is "le" as indirect object and "se" as reflexive; "Uds." takes
    // "los"/"las" as direct object (a feminine row goes before each
    // general one) and "ustedes" after a preposition.
    // Each thread its own: the pronouns are counted text that callers copy.
    static thread_local const std::vector<TPronounRow> rows = {
        {0, 3, 0, 1, "me", "yo", "me", "me", "me", "m\xED"},
        {1, 2, 0, 2, "you", "t\xFA", "te", "te", "te", "ti"},
        {2, 1, 2, 2, "you", "Uds.", "las", "les", "se", "ustedes"},
        {2, 1, 0, 2, "you", "Uds.", "los", "les", "se", "ustedes"},
        {1, 1, 0, 2, "you", "usted", "le", "le", "se", "usted"},
        {0, 3, 2, 3, "her", "ella", "la", "le", "se", "ella"},
        {0, 3, 0, 3, "him", "\xE9l", "lo", "le", "se", "\xE9l"},
        {0, 3, 2, 3, "it", "", "la", "le", "se", "ella"},
        {0, 3, 0, 3, "it", "", "lo", "le", "se", "\xE9l"},
        {0, 3, 0, 4, "us", "nosotros", "nos", "nos", "nos", "nosotros"},
        {0, 2, 0, 5, "you", "vosotros", "os", "os", "os", "vosotros"},
        {2, 3, 2, 5, "you", "Uds.", "las", "les", "se", "ustedes"},
        {2, 3, 0, 5, "you", "Uds.", "los", "les", "se", "ustedes"},
        {0, 3, 2, 6, "they", "ellas", "las", "les", "se", "ellas"},
        {0, 3, 0, 6, "they", "ellos", "los", "les", "se", "ellos"},
        {0, 3, 2, 6, "them", "ellas", "las", "les", "se", "ellas"},
        {0, 3, 0, 6, "them", "ellos", "los", "les", "se", "ellos"},
        {0, 3, 0, 3, "he", "\xE9l", "\xE9l", "\xE9l", "\xE9l", "\xE9l"},
        {0, 3, 0, 3, "she", "ella", "ella", "ella", "ella", "ella"},
        {0, 3, 0, 4, "we", "nosotros", "nos", "nos", "nos", "nosotros"},
    };
    return rows;
}

const std::vector<TFormKeyRow>& CSpanishModule::FormKeyRows() {
    // These rows are plain numbers that no caller changes, so one table serves all threads, unlike
    // the pronoun rows.
    static const std::vector<TFormKeyRow> rows = BuildFormKeys(CInflector::kSpanish);
    return rows;
}

// "lavarse" becomes "lavar". Text without one of these endings is left untouched and gives false.
bool CSpanishModule::StripReflexive(CStringDyn& text) {
    if (text.Length() <= 3) return false;
    if (!text.EndsWith("arse") && !text.EndsWith("erse") && !text.EndsWith("irse")) return false;
    text.DropRight(2);
    return true;
}

// Added pronouns move the stress further from the end of the word, so the accent has to be
// written: "manda" and "le" give "mándale".
CStringDyn CSpanishModule::JoinToImperative(const CStringDyn& verb, const CStringDyn& indirect,
                                            const CStringDyn& direct) {
    CStringDyn form = verb;
    int vowels = 0;
    uint16_t i = form.Length();
    bool accented = false;
    // A last word that has its written accent already (env\xEDe) keeps it
    // alone: env\xEDelo, not \xC9nv\xEDelo.
    for (uint16_t k = i; k > 0 && form[uint16_t(k - 1)] != ' '; --k)
        if (IsAccentedVowel(form[uint16_t(k - 1)])) accented = true;
    // Walks back from the end to the second vowel and accents it: in "manda" the final a is the
    // first counted, the other a the second. Stopping at a blank keeps the words before the last
    // one unchanged.
    while (i > 0 && !accented) {
        --i;
        const char c = form[i];
        if (c == ' ') {
            accented = true; // a blank first: no accent
            break;
        }
        if (IsPlainVowel(c) && ++vowels == 2) {
            form.SetAt(i, Accented(c));
            accented = true;
            break;
        }
    }
    // Reached without an accent when the form has fewer than two plain vowels. One pronoun needs
    // none ("dame"), two do; the length test protects the index when the verb is empty.
    const uint16_t n = form.Length();
    if (!accented && !indirect.IsEmpty() && !direct.IsEmpty() && n > 0 &&
        IsPlainVowel(form[uint16_t(n - 1)]))
        form.SetAt(uint16_t(n - 1), Accented(form[uint16_t(n - 1)])); // dámelo
    return form + indirect + direct;
}

// Each Govern turns the current head into the form the new verb asks for. With all steps set,
// "hablar" grows to "ser hablado", "estar siendo hablado", "haber estado siendo hablado" and
// "deber haber estado siendo hablado".
void CSpanishModule::AuxiliarySteps(TVerbGroup& g) {
    const bool perfect = g.IsSet(kPerfect);
    // The passive goes first, so that a progressive passive is made of
    // estar and the gerund of ser (está siendo hablado).
    if (g.Attr(kVoice) == kTruePassiveVoice)
        g.Govern(NonFiniteForm(g.parts[1], g.word, kTensePastParticiple, true, g.gender, g.number),
                 "ser", kClassSer);
    if (g.IsSet(kProgressive))
        g.Govern(NonFiniteForm(g.parts[1], g.word, kTenseGerund, false, g.gender, g.number),
                 "estar", kClassEstar);
    // Must follow the progressive step, so that haber governs estar: "ha estado hablando".
    if (perfect)
        g.Govern(
            NonFiniteForm(g.parts[1], g.word, kTensePastParticiple, g.agree, g.gender, g.number),
            "haber", kClassHaber);
    const int32_t modal = g.Modal();
    // Reached when GoingToIsFuture is false; otherwise InflectVerb has already made this modal a
    // future tense.
    if (modal == kModal_GoingTo) {
        g.Govern(g.parts[1], "ir", kClassIr); // va a hablar
        // Part 2 holds the infinitive, which this moves to part 3 to let "a" stand between: "ir",
        // "a", "hablar".
        g.MakeRoom();
        g.parts[2] = "a";
        // Clearing the modal makes CliticSteps put pronouns before the finite verb ("lo va a
        // hacer") instead of on the infinitive.
        g.SetModal(0);
    } else if (!IsPlainModal(modal)) {
        g.Govern(g.parts[1], AuxiliaryVerb(modal), AuxiliaryClass(modal));
        // Works because the finite form is made after this step, from g.tense.
        if (perfect && modal == kModal_Should) g.tense = kTenseConditional; // debería haber
        if (perfect && modal == kModal_Must) {
            g.MakeRoom();
            g.parts[2] = "de"; // debe de haber
        }
    }
}

void CSpanishModule::CliticSteps(TVerbGroup& g) {
    CStringDyn io = PronounForm(g.indirectObject);
    const CStringDyn dob = PronounForm(g.directObject);
    // Spanish doesn't allow le or les before lo, la, los or las: "le" with "lo" becomes "se lo".
    if (IsOneOf(dob, {"lo", "la", "los", "las"}) && IsOneOf(io, {"le", "les"})) io = "se";
    if (!io.IsEmpty() || !dob.IsEmpty()) {
        const bool perfect = g.IsSet(kPerfect);
        // The last part is the main verb, which every Govern pushed further back. The reference is
        // not used after PutFirst, which moves the parts.
        CStringDyn& last = g.parts[g.count];
        // Mood 4 isn't joined, so a negative imperative takes the pronoun in front: "no lo hagas".
        if (g.mood == 3) {
            last = JoinToImperative(last, io, dob);
        } else if (!perfect && (g.Modal() != 0 || g.tense == kTenseInfinitive)) {
            last = last + io + dob; // debe hacerlo
        } else if ((g.tense == kTenseGerund && !perfect) || g.IsSet(kProgressive)) {
            // Both endings have their stressed vowel four characters from the end: "haciendo"
            // becomes "haciéndo" before "lo" is added.
            if (last.EndsWith("ando"))
                last.SetAt(uint16_t(last.Length() - 4), '\xE1');
            else if (last.EndsWith("endo"))
                last.SetAt(uint16_t(last.Length() - 4), '\xE9');
            last = last + io + dob; // está haciéndolo
        } else {
            // Trimming removes the blank left over when one of the two pronouns is missing.
            CStringDyn cluster = io + " " + dob;
            Trim(cluster);
            g.PutFirst(cluster); // se lo da
        }
    }
    // Each PutFirst goes before the earlier ones, so the calls run in reverse of the word order:
    // pronouns, then "se", then "no", as in "no se me da".
    if (g.Attr(kVoice) == kPassiveVoice) g.PutFirst("se");
    if (g.IsSet(kNegative)) g.PutFirst("no");
}
