/*
 * Counts the handles on one heap-allocated rule run: creation starts at one, copying adds one, and
 * Release, which assignment and the destructor go through, takes one off and deletes the run at
 * zero.
 */
#include "engine/RuleRunnerRef.h"

#include "core/AllocFault.h"
#include "core/Status.h"

CRuleRunnerRef::CRuleRunnerRef(uint8_t mode, const CWordAnalyzerRef& sourceAnalyzer,
                               const CWordAnalyzerRef& targetAnalyzer,
                               const CTranslationRecord& record, CRuleSetCacheBase* ruleSetCache,
                               CLookupCacheBase* lookupCache, TRuleProgress progress,
                               int32_t progressArg) {
    m_shared = new (qzfault::kMayFail) TSharedRun(mode, sourceAnalyzer, targetAnalyzer, record,
                                                  ruleSetCache, lookupCache, progress, progressArg);
    if (m_shared == nullptr)
        m_status = qzstatus::kNoMemory;
}

CRuleRunnerRef::CRuleRunnerRef(const CRuleRunnerRef& other)
    : m_status(other.m_status), m_shared(other.m_shared) {
    if (m_shared != nullptr)
        ++m_shared->holders;
}

CRuleRunnerRef& CRuleRunnerRef::operator=(const CRuleRunnerRef& other) {
    if (m_shared == other.m_shared && m_shared != nullptr)
        return *this;
    // With two handles on run A and one on B, assigning B's handle to one of A's leaves A with one
    // holder and B with two.
    if (other.m_shared != nullptr)
        ++other.m_shared->holders;
    Release();
    m_shared = other.m_shared;
    m_status = other.m_status;
    return *this;
}

void CRuleRunnerRef::Release() {
    if (m_shared != nullptr && --m_shared->holders == 0)
        delete m_shared;
    // A repeated call, such as the destructor's after an explicit Release, then finds no run and
    // counts nothing down twice.
    m_shared = nullptr;
}

CStringDyn& CRuleRunnerRef::BreakPointName() {
    if (m_shared != nullptr)
        return m_shared->runner.BreakPoint();
    // The thread's own: callers write into it.
    static thread_local CStringDyn shared;
    // This also empties the string behind a reference that an earlier call on this thread
    // returned.
    shared = CStringDyn();
    return shared;
}
