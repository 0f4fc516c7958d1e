#pragma once
// The execution context of one compiled rule set over one parse tree, and
// the instruction loop that runs a chain of them. A rule set that calls
// another gets a new interpreter whose parent is the caller; the innermost
// interpreter owns the chain above it, so freeing it frees every caller.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/AttrValue.h"
#include "core/Status.h"
#include "core/StringDyn.h"
#include "model/NodeHandle.h"
#include "model/TreeCursor.h"
#include "rules/CacheItem.h"
#include "rules/RuleEmitterBase.h"

class CRelClauseHelper;
class CRuleStore;
class CRuleRunner;
class CRuleSetCacheBase;
class CLookupCacheBase;
namespace bytecode {
struct TInstruction;
}

class CRuleInterpreter {
public:
    // Results of Execute.
    enum : int { kSuspended = 1, kStoppedAfterRule = 2, kEnded = 3 };
    // Interpreter and run statuses.
    static constexpr int16_t kUnsupported = 1;
    static constexpr int16_t kBadCode = 5;
    // The shared codes under the names RuleInterpreter.cpp uses.
    static constexpr int16_t kStepLimitReached = qzstatus::kStepLimit;
    static constexpr int16_t kNotFound = qzstatus::kRuleSetNotFound;

    // A run's steps before it counts as one that never finishes: the base
    // for any sentence, and as much again for each node of the sentence's
    // tree when the run starts (ordinary rules take about 2,000 steps a
    // word), so that a long sentence of ordinary words is not taken for a
    // runaway while a runaway run still ends in time that grows only with
    // the sentence's length. CRuleRunner::StepLimit gives a run's limit.
    static constexpr uint32_t kStepLimit = 5000000;
    static constexpr uint32_t kStepsPerNode = 5000;
    static constexpr uint8_t kSlotCount = 32;
    static constexpr uint8_t kStackSize = 5;
    // How many rule sets may call one another before the run is ended.
    static constexpr uint16_t kMaxCallDepth = 64;
    // How deep rules may nest the sentence tree before the run is ended as
    // one that never finishes; real sentences stay far shallower.
    static constexpr uint16_t kMaxTreeDepth = 256;

    // Builds the context and loads the code, from the cache when it holds
    // the rule set, else from the store (and then caches it). The caller
    // checks Status.
    CRuleInterpreter(CRuleStore* store, const CStringDyn& name, CRuleInterpreter* parent,
                     const CNodeHandle& root, CRuleSetCacheBase* ruleSetCache,
                     CLookupCacheBase* lookupCache);
    CRuleInterpreter(const CRuleInterpreter&) = delete;
    CRuleInterpreter& operator=(const CRuleInterpreter&) = delete;
    ~CRuleInterpreter();

    // Runs the chain whose innermost interpreter the slot holds; on return
    // the slot holds the interpreter to continue with (or to report on).
    static int Execute(CRuleRunner& runner, std::unique_ptr<CRuleInterpreter>& slot);

    // Links the caller above this interpreter; it then belongs to this one.
    void SetParent(std::unique_ptr<CRuleInterpreter> parent);

    int16_t Status() const { return m_status; }
    const CStringDyn& Name() const { return m_name; }
    uint16_t Pc() const { return m_pc; }
    uint16_t CurrentRule() const { return m_currentRule; }
    uint16_t FirstEligible() const { return m_firstEligible; }
    uint32_t Steps() const { return m_steps; }
    uint16_t Depth() const { return m_depth; }
    // The value stack's entry i (empty beyond the stack).
    CAttrValue Value(uint16_t i) const;
    const CNodeHandle& Slot(uint8_t i) const;
    const CRuleInterpreter* Parent() const { return m_parent.get(); }
    const CRuleEmitterBase* Code() const { return m_code; }
    const CTreeCursor& PatternCursor() const { return m_patternCursor; }
    const CTreeCursor& WalkCursor() const { return m_walkCursor; }
    uint16_t CallDepth() const { return m_callDepth; }
    // The relative-clause helper of the current frame rule; null when none.
    const CRelClauseHelper* RelClauseHelper() const { return m_relHelper.get(); }

    // Diagnostics: interpreters alive now, made in all, most alive at once.
    static uint32_t LiveCount();
    static uint32_t TotalCount();
    static uint32_t MaxLiveCount();

private:
    friend class CRuleRunner;
    // The state of one call of Execute and one function per family of
    // instructions; see the .cpp.
    struct TRun;

    void LoadCode(CRuleStore* store, CRuleSetCacheBase* cache);
    void PlaceCursors();
    void Restart();
    bool Push(const CAttrValue& value);
    bool Push(CAttrValue&& value);
    // Pushes a plain number (as CAttrValue(number) would be).
    bool PushNumber(int32_t number);
    bool Pop(CAttrValue& value);
    // Pops the top value and gives only its number field: a conditional
    // jump reads no more of it.
    bool PopNumber(int32_t& number) {
        if (m_depth == 0)
            return false;
        --m_depth;
        if (m_plain[m_depth]) {
            number = m_numbers[m_depth];
            return true;
        }
        return PopWholeNumber(number);
    }
    // PopNumber of an entry kept whole (m_depth already lowered).
    bool PopWholeNumber(int32_t& number);
    CNodeHandle CurrentNode() const;
    CNodeHandle NodeAt(const bytecode::TInstruction& ins, int which) const;
    // The instructions that drive the relative-clause helper; false when
    // the value stack under- or overflows.
    bool RunClauseInstruction(CRuleRunner& runner, const bytecode::TInstruction& ins);
    // Moves the pattern cursor onto the node.
    void MovePatternTo(const CNodeHandle& node);

    int16_t m_status = 0;
    CRuleSetCacheBase* m_ruleSetCache = nullptr;
    CLookupCacheBase* m_lookupCache = nullptr;
    CCacheItemRef m_codeRef;
    CRuleEmitterBase* m_code = nullptr;
    uint16_t m_pc = 0;
    CNodeHandle m_slots[kSlotCount];
    // The nodes a group instruction took out; grows with the sentence.
    std::vector<CNodeHandle> m_list;
    // The value stack. Most entries are truths and numbers: such an entry
    // is kept in m_numbers alone (m_plain set), which spares the attribute
    // value's text its construction and release at every push and pop;
    // any other value is kept whole in m_values.
    CAttrValue m_values[kStackSize];
    int32_t m_numbers[kStackSize] = {};
    bool m_plain[kStackSize] = {};
    uint16_t m_depth = 0;
    std::unique_ptr<CRuleInterpreter> m_parent;
    uint16_t m_callDepth = 0;
    CRuleStore* m_store = nullptr;
    CNodeHandle m_root;
    uint16_t m_firstEligible = 0;
    uint16_t m_currentRule = 0;
    uint32_t m_steps = 0;
    CStringDyn m_name;
    bool m_stopAfterRule = false;
    CTreeCursor m_walkCursor;
    CTreeCursor m_patternCursor;
    std::unique_ptr<CRelClauseHelper> m_relHelper;
};
