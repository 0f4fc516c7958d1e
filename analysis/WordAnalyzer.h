#pragma once
// The word analyser of one translation direction: it finds the words of the
// source text in the direction's dictionaries (as written, through base
// forms, enclitic pronouns, spelling variants, cross-references and
// compound parts), ranks their readings by case and accents, and answers
// the target look-ups of the translation units. One analyser serves one
// call at a time: every look-up goes through its one scratch entry.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/EntryRecord.h"
#include "core/LangString.h"
#include "analysis/LookupMemo.h"
#include "analysis/ScanTokenReadings.h"
#include "core/StringDyn.h"
#include "langmods/LanguageModule.h"
#include "model/InflectionGuesser.h"
#include "model/LexEntryHandle.h"
#include "model/WordAnalyzerRef.h"

class CDictionarySet;
class CNodeHandle;
class CNodeWordArray;
class CPhraseReadingList;
class CTableLoader;
class CTransUnitHandle;

// One part of a word cut into parts: where it lies in the word, and
// whether it is kept as written (no dictionary word).
struct TCompoundSpan {
    uint16_t position = 0;
    uint16_t length = 0;
    bool asWritten = false;
    // A German verb stem before the head ("Anmelde|bildschirm"): the part
    // is looked up as its infinitive, the stem and "en".
    bool verbStem = false;
};

// For calls that collect no phrase readings.
inline constexpr CPhraseReadingList* kNoPhraseList = nullptr;

class CWordAnalyzer : public CWordAnalyzerBase {
public:
    // Node attributes set on word objects, and the value they carry.
    enum : uint16_t {
        kAttrWord = 0,
        kAttrCapitalized = 10,
        kAttrAllCaps = 11,
        kAttrUnknownWord = 60,
        kAttrLiteralWord = 61,
    };
    enum : int32_t { kTrue = 1008 };

    // Builds the analyser of the direction over the dictionary set (not
    // owned, may be null); the language module is made through the loader.
    // A language without module leaves status kNoMemory; a scratch entry that
    // cannot be made leaves its status.
    CWordAnalyzer(CDictionarySet* dictionaries, CTableLoader* loader, int32_t sourceLanguage,
                  int32_t targetLanguage);
    ~CWordAnalyzer() override;

    // What nodes and translation units ask of the analyser.
    bool IsKnown(const CStringDyn& text, uint8_t firstWord, uint8_t pofsFilter) override;
    CNodeWord LookupWord(const CStringDyn& text, uint8_t flag, int32_t number) override;
    bool LookUpHeadword(const CStringDyn& text, CLexEntryHandle& entry, bool nonHeadword) override;
    uint8_t GuessFormCode(const CStringDyn& text, uint8_t pofs, uint8_t wordClass) override;

    // ---- Word objects ----

    // The word object of one word: its candidate units, or a literal noun
    // marked unknown. Phrase readings go to the list when one is given.
    CNodeWord LookupWord(const CStringDyn& text, uint8_t firstWord, CPhraseReadingList* phrases);
    // The word objects that stand for a word of the text, in text order: one
    // per part of a split contraction, each followed by its pronoun words.
    CNodeWordArray AnalyzeWord(const CStringDyn& text, uint8_t firstWord,
                               CPhraseReadingList* phrases);
    // The same for the sentence passes: the phrase readings become records
    // of the sentence's scan list.
    CNodeWordArray AnalyzeWord(const CStringDyn& word, bool firstWord,
                               CScanTokenList* tokens) override;
    // The word object built from the scratch entry as the last successful
    // look-up left it.
    CNodeWord BuildNodeWord(CPhraseReadingList* phrases);
    // Inflects the node's target word through the language module.
    void InflectWord(const CNodeHandle& node, const CNodeHandle& root, const CWordAnalyzerRef& self,
                     const CWordAnalyzerRef& source) override;
    // Builds the verb group of the node through the language module.
    void InflectVerb(const CNodeHandle& node, const CNodeHandle& root, const CWordAnalyzerRef& self,
                     const CWordAnalyzerRef& source) override;
    // Takes the language's reflexive marker off a verb text.
    bool StripReflexive(CStringDyn& text) override;
    // Whether a word is a number: a sign and digits, not all of them 0.
    static bool IsNumberWord(const CStringDyn& word);

    // ---- Headword searches ----

    // Whether the word is a dictionary word or an inflected form of one, as
    // written apart from case.
    bool IsHeadword(const CStringDyn& word);
    // The word itself when it is a headword, else the nearest dictionary
    // word before it, else the nearest after it; empty when none.
    CStringDyn FindHeadword(const CStringDyn& word);
    CStringDyn NearestBefore(const CStringDyn& word);
    CStringDyn NearestAfter(const CStringDyn& word);

    // ---- Services for the linguistic tools ----

    // The feature mask of a gender class (1 to 4; none for any other).
    static uint32_t GenderFeatures(int32_t genderClass);
    // The morphology entries that match the word, each named; answers the
    // count the morphology reported.
    uint16_t ListMorphEntries(const CStringDyn& word, uint8_t pofs, int32_t genderClass,
                              std::vector<TInflAttr>& list);
    // The same over a coded-text list: each item's code is its entry's value.
    uint16_t ListMorphEntries(const CStringDyn& word, uint8_t pofs, int32_t genderClass,
                              CCodedTextListRef& list) override;
    // The inflection class the guesser proposes for the word.
    uint8_t GuessInflectionClass(const CStringDyn& word, uint8_t pofs,
                                 int32_t genderClass) override;
    // The inflection patterns the word can take: each class of the part of
    // speech in the language's inflection table that gives the word forms,
    // classes that give it the same forms listed once (the first stands
    // for them), each as {its first different forms joined by "/", class}.
    // Appends them in class order; answers how many were appended.
    uint16_t ListInflPatterns(const CStringDyn& word, uint8_t pofs, std::vector<TInflAttr>& list);
    // Appends every form the inflector generates for the word; true.
    bool GenerateForms(const CStringDyn& word, uint8_t pofs, uint8_t formCode,
                       const CNamedAttrList& attributes, CStringArray& forms) override;
    // The dictionary set's word list in stored order (the process-wide set
    // without dictionaries), its first word, and the word after a word.
    CStringArray DictionaryWords() const override;
    CStringDyn FirstDictionaryWord() const;
    CStringDyn NextDictionaryWord(const CStringDyn& word) const;

    // ---- Saving and deleting root words ----

    // Hands the dictionary set the records of a root word together with the
    // inflected forms of the new records and of the root's current entry;
    // answers the look-up's error when one failed, else the set's answer.
    [[nodiscard]] int16_t StoreEntry(int32_t index, const CStringDyn& root,
                                     CEntryRecordSet& records);
    [[nodiscard]] int16_t StoreEntryAlt(int32_t index, const CStringDyn& root,
                                        CEntryRecordSet& records);
    [[nodiscard]] int16_t DeleteEntry(int32_t index, const CStringDyn& root);
    // The form records {form slot, bit, form key, root key} of the records'
    // readings, appended without repeats; a record without form code gets 0.
    void CollectRecordForms(CEntryRecordSet& records, CTaggedTextPairArray& forms);
    void CollectEntryForms(const CLexEntryHandle& entry, CTaggedTextPairArray& forms);

    // ---- Headword and spelling-variant look-up ----

    // The entry of a target word form; with the flag, also of a form that is
    // not itself a headword. True when the entry holds the form's readings.
    // A kept result answers with readings that share its words (see
    // LookUpHeadword): they are read, never changed in place.
    bool LookUpTargetEntry(const CStringDyn& word, CLexEntryHandle& entry, bool nonHeadword);
    // The readings the dictionary set holds under the key; the entry becomes
    // a look-up entry keyed by it.
    bool FetchEntry(const CStringDyn& key, CLexEntryHandle& entry);
    // The readings of the key, directly or as an inflected form of a headword.
    bool LookupEntry(const CLangString& key, CLexEntryHandle& entry);
    // The readings of a word found directly, by an enclitic split or by a
    // spelling variant; after a split the word is the verb form.
    bool LookupVariant(CLangString& word, CLexEntryHandle& entry);
    bool TrySplitEnclitic(CLangString& word, CStringDyn& clitic, CLexEntryHandle& entry);
    // Replaces the "@" cross-reference readings by the readings they stand
    // for; false only after an error.
    bool ResolveReferences(CLexEntryHandle& entry);
    // The readings of the longest headword that begins the word; length
    // receives its number of characters.
    bool FetchPrefixEntry(const CStringDyn& word, uint8_t* length, CLexEntryHandle& entry);
    // FetchPrefixEntry keyed by the part found and cross-references resolved;
    // false only after an error.
    bool LookupPrefixEntry(const CStringDyn& word, uint8_t* length, CLexEntryHandle& entry);
    // For a hyphenated word, one default reading for the part before the
    // hyphen; true when made.
    bool MakeHyphenPartEntry(const CStringDyn& word, const CStringDyn& secondForm, uint8_t& length,
                             CLexEntryHandle& entry);
    bool HasHeadword(const CStringDyn& text);

    // ---- Reading selection by case and accents ----

    // Keeps the readings whose spelling fits the word as written, best first;
    // true when one remains.
    bool SelectByCaseAndAccents(uint8_t firstWord, const CLangString& word, CLexEntryHandle& entry);
    // Whether SelectByCaseAndAccents would keep a reading of the entry for
    // the text as written; the entry is left as it is.
    bool AnyReadingFits(const CStringDyn& written, const CLookupEntryHandle& entry);

    // ---- Enclitic pronouns ----

    // Cuts an enclitic pronoun off a Romance verb form: true with the verb
    // form in the word, the pronoun(s) in the pronoun text and the verb's
    // readings in the entry.
    bool SplitEnclitic(CLexEntryHandle& entry, CLangString& word, CStringDyn& pronoun);
    // Keeps the verb readings that can take an enclitic object.
    bool CheckEncliticVerb(CLexEntryHandle& entry);

    // ---- Compounds ----

    // Cuts a German compound or a hyphenated word into known parts; true
    // with the compound's reading first, then every part's readings, and
    // one part record per part.
    bool AnalyzeCompound(const CLangString& word, CLexEntryHandle& entry);
    // Where the parts of a German word lie: the fewest parts, each a known
    // word of four letters or more (or a stretch between hyphens kept as
    // written), joined by linking elements ("s", "es", "n", "en", "e") or
    // hyphens, the last a known noun or adjective (an adjective where the
    // word or its last stretch between hyphens is written small), as long
    // as it can be. False when the word cannot be cut so, or after an error.
    bool SplitGermanCompound(const CStringDyn& word, std::vector<TCompoundSpan>& spans);
    // The readings of one part of a compound, cross-references resolved.
    bool LookUpCompoundPart(const CStringDyn& text, CLexEntryHandle& part);

    int32_t SourceLanguage() const { return m_source; }
    int32_t TargetLanguage() const { return m_target; }
    // The scratch entry as the last look-up left it, its words its own: an
    // answer of the recent results shares them with the kept result until
    // the entry is handed out here.
    CLookupEntryHandle& ScratchEntry();
    const CLanguageModuleRef& Module() const { return m_module; }
    CDictionarySet* Dictionaries() const { return m_dictionaries; }
    uint8_t PendingPofS() const { return m_pendingPofS; }
    // Look-ups answered from the analyser's recent results so far.
    uint32_t RecentResultsUsed() const { return m_memo.Used(); }

private:
    // IsKnown without the recent results.
    bool FindKnown(const CStringDyn& text, uint8_t firstWord, uint8_t pofsFilter);
    // LookUpTargetEntry without the recent results.
    bool FindTargetEntry(const CStringDyn& word, CLexEntryHandle& entry, bool nonHeadword);
    // Whether the recent results may answer or keep a look-up now: no error
    // is pending in the analyser or its dictionaries; forgets them when the
    // dictionaries changed.
    bool MemoReady();
    // The key of a text: accents stripped as the language strips them, upper case.
    CLangString Key(const CStringDyn& text) const;
    // Fills the entry with a copy of what the look-up found in the set, the
    // missing sense defaults guessed; the set's error moves in when it found
    // nothing. lookUp is called once, with the entry to fill: a template, so
    // that each look-up calls its set operation directly.
    template <typename LookUp> bool FetchWith(const LookUp& lookUp, CLexEntryHandle& entry);
    // Moves the set's error into the status; true when there was none.
    bool TakeSetStatus();
    // Calls visit on every inflected form that the key's base-form
    // candidates give; stopped when visit answered true. False after a
    // dictionary error.
    bool WalkKeyForms(const CStringDyn& key, const std::function<bool(const CStringDyn&)>& visit,
                      bool& stopped);
    CStringDyn Nearest(const CStringDyn& word, bool before);
    enum class EStoreKind { Store, StoreAlt, Delete };
    [[nodiscard]] int16_t StoreRecords(int32_t index, const CStringDyn& root,
                                       CEntryRecordSet* records, EStoreKind kind);
    // The simple unit of scratch reading i, with the text given to its words.
    CTransUnitHandle UnitOf(uint8_t i, const CStringDyn& text) const;
    // Whether a capitalised word stays capitalised: a first word that the
    // dictionary writes small does not (nor is a single letter all capitals).
    bool KeepsCapital(bool firstWord, bool capitalised, bool& allCapitals) const;
    // The word objects of the pronouns an enclitic split left in the scratch entry.
    void AddPronounWords(CNodeWordArray& words, bool allCapitals, CPhraseReadingList* phrases);
    // Gives readings found under another spelling the form as given as
    // their dictionary text; false when memory runs out.
    // A Portuguese adverb in "-mente" from the adjective it is made of, with
    // the English adverb of the adjective's translation; false when there
    // is none (or after a dictionary error, with the status set).
    bool AdverbFromAdjective(const CLangString& word, const CLangString& key, CLexEntryHandle& entry);
    bool SpellAsGiven(CLexEntryHandle& entry, const CStringDyn& given);
    // The forms the readings matched, written as the word was given (a
    // German genitive found under its other ending).
    [[nodiscard]] bool RespellForms(CLexEntryHandle& entry, const CStringDyn& given);
    // Into German, an English adverb in -ly made from a known adjective:
    // one adverb reading translated as the adjective; false when none.
    bool DeriveAdverb(const CStringDyn& given, const CLangString& key, CLexEntryHandle& entry);
    // A new empty look-up entry of the analyser's two languages.
    CLookupEntryHandle NewEntry() const;
    // Moves the dictionary set's error into the status.
    void TakeDictionaryStatus();
    CInflector* InflectorOf() const;

    bool SplitFrench(CLexEntryHandle& entry, CLangString& word, CStringDyn& pronoun);
    bool SplitItalian(CLexEntryHandle& entry, CLangString& word, CStringDyn& pronoun);
    bool SplitSpanish(CLexEntryHandle& entry, CLangString& word, CStringDyn& pronoun);
    bool SplitPortuguese(CLexEntryHandle& entry, CLangString& word, CStringDyn& pronoun);
    // The filter's steps on the readings (without narrowing to verbs).
    bool KeepEncliticReadings(CLexEntryHandle& entry);
    // Looks the stem up and keeps it when the filter passes (and marks the
    // readings when asked).
    bool AcceptItalianStem(CLexEntryHandle& entry, const CStringDyn& stem, bool mark);

    int32_t m_source;
    int32_t m_target;
    CLookupEntryHandle m_scratch;
    CLanguageModuleRef m_module;
    CInflectionGuesser m_guesser;
    CDictionarySet* m_dictionaries;
    uint8_t m_pendingPofS = 0;
    CLookupMemo m_memo;
    // The scratch entry's readings share their words with a kept result: the
    // analyser only reads them until the next look-up clears the entry.
    bool m_scratchShared = false;
    CPhraseRecordMemo m_phraseRecords;
};

// A handle on a new analyser of the direction (see the constructor); a
// handle without analyser when memory runs out.
CWordAnalyzerRef CreateWordAnalyzer(CDictionarySet* dictionaries, CTableLoader* loader,
                                    int32_t sourceLanguage, int32_t targetLanguage);

// The reading fit tests on accent patterns (one character per letter: a
// blank or the letter's accent mark). A letter written without accent
// matches any accent.
bool MatchesAccentMask(const CStringDyn& reading, const CStringDyn& word);
// The word's first letter lost its accent (a capital written plainly); the
// other positions are equal.
bool MatchesAccentMaskExceptFirst(const CStringDyn& reading, const CStringDyn& word);

// Where a word may stand in a German compound: first, between the first
// and the last part, or last (the head, whose grammar the compound takes)
// as a noun or as another word (an adjective, a word formed by a suffix).
enum : uint8_t {
    kCompoundFirst = 1,
    kCompoundMiddle = 2,
    kCompoundNounHead = 4,
    kCompoundOtherHead = 8,
};
// The places that the entry's readings allow, as a set of those bits.
uint8_t CompoundRoles(const CLexEntryHandle& entry);

// The text a compound part contributes: the first reading's dictionary
// text, else its first alternative text, else the entry's head text.
CStringDyn FirstReadingText(const CLexEntryHandle& entry);
