/*
 * Forwards calls from a handle to the analyser it holds and supplies the answer when there is
 * none. Most forwarding methods set the analyser's status to 0 first, so a status read afterwards
 * does not stem from an earlier call; StripReflexive and the word list methods leave it as it was.
 * The base class defaults give the same neutral answers as an empty handle, so callers need not
 * tell the two cases apart. The word list methods build on two free functions that filter a word
 * set and search a list.
 */
#include "model/WordAnalyzerRef.h"

#include "core/WordSet.h"
#include "model/NodeWord.h"

bool CWordAnalyzerRef::IsKnown(const CStringDyn& text, uint8_t flag1, uint8_t flag2) const {
    if (!m_object)
        return false;
    // The status belongs to the analyser, not to the handle, so this also wipes what other handles
    // to the same analyser would read. Fetch a status before making the next call.
    m_object->SetStatus(0);
    return m_object->IsKnown(text, flag1, flag2);
}

CNodeWord CWordAnalyzerRef::LookupWord(const CStringDyn& text, uint8_t flag,
                                       int32_t number) const {
    if (!m_object)
        return CNodeWord();
    m_object->SetStatus(0);
    return m_object->LookupWord(text, flag, number);
}

uint8_t CWordAnalyzerRef::GuessFormCode(const CStringDyn& text, uint8_t pofs,
                                        uint8_t wordClass) const {
    if (!m_object)
        return 0;
    m_object->SetStatus(0);
    return m_object->GuessFormCode(text, pofs, wordClass);
}

void CWordAnalyzerBase::InflectWord(const CNodeHandle&, const CNodeHandle&,
                                    const CWordAnalyzerRef&, const CWordAnalyzerRef&) {}

void CWordAnalyzerBase::InflectVerb(const CNodeHandle&, const CNodeHandle&,
                                    const CWordAnalyzerRef&, const CWordAnalyzerRef&) {}

bool CWordAnalyzerBase::StripReflexive(CStringDyn&) { return false; }

void CWordAnalyzerRef::InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                                   const CWordAnalyzerRef& source) const {
    if (!m_object)
        return;
    m_object->SetStatus(0);
    // Passing *this gives the analyser a handle to itself without making a new one from a raw
    // pointer. source is not tested here and may be an empty handle, which the override has to
    // allow for.
    m_object->InflectWord(node, root, *this, source);
}

void CWordAnalyzerRef::InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                                   const CWordAnalyzerRef& source) const {
    if (!m_object)
        return;
    m_object->SetStatus(0);
    m_object->InflectVerb(node, root, *this, source);
}

bool CWordAnalyzerRef::StripReflexive(CStringDyn& text) const {
    // Without an analyser the test stops at the null pointer and text stays unchanged.
    return m_object != nullptr && m_object->StripReflexive(text);
}

CNodeWordArray CWordAnalyzerBase::AnalyzeWord(const CStringDyn&, bool, CScanTokenList*) {
    return CNodeWordArray();
}

CNodeWordArray CWordAnalyzerRef::AnalyzeWord(const CStringDyn& word, bool firstWord,
                                             CScanTokenList* tokens) const {
    if (m_object == nullptr)
        return CNodeWordArray();
    m_object->SetStatus(0);
    return m_object->AnalyzeWord(word, firstWord, tokens);
}

// The list is left as the caller passed it, so earlier items survive a count of 0.
uint16_t CWordAnalyzerBase::ListMorphEntries(const CStringDyn&, uint8_t, int32_t,
                                             CCodedTextListRef&) {
    return 0;
}

uint8_t CWordAnalyzerBase::GuessInflectionClass(const CStringDyn&, uint8_t, int32_t) { return 0; }

bool CWordAnalyzerBase::GenerateForms(const CStringDyn&, uint8_t, uint8_t, const CNamedAttrList&,
                                      CStringArray&) {
    return false;
}

// Matches the fallback in CWordAnalyzerRef::DictionaryWords; change both together, or an analyser
// without dictionaries and an empty handle will answer differently.
CStringArray CWordAnalyzerBase::DictionaryWords() const { return WordSetWords(CWordSet::Global()); }

uint16_t CWordAnalyzerRef::ListMorphEntries(const CStringDyn& word, uint8_t pofs,
                                            int32_t genderClass, CCodedTextListRef& list) const {
    if (m_object == nullptr)
        return 0;
    m_object->SetStatus(0);
    return m_object->ListMorphEntries(word, pofs, genderClass, list);
}

uint8_t CWordAnalyzerRef::GuessInflectionClass(const CStringDyn& word, uint8_t pofs,
                                               int32_t genderClass) const {
    if (m_object == nullptr)
        return 0;
    m_object->SetStatus(0);
    return m_object->GuessInflectionClass(word, pofs, genderClass);
}

bool CWordAnalyzerRef::GenerateForms(const CStringDyn& word, uint8_t pofs, uint8_t formCode,
                                     const CNamedAttrList& attributes, CStringArray& forms) const {
    if (m_object == nullptr)
        return false;
    m_object->SetStatus(0);
    return m_object->GenerateForms(word, pofs, formCode, attributes, forms);
}

CStringArray CWordAnalyzerRef::DictionaryWords() const {
    return m_object != nullptr ? m_object->DictionaryWords() : WordSetWords(CWordSet::Global());
}

CStringDyn CWordAnalyzerRef::FirstDictionaryWord() const { return DictionaryWords().GetAt(0); }

// Fetches the word list anew and searches it from the start on each call, so for a full walk it is
// cheaper to call DictionaryWords once and loop over the result.
CStringDyn CWordAnalyzerRef::NextDictionaryWord(const CStringDyn& word) const {
    return WordAfter(DictionaryWords(), word);
}

// Removed words show up as empty texts in the stored list. Skipping them turns "a", "", "b" into
// "a", "b", so an index into the result need not match the place in the set. It also lets an empty
// answer from WordAfter mean that no word follows.
CStringArray WordSetWords(const CWordSet& set) {
    const CStringArray stored = set.Words();
    CStringArray words;
    for (uint32_t i = 0; i < stored.GetCount(); ++i)
        if (!stored.GetAt(i).IsEmpty())
            words.Add(stored.GetAt(i));
    return words;
}

CStringDyn WordAfter(const CStringArray& words, const CStringDyn& word) {
    // Writing i + 1 < count keeps an empty list out of the loop, where an unsigned count - 1 would
    // wrap around. The last word is never compared, so it gives the same empty answer as an
    // unknown word. Only the first match counts: in a, b, a, c the word after a is b, so stepping
    // through a list this way needs distinct words.
    for (uint32_t i = 0; i + 1 < words.GetCount(); ++i)
        if (words.GetAt(i).Compare(word, CompareExact) == CompareEqual)
            return words.GetAt(i + 1);
    return CStringDyn();
}
