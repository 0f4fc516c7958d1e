#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/StringDyn.h"
#include "core/TextReader.h"
#include "rules/RuleEmitter.h"

// The emitter of traversal rule sets (kinds 12 to 14) when the compiler's
// listing switch is on. It writes a listing of the rule set and of its own
// decisions to "debug.out" in the application folder, and compiles the
// patterns of a block of rules (at most 32 patterns) into one decision tree:
// every test is made once and both of its outcomes lead on, identical
// sub-trees are shared, and a rule's production is reached as soon as the
// first pattern still open is satisfied, so rule order is kept. When the code
// overflows, the block is halved and the trees are written again.
class CRuleDebugEmitter : public CRuleEmitter {
public:
    // The most patterns one tree decides between.
    static constexpr uint16_t kMaxBlock = 32;
    static constexpr uint16_t kMemoChains = 5003;

    // Creates "debug.out"; without it ("oops" is reported) EmitBlock fails.
    explicit CRuleDebugEmitter(uint16_t& patternFailures);
    ~CRuleDebugEmitter() override;

    void EmitBlock(CIntermediateRuleSet& rules) override;

    // One pattern of one rule, with the tests still to be decided: the
    // pattern's tests followed by the tests they imply.
    struct TWorkEntry {
        uint16_t rule = 0;
        CTupleSet tests;
    };
    using TEntryList = std::vector<TWorkEntry>;

    static TWorkEntry MakeEntry(uint16_t rule, const CTupleSet& pattern);
    // The test to branch on: the one that decides the most entries, a test
    // and its negation weighted by how cheap a jump on them is; a tuple
    // without opcode when there is none.
    static CTuple ChooseBranchTest(const TEntryList& list);
    // The entries that can still match once the test has held, with the
    // test and what it implies taken off.
    static TEntryList ApplyTest(const TEntryList& list, const CTuple& test);

private:
    struct TMemo {
        TEntryList list;
        uint16_t label = 0;
    };

    void Line(const CStringDyn& text);
    void EmitTree(TEntryList list, const CStringDyn& exit);
    void EmitBranch(const TEntryList& list, uint16_t label, bool defineLabel,
                    const CStringDyn& exit);
    bool NeedsExistenceChecks(uint16_t rule) const;
    void EmitExistenceChecks(uint16_t rule, const CStringDyn& label);
    static uint16_t MemoHash(const TEntryList& list);
    uint16_t MemoFind(const TEntryList& list) const;
    void MemoStore(const TEntryList& list, uint16_t label);

    std::unique_ptr<CTextReader> m_listing;
    uint16_t m_branch = 100;
    std::vector<std::vector<TMemo>> m_memo;
    CIntermediateRuleSet* m_rules = nullptr;
};
