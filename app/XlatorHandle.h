#pragma once
// A translator handle: one engine session and the engine that owns it. The
// windows, dialogs and documents that translate hold handles and reach the
// engine's numbered operations through them. Every handle owns its session:
// a copy gets a session of its own (a clone of the copied one, engine
// operation 2), and destruction or reassignment closes it (operation 3).

#include <cstdint>

#include "core/ChoiceList.h"
#include "core/SentencePairList.h"
#include "core/Str16.h"
#include "core/StringDyn.h"
#include "model/NodeHandle.h"
#include "model/NodeWord.h"
#include "model/TranslationRecord.h"

class CEngineApi3;

class CXlatorHandle {
public:
    static constexpr int32_t kNoSession = -1;

    // An empty handle: no engine, session -1.
    CXlatorHandle() = default;
    // Takes over a session that the caller opened on the engine.
    CXlatorHandle(CEngineApi3* engine, int32_t session);
    // The copy gets a clone of the other's session; when the engine has no
    // room for one, the copy is empty.
    CXlatorHandle(const CXlatorHandle& other);
    // Nothing for self-assignment; otherwise a clone of the other's session
    // replaces this handle's, which is closed.
    CXlatorHandle& operator=(const CXlatorHandle& other);
    // A move hands the session over without cloning; the source is empty.
    CXlatorHandle(CXlatorHandle&& other) noexcept;
    CXlatorHandle& operator=(CXlatorHandle&& other) noexcept;
    virtual ~CXlatorHandle();

    bool IsEmpty() const { return m_engine == nullptr; }
    int32_t SessionId() const { return m_session; }
    // The engine, for the operations that have no forwarder here; null for
    // an empty handle.
    CEngineApi3* Engine() const { return m_engine; }
    // Closes the session; the handle becomes empty.
    void Reset();

    // The names of the session's source and target languages in its option
    // language, joined by " / ".
    CStringDyn PairText() const;
    // Makes the session's pair the opposite direction of its current one;
    // false (session unchanged) when the engine has none.
    [[nodiscard]] bool SelectReversePair();
    // Same engine name, version text and interface version.
    bool SameEngine(const CXlatorHandle& other) const;
    // Same dictionary count and the same order {engine index, active}.
    bool SameDictionaries(const CXlatorHandle& other) const;
    // Same languages, engine and dictionaries.
    bool SameAs(const CXlatorHandle& other) const;
    // The name of the session's source language in that language; empty for
    // an empty handle.
    CStringDyn SourceLanguageName() const;
    // The accent characters of the session's source and target languages.
    void LanguageAccents(CStringDyn& source, CStringDyn& target) const;

    // The look-up list's first entry followed by the entries of the pieces
    // the word is cut into.
    CNodeWordArray LookUp(const CStringDyn& word) const;
    CNodeWordArray FindEntries(const CStringDyn& word) const;
    // The inflection patterns the engine offers the word ({description,
    // code}; code 255 past the end) and the pattern code it chooses itself
    // (0 when none); gender 0 to 4.
    int32_t InflPatternCount(const CStringDyn& word, int32_t pofs, int32_t gender) const;
    TCodedText InflPattern(int32_t pofs, const CStringDyn& word, int32_t gender, int32_t index) const;
    int32_t GuessInflPattern(const CStringDyn& word, int32_t pofs, int32_t gender) const;
    // The word is a headword as it stands or has at least one entry.
    bool HasEntries(const CStringDyn& word) const;

    CStringDyn Translate(const CStringDyn& text) const;
    // Stores the token list, record and tree of a detailed run (operation 76).
    void TranslateDetailed(const CSentencePairList& sentences, const CTranslationRecord& record,
                           const CNodeHandle& tree) const;
    bool IsAbbreviation(const CStringDyn& word) const;
    // Every abbreviation of the session's source dictionaries, as they are
    // written (operation 127); empty for an empty handle.
    CStringArray Abbreviations() const;
    CStringDyn NextRuleGroup(const CStringDyn& group) const;
    CStringDyn FirstRuleSet(const CStringDyn& group) const;
    CStringDyn NextRuleSet(const CStringDyn& group, const CStringDyn& name) const;
    // An empty name clears the break point.
    void SetBreakPoint(const CStringDyn& ruleSet) const;

    // The rules store of the session's pair (the rule editor's operations).
    // Each passes the session and its arguments to the engine operation of
    // the same meaning; an empty handle answers -1, 0 or an empty name.
    [[nodiscard]] int32_t AddRuleGroup(const CStringDyn& group) const;
    int32_t HasRuleGroup(const CStringDyn& group) const;
    CStringDyn RuleSetText(const CStringDyn& name) const;
    CStringDyn RuleSetGroup(const CStringDyn& name) const;
    // 0 when the edit lock was taken.
    [[nodiscard]] int32_t LockRuleSet(const CStringDyn& name) const;
    [[nodiscard]] int32_t UnlockRuleSet(const CStringDyn& name) const;
    // Rewrites a stored rule set; its compiled code is dropped.
    [[nodiscard]] int32_t UpdateRuleSet(const CStringDyn& group, const CStringDyn& name,
                                        const CStringDyn& text, int32_t kind) const;
    // Adds a rule set; compiled code of that name is dropped.
    [[nodiscard]] int32_t AddRuleSet(const CStringDyn& group, const CStringDyn& name, const CStringDyn& text,
                                     int32_t kind) const;
    // 0 when deleted.
    [[nodiscard]] int32_t DeleteRuleSet(const CStringDyn& name) const;
    [[nodiscard]] int32_t CompileRuleSet(const CStringDyn& name, bool optimize) const;
    // 100 no compiled code, 101 compiled, 102 compiled with optimisation.
    int32_t CompileState(const CStringDyn& name) const;
    int32_t RuleSetKind(const CStringDyn& name) const;
    CStringDyn NextKey(const CStringDyn& key) const;
    CStringDyn FirstRuleSetKey(const CStringDyn& name) const;
    CStringDyn NextRuleSetKey(const CStringDyn& name, const CStringDyn& key) const;
    CStringDyn FirstKeyedRuleSet(const CStringDyn& key) const;
    CStringDyn NextKeyedRuleSet(const CStringDyn& key, const CStringDyn& name) const;
    int32_t KeyStage(const CStringDyn& name, const CStringDyn& key) const;
    [[nodiscard]] int32_t AddRuleSetKey(const CStringDyn& name, const CStringDyn& key, int32_t stage) const;
    // 0 when the rule set was taken out of every key.
    [[nodiscard]] int32_t DeleteRuleSetKeys(const CStringDyn& name) const;

    // Session details the option model and the dialogs read.
    int32_t SourceLanguage() const;
    int32_t TargetLanguage() const;
    int32_t OptionLanguage() const;
    void SetOptionLanguage(int32_t language) const;

private:
    CEngineApi3* m_engine = nullptr; // belongs to the translator registry
    int32_t m_session = kNoSession;
};

// Switches a session's option language to English (Windows id 9) for its
// own life and gives the old one back afterwards, so that option names and
// values are read and set in English.
class CEnglishOptionLanguage {
public:
    explicit CEnglishOptionLanguage(const CXlatorHandle& handle);
    ~CEnglishOptionLanguage();
    CEnglishOptionLanguage(const CEnglishOptionLanguage&) = delete;
    CEnglishOptionLanguage& operator=(const CEnglishOptionLanguage&) = delete;

private:
    const CXlatorHandle& m_handle;
    int32_t m_previous = 9;
};

// The first German separable verb prefix the word begins with; empty when
// none.
void LookUpLetterTable(CStringDyn& result, const CStringDyn& word);
