/*
 * Runs one compiled record against a fixed sentence, with stand-alone answers in place of a real
 * rules store. RunRecord builds the store and the tree, lets the runner prepare rule set "main",
 * then executes single steps until the run ends or the step limit is reached. Whatever rule set
 * the code asks for on the way, the store returns the same record, so a record can call itself.
 * The functions are inline so that several targets can include the header.
 */
#pragma once
// Shared pieces of the rule fuzz targets: a rules store answering every rule
// set with one record, a small sentence tree, and a bounded run of a record
// over it.
#include <cstddef>
#include <cstdint>

#include "core/BlockDyn.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "rules/RuleEmitterBase.h"
#include "rules/RuleRunner.h"
#include "storage/RuleStore.h"

namespace qzfuzz {


// A rules store that answers every rule set with one record.
class CFuzzStore : public CRuleStore {
public:
    explicit CFuzzStore(const CBlockDyn& record) : CRuleStore(1000, 1001), m_record(record) {}
    int32_t ChangeCount() override { return 0; }
    int32_t AddRuleGroup(CStringDyn, CStringDyn) override { return 0; }
    int32_t DeleteRuleGroup(CStringDyn) override { return 0; }
    CStringDyn FirstRuleGroup() override { return {}; }
    CStringDyn NextRuleGroup(CStringDyn) override { return {}; }
    CStringDyn RuleGroupText(CStringDyn) override { return {}; }
    bool HasRuleGroup(CStringDyn) override { return false; }
    // Accepts any name, so a call to a name made up of arbitrary bytes still reaches the record.
    // CodeState and AllCompiled agree with it by reporting compiled code throughout.
    bool HasRuleSet(CStringDyn) override { return true; }
    CStringDyn RuleSetSource(CStringDyn) override { return {}; }
    int32_t SetRuleSetSource(CStringDyn, CStringDyn) override { return 0; }
    CStringDyn RuleSetGroup(CStringDyn) override { return {}; }
    int32_t UnlockRuleSet(CStringDyn) override { return 0; }
    int32_t LockRuleSet(CStringDyn) override { return 0; }
    CStringDyn FirstRuleSet(CStringDyn) override { return {}; }
    CStringDyn NextRuleSet(CStringDyn, CStringDyn) override { return {}; }
    int32_t AddRuleSet(CStringDyn, CStringDyn, CStringDyn, int16_t) override { return 0; }
    int32_t AddRuleSetLocked(CStringDyn, CStringDyn, CStringDyn, int16_t) override { return 0; }
    int16_t DeleteRuleSet(CStringDyn) override { return 0; }
    int32_t CompileRuleSet(CStringDyn, uint8_t) override { return 0; }
    int32_t CompileSource(CStringDyn, CStringDyn, int32_t) override { return 0; }
    CStringDyn CompileMessage() override { return {}; }
    uint16_t CompileErrorPosition() override { return 0; }
    uint16_t CodeState(CStringDyn) override { return RuleCodePlain; }
    int32_t DeleteCode(CStringDyn) override { return 0; }
    bool AllCompiled() override { return true; }
    // The name is ignored. Calls can therefore nest or repeat without an end of their own, and the
    // limit in RunRecord has to stop them.
    CBlockDyn RuleSetCode(CStringDyn) override { return m_record; }
    int32_t RuleSetKind(CStringDyn) override { return 0; }
    int32_t SetRuleSetKind(CStringDyn, int16_t) override { return 0; }
    int32_t UpdateRuleSet(CStringDyn, CStringDyn, CStringDyn, int16_t) override { return 0; }
    CStringDyn FirstKeyList() override { return {}; }
    CStringDyn NextKeyList(CStringDyn) override { return {}; }
    CStringDyn FirstKeyListOfGroup(CStringDyn) override { return {}; }
    CStringDyn NextKeyListOfGroup(CStringDyn, CStringDyn) override { return {}; }
    CStringDyn FirstKeyListWith(CStringDyn) override { return {}; }
    CStringDyn NextKeyListWith(CStringDyn, CStringDyn) override { return {}; }
    CStringDyn FirstKeyListItem(CStringDyn) override { return {}; }
    CStringDyn NextKeyListItem(CStringDyn, CStringDyn) override { return {}; }
    // Every literal names the rule sets of stages 1 and 4 "k".
    CNumberedStringArray KeyList(CStringDyn) override {
        CNumberedStringArray list;
        // The name "k" needs no entry elsewhere, as HasRuleSet and RuleSetCode answer for any
        // name.
        list.Add(TNumberedString("k", 1));
        list.Add(TNumberedString("k", 4));
        return list;
    }
    int16_t KeyListItemNumber(CStringDyn, CStringDyn) override { return 0; }
    int16_t AddKeyListItem(CStringDyn, CStringDyn, int16_t) override { return 0; }
    int16_t RemoveKeyListItem(CStringDyn, CStringDyn) override { return 0; }
    int32_t RemoveFromAllKeyLists(CStringDyn) override { return 0; }
    CStringDyn NewKeyListName() override { return {}; }
    bool IsOpen() override { return true; }
    // Matches the editing methods above, which return 0 and change nothing.
    bool IsModifiable() override { return false; }

private:
    CBlockDyn m_record;
};

inline CNodeHandle Word(const char* text) {
    CNodeWord word;
    // The numbers 1000 and 1001 are the same pair that CFuzzStore hands to its base.
    word.SetLiteral(CStringDyn(text), 1, 0, CStringDyn(text), 1000, 1001);
    return NewWordNode(word);
}

// The tree is a start boundary, "the", a phrase of "red" and "house", a full stop and an end
// boundary, so a record meets words, a phrase, punctuation and boundaries at two depths.
inline CNodeHandle Sentence() {
    CNodeHandle root = NewRootNode();
    root.AppendChild(NewBoundaryNode(true));
    root.AppendChild(Word("the"));
    CNodeHandle phrase = NewPhraseNode(100, CNodeHandle());
    // The phrase joins the root while still empty; its words are added afterwards through the same
    // handle.
    root.AppendChild(phrase);
    phrase.AppendChild(Word("red"));
    phrase.AppendChild(Word("house"));
    // Has to follow both appends, because LastChild must be "house" by now.
    phrase.SetPrimaryNode(phrase.LastChild());
    root.AppendChild(NewPunctNode("."));
    root.AppendChild(NewBoundaryNode(false));
    return root;
}


// Runs the record as rule set "main" (and every rule set it calls) over the
// sentence, one instruction per step, for a bounded number of steps.
inline void RunRecord(const CBlockDyn& record) {
    // Store and tree are declared before the runner, so they are destroyed after it and the
    // pointer passed to Prepare stays valid for the runner's whole life.
    CFuzzStore store(record);
    CNodeHandle root = Sentence();
    CRuleRunner runner(2, CWordAnalyzerRef(), CWordAnalyzerRef(), CTranslationRecord(), nullptr,
                       nullptr);
    // A record that cannot be prepared is an ordinary outcome for arbitrary input, so the run just
    // ends.
    if (!runner.Prepare(&store, "main", root, false))
        return;
    // The limit ends records that loop. Asking for the status text before each step tries it in
    // every state the run passes through.
    for (int step = 0; step < 4000; ++step) {
        (void)runner.StatusText();
        // kSuspended means the step is done and more remains; any other result ends the loop.
        // Finish follows in both cases, also when the limit cut the run short.
        if (runner.Execute(CRuleRunner::kSingleStep) != CRuleInterpreter::kSuspended)
            break;
    }
    (void)runner.Finish();
}

}  // namespace qzfuzz
