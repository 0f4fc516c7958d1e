/*
 * Drives a chain of rule interpreters over one sentence tree. Prepare checks its arguments, works
 * out the step limit and puts the first interpreter into item 0; Execute runs that item, and
 * Finish passes the referents to the record. These calls must come in that order, because each one
 * tests the state the one before it leaves behind. RunKeyedRules lengthens the chain and
 * CallIntrinsic changes node attributes and the referent table during the same run. SetStatus
 * keeps the first error, and any error stops a further Execute.
 */
#include "rules/RuleRunner.h"
#include "core/AllocFault.h"

#include <new>

#include "core/DynArray.h"
#include "core/OutputMessage.h"
#include "core/Status.h"
#include "core/WordRecord.h"
#include "langmods/GenerationVocabulary.h"
#include "rules/LiveCount.h"
#include "rules/PhraseStage.h"
#include "rules/RuleCaches.h"
#include "rules/RuleListing.h"
#include "storage/RuleStore.h"

namespace {

thread_local TLiveCount g_count; // each thread counts its own

// The text of a stack entry with its truth in words for numbers 0 and 1.
CStringDyn ValueText(const CAttrValue& value) {
    CStringDyn text = value.ToText();
    // The kind is tested before the number, so a flag number of 0 or 1 gets no truth word.
    if (value.Kind() == CAttrValue::kNumber && value.Number() == 0)
        text.Append(" (False)");
    else if (value.Kind() == CAttrValue::kNumber && value.Number() == 1)
        text.Append(" (True)");
    return text;
}

}  // namespace

uint32_t CRuleRunner::LiveCount() { return g_count.live; }
uint32_t CRuleRunner::TotalCount() { return g_count.total; }
uint32_t CRuleRunner::MaxLiveCount() { return g_count.maxLive; }

// The referent table starts from the record's start referents, so the procedures can find
// antecedents that were known before this run.
CRuleRunner::CRuleRunner(uint8_t debugLevel, const CWordAnalyzerRef& sourceAnalyzer,
                         const CWordAnalyzerRef& targetAnalyzer, const CTranslationRecord& record,
                         CRuleSetCacheBase* ruleSetCache, CLookupCacheBase* lookupCache,
                         TRuleProgress progress, int32_t progressArg)
    : m_sourceAnalyzer(sourceAnalyzer),
      m_targetAnalyzer(targetAnalyzer),
      m_debugLevel(debugLevel),
      m_record(record),
      m_referents(record.StartReferents()),
      m_ruleSetCache(ruleSetCache),
      m_lookupCache(lookupCache),
      m_progress(progress),
      m_progressArg(progressArg) {
    // Counted on the constructing thread, while the destructor counts down on the thread it runs
    // on. The live count balances only when both are the same thread.
    g_count.Up();
}

CRuleRunner::~CRuleRunner() {
    // Each item's interpreter owns the callers above it, so the whole chain
    // goes with it, also while a run is suspended inside a called rule set.
    m_table.reset();
    g_count.Down();
}

void CRuleRunner::Reserve(uint16_t n) {
    if (m_capacity >= n)
        return;
    // Two spare items are added, so Reserve(1) gives a capacity of 3. The sum needs 32 bits: 65534
    // + 2 is 65536, which no longer fits the 16-bit capacity and is handled below like a failed
    // allocation.
    const uint32_t room = static_cast<uint32_t>(n) + 2;
    std::unique_ptr<TItem[]> items;
    if (room <= 0xFFFF)
        items.reset(new (qzfault::kMayFail) TItem[room]);
    if (!items) {
        // Assigned directly, so it replaces an earlier status that SetStatus would have kept. The
        // old items are dropped too, and Prepare recognises the failure by the null table.
        m_status = qzstatus::kNoMemory;
        m_table.reset();
        m_capacity = 0;
        m_count = 0;
        return;
    }
    // Ownership of each interpreter moves to the new table, so the old one can be released without
    // ending a run.
    for (uint16_t i = 0; i < m_count; ++i) {
        items[i].flag = m_table[i].flag;
        items[i].root = m_table[i].root;
        items[i].interpreter = std::move(m_table[i].interpreter);
    }
    m_table = std::move(items);
    m_capacity = static_cast<uint16_t>(room);
}

namespace {

// The nodes of the tree below the root, counted up to the cap.
uint32_t CountNodes(const CNodeHandle& root, uint32_t cap) {
    // Walks the tree in preorder without recursion, so a deep tree costs no call stack. After a
    // leaf it climbs until some ancestor has a next sibling, and it stops at the root so that the
    // root's own siblings stay out. The root is not counted: children A and C, with B below A,
    // give 3.
    uint32_t count = 0;
    CNodeHandle at = root.FirstChild();
    while (!at.IsEmpty() && count < cap) {
        ++count;
        CNodeHandle down = at.FirstChild();
        if (!down.IsEmpty()) {
            at = down;
            continue;
        }
        while (!at.IsEmpty() && !(at == root)) {
            CNodeHandle next = at.NextSibling();
            if (!next.IsEmpty()) {
                at = next;
                break;
            }
            at = at.Parent();
        }
        if (at.IsEmpty() || at == root) break;
    }
    return count;
}

} // namespace

bool CRuleRunner::Prepare(const CScanTokenList& sourceTokens, CRuleStore* store,
                          const CStringDyn& name, const CNodeHandle& root,
                          bool stopAfterSuccess) {
    m_root = root;
    // A successful preparation leaves kIdle and nothing sets it back, so a runner prepares one run
    // only. A failed one stays idle, but its status remains and blocks Execute until it is
    // cleared.
    if (store == nullptr || name.IsEmpty() || root.IsEmpty() || m_state != kIdle) {
        SetStatus(kBadPreparation);
        return false;
    }
    m_store = store;
    m_stopAfterSuccess = stopAfterSuccess;
    // The limit stays inside 32 bits however large the tree.
    constexpr uint32_t kMostNodes =
        (0xFFFFFFFFu - CRuleInterpreter::kStepLimit) / CRuleInterpreter::kStepsPerNode;
    m_stepLimit = CRuleInterpreter::kStepLimit +
                  CRuleInterpreter::kStepsPerNode * CountNodes(root, kMostNodes);
    Reserve(1);
    if (!m_table)
        return false;
    // Built in a local pointer first, so a failure leaves item 0 and the state untouched.
    std::unique_ptr<CRuleInterpreter> interpreter(new (qzfault::kMayFail) CRuleInterpreter(
        store, name, nullptr, root, m_ruleSetCache, m_lookupCache));
    if (!interpreter) {
        SetStatus(qzstatus::kNoMemory);
        return false;
    }
    if (interpreter->Status() != 0) {
        SetStatus(interpreter->Status());
        return false;
    }
    m_table[0].flag = 0;
    m_table[0].root = root;
    m_table[0].interpreter = std::move(interpreter);
    m_currentIndex = 0;
    m_count = 1;
    m_sourceTokens = sourceTokens;
    m_state = kReady;
    return true;
}

int CRuleRunner::Execute(int32_t mode) {
    // kEnded is also the answer when nothing could run. The state then stays as it was, which is
    // how Finish can tell an unstarted run from a completed one.
    if (m_status != 0 || m_state != kReady || !m_table || m_currentIndex >= m_count ||
        !m_table[m_currentIndex].interpreter)
        return CRuleInterpreter::kEnded;
    m_mode = mode;
    // The owning pointer itself is passed, not the bare interpreter, so the front of the chain can
    // be exchanged during the run.
    const int result = CRuleInterpreter::Execute(*this, m_table[m_currentIndex].interpreter);
    // Any other result leaves the state at kReady, so a suspended run can be continued by calling
    // Execute again.
    if (result == CRuleInterpreter::kStoppedAfterRule || result == CRuleInterpreter::kEnded)
        m_state = kFinished;
    return result;
}

bool CRuleRunner::Finish() {
    if (m_state != kFinished)
        return false;
    // The state moves on even after an error; only the handing over of the referents depends on a
    // zero status.
    m_state = kDone;
    if (m_status == 0 && m_record.MakeUnique())
        m_record.SetEndReferents(m_referents);
    return true;
}

bool CRuleRunner::Run(const CScanTokenList& sourceTokens, CRuleStore* store,
                      const CStringDyn& name, const CNodeHandle& root, bool stopAfterSuccess) {
    if (!Prepare(sourceTokens, store, name, root, stopAfterSuccess))
        return false;
    const int result = Execute(m_mode);
    // A run that ended cleanly hands its referents to the record as well as
    // one stopped after an applied rule.
    if (result != CRuleInterpreter::kStoppedAfterRule && result != CRuleInterpreter::kEnded)
        return false;
    // Finish returns true for a run that failed as well, so the status has to be tested
    // separately.
    return Finish() && m_status == 0;
}

const CRuleInterpreter* CRuleRunner::Interpreter() const {
    if (!m_table || m_currentIndex >= m_count)
        return nullptr;
    return m_table[m_currentIndex].interpreter.get();
}

CStringDyn CRuleRunner::StatusText() const {
    // Tested before the status, so a failed preparation, which stays idle, reads "At Start" and
    // not "Finished".
    if (m_state == kIdle)
        return "At Start";
    if (m_status != 0 || m_state != kReady)
        return "Finished";
    const CRuleInterpreter* in = Interpreter();
    if (in == nullptr || in->Code() == nullptr)
        return "Error";
    CStringDyn text("Ruleset: ");
    text.Append(in->Name());
    text.Append("        Rule #");
    text.Append(CStringDyn(in->CurrentRule()));
    // Entry 1 is shown ahead of the instruction and entry 0 behind it. The depth tests keep both
    // indexes inside the stack.
    if (in->Depth() >= 2) {
        text.Append("          Stack: ");
        text.Append(ValueText(in->Value(1)));
    }
    text.AppendChar('\n');
    text.Append(ListRule(*in->Code(), in->Pc()));
    if (in->Depth() >= 1) {
        text.Append("      ");
        text.Append(ValueText(in->Value(0)));
    }
    return text;
}

// Collects the literals of the tree, looks up the key list of each, keeps the names filed under
// this stage and puts one interpreter per name in front of the slot. The slot keeps its old chain
// behind them.
void CRuleRunner::RunKeyedRules(uint16_t stage, std::unique_ptr<CRuleInterpreter>& slot) {
    // Stage 6 is the phrase matching over the sentence's phrase patterns,
    // which runs without rule sets.
    constexpr uint16_t kLexicalStage = 6;
    constexpr uint16_t kFinalStage = 4;
    if (stage == kLexicalStage) {
        // This stage leaves the slot alone, and a false result is recorded as lack of memory.
        if (m_table && m_count != 0 &&
            !RunPhraseStage(m_table[0].root, m_sourceTokens, m_sourceAnalyzer.Language()))
            SetStatus(qzstatus::kNoMemory);
        return;
    }
    if (m_store == nullptr)
        return;
    CStringList names(true);
    CStringList literals(true);
    CNodeRef side;
    // Side 1 is the target side, so the final stage collects its literals there; other stages use
    // the default side.
    if (stage == kFinalStage)
        side.side = 1;
    m_root.CollectLiterals(literals, side);

    const int32_t source = m_sourceAnalyzer.Language();
    const int32_t target = m_targetAnalyzer.Language();
    // The store's change count stamps the cached key lists, so lists read before a change can be
    // recognised as stale.
    const uint32_t stamp = static_cast<uint32_t>(m_store->ChangeCount());
    for (uint16_t i = 0; i < literals.Count(); ++i) {
        const CStringDyn text = literals.GetAt(i);
        CNumberedStringArray list;
        if (m_lookupCache != nullptr) {
            // Has to come before Contains, or a list from before a store change could be found and
            // used.
            m_lookupCache->ClearIfStale(stamp, source, target);
            if (m_lookupCache->Contains(text, source, target)) {
                list = m_lookupCache->Find(text, source, target);
            } else {
                list = m_store->KeyList(text);
                (void)m_store->TakeError();
                m_lookupCache->Add(text, list, source, target, stamp);
            }
        } else {
            list = m_store->KeyList(text);
            (void)m_store->TakeError();
        }
        for (uint32_t k = 0; k < list.GetCount(); ++k)
            if (list.At(k).number == static_cast<int16_t>(stage))
                names.Add(list.At(k).text);
    }

    for (uint16_t i = 0; i < names.Count(); ++i) {
        // Tested before every addition, since each name makes the chain one longer. Interpreters
        // added before the limit was met stay in the slot.
        if (slot && slot->CallDepth() + 1 >= CRuleInterpreter::kMaxCallDepth) {
            OutputMessage("Rule sets call one another too deeply");
            SetStatus(CRuleInterpreter::kBadCode);
            return;
        }
        std::unique_ptr<CRuleInterpreter> interpreter(new (qzfault::kMayFail) CRuleInterpreter(
            m_store, names.GetAt(i), nullptr, m_root, m_ruleSetCache, m_lookupCache));
        if (!interpreter) {
            SetStatus(qzstatus::kNoMemory);
            return;
        }
        // A rule set that cannot be set up is left out and the remaining names are still tried,
        // though the recorded status will stop a later Execute.
        if (interpreter->Status() != 0) {
            SetStatus(interpreter->Status());
            continue;
        }
        // The old front must move into the new interpreter before the slot is overwritten, or the
        // whole chain would be destroyed. With names A and B and a slot holding S, the result is
        // B, then A, then S.
        interpreter->SetParent(std::move(slot));
        slot = std::move(interpreter);
    }
}

namespace {

// Built-in procedure numbers.
enum : uint16_t {
    kInflectWord = 300,
    kInflectVerb = 301,
    kClassifyNP = 302,
    kCheckAntecedent = 303,
    kCheckVerbAntecedent = 304,
};

// Node attributes the procedures read and write.
constexpr uint16_t kTenseAttr = gen::kTense;
constexpr uint16_t kNumberAttr = gen::kNumber;
constexpr uint16_t kMoodAttr = gen::kMood;
constexpr uint16_t kPerfectAttr = gen::kPerfect;
constexpr uint16_t kPersonAttr = gen::kPerson;
constexpr uint16_t kCaseAttr = gen::kCase;
constexpr uint16_t kGenderAttr = gen::kGender;
enum : uint16_t {
    // First of six consecutive attributes, 34 to 39, which CallIntrinsic reads in a loop.
    kFirstSingularAttr = 34,
    kWordRecordAttr = 45,
    kHumanAttr = 46,
    // First of four consecutive attributes, 47 to 50, which SetAntecedent writes in a loop.
    kAntecedentPersonAttr = 47,
};

// A text value reads as 0, which kCheckAntecedent treats as a field still to be filled.
int16_t AttrNumber(const CNodeHandle& node, uint16_t id) {
    const CAttrValue value = node.GetAttr(CNodeRef(), id);
    return value.Kind() == CAttrValue::kText ? int16_t(0) : static_cast<int16_t>(value.Number());
}

CAgreementKey KeyOf(const CNodeHandle& node) {
    return CAgreementKey(AttrNumber(node, kPersonAttr), AttrNumber(node, kNumberAttr),
                         AttrNumber(node, kGenderAttr), AttrNumber(node, kHumanAttr));
}

// Writes the key into the antecedent attributes, target side.
void SetAntecedent(const CNodeHandle& node, const CAgreementKey& key) {
    CNodeRef target;
    target.side = 1;
    // The order decides the attribute: person goes to 47, number to 48, gender to 49 and the human
    // flag to 50.
    const int16_t values[] = {key.Person, key.Number, key.Gender, key.HumanFlag};
    for (uint16_t i = 0; i < 4; ++i)
        node.SetAttr(target, static_cast<uint16_t>(kAntecedentPersonAttr + i),
                     CAttrValue(int32_t(values[i])));
}

// The values the user fixed for the word overrule what the rules chose.
void SetFixedAttributes(const CNodeHandle& node, const CWordRecord& record) {
    CNodeRef ref;
    ref.side = 1;
    ref.selector = CNodeRef::kSelectPrimary;
    const struct {
        bool fixed;
        uint16_t value;
        uint16_t attr;
    } fields[] = {
        {record.IsTenseFixed(), record.TgtTense(), kTenseAttr},
        {record.IsNumberFixed(), record.TgtNumber(), kNumberAttr},
        {record.IsPersonFixed(), record.TgtPerson(), kPersonAttr},
        {record.IsCaseFixed(), record.TgtCase(), kCaseAttr},
        {record.IsPerfectFixed(), record.TgtPerfect(), kPerfectAttr},
        {record.IsMoodFixed(), record.TgtMood(), kMoodAttr},
    };
    // A field that is not fixed leaves the node's attribute as it was, while a fixed value of 0 is
    // written like any other.
    for (const auto& f : fields)
        if (f.fixed)
            node.SetAttr(ref, f.attr, CAttrValue(int32_t(f.value)));
}

} // namespace

void CRuleRunner::CallIntrinsic(uint16_t procedure, const CNodeHandle& node) {
    // The attribute counts word records from 1, so 5 means record 4. With 0 or less a
    // default-constructed record is used.
    const int32_t index = AttrNumber(node, kWordRecordAttr);
    const CWordRecord record = index > 0 ? m_record.WordRecord(index - 1) : CWordRecord();
    switch (procedure) {
    case kInflectWord:
        // Written before the inflection call so that the analyzer sees the fixed values on the
        // node.
        SetFixedAttributes(node, record);
        m_targetAnalyzer.InflectWord(node, m_root, m_sourceAnalyzer);
        break;
    case kInflectVerb:
        SetFixedAttributes(node, record);
        m_targetAnalyzer.InflectVerb(node, m_root, m_sourceAnalyzer);
        break;
    case kClassifyNP: {
        CNodeRef primary;
        primary.selector = CNodeRef::kSelectPrimary;
        // Only a node that passes this test is filed, under the key of its own attributes. The two
        // antecedent checks below search the same table.
        if (node.TestAll(primary, TAttrQuery(kTestPofS, 1, CAttrValue(int32_t(0)))))
            m_referents.Store(KeyOf(node), node);
        break;
    }
    case kCheckAntecedent: {
        CAgreementKey key = KeyOf(node);
        const CNodeHandle antecedent = m_referents.Find(key);
        // Values the node already has win, and only zero fields are taken from the antecedent:
        // person 3 with number 0, and an antecedent with number 1, gives person 3 and number 1.
        if (key.Person == 0)
            key.Person = AttrNumber(antecedent, kPersonAttr);
        if (key.Number == 0)
            key.Number = AttrNumber(antecedent, kNumberAttr);
        if (key.Gender == 0)
            key.Gender = AttrNumber(antecedent, kGenderAttr);
        if (key.HumanFlag == 0)
            key.HumanFlag = AttrNumber(antecedent, kHumanAttr);
        SetAntecedent(node, key);
        // The verb check runs as well. If it finds an antecedent it overwrites all four attributes
        // just written; otherwise they stand.
        [[fallthrough]];
    }
    case kCheckVerbAntecedent: {
        bool persons[6];
        for (uint16_t i = 0; i < 6; ++i)
            persons[i] = AttrNumber(node, static_cast<uint16_t>(kFirstSingularAttr + i)) != 0;
        const CNodeHandle antecedent = m_referents.FindLatestOf(
            persons[0], persons[1], persons[2], persons[3], persons[4], persons[5]);
        if (!antecedent.IsEmpty())
            SetAntecedent(node, KeyOf(antecedent));
        break;
    }
    default:
        break;
    }
}
