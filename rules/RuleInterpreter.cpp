#include "rules/RuleInterpreter.h"
#include "core/AllocFault.h"

#include <initializer_list>
#include <new>

#include "core/OutputMessage.h"
#include "core/Status.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/PunctNode.h"
#include "rules/ByteCode.h"
#include "rules/OpcodeTable.h"
#include "rules/LiveCount.h"
#include "rules/RelClauseHelper.h"
#include "rules/RuleCaches.h"
#include "rules/RuleRunner.h"
#include "storage/RuleStore.h"

namespace {

TLiveCount g_count;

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
        if (cache->Contains(m_name, source, target)) {
            CCacheItemRef item = cache->Find(m_name, source, target);
            auto* code = dynamic_cast<CRuleEmitterBase*>(item.Item());
            if (code != nullptr && code->Status() == 0 && code->HasCode()) {
                m_codeRef = item;
                m_code = code;
            }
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
            Message("Ruleset not found: ", m_name);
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

const CAttrValue& CRuleInterpreter::Value(uint16_t i) const {
    static const CAttrValue kEmpty;
    return i < kStackSize ? m_values[i] : kEmpty;
}

const CNodeHandle& CRuleInterpreter::Slot(uint8_t i) const {
    static const CNodeHandle kEmpty;
    return i < kSlotCount ? m_slots[i] : kEmpty;
}

bool CRuleInterpreter::Push(const CAttrValue& value) {
    if (m_depth >= kStackSize)
        return false;
    m_values[m_depth++] = value;
    return true;
}

bool CRuleInterpreter::Pop(CAttrValue& value) {
    if (m_depth == 0)
        return false;
    value = m_values[--m_depth];
    m_values[m_depth] = CAttrValue();
    return true;
}

CNodeHandle CRuleInterpreter::CurrentNode() const { return m_patternCursor.Current(); }

CNodeHandle CRuleInterpreter::NodeAt(const bytecode::TInstruction& ins, int which) const {
    return m_patternCursor.NodeAt(ins.path[which]);
}

int CRuleInterpreter::Execute(CRuleRunner& runner, std::unique_ptr<CRuleInterpreter>& slot) {
    if (!slot) {
        runner.SetStatus(kUnsupported);
        return kEnded;
    }
    if (runner.Status() != 0 || slot->m_code == nullptr)
        return kEnded;

    CRuleInterpreter* cur = slot.get();
    CCacheItemRef hold = cur->m_codeRef;  // the loop's own reference to the code
    CRuleEmitterBase* code = cur->m_code;
    uint16_t pc = cur->m_pc;
    uint16_t firstEligible = cur->m_firstEligible;
    uint16_t currentRule = cur->m_currentRule;
    uint32_t count = 0;
    // The nodes group instructions took out, put back or unlinked in this
    // call, and the nodes below inserted ones checked for depth: one such
    // instruction walks a whole row or subtree, so a run that keeps growing
    // one is bounded by this as its instructions are by count.
    uint32_t listed = 0;
    bool executed = false;

    auto save = [&] {
        cur->m_pc = pc;
        cur->m_firstEligible = firstEligible;
        cur->m_currentRule = currentRule;
        cur->m_steps = count;
    };
    auto fail = [&](int16_t status) {
        save();
        runner.SetStatus(status);
        return kEnded;
    };
    auto switchTo = [&](CRuleInterpreter* next) {
        cur = next;
        hold = cur->m_codeRef;
        code = cur->m_code;
        pc = cur->m_pc;
    };
    auto modeAfterRestart = [&] {
        if (runner.Mode() == CRuleRunner::kToRestart)
            runner.SetMode(CRuleRunner::kSingleStep);
    };
    auto restartAt = [&](CRuleInterpreter* in) {
        pc = in->m_code->EntryOffset();
        in->m_depth = 0;
        modeAfterRestart();
    };
    // The current interpreter's block has ended: continue with its caller
    // (true), or stop the loop when it has none (false).
    auto endBlock = [&]() -> bool {
        if (runner.Mode() == CRuleRunner::kToRestart || runner.Mode() == CRuleRunner::kToBlockEnd)
            runner.SetMode(CRuleRunner::kSingleStep);
        if (!cur->m_parent) {
            save();
            return false;
        }
        std::unique_ptr<CRuleInterpreter> parent = std::move(cur->m_parent);
        slot = std::move(parent);  // frees the ended interpreter
        switchTo(slot.get());
        firstEligible = 0;
        return true;
    };
    auto pushTruth = [&](bool truth) { return cur->Push(CAttrValue(static_cast<int32_t>(truth ? 1 : 0))); };
    auto enterChild = [&](std::unique_ptr<CRuleInterpreter> child) {
        child->SetParent(std::move(slot));
        slot = std::move(child);
        switchTo(slot.get());
        firstEligible = cur->m_firstEligible;
        currentRule = cur->m_currentRule;
    };

    // A run that never finishes, by its step count, by nesting the tree
    // without end or by moving ever longer rows, ends with the step-limit
    // status.
    auto runaway = [&] {
        OutputMessage("Engine could not finish translation of sentence");
        return fail(kStepLimitReached);
    };
    // Links the node at the pattern cursor; false when that leaves the tree
    // deeper than rules may nest it.
    auto insert = [&](const CNodeHandle& node) {
        cur->m_patternCursor.Insert(node);
        return !TooDeep(node, listed);
    };

    for (;;) {
        if (count >= kStepLimit)
            return runaway();
        ++count;
        if ((count & 0x5FF) == 0)
            runner.ReportProgress();
        if (runner.Mode() == CRuleRunner::kSingleStep && runner.DebugLevel() == 2 && executed) {
            save();
            return kSuspended;
        }
        executed = true;

        bytecode::TInstruction ins;
        if (bytecode::Decode(code->Code(), code->CodeLength(), pc, ins) != bytecode::kDecoded)
            return fail(kBadCode);
        pc = ins.next;
        COperandPool& pool = code->Operands();
        const uint8_t kind = code->Kind();
        auto query = [&] {
            return TAttrQuery(ins.words[0], static_cast<uint8_t>(ins.words[1] & 0xFF),
                              pool.Const(ins.konst));
        };
        CAttrValue popped;
        bool sound = true;
        bool shallow = true;

        switch (ins.op) {
        // Node tests.
        case kOpHasAttr:
        case kOpIsAttr: {
            const CNodeHandle node = cur->NodeAt(ins, 0);
            const CNodeRef ref = pool.NodeRef(ins.ref);
            sound = pushTruth(ins.op == kOpHasAttr ? node.TestAny(ref, query())
                                                   : node.TestAll(ref, query()));
            break;
        }
        case kOpNotHasAttr:
        case kOpNotIsAttr: {
            const CNodeHandle node = cur->NodeAt(ins, 0);
            const CNodeRef ref = pool.NodeRef(ins.ref);
            bool truth = false;
            if (!node.IsEmpty())
                truth = !(ins.op == kOpNotHasAttr ? node.TestAny(ref, query())
                                                  : node.TestAll(ref, query()));
            sound = pushTruth(truth);
            break;
        }
        case kOpGroupNode:
        case kOpNotGroupNode:
        case kOpPunctNode:
        case kOpNotPunctNode: {
            const CNodeHandle node = cur->NodeAt(ins, 0).Resolve(pool.NodeRef(ins.ref).path);
            bool truth = false;
            if (!node.IsEmpty()) {
                const bool group = ins.op == kOpGroupNode || ins.op == kOpNotGroupNode;
                const uint16_t type = group ? node.NodeType() : node.PunctType();
                const bool negated = ins.op == kOpNotGroupNode || ins.op == kOpNotPunctNode;
                truth = negated ? type != ins.words[0] : type == ins.words[0];
            }
            sound = pushTruth(truth);
            break;
        }
        case kOpGlobalEqual:
        case kOpNotGlobalEqual: {
            const bool equal = cur->m_root.GetSentenceAttr(ins.words[0]) == pool.Const(ins.konst);
            sound = pushTruth(ins.op == kOpGlobalEqual ? equal : !equal);
            break;
        }
        case kOpChildCount: {
            sound = pushTruth(cur->NodeAt(ins, 0).ChildCount() == ins.words[0]);
            break;
        }
        case kOpNotChildCount: {
            const CNodeHandle node = cur->NodeAt(ins, 0);
            sound = pushTruth(!node.IsEmpty() && node.ChildCount() != ins.words[0]);
            break;
        }
        case kOpAgreesWith:
        case kOpNotAgreesWith: {
            const bool agrees =
                cur->NodeAt(ins, 0).AgreedBy(cur->NodeAt(ins, 1), ins.words[0], ins.words[1]);
            sound = pushTruth(ins.op == kOpAgreesWith ? agrees : !agrees);
            break;
        }
        case kOpIsParticleOf:
        case kOpNotIsParticleOf: {
            const bool particle =
                cur->NodeAt(ins, 0).IsParticleOf(cur->NodeAt(ins, 1), runner.SourceAnalyzer());
            sound = pushTruth(ins.op == kOpIsParticleOf ? particle : !particle);
            break;
        }
        case kOpNodeExists:
            sound = pushTruth(!cur->NodeAt(ins, 0).IsEmpty());
            break;

        // Values.
        case kOpPushCValue:
        case kOpPushConstant:
            sound = cur->Push(pool.Const(ins.konst));
            break;
        case kOpPushSynthAttr: {
            const CNodeHandle node = cur->NodeAt(ins, 0);
            sound = cur->Push(node.IsEmpty() ? CAttrValue()
                                             : node.GetAttr(pool.NodeRef(ins.ref), ins.words[0]));
            break;
        }
        case kOpPushStringAttr: {
            const CNodeHandle node = cur->NodeAt(ins, 0);
            const CStringDyn name = pool.Const(ins.konst).ToText();
            sound = cur->Push(node.IsEmpty()
                                  ? CAttrValue()
                                  : node.GetDictAttr(pool.NodeRef(ins.ref), ins.words[0], name));
            break;
        }
        case kOpPushGlobal:
            sound = cur->Push(cur->m_root.GetSentenceAttr(ins.words[0]));
            break;
        case kOpPushProdSynth:
            sound = cur->Push(cur->m_slots[ins.slot].GetAttr(pool.NodeRef(ins.ref), ins.words[0]));
            break;
        case kOpCompareEqual:
        case kOpCompareNotEqual: {
            CAttrValue top;
            CAttrValue below;
            sound = cur->Pop(top) && cur->Pop(below);
            if (sound) {
                const bool equal = top == below;
                sound = pushTruth(ins.op == kOpCompareEqual ? equal : !equal);
            }
            break;
        }
        case kOpSetSynthAttr:
            sound = cur->Pop(popped);
            if (sound)
                cur->CurrentNode().SetAttr(pool.NodeRef(ins.ref), ins.words[0], popped);
            break;
        case kOpSetNodeRefAttr: {
            const uint16_t number = cur->m_root.RegisterNode(cur->m_slots[ins.slot]);
            cur->CurrentNode().SetAttr(pool.NodeRef(ins.ref), ins.words[0],
                                       CAttrValue(static_cast<int32_t>(number)));
            break;
        }
        case kOpSetGlobal:
            OutputMessage("not yet supported");
            break;

        // Word choices.
        case kOpSetAttr:
            cur->CurrentNode().Disambiguate(pool.NodeRef(ins.ref), query());
            break;
        case kOpExcludeAttr:
            cur->CurrentNode().ExcludeAttr(pool.NodeRef(ins.ref), query());
            break;
        case kOpSubtractAttr:
            cur->CurrentNode().ExcludeMorph(pool.NodeRef(ins.ref), query());
            break;
        case kOpGuessAttr:
            cur->CurrentNode().RaiseScore(pool.NodeRef(ins.ref), query(), ins.words[2]);
            break;
        case kOpDisambiguate:
            cur->CurrentNode().SelectPrimary(pool.NodeRef(ins.ref), runner.TargetAnalyzer());
            break;
        case kOpChangeWord:
        case kOpCombineParticle: {
            sound = cur->Pop(popped);
            if (!sound)
                break;
            const CNodeHandle node = cur->CurrentNode();
            const CNodeRef ref = pool.NodeRef(ins.ref);
            CStringDyn text = popped.ToText();
            if (ins.op == kOpCombineParticle)
                text = node.GetAttr(ref, 0).ToText() + text;
            node.CombineParticle(ref, text, runner.SourceAnalyzer(), runner.TargetAnalyzer());
            break;
        }

        // Control.
        case kOpJump:
            pc = ins.target;
            break;
        case kOpJumpIfTrue:
        case kOpJumpIfFalse:
            sound = cur->Pop(popped);
            // Only the number field counts, whatever the kind: a text is false.
            if (sound && (popped.Number() != 0) == (ins.op == kOpJumpIfTrue))
                pc = ins.target;
            break;
        case kOpBeginRule:
            currentRule = ins.words[0];
            break;
        case kOpPushRuleAllowed:
            sound = pushTruth(ins.words[0] >= firstEligible);
            currentRule = ins.words[0];
            break;
        case kOpReturn: {
            firstEligible = 0;
            bool ends = false;
            CTreeCursor& walk = cur->m_walkCursor;
            CTreeCursor& pattern = cur->m_patternCursor;
            switch (kind) {
            case kRuleSetDepthTraverse:
            case kRuleSetVerbFrame:
                walk.Next();
                if (!walk.Advance()) {
                    ends = true;
                } else {
                    restartAt(cur);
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
                    restartAt(cur);
                }
                break;
            case kRuleSetTopTraverse:
                walk.Next();
                pattern = walk;
                pattern.Next();
                if (pattern.State() != CTreeCursor::kOnNode)
                    ends = true;
                else
                    restartAt(cur);
                break;
            default:
                ends = true;
                break;
            }
            if (ends && !endBlock())
                return kEnded;
            break;
        }
        case kOpRuleSucceed:
            if (runner.StopAfterSuccess()) {
                save();
                return kStoppedAfterRule;
            }
            if (kind == kRuleSetDepthTraverse || kind == kRuleSetTopTraverse) {
                cur->m_patternCursor = cur->m_walkCursor;
                cur->m_patternCursor.Next();
                firstEligible = static_cast<uint16_t>(currentRule + 1);
                restartAt(cur);
            } else if (kind == kRuleSetRightReduce) {
                for (CNodeHandle& s : cur->m_slots)
                    s.Release();
                if (!cur->m_stopAfterRule) {
                    cur->m_patternCursor = cur->m_walkCursor;
                    cur->m_patternCursor.Next();
                    firstEligible = 0;
                    restartAt(cur);
                } else {
                    // A rule set called from a reduce set ends at its first
                    // applied rule; the caller starts again from its entry.
                    if (!endBlock())
                        return kEnded;
                    firstEligible = 0;
                    restartAt(cur);
                }
            }
            break;
        case kOpCall: {
            const CStringDyn name = pool.Const(ins.konst).ToText();
            if (!runner.BreakPoint().IsEmpty() &&
                name.Compare(runner.BreakPoint(), CompareExact) == CompareEqual)
                runner.SetMode(CRuleRunner::kSingleStep);
            firstEligible = 0;
            save();
            if (cur->m_callDepth + 1 >= kMaxCallDepth) {
                Message("Rule sets call one another too deeply: ", name);
                return fail(kBadCode);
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
            if (kind == kRuleSetReduceSet) {
                child->m_walkCursor = cur->m_walkCursor;
                child->m_patternCursor = cur->m_walkCursor;
                child->m_patternCursor.Next();
                child->m_stopAfterRule = true;
            }
            enterChild(std::move(child));
            break;
        }
        case kOpCallKeyedRules: {
            save();
            runner.RunKeyedRules(ins.words[0], slot);
            switchTo(slot.get());
            firstEligible = cur->m_firstEligible;
            currentRule = cur->m_currentRule;
            if (!runner.BreakPoint().IsEmpty() &&
                cur->m_name.Compare(runner.BreakPoint(), CompareExact) == CompareEqual)
                runner.SetMode(CRuleRunner::kSingleStep);
            if (cur->m_status != 0)
                runner.SetStatus(cur->m_status);
            if (runner.Status() != 0)
                return kEnded;
            break;
        }

        // Taking nodes out and putting nodes in.
        case kOpSetNodeRack:
            cur->m_slots[ins.slot] = cur->m_patternCursor.TakeAt(ins.path[0]);
            break;
        case kOpDefAllGroup:
            cur->m_list.clear();
            for (;;) {
                CNodeHandle node = cur->m_patternCursor.TakeAt(ins.path[0]);
                if (node.IsEmpty())
                    break;
                cur->m_list.push_back(std::move(node));
            }
            listed += static_cast<uint32_t>(cur->m_list.size());
            break;
        case kOpMoveNode:
            shallow = insert(cur->m_slots[ins.slot]);
            break;
        case kOpMoveAllGroup:
            for (const CNodeHandle& node : cur->m_list)
                if (!(shallow = insert(node)))
                    break;
            listed += static_cast<uint32_t>(cur->m_list.size());
            break;
        case kOpAddGroup:
            shallow = insert(NewPhraseNode(ins.words[0], CNodeHandle()));
            break;
        case kOpAddStringNode:
            sound = cur->Pop(popped);
            if (sound)
                shallow = insert(NewStringNode(popped.ToText()));
            break;
        case kOpAddAuxNode:
            shallow = insert(NewAuxNode(cur->m_root, cur->m_slots[ins.slot], ins.byte));
            break;
        case kOpAddTargetWord: {
            sound = cur->Pop(popped);
            if (!sound)
                break;
            CNodeWord word = runner.TargetAnalyzer().LookupWord(popped.ToText(), 0, 0);
            word.Disambiguate(CNodeRef(), TAttrQuery(kTestPofS, static_cast<uint8_t>(ins.words[0]),
                                                     CAttrValue(0)));
            word.SelectPrimary(CNodeRef(), runner.SourceAnalyzer());
            word.SwapSides();
            shallow = insert(NewWordNode(word));
            break;
        }
        case kOpAddSourceWord: {
            sound = cur->Pop(popped);
            if (!sound)
                break;
            const CNodeHandle node =
                NewWordNode(runner.SourceAnalyzer().LookupWord(popped.ToText(), 0, 0));
            shallow = insert(node);
            node.Disambiguate(CNodeRef(), TAttrQuery(kTestPofS, static_cast<uint8_t>(ins.words[0]),
                                                     CAttrValue(0)));
            node.SelectPrimary(CNodeRef(), runner.TargetAnalyzer());
            break;
        }
        case kOpDelete: {
            const CNodeHandle node = cur->CurrentNode();
            cur->m_patternCursor.Prev();
            CNodeHandle detached = node;
            detached.Detach();
            break;
        }
        case kOpDescendInto:
            cur->m_patternCursor.Down();
            break;
        case kOpAscendToParent:
            cur->m_patternCursor.Up();
            break;

        // Referents.
        // A node never takes itself or one of its ancestors as referent: the
        // referent handle would keep the tree above it alive after its release.
        case kOpAddReference: {
            const CNodeHandle node = cur->CurrentNode();
            if (!cur->m_slots[ins.slot].IsAncestorOf(node))
                node.AddReferent(cur->m_slots[ins.slot]);
            break;
        }
        case kOpSetPrimaryRef: {
            const CNodeHandle node = cur->CurrentNode();
            if (!cur->m_slots[ins.slot].IsAncestorOf(node))
                node.SetPrimaryNode(cur->m_slots[ins.slot]);
            break;
        }
        case kOpRemoveRef:
            cur->m_slots[ins.slot].RemoveReferent(cur->CurrentNode());
            break;
        case kOpRemoveAllRef:
            for (const CNodeHandle& node : cur->m_list)
                cur->m_slots[ins.slot].RemoveReferent(node);
            listed += static_cast<uint32_t>(cur->m_list.size());
            break;

        // The relative-clause helper.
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
            sound = cur->RunClauseInstruction(runner, ins);
            break;
        case kOpRemoveReferenced:
            break;

        case kOpAddPunctuation:
            shallow = insert(NewPunctNode(PunctTypeText(static_cast<int16_t>(ins.words[0]))));
            break;
        case kOpCallIntrinsic:
            runner.CallIntrinsic(ins.words[0], cur->CurrentNode());
            break;

        default:
            return fail(kBadCode);
        }
        if (!sound)
            return fail(kBadCode);
        if (!shallow || listed >= kStepLimit)
            return runaway();
    }
}

void CRuleInterpreter::MovePatternTo(const CNodeHandle& node) { m_patternCursor.SetCurrent(node); }

bool CRuleInterpreter::RunClauseInstruction(CRuleRunner& runner,
                                            const bytecode::TInstruction& ins) {
    const CAttrValue konst = m_code->Operands().Const(ins.konst);
    const bool isText = konst.Kind() == CAttrValue::kText;
    // A key names an item by its preposition text or by its role.
    const CStringDyn keyText = isText ? konst.ToText() : CStringDyn();
    const int32_t keyRole = isText ? 0 : konst.Number();
    auto truth = [&](bool value) { return Push(CAttrValue(static_cast<int32_t>(value ? 1 : 0))); };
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
