/*
 * Turns a verb node into the texts of its auxiliary and main words, and gives other words their
 * agreement and ordinal forms. InflectVerb fills a TVerbGroup from the tree, lets AuxiliarySteps
 * stack governing verbs in front, conjugates whichever verb then stands in part 1, and hands the
 * finished forms to CliticSteps. These steps share the group's parts, working word and private
 * attribute copy, so what one changes the next one reads. Pronoun rows are searched in order and
 * the first that fits wins; form-key rows are read up to one of part of speech 0.
 */
#include "langmods/RomanceModule.h"

#include <iterator>

#include "core/AttrValue.h"
#include "langmods/GenerationVocabulary.h"
#include "langmods/Inflector.h"
#include "model/LexEntryHandle.h"
#include "langmods/FrenchModule.h"
#include "langmods/ItalianModule.h"
#include "langmods/PortugueseModule.h"
#include "langmods/SpanishModule.h"
#include "model/ParseNode.h"

using namespace gen;

namespace {

// Part-of-speech codes as PofS() returns them. The same numbers fill the first column of the
// form-key rows, so a 3 there marks a verb row.
constexpr uint8_t kPofSNoun = 1;
constexpr uint8_t kPofSVerb = 3;
constexpr uint8_t kPofSPPro = 14;
constexpr int32_t kFeatureReflexive = 7;

} // namespace

// Each row reads part of speech, key, mask byte, bits. A key may have several rows, and
// HasMorphForm accepts it when one of them shares a bit with the word's mask: noun key 1 is met by
// bit 0x01 or 0x02 of byte 1 or of byte 2.
std::vector<TFormKeyRow> BuildFormKeys(int32_t language) {
    const bool spanish = language == CInflector::kSpanish;
    const bool portuguese = language == CInflector::kPortuguese;
    std::vector<TFormKeyRow> rows = {
        {1, 1, 1, 0x03},  {1, 1, 2, 0x03},  {1, 2, 1, 0x0C},  {1, 2, 2, 0x0C},  {4, 3, 1, 0x0C},
        {4, 3, 2, 0x0C},  {8, 7, 1, 0x0C},  {8, 6, 1, 0x03},  {20, 1, 1, 0x03}, {20, 2, 1, 0x0C},
        {9, 6, 1, 0x13},  {9, 7, 1, 0x0C},  {9, 8, 1, 0x15},  {9, 9, 1, 0x0A},  {9, 6, 2, 0x13},
        {9, 7, 2, 0x0C},  {9, 8, 2, 0x15},  {9, 9, 2, 0x0A},  {14, 1, 1, 0x01}, {14, 8, 1, 0x01},
        {14, 3, 1, 0x12}, {14, 3, 2, 0x12}, {14, 4, 1, 0x04}, {14, 4, 2, 0x04}, {14, 2, 1, 0x16},
        {14, 2, 2, 0x16}, {14, 6, 1, 0x20}, {14, 7, 1, 0x08},
        {3, 7, 1, 0x1E},  {3, 9, 1, 0x01},  {3, 10, 1, 0x01}, {3, 11, 1, 0x20}, {3, 8, 2, 0xFF},
    };
    // Runs of one key over the finite mask bytes; the person keys leave out
    // the imperative (mask byte 9).
    const uint8_t lastByte = portuguese ? 12 : 9;
    // For Spanish, French and Italian, key 2 becomes eight rows, bit 0x02 of bytes 2 to 9, while
    // key 6 becomes seven, bit 0x20 of bytes 2 to 8. Portuguese adds bytes 10 to 12 to each run.
    const struct {
        uint8_t key;
        uint8_t bits;
        bool imperative;
    } runs[] = {{2, 0x02, true}, {4, 0x08, true}, {6, 0x20, false}, {3, 0x04, false},
                {21, 0xFF, false}};
    for (const auto& run : runs) {
        for (uint8_t m = 2; m <= lastByte; ++m) {
            if (m == 9 && !run.imperative) continue;
            if (m > 9 && !portuguese) continue;
            rows.push_back({3, run.key, m, run.bits});
        }
    }
    // One key per tense or mood, met by any bit of its byte. The byte numbers are those FiniteForm
    // uses: 2 present, 3 past, 4 imperfect, 5 future, 6 conditional, 7 and 8 subjunctive. Change
    // the two together.
    const TFormKeyRow tail[] = {{3, 16, 2, 0xFF}, {3, 15, 3, 0xFF}, {3, 14, 4, 0xFF},
                                {3, 12, 5, 0xFF}, {3, 13, 6, 0xFF}, {3, 18, 7, 0xFF},
                                {3, 19, 8, 0xFF}};
    rows.insert(rows.end(), std::begin(tail), std::end(tail));
    // A second row for key 19 adds an alternative: a form in byte 8 or in byte 10 satisfies the
    // key.
    if (spanish || portuguese) rows.push_back({3, 19, 10, 0xFF});
    rows.push_back({3, 17, 9, 0xFF});
    if (portuguese) {
        rows.push_back({3, 22, 10, 0xFF});
        rows.push_back({3, 23, 11, 0xFF});
        rows.push_back({3, 24, 12, 0xFF});
    }
    rows.push_back({3, 7, 1, 0x1E});
    // Must stay last: HasMorphForm stops at part of speech 0, so a row behind this one would be
    // ignored.
    rows.push_back({0, 0, 0, 0});
    return rows;
}

TPronounRow::TPronounRow(uint8_t addressee_, uint8_t reg_, uint8_t gender_, uint8_t person_,
                         const char* english_, const char* subject_, const char* direct_,
                         const char* indirect_, const char* reflexive_, const char* prepositional_)
    : addressee(addressee_), reg(reg_), gender(gender_), person(person_), english(english_),
      subject(subject_), direct(direct_), indirect(indirect_), reflexive(reflexive_),
      prepositional(prepositional_) {}

const std::vector<TPronounRow>& PronounTable(int32_t language) {
    // Static because the function returns a reference; a local table would be gone when the caller
    // reads it.
    static const std::vector<TPronounRow> none;
    switch (language) {
    case CInflector::kFrench: return CFrenchModule::PronounRows();
    case CInflector::kItalian: return CItalianModule::PronounRows();
    case CInflector::kSpanish: return CSpanishModule::PronounRows();
    case CInflector::kPortuguese: return CPortugueseModule::PronounRows();
    default: return none;
    }
}

const std::vector<TFormKeyRow>& FormKeyTable(int32_t language) {
    // Holds just the end row, so a scan that runs until part of speech 0 also stops for a language
    // without a table.
    static const std::vector<TFormKeyRow> none = {{0, 0, 0, 0}};
    switch (language) {
    case CInflector::kFrench: return CFrenchModule::FormKeyRows();
    case CInflector::kItalian: return CItalianModule::FormKeyRows();
    case CInflector::kSpanish: return CSpanishModule::FormKeyRows();
    case CInflector::kPortuguese: return CPortugueseModule::FormKeyRows();
    default: return none;
    }
}

CRomanceModule::CRomanceModule(CDictionaryBase* dictionaries, CTableLoader* loader,
                               int32_t language, uint16_t partsSize)
    : CLanguageModule(dictionaries, loader, language), m_partsSize(partsSize) {}

// Reads the module's copy, not the node, so the tense and modal rewritten by InflectVerb or
// SetModal are what later steps see.
int32_t CRomanceModule::TVerbGroup::Attr(uint16_t id) const {
    return lexWord.AttrTable().Get(id).Number();
}

// Relies on the MakeUnique call in InflectVerb; without it the change would reach the attributes
// that the tree holds.
void CRomanceModule::TVerbGroup::SetModal(int32_t modal) {
    lexWord.AttrTableRef().Set(kModal, CAttrValue(modal));
}

// The next form is generated by this class, so it has to change whenever another verb takes part
// 1.
void CRomanceModule::TVerbGroup::SetClass(uint8_t inflectionClass) {
    word.FormCodeRef() = inflectionClass;
}

// Part 2 keeps its old text after the shift, so the caller has to write it. The count stops at the
// last place: with nine elements the places run from 1 to 8, and a further call drops the text in
// place 8.
void CRomanceModule::TVerbGroup::MakeRoom() {
    const size_t size = parts.size();
    for (size_t i = size - 1; i > 2; --i) parts[i] = parts[i - 1];
    if (count < size - 1) ++count;
}

// With "hablar" in part 1, Govern("hablado", "haber", 53) leaves "haber", "hablado" and a count of
// 2. The working word now has class 53, so the next form made from part 1 is one of haber.
void CRomanceModule::TVerbGroup::Govern(const CStringDyn& governed, const CStringDyn& verb,
                                        uint8_t inflectionClass) {
    // Copied first, because callers pass references to parts, such as parts[1], that are about to
    // move or be overwritten.
    const CStringDyn form = governed;
    const CStringDyn head = verb;
    MakeRoom();
    parts[2] = form;
    parts[1] = head;
    SetClass(inflectionClass);
}

// Leaves the inflection class alone, so it belongs after the finite form is made: from then on
// part 1 may be a pronoun or a negation instead of a verb.
void CRomanceModule::TVerbGroup::PutFirst(const CStringDyn& text) {
    const CStringDyn first = text;
    MakeRoom();
    parts[2] = parts[1];
    parts[1] = first;
}

bool CRomanceModule::IsPlainModal(int32_t modal) {
    return modal == 0 || modal == kModal_Be || modal == kModal_Have;
}

bool CRomanceModule::IsOneOf(const CStringDyn& text, std::initializer_list<const char*> texts) {
    for (const char* t : texts)
        if (text == t) return true;
    return false;
}

// A number that isn't an ordinal returns true with nothing changed, not even MorphologyDone, which
// tells InflectWord to leave it as it is. The gender comes from the AgreeWith node, or from the
// number itself when there is no link.
bool CRomanceModule::InflectNumberNode(
    const CNodeHandle& node, const CNodeHandle& root,
    CStringDyn (*ordinal)(const CStringDyn& number, bool feminine)) const {
    if (!node.IsNumberNode()) return false;
    if (Number(node, kSynthOrdinal) != 1) return true;
    const CNodeHandle agreement = LinkedOrSelf(node, root, kAgreeWith);
    const bool feminine = Number(agreement, kGender) == kGEN_Feminine;
    SetText(node, kTargetWord, ordinal(node.GetAttr(TargetRef(), kWord).ToText(), feminine));
    SetTrue(node, kMorphologyDone);
    return true;
}

bool CRomanceModule::HasFeature(const CNodeHandle& node, uint8_t pofs, int32_t bit) {
    return node.TestAny(TargetRef(), TAttrQuery(kTestFeature, pofs, CAttrValue(bit)));
}

uint8_t CRomanceModule::VerbTenseCode(int32_t tense) const { return TenseCode(tense); }

// Empty when the language has no row for the modal. Call it with the same modal as AuxiliaryClass,
// so that verb and class come from the same row.
CStringDyn CRomanceModule::AuxiliaryVerb(int32_t modal) const {
    for (const TAuxiliaryRow& row : Auxiliaries())
        if (row.modal == modal) return row.verb;
    return CStringDyn();
}

uint8_t CRomanceModule::AuxiliaryClass(int32_t modal) const {
    for (const TAuxiliaryRow& row : Auxiliaries())
        if (row.modal == modal) return row.inflectionClass;
    return kNoClass;
}

CStringDyn CRomanceModule::PronounForm(const CNodeHandle& node) const {
    if (node.IsEmpty()) return CStringDyn();
    const uint8_t person = PersonCode(node);
    const uint8_t gender = Number(node, kGender) == kGEN_Feminine ? 2 : 1;
    const bool byRegister = PronounsByRegister();
    const uint8_t reg = IsTrue(node, kAddressFamiliar) ? 2 : 1;
    // The first fitting row wins, so a feminine row must stand before the general one (gender 0)
    // of the same person. In the Spanish table person 3, feminine, accusative stops at the "ella"
    // row and gives "la".
    for (const TPronounRow& row : Pronouns()) {
        if (row.person != person || (row.gender != 0 && row.gender != gender)) continue;
        if (byRegister && row.reg != 3 && row.reg != reg) continue;
        switch (Number(node, kCase)) {
        case kCASE_Accusative: return row.direct;
        case kCASE_Dative: return row.indirect;
        case kCASE_Reflexive: return row.reflexive;
        case kCASE_ObjOfPrep: return row.prepositional;
        case kCASE_Nominative: return row.subject;
        // A node whose case is missing or not listed above yields no text unless the language
        // chooses by register.
        default: return byRegister ? row.subject : CStringDyn();
        }
    }
    return CStringDyn();
}

// Maps mood, tense and person to a mask byte and bit, then has GenerateForm rewrite the root. An
// infinitive, a word without inflection class or an unlisted indicative tense returns the root
// unchanged; person 0 counts as 3 and tense 0 as present.
CStringDyn CRomanceModule::FiniteForm(const CStringDyn& root, const CPlainWordHandle& word,
                                      uint8_t tense, uint8_t mood, uint8_t person, bool agree,
                                      uint8_t gender, uint8_t number) const {
    if (person == 0) person = 3;
    if (tense == kTenseInfinitive) return root;
    if (tense == 0) tense = kTensePresent;
    if (word.IsEmpty() || word.FormCode() == 0) return root;
    uint8_t maskByte = 0;
    uint8_t bit = person;
    if (mood == 3) {
        maskByte = 9;
    } else if (mood == 4) {
        // The negative imperative shares byte 9 with the positive one. Second person singular
        // moves to bit 1, so that its negative form can differ from the positive one at bit 2.
        maskByte = 9;
        if (person == 2) bit = 1;
    } else if (mood == 2) {
        // The subjunctive has two bytes here: 7 for the present and 8 for whatever other tense
        // comes with it.
        maskByte = tense == kTensePresent ? 7 : 8;
    } else {
        switch (tense) {
        case kTensePresent: maskByte = 2; break;
        case kTensePast:
        case kTensePreterite: maskByte = 3; break;
        case kTenseImperfect: maskByte = 4; break;
        case kTenseFuture: maskByte = 5; break;
        case kTenseConditional: maskByte = 6; break;
        case kTensePluperfect:
        case kTenseFutureSubjunctive:
        // These tense codes serve directly as mask byte numbers, so renumbering them would select
        // other forms.
        case kTensePersonalInfinitive: maskByte = tense; break;
        case kTenseGerund: maskByte = 1; bit = 1; break;
        case kTensePastParticiple:
            maskByte = 1;
            bit = 2;
            // Bits 2 to 5 are masculine, feminine, masculine plural and feminine plural: a
            // feminine plural gives 2 + 1 + 2 = 5. Gender code 3 counts as masculine.
            if (agree && gender == 2) ++bit;
            if (agree && number == 2) bit = uint8_t(bit + 2);
            break;
        default: return root;
        }
    }
    CStringDyn form = root;
    GenerateForm(form, word, maskByte, bit);
    return form;
}

// Any tense other than the gerund is taken as the past participle, with the same bits as in
// FiniteForm. Auxiliary steps use it on the old head verb before Govern replaces that verb.
CStringDyn CRomanceModule::NonFiniteForm(const CStringDyn& root, const CPlainWordHandle& word,
                                         uint8_t tense, bool agree, uint8_t gender,
                                         uint8_t number) const {
    uint8_t bit = 1;
    if (tense != kTenseGerund) {
        bit = 2;
        if (agree && gender == 2) ++bit;
        if (agree && number == 2) bit = uint8_t(bit + 2);
    }
    CStringDyn form = root;
    GenerateForm(form, word, 1, bit);
    return form;
}

void CRomanceModule::MakeRoom(TVerbGroup& group) const { group.MakeRoom(); }

void CRomanceModule::InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                                 const CWordAnalyzerRef&, bool) {
    if (node.NodeType() != kNodeWord) return;
    const CLiteralWordHandle nodeWord = node.GetLexWord(TargetRef());
    if (nodeWord.IsEmpty() || nodeWord.PofS() != kPofSVerb) return;

    // Text that belongs in front of the main verb is kept aside, since the verb may move to a
    // later part; it is joined to the last part once the group is complete.
    CStringDyn prefix = Text(node, kPrecedingWords);
    if (!prefix.IsEmpty()) prefix.AppendChar(' ');
    prefix += node.GetUnitText();

    TVerbGroup g;
    g.node = node;
    g.root = root;
    g.lexWord = nodeWord;
    g.lexWord.MakeUnique(); // the module's own copy: the tree keeps its attributes
    g.subject = LinkedOrSelf(node, root, kVerbSubject);
    // The pronoun attributes hold registered node numbers, and 0 means no pronoun, which leaves
    // the handle empty.
    const int32_t directNumber = Number(node, kDOPron);
    const int32_t indirectNumber = Number(node, kIDOPron);
    if (directNumber != 0) g.directObject = root.GetRegisteredNode(uint16_t(directNumber));
    if (indirectNumber != 0) g.indirectObject = root.GetRegisteredNode(uint16_t(indirectNumber));
    g.parts.assign(m_partsSize, CStringDyn());
    g.count = 1;
    g.word = nodeWord;
    g.word.FormCodeRef() = nodeWord.FormCode();
    g.parts[1] = nodeWord.Root();

    CAttrTable& attrs = g.lexWord.AttrTableRef();
    const int32_t modal = g.Attr(kModal);
    // Some English modals are a tense in the target language. Clearing the modal keeps
    // AuxiliarySteps from adding a verb for it; a tense of 0 leaves the verb's own tense. This has
    // to run before g.tense is read below.
    auto rewrite = [&](int32_t tense) {
        if (tense != 0) attrs.Set(kTense, CAttrValue(tense));
        attrs.Set(kModal, CAttrValue(int32_t(0)));
    };
    if (modal == kModal_Will || (modal == kModal_GoingTo && GoingToIsFuture()))
        rewrite(kTNS_Future);
    else if (modal == kModal_Would) rewrite(kTNS_Conditional);
    else if (modal == kModal_Do) rewrite(0);
    else if (modal == kModal_UsedTo) rewrite(kTNS_Imperfect);

    const int32_t person = Number(g.subject, kPerson);
    g.person = person == kFirstPerson ? 1 : person == kSecondPerson ? 2 : 3;
    g.tense = VerbTenseCode(g.Attr(kTense));
    // A participle without a subject of its own agrees with its AgreeWith node, as when it
    // modifies a noun.
    if (g.tense == kTensePastParticiple) {
        g.agree = true;
        if (g.subject == node && Number(node, kAgreeWith) != 0)
            g.subject = root.GetRegisteredNode(uint16_t(Number(node, kAgreeWith)));
    }
    // Persons 4 to 6 are the plurals of 1 to 3, so a second person plural is 2 + 3 = 5.
    if (Number(g.subject, kNumber) == kNUM_Plural) g.person = uint8_t(g.person + 3);
    // This passive is built on a third person verb: 1 to 3 become 3, and 4 to 6 become 6.
    if (g.Attr(kVoice) == kPassiveVoice) g.person = g.person > 3 ? 6 : 3;
    const bool reflexive = HasFeature(node, kPofSVerb, kFeatureReflexive) ||
                           IsTrue(node, kVerbReflexive);
    // With a reflexive verb the indirect pronoun supplies number and gender from here on, while
    // g.person, already set, still comes from the old subject. The case set on the pronoun node
    // makes PronounForm return the reflexive column.
    if (reflexive && !g.indirectObject.IsEmpty()) {
        g.subject = g.indirectObject;
        g.indirectObject.SetAttr(TargetRef(), kCase, CAttrValue(int32_t(kCASE_Reflexive)));
    }
    g.number = Number(g.subject, kNumber) == kNUM_Plural ? 2 : 1;
    const int32_t gender = Number(g.subject, kGender);
    g.gender = gender == kGEN_Feminine ? 2 : (!AgreesWithObject() && gender == kGEN_Neuter) ? 3 : 1;
    // Comes after the subject's values in order to replace them: the participle then follows the
    // direct object pronoun.
    if (AgreesWithObject() && !g.directObject.IsEmpty()) {
        g.number = Number(g.directObject, kNumber) == kNUM_Plural ? 2 : 1;
        g.gender = Number(g.directObject, kGender) == kGEN_Feminine ? 2 : 1;
        g.agree = true;
    }

    // Mood codes for FiniteForm: 1 indicative, 2 subjunctive, 3 imperative, 4 negative imperative.
    const int32_t mood = g.Attr(kMood);
    g.mood = 1;
    if (mood == kImperative) g.mood = g.IsSet(kNegative) ? 4 : 3;
    else if (mood == kSubjunctive) g.mood = 2;

    // The order is fixed. Auxiliary steps may replace the verb in part 1 and its class, FiniteForm
    // then conjugates that verb, and clitic steps need finished forms, to which they attach
    // pronouns or before which they put them.
    AuxiliarySteps(g);

    g.parts[1] = FiniteForm(g.parts[1], g.word, g.tense, g.mood, g.person, g.agree, g.gender,
                            g.number);

    CliticSteps(g);

    g.parts[g.count] = prefix + g.parts[g.count];
    CStringDyn aux;
    CStringDyn target;
    if (g.count == 1) {
        target = g.parts[1];
    } else {
        // The first part becomes Aux and the rest, joined by blanks, TargetWord: "no", "se lo",
        // "da" is stored as "no" and "se lo da".
        aux = g.parts[1];
        for (uint16_t i = 2; i <= g.count; ++i) {
            CStringDyn part = g.parts[i];
            Trim(part);
            if (!target.IsEmpty()) target.AppendChar(' ');
            target += part;
        }
        Trim(target);
    }
    FinishTexts(aux, target);
    SetText(node, kTargetWord, target);
    SetText(node, kAux, aux);
    SetTrue(node, kMorphologyDone);
}

void CRomanceModule::InflectForAgreement(CStringDyn& text, const CPlainWordHandle& word,
                                         const CNodeHandle& agreement) {
    const uint8_t bit = AgreementBit(word, agreement);
    if (bit == 0) return;
    CStringDyn extra;
    // GenerateForm may hand back additional text separately; it goes behind the inflected word.
    GenerateForm(text, word, 1, bit, nullptr, &extra);
    text += extra;
}

// Bits 1 to 4 are masculine, feminine, masculine plural and feminine plural, and the fifth form
// has bit 5. Pronouns choose by case instead, and a part of speech not listed gives 0, which
// leaves the text alone.
uint8_t CRomanceModule::AgreementBit(const CPlainWordHandle& word,
                                     const CNodeHandle& agreement) const {
    const uint8_t pofs = word.PofS();
    const int32_t grammaticalCase = Number(agreement, kCase);
    const bool feminine = Number(agreement, kGender) == kGEN_Feminine;
    const bool plural = Number(agreement, kNumber) == kNUM_Plural;
    uint8_t bit = 0;
    switch (pofs) {
    case kPofSNoun:
        if (grammaticalCase == kCASE_FifthForm) {
            bit = 5;
            break;
        }
        bit = plural ? 3 : 1;
        if (feminine) {
            ++bit;
        } else if (Number(agreement, kGender) != kGEN_Masculine) {
            // Without a known gender on the agreement node the dictionary decides: a noun marked
            // Feminine and not Masculine takes the feminine bit.
            const CNamedAttrList dict = word.Attributes();
            if (!dict.Has("Masculine") && dict.Has("Feminine")) ++bit;
        }
        break;
    case 2: case 3: case 4: case 8: case 9: case 10: case 12: case 13: case 20:
        if (grammaticalCase == kCASE_FifthForm) bit = 5;
        else if (feminine) bit = plural ? 4 : 2;
        else bit = plural ? 3 : 1;
        // Bit 1 of a verb is the gerund, so participles lie one higher: feminine plural is 4 + 1 =
        // 5, the bit FiniteForm uses.
        if (pofs == kPofSVerb) ++bit;
        break;
    case kPofSPPro:
        switch (grammaticalCase) {
        case 0: case kCASE_Nominative: case kCASE_Undeclined: case kCASE_FifthForm: bit = 1; break;
        case kCASE_Accusative: bit = 2; break;
        case kCASE_Dative: bit = 3; break;
        case kCASE_ObjOfPrep: bit = 4; break;
        case kCASE_Genitive: bit = 5; break;
        case kCASE_Reflexive: bit = 6; break;
        default: return 0;
        }
        break;
    default:
        return 0;
    }
    return bit;
}

void CRomanceModule::InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                                 const CWordAnalyzerRef& analyzer, bool selectOnly) {
    // Numbers are settled first; a true result means that nothing is left to inflect.
    if (node.NodeType() != kNodeWord || InflectNumberNode(node, root, &IndicatorOrdinal)) return;
    InflectWordText(node, root, analyzer, selectOnly);
}

CStringDyn CRomanceModule::IndicatorOrdinal(const CStringDyn& number, bool feminine) {
    CStringDyn text = number;
    text.AppendChar(feminine ? '\xAA' : '\xBA');
    return text;
}

// A selected word alone decides. Without one, a single word of the entry with the right part of
// speech and form is enough. A row that fails doesn't end the search, because a later row may have
// the same key.
bool CRomanceModule::HasMorphForm(const CLexEntryHandle& entry, uint8_t pofs, uint8_t key) {
    auto hasBits = [](const CMorphMask& mask, const TFormKeyRow& row) {
        // Mask byte 255 stands for any byte of the mask.
        if (row.maskByte != 255) return (mask.GetByte(row.maskByte) & row.bits) != 0;
        for (uint16_t m = 0; m < mask.Count(); ++m)
            if ((mask.GetByte(m) & row.bits) != 0) return true;
        return false;
    };
    for (const TFormKeyRow& row : FormKeys()) {
        if (row.pofs == 0) break;
        if (row.pofs != pofs || row.key != key) continue;
        if (entry.HasSelectedWord()) {
            const CDictWordHandle word = entry.SelectedWord();
            const bool fits = word.PofS() == pofs || (word.IsEmpty() && pofs == 0);
            if (fits && hasBits(word.MorphMask(), row)) return true;
        } else {
            for (uint8_t i = 0; i < entry.WordCount(); ++i) {
                const CDictWordHandle* word = entry.WordAt(i);
                if (word && word->PofS() == pofs && hasBits(word->MorphMask(), row)) return true;
            }
        }
    }
    return false;
}

// In the rows of BuildFormKeys, key 17 is any bit of byte 9, while keys 11 and 10 are bits 0x20
// and 0x01 of byte 1.
bool CRomanceModule::TestVerbForms(const CLexEntryHandle& entry) {
    return HasMorphForm(entry, kPofSVerb, 17) || HasMorphForm(entry, kPofSVerb, 11) ||
           HasMorphForm(entry, kPofSVerb, 10);
}

bool CRomanceModule::SetMorphForm(CLexEntryHandle&, uint8_t, uint8_t) { return true; }

CStringDyn& CRomanceModule::FormGroupLabel(CStringDyn& text, uint8_t group, uint16_t index) {
    // Cleared first, so a group without a label, or a verb group without an inflector, returns
    // empty text instead of the caller's old one.
    text = CStringDyn();
    if ((group == 1 || group == 4 || group == 8 || group == 12) && index == 1) text = "Forms";
    else if (group == kPofSVerb && Inflector() != nullptr) Inflector()->FormName(text, group, index);
    return text;
}
