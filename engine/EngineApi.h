#pragma once
// The engine's numbered operations as the user interface and outside callers
// reach them, in three interface levels, each extending the one before.
// Sessions are numbered from 0; texts cross as CStr16 (one character per
// byte of the engine's Windows-1252 text); language ids crossing these
// operations are Windows primary language ids (English 9, Spanish 10, German
// 7, French 12, Italian 16, Portuguese 22). An operation never throws: an
// invalid session id gives the fixed neutral answer of the operation and
// changes nothing; a failure inside a valid session leaves an error code in
// it (see TakeError). The operation's number is given in brackets.

#include <cstdint>
#include <functional>

#include "core/ChoiceList.h"
#include "core/DictInfo.h"
#include "core/DynArray.h"
#include "core/EntryRecord.h"
#include "core/SentencePairList.h"
#include "core/Str16.h"
#include "lang/LangDef.h"
#include "model/NodeHandle.h"
#include "model/NodePath.h"
#include "model/NodeWord.h"
#include "model/TranslationRecord.h"

// Called now and then during a long rule run with the value given with it;
// its answer is not used.
using TProgressCallback = int32_t (*)(int32_t value);

// Level 1: sessions, language pairs, options.
class CEngineApi {
public:
    virtual void Reserved0() = 0; // 0
    // A fresh session's id; -1 when no room for it can be had.
    virtual int32_t OpenSession() = 0; // 1
    // A new session copying the given one; -1 for an invalid id or no room.
    virtual int32_t CloneSession(int32_t session) = 0; // 2
    // Frees the session's id for a later OpenSession.
    virtual void CloseSession(int32_t session) = 0;       // 3
    virtual CStr16 EngineName(int32_t uiLanguage) = 0;    // 4
    virtual CStr16 CopyrightText(int32_t uiLanguage) = 0; // 5
    virtual CStr16 Version() = 0;                         // 6
    virtual int32_t InterfaceVersion() = 0;               // 7
    virtual int32_t PairCount() = 0;                      // 8
    // -1 for a pair index outside the list.
    virtual int32_t PairSource(int32_t pair) = 0; // 9
    virtual int32_t PairTarget(int32_t pair) = 0; // 10
    // The first pair of that direction; -1 when there is none.
    virtual int32_t FindPair(int32_t source, int32_t target) = 0;          // 11
    virtual CStr16 LanguageName(int32_t language, int32_t uiLanguage) = 0; // 12
    // The Windows language id of the language the text is written in; 0 when
    // no language leads clearly.
    virtual int32_t GuessLanguage(const CStr16& text) = 0; // 13
    // Error 10 for a language that is none of the six.
    virtual void SetOptionLanguage(int32_t session, int32_t language) = 0; // 14
    virtual int32_t OptionLanguage(int32_t session) = 0;                   // 15
    // Error 12 for a pair index outside the list.
    virtual void SelectPair(int32_t session, int32_t pair) = 0;                             // 16
    virtual int32_t SourceLanguage(int32_t session) = 0;                                    // 17
    virtual int32_t TargetLanguage(int32_t session) = 0;                                    // 18
    virtual int32_t OptionCount(int32_t session) = 0;                                       // 19
    virtual CStr16 OptionName(int32_t session, int32_t option) = 0;                         // 20
    virtual int32_t OptionValueCount(int32_t session, int32_t option) = 0;                  // 21
    virtual CStr16 OptionValueName(int32_t session, int32_t option, int32_t value) = 0;     // 22
    virtual CStr16 OptionValueText(int32_t session, int32_t option) = 0;                    // 23
    virtual int32_t OptionValueIndex(int32_t session, int32_t option) = 0;                  // 24
    virtual void SetOptionByName(int32_t session, int32_t option, const CStr16& value) = 0; // 25
    virtual void SetOptionValue(int32_t session, int32_t option, int32_t value) = 0;        // 26
    // The translation of a text (one sentence) in the session; "" for an
    // invalid session.
    virtual CStr16 Translate(int32_t session, const CStr16& text) = 0; // 27
    // 1 when the word with its final period is an abbreviation that the
    // source dictionaries know.
    virtual int32_t IsKnownWord(int32_t session, const CStr16& word) = 0; // 28
    // The session's error code, which is then cleared.
    virtual int32_t TakeError(int32_t session) = 0; // 29
    virtual ~CEngineApi() = default;                // 30
};

// Level 2: document conversion, one record per step so that the caller can
// show progress. An engine of an older level answers -1.
class CEngineApi2 : public CEngineApi {
public:
    // Names the file to convert and the file to write; 0, -1 for an invalid
    // session.
    [[nodiscard]] virtual int32_t StartDocumentConvert(int32_t session, const CStr16& source,
                                                       const CStr16& destination) {
        return -1;
    } // 31
    // One step: progress 10 to 100 (done), or -1 when the conversion failed
    // (TakeError gives the code); 7501 when none was started.
    virtual int32_t DocumentConvert(int32_t session) { return -1; } // 32
    // Ends the conversion: 0; 7501 when none was started.
    [[nodiscard]] virtual int32_t EndDocumentConvert(int32_t session) { return -1; } // 33
};

// Level 3: the services of the linguistic tools and the detailed runs.
class CEngineApi3 : public CEngineApi2 {
public:
    virtual int32_t Reserved34() = 0; // 34
    // GuessLanguage among the session's two languages.
    virtual int32_t GuessSessionLanguage(int32_t session, const CStr16& text) = 0; // 35
    // Kept engine-wide and handed to every later detailed run.
    virtual void SetProgressCallback(TProgressCallback callback, int32_t value) = 0; // 36
    // The flag of an option in the option file; an engine of an older level
    // has none to give.
    virtual int32_t OptionFlag(int32_t session, int32_t option) { return 0; } // 37

    // The rules of the session's direction: groups, rule sets with their
    // source text and kind, compilation, key lists. An invalid session gives
    // the operation's failure answer (-1, 0, 65535 or ""); a direction
    // without rules store leaves error 1. Otherwise the store's error (0 on
    // success) becomes the session's error.
    [[nodiscard]] virtual int32_t AddRuleGroup(int32_t session, const CStr16& group) = 0;    // 38
    [[nodiscard]] virtual int32_t DeleteRuleGroup(int32_t session, const CStr16& group) = 0; // 39
    virtual CStr16 FirstRuleGroup(int32_t session) = 0;                        // 40
    virtual CStr16 NextRuleGroup(int32_t session, const CStr16& group) = 0;    // 41
    virtual int32_t RuleGroupExists(int32_t session, const CStr16& group) = 0; // 42
    virtual int32_t RuleSetExists(int32_t session, const CStr16& name) = 0;    // 43
    virtual CStr16 RuleSetText(int32_t session, const CStr16& name) = 0;       // 44
    [[nodiscard]] virtual int32_t SetRuleSetText(int32_t session, const CStr16& name,
                                                 const CStr16& text) = 0;   // 45
    virtual CStr16 RuleSetGroup(int32_t session, const CStr16& name) = 0;   // 46
    [[nodiscard]] virtual int32_t LockRuleSet(int32_t session, const CStr16& name) = 0;   // 47
    [[nodiscard]] virtual int32_t UnlockRuleSet(int32_t session, const CStr16& name) = 0; // 48
    virtual int32_t ChangeRuleSet(int32_t session, const CStr16& group, const CStr16& name,
                                  const CStr16& text, int32_t kind) = 0;                      // 49
    virtual CStr16 FirstRuleSet(int32_t session, const CStr16& group) = 0;                    // 50
    virtual CStr16 NextRuleSet(int32_t session, const CStr16& group, const CStr16& name) = 0; // 51
    [[nodiscard]] virtual int32_t AddRuleSet(int32_t session, const CStr16& group,
                                             const CStr16& name, const CStr16& text,
                                             int32_t kind) = 0;                           // 52
    [[nodiscard]] virtual int32_t DeleteRuleSet(int32_t session, const CStr16& name) = 0; // 53
    [[nodiscard]] virtual int32_t SaveRuleSet(int32_t session, const CStr16& group,
                                              const CStr16& name, const CStr16& text,
                                              int32_t kind) = 0; // 54
    [[nodiscard]] virtual int32_t CompileRuleSet(int32_t session, const CStr16& name,
                                                 int32_t flag) = 0; // 55
    [[nodiscard]] virtual int32_t CompileRuleText(int32_t session, const CStr16& name,
                                                  const CStr16& text,
                                                  int32_t flag) = 0;                       // 56
    virtual CStr16 CompileMessage(int32_t session) = 0;                                    // 57
    virtual int32_t CompileErrorLine(int32_t session) = 0;                                 // 58
    virtual int32_t RuleSetCodeState(int32_t session, const CStr16& name) = 0;             // 59
    virtual int32_t AllRuleSetsCompiled(int32_t session) = 0;                              // 60
    virtual int32_t RuleSetKind(int32_t session, const CStr16& name) = 0;                  // 61
    [[nodiscard]] virtual int32_t SetRuleSetKind(int32_t session, const CStr16& name,
                                                 int32_t kind) = 0;                        // 62
    virtual CStr16 FirstKeyList(int32_t session) = 0;                                      // 63
    virtual CStr16 NextKeyList(int32_t session, const CStr16& list) = 0;                   // 64
    virtual CStr16 FirstKeyListForGroup(int32_t session, const CStr16& group) = 0;         // 65
    virtual CStr16 NextKeyListForGroup(int32_t session, const CStr16& group,
                                       const CStr16& list) = 0;                    // 66
    virtual CStr16 FirstKeyListOfRuleSet(int32_t session, const CStr16& name) = 0; // 67
    virtual CStr16 NextKeyListOfRuleSet(int32_t session, const CStr16& name,
                                        const CStr16& list) = 0;               // 68
    virtual CStr16 FirstKeyListEntry(int32_t session, const CStr16& list) = 0; // 69
    virtual CStr16 NextKeyListEntry(int32_t session, const CStr16& list,
                                    const CStr16& entry) = 0; // 70
    virtual int32_t KeyListEntryNumber(int32_t session, const CStr16& entry,
                                       const CStr16& list) = 0; // 71
    [[nodiscard]] virtual int32_t AddKeyListEntry(int32_t session, const CStr16& entry,
                                                  const CStr16& list,
                                                  int32_t number) = 0; // 72
    [[nodiscard]] virtual int32_t RemoveKeyListEntry(int32_t session, const CStr16& entry,
                                                     const CStr16& list) = 0;                  // 73
    [[nodiscard]] virtual int32_t RemoveFromKeyLists(int32_t session, const CStr16& name) = 0; // 74
    virtual CStr16 NewKeyListName(int32_t session) = 0;                          // 75

    // The detailed translation: the caller's token list (one pair per token
    // with its format data), record and tree are stored, run, and the
    // results and record taken back.
    virtual void TranslateDetailed(int32_t session, const CSentencePairList& sentences,
                                   const CTranslationRecord& record,
                                   const CNodeHandle& tree) = 0;    // 76
    virtual int32_t RunDetailed(int32_t session) = 0;               // 77
    virtual CSentencePairList DetailedResults(int32_t session) = 0; // 78
    virtual CTranslationRecord DetailedRecord(int32_t session) = 0; // 79

    // Look-ups for the dictionary and inflection windows, and the rule
    // debugger's stepped run of the detailed translation's input.
    virtual CNodeWordArray LookUpEntries(int32_t session, const CStr16& word) = 0; // 80
    virtual CNodeWordArray LookUpMore(int32_t session, const CStr16& word) = 0;    // 81
    virtual CStr16 TranslateWord(int32_t session, const CNodeWord& word) = 0;      // 82
    virtual CStringArray PartOfSpeechNames(int32_t session) = 0;                   // 83
    virtual int32_t StartDebugRun(int32_t session) = 0;                            // 84
    virtual void SetBreakPoint(int32_t session, const CStr16& ruleSet) = 0;        // 85
    virtual CStr16 BreakPoint(int32_t session) = 0;                                // 86
    virtual int32_t Resume(int32_t session, char mode) = 0;                        // 87
    virtual CStr16 DebugStatusText(int32_t session) = 0;                           // 88
    virtual CStr16 DebugRuleSetName(int32_t session) = 0;                          // 89
    virtual CNodeHandle DebugTree(int32_t session) = 0;                            // 90
    virtual CNodePath DebugNodePath(int32_t session) = 0;                          // 91
    virtual CNodePath DebugOperandPath(int32_t session) = 0;                       // 92
    virtual void EndDebugRun(int32_t session) = 0;                                 // 93

    // Languages, parts of speech and the dictionaries and entries of the
    // session's source dictionary set (dictionary index: place in the set).
    virtual int32_t LanguageHasAccents(int32_t winLangId) = 0;            // 94
    virtual int32_t PofSCount(int32_t session) = 0;                       // 95
    virtual TStringPair PofSNames(int32_t session, int32_t pofs) = 0;     // 96
    virtual int32_t PofSFeatureCount(int32_t session, int32_t pofs) = 0;                  // 97
    virtual TChoiceItem PofSFeature(int32_t session, int32_t pofs, int32_t index) = 0;   // 98
    virtual int32_t PofSCapitalized(int32_t session, int32_t pofs) = 0;                  // 99
    // The inflected forms of a word that the source analyser's morphology
    // gives, each named with its form code; the gender selector 1 to 4 picks
    // masculine, feminine, neuter or the fourth gender feature.
    virtual int32_t InflectionCount(int32_t session, const CStr16& word, int32_t pofs,
                                    int32_t genderSelector) = 0; // 100
    virtual TCodedText Inflection(int32_t session, const CStr16& word, int32_t pofs,
                                  int32_t genderSelector, int32_t index) = 0; // 101
    virtual int32_t GuessInflection(int32_t session, const CStr16& word, int32_t pofs,
                                    int32_t genderSelector) = 0; // 102
    // The texts the source language's inflector generates for a word with
    // the form code (its low 8 bits); the generation value only tells lists
    // apart.
    virtual int32_t FormCount(int32_t session, const CStr16& word, int32_t pofs,
                              int32_t formCode, int32_t value) = 0; // 103
    virtual CStr16 FormText(int32_t session, const CStr16& word, int32_t pofs, int32_t formCode,
                            int32_t value, int32_t index) = 0; // 104
    virtual int32_t DictionaryCount(int32_t session) = 0;                 // 105
    virtual TDictInfo DictionaryInfo(int32_t session, int32_t index) = 0; // 106
    [[nodiscard]] virtual int32_t OpenUserDictionary(int32_t session, const CStr16& name,
                                                     int32_t shared,
                                                     const CStr16& description) = 0;          // 107
    virtual CIntPairArray DictionaryOrder(int32_t session) = 0;                               // 108
    [[nodiscard]] virtual int32_t SetDictionaryOrder(int32_t session,
                                                     const CIntPairArray& order) = 0;         // 109
    virtual int32_t Reserved110(int32_t session, int32_t value, const CStr16& text) = 0;      // 110
    virtual int32_t HasEntry(int32_t session, int32_t index, const CStr16& word) = 0;         // 111
    virtual CEntryRecordSet GetEntry(int32_t session, int32_t index, const CStr16& word) = 0; // 112
    virtual CEntryRecordSet GetEntryForEdit(int32_t session, int32_t index,
                                            const CStr16& word) = 0; // 113
    [[nodiscard]] virtual int32_t WriteEntry(int32_t session, int32_t index, const CStr16& word,
                                             const CEntryRecordSet& records) = 0; // 114
    [[nodiscard]] virtual int32_t SaveEntry(int32_t session, int32_t index, const CStr16& word,
                                            const CEntryRecordSet& records) = 0; // 115
    [[nodiscard]] virtual int32_t WriteEntryAlt(int32_t session, int32_t index, const CStr16& word,
                                                const CEntryRecordSet& records) = 0; // 116
    [[nodiscard]] virtual int32_t DeleteEntry(int32_t session, int32_t index,
                                              const CStr16& word) = 0;                       // 117
    virtual int32_t ReleaseEntry(int32_t session, int32_t index, const CStr16& word) = 0;    // 118
    virtual CStr16 NextHeadword(int32_t session, int32_t index, const CStr16& word) = 0;     // 119
    virtual CStr16 PreviousHeadword(int32_t session, int32_t index, const CStr16& word) = 0; // 120
    virtual CStr16 NextHeadwordInSet(int32_t session, const CStr16& word) = 0;               // 121
    virtual CStr16 PreviousHeadwordInSet(int32_t session, const CStr16& word) = 0;           // 122
    virtual int32_t IsHeadword(int32_t session, const CStr16& word) = 0;                     // 123
    virtual CStr16 FindHeadword(int32_t session, const CStr16& word) = 0;                    // 124
    // The dictionary word or inflected form that sorts nearest after the
    // word, and nearest before it; "" when there is none.
    virtual CStr16 FindBaseFormAlt(int32_t session, const CStr16& word) = 0;                 // 125
    virtual CStr16 FindBaseForm(int32_t session, const CStr16& word) = 0;                    // 126
    virtual CStringArray Abbreviations(int32_t session) = 0;                                 // 127
    virtual CStr16 FirstAbbreviation(int32_t session) = 0;                                   // 128
    virtual CStr16 NextAbbreviation(int32_t session, const CStr16& word) = 0;                // 129

    // The language definition of the session's source language (read once,
    // on first use): inflection classes and forms per part of speech, and
    // the attributes a form sets. An invalid session or a language without
    // definition answers 0 or "" and leaves the target untouched.
    virtual int32_t LangDefAttrCount(int32_t session, int32_t pofs) = 0;                // 130
    virtual CStr16 LangDefAttrName(int32_t session, int32_t pofs, int32_t n) = 0;       // 131
    virtual int32_t LangDefFormCount(int32_t session, int32_t pofs, int32_t group) = 0; // 132
    virtual CStr16 LangDefFormName(int32_t session, int32_t pofs, int32_t group,
                                   int32_t n) = 0; // 133
    virtual void LangDefInflectionAttrs(int32_t session, CInflectionAttrTarget& table, int32_t pofs,
                                        int32_t form, int32_t key) = 0; // 134

    // What the program's windows ask beyond the numbered operations, so
    // that they can speak to this interface alone.

    // The inflection patterns the engine offers a word of the session's
    // source language (the classes of its inflection table that give the
    // word forms, each once), a pattern by index ({description, class}; the
    // empty item, code 255, past the end) and the class the engine itself
    // chooses for the word (its guesser's; 0 when none). The gender
    // selector is that of InflectionCount.
    virtual int32_t InflPatternCount(int32_t session, const CStr16& word, int32_t pofs,
                                     int32_t genderSelector) = 0;
    virtual TCodedText InflPattern(int32_t session, int32_t pofs, const CStr16& word,
                                   int32_t genderSelector, int32_t index) = 0;
    virtual int32_t GuessInflPattern(int32_t session, const CStr16& word, int32_t pofs,
                                     int32_t genderSelector) = 0;
    // Whether a word (Windows-1252) is one of the session's target language,
    // known to its analyser, as the joins of a translation ask it about
    // unknown items.
    virtual std::function<bool(const CStringDyn&)> TargetWordTest(int32_t session) = 0;
    // Records of the session's last document conversion whose sentence run
    // failed; 0 for an invalid session.
    virtual int32_t FailedConversionRecords(int32_t session) = 0;
    // The structure of the document that the session's last conversion
    // could keep only as text, as bits of documents/DocStructure.h; 0 for
    // an invalid session.
    virtual uint16_t SimplifiedConversion(int32_t session) = 0;
    // Tries again the user dictionaries that another program held when
    // their direction was loaded (busy); true when one came into use. An
    // engine without such dictionaries answers false.
    virtual bool RetryBusyDictionaries() { return false; }
};
