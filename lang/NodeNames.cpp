/*
 * Turns the numeric codes of tree nodes, attributes, attribute values and procedures into readable
 * names, and tells which attributes link to another node. The queries cut their argument to its
 * low 16 bits. The larger vocabularies then go through Pick, which takes the code's distance from
 * a table's first code as the position in that table. Gaps in a code range are covered by a second
 * table or by an empty entry. Nothing is written at run time, so no order of calls is needed.
 */
#include "lang/NodeNames.h"

namespace {

// Node types 100 to 142, then 144 to 153 (143 has no name).
const char* const kPhrases[] = {
    "NounPhrase", "Determiner", "NounBar", "NounTheta", "AdjectivePhrase", "AdjectiveBar",
    "DeterminerBar", "Statement", "VerbBar", "VerbPhrase", "Object", "Subject", "DirectObject",
    "IndirectObject", "PrepositionPhrase", "AdverbPhrase", "CardinalTheta", "RelativeBar",
    "PredicateNominative", "PredicateAdjective", "RelativeClause", "SubordinateClause",
    "VerbPrepPhrase", "EmbeddedClause", "StatementAdverb", "ComparativeAdjective",
    "ComparativeAdverb", "ComparativeNoun", "EquativeAdjective", "EquativeAdverb", "EquativeNoun",
    "NounComplex", "Reserve1", "Reserve2", "Reserve3", "Reserve4", "Reserve5", "Reserve6",
    "Reserve7", "Reserve8", "Reserve9", "Particle", "DeterminerPhrase",
};

// A second table lets code 143 miss both ranges and come out as "Unknown". Position decides the
// code, so a name put in the middle would shift all later ones: "IntensifierBar", at position 9,
// is 153.
const char* const kLatePhrases[] = {
    "QuantifierPhrase", "QuantifierBar", "GerundPhrase", "ParticiplePhrase", "InfinitivePhrase",
    "AdverbGroup", "PrepositionBar", "SubordinateBar", "InterrogativeBar", "IntensifierBar",
};

// Attribute ids 0 to 24, then 28 to 63 (25 to 27 have no name).
const char* const kAttrs[] = {
    "Word", "TargetWord", "Tense", "Number", "Mood", "Perfect", "Negative", "Hidden", "Voice",
    "MorphologyDone", "Capitalized", "AllCaps", "Comparison", "Person", "IsPossessive", "Strength",
    "Modal", "Progressive", "Question", "Particle", "Aux", "Aux2", "Aux3", "Case", "Gender",
};

// The first four entries are the ids 28 to 31 that IsNodeLinkAttr accepts, so a change at the
// start of this list has to be matched there.
const char* const kLateAttrs[] = {
    "VerbSubject", "AgreeWith", "IDOPron", "DOPron", "ObjectType", "ObjectPrep", "CWFirstSingular",
    "CWFirstPlural", "CWSecondSingular", "CWSecondPlural", "CWThirdSingular", "CWThirdPlural",
    "TrailingWords", "VerbOrder", "Existential", "NegationForm", "SpecialPronoun", "SupplementId",
    "Human", "AntecedentPerson", "AntecedentNumber", "AntecedentGender", "AntecedentHuman",
    "PreventLexical", "Modal2", "Parenthetical", "QuoteMark", "FormatData", "VerbReflexive",
    "PrecedingWords", "Partitive", "AddressFamiliar", "UnknownWord", "LiteralWord", "SynthOrdinal",
    "SynthHour",
};

// Attribute values 1000 to 1097; 1005 and 1061 have no name.
const char* const kValues[] = {
    "TNS_Present", "TNS_Infinitive", "TNS_PastTense", "TNS_Preterite", "TNS_Imperfect", "",
    "Imperative", "Indicative", "True", "False", "ActiveVoice", "PassiveVoice", "TruePassiveVoice",
    "Comparative", "Superlative", "NUM_Singular", "NUM_Plural", "Weak", "Mixed", "Strong",
    "Modal_Be", "Modal_Have", "Modal_Will", "Modal_Would", "Modal_Should", "Modal_Might",
    "Modal_May", "Modal_Can", "Modal_Could", "Modal_Do", "Modal_Must", "Modal_UsedTo", "Modal_To",
    "Modal_Wollen", "CASE_Nominative", "CASE_Accusative", "CASE_Dative", "CASE_Genitive",
    "CASE_Undeclined", "CASE_FifthForm", "CASE_Reflexive", "CASE_ObjOfPrep", "GEN_Feminine",
    "GEN_Masculine", "GEN_Neuter", "TNS_Future", "TNS_Conditional", "FirstPerson", "SecondPerson",
    "ThirdPerson", "Subjunctive", "SX_Direct", "SX_Indirect", "SX_Benefactive", "SX_Agent",
    "SX_Patient", "SX_Dative", "SX_Instument", "SX_Locative", "SX_Associative", "TNS_Gerund", "",
    "TNS_PastParticiple", "VerbFirst", "VerbSecond", "VerbLast", "SX_Formal", "SX_Familiar",
    "SX_FormalPlural", "SX_FamiliarPlural", "Human", "NonHuman", "SX_ComparativeLess",
    "SX_SuperlativeLeast", "SX_ComparativeEqual", "SX_Subject", "SX_PredicateNominative",
    "SX_PredicateAdjective", "SX_Time", "SX_Particle", "SX_InfinitiveComplement",
    "SX_ParticipleComplement", "SX_BaseComplement", "SX_Causative", "Modal_GoingTo",
    "TemporaryPassive", "NonReversiblePassive", "DirectAudience", "IndirectAudience",
    "TNS_Pluperfect", "TNS_FutureSubj", "TNS_PersInfinitive", "SX_InformalSingular",
    "SX_InformalPlural", "SX_FormalMasculineSingular", "SX_FormalMasculinePlural",
    "SX_FormalFeminineSingular", "SX_FormalFemininePlural",
};

// N is deduced from the array, so a longer table widens its range without another edit.
template <size_t N>
const char* Pick(const char* const (&names)[N], uint32_t first, uint32_t code) {
    // Testing code >= first before subtracting keeps the unsigned difference from wrapping. With
    // first 144, code 143 stops there, 150 reads position 6, "PrepositionBar", and 154 gives 10,
    // which is not below N, so the answer is null.
    return code >= first && code - first < N ? names[code - first] : nullptr;
}

} // namespace

CStringDyn NodeTypeName(uint32_t code) {
    // Codes that differ only in their upper bits get the same name: 0x10032 becomes 0x32, which is
    // 50, "WordNode".
    code &= 0xFFFF;
    switch (code) {
    case 50: return "WordNode";
    case 52: return "PunctNode";
    case 53: return "Start";
    case 54: return "End";
    case 55: return "Root";
    default: break;
    }
    if (const char* name = Pick(kPhrases, 100, code)) return name;
    if (const char* name = Pick(kLatePhrases, 144, code)) return name;
    return "Unknown";
}

CStringDyn AttrName(uint32_t id) {
    id &= 0xFFFF;
    if (const char* name = Pick(kAttrs, 0, id)) return name;
    if (const char* name = Pick(kLateAttrs, 28, id)) return name;
    return CStringDyn();
}

bool IsNodeLinkAttr(uint32_t id) {
    id &= 0xFFFF;
    return id >= 28 && id <= 31;
}

CStringDyn AttrValueName(uint32_t code) {
    code &= 0xFFFF;
    // Zero lies far below the value table, so Pick would answer null for it.
    if (code == 0) return "None";
    // The entries for 1005 and 1061 are empty strings and not null, so Pick finds them and the
    // answer is an empty text, as for a code outside the table.
    if (const char* name = Pick(kValues, 1000, code)) return name;
    return CStringDyn();
}

CStringDyn ProcedureName(uint32_t code) {
    return (code & 0xFFFF) == 300 ? CStringDyn("InflectWord") : CStringDyn();
}
