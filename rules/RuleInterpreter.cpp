#include "rules/RuleInterpreter.h"
#include "core/AllocFault.h"

#include <array>
#include <initializer_list>
#include <new>
#include <optional>
#include <utility>

#include "core/OutputMessage.h"
#include "core/Status.h"
#include "lang/LanguageTable.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/PunctNode.h"
#include "model/WordNode.h"
#include "rules/ByteCode.h"
#include "rules/OpcodeTable.h"
#include "rules/LiveCount.h"
#include "rules/RelClauseHelper.h"
#include "rules/RuleCaches.h"
#include "rules/RuleRunner.h"
#include "storage/RuleStore.h"

namespace {

thread_local TLiveCount g_count; // each thread counts its own

void Message(const char* prefix, const CStringDyn& name) {
    const CStringDyn text = CStringDyn(prefix) + name;
    OutputMessage(text.c_str());
}

bool IsTraversalOf(uint8_t kind, std::initializer_list<uint8_t> kinds) {
    for (uint8_t k : kinds)
        if (k == kind)
            return true;
    return false;
}

// True when the node, where it now stands, or one of its descendants lies
// deeper than the interpreter lets rules nest the tree. The subtree is
// walked without recursion and the walk stops at the limit; each descendant
// visited is added to visited.
bool TooDeep(const CNodeHandle& node, uint32_t& visited) {
    constexpr uint32_t kLimit = CRuleInterpreter::kMaxTreeDepth;
    uint32_t level = node.Depth();
    if (level > kLimit)
        return true;
    CNodeHandle at = node.FirstChild();
    if (at.IsEmpty())
        return false;
    ++level;
    for (;;) {
        ++visited;
        if (level > kLimit)
            return true;
        CNodeHandle down = at.FirstChild();
        if (!down.IsEmpty()) {
            at = down;
            ++level;
            continue;
        }
        for (;;) {
            CNodeHandle next = at.NextSibling();
            if (!next.IsEmpty()) {
                at = next;
                break;
            }
            at = at.Parent();
            --level;
            if (at.IsEmpty() || at == node)
                return false;
        }
    }
}

}  // namespace

uint32_t CRuleInterpreter::LiveCount() { return g_count.live; }
uint32_t CRuleInterpreter::TotalCount() { return g_count.total; }
uint32_t CRuleInterpreter::MaxLiveCount() { return g_count.maxLive; }

CRuleInterpreter::CRuleInterpreter(CRuleStore* store, const CStringDyn& name,
                                   CRuleInterpreter* parent, const CNodeHandle& root,
                                   CRuleSetCacheBase* ruleSetCache, CLookupCacheBase* lookupCache)
    : m_ruleSetCache(ruleSetCache),
      m_lookupCache(lookupCache),
      m_callDepth(parent != nullptr ? static_cast<uint16_t>(parent->m_callDepth + 1) : 0),
      m_store(store),
      m_root(root),
      m_name(name),
      m_walkCursor(root),
      m_patternCursor(root) {
    g_count.Up();
    LoadCode(store, ruleSetCache);
    if (m_status == 0)
        PlaceCursors();
}

CRuleInterpreter::~CRuleInterpreter() {
    // Free the callers one by one rather than by recursion.
    std::unique_ptr<CRuleInterpreter> caller = std::move(m_parent);
    while (caller) {
        std::unique_ptr<CRuleInterpreter> above = std::move(caller->m_parent);
        caller.reset();
        caller = std::move(above);
    }
    g_count.Down();
}

void CRuleInterpreter::SetParent(std::unique_ptr<CRuleInterpreter> parent) {
    m_callDepth = parent ? static_cast<uint16_t>(parent->m_callDepth + 1) : 0;
    m_parent = std::move(parent);
}

void CRuleInterpreter::LoadCode(CRuleStore* store, CRuleSetCacheBase* cache) {
    if (store == nullptr) {
        Message("Ruleset not found: ", m_name);
        m_status = kNotFound;
        return;
    }
    const int32_t source = store->SourceLanguage();
    const int32_t target = store->TargetLanguage();
    const uint32_t stamp = static_cast<uint32_t>(store->ChangeCount());
    if (cache != nullptr) {
        cache->ClearIfStale(stamp, source, target);
        // One look-up: Find answers an empty handle for a name not held.
        CCacheItemRef item = cache->Find(m_name, source, target);
        auto* code = dynamic_cast<CRuleEmitterBase*>(item.Item());
        if (code != nullptr && code->Status() == 0 && code->HasCode()) {
            m_codeRef = item;
            m_code = code;
        }
    }
    if (m_code == nullptr) {
        auto* code = new (qzfault::kMayFail) CRuleEmitterBase;
        if (code == nullptr) {
            Message("Out of memory: ", m_name);
            m_status = kNotFound;
            return;
        }
        CCacheItemRef item(code);
        const CBlockDyn record = store->RuleSetCode(m_name);
        (void)store->TakeError();
        if (record.Length() == 0) {
            // A rule set whose source was saved but never compiled is there
            // all the same: the message says what it lacks.
            const bool saved = store->HasRuleSet(m_name);
            (void)store->TakeError();
            Message(saved ? "Ruleset not compiled: " : "Ruleset not found: ", m_name);
            m_status = kNotFound;
            return;
        }
        // A record that does not add up is refused and never cached.
        if (!code->Load(record)) {
            Message("Ruleset damaged: ", m_name);
            m_status = kUnsupported;
            return;
        }
        const uint8_t kind = code->Kind();
        if (kind < kRuleSetProcedure || kind > kRuleSetStub || kind == kRuleSetLeftTraverse) {
            OutputMessage("not supported yet!");
            m_status = kUnsupported;
            return;
        }
        if (cache != nullptr)
            cache->Add(m_name, item, source, target, stamp);
        m_codeRef = item;
        m_code = code;
    }
    const uint8_t kind = m_code->Kind();
    if (kind < kRuleSetProcedure || kind > kRuleSetStub || kind == kRuleSetLeftTraverse) {
        OutputMessage("not supported yet!");
        m_status = kUnsupported;
    }
}

void CRuleInterpreter::PlaceCursors() {
    m_depth = 0;
    const uint8_t kind = m_code->Kind();
    const CNodeHandle start = IsTraversalOf(kind, {kRuleSetDepthTraverse, kRuleSetTopTraverse,
                                                   kRuleSetVerbFrame})
                                  ? m_root.FirstChild()
                                  : m_root.LastChild();
    if (start.IsEmpty())
        m_walkCursor.Reset();
    else
        m_walkCursor.SetCurrent(start);
    m_patternCursor = m_walkCursor;
    m_walkCursor.Prev();
    m_pc = m_code->EntryOffset();
}

namespace {

// True when the value is a plain number, the same as CAttrValue(number):
// the value stack then keeps the number alone.
bool IsPlainNumber(const CAttrValue& value) {
    return value.Kind() == CAttrValue::kNumber && value.Status() == 0 &&
           !value.RawText().HasBlock();
}

}  // namespace

CAttrValue CRuleInterpreter::Value(uint16_t i) const {
    if (i >= kStackSize)
        return CAttrValue();
    return m_plain[i] ? CAttrValue(m_numbers[i]) : m_values[i];
}

const CNodeHandle& CRuleInterpreter::Slot(uint8_t i) const {
    static const CNodeHandle kEmpty;
    return i < kSlotCount ? m_slots[i] : kEmpty;
}

bool CRuleInterpreter::PushNumber(int32_t number) {
    if (m_depth >= kStackSize)
        return false;
    m_numbers[m_depth] = number;
    m_plain[m_depth++] = true;
    return true;
}

bool CRuleInterpreter::Push(const CAttrValue& value) {
    if (IsPlainNumber(value))
        return PushNumber(value.Number());
    if (m_depth >= kStackSize)
        return false;
    m_plain[m_depth] = false;
    m_values[m_depth++] = value;
    return true;
}

bool CRuleInterpreter::Push(CAttrValue&& value) {
    if (IsPlainNumber(value))
        return PushNumber(value.Number());
    if (m_depth >= kStackSize)
        return false;
    m_plain[m_depth] = false;
    m_values[m_depth++] = std::move(value);
    return true;
}

bool CRuleInterpreter::PopWholeNumber(int32_t& number) {
    CAttrValue& top = m_values[m_depth];
    number = top.Number();
    top = CAttrValue();
    return true;
}

bool CRuleInterpreter::Pop(CAttrValue& value) {
    if (m_depth == 0)
        return false;
    --m_depth;
    if (m_plain[m_depth]) {
        value = CAttrValue(m_numbers[m_depth]);
        return true;
    }
    value = std::move(m_values[m_depth]);
    m_values[m_depth] = CAttrValue();
    return true;
}

CNodeHandle CRuleInterpreter::CurrentNode() const { return m_patternCursor.Current(); }

CNodeHandle CRuleInterpreter::NodeAt(const bytecode::TInstruction& ins, int which) const {
    return m_patternCursor.NodeAt(ins.path[which]);
}

namespace {

// What an instruction tells the loop: go on with the next one, or end this
// call of Execute with one of its results.
constexpr int kGoOn = 0;

// How the decoded loop runs an instruction byte: the few it runs itself,
// every other one through TRun::Step. A table by byte, so that the loop's
// choice is one look-up rather than a row of comparisons.
enum : uint8_t {
    kRunOther = 0,
    kRunJump,
    kRunRuleMark,
    kRunRuleAllowed,
    kRunAttrTest,
    kRunNotAttrTest,
    kRunTypeTest,
    kRunReturn,
};
constexpr std::array<uint8_t, 256> kRunClass = [] {
    std::array<uint8_t, 256> table{};
    table[kOpJump] = kRunJump;
    table[kOpBeginRule] = kRunRuleMark;
    table[kOpPushRuleAllowed] = kRunRuleAllowed;
    table[kOpReturn] = kRunReturn;
    table[kOpHasAttr] = kRunAttrTest;
    table[kOpIsAttr] = kRunAttrTest;
    table[kOpNotHasAttr] = kRunNotAttrTest;
    table[kOpNotIsAttr] = kRunNotAttrTest;
    table[kOpGroupNode] = kRunTypeTest;
    table[kOpNotGroupNode] = kRunTypeTest;
    table[kOpPunctNode] = kRunTypeTest;
    table[kOpNotPunctNode] = kRunTypeTest;
    return table;
}();

TAttrQuery Query(COperandPool& pool, const bytecode::TInstruction& ins) {
    return TAttrQuery(ins.words[0], static_cast<uint8_t>(ins.words[1] & 0xFF), pool.Const(ins.konst));
}

}  // namespace

// The state of one call of Execute: the interpreter whose code runs, the
// loop's own copies of its registers and the counts that bound the call.
// Each family of instructions is one member; each answers kGoOn or the
// result Execute returns.
struct CRuleInterpreter::TRun {
    CRuleRunner& runner;
    std::unique_ptr<CRuleInterpreter>& slot;
    CRuleInterpreter* cur;
    CCacheItemRef hold;  // the loop's own reference to the code
    CRuleEmitterBase* code;
    uint16_t pc;
    uint16_t firstEligible;
    uint16_t currentRule;
    uint32_t count = 0;
    // The nodes group instructions took out, put back or unlinked in this
    // call, and the nodes below inserted ones checked for depth: one such
    // instruction walks a whole row or subtree, so a run that keeps growing
    // one is bounded by this as its instructions are by count.
    uint32_t listed = 0;
    const uint32_t stepLimit;
    // The step of the decoded instruction run last, of the current code;
    // null after a switch of interpreters and for code decoded as it runs.
    const bytecode::TStep* last = nullptr;

    TRun(CRuleRunner& r, std::unique_ptr<CRuleInterpreter>& s)
        : runner(r),
          slot(s),
          cur(s.get()),
          hold(cur->m_codeRef),
          code(cur->m_code),
          pc(cur->m_pc),
          firstEligible(cur->m_firstEligible),
          currentRule(cur->m_currentRule),
          stepLimit(r.StepLimit()) {}

    // A query built here for code that was not loaded with its queries.
    std::optional<TAttrQuery> built;

    COperandPool& Pool() const { return code->Operands(); }
    // The instruction's attribute query, as loaded with the code or else
    // built from its operands.
    const TAttrQuery& QueryOf(const bytecode::TInstruction& ins) {
        if (const TAttrQuery* loaded = code->QueryOf(ins))
            return *loaded;
        return BuildQuery(ins);
    }
    [[gnu::noinline]] const TAttrQuery& BuildQuery(const bytecode::TInstruction& ins) {
        return built.emplace(Query(Pool(), ins));
    }
    CNodeHandle At(const bytecode::TInstruction& ins, int which) const {
        return cur->NodeAt(ins, which);
    }

    void Save() {
        cur->m_pc = pc;
        cur->m_firstEligible = firstEligible;
        cur->m_currentRule = currentRule;
        cur->m_steps = count;
    }
    int Fail(int16_t status) {
        Save();
        runner.SetStatus(status);
        return kEnded;
    }
    // A run that never finishes, by its step count, by nesting the tree
    // without end or by moving ever longer rows, ends with the step-limit
    // status.
    int Runaway() {
        OutputMessage("Engine could not finish translation of sentence");
        return Fail(kStepLimitReached);
    }
    // The loop's answer to a value-stack instruction: an under- or overflow
    // is bad code.
    int Sound(bool sound) { return sound ? kGoOn : Fail(kBadCode); }
    int PushTruth(bool truth) { return Sound(cur->PushNumber(truth ? 1 : 0)); }
    // The step of the decoded instruction at pc. The one after the
    // instruction run last, or the one its jump names, is found without a
    // look-up by offset.
    const bytecode::TStep* Fetch() {
        const bytecode::TStep* step;
        if (last != nullptr && pc == last->next)
            step = code->StepAfter(last);
        else if (last != nullptr && last->hasTarget && pc == last->target)
            step = code->StepTarget(last);
        else
            step = code->StepAt(pc);
        last = step;
        return step;
    }
    void SwitchTo(CRuleInterpreter* next) {
        last = nullptr;
        cur = next;
        hold = cur->m_codeRef;
        code = cur->m_code;
        pc = cur->m_pc;
    }
    void RestartAt(CRuleInterpreter* in) {
        pc = in->m_code->EntryOffset();
        in->m_depth = 0;
        if (runner.Mode() == CRuleRunner::kToRestart)
            runner.SetMode(CRuleRunner::kSingleStep);
    }
    // The current interpreter's block has ended: continue with its caller
    // (true), or stop the loop when it has none (false).
    bool EndBlock() {
        if (runner.Mode() == CRuleRunner::kToRestart || runner.Mode() == CRuleRunner::kToBlockEnd)
            runner.SetMode(CRuleRunner::kSingleStep);
        if (!cur->m_parent) {
            Save();
            return false;
        }
        std::unique_ptr<CRuleInterpreter> parent = std::move(cur->m_parent);
        slot = std::move(parent);  // frees the ended interpreter
        SwitchTo(slot.get());
        firstEligible = 0;
        return true;
    }
    void EnterChild(std::unique_ptr<CRuleInterpreter> child) {
        child->SetParent(std::move(slot));
        slot = std::move(child);
        SwitchTo(slot.get());
        firstEligible = cur->m_firstEligible;
        currentRule = cur->m_currentRule;
    }
    // Links the node at the pattern cursor; false when that leaves the tree
    // deeper than rules may nest it.
    bool Link(const CNodeHandle& node) {
        cur->m_patternCursor.Insert(node);
        return !TooDeep(node, listed);
    }
    // Links the node; a tree left too deep ends the run.
    int Insert(const CNodeHandle& node) { return Link(node) ? kGoOn : Runaway(); }

    // A family that takes, moves or checks rows of nodes ends a run that
    // has handled as many nodes as it may take steps.
    int Bounded(int result) {
        return result == kGoOn && listed >= stepLimit ? Runaway() : result;
    }
    // A conditional jump pops the truth: only its number field counts,
    // whatever the kind (a text is false).
    int JumpOnTruth(uint8_t op, uint16_t target) {
        int32_t number = 0;
        if (!cur->PopNumber(number))
            return Fail(kBadCode);
        if ((number != 0) == (op == kOpJumpIfTrue))
            pc = target;
        return kGoOn;
    }
    // The node the instruction's first path leads to, without a handle; the
    // whole instruction (whole() gives it) is read only for a path that
    // leaves the cursor's node.
    template <class Whole>
    CParseNode* FirstNode(const bytecode::TStep& step, Whole whole) const {
        return step.wholePath ? cur->m_patternCursor.NodePtrAt(whole().path[0])
                              : cur->m_patternCursor.SiblingPtr(step.sibling);
    }
    // The same for a run that holds the pattern cursor's node (null while
    // the cursor stands on none), as the decoded loop does between the
    // general steps, which alone move the cursor.
    template <class Whole>
    CParseNode* FirstNodeFrom(CParseNode* here, const bytecode::TStep& step, Whole whole) const {
        if (step.wholePath)
            return cur->m_patternCursor.NodePtrAt(whole().path[0]);
        CParseNode* node = here;
        for (uint8_t number = 1; number < step.sibling && node != nullptr; ++number)
            node = node->NextNode();
        return node;
    }
    // Whether any (HasAttr) or every (IsAttr) reading of the node passes.
    // The node is asked without a handle: a test leaves the tree as it is.
    template <class Whole>
    [[gnu::always_inline]] bool AttrTruth(const bytecode::TStep& step, Whole whole) {
        return AttrTruthOn(FirstNode(step, whole), step.op == kOpHasAttr, step, whole);
    }
    // The same of a node at hand (null: none), any reading (any) or every
    // one: NotHasAttr and NotIsAttr answer the negation for a node.
    template <class Whole>
    [[gnu::always_inline]] bool AttrTruthOn(CParseNode* node, bool any,
                                            const bytecode::TStep& step, Whole whole) {
        const CNodeRef& ref = Pool().NodeRef(step.ref);
        const TAttrQuery& query = step.queryPlace != bytecode::TInstruction::kNoPlace
                                      ? code->QueryAtPlace(step.queryPlace)
                                      : BuildQuery(whole());
        // A word node, the usual one, is asked through its word at once.
        if (node != nullptr && node->IsWordNode() && ref.path.Count() == 0) {
            const CNodeWord& word = static_cast<const CWordNode*>(node)->Word();
            return any ? word.TestAny(ref, query) : word.TestAll(ref, query);
        }
        return any ? CNodeHandle::TestAnyOn(node, ref, query)
                   : CNodeHandle::TestAllOn(node, ref, query);
    }

    // Whether the node is (GroupNode, PunctNode) or is not (NotGroupNode,
    // NotPunctNode) of the instruction's node or punctuation type; no node
    // is never of it. A reference without steps asks the node without a
    // handle.
    template <class Whole>
    bool TypeTruth(const bytecode::TStep& step, Whole whole) {
        const CNodeRef& ref = Pool().NodeRef(step.ref);
        const bool group = step.op == kOpGroupNode || step.op == kOpNotGroupNode;
        uint16_t type = 0;
        if (ref.path.Count() == 0) {
            const CParseNode* node = FirstNode(step, whole);
            if (node == nullptr)
                return false;
            type = group ? node->NodeType() : node->PunctType();
        } else {
            const CNodeHandle node = At(whole(), 0).Resolve(ref.path);
            if (node.IsEmpty())
                return false;
            type = group ? node.NodeType() : node.PunctType();
        }
        const bool negated = step.op == kOpNotGroupNode || step.op == kOpNotPunctNode;
        return negated ? type != step.word : type == step.word;
    }

    // The count at which the decoded loop must look again, from the count
    // at: the step limit, or the count just before the next one at which
    // progress is reported (a count whose bits 0x5FF are clear, that is 0
    // or 0x200 in each 0x800), whichever comes first. A step from a count
    // below it only counts.
    uint32_t NextMark(uint32_t at) const {
        uint32_t after = at + 1;
        const uint32_t within = after & 0x7FF;
        after += within == 0 ? 0 : within <= 0x200 ? 0x200 - within : 0x800 - within;
        return after - 1 < stepLimit ? after - 1 : stepLimit;
    }
    // The offset of a decoded step (of the end mark too).
    uint16_t OffsetOf(const bytecode::TStep* step) const {
        return step == code->EndStep() ? step->next : code->Whole(step).at;
    }
    int RunDecoded();

    int Step(const bytecode::TInstruction& ins);
    int NodeTest(const bytecode::TInstruction& ins);
    int Value(const bytecode::TInstruction& ins);
    int WordChoice(const bytecode::TInstruction& ins);
    int Jump(const bytecode::TInstruction& ins);
    int Return();
    int Succeed();
    int Call(const bytecode::TInstruction& ins);
    int CallKeyed(const bytecode::TInstruction& ins);
    int TakeNodes(const bytecode::TInstruction& ins);
    int AddNode(const bytecode::TInstruction& ins);
    int AddWord(const bytecode::TInstruction& ins);
    int Referent(const bytecode::TInstruction& ins);
};

int CRuleInterpreter::Execute(CRuleRunner& runner, std::unique_ptr<CRuleInterpreter>& slot) {
    if (!slot) {
        runner.SetStatus(kUnsupported);
        return kEnded;
    }
    if (runner.Status() != 0 || slot->m_code == nullptr)
        return kEnded;

    TRun run(runner, slot);
    // Only a run at debug level 2 stops after each instruction it steps.
    const bool stepping = runner.DebugLevel() == 2;
    if (!stepping) {
        if (const int result = run.RunDecoded(); result != kGoOn)
            return result;
    }
    // The loop for code decoded as it runs and for runs that stop after each
    // step.
    bytecode::TInstruction scratch;
    bytecode::TStep scratchStep;
    bool executed = false;
    for (;;) {
        if (run.count >= run.stepLimit)
            return run.Runaway();
        ++run.count;
        if ((run.count & 0x5FF) == 0)
            runner.ReportProgress();
        if (stepping && executed && runner.Mode() == CRuleRunner::kSingleStep) {
            run.Save();
            return kSuspended;
        }
        executed = true;

        // Loaded code comes decoded; the instruction stays valid through the
        // step, as the run holds the code it belongs to until a family
        // switches interpreters, after which it reads the instruction no more.
        // The loop reads the instruction's step; the whole instruction is read
        // by the steps that need more.
        const bytecode::TStep* step = run.Fetch();
        const bytecode::TInstruction* ins;
        if (step != nullptr) {
            ins = &run.code->Whole(step);
        } else {
            if (bytecode::Decode(run.code->Code(), run.code->CodeLength(), run.pc, scratch) !=
                bytecode::kDecoded)
                return run.Fail(kBadCode);
            ins = &scratch;
            scratchStep = bytecode::StepOf(scratch);
            step = &scratchStep;
        }
        run.pc = step->next;
        // The commonest instructions (an attribute test, then a jump on its
        // truth, and the jumps and rule marks between rules) run here;
        // every other one through Step.
        int result = kGoOn;
        bool tested = false;
        bool truth = false;
        switch (step->op) {
        case kOpJump:
            run.pc = step->target;
            break;
        case kOpBeginRule:
            run.currentRule = step->word;
            break;
        case kOpJumpIfTrue:
        case kOpJumpIfFalse:
            result = run.JumpOnTruth(step->op, step->target);
            break;
        case kOpHasAttr:
        case kOpIsAttr:
            truth = run.AttrTruth(*step, [ins]() -> const bytecode::TInstruction& { return *ins; });
            tested = true;
            break;
        case kOpGroupNode:
        case kOpNotGroupNode:
        case kOpPunctNode:
        case kOpNotPunctNode:
            truth = run.TypeTruth(*step, [ins]() -> const bytecode::TInstruction& { return *ins; });
            tested = true;
            break;
        default:
            result = run.Step(*ins);
            break;
        }
        if (tested) {
            // A test is nearly always followed by a jump on its truth. That
            // jump runs here at once, a step of its own (counted and bounded
            // as the loop counts and bounds them), without the truth going
            // through the stack: except in a run that stops after each step,
            // and where the loop would stop before the jump.
            const bytecode::TStep* jump =
                stepping || ins == &scratch ? nullptr : run.code->StepAfter(step);
            if (jump != nullptr && (jump->op == kOpJumpIfTrue || jump->op == kOpJumpIfFalse) &&
                run.count < run.stepLimit && run.cur->m_depth < kStackSize) {
                ++run.count;
                if ((run.count & 0x5FF) == 0)
                    runner.ReportProgress();
                run.last = jump;
                run.pc = truth == (jump->op == kOpJumpIfTrue) ? jump->target : jump->next;
            } else {
                result = run.PushTruth(truth);
            }
        }
        if (result != kGoOn)
            return result;
    }
}

// The loop of Execute for decoded code in a run that does not stop after
// each step. The step to run next is held as a pointer: the steps lie in
// order with an end mark after the last, and a jump's target is a place, so
// the commonest instructions (attribute and type tests with the jump on
// their truth, jumps and rule marks) find the next step without a look-up;
// pc and last are brought up to date only for the families that read them.
// Answers Execute's result, or kGoOn when the run comes to code that is not
// decoded, where the general loop goes on from pc.
int CRuleInterpreter::TRun::RunDecoded() {
    const bytecode::TStep* step = Fetch();
    if (step == nullptr)
        return kGoOn;
    const bytecode::TStep* steps = code->FirstStep();
    const bytecode::TStep* end = code->EndStep();
    // The step count lives here as mark - left, mark being where the next
    // check is due: a step below the mark only lowers left (one subtraction
    // and a test of its sign). The count goes back to count before anything
    // that reads it.
    uint32_t mark = NextMark(count);
    int64_t left = static_cast<int64_t>(mark) - count;
    const uint32_t limit = stepLimit;
    CParseNode* here = cur->m_patternCursor.SiblingPtr(1);
    for (;;) {
        if (--left < 0) [[unlikely]] {
            // At the mark: the limit, or a count to report after this step.
            const uint32_t n = mark;
            if (n >= limit) {
                count = n;
                pc = OffsetOf(step);
                return Runaway();
            }
            if (((n + 1) & 0x5FF) == 0)
                runner.ReportProgress();
            mark = NextMark(n + 1);
            left = static_cast<int64_t>(mark) - (n + 1);
        }
        bool truth = false;
        const auto whole = [this, step]() -> const bytecode::TInstruction& {
            return code->Whole(step);
        };
        // The commonest instruction by far (about every second step) is
        // told apart before the table.
        if (step->op == kOpHasAttr) {
            truth = AttrTruthOn(FirstNodeFrom(here, *step, whole), true, *step, whole);
        } else {
            switch (kRunClass[step->op]) {
            case kRunJump:
                step = steps + step->targetPlace;
                continue;
            case kRunRuleMark:
                currentRule = step->word;
                ++step;
                continue;
            case kRunRuleAllowed:
                // Whether the rule may apply at this position; its truth
                // goes to the jump that follows as a test's does.
                currentRule = step->word;
                truth = step->word >= firstEligible;
                break;
            case kRunAttrTest:
                truth = AttrTruth(*step, whole);
                break;
            case kRunNotAttrTest: {
                // No node is not of the attribute either.
                CParseNode* node = FirstNodeFrom(here, *step, whole);
                truth = node != nullptr &&
                        !AttrTruthOn(node, step->op == kOpNotHasAttr, *step, whole);
                break;
            }
            case kRunTypeTest:
                truth = TypeTruth(*step, whole);
                break;
            case kRunReturn:
            default: {
                pc = step->next;
                count = static_cast<uint32_t>(mark - left);
                // The end mark: the code ran off its end, which no instruction
                // starts at.
                if (step == end)
                    return Fail(kBadCode);
                last = step;
                const int result = step->op == kOpReturn ? Return() : Step(code->Whole(step));
                if (result != kGoOn)
                    return result;
                // The family may have moved pc or switched interpreters.
                step = Fetch();
                if (step == nullptr)
                    return kGoOn;
                steps = code->FirstStep();
                end = code->EndStep();
                here = cur->m_patternCursor.SiblingPtr(1);
                continue;
            }
            }
        }
        // A test is nearly always followed by a jump on its truth, which runs
        // at once as a step of its own (as the general loop runs it), without
        // the truth going through the stack; not when the truth would find
        // the stack full, nor past the step limit.
        // The jump's sense: 0 jumps on a true test, 1 on a false one
        // (kOpJumpIfFalse follows kOpJumpIfTrue); any other number is no
        // conditional jump.
        const bytecode::TStep* jump = step + 1;
        const uint32_t sense = static_cast<uint32_t>(jump->op) - kOpJumpIfTrue;
        static_assert(kOpJumpIfFalse == kOpJumpIfTrue + 1);
        if (sense <= 1 && cur->m_depth < kStackSize && (left > 0 || mark < limit)) {
            if (--left < 0) {
                const uint32_t n = mark + 1;
                if ((n & 0x5FF) == 0)
                    runner.ReportProgress();
                mark = NextMark(n);
                left = static_cast<int64_t>(mark) - n;
            }
            step = static_cast<uint32_t>(truth) != sense ? steps + jump->targetPlace : jump + 1;
            continue;
        }
        if (!cur->PushNumber(truth ? 1 : 0)) {
            count = static_cast<uint32_t>(mark - left);
            pc = step->next;
            return Fail(kBadCode);
        }
        ++step;
    }
}

int CRuleInterpreter::TRun::Step(const bytecode::TInstruction& ins) {
    switch (ins.op) {
    case kOpHasAttr:
    case kOpIsAttr:
    case kOpNotHasAttr:
    case kOpNotIsAttr:
    case kOpGroupNode:
    case kOpNotGroupNode:
    case kOpPunctNode:
    case kOpNotPunctNode:
    case kOpGlobalEqual:
    case kOpNotGlobalEqual:
    case kOpChildCount:
    case kOpNotChildCount:
    case kOpAgreesWith:
    case kOpNotAgreesWith:
    case kOpIsParticleOf:
    case kOpNotIsParticleOf:
    case kOpNodeExists:
        return NodeTest(ins);
    case kOpPushCValue:
    case kOpPushConstant:
    case kOpPushSynthAttr:
    case kOpPushStringAttr:
    case kOpPushGlobal:
    case kOpPushProdSynth:
    case kOpCompareEqual:
    case kOpCompareNotEqual:
    case kOpSetSynthAttr:
    case kOpSetNodeRefAttr:
    case kOpSetGlobal:
        return Value(ins);
    case kOpSetAttr:
    case kOpExcludeAttr:
    case kOpSubtractAttr:
    case kOpGuessAttr:
    case kOpDisambiguate:
    case kOpChangeWord:
    case kOpCombineParticle:
        return WordChoice(ins);
    case kOpJump:
    case kOpJumpIfTrue:
    case kOpJumpIfFalse:
    case kOpBeginRule:
    case kOpPushRuleAllowed:
        return Jump(ins);
    case kOpReturn:
        return Return();
    case kOpRuleSucceed:
        return Succeed();
    case kOpCall:
        return Call(ins);
    case kOpCallKeyedRules:
        return CallKeyed(ins);
    case kOpSetNodeRack:
    case kOpDefAllGroup:
    case kOpMoveNode:
    case kOpMoveAllGroup:
    case kOpDelete:
    case kOpDescendInto:
    case kOpAscendToParent:
        return Bounded(TakeNodes(ins));
    case kOpAddGroup:
    case kOpAddStringNode:
    case kOpAddAuxNode:
    case kOpAddPunctuation:
        return Bounded(AddNode(ins));
    case kOpAddTargetWord:
    case kOpAddSourceWord:
        return Bounded(AddWord(ins));
    case kOpAddReference:
    case kOpSetPrimaryRef:
    case kOpRemoveRef:
    case kOpRemoveAllRef:
        return Bounded(Referent(ins));
    case kOpMake:
    case kOpMakeAdverb:
    case kOpMatchVerb:
    case kOpParticle:
    case kOpObj:
    case kOpMatchParticleObject:
    case kOpAdv:
    case kOpAddObj:
    case kOpChangeVerb:
    case kOpFinishFrameRule:
    case kOpDeleteObject:
    case kOpInitFrame:
    case kOpDeleteParticle:
    case kOpAddParticle:
    case kOpGotoVerb:
        return Sound(cur->RunClauseInstruction(runner, ins));
    case kOpRemoveReferenced:
        return kGoOn;
    case kOpCallIntrinsic:
        runner.CallIntrinsic(ins.words[0], cur->CurrentNode());
        return kGoOn;
    default:
        return Fail(kBadCode);
    }
}

// Tests of the nodes the instruction's paths lead to; each pushes its truth.
int CRuleInterpreter::TRun::NodeTest(const bytecode::TInstruction& ins) {
    COperandPool& pool = Pool();
    auto whole = [&ins]() -> const bytecode::TInstruction& { return ins; };
    switch (ins.op) {
    case kOpHasAttr:
    case kOpIsAttr:
        return PushTruth(AttrTruth(bytecode::StepOf(ins), whole));
    case kOpNotHasAttr:
    case kOpNotIsAttr: {
        const CNodeHandle node = At(ins, 0);
        const CNodeRef& ref = pool.NodeRef(ins.ref);
        bool truth = false;
        if (!node.IsEmpty())
            truth = !(ins.op == kOpNotHasAttr ? node.TestAny(ref, QueryOf(ins))
                                              : node.TestAll(ref, QueryOf(ins)));
        return PushTruth(truth);
    }
    case kOpGroupNode:
    case kOpNotGroupNode:
    case kOpPunctNode:
    case kOpNotPunctNode:
        return PushTruth(TypeTruth(bytecode::StepOf(ins), whole));
    case kOpGlobalEqual:
    case kOpNotGlobalEqual: {
        const bool equal = cur->m_root.GetSentenceAttr(ins.words[0]) == pool.Const(ins.konst);
        return PushTruth(ins.op == kOpGlobalEqual ? equal : !equal);
    }
    case kOpChildCount:
        return PushTruth(At(ins, 0).ChildCount() == ins.words[0]);
    case kOpNotChildCount: {
        const CNodeHandle node = At(ins, 0);
        return PushTruth(!node.IsEmpty() && node.ChildCount() != ins.words[0]);
    }
    case kOpAgreesWith:
    case kOpNotAgreesWith: {
        const bool agrees = At(ins, 0).AgreedBy(At(ins, 1), ins.words[0], ins.words[1]);
        return PushTruth(ins.op == kOpAgreesWith ? agrees : !agrees);
    }
    case kOpIsParticleOf:
    case kOpNotIsParticleOf: {
        const bool particle = At(ins, 0).IsParticleOf(At(ins, 1), runner.SourceAnalyzer());
        return PushTruth(ins.op == kOpIsParticleOf ? particle : !particle);
    }
    default:  // kOpNodeExists
        return PushTruth(!At(ins, 0).IsEmpty());
    }
}

// Pushing, comparing and storing attribute values.
int CRuleInterpreter::TRun::Value(const bytecode::TInstruction& ins) {
    COperandPool& pool = Pool();
    switch (ins.op) {
    case kOpPushCValue:
    case kOpPushConstant:
        return Sound(cur->Push(pool.Const(ins.konst)));
    case kOpPushSynthAttr: {
        const CNodeHandle node = At(ins, 0);
        return Sound(cur->Push(node.IsEmpty() ? CAttrValue()
                                              : node.GetAttr(pool.NodeRef(ins.ref), ins.words[0])));
    }
    case kOpPushStringAttr: {
        const CNodeHandle node = At(ins, 0);
        const CStringDyn name = pool.Const(ins.konst).ToText();
        return Sound(cur->Push(node.IsEmpty()
                                   ? CAttrValue()
                                   : node.GetDictAttr(pool.NodeRef(ins.ref), ins.words[0], name)));
    }
    case kOpPushGlobal:
        return Sound(cur->Push(cur->m_root.GetSentenceAttr(ins.words[0])));
    case kOpPushProdSynth:
        return Sound(
            cur->Push(cur->m_slots[ins.slot].GetAttr(pool.NodeRef(ins.ref), ins.words[0])));
    case kOpCompareEqual:
    case kOpCompareNotEqual: {
        const uint16_t depth = cur->m_depth;
        if (depth >= 2 && cur->m_plain[depth - 1] && cur->m_plain[depth - 2]) {
            // Two plain numbers compare as their numbers.
            const bool equal = cur->m_numbers[depth - 1] == cur->m_numbers[depth - 2];
            cur->m_depth = static_cast<uint16_t>(depth - 2);
            return PushTruth(ins.op == kOpCompareEqual ? equal : !equal);
        }
        CAttrValue top;
        CAttrValue below;
        if (!cur->Pop(top) || !cur->Pop(below))
            return Fail(kBadCode);
        const bool equal = top == below;
        return PushTruth(ins.op == kOpCompareEqual ? equal : !equal);
    }
    case kOpSetSynthAttr: {
        CAttrValue popped;
        if (!cur->Pop(popped))
            return Fail(kBadCode);
        cur->CurrentNode().SetAttr(pool.NodeRef(ins.ref), ins.words[0], popped);
        return kGoOn;
    }
    case kOpSetNodeRefAttr: {
        const uint16_t number = cur->m_root.RegisterNode(cur->m_slots[ins.slot]);
        cur->CurrentNode().SetAttr(pool.NodeRef(ins.ref), ins.words[0],
                                   CAttrValue(static_cast<int32_t>(number)));
        return kGoOn;
    }
    default:  // kOpSetGlobal
        OutputMessage("not yet supported");
        return kGoOn;
    }
}

// Choices among the current node's word readings and their replacement.
int CRuleInterpreter::TRun::WordChoice(const bytecode::TInstruction& ins) {
    COperandPool& pool = Pool();
    const CNodeHandle node = cur->CurrentNode();
    switch (ins.op) {
    case kOpSetAttr:
        node.Disambiguate(pool.NodeRef(ins.ref), QueryOf(ins));
        return kGoOn;
    case kOpExcludeAttr:
        node.ExcludeAttr(pool.NodeRef(ins.ref), QueryOf(ins));
        return kGoOn;
    case kOpSubtractAttr:
        node.ExcludeMorph(pool.NodeRef(ins.ref), QueryOf(ins));
        return kGoOn;
    case kOpGuessAttr:
        node.RaiseScore(pool.NodeRef(ins.ref), QueryOf(ins), ins.words[2]);
        return kGoOn;
    case kOpDisambiguate:
        node.SelectPrimary(pool.NodeRef(ins.ref), runner.TargetAnalyzer());
        return kGoOn;
    default: {  // kOpChangeWord, kOpCombineParticle
        CAttrValue popped;
        if (!cur->Pop(popped))
            return Fail(kBadCode);
        const CNodeRef& ref = pool.NodeRef(ins.ref);
        CStringDyn text = popped.ToText();
        if (ins.op == kOpCombineParticle) {
            // A German separable prefix joins its verb in front (zeigt ...
            // an: anzeigt); a particle of another language follows the verb.
            const CStringDyn word = node.GetAttr(ref, 0).ToText();
            text = runner.SourceAnalyzer().Language() == LangGerman ? text + word : word + text;
        }
        node.CombineParticle(ref, text, runner.SourceAnalyzer(), runner.TargetAnalyzer());
        return kGoOn;
    }
    }
}

// Jumps and the rule bookkeeping inside one block.
int CRuleInterpreter::TRun::Jump(const bytecode::TInstruction& ins) {
    switch (ins.op) {
    case kOpJump:
        pc = ins.target;
        return kGoOn;
    case kOpJumpIfTrue:
    case kOpJumpIfFalse:
        return JumpOnTruth(ins.op, ins.target);
    case kOpBeginRule:
        currentRule = ins.words[0];
        return kGoOn;
    default: {  // kOpPushRuleAllowed
        const bool allowed = ins.words[0] >= firstEligible;
        currentRule = ins.words[0];
        return PushTruth(allowed);
    }
    }
}

// The end of the rules for the current position: the traversal moves on to
// its next position, or the block ends and its caller continues.
int CRuleInterpreter::TRun::Return() {
    firstEligible = 0;
    bool ends = false;
    CTreeCursor& walk = cur->m_walkCursor;
    CTreeCursor& pattern = cur->m_patternCursor;
    switch (code->Kind()) {
    case kRuleSetDepthTraverse:
    case kRuleSetVerbFrame:
        walk.Next();
        if (!walk.Advance()) {
            ends = true;
        } else {
            RestartAt(cur);
            pattern = walk;
            walk.Prev();
        }
        break;
    case kRuleSetRightReduce:
    case kRuleSetReduceSet:
        if (walk.State() != CTreeCursor::kOnNode || cur->m_stopAfterRule) {
            ends = true;
        } else {
            pattern = walk;
            walk.Prev();
            RestartAt(cur);
        }
        break;
    case kRuleSetTopTraverse:
        walk.Next();
        pattern = walk;
        pattern.Next();
        if (pattern.State() != CTreeCursor::kOnNode)
            ends = true;
        else
            RestartAt(cur);
        break;
    default:
        ends = true;
        break;
    }
    if (ends && !EndBlock())
        return kEnded;
    return kGoOn;
}

// A rule applied: the block starts again where its kind says.
int CRuleInterpreter::TRun::Succeed() {
    if (runner.StopAfterSuccess()) {
        Save();
        return kStoppedAfterRule;
    }
    const uint8_t kind = code->Kind();
    if (kind == kRuleSetDepthTraverse || kind == kRuleSetTopTraverse) {
        cur->m_patternCursor = cur->m_walkCursor;
        cur->m_patternCursor.Next();
        firstEligible = static_cast<uint16_t>(currentRule + 1);
        RestartAt(cur);
    } else if (kind == kRuleSetRightReduce) {
        for (CNodeHandle& s : cur->m_slots)
            s.Release();
        if (!cur->m_stopAfterRule) {
            cur->m_patternCursor = cur->m_walkCursor;
            cur->m_patternCursor.Next();
            firstEligible = 0;
            RestartAt(cur);
        } else {
            // A rule set called from a reduce set ends at its first
            // applied rule; the caller starts again from its entry.
            if (!EndBlock())
                return kEnded;
            firstEligible = 0;
            RestartAt(cur);
        }
    }
    return kGoOn;
}

// A call of a named rule set: a new interpreter runs it above this one.
int CRuleInterpreter::TRun::Call(const bytecode::TInstruction& ins) {
    const CStringDyn name = Pool().Const(ins.konst).ToText();
    if (!runner.BreakPoint().IsEmpty() &&
        name.Compare(runner.BreakPoint(), CompareExact) == CompareEqual)
        runner.SetMode(CRuleRunner::kSingleStep);
    firstEligible = 0;
    Save();
    if (cur->m_callDepth + 1 >= kMaxCallDepth) {
        Message("Rule sets call one another too deeply: ", name);
        return Fail(kBadCode);
    }
    std::unique_ptr<CRuleInterpreter> child(new (qzfault::kMayFail) CRuleInterpreter(
        runner.Store(), name, cur, cur->m_walkCursor.Root(), runner.RuleSetCache(),
        runner.LookupCache()));
    if (!child) {
        OutputMessage("Out of memory!");
        runner.SetStatus(qzstatus::kNoMemory);
        return kEnded;
    }
    if (child->Status() != 0) {
        runner.SetStatus(child->Status());
        return kEnded;
    }
    if (code->Kind() == kRuleSetReduceSet) {
        child->m_walkCursor = cur->m_walkCursor;
        child->m_patternCursor = cur->m_walkCursor;
        child->m_patternCursor.Next();
        child->m_stopAfterRule = true;
    }
    EnterChild(std::move(child));
    return kGoOn;
}

// The rules keyed to a word: the runner finds and starts them, leaving the
// interpreter to continue with in the slot.
int CRuleInterpreter::TRun::CallKeyed(const bytecode::TInstruction& ins) {
    Save();
    runner.RunKeyedRules(ins.words[0], slot);
    SwitchTo(slot.get());
    firstEligible = cur->m_firstEligible;
    currentRule = cur->m_currentRule;
    if (!runner.BreakPoint().IsEmpty() &&
        cur->m_name.Compare(runner.BreakPoint(), CompareExact) == CompareEqual)
        runner.SetMode(CRuleRunner::kSingleStep);
    if (cur->m_status != 0)
        runner.SetStatus(cur->m_status);
    if (runner.Status() != 0)
        return kEnded;
    return kGoOn;
}

// Taking nodes out of the tree, putting taken nodes back and moving the
// pattern cursor.
int CRuleInterpreter::TRun::TakeNodes(const bytecode::TInstruction& ins) {
    switch (ins.op) {
    case kOpSetNodeRack:
        cur->m_slots[ins.slot] = cur->m_patternCursor.TakeAt(ins.path[0]);
        return kGoOn;
    case kOpDefAllGroup:
        cur->m_list.clear();
        for (;;) {
            CNodeHandle node = cur->m_patternCursor.TakeAt(ins.path[0]);
            if (node.IsEmpty())
                break;
            cur->m_list.push_back(std::move(node));
        }
        listed += static_cast<uint32_t>(cur->m_list.size());
        return kGoOn;
    case kOpMoveNode:
        return Insert(cur->m_slots[ins.slot]);
    case kOpMoveAllGroup:
        for (const CNodeHandle& node : cur->m_list)
            if (const int result = Insert(node); result != kGoOn)
                return result;
        listed += static_cast<uint32_t>(cur->m_list.size());
        return kGoOn;
    case kOpDelete: {
        const CNodeHandle node = cur->CurrentNode();
        cur->m_patternCursor.Prev();
        CNodeHandle detached = node;
        detached.Detach();
        return kGoOn;
    }
    case kOpDescendInto:
        cur->m_patternCursor.Down();
        return kGoOn;
    default:  // kOpAscendToParent
        cur->m_patternCursor.Up();
        return kGoOn;
    }
}

// New phrase, text, auxiliary and punctuation nodes.
int CRuleInterpreter::TRun::AddNode(const bytecode::TInstruction& ins) {
    switch (ins.op) {
    case kOpAddGroup:
        return Insert(NewPhraseNode(ins.words[0], CNodeHandle()));
    case kOpAddStringNode: {
        CAttrValue popped;
        if (!cur->Pop(popped))
            return Fail(kBadCode);
        return Insert(NewStringNode(popped.ToText()));
    }
    case kOpAddAuxNode:
        return Insert(NewAuxNode(cur->m_root, cur->m_slots[ins.slot], ins.byte));
    default:  // kOpAddPunctuation
        return Insert(NewPunctNode(PunctTypeText(static_cast<int16_t>(ins.words[0]))));
    }
}

// A new word node from the popped text, looked up on the target or the
// source side and narrowed to the instruction's part of speech.
int CRuleInterpreter::TRun::AddWord(const bytecode::TInstruction& ins) {
    CAttrValue popped;
    if (!cur->Pop(popped))
        return Fail(kBadCode);
    const TAttrQuery pofs(kTestPofS, static_cast<uint8_t>(ins.words[0]), CAttrValue(0));
    if (ins.op == kOpAddTargetWord) {
        CNodeWord word = runner.TargetAnalyzer().LookupWord(popped.ToText(), 0, 0);
        word.Disambiguate(CNodeRef(), pofs);
        word.SelectPrimary(CNodeRef(), runner.SourceAnalyzer());
        word.SwapSides();
        return Insert(NewWordNode(word));
    }
    const CNodeHandle node = NewWordNode(runner.SourceAnalyzer().LookupWord(popped.ToText(), 0, 0));
    const bool shallow = Link(node);
    node.Disambiguate(CNodeRef(), pofs);
    node.SelectPrimary(CNodeRef(), runner.TargetAnalyzer());
    return shallow ? kGoOn : Runaway();
}

// Referents between the current node and a slot's node. A node never takes
// itself or one of its ancestors as referent: the referent handle would keep
// the tree above it alive after its release.
int CRuleInterpreter::TRun::Referent(const bytecode::TInstruction& ins) {
    const CNodeHandle& other = cur->m_slots[ins.slot];
    switch (ins.op) {
    case kOpAddReference:
    case kOpSetPrimaryRef: {
        const CNodeHandle node = cur->CurrentNode();
        if (other.IsAncestorOf(node))
            return kGoOn;
        if (ins.op == kOpAddReference)
            node.AddReferent(other);
        else
            node.SetPrimaryNode(other);
        return kGoOn;
    }
    case kOpRemoveRef:
        other.RemoveReferent(cur->CurrentNode());
        return kGoOn;
    default:  // kOpRemoveAllRef
        for (const CNodeHandle& node : cur->m_list)
            other.RemoveReferent(node);
        listed += static_cast<uint32_t>(cur->m_list.size());
        return kGoOn;
    }
}

void CRuleInterpreter::MovePatternTo(const CNodeHandle& node) { m_patternCursor.SetCurrent(node); }

bool CRuleInterpreter::RunClauseInstruction(CRuleRunner& runner,
                                            const bytecode::TInstruction& ins) {
    const CAttrValue& konst = m_code->Operands().Const(ins.konst);
    const bool isText = konst.Kind() == CAttrValue::kText;
    // A key names an item by its preposition text or by its role.
    const CStringDyn keyText = isText ? konst.ToText() : CStringDyn();
    const int32_t keyRole = isText ? 0 : konst.Number();
    auto truth = [&](bool value) { return PushNumber(value ? 1 : 0); };
    CRelClauseHelper* helper = m_relHelper.get();
    CAttrValue popped;

    switch (ins.op) {
    case kOpInitFrame:
        m_relHelper.reset();
        m_relHelper.reset(new (qzfault::kMayFail) CRelClauseHelper(
            CurrentNode(), runner.SourceAnalyzer(), runner.TargetAnalyzer()));
        if (m_relHelper && m_relHelper->Status() != 0)
            m_relHelper.reset();
        return true;
    case kOpFinishFrameRule:
        m_relHelper.reset();
        return true;
    case kOpMake: {
        if (!Pop(popped))
            return false;
        if (helper == nullptr)
            return true;
        const bool text = popped.Kind() == CAttrValue::kText;
        if (helper->FindItem(text ? 0 : popped.Number(), text ? popped.ToText() : CStringDyn(),
                             false)) {
            helper->ChangeRole(keyRole, keyText);
            MovePatternTo(helper->CurrentNode());
        }
        return true;
    }
    case kOpAddObj: {
        if (helper == nullptr)
            return true;
        CAttrValue word;
        CAttrValue determiner;
        if (!Pop(word) || !Pop(determiner))
            return false;
        helper->BuildRelative(keyRole, keyText, determiner.ToText(), word.ToText());
        return true;
    }
    case kOpMatchVerb: {
        if (helper == nullptr)
            return truth(false);
        CNodeRef primary;
        primary.selector = CNodeRef::kSelectPrimary;
        const CNodeHandle& verb = helper->VerbBar();
        CStringDyn text = konst.ToText();
        bool reflexiveHolds = true;
        if (runner.SourceAnalyzer().StripReflexive(text))
            reflexiveHolds = verb.TestAll(primary, TAttrQuery(kTestFeature, 3, CAttrValue(int32_t(7))));
        const CAttrValue prevent = verb.GetAttr(CNodeRef(), clause::kPreventLexical);
        const bool lexicalAllowed = prevent.Kind() == CAttrValue::kText ? true : prevent.Number() == 0;
        const bool sameVerb = verb.TestAll(primary, TAttrQuery(kTestRoot, 3, CAttrValue(text)));
        return truth(reflexiveHolds && lexicalAllowed && sameVerb);
    }
    case kOpChangeVerb: {
        if (helper == nullptr)
            return true;
        CNodeRef primary;
        primary.selector = CNodeRef::kSelectPrimary;
        helper->VerbBar().ChangeTargetWord(primary, konst.ToText(), runner.TargetAnalyzer());
        return true;
    }
    case kOpParticle:
        return truth(helper != nullptr && helper->IsParticleText(konst.ToText()));
    case kOpObj:
    case kOpMatchParticleObject: {
        if (helper == nullptr)
            return truth(false);
        const bool found = helper->FindItem(keyRole, keyText, ins.op == kOpMatchParticleObject);
        if (found)
            MovePatternTo(helper->CurrentNode());
        return truth(found);
    }
    case kOpDeleteObject:
        if (helper == nullptr)
            return true;
        if (helper->FindItem(keyRole, keyText, false))
            helper->RemoveCurrent();
        else if (keyText.Length() > 0 && helper->FindAdverbWord(keyText))
            helper->DetachAdverbWord();
        return true;
    case kOpDeleteParticle:
        if (helper != nullptr)
            helper->DropParticle();
        return true;
    case kOpAddParticle:
        if (helper != nullptr)
            helper->HandleParticles(konst.ToText());
        return true;
    case kOpAdv: {
        const bool found = helper != nullptr && isText && helper->FindAdverbWord(keyText);
        if (found)
            MovePatternTo(helper->AdverbWord());
        return truth(found);
    }
    case kOpMakeAdverb:
        if (!Pop(popped))
            return false;
        if (helper != nullptr && popped.Kind() == CAttrValue::kText && isText &&
            helper->FindAdverbWord(popped.ToText())) {
            helper->SetAdverbTarget(keyText);
            MovePatternTo(helper->AdverbWord());
        }
        return true;
    case kOpGotoVerb:
        if (helper != nullptr)
            MovePatternTo(clause::PrimaryWord(helper->VerbBar()));
        return true;
    default:
        return true;
    }
}
