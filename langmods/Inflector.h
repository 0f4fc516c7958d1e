#pragma once
// The table-driven inflection engine of one language. It generates the
// forms of a word (by mask byte 1 to 24 and form bit 1 to 8) from the
// language's inflection table, and runs the same table backwards to find
// which dictionary entries and which of their forms give a word of a text.
// The English, Spanish, French, Italian, Portuguese and German inflectors
// derive from it (CreateInflector picks one by language).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/BitSet.h"
#include "core/DynArray.h"
#include "core/LangString.h"
#include "core/NamedAttrList.h"
#include "core/StringDyn.h"
#include "langmods/InflectionTableFile.h"
#include "model/InflectorRef.h"

class CDictionaryBase;
class CInflectionGuesser;
class CLexEntryHandle;
class CTableLoader;
class CWordHandle;

// One endings list of the table: as stored and folded.
struct TEndingList {
    CStringDyn text;
    CStringDyn folded;
};

// One change rule of the table, with the pieces the look-up needs.
struct TChangeRule {
    static constexpr uint8_t kTwoHalves = 4; // the text holds two halves around ","
    uint8_t flags = 0;
    uint8_t kind = 0;        // the number (from 1) of the rule's endings list
    CStringDyn text;         // as stored
    CStringDyn folded;       // folded, without a leading grave accent, cut at "{"
    uint8_t last = 0;        // last character of the folded text before the cut
    CStringArray alternatives; // the "|"-separated texts between "{" and its closing character
    uint8_t bracePosition = 0; // position of "{", 0 when there is none
    CStringDyn beforeComma;  // with kTwoHalves: the folded text before the first ","
    CStringDyn afterComma;   // with kTwoHalves: the folded text after it
};

class CInflector : public CInflectorBase {
public:
    static constexpr int32_t kEnglish = 1000;
    static constexpr int32_t kSpanish = 1001;
    static constexpr int32_t kGerman = 1002;
    static constexpr int32_t kFrench = 1003;
    static constexpr int32_t kItalian = 1004;
    static constexpr int32_t kPortuguese = 1005;
    // Status of an inflector without usable tables.
    static constexpr int16_t kNoTables = 3;
    // Passed as the word index to SetEntryMasks: every word of the entry.
    static constexpr uint16_t kAllWords = 0x8000;

    // Loads the language's table through the loader; status 3 when that
    // fails or the table lacks class 1 of part of speech 0.
    CInflector(CTableLoader* loader, CDictionaryBase* dictionaries, int32_t language);
    ~CInflector() override;

    // Tables.
    [[nodiscard]] bool LoadTables();
    void FreeTables();
    bool SelectClass(uint8_t pofs, uint16_t inflectionClass);
    // Element 0: the row's endings list; 1 to 7: the change rule of that form bit.
    void RowText(uint16_t row, uint8_t element, CStringDyn& text) const;
    // A change text "#?D" or "#?DFB" sends the walk to mask byte D (and form
    // bit B) of the current class; false for any other text.
    bool FollowRedirect(const CStringDyn& change, uint16_t& row, uint8_t& bit) const;
    // The n-th (from 1) form name of the part of speech; empty when none.
    void FormName(CStringDyn& name, uint8_t pofs, uint16_t n) const override;

    // Generation.
    virtual CLangString ApplyChange(const CLangString& word, const CLangString& ending,
                                    const CLangString& change);
    virtual void ApplyAccentChange(CLangString& word, const CLangString& ending,
                                   const CLangString& change);
    // The form text holds the base text on entry and the form on return.
    virtual void GenerateForm(CStringDyn& form, const CWordHandle& word, uint8_t maskByte,
                              uint8_t formBit, bool& found, CStringDyn& extra);

    // Analysis.
    virtual uint16_t FindEnding(const TChangeRule& rule, const CStringDyn& word, bool firstHalf);
    virtual bool UndoChange(CStringDyn& word, const CStringDyn& form, const TChangeRule& rule);
    virtual bool RecordFits(uint16_t ruleNumber, const CStringDyn& word, const TChangeRule& rule);
    virtual bool SetEntryMasks(CLexEntryHandle& entry, uint16_t index);
    [[nodiscard]] virtual bool AddDerivedSenses(CStringDyn& word, CLexEntryHandle& entry,
                                                bool& answer);
    virtual uint8_t MaskByteCount(uint8_t pofs) const;
    virtual uint8_t FormCount(uint8_t pofs, uint8_t maskByte) const;
    virtual bool MatchWordForms(const CStringDyn& text, CLexEntryHandle& entry, uint8_t i);
    virtual bool MatchMaskByte(const CStringDyn& text, const CLexEntryHandle& entry, uint8_t i,
                               uint8_t maskByte, uint16_t& bits);
    virtual bool LookUpBaseForms(const CStringDyn& text, CLexEntryHandle& entry, bool& answer);
    uint16_t CountVowelGroups(const CStringDyn& text) const override;
    int32_t LanguageId() const override { return m_language; }

    bool MarkWordForms(const CStringDyn& text, CLexEntryHandle& entry, const CStringDyn& headword);
    bool MarkEntryForms(const CStringDyn& text, const CTaggedTextArray& forms,
                        CLexEntryHandle& entry);
    bool MatchFormsByList(const CStringDyn& text, const CTaggedTextArray& forms,
                          CLexEntryHandle& entry);
    bool MatchSenseForms(const CStringDyn& text, const CTaggedTextArray& forms,
                         CLexEntryHandle& entry, CStringArray& matched);
    // The language module's look-up: the entries whose forms give the
    // (folded) text, through the index file set or by undoing change rules.
    bool LookUpDerivedEntries(const CStringDyn& text, CLexEntryHandle& entry);

    // Form listing for the inflection displays.
    bool ListWordForms(const CStringDyn& root, uint8_t pofs, uint8_t inflectionClass,
                       const CNamedAttrList& attributes, CStringArray& forms);
    bool ListEntryForms(const CStringDyn& root, uint8_t pofs, uint8_t inflectionClass,
                        const CNamedAttrList& attributes, CTaggedTextArray& forms);
    CFeatureSet FeaturesFromNames(uint8_t pofs, const CNamedAttrList& attributes) const;

    // The word analyser's guesser, not owned; null until it is connected.
    void SetGuesser(CInflectionGuesser* guesser) { m_guesser = guesser; }
    CInflectionGuesser* Guesser() const { return m_guesser; }
    CDictionaryBase* Dictionaries() const { return m_dictionaries; }
    uint8_t PrefixLength() const { return m_prefixLength; }
    void SetPrefixLength(uint8_t length) { m_prefixLength = length; }
    const CMorphMask& CurrentMask() const { return m_currentMask; }
    uint16_t CurrentFormBase() const { return m_formBase; }

    const TInflectionTables& Tables() const { return m_tables; }
    // The loader fills this while the tables are loaded.
    TInflectionTables& TablesToLoad() { return m_tables; }
    const std::vector<TEndingList>& EndingLists() const { return m_endings; }
    const std::vector<TChangeRule>& ChangeRules() const { return m_changes; }
    bool HasTables() const { return m_loaded; }

protected:
    // The form-row index entry of mask byte m of the current class.
    uint16_t RowOf(uint8_t maskByte) const;
    // One entry of a form row; kNone beyond the rows.
    uint16_t RowEntry(uint16_t row, uint8_t element) const;
    // Walks from row r (mask byte m) for form bit b through redirects and
    // fallback rows, at most 6 passes: the change text and the final row and
    // rule number; row kNone means the base text itself.
    struct TFormStep {
        uint16_t row = 0;
        uint16_t rule = 0;
        CStringDyn change;
    };
    TFormStep WalkRows(uint16_t row, uint8_t formBit) const;
    // Whether a generated form (with the prefix handed back apart) gives the text.
    virtual bool FormGives(const CStringDyn& text, const CStringDyn& form,
                           const CStringDyn& extra) const;
    // Undoes the anchored half ("...$") of a two-halves form at the end of
    // the word, where the rule's half stands; false when the word does not
    // end with it. Any other form half leaves the word as it is.
    static bool UndoEndingHalf(std::string& word, std::string form, const std::string& half);
    // Before a change rule is undone during look-up: may change the word
    // (as passed) and the rule's folded text, and set prefixRemoved when a
    // prefix was taken off the word; true when the word as it then stands is
    // itself a candidate base form.
    virtual bool PrepareRuleUndo(const TChangeRule& rule, std::string& word,
                                 std::string& ruleText, bool& prefixRemoved);
    // Whether PrepareRuleUndo may do anything; when not, the look-up tries
    // the rules on the word in place, without working copies.
    virtual bool PreparesRuleUndo() const { return false; }
    // The folded copy of a text in this inflector's language.
    CStringDyn Fold(const CStringDyn& text) const;

private:
    enum class ESenseMode { kMarkEntry, kByList, kSenseForms };
    bool MatchSenses(const CStringDyn& text, const CTaggedTextArray& forms, CLexEntryHandle& entry,
                     ESenseMode mode, CStringArray* matched);
    // Generates every requested form of word i and compares; true on a match.
    bool MatchOneSense(const CStringDyn& text, const CTaggedTextArray& forms,
                       CLexEntryHandle& entry, uint8_t i, ESenseMode mode, CTaggedTextArray& found,
                       CStringArray* matched);
    void BuildTextTables();
    // The base forms that undoing each change rule on the (folded) text
    // gives, in rule order without repeats; kept per text.
    const std::vector<std::string>& BaseFormCandidates(const CStringDyn& text);
    static constexpr std::size_t kCandidateCacheSize = 4096;
    bool ListForms(const CStringDyn& root, uint8_t pofs, uint8_t inflectionClass,
                   const CNamedAttrList& attributes, CStringArray* texts, CTaggedTextArray* items);

    CTableLoader* m_loader = nullptr;
    CDictionaryBase* m_dictionaries = nullptr;
    TInflectionTables m_tables;
    bool m_loaded = false;
    uint8_t m_prefixLength = 0;
    int32_t m_language = 0;
    uint16_t m_formBase = 0;
    uint8_t m_cachedPofS = 0xFF;
    uint8_t m_cachedClass = 0;
    std::vector<TEndingList> m_endings;
    std::vector<TChangeRule> m_changes;
    CMorphMask m_currentMask{0};
    CInflectionGuesser* m_guesser = nullptr;
    std::unordered_map<std::string, std::vector<std::string>> m_candidateCache;
};
