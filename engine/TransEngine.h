#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/EngineApi.h"
#include "core/Status.h"
#include "engine/EngineSession.h"
#include "engine/EngineSettings.h"
#include "engine/LexiconDirectory.h"
#include "engine/LexiconDirectoryBase.h"
#include "engine/PairResources.h"

// The translation engine: one object per process that answers the numbered
// operations over its sessions and the language pairs it has loaded.
class CRuleStore;

class CTransEngine : public CEngineApi3 {
public:
    // Error codes the engine leaves in a session.
    static constexpr int32_t kErrorNoRules = 1;
    // qzstatus::kRuleRunFailed under the name the engine's subclasses use.
    static constexpr int32_t kErrorRunFailed = qzstatus::kRuleRunFailed;
    static constexpr int32_t kErrorUnknownLanguage = 10;
    static constexpr int32_t kErrorBadPair = 12;
    // Document conversion: a corrupt state, and no conversion started.
    static constexpr int32_t kErrorConvertState = 7500;
    static constexpr int32_t kErrorNoConversion = 7501;
    // The longest text Translate takes; a longer one leaves the session's
    // error qzstatus::kUnsupported and translates as "". The sentence's
    // texts are copied and joined along the way (source and target side by
    // side, marks around unknown words): a quarter of what a string holds
    // leaves room for that.
    static constexpr uint32_t kLongestSentence = CStringDyn::MaxLength / 4;

    CTransEngine() = default;
    CTransEngine(const CTransEngine&) = delete;
    CTransEngine& operator=(const CTransEngine&) = delete;
    ~CTransEngine() override;

    void Reserved0() override;
    int32_t OpenSession() override;
    int32_t CloneSession(int32_t session) override;
    void CloseSession(int32_t session) override;
    CStr16 EngineName(int32_t uiLanguage) override;
    CStr16 CopyrightText(int32_t uiLanguage) override;
    CStr16 Version() override;
    int32_t InterfaceVersion() override;
    int32_t PairCount() override;
    int32_t PairSource(int32_t pair) override;
    int32_t PairTarget(int32_t pair) override;
    int32_t FindPair(int32_t source, int32_t target) override;
    CStr16 LanguageName(int32_t language, int32_t uiLanguage) override;
    int32_t GuessLanguage(const CStr16& text) override;
    void SetOptionLanguage(int32_t session, int32_t language) override;
    int32_t OptionLanguage(int32_t session) override;
    void SelectPair(int32_t session, int32_t pair) override;
    int32_t SourceLanguage(int32_t session) override;
    int32_t TargetLanguage(int32_t session) override;
    int32_t OptionCount(int32_t session) override;
    CStr16 OptionName(int32_t session, int32_t option) override;
    int32_t OptionValueCount(int32_t session, int32_t option) override;
    CStr16 OptionValueName(int32_t session, int32_t option, int32_t value) override;
    CStr16 OptionValueText(int32_t session, int32_t option) override;
    int32_t OptionValueIndex(int32_t session, int32_t option) override;
    void SetOptionByName(int32_t session, int32_t option, const CStr16& value) override;
    void SetOptionValue(int32_t session, int32_t option, int32_t value) override;
    CStr16 Translate(int32_t session, const CStr16& text) override;
    int32_t IsKnownWord(int32_t session, const CStr16& word) override;
    // IsKnownWord for a word already in Windows-1252, without the round
    // trip through CStr16.
    bool IsKnownSourceWord(int32_t session, const CStringDyn& word);
    // Whether the word is one of the session's target language, known to
    // its analyser.
    bool IsKnownTargetWord(int32_t session, const CStringDyn& word);
    // IsKnownTargetWord of the session (CUnknownItems).
    std::function<bool(const CStringDyn&)> TargetWordTest(int32_t session) override;
    // Looks the words of the texts up as translating them would: each
    // word's analysis (the first word of a text as a sentence's first) and
    // the target look-ups of its usual readings, so that the sentences that
    // hold them later find what the look-ups found kept. At most `mostWords`
    // different words; stops early when `stop` answers true (asked before
    // each word). Changes nothing a translation gives, and leaves no error
    // in the session. Does nothing before the session's direction is loaded.
    void LookUpAhead(int32_t session, const std::vector<CStringDyn>& texts, size_t mostWords,
                     const std::function<bool()>& stop);
    int32_t TakeError(int32_t session) override;
    [[nodiscard]] int32_t StartDocumentConvert(int32_t session, const CStr16& source,
                                               const CStr16& destination) override;
    int32_t DocumentConvert(int32_t session) override;
    [[nodiscard]] int32_t EndDocumentConvert(int32_t session) override;
    int32_t FailedConversionRecords(int32_t session) override;
    uint16_t SimplifiedConversion(int32_t session) override;
    int32_t Reserved34() override;
    int32_t GuessSessionLanguage(int32_t session, const CStr16& text) override;
    void SetProgressCallback(TProgressCallback callback, int32_t value) override;
    int32_t OptionFlag(int32_t session, int32_t option) override;
    [[nodiscard]] int32_t AddRuleGroup(int32_t session, const CStr16& group) override;
    [[nodiscard]] int32_t DeleteRuleGroup(int32_t session, const CStr16& group) override;
    CStr16 FirstRuleGroup(int32_t session) override;
    CStr16 NextRuleGroup(int32_t session, const CStr16& group) override;
    int32_t RuleGroupExists(int32_t session, const CStr16& group) override;
    int32_t RuleSetExists(int32_t session, const CStr16& name) override;
    CStr16 RuleSetText(int32_t session, const CStr16& name) override;
    [[nodiscard]] int32_t SetRuleSetText(int32_t session, const CStr16& name,
                                         const CStr16& text) override;
    CStr16 RuleSetGroup(int32_t session, const CStr16& name) override;
    [[nodiscard]] int32_t LockRuleSet(int32_t session, const CStr16& name) override;
    [[nodiscard]] int32_t UnlockRuleSet(int32_t session, const CStr16& name) override;
    int32_t ChangeRuleSet(int32_t session, const CStr16& group, const CStr16& name, const CStr16& text, int32_t kind) override;
    CStr16 FirstRuleSet(int32_t session, const CStr16& group) override;
    CStr16 NextRuleSet(int32_t session, const CStr16& group, const CStr16& name) override;
    [[nodiscard]] int32_t AddRuleSet(int32_t session, const CStr16& group, const CStr16& name,
                                     const CStr16& text, int32_t kind) override;
    [[nodiscard]] int32_t DeleteRuleSet(int32_t session, const CStr16& name) override;
    [[nodiscard]] int32_t SaveRuleSet(int32_t session, const CStr16& group, const CStr16& name,
                                      const CStr16& text, int32_t kind) override;
    [[nodiscard]] int32_t CompileRuleSet(int32_t session, const CStr16& name,
                                         int32_t flag) override;
    [[nodiscard]] int32_t CompileRuleText(int32_t session, const CStr16& name, const CStr16& text,
                                          int32_t flag) override;
    CStr16 CompileMessage(int32_t session) override;
    int32_t CompileErrorLine(int32_t session) override;
    int32_t RuleSetCodeState(int32_t session, const CStr16& name) override;
    int32_t AllRuleSetsCompiled(int32_t session) override;
    int32_t RuleSetKind(int32_t session, const CStr16& name) override;
    [[nodiscard]] int32_t SetRuleSetKind(int32_t session, const CStr16& name,
                                         int32_t kind) override;
    CStr16 FirstKeyList(int32_t session) override;
    CStr16 NextKeyList(int32_t session, const CStr16& list) override;
    CStr16 FirstKeyListForGroup(int32_t session, const CStr16& group) override;
    CStr16 NextKeyListForGroup(int32_t session, const CStr16& group, const CStr16& list) override;
    CStr16 FirstKeyListOfRuleSet(int32_t session, const CStr16& name) override;
    CStr16 NextKeyListOfRuleSet(int32_t session, const CStr16& name, const CStr16& list) override;
    CStr16 FirstKeyListEntry(int32_t session, const CStr16& list) override;
    CStr16 NextKeyListEntry(int32_t session, const CStr16& list, const CStr16& entry) override;
    int32_t KeyListEntryNumber(int32_t session, const CStr16& entry, const CStr16& list) override;
    [[nodiscard]] int32_t AddKeyListEntry(int32_t session, const CStr16& entry, const CStr16& list,
                                          int32_t number) override;
    [[nodiscard]] int32_t RemoveKeyListEntry(int32_t session, const CStr16& entry,
                                             const CStr16& list) override;
    [[nodiscard]] int32_t RemoveFromKeyLists(int32_t session, const CStr16& name) override;
    CStr16 NewKeyListName(int32_t session) override;
    void TranslateDetailed(int32_t session, const CSentencePairList& sentences,
                           const CTranslationRecord& record, const CNodeHandle& tree) override;
    int32_t RunDetailed(int32_t session) override;
    CSentencePairList DetailedResults(int32_t session) override;
    CTranslationRecord DetailedRecord(int32_t session) override;
    CNodeWordArray LookUpEntries(int32_t session, const CStr16& word) override;
    CNodeWordArray LookUpMore(int32_t session, const CStr16& word) override;
    CStr16 TranslateWord(int32_t session, const CNodeWord& word) override;
    CStringArray PartOfSpeechNames(int32_t session) override;
    int32_t StartDebugRun(int32_t session) override;
    void SetBreakPoint(int32_t session, const CStr16& ruleSet) override;
    CStr16 BreakPoint(int32_t session) override;
    int32_t Resume(int32_t session, char mode) override;
    CStr16 DebugStatusText(int32_t session) override;
    CStr16 DebugRuleSetName(int32_t session) override;
    CNodeHandle DebugTree(int32_t session) override;
    CNodePath DebugNodePath(int32_t session) override;
    CNodePath DebugOperandPath(int32_t session) override;
    void EndDebugRun(int32_t session) override;
    int32_t LanguageHasAccents(int32_t winLangId) override;
    int32_t PofSCount(int32_t session) override;
    TStringPair PofSNames(int32_t session, int32_t pofs) override;
    int32_t PofSFeatureCount(int32_t session, int32_t pofs) override;
    TChoiceItem PofSFeature(int32_t session, int32_t pofs, int32_t index) override;
    int32_t PofSCapitalized(int32_t session, int32_t pofs) override;
    int32_t InflectionCount(int32_t session, const CStr16& word, int32_t pofs,
                            int32_t genderSelector) override;
    TCodedText Inflection(int32_t session, const CStr16& word, int32_t pofs,
                          int32_t genderSelector, int32_t index) override;
    int32_t GuessInflection(int32_t session, const CStr16& word, int32_t pofs,
                            int32_t genderSelector) override;
    int32_t InflPatternCount(int32_t session, const CStr16& word, int32_t pofs,
                             int32_t genderSelector) override;
    TCodedText InflPattern(int32_t session, int32_t pofs, const CStr16& word, int32_t genderSelector,
                           int32_t index) override;
    int32_t GuessInflPattern(int32_t session, const CStr16& word, int32_t pofs,
                             int32_t genderSelector) override;
    int32_t FormCount(int32_t session, const CStr16& word, int32_t pofs, int32_t formCode,
                      int32_t value) override;
    CStr16 FormText(int32_t session, const CStr16& word, int32_t pofs, int32_t formCode,
                    int32_t value, int32_t index) override;
    int32_t DictionaryCount(int32_t session) override;
    TDictInfo DictionaryInfo(int32_t session, int32_t index) override;
    [[nodiscard]] int32_t OpenUserDictionary(int32_t session, const CStr16& name, int32_t shared,
                                             const CStr16& description) override;
    CIntPairArray DictionaryOrder(int32_t session) override;
    [[nodiscard]] int32_t SetDictionaryOrder(int32_t session, const CIntPairArray& order) override;
    int32_t Reserved110(int32_t session, int32_t value, const CStr16& text) override;
    int32_t HasEntry(int32_t session, int32_t index, const CStr16& word) override;
    CEntryRecordSet GetEntry(int32_t session, int32_t index, const CStr16& word) override;
    CEntryRecordSet GetEntryForEdit(int32_t session, int32_t index, const CStr16& word) override;
    [[nodiscard]] int32_t WriteEntry(int32_t session, int32_t index, const CStr16& word,
                                     const CEntryRecordSet& records) override;
    [[nodiscard]] int32_t SaveEntry(int32_t session, int32_t index, const CStr16& word,
                                    const CEntryRecordSet& records) override;
    [[nodiscard]] int32_t WriteEntryAlt(int32_t session, int32_t index, const CStr16& word,
                                        const CEntryRecordSet& records) override;
    [[nodiscard]] int32_t DeleteEntry(int32_t session, int32_t index, const CStr16& word) override;
    int32_t ReleaseEntry(int32_t session, int32_t index, const CStr16& word) override;
    CStr16 NextHeadword(int32_t session, int32_t index, const CStr16& word) override;
    CStr16 PreviousHeadword(int32_t session, int32_t index, const CStr16& word) override;
    CStr16 NextHeadwordInSet(int32_t session, const CStr16& word) override;
    CStr16 PreviousHeadwordInSet(int32_t session, const CStr16& word) override;
    int32_t IsHeadword(int32_t session, const CStr16& word) override;
    CStr16 FindHeadword(int32_t session, const CStr16& word) override;
    CStr16 FindBaseFormAlt(int32_t session, const CStr16& word) override;
    CStr16 FindBaseForm(int32_t session, const CStr16& word) override;
    CStringArray Abbreviations(int32_t session) override;
    CStr16 FirstAbbreviation(int32_t session) override;
    CStr16 NextAbbreviation(int32_t session, const CStr16& word) override;
    int32_t LangDefAttrCount(int32_t session, int32_t pofs) override;
    CStr16 LangDefAttrName(int32_t session, int32_t pofs, int32_t n) override;
    int32_t LangDefFormCount(int32_t session, int32_t pofs, int32_t group) override;
    CStr16 LangDefFormName(int32_t session, int32_t pofs, int32_t group, int32_t n) override;
    void LangDefInflectionAttrs(int32_t session, CInflectionAttrTarget& table, int32_t pofs,
                                int32_t form, int32_t key) override;

    // Operation 135: sets the file system up from the program's folder,
    // reads the start-up settings, registers the program folder's lexicon
    // archives and loads the language pairs; a failure is only reported
    // ("LoadPhysical failed").
    void Load(const CStr16& ignored);
    // Builds the lexicon directory and publishes its pairs; false when the
    // directory could not be made or the string resources did not load.
    [[nodiscard]] bool LoadPhysical();
    // Loads a private engine beside the process's loaded one, from the
    // plain values of its settings (CEngineSettings::Values), on the thread
    // that will use it: it finds the folders, archives and string resources
    // the process's engine set up and changes none of them, and owns
    // everything it loads (dictionaries, analysers, rules stores, caches).
    // Given two languages (Windows language ids), only their pair is
    // listed. False when no pair could be listed.
    [[nodiscard]] bool LoadPrivate(const std::vector<std::string>& settings,
                                   TAnalyzerFactory factory, int32_t onlySource = 0,
                                   int32_t onlyTarget = 0);
    // How the directory makes the word analysers of the directions.
    void SetAnalyzerFactory(TAnalyzerFactory factory) { m_analyzerFactory = std::move(factory); }
    const TAnalyzerFactory& AnalyzerFactory() const { return m_analyzerFactory; }
    // Whether the engine was loaded from a program folder, so that private
    // engines like it can be loaded beside it (CSentencePool).
    bool IsLoadedFromFolder() const { return m_directory != nullptr && m_settings != nullptr; }
    // Whether the session's direction is loaded: one still to be loaded
    // has no rules or dictionaries open yet.
    bool SessionLoaded(int32_t session);
    // Moves whenever the rules or the source dictionaries the session
    // translates with change: a rule set written or compiled through this
    // engine, an entry written to one of its dictionaries by any process.
    // An engine loaded like the session before the stamp moved may no
    // longer translate as the session does.
    uint64_t ChangeStamp(int32_t session);
    // Whether a sentence is being translated or a direction loaded now.
    bool IsWorking() const { return m_workDepth.load() > 0; }

    // Creates the engine's start-up settings for the running program and
    // reads them (the folders are set up from them); true when every word
    // was read and the file system could be set up.
    [[nodiscard]] bool ReadSettings();
    // The start-up settings; null before ReadSettings.
    const CEngineSettings* Settings() const { return m_settings.get(); }

    // Tries again the user dictionaries that another process held when
    // their direction was loaded (they are busy, and their entries are not
    // used); a dictionary that opens now joins its set and the order of
    // every session of its direction. Nothing is tried while a sentence is
    // being translated or a direction loaded: the progress callback and the
    // messages of loading let the window's timers run, and the sets must not
    // change under them. True when one came into use.
    bool RetryBusyDictionaries() override;

protected:
    // Load for the program at that path.
    void LoadFor(const CStringDyn& programPath);
    // Reads the settings for the program at that path; as ReadSettings.
    [[nodiscard]] bool ReadSettingsFor(const CStringDyn& programPath);
    // The session of an id, its direction loaded if it was not yet; null for
    // an id that was never handed out.
    CEngineSession* Session(int32_t session);
    // The session of an id as it is: for what needs the options only.
    CEngineSession* SessionOnly(int32_t session);
    // Loads the direction a session was given before it was loaded and
    // gives the session its resources and default dictionary order.
    void ReadyPair(CEngineSession& session);
    // Loads a pending direction of the pair list; false when it could not
    // be loaded (it is then withdrawn).
    bool LoadPairEntry(TPairEntry& entry);
    // Loads every direction still pending.
    void LoadAllPairs();
    // Gives a session its pair, options and order of a fresh one.
    void MakeFresh(CEngineSession& session) const;
    // The rules store of the session's direction for the rules operations;
    // null for an invalid session, and null with error 1 left in the session
    // when the direction has none.
    CRuleStore* SessionRuleStore(int32_t session, CEngineSession*& s);
    template <typename Fn> int32_t RulesCall(int32_t session, int32_t fail, Fn&& fn);
    template <typename Fn> CStr16 RulesText(int32_t session, Fn&& fn);
    // Runs one operation of a session. Its words and texts come from
    // outside: one past what the program's strings hold (their narrowing
    // refuses it), or no memory, abandons the call before it changed
    // anything; the answer is `fail`, and the session's error says which
    // (qzstatus::kLimitExceeded, qzstatus::kNoMemory).
    template <typename R, typename Fn> static R SessionCall(CEngineSession& s, R fail, Fn&& fn);
    // The texts of an operation narrowed, each into its place, through
    // SessionCall: false, with the session's error, when one does not fit.
    [[nodiscard]] static bool
    NarrowInto(CEngineSession& s,
               std::initializer_list<std::pair<const CStr16&, CStringDyn&>> texts);
    // SessionCall of fn on a holder that keeps the status of what it did (a
    // dictionary set, a rule store): that status is left in the session.
    template <typename R, typename Holder, typename Fn>
    static R HolderCall(CEngineSession& s, Holder& holder, R fail, Fn&& fn);
    // The language definition of the session's source language, read on
    // first use; null for an invalid session or a language without one.
    const CLangDef* SessionLangDef(int32_t session);
    // The source dictionary set of the session with its order applied; null
    // for an invalid session, and null with error 1 when it has none.
    CDictionaryBase* SessionDictionaries(int32_t session, CEngineSession*& s);
    template <typename R, typename Fn> R EntryCall(int32_t session, R fail, Fn&& fn);
    // EntryCall for a write whose answer is its status: a failed write
    // leaves that status in the session as well, unless the dictionaries
    // left one of their own.
    template <typename Fn> int32_t EntryWrite(int32_t session, Fn&& fn);
    // The lists of operations 97 to 104, each from the cache of the twenty
    // most recent lists of its kind: the features of a part of speech for
    // the session's languages, the inflections of a word, the generated
    // forms of a word. A handle without list for an invalid session or part
    // of speech.
    CChoiceListRef FeatureList(int32_t session, int32_t pofs);
    CCodedTextListRef InflectionList(int32_t session, const CStr16& word, int32_t pofs,
                                     int32_t genderSelector);
    CCodedTextListRef InflPatternList(int32_t session, const CStr16& word, int32_t pofs);
    CTextListRef FormList(int32_t session, const CStr16& word, int32_t pofs, int32_t formCode,
                          int32_t value);
    // One of the source analyser's look-ups (operations 123 to 129) with the
    // session's dictionary order applied and the analyser's status taken
    // into the session; fail for an invalid session or without analyser.
    template <typename R, typename Fn> R LookupCall(int32_t session, R fail, Fn&& fn);
    // Puts the session's dictionary order on its source dictionary set,
    // after the user dictionaries held elsewhere at loading were tried again.
    void ApplyDictionaryOrder(CEngineSession& session);
    // Runs the session's direction over one sentence's tokens; a failed run
    // leaves error 11 in the session.
    void RunSentence(CEngineSession& session, const CSentencePairList& tokens,
                     CSentencePairList& results, CTranslationRecord& record,
                     const CNodeHandle& tree, bool withProgress);
    // Resets a session's conversion: no document, no paths, idle.
    static void ResetConversion(CEngineSession& session);
    // Translates the current record of the session's conversion document.
    void TranslateConvertRecord(CEngineSession& session, int32_t id);
    // Says the dictionaries that look-ups left out since the last call;
    // true when there was one.
    bool LeftOutDictionary();
    // Translate's work for a valid session and a text within the limit.
    CStr16 TranslateInSession(CEngineSession& s, int32_t session, const CStr16& text);
    // DocumentConvert's step for a valid session.
    int32_t DocumentConvertStep(CEngineSession& s, int32_t session);
    // The option-file language of the session's option language.
    static int32_t OptionFileLanguage(const CEngineSession& session);

    // Declared in the order of their lives: the directory keeps using the
    // settings, and the pair list and the sessions point into the directory.
    std::unique_ptr<CEngineSettings> m_settings;
    std::unique_ptr<CLexiconDirectoryBase> m_directory;
    CPairEntryArray m_pairs;
    // The pair every new session starts with: the first of the pair list.
    CPairResources m_defaultResources;
    std::vector<std::unique_ptr<CEngineSession>> m_sessions;
    CChoiceCache m_featureLists;
    CCodedTextCache m_inflectionLists;
    CCodedTextCache m_patternLists;
    CTextListCache m_formLists;
    // How many lists of each kind were built because the cache had none.
    uint32_t m_featureListsBuilt = 0;
    uint32_t m_inflectionListsBuilt = 0;
    uint32_t m_patternListsBuilt = 0;
    uint32_t m_formListsBuilt = 0;
    // Language definitions by source language (Windows id); null for a
    // language whose file could not be read, so that it is not tried again.
    std::vector<std::pair<int32_t, std::unique_ptr<CLangDef>>> m_langDefs;
    TAnalyzerFactory m_analyzerFactory = DefaultAnalyzerFactory();
    TProgressCallback m_progress = nullptr;
    int32_t m_progressValue = 0;
    // Sentences being translated and directions being loaded now.
    std::atomic<int> m_workDepth{0};
};

// The engine of the process, created and loaded on the first call; every
// caller gets the same object. Null only when it could not be created.
CTransEngine* GetEngine(const CStr16& ignored = CStr16());
// The engine GetEngine made; null before the first call.
CTransEngine* ExistingEngine();
// Deletes the engine GetEngine made, at the program's end once no window
// uses it: its dictionaries and rules files are closed, so that a user
// dictionary it wrote is one file again (out of the write-ahead log).
void CloseEngine();

template <typename R, typename Fn> R CTransEngine::SessionCall(CEngineSession& s, R fail, Fn&& fn) {
    try {
        return fn();
    } catch (const std::bad_alloc& failure) {
        s.error = CBlockDyn::FailureStatus(failure);
        return fail;
    }
}

template <typename R, typename Holder, typename Fn>
R CTransEngine::HolderCall(CEngineSession& s, Holder& holder, R fail, Fn&& fn) {
    bool done = false;
    R result = SessionCall(s, std::move(fail), [&] {
        R answer = fn();
        done = true;
        return answer;
    });
    // An abandoned call's status is the failure's; the holder's goes.
    const int32_t held = holder.TakeError();
    if (done) s.error = held;
    return result;
}
