#pragma once
// Runs one named rule set, with everything it calls, over one sentence tree
// on behalf of a translation record: in one go (Run), or prepared and then
// executed step by step for the rule debugger (Prepare, Execute,
// StatusText, Finish).

#include "core/Status.h"
#include <cstdint>
#include <memory>

#include "analysis/ScanTokenList.h"
#include "core/StringDyn.h"
#include "model/NodeHandle.h"
#include "model/ReferentTable.h"
#include "model/TranslationRecord.h"
#include "model/WordAnalyzerRef.h"
#include "rules/RuleInterpreter.h"

class CRuleStore;
class CRuleSetCacheBase;
class CLookupCacheBase;

using TRuleProgress = void (*)(int32_t arg);

class CRuleRunner {
public:
    // States of a run.
    enum : int32_t { kIdle = 0, kReady = 1, kFinished = 2, kDone = 3 };
    // Modes: run freely, single step, to the next restart or block end, to
    // the end of the current block.
    enum : int32_t { kRunFree = 0, kSingleStep = 1, kToRestart = 2, kToBlockEnd = 3 };
    static constexpr int16_t kBadPreparation = 10;

    CRuleRunner(uint8_t debugLevel, const CWordAnalyzerRef& sourceAnalyzer,
                const CWordAnalyzerRef& targetAnalyzer, const CTranslationRecord& record,
                CRuleSetCacheBase* ruleSetCache, CLookupCacheBase* lookupCache,
                TRuleProgress progress = nullptr, int32_t progressArg = 0);
    CRuleRunner(const CRuleRunner&) = delete;
    CRuleRunner& operator=(const CRuleRunner&) = delete;
    ~CRuleRunner();

    // Makes room for n rule-set items.
    void Reserve(uint16_t n);
    // True when the run is ready; the root is kept even when it is not.
    // The source tokens are the phrase patterns of the sentence's words,
    // which the lexical stage matches; the runner shares the list.
    [[nodiscard]] bool Prepare(const CScanTokenList& sourceTokens, CRuleStore* store,
                               const CStringDyn& name, const CNodeHandle& root,
                               bool stopAfterSuccess);
    [[nodiscard]] bool Prepare(CRuleStore* store, const CStringDyn& name, const CNodeHandle& root,
                               bool stopAfterSuccess) {
        return Prepare(CScanTokenList(), store, name, root, stopAfterSuccess);
    }
    // 1 suspended, 2 stopped after an applied rule, 3 ended (or not run).
    int Execute(int32_t mode);
    // Hands the run's referents to the record after a clean run.
    [[nodiscard]] bool Finish();
    // Prepares, executes and finishes; true when the run ended without
    // error (with or without stopping after an applied rule).
    bool Run(const CScanTokenList& sourceTokens, CRuleStore* store, const CStringDyn& name,
             const CNodeHandle& root, bool stopAfterSuccess);
    bool Run(CRuleStore* store, const CStringDyn& name, const CNodeHandle& root,
             bool stopAfterSuccess) {
        return Run(CScanTokenList(), store, name, root, stopAfterSuccess);
    }
    // The debugger's trace text.
    CStringDyn StatusText() const;

    // Views of a kept run for the debugger: the rule set the run is in, the
    // path from the root to the node its interpreter stands on, and the path
    // to the node that the next instruction names (only while the run is
    // ready and sound). Empty without an interpreter.
    CStringDyn CurrentRuleSetName() const;
    CNodePath CurrentNodePath() const;
    CNodePath OperandNodePath() const;

    int16_t Status() const { return m_status; }
    void SetStatus(int16_t status) {
        if (m_status == 0)
            m_status = status;
    }
    void ClearStatus() { m_status = 0; }
    int32_t State() const { return m_state; }
    int32_t Mode() const { return m_mode; }
    // The steps the prepared run may take (CRuleInterpreter::kStepLimit and
    // kStepsPerNode for each node of the sentence's tree at preparation).
    uint32_t StepLimit() const { return m_stepLimit; }
    void SetMode(int32_t mode) { m_mode = mode; }
    uint8_t DebugLevel() const { return m_debugLevel; }
    bool StopAfterSuccess() const { return m_stopAfterSuccess; }
    CStringDyn& BreakPoint() { return m_breakPoint; }
    const CStringDyn& BreakPoint() const { return m_breakPoint; }
    const CNodeHandle& Root() const { return m_root; }
    CRuleStore* Store() const { return m_store; }
    const CWordAnalyzerRef& SourceAnalyzer() const { return m_sourceAnalyzer; }
    const CWordAnalyzerRef& TargetAnalyzer() const { return m_targetAnalyzer; }
    CRuleSetCacheBase* RuleSetCache() const { return m_ruleSetCache; }
    CLookupCacheBase* LookupCache() const { return m_lookupCache; }
    const CScanTokenList& SourceTokens() const { return m_sourceTokens; }
    const CReferentTable& Referents() const { return m_referents; }
    CReferentTable& Referents() { return m_referents; }
    const CTranslationRecord& Record() const { return m_record; }
    // The innermost interpreter of the current item; null when none.
    const CRuleInterpreter* Interpreter() const;

    // Calls the progress callback when there is one.
    void ReportProgress() const {
        if (m_progress != nullptr)
            m_progress(m_progressArg);
    }
    // Puts the interpreters of the rule sets keyed to the sentence's words
    // for the stage in front of the chain in the slot.
    void RunKeyedRules(uint16_t stage, std::unique_ptr<CRuleInterpreter>& slot);
    // Built-in procedure 300 to 304 on the node: word and verb inflection
    // through the target language module, filing and finding antecedents in
    // the run's referent table. Any other number does nothing.
    void CallIntrinsic(uint16_t procedure, const CNodeHandle& node);

    // Diagnostics: runners alive now, made in all, most alive at once.
    static uint32_t LiveCount();
    static uint32_t TotalCount();
    static uint32_t MaxLiveCount();

private:
    struct TItem {
        uint16_t flag = 0;
        CNodeHandle root;
        std::unique_ptr<CRuleInterpreter> interpreter;
    };

    int16_t m_status = 0;
    uint32_t m_stepLimit = CRuleInterpreter::kStepLimit;
    CWordAnalyzerRef m_sourceAnalyzer;
    CWordAnalyzerRef m_targetAnalyzer;
    uint8_t m_debugLevel = 0;
    CRuleStore* m_store = nullptr;
    int32_t m_mode = kRunFree;
    uint16_t m_currentIndex = 0;
    std::unique_ptr<TItem[]> m_table;
    uint16_t m_count = 0;
    uint16_t m_capacity = 0;
    bool m_stopAfterSuccess = false;
    CTranslationRecord m_record;
    CReferentTable m_referents;
    CScanTokenList m_sourceTokens;
    CNodeHandle m_root;
    int32_t m_state = kIdle;
    CStringDyn m_breakPoint;
    CRuleSetCacheBase* m_ruleSetCache = nullptr;
    CLookupCacheBase* m_lookupCache = nullptr;
    TRuleProgress m_progress = nullptr;
    int32_t m_progressArg = 0;
};
