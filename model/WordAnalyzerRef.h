#pragma once

#include <cstdint>

#include "core/ChoiceList.h"
#include "lang/LanguageTable.h"
#include "core/NamedAttrList.h"
#include "core/StringDyn.h"
#include "model/SharedBody.h"

class CNodeWord;
class CNodeHandle;
class CNodeWordArray;
class CLexEntryHandle;
class CScanTokenList;
class CWordAnalyzerRef;
class CWordSet;

// What nodes and translation units ask of the word analyser of a language
// pair. The analyser itself is built on the dictionaries and the language
// modules above this library; it derives from this interface.
class CWordAnalyzerBase : public CSharedBody {
public:
    explicit CWordAnalyzerBase(int32_t language) : m_language(language) {}
    CWordAnalyzerBase(const CWordAnalyzerBase&) = delete;
    ~CWordAnalyzerBase() override = default;

    // The words of one source word of a sentence (one to three when the word
    // splits into several), each with its candidate units; the first-word
    // flag says the word opens the sentence; the phrase patterns of the
    // words' readings are added to the token list when one is given. An
    // analyser that looks nothing up answers no words.
    virtual CNodeWordArray AnalyzeWord(const CStringDyn& word, bool firstWord,
                                       CScanTokenList* tokens);
    // Whether the text is a word of the analyser's language.
    virtual bool IsKnown(const CStringDyn& text, uint8_t flag1, uint8_t flag2) = 0;
    // A new word holding the candidate translation units found for the text.
    virtual CNodeWord LookupWord(const CStringDyn& text, uint8_t flag, int32_t number) = 0;
    // Clears the entry, looks the text up as a headword (with the flag, also
    // as a word that stands in translations without being a headword), keeps
    // the readings whose root is the text, sets the entry's key text to the
    // text and its second key text to the empty text; true when a reading is
    // left. The entry is the caller's, but its readings may share their
    // words with the analyser's kept results: the caller changes a word only
    // through its handle (copy on write), never in place (SetDictText).
    virtual bool LookUpHeadword(const CStringDyn& text, CLexEntryHandle& entry,
                                bool nonHeadword) = 0;
    // The form code the stem finder gives the text as a word of that part of
    // speech; word classes 1 to 4 add a gender or similar feature bit.
    virtual uint8_t GuessFormCode(const CStringDyn& text, uint8_t pofs, uint8_t wordClass) = 0;

    // What the rule language's built-in procedures ask of the analyser's
    // language module: inflect the target word or the verb group of a node
    // (self is the handle the call came through, source the analyser of the
    // other language) and take the language's reflexive marker off a verb
    // text. An analyser without a module does nothing and strips nothing.
    virtual void InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                             const CWordAnalyzerRef& self, const CWordAnalyzerRef& source);
    virtual void InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                             const CWordAnalyzerRef& self, const CWordAnalyzerRef& source);
    virtual bool StripReflexive(CStringDyn& text);

    // What the linguistic tools ask of the analyser's language module and
    // dictionaries. A gender class of 1 to 4 adds its feature bit. The
    // morphology entries that match the word are appended to the list and
    // every item of the list is given its entry's name; the answer is the
    // count the morphology reported. An analyser without language module
    // or dictionaries answers nothing: count 0, class 0, no forms, and the
    // process-wide word set's words.
    virtual uint16_t ListMorphEntries(const CStringDyn& word, uint8_t pofs, int32_t genderClass,
                                      CCodedTextListRef& list);
    virtual uint8_t GuessInflectionClass(const CStringDyn& word, uint8_t pofs,
                                         int32_t genderClass);
    // Appends every form the inflector generates for the word in every
    // class and form of the part of speech; true when the forms were asked.
    virtual bool GenerateForms(const CStringDyn& word, uint8_t pofs, uint8_t formCode,
                               const CNamedAttrList& attributes, CStringArray& forms);
    // The dictionaries' word list in stored order.
    virtual CStringArray DictionaryWords() const;

    int32_t Language() const { return m_language; }

private:
    int32_t m_language;
};

// Handle through which nodes and translation units reach the word analyser
// of a language pair. A handle without an analyser stands for language LangNone
// and finds nothing.
class CWordAnalyzerRef : public CCountedRef<CWordAnalyzerBase> {
public:
    using CCountedRef<CWordAnalyzerBase>::CCountedRef;
    CWordAnalyzerRef() = default;

    int32_t Language() const { return m_object ? m_object->Language() : LangNone; }
    CWordAnalyzerBase* Analyzer() const { return m_object; }

    bool IsKnown(const CStringDyn& text, uint8_t flag1, uint8_t flag2) const;
    // Clears the analyser's status first; no words without an analyser.
    CNodeWordArray AnalyzeWord(const CStringDyn& word, bool firstWord,
                               CScanTokenList* tokens) const;
    CNodeWord LookupWord(const CStringDyn& text, uint8_t flag, int32_t number) const;
    uint8_t GuessFormCode(const CStringDyn& text, uint8_t pofs, uint8_t wordClass) const;
    // The language module's operations; nothing (false) without analyser.
    void InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& source) const;
    void InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& source) const;
    bool StripReflexive(CStringDyn& text) const;

    // The services for the linguistic tools (see CWordAnalyzerBase); the
    // first three clear the analyser's status first. Without analyser:
    // count 0, class 0, false, and the word list of the process-wide word
    // set, which holds no dictionary words.
    uint16_t ListMorphEntries(const CStringDyn& word, uint8_t pofs, int32_t genderClass,
                              CCodedTextListRef& list) const;
    uint8_t GuessInflectionClass(const CStringDyn& word, uint8_t pofs, int32_t genderClass) const;
    bool GenerateForms(const CStringDyn& word, uint8_t pofs, uint8_t formCode,
                       const CNamedAttrList& attributes, CStringArray& forms) const;
    CStringArray DictionaryWords() const;
    // The word list's first word; empty when the list is empty.
    CStringDyn FirstDictionaryWord() const;
    // The word after the first list item equal to the word (exactly); empty
    // when there is none.
    CStringDyn NextDictionaryWord(const CStringDyn& word) const;
};

// The words of a word set in stored order, without the places of removed
// words.
CStringArray WordSetWords(const CWordSet& set);
// The word after the first item equal to the word (exactly); empty when
// there is none.
CStringDyn WordAfter(const CStringArray& words, const CStringDyn& word);
