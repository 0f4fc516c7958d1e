#pragma once
// The translation procedure of one translation direction: it owns the
// direction's rules store, holds the word analysers of both sides and the
// engine's two caches, and carries one sentence from its tokens to its
// translated text (pass 1, the options as sentence attributes, the rule set
// "main", pass 2).

#include <cstdint>
#include <memory>

#include "core/OptionFile.h"
#include "core/SentencePairList.h"
#include "engine/RuleRunnerRef.h"
#include "lang/WritingSet.h"
#include "model/NodeHandle.h"
#include "model/TranslationRecord.h"
#include "model/WordAnalyzerRef.h"

class CEngineSession;
class CRuleStore;
class CRuleSetCacheBase;
class CLookupCacheBase;

// Codes of the options that reach the rules as sentence attributes.
namespace optioncode {
constexpr uint16_t kAddressType = 5;
constexpr uint16_t kAuthorGender = 6;
constexpr uint16_t kAudience = 7;
constexpr int32_t kFeminine = 1042;
constexpr int32_t kMasculine = 1043;
constexpr int32_t kDirectAudience = 1087;
constexpr int32_t kIndirectAudience = 1088;
} // namespace optioncode

class CTranslationProcedure {
public:
    CTranslationProcedure() = default;
    CTranslationProcedure(const CTranslationProcedure&) = delete;
    CTranslationProcedure& operator=(const CTranslationProcedure&) = delete;
    virtual ~CTranslationProcedure() = default;

    virtual void TranslateSentence(CEngineSession* session, const CSentencePairList& sourceList,
                                   CSentencePairList& targetList, CTranslationRecord& record,
                                   const CNodeHandle& tree, const COptionSettings& settings,
                                   TRuleProgress progress, int32_t progressData) {
        (void)session, (void)sourceList, (void)targetList, (void)record, (void)tree;
        (void)settings, (void)progress, (void)progressData;
    }
    virtual void PrepareSentence(CEngineSession* session, const CSentencePairList& sourceList,
                                 CSentencePairList& targetList, CTranslationRecord& record,
                                 const CNodeHandle& tree, CRuleRunnerRef& runner,
                                 const COptionSettings& settings) {
        (void)session, (void)sourceList, (void)targetList, (void)record, (void)tree;
        (void)runner, (void)settings;
    }

    // The direction's rules store; none for a procedure without rules.
    virtual CRuleStore* RuleStore() const { return nullptr; }

    int16_t Status() const { return m_status; }
    // Reads and clears the status.
    int16_t TakeStatus() {
        const int16_t status = m_status;
        m_status = 0;
        return status;
    }

protected:
    int16_t m_status = 0;
};

class CTranslationOptions : public CTranslationProcedure {
public:
    // Opens the direction's rules store; status kNoMemory without one, else the
    // store's own error.
    CTranslationOptions(int32_t sourceLanguage, int32_t targetLanguage,
                        CRuleSetCacheBase* ruleSetCache, CLookupCacheBase* lookupCache);
    ~CTranslationOptions() override;

    void SetSourceAnalyzer(const CWordAnalyzerRef& analyzer) { m_sourceAnalyzer = analyzer; }
    // What the sentence passes know of the languages' writing.
    void SetWriting(std::shared_ptr<const CWritingSet> writing) { m_writing = std::move(writing); }
    void SetTargetAnalyzer(const CWordAnalyzerRef& analyzer) { m_targetAnalyzer = analyzer; }

    void TranslateSentence(CEngineSession* session, const CSentencePairList& sourceList,
                           CSentencePairList& targetList, CTranslationRecord& record,
                           const CNodeHandle& tree, const COptionSettings& settings,
                           TRuleProgress progress, int32_t progressData) override;
    void PrepareSentence(CEngineSession* session, const CSentencePairList& sourceList,
                         CSentencePairList& targetList, CTranslationRecord& record,
                         const CNodeHandle& tree, CRuleRunnerRef& runner,
                         const COptionSettings& settings) override;

    CRuleStore* RuleStore() const override { return m_store.get(); }
    const CWordAnalyzerRef& SourceAnalyzer() const { return m_sourceAnalyzer; }
    const CWordAnalyzerRef& TargetAnalyzer() const { return m_targetAnalyzer; }
    int32_t SourceLanguage() const { return m_sourceLanguage; }
    int32_t TargetLanguage() const { return m_targetLanguage; }

    // The three options as sentence attributes on the root.
    static void SetOptionAttributes(const CNodeHandle& root, const COptionSettings& settings);

private:
    void TakeRunnerError(CRuleRunnerRef& runner);

    std::unique_ptr<CRuleStore> m_store;
    std::shared_ptr<const CWritingSet> m_writing;
    CWordAnalyzerRef m_sourceAnalyzer;
    CWordAnalyzerRef m_targetAnalyzer;
    int32_t m_sourceLanguage = 0;
    int32_t m_targetLanguage = 0;
    CRuleSetCacheBase* m_ruleSetCache;
    CLookupCacheBase* m_lookupCache;
};
