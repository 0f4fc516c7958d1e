/*
 * Writes a traversal rule set as a decision tree and logs its decisions in a text listing.
 * EmitBlock flattens the rules into one entry per pattern, cuts the entries into blocks and passes
 * each block to EmitTree. That picks a test through ChooseBranchTest, narrows the entries for both
 * outcomes with ApplyTest, and recurses through EmitBranch, which jumps to code already written
 * when the memo holds an equal list. The branch counter, the memo and the status are shared by the
 * whole recursion; a nonzero status makes EmitBlock start again with smaller blocks.
 */
#include "rules/RuleDebugEmitter.h"

#include "core/BlockDyn.h"
#include "core/FileSystem.h"
#include "core/OutputMessage.h"
#include "rules/OpcodeTable.h"

namespace {

// Being nonzero, this status keeps the compiler from adopting the emitter, so a listing that
// cannot be opened fails the build.
constexpr int16_t kNoListing = 1;

// Tests whose jump is cheap when they fail: their negation weighs more.
bool IsNegatedTest(uint8_t op) {
    // The range test relies on the opcode table keeping these negated tests next to each other; a
    // negated opcode placed outside the range has to be named here.
    return op == kOpNotHasAttr || op == kOpNotIsAttr || (op >= kOpNotGroupNode && op <= kOpNotSynthEquals);
}

bool Holds(const CTupleSet& tests, const CTuple& test) {
    for (uint16_t i = 0; i < tests.Count(); ++i)
        if (tests.At(i) == test) return true;
    return false;
}

bool ConflictsWithAny(const CTupleSet& tests, const CTuple& test) {
    for (uint16_t i = 0; i < tests.Count(); ++i)
        if (test.ConflictsWith(tests.At(i))) return true;
    return false;
}

// Every tuple of the set that is not equal to one of the others.
CTupleSet Without(const CTupleSet& tests, const CTupleSet& gone) {
    CTupleSet kept;
    for (uint16_t i = 0; i < tests.Count(); ++i) {
        const CTuple tuple = tests.At(i);
        if (!Holds(gone, tuple)) kept.Append(tuple);
    }
    return kept;
}

CStringDyn Number(uint32_t n) {
    return CStringDyn(int32_t(n));
}

} // namespace

CRuleDebugEmitter::CRuleDebugEmitter(uint16_t& patternFailures) : CRuleEmitter(patternFailures) {
    // A failed open is only reported here; EmitBlock is what turns it into an error status.
    m_listing = CreateTextFile(kDirApp, "debug.out", 't');
    if (!m_listing) OutputMessage("oops");
}

CRuleDebugEmitter::~CRuleDebugEmitter() = default;

void CRuleDebugEmitter::Line(const CStringDyn& text) {
    if (m_listing) m_listing->WriteLine(text);
}

// Adds to a pattern the tests that its own tests imply, so that ChooseBranchTest and ApplyTest can
// see matches and conflicts the pattern does not spell out.
CRuleDebugEmitter::TWorkEntry CRuleDebugEmitter::MakeEntry(uint16_t rule, const CTupleSet& pattern) {
    CTupleSet implied;
    for (uint16_t i = 0; i < pattern.Count(); ++i) {
        CTupleSet closure;
        closure.Closure(pattern.At(i));
        for (uint16_t k = 0; k < closure.Count(); ++k) implied.AddUnique(closure.At(k));
    }
    TWorkEntry entry;
    entry.rule = rule;
    entry.tests = pattern;
    entry.tests.AppendAll(implied);
    return entry;
}

void CRuleDebugEmitter::EmitBlock(CIntermediateRuleSet& rules) {
    m_rules = &rules;
    if (!m_listing) {
        OutputMessage("debug output file not found");
        m_status = kNoListing;
        return;
    }
    COperandPool& pool = m_operands;
    TEntryList work;
    for (uint16_t n = 0; n < rules.Count(); ++n) {
        Line("Rule #" + Number(n));
        const CTupleSetList& patterns = rules.Rule(n).patterns;
        for (uint16_t k = 0; k < patterns.Count(); ++k) {
            const CTupleSet pattern = patterns.At(k);
            // The work list keeps the plain patterns. Implied tests are added to a copy for each
            // block, so a restart begins from the same input.
            work.push_back(TWorkEntry{n, pattern});
            Line("    Pattern #" + Number(k));
            for (uint16_t i = 0; i < pattern.Count(); ++i) {
                const CTuple tuple = pattern.At(i);
                Line("        " + tuple.Path().ToText() + "." + tuple.Text(pool));
            }
        }
    }

    // With no patterns at all the size is 0: the block loop does not run, and the outer loop ends
    // after one pass.
    size_t blockSize = work.size() < kMaxBlock ? work.size() : kMaxBlock;
    for (;;) {
        // Label numbers run on through the blocks of one attempt, because the blocks share one set
        // of label names. Starting above 0 leaves 0 free for MemoFind to mean that nothing was
        // found.
        m_branch = 100;
        for (size_t start = 0; start < work.size(); start += blockSize) {
            TEntryList list;
            for (size_t i = start; i < start + blockSize && i < work.size(); ++i)
                list.push_back(MakeEntry(work[i].rule, work[i].tests));
            const CStringDyn exit = "BreakOut_" + Number(uint32_t(start));
            EmitTree(list, exit);
            // Remembered code leaves through its own block's exit label, so a later block must not
            // jump into it.
            m_memo.clear();
            if (m_status != 0) break;
            // A block that finds no rule lands here and runs on into the next block, or into the
            // failure return after the last one.
            DefineLabel(exit);
            Line("Finished Block from " + Number(uint32_t(start)) + " to " +
                 Number(uint32_t(start + blockSize)));
        }
        Line("    Return -- Failure");
        EmitByte(kOpReturn);
        // Productions are written once per rule, after the return, so that several patterns of a
        // rule can jump to the same code.
        for (uint16_t n = 0; n < rules.Count(); ++n) {
            DefineLabel("Rule_Production_" + Number(n));
            EmitSlotSetup(rules.Rule(n).patterns, rules.Rule(n).production);
            EmitTupleSet(rules.Rule(n).production);
            EmitByte(kOpRuleSucceed);
        }
        if (m_status == 0 || blockSize <= 1) break;
        const CStringDyn stars('*', 60);
        Line(stars);
        Line("Failure!!!   restarting");
        Line(stars);
        // A block size of 5 is retried as 2 and then as 1; a failure at 1 is final.
        blockSize /= 2;
        Reset();
        m_memo.clear();
        m_status = 0;
    }
    if (m_status != 0) Line("Failed Completely!!!");
    m_listing.reset();
    m_memo.clear();
    CBlockDyn::FreePools();
}

// The list is taken by value because satisfied entries are erased from it below, while the
// caller's list must stay unchanged.
void CRuleDebugEmitter::EmitTree(TEntryList list, const CStringDyn& exit) {
    for (;;) {
        CStringDyn rules("{");
        for (size_t i = 0; i < list.size(); ++i) {
            // Patterns of one rule stand next to each other, so comparing with the previous entry
            // is enough: entries of rules 0, 0 and 2 are listed as {0, 2}.
            if (i > 0 && list[i].rule == list[i - 1].rule) continue;
            if (i > 0) rules.Append(", ");
            rules.Append(Number(list[i].rule));
        }
        Line(rules + "}");
        if (list.empty() || m_status != 0) {
            Line("    Block Failed -- Jump to end of block");
            EmitJump(kOpJump, exit);
            return;
        }
        if (list.front().tests.Count() != 0) break;
        // The first pattern still open is satisfied: its rule applies unless
        // it is not eligible, then the others are decided.
        const uint16_t rule = list.front().rule;
        CStringDyn skip;
        // NeedsExistenceChecks must agree with EmitExistenceChecks on which nodes count, since the
        // skip label is made and defined only when it answers true.
        if (NeedsExistenceChecks(rule)) {
            skip = "Skip_Success_" + Number(m_branch++);
            EmitExistenceChecks(rule, skip);
            Line("    Existence Checks in Place.  Rule: " + Number(rule));
        }
        Line("    Successful rule:" + Number(rule));
        const CStringDyn production = "Rule_Production_" + Number(rule);
        // A right-reduce set jumps straight to the production; the other kinds first ask at run
        // time whether the rule is allowed.
        if (Kind() == kRuleSetRightReduce) {
            EmitJump(kOpJump, production);
            if (!skip.IsEmpty()) DefineLabel(skip);
            return;
        }
        EmitByte(kOpPushRuleAllowed);
        EmitWord(rule);
        EmitJump(kOpJumpIfTrue, production);
        // Only this entry goes. When the rule is not allowed, the run falls through to the code
        // for the remaining entries, and a failed existence check is sent to the same place.
        list.erase(list.begin());
        if (!skip.IsEmpty()) DefineLabel(skip);
    }

    const CTuple test = ChooseBranchTest(list);
    if (test.Opcode() == 0) return;
    const uint16_t k = m_branch;
    // Each test takes two numbers, k for the branch where it fails and k + 1 for the one where it
    // holds. If the first test takes 100 and 101, the next one starts at 102 or later.
    m_branch = uint16_t(m_branch + 2);
    Line("    if (!" + test.Path().ToText() + "." + test.Text(m_operands) + ") then goto " +
         "PatternBranch_" + Number(k));
    EmitTuple(test, true, 0, false);
    EmitJump(kOpJumpIfFalse, "PatternBranch_" + Number(k));

    EmitBranch(ApplyTest(list, test), uint16_t(k + 1), true, exit);

    Line("PatternBranch_" + Number(k) + ":");
    DefineLabel("PatternBranch_" + Number(k));
    CTuple negated = test;
    negated.Negate();
    // The label for this branch was defined just above, as the failed test needs it as a jump
    // target; EmitBranch is therefore told not to define it again.
    EmitBranch(ApplyTest(list, negated), k, false, exit);
}

void CRuleDebugEmitter::EmitBranch(const TEntryList& list, uint16_t label, bool defineLabel,
                                   const CStringDyn& exit) {
    // Equal lists lead to equal decisions, so a jump replaces a second copy of the subtree and
    // keeps the code from growing with each path that reaches it.
    const uint16_t found = MemoFind(list);
    if (found != 0) {
        const CStringDyn target = "PatternBranch_" + Number(found);
        EmitJump(kOpJump, target);
        Line("Jump to " + target);
        return;
    }
    if (list.empty()) {
        Line("    Block Failed -- Jump to end of block");
        EmitJump(kOpJump, exit);
        return;
    }
    if (defineLabel) {
        const CStringDyn name = "PatternBranch_" + Number(label);
        DefineLabel(name);
        Line(name + ":");
    }
    // By now the label is defined on either path, so a later jump to it has a target.
    MemoStore(list, label);
    EmitTree(list, exit);
}

// Scores each distinct test by how many entries it or its negation would settle or rule out. An
// entry counts once per question, even if it holds the test twice. On a tie the earliest candidate
// wins, and starting from -1 lets a test with score 0 be chosen.
CTuple CRuleDebugEmitter::ChooseBranchTest(const TEntryList& list) {
    CTupleSet candidates;
    for (const TWorkEntry& entry : list)
        for (uint16_t i = 0; i < entry.tests.Count(); ++i) candidates.AddUnique(entry.tests.At(i));
    CTuple best;
    int bestScore = -1;
    for (uint16_t c = 0; c < candidates.Count(); ++c) {
        const CTuple test = candidates.At(c);
        CTuple negated = test;
        negated.Negate();
        // A plain test weighs 1 and its negation 3; for a negated test the weights swap. A plain
        // test held by three entries, with its negation held by a fourth, gets 3 + 3 = 6 before
        // conflicts are added.
        const int weight = IsNegatedTest(test.Opcode()) ? 3 : 1;
        const int negatedWeight = IsNegatedTest(test.Opcode()) ? 1 : 3;
        int score = 0;
        for (const TWorkEntry& entry : list) {
            if (Holds(entry.tests, test)) score += weight;
            if (ConflictsWithAny(entry.tests, test)) score += weight;
            if (Holds(entry.tests, negated)) score += negatedWeight;
            if (ConflictsWithAny(entry.tests, negated)) score += negatedWeight;
        }
        if (score > bestScore) {
            bestScore = score;
            best = test;
        }
    }
    return best;
}

// Gives the entries still possible once the test is known to hold. Conflicting entries drop out,
// and the others lose the tests that are now settled. The order is kept, so earlier rules are
// still decided first, and an entry left without tests counts as satisfied when it reaches the
// front.
CRuleDebugEmitter::TEntryList CRuleDebugEmitter::ApplyTest(const TEntryList& list,
                                                           const CTuple& test) {
    TEntryList narrowed;
    // The closure holds the test itself first.
    CTupleSet settled;
    settled.Closure(test);
    for (const TWorkEntry& entry : list) {
        if (ConflictsWithAny(entry.tests, test)) continue;
        narrowed.push_back(TWorkEntry{entry.rule, Without(entry.tests, settled)});
    }
    return narrowed;
}

namespace {

// A top-level node after the first whose existence no test of a child of
// it establishes: the tree may have decided its tests without looking at it.
bool NeedsExistenceCheck(const CTupleSet& pattern, const CPatternPath& path) {
    if (path.Count() != 1 || path.Step(0) == 1) return false;
    for (uint16_t j = 0; j < pattern.Count(); ++j) {
        const CPatternPath other = pattern.At(j).Path();
        // A test at path 2 1 shows that node 2 exists, so a test at path 2 in the same pattern
        // needs no check of its own.
        if (other.Count() >= 2 && other.Step(0) == path.Step(0)) return false;
    }
    return true;
}

} // namespace

bool CRuleDebugEmitter::NeedsExistenceChecks(uint16_t rule) const {
    if (m_rules == nullptr) return false;
    const CTupleSetList& patterns = m_rules->Rule(rule).patterns;
    for (uint16_t p = 0; p < patterns.Count(); ++p) {
        const CTupleSet pattern = patterns.At(p);
        for (uint16_t i = 0; i < pattern.Count(); ++i)
            if (NeedsExistenceCheck(pattern, pattern.At(i).Path())) return true;
    }
    return false;
}

void CRuleDebugEmitter::EmitExistenceChecks(uint16_t rule, const CStringDyn& label) {
    if (m_rules == nullptr) return;
    const CTupleSetList& patterns = m_rules->Rule(rule).patterns;
    // Several tests can sit on one node, so nodes already covered are remembered and each is
    // checked once.
    std::vector<uint8_t> checked;
    for (uint16_t p = 0; p < patterns.Count(); ++p) {
        const CTupleSet pattern = patterns.At(p);
        for (uint16_t i = 0; i < pattern.Count(); ++i) {
            const CPatternPath path = pattern.At(i).Path();
            if (!NeedsExistenceCheck(pattern, path)) continue;
            bool seen = false;
            for (uint8_t c : checked) seen = seen || c == path.Step(0);
            if (seen) continue;
            checked.push_back(path.Step(0));
            EmitByte(kOpNodeExists);
            EmitByte(1);
            EmitByte(path.Step(0));
            // The first missing node leaves for the label, so the production is reached only when
            // all the checked nodes exist.
            EmitJump(kOpJumpIfFalse, label);
        }
    }
}

uint16_t CRuleDebugEmitter::MemoHash(const TEntryList& list) {
    // The sum wraps at 16 bits: 33 entries start from 67287 - 65536 = 1751. Different lists may
    // share a hash, which is why MemoFind compares the entries themselves.
    uint16_t hash = uint16_t(list.size() * 2039);
    for (const TWorkEntry& entry : list) hash = uint16_t(hash + entry.tests.Hash() + entry.rule);
    return hash;
}

uint16_t CRuleDebugEmitter::MemoFind(const TEntryList& list) const {
    // The chains are created by the first MemoStore after a clear; until then there is nothing to
    // index.
    if (m_memo.empty()) return 0;
    for (const TMemo& memo : m_memo[MemoHash(list) % kMemoChains]) {
        if (memo.list.size() != list.size()) continue;
        bool equal = true;
        for (size_t i = 0; i < list.size() && equal; ++i)
            equal = memo.list[i].rule == list[i].rule && memo.list[i].tests == list[i].tests;
        if (equal) return memo.label;
    }
    return 0;
}

void CRuleDebugEmitter::MemoStore(const TEntryList& list, uint16_t label) {
    if (m_memo.empty()) m_memo.resize(kMemoChains);
    std::vector<TMemo>& chain = m_memo[MemoHash(list) % kMemoChains];
    chain.insert(chain.begin(), TMemo{list, label});
}
