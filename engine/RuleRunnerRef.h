#pragma once
// The handle through which the translation options and a session share one
// rule run: a counted run, so that the rule debugger can keep a prepared run
// in the session while the options that started it go on.

#include <cstdint>

#include "core/StringDyn.h"
#include "rules/RuleRunner.h"

class CRuleRunnerRef {
public:
    CRuleRunnerRef() = default;
    // Creates a run from the runner's arguments with one holder; when memory
    // runs out the handle has no run and status kNoMemory.
    CRuleRunnerRef(uint8_t mode, const CWordAnalyzerRef& sourceAnalyzer,
                   const CWordAnalyzerRef& targetAnalyzer, const CTranslationRecord& record,
                   CRuleSetCacheBase* ruleSetCache, CLookupCacheBase* lookupCache,
                   TRuleProgress progress = nullptr, int32_t progressArg = 0);
    CRuleRunnerRef(const CRuleRunnerRef& other);
    CRuleRunnerRef& operator=(const CRuleRunnerRef& other);
    ~CRuleRunnerRef() { Release(); }

    // Lets go of the run; the last holder destroys it.
    void Release();

    CRuleRunner* Runner() const { return m_shared ? &m_shared->runner : nullptr; }
    int16_t Status() const { return m_status; }
    void ClearStatus() { m_status = 0; }
    // True when the handle or its run is in error.
    bool HasError() const { return m_status != 0 || (m_shared && m_shared->runner.Status() != 0); }
    // Holders of the run; 0 without one.
    uint32_t HolderCount() const { return m_shared ? m_shared->holders : 0; }

    // The run's break-point rule-set name; without a run one string shared by
    // all handles, emptied on every such call.
    CStringDyn& BreakPointName();

private:
    struct TSharedRun {
        template <typename... Args>
        explicit TSharedRun(Args&&... args) : runner(static_cast<Args&&>(args)...) {}
        uint32_t holders = 1;
        CRuleRunner runner;
    };

    int16_t m_status = 0;
    TSharedRun* m_shared = nullptr;
};
