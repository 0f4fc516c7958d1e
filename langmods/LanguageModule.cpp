/*
 * Holds what the language modules have in common: reading and writing target-side attributes of
 * parse nodes, inflecting a word together with the words around it, and creating the module for a
 * language. A CLanguageModule owns an inflector handle and a morphology handle, and its virtual
 * methods do nothing until a language overrides them. InflectWordText is the main path: it gathers
 * the words, passes those to be inflected to InflectForAgreement, joins compound parts and stores
 * the target word on the node. CLanguageModuleRef wraps a module, takes over its status and
 * forwards calls when it holds one.
 */
#include "langmods/LanguageModule.h"
#include "core/AllocFault.h"
#include "core/Status.h"

#include <new>

#include "core/AttrValue.h"
#include "langmods/EnglishModule.h"
#include "langmods/GenerationVocabulary.h"
#include "langmods/GermanModule.h"
#include "langmods/Inflector.h"
#include "langmods/LanguageInflectors.h"
#include "langmods/FrenchModule.h"
#include "langmods/ItalianModule.h"
#include "langmods/PortugueseModule.h"
#include "langmods/SpanishModule.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "model/CompoundUnit.h"
#include "model/LexEntryHandle.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "model/TransUnitHandle.h"
#include "model/WordAnalyzerRef.h"

namespace gen {

// A tense that is not listed, including an unset one, counts as present.
uint8_t TenseCode(int32_t tense) {
    switch (tense) {
    case kTNS_Infinitive: return kTenseInfinitive;
    case kTNS_PastTense: return kTensePast;
    case kTNS_Preterite: return kTensePreterite;
    case kTNS_Imperfect: return kTenseImperfect;
    case kTNS_Future: return kTenseFuture;
    case kTNS_Conditional: return kTenseConditional;
    case kTNS_Gerund: return kTenseGerund;
    case kTNS_PastParticiple: return kTensePastParticiple;
    default: return kTensePresent;
    }
}

// Side 1 selects the target side of a node; the attribute helpers below all read and write through
// this reference.
CNodeRef TargetRef() {
    CNodeRef ref;
    ref.side = 1;
    return ref;
}

// A text value counts as 0, so a caller cannot tell it from the number 0.
int32_t Number(const CNodeHandle& node, uint16_t id) {
    const CAttrValue value = node.GetAttr(TargetRef(), id);
    return value.Kind() == CAttrValue::kText ? 0 : value.Number();
}

// Only the exact value kTrue counts; another nonzero number gives false.
bool IsTrue(const CNodeHandle& node, uint16_t id) { return Number(node, id) == kTrue; }

// The text "0" is treated like a missing value, so an attribute holding zero does not put a "0"
// into the output.
CStringDyn Text(const CNodeHandle& node, uint16_t id) {
    const CAttrValue value = node.GetAttr(TargetRef(), id);
    if (value.IsEmpty()) return CStringDyn();
    CStringDyn text = value.ToText();
    if (text == "0") return CStringDyn();
    return text;
}

void SetText(const CNodeHandle& node, uint16_t id, const CStringDyn& text) {
    node.SetAttr(TargetRef(), id, CAttrValue(text));
}

void SetTrue(const CNodeHandle& node, uint16_t id) {
    node.SetAttr(TargetRef(), id, CAttrValue(int32_t(kTrue)));
}

// Zero means no link, and the node then stands for itself. Another number is looked up among the
// nodes registered with the root.
CNodeHandle LinkedOrSelf(const CNodeHandle& node, const CNodeHandle& root, uint16_t id) {
    const int32_t number = Number(node, id);
    if (number == 0) return node;
    return root.GetRegisteredNode(static_cast<uint16_t>(number));
}

// Gives 1 to 3 for the singular and 4 to 6 for the plural. Second person plural is 2 + 3 = 5, and
// a node without a person counts as third.
uint8_t PersonCode(const CNodeHandle& node) {
    const int32_t person = Number(node, kPerson);
    uint8_t code = person == kFirstPerson ? 1 : person == kSecondPerson ? 2 : 3;
    if (Number(node, kNumber) == kNUM_Plural) code = static_cast<uint8_t>(code + 3);
    return code;
}

void Trim(CStringDyn& text) {
    text.TrimLeft();
    text.TrimRight();
}

// Splits at each single space, so two spaces in a row yield an empty word between them and an
// empty text yields one empty word. Callers must expect empty entries.
std::vector<CStringDyn> SplitWords(const CStringDyn& text) {
    std::vector<CStringDyn> words;
    uint16_t start = 0;
    // The loop runs one step past the last character so that the final word, which no space ends,
    // is also stored.
    for (uint16_t i = 0; i <= text.Length(); ++i) {
        if (i < text.Length() && text[i] != ' ') continue;
        words.push_back(text.Mid(start, static_cast<uint16_t>(i - start)));
        start = static_cast<uint16_t>(i + 1);
    }
    return words;
}

} // namespace gen

using namespace gen;

// The morphology is loaded only once the inflector is sound. After a failure m_status keeps the
// first error and m_morphology stays as it was default-made.
CLanguageModule::CLanguageModule(CDictionaryBase* dictionaries, CTableLoader* loader,
                                 int32_t language)
    : m_inflector(MakeInflectorRef(loader, dictionaries, language)),
      m_loader(loader),
      m_language(language) {
    m_status = m_inflector.Status();
    if (m_status != 0) return;
    m_morphology = CMorphologyRef(loader, language);
    m_status = m_morphology.Status();
}

// May be null when the inflector could not be created, so LookUp and GenerateForm test it before
// use.
CInflector* CLanguageModule::Inflector() const {
    return static_cast<CInflector*>(m_inflector.Inflector());
}

// The defaults from here to InflectForAgreement let a language override only what it needs. They
// report false, give an empty label or leave their arguments alone.
void CLanguageModule::InflectWord(const CNodeHandle&, const CNodeHandle&, const CWordAnalyzerRef&,
                                  bool) {}
void CLanguageModule::InflectVerb(const CNodeHandle&, const CNodeHandle&, const CWordAnalyzerRef&,
                                  bool) {}
bool CLanguageModule::StripReflexive(CStringDyn&) { return false; }
bool CLanguageModule::TestVerbForms(const CLexEntryHandle&) { return false; }
bool CLanguageModule::SetMorphForm(CLexEntryHandle&, uint8_t, uint8_t) { return false; }
CStringDyn& CLanguageModule::FormGroupLabel(CStringDyn& text, uint8_t, uint16_t) {
    text = CStringDyn();
    return text;
}
CStringDyn& CLanguageModule::FormLabel(CStringDyn& text, uint8_t, uint8_t, uint8_t) {
    text = CStringDyn();
    return text;
}
bool CLanguageModule::HasMorphForm(const CLexEntryHandle&, uint8_t, uint8_t) { return false; }
// Leaving the text as it is means that InflectWordText keeps the root form for a language without
// its own agreement.
void CLanguageModule::InflectForAgreement(CStringDyn&, const CPlainWordHandle&,
                                          const CNodeHandle&) {}

// Without an inflector the answer is false and the entry is not touched.
bool CLanguageModule::LookUp(const CStringDyn& word, CLexEntryHandle& entry) {
    CInflector* inflector = Inflector();
    return inflector != nullptr && inflector->LookUpDerivedEntries(word, entry);
}

// Both output pointers may be null. When given they are written even on failure: without an
// inflector found becomes false, extra becomes empty and text keeps its old content.
void CLanguageModule::GenerateForm(CStringDyn& text, const CWordHandle& word, uint8_t maskByte,
                                   uint8_t formBit, bool* found, CStringDyn* extra) const {
    bool foundForm = false;
    CStringDyn extraText;
    if (CInflector* inflector = Inflector())
        inflector->GenerateForm(text, word, maskByte, formBit, foundForm, extraText);
    if (found) *found = foundForm;
    if (extra) *extra = extraText;
}

// Collects the parts of a compound other than part 0, each with a flag for parts of unknown
// speech. A node that is not a German compound with a unit text gives an empty list. With three
// parts, pairs 1 and 2 are read.
std::vector<CLanguageModule::TCompoundModifier> CLanguageModule::GermanCompoundModifiers(
    const CNodeHandle& node) {
    std::vector<TCompoundModifier> modifiers;
    // Only a compound built part by part has a unit text.
    if (node.GetUnitText().IsEmpty()) return modifiers;
    const CNodeWord word = node.GetWord();
    // The count is tested first because Candidate(0) needs at least one candidate.
    if (word.CandidateCount() == 0 || !word.Candidate(0).IsCompound()) return modifiers;
    // The language is read through the default reference, unlike the parts below, which come from
    // the target side.
    if (node.GetLexWord(CNodeRef()).Language() != LangGerman) return modifiers;
    const int32_t parts = word.Candidate(0).PartCount();
    for (int32_t p = 1; p < parts; ++p) {
        CNodeRef ref = TargetRef();
        ref.pair = static_cast<int16_t>(p);
        const CLiteralWordHandle part = node.GetLexWord(ref);
        const CStringDyn text = CompoundPartText(part);
        if (text.IsEmpty()) continue;
        // A part the dictionaries do not hold has no part of speech.
        modifiers.push_back({text, part.PofS() == kPofSUnknown});
    }
    return modifiers;
}

CStringDyn CLanguageModule::JoinCompound(const CNodeHandle& node, const CStringDyn& head) {
    // Most words have no unit text: the head is then the text as it is.
    CStringDyn text = node.GetUnitText();
    if (text.IsEmpty())
        return head;
    // No space goes between the two: the unit text Haus and the head tür give Haustür.
    text.Append(head);
    return text;
}

// An asterisk at the end of a word marks it for inflection. In a text of several words only the
// marked ones are inflected, each after its own lookup; a single word is always inflected and uses
// the lexical word the node already has. The result, with or without a successful inflection,
// becomes the target word.
void CLanguageModule::InflectWordText(const CNodeHandle& node, const CNodeHandle& root,
                                      const CWordAnalyzerRef& analyzer, bool selectOnly) {
    const CStringDyn trailing = Text(node, kTrailingWords);
    const CStringDyn preceding = Text(node, kPrecedingWords);
    // The surrounding words are about to become part of the target word, so their attributes are
    // emptied once both have been read.
    node.SetAttr(TargetRef(), kTrailingWords, CAttrValue());
    node.SetAttr(TargetRef(), kPrecedingWords, CAttrValue());
    const CNodeHandle agreement = LinkedOrSelf(node, root, kAgreeWith);
    const CLiteralWordHandle lexWord = node.GetLexWord(TargetRef());

    // The words around the root, built in one string: "preceding root*
    // trailing", trimmed.
    CStringDyn text = preceding;
    text.AppendChar(' ');
    text.Append(lexWord.Root());
    // When a neighbour is marked, the root is marked too so that it inflects along with it:
    // preceding "gran*" and root "casa" give "gran* casa*". Without a mark or a second modal,
    // "molto" and "casa" would pass through unchanged.
    if (preceding.ContainsChar('*') || trailing.ContainsChar('*') || Number(node, kModal2) != 0)
        text.AppendChar('*');
    text.AppendChar(' ');
    text.Append(trailing);
    // Trimming decides the branch below: a root with no neighbours has a space on both sides at
    // this point and would otherwise be taken for several words.
    Trim(text);
    // The node's target word is set once, to the result below: nothing on
    // the way reads it.

    CStringDyn result;
    if (text.ContainsChar(' ')) {
        // Each word is a copy, so dropping the asterisk or replacing the text leaves the list
        // alone.
        for (CStringDyn word : SplitWords(text)) {
            if (word.Length() > 0 && word[uint16_t(word.Length() - 1)] == '*') {
                word.DropRight(1);
                CNodeWord found = analyzer.LookupWord(word, 0, 0);
                const uint8_t own = lexWord.PofS();
                // The node's own part of speech is tried first, then 4, 1, 9 and 3 in that order,
                // and the first one the word can have is selected. If none fits, the readings stay
                // as they were found.
                for (uint8_t pofs : {own, uint8_t(4), uint8_t(1), uint8_t(9), uint8_t(3)}) {
                    const TAttrQuery query(kTestPofS, pofs, CAttrValue());
                    if (found.TestAny(CNodeRef(), query)) {
                        found.Disambiguate(CNodeRef(), query);
                        break;
                    }
                }
                // With selectOnly an empty analyzer handle is passed instead of the real one.
                found.SelectPrimary(CNodeRef(), selectOnly ? CWordAnalyzerRef() : analyzer);
                const CLiteralWordHandle source = found.GetLexWord(CNodeRef());
                // A word the lookup does not find stays in the text without its asterisk, and so
                // does one whose inflection comes back empty.
                if (!found.IsEmpty() && found.CandidateCount() > 0) {
                    CPlainWordHandle working;
                    working = source;
                    CStringDyn inflected = source.Root();
                    InflectForAgreement(inflected, working, agreement);
                    if (!inflected.IsEmpty()) word = inflected;
                }
            }
            if (!result.IsEmpty()) result.AppendChar(' ');
            result += word;
        }
    } else {
        // A lone root can carry the asterisk when kModal2 is set; it must not reach the output.
        if (text.Length() > 0 && text[uint16_t(text.Length() - 1)] == '*') text.DropRight(1);
        CPlainWordHandle working;
        working = lexWord;
        result = text;
        InflectForAgreement(result, working, agreement);
        // An empty result means no form was found. The plain text is kept so the word is not lost,
        // and the node is marked unknown. The branch for several words does not set this mark.
        if (result.IsEmpty()) {
            result = text;
            SetTrue(node, kUnknownWord);
        }
    }
    // The compound parts go on last, so agreement works on the head alone.
    result = JoinCompound(node, result);
    Trim(result);
    SetText(node, kTargetWord, result);
    // Set on both branches, also when the word ended up unknown.
    SetTrue(node, kMorphologyDone);
}

// Takes ownership of the new module. A failed module is still held, so the handle remains
// responsible for it. Its error moves to the handle and the module's own status returns to 0.
CLanguageModuleRef::CLanguageModuleRef(CLanguageModule* module) {
    if (module == nullptr) {
        m_status = qzstatus::kNoMemory;
        return;
    }
    module->SetRefCount(1);
    m_object = module;
    if (module->Status() != 0) {
        m_status = module->Status();
        module->SetStatus(0);
    }
}

// An empty handle answers with an empty inflector handle; the forwarding methods after it likewise
// give a default result or do nothing.
CInflectorRef CLanguageModuleRef::InflectorRef() const {
    return m_object ? m_object->InflectorRef() : CInflectorRef();
}
CMorphologyRef CLanguageModuleRef::MorphologyRef() const {
    return m_object ? m_object->MorphologyRef() : CMorphologyRef();
}
void CLanguageModuleRef::InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                                     const CWordAnalyzerRef& analyzer, bool selectOnly) const {
    if (m_object) m_object->InflectWord(node, root, analyzer, selectOnly);
}
void CLanguageModuleRef::InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                                     const CWordAnalyzerRef& analyzer, bool selectOnly) const {
    if (m_object) m_object->InflectVerb(node, root, analyzer, selectOnly);
}
bool CLanguageModuleRef::StripReflexive(CStringDyn& text) const {
    return m_object != nullptr && m_object->StripReflexive(text);
}

// An unknown language leaves the pointer null, so the handle reports kNoMemory just as it does
// when allocation fails. This differs from CreateInflector, which falls back to an English
// inflector.
CLanguageModuleRef CreateLanguageModule(CDictionaryBase* dictionaries, CTableLoader* loader,
                                        int32_t language) {
    CLanguageModule* module = nullptr;
    switch (language) {
    case CInflector::kEnglish:
        module = new (qzfault::kMayFail) CEnglishModule(dictionaries, loader);
        break;
    case CInflector::kGerman:
        module = new (qzfault::kMayFail) CGermanModule(dictionaries, loader);
        break;
    case CInflector::kSpanish:
        module = new (qzfault::kMayFail) CSpanishModule(dictionaries, loader);
        break;
    case CInflector::kFrench:
        module = new (qzfault::kMayFail) CFrenchModule(dictionaries, loader);
        break;
    case CInflector::kItalian:
        module = new (qzfault::kMayFail) CItalianModule(dictionaries, loader);
        break;
    case CInflector::kPortuguese:
        module = new (qzfault::kMayFail) CPortugueseModule(dictionaries, loader);
        break;
    default:
        break;
    }
    return CLanguageModuleRef(module);
}
