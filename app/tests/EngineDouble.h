/*
 * Implements the engine's interface in memory on three pieces of state: a table of language pairs,
 * the sessions and a log of look-ups. A pair is known by its index in the table, and a session
 * stores that index together with its option language. The overrides with their bodies here leave
 * their parameters unnamed and keep nothing, so they answer alike for an open, a closed or an
 * unknown session. A test hands the double to the code under test, lets it run, and then reads the
 * effects back through OpenSessionCount and LookUps.
 */
#pragma once
// Test support: an engine double for the tests of windows where a real
// program folder is not the point. It speaks the engine's interface with no
// dictionaries, rules or documents behind it: sessions that open, clone and
// close (and are counted), a list of language pairs to choose from, the
// languages' names, and the words the windows looked up. Every other
// operation gives its neutral answer (0, an empty text or list), as the
// engine does for a direction that has nothing to offer.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineApi.h"

namespace apptest {

// The bodies are marked override, so a changed signature in CEngineApi3 stops the build here
// instead of leaving a method that is no longer called. A pure virtual operation added to the
// interface needs an answer here as well, or the class becomes abstract and no test can create it.
class CEngineDouble : public CEngineApi3 {
public:
    // One look-up the windows asked for: the session's source language and
    // the word.
    struct TLookUp {
        // A language number and not a pair index: with the default pairs a test compares it with 9
        // or 10, not with 0 or 1.
        int32_t source;
        std::string word;
    };

    // English to Spanish and back, unless the test gives other pairs.
    CEngineDouble() = default;
    // The given list takes the place of the default pairs and is not added to them. An empty list
    // is accepted and makes PairCount 0. The list is taken by value and moved, so the caller may
    // pass a temporary.
    explicit CEngineDouble(std::vector<std::pair<int32_t, int32_t>> pairs) : m_pairs(std::move(pairs)) {}

    // Sessions handed out and not closed.
    int OpenSessionCount() const;
    // A session on the pair of that direction, its option language English;
    // -1 when the double has no such pair.
    int32_t OpenDirection(int32_t source, int32_t target);
    // Refers to the live log, not to a snapshot of it. A reference to a single element may go
    // stale at the next look-up, because the vector can move its contents when it grows; copy an
    // element that must outlast further calls.
    const std::vector<TLookUp>& LookUps() const { return m_lookUps; }

    int32_t OpenSession() override;
    int32_t CloneSession(int32_t session) override;
    void CloseSession(int32_t session) override;
    // The name does not depend on the session, so it can be asked for before one is open.
    CStr16 EngineName(int32_t) override { return CStr16("Engine double"); }
    CStr16 Version() override { return CStr16("1"); }
    int32_t InterfaceVersion() override { return 2; }
    // Valid pair indexes run from 0 to this count less one: 0 and 1 with the default table.
    int32_t PairCount() override { return int32_t(m_pairs.size()); }
    int32_t PairSource(int32_t pair) override;
    int32_t PairTarget(int32_t pair) override;
    int32_t FindPair(int32_t source, int32_t target) override;
    CStr16 LanguageName(int32_t language, int32_t uiLanguage) override;
    void SetOptionLanguage(int32_t session, int32_t language) override;
    int32_t OptionLanguage(int32_t session) override;
    void SelectPair(int32_t session, int32_t pair) override;
    int32_t SourceLanguage(int32_t session) override;
    int32_t TargetLanguage(int32_t session) override;
    // There is no stored error behind this, so asking clears nothing and repeated calls agree.
    int32_t TakeError(int32_t) override { return 0; }
    // No entries: every look-up is recorded and finds nothing.
    CNodeWordArray LookUpEntries(int32_t session, const CStr16& word) override;
    // Unlike LookUpEntries this leaves no trace: a word asked for only here does not appear in
    // LookUps.
    CNodeWordArray LookUpMore(int32_t, const CStr16&) override { return {}; }
    // Returns a callable that refuses each word, not an empty std::function, because calling an
    // empty one throws std::bad_function_call. The lambda captures nothing, so it may outlive the
    // session and the double.
    std::function<bool(const CStringDyn&)> TargetWordTest(int32_t) override {
        return [](const CStringDyn&) { return false; };
    }
    // InflPatternCount below answers 0, so a loop over the patterns does not come here. A direct
    // call gets an empty text with the code 255, whichever pattern it asks for.
    TCodedText InflPattern(int32_t, int32_t, const CStr16&, int32_t, int32_t) override {
        return {CStringDyn(), 255};
    }

    // The neutral answers.
    void Reserved0() override {}
    // The {} in this and the following bodies value-initialises the return type: 0 for the
    // integers, a default-constructed object for the class types.
    CStr16 CopyrightText(int32_t) override { return {}; }
    int32_t GuessLanguage(const CStr16&) override { return {}; }
    // With a count of 0, a loop over the options ends before it asks for a name, a value or a
    // flag; those answers matter only to code that asks without counting first.
    int32_t OptionCount(int32_t) override { return {}; }
    CStr16 OptionName(int32_t, int32_t) override { return {}; }
    int32_t OptionValueCount(int32_t, int32_t) override { return {}; }
    CStr16 OptionValueName(int32_t, int32_t, int32_t) override { return {}; }
    CStr16 OptionValueText(int32_t, int32_t) override { return {}; }
    int32_t OptionValueIndex(int32_t, int32_t) override { return {}; }
    // The value is dropped, so a test cannot set an option and read it back. The option language
    // is different: it has its own field in TSession.
    void SetOptionByName(int32_t, int32_t, const CStr16&) override {}
    void SetOptionValue(int32_t, int32_t, int32_t) override {}
    // The result is empty for known and unknown words alike and does not echo the source text, so
    // a test of translated output needs the real engine.
    CStr16 Translate(int32_t, const CStr16&) override { return {}; }
    int32_t IsKnownWord(int32_t, const CStr16&) override { return {}; }
    int32_t StartDocumentConvert(int32_t, const CStr16&, const CStr16&) override { return {}; }
    int32_t DocumentConvert(int32_t) override { return {}; }
    int32_t EndDocumentConvert(int32_t) override { return {}; }
    int32_t Reserved34() override { return {}; }
    int32_t GuessSessionLanguage(int32_t, const CStr16&) override { return {}; }
    // The callback is not kept and so is not called; code that waits for a progress notice before
    // going on would wait for ever.
    void SetProgressCallback(TProgressCallback, int32_t) override {}
    int32_t OptionFlag(int32_t, int32_t) override { return {}; }
    int32_t AddRuleGroup(int32_t, const CStr16&) override { return {}; }
    int32_t DeleteRuleGroup(int32_t, const CStr16&) override { return {}; }
    // A walk that takes the first name and goes on until it gets an empty one ends at once. The
    // same holds for the rule sets, key lists and abbreviations below.
    CStr16 FirstRuleGroup(int32_t) override { return {}; }
    CStr16 NextRuleGroup(int32_t, const CStr16&) override { return {}; }
    int32_t RuleGroupExists(int32_t, const CStr16&) override { return {}; }
    int32_t RuleSetExists(int32_t, const CStr16&) override { return {}; }
    CStr16 RuleSetText(int32_t, const CStr16&) override { return {}; }
    // The text is not stored: RuleSetText stays empty afterwards.
    int32_t SetRuleSetText(int32_t, const CStr16&, const CStr16&) override { return {}; }
    CStr16 RuleSetGroup(int32_t, const CStr16&) override { return {}; }
    int32_t LockRuleSet(int32_t, const CStr16&) override { return {}; }
    int32_t UnlockRuleSet(int32_t, const CStr16&) override { return {}; }
    int32_t ChangeRuleSet(int32_t, const CStr16&, const CStr16&, const CStr16&, int32_t) override { return {}; }
    CStr16 FirstRuleSet(int32_t, const CStr16&) override { return {}; }
    CStr16 NextRuleSet(int32_t, const CStr16&, const CStr16&) override { return {}; }
    int32_t AddRuleSet(int32_t, const CStr16&, const CStr16&, const CStr16&, int32_t) override { return {}; }
    int32_t DeleteRuleSet(int32_t, const CStr16&) override { return {}; }
    int32_t SaveRuleSet(int32_t, const CStr16&, const CStr16&, const CStr16&, int32_t) override { return {}; }
    int32_t CompileRuleSet(int32_t, const CStr16&, int32_t) override { return {}; }
    int32_t CompileRuleText(int32_t, const CStr16&, const CStr16&, int32_t) override { return {}; }
    CStr16 CompileMessage(int32_t) override { return {}; }
    int32_t CompileErrorLine(int32_t) override { return {}; }
    int32_t RuleSetCodeState(int32_t, const CStr16&) override { return {}; }
    // Answers 0 although there is no rule set that could be uncompiled, so code that reads
    // non-zero as "all compiled" takes its other branch.
    int32_t AllRuleSetsCompiled(int32_t) override { return {}; }
    int32_t RuleSetKind(int32_t, const CStr16&) override { return {}; }
    int32_t SetRuleSetKind(int32_t, const CStr16&, int32_t) override { return {}; }
    CStr16 FirstKeyList(int32_t) override { return {}; }
    CStr16 NextKeyList(int32_t, const CStr16&) override { return {}; }
    CStr16 FirstKeyListForGroup(int32_t, const CStr16&) override { return {}; }
    CStr16 NextKeyListForGroup(int32_t, const CStr16&, const CStr16&) override { return {}; }
    CStr16 FirstKeyListOfRuleSet(int32_t, const CStr16&) override { return {}; }
    CStr16 NextKeyListOfRuleSet(int32_t, const CStr16&, const CStr16&) override { return {}; }
    CStr16 FirstKeyListEntry(int32_t, const CStr16&) override { return {}; }
    CStr16 NextKeyListEntry(int32_t, const CStr16&, const CStr16&) override { return {}; }
    int32_t KeyListEntryNumber(int32_t, const CStr16&, const CStr16&) override { return {}; }
    int32_t AddKeyListEntry(int32_t, const CStr16&, const CStr16&, int32_t) override { return {}; }
    int32_t RemoveKeyListEntry(int32_t, const CStr16&, const CStr16&) override { return {}; }
    int32_t RemoveFromKeyLists(int32_t, const CStr16&) override { return {}; }
    CStr16 NewKeyListName(int32_t) override { return {}; }
    // None of the input is kept, so DetailedResults and DetailedRecord stay empty whatever was
    // passed in.
    void TranslateDetailed(int32_t, const CSentencePairList&, const CTranslationRecord&, const CNodeHandle&) override {}
    int32_t RunDetailed(int32_t) override { return {}; }
    CSentencePairList DetailedResults(int32_t) override { return {}; }
    CTranslationRecord DetailedRecord(int32_t) override { return {}; }
    CStr16 TranslateWord(int32_t, const CNodeWord&) override { return {}; }
    CStringArray PartOfSpeechNames(int32_t) override { return {}; }
    int32_t StartDebugRun(int32_t) override { return {}; }
    void SetBreakPoint(int32_t, const CStr16&) override {}
    CStr16 BreakPoint(int32_t) override { return {}; }
    int32_t Resume(int32_t, char) override { return {}; }
    CStr16 DebugStatusText(int32_t) override { return {}; }
    CStr16 DebugRuleSetName(int32_t) override { return {}; }
    CNodeHandle DebugTree(int32_t) override { return {}; }
    CNodePath DebugNodePath(int32_t) override { return {}; }
    CNodePath DebugOperandPath(int32_t) override { return {}; }
    void EndDebugRun(int32_t) override {}
    int32_t LanguageHasAccents(int32_t) override { return {}; }
    int32_t PofSCount(int32_t) override { return {}; }
    TStringPair PofSNames(int32_t, int32_t) override { return {}; }
    int32_t PofSFeatureCount(int32_t, int32_t) override { return {}; }
    TChoiceItem PofSFeature(int32_t, int32_t, int32_t) override { return {}; }
    int32_t PofSCapitalized(int32_t, int32_t) override { return {}; }
    int32_t InflectionCount(int32_t, const CStr16&, int32_t, int32_t) override { return {}; }
    TCodedText Inflection(int32_t, const CStr16&, int32_t, int32_t, int32_t) override { return {}; }
    int32_t GuessInflection(int32_t, const CStr16&, int32_t, int32_t) override { return {}; }
    int32_t FormCount(int32_t, const CStr16&, int32_t, int32_t, int32_t) override { return {}; }
    CStr16 FormText(int32_t, const CStr16&, int32_t, int32_t, int32_t, int32_t) override { return {}; }
    // No dictionary index is valid, so a list filled by counting stays empty.
    int32_t DictionaryCount(int32_t) override { return {}; }
    TDictInfo DictionaryInfo(int32_t, int32_t) override { return {}; }
    int32_t OpenUserDictionary(int32_t, const CStr16&, int32_t, const CStr16&) override { return {}; }
    CIntPairArray DictionaryOrder(int32_t) override { return {}; }
    // The order is not remembered: DictionaryOrder still gives an empty array after this call.
    int32_t SetDictionaryOrder(int32_t, const CIntPairArray&) override { return {}; }
    int32_t Reserved110(int32_t, int32_t, const CStr16&) override { return {}; }
    int32_t HasEntry(int32_t, int32_t, const CStr16&) override { return {}; }
    CEntryRecordSet GetEntry(int32_t, int32_t, const CStr16&) override { return {}; }
    CEntryRecordSet GetEntryForEdit(int32_t, int32_t, const CStr16&) override { return {}; }
    // Nothing is stored, yet 0 is also what the Options dialog's test expects of a write that
    // worked. Code under test therefore goes on as after a success, while GetEntry still returns
    // an empty set.
    int32_t WriteEntry(int32_t, int32_t, const CStr16&, const CEntryRecordSet&) override { return {}; }
    int32_t SaveEntry(int32_t, int32_t, const CStr16&, const CEntryRecordSet&) override { return {}; }
    int32_t WriteEntryAlt(int32_t, int32_t, const CStr16&, const CEntryRecordSet&) override { return {}; }
    int32_t DeleteEntry(int32_t, int32_t, const CStr16&) override { return {}; }
    int32_t ReleaseEntry(int32_t, int32_t, const CStr16&) override { return {}; }
    CStr16 NextHeadword(int32_t, int32_t, const CStr16&) override { return {}; }
    CStr16 PreviousHeadword(int32_t, int32_t, const CStr16&) override { return {}; }
    CStr16 NextHeadwordInSet(int32_t, const CStr16&) override { return {}; }
    CStr16 PreviousHeadwordInSet(int32_t, const CStr16&) override { return {}; }
    int32_t IsHeadword(int32_t, const CStr16&) override { return {}; }
    CStr16 FindHeadword(int32_t, const CStr16&) override { return {}; }
    CStr16 FindBaseFormAlt(int32_t, const CStr16&) override { return {}; }
    CStr16 FindBaseForm(int32_t, const CStr16&) override { return {}; }
    CStringArray Abbreviations(int32_t) override { return {}; }
    CStr16 FirstAbbreviation(int32_t) override { return {}; }
    CStr16 NextAbbreviation(int32_t, const CStr16&) override { return {}; }
    int32_t LangDefAttrCount(int32_t, int32_t) override { return {}; }
    CStr16 LangDefAttrName(int32_t, int32_t, int32_t) override { return {}; }
    int32_t LangDefFormCount(int32_t, int32_t, int32_t) override { return {}; }
    CStr16 LangDefFormName(int32_t, int32_t, int32_t, int32_t) override { return {}; }
    // Leaves the target as the caller passed it, so a caller that reads it afterwards sees its own
    // earlier contents.
    void LangDefInflectionAttrs(int32_t, CInflectionAttrTarget&, int32_t, int32_t, int32_t) override {}
    int32_t InflPatternCount(int32_t, const CStr16&, int32_t, int32_t) override { return {}; }
    int32_t GuessInflPattern(int32_t, const CStr16&, int32_t, int32_t) override { return {}; }
    int32_t FailedConversionRecords(int32_t) override { return {}; }
    uint16_t SimplifiedConversion(int32_t) override { return {}; }

private:
    // The open flag lets a record stay in the list after its session has ended, which is the case
    // Find has to tell apart.
    struct TSession {
        bool open = true;
        // An index into m_pairs. The initial 0 means the first pair, 9 to 10 with the default
        // table; with an empty table it names no pair.
        int32_t pair = 0;
        // 9 is English, the same number that the pair table uses for it.
        int32_t optionLanguage = 9;
    };
    // The session of an id while it is open; null otherwise.
    TSession* Find(int32_t session);

    // Index 0 is English to Spanish and index 1 the way back. This initialiser applies to the
    // default constructor; the other constructor replaces it.
    std::vector<std::pair<int32_t, int32_t>> m_pairs{{9, 10}, {10, 9}};
    // Adding a session can move the records, so a pointer to one must not be held across a call
    // that opens or clones a session.
    std::vector<TSession> m_sessions;
    std::vector<TLookUp> m_lookUps;
};

} // namespace apptest
