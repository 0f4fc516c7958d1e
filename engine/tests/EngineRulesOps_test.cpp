// The engine's rules operations over a real rules file of a session's
// direction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Str16.h"
#include "core/Status.h"
#include "engine/EngineCaches.h"
#include "engine/TransEngine.h"
#include "engine/TranslationOptions.h"
#include "lang/LanguageTable.h"
#include "rules/OpcodeTable.h"
#include "rules/tests/RuleAssembler.h"
#include "rules/tests/RuleTestBed.h"
#include "storage/RulesFile.h"

namespace {

CStr16 W(const char* text) { return Str16FromStrDyn(CStringDyn(text)); }
std::string S(const CStr16& text) { return StrDynFromStr16(text).c_str(); }

class CNoOrderDirectory : public CLexiconDirectoryBase {
public:
    CIntPairArray DefaultDictionaryOrder(int32_t, int32_t) const override {
        return CIntPairArray();
    }
};

class CRulesEngine : public CTransEngine {
public:
    CRulesEngine() { m_directory = std::make_unique<CNoOrderDirectory>(); }
    void AddDirection(int32_t source, int32_t target, CTranslationProcedure* options) {
        CPairResources resources;
        resources.options = options;
        m_pairs.Add({source, target, resources});
        if (m_pairs.GetCount() == 1)
            m_defaultResources = resources;
    }
};

// A rules file whose rule-set writes fail with a given code.
class CRefusingRulesFile : public CRulesFile {
public:
    using CRulesFile::CRulesFile;
    int32_t AddRuleSet(CStringDyn, CStringDyn, CStringDyn, int16_t) override {
        return SetError(m_code);
    }
    int16_t m_code = 0;
};

class CStoreProcedure : public CTranslationProcedure {
public:
    explicit CStoreProcedure(CRuleStore* store) : m_store(store) {}
    CRuleStore* RuleStore() const override { return m_store; }

private:
    CRuleStore* m_store;
};

class EngineRulesOpsTest : public RuleRunTest {
protected:
    void SetUp() override {
        RuleRunTest::SetUp();
        m_options = std::make_unique<CTranslationOptions>(LangEnglish, LangSpanish, &m_ruleSets,
                                                          &m_lookups2);
        ASSERT_EQ(m_options->Status(), 0);
        m_engine.AddDirection(9, 10, m_options.get());
        m_engine.AddDirection(10, 9, &m_noRules);
        m_session = m_engine.OpenSession();
    }
    void TearDown() override {
        m_options.reset();
        RuleRunTest::TearDown();
    }

    CRuleSetCache m_ruleSets;
    CLookupCache m_lookups2;
    std::unique_ptr<CTranslationOptions> m_options;
    CTranslationProcedure m_noRules;
    CRulesEngine m_engine;
    int32_t m_session = -1;
};

TEST_F(EngineRulesOpsTest, GroupsAndRuleSetsThroughTheSession) {
    CRulesEngine& e = m_engine;
    const int32_t s = m_session;
    ASSERT_EQ(e.AddRuleGroup(s, W("Nouns")), 0);
    EXPECT_EQ(e.RuleGroupExists(s, W("Nouns")), 1);
    EXPECT_EQ(e.RuleGroupExists(s, W("Verbs")), 0);

    // Walking the groups: an empty name gives the first, the last gives "".
    std::vector<std::string> groups;
    for (CStr16 g = e.NextRuleGroup(s, W("")); !g.IsEmpty(); g = e.NextRuleGroup(s, g))
        groups.push_back(S(g));
    EXPECT_EQ(groups, (std::vector<std::string>{"G", "Nouns"}));
    EXPECT_EQ(S(e.FirstRuleGroup(s)), "G");

    ASSERT_EQ(e.SaveRuleSet(s, W("Nouns"), W("plural"), W("source one"), 12), 0);
    EXPECT_EQ(e.RuleSetExists(s, W("plural")), 1);
    EXPECT_EQ(S(e.RuleSetText(s, W("plural"))), "source one");
    EXPECT_EQ(S(e.RuleSetGroup(s, W("plural"))), "Nouns");
    EXPECT_EQ(e.RuleSetKind(s, W("plural")), 12);
    EXPECT_EQ(S(e.FirstRuleSet(s, W("Nouns"))), "plural");
    EXPECT_EQ(S(e.NextRuleSet(s, W("Nouns"), W("plural"))), "");
    EXPECT_EQ(e.ChangeRuleSet(s, W("Other"), W("plural"), W("source two"), 13), 0);
    EXPECT_EQ(S(e.RuleSetGroup(s, W("plural"))), "Nouns"); // the group stays
    EXPECT_EQ(e.RuleSetKind(s, W("plural")), 13);
    EXPECT_EQ(e.TakeError(s), 0);
    EXPECT_EQ(e.DeleteRuleSet(s, W("plural")), 0);
    EXPECT_EQ(e.RuleSetExists(s, W("plural")), 0);
}

TEST_F(EngineRulesOpsTest, CompilingAndCodeState) {
    CRuleAssembler a(kRuleSetProcedure);
    a.Op(kOpReturn);
    AddRuleSet("main", a.Record()); // through the fixture's own store: compiled
    CRulesEngine& e = m_engine;
    const int32_t s = m_session;
    EXPECT_EQ(e.CompileRuleSet(s, W("main"), 0), 0);
    EXPECT_EQ(e.RuleSetCodeState(s, W("main")), 101);
    EXPECT_EQ(e.AllRuleSetsCompiled(s), 1);
    // Rewriting the text drops the code.
    EXPECT_EQ(e.SetRuleSetText(s, W("main"), W("source of main")), 0);
    EXPECT_EQ(e.RuleSetCodeState(s, W("main")), 100);
    EXPECT_EQ(e.AllRuleSetsCompiled(s), 0);
    // A source the compiler refuses: -1, with the message and its line.
    EXPECT_EQ(e.CompileRuleText(s, W("main"), W("nothing known"), 0), -1);
    EXPECT_FALSE(S(e.CompileMessage(s)).empty());
    EXPECT_GE(e.CompileErrorLine(s), 0);
}

TEST_F(EngineRulesOpsTest, KeyLists) {
    CRulesEngine& e = m_engine;
    const int32_t s = m_session;
    ASSERT_EQ(e.SaveRuleSet(s, W("G"), W("r1"), W("x"), 10), 0);
    const std::string list = S(e.NewKeyListName(s));
    EXPECT_EQ(list.rfind("_key#", 0), 0u);
    ASSERT_EQ(e.AddKeyListEntry(s, W("r1"), W(list.c_str()), 7), 0);
    EXPECT_EQ(S(e.FirstKeyList(s)), list);
    EXPECT_EQ(S(e.FirstKeyListEntry(s, W(list.c_str()))), "r1");
    EXPECT_EQ(e.KeyListEntryNumber(s, W("r1"), W(list.c_str())), 7);
    EXPECT_EQ(S(e.FirstKeyListOfRuleSet(s, W("r1"))), list);
    EXPECT_EQ(S(e.FirstKeyListForGroup(s, W("G"))), list);
    EXPECT_EQ(e.RemoveFromKeyLists(s, W("r1")), 0);
    EXPECT_EQ(S(e.FirstKeyList(s)), ""); // a list left empty is gone
}

TEST_F(EngineRulesOpsTest, FailureAnswersAndErrors) {
    CRulesEngine& e = m_engine;
    // Invalid sessions: the failure answer, no error anywhere.
    for (int32_t bad : {-1, 1, 99}) { // 1: the number of sessions
        EXPECT_EQ(e.AddRuleGroup(bad, W("x")), -1);
        EXPECT_EQ(S(e.FirstRuleGroup(bad)), "");
        EXPECT_EQ(e.RuleGroupExists(bad, W("G")), 0);
        EXPECT_EQ(e.KeyListEntryNumber(bad, W("a"), W("b")), 65535);
    }
    EXPECT_EQ(e.TakeError(m_session), 0);

    // A direction without rules store: failure answers and error 1.
    e.SelectPair(m_session, 1);
    EXPECT_EQ(e.KeyListEntryNumber(m_session, W("a"), W("b")), 65535);
    EXPECT_EQ(e.TakeError(m_session), 1);
    EXPECT_EQ(e.AddRuleGroup(m_session, W("x")), -1);
    EXPECT_EQ(e.TakeError(m_session), 1);
    // Back on a direction with rules, a successful call clears the error.
    (void)e.RuleGroupExists(m_session, W("G"));
    e.SelectPair(m_session, 0);
    EXPECT_EQ(e.RuleGroupExists(m_session, W("G")), 1);
    EXPECT_EQ(e.TakeError(m_session), 0);

    // A store error is answered whole, not cut to its low byte.
    const int32_t missing = e.SetRuleSetText(m_session, W("none"), W("x"));
    EXPECT_NE(missing, 0);
    EXPECT_NE(e.TakeError(m_session), 0);
}

// Every rewrite of a rule set's record drops its code, so that the rule set
// reads as not compiled until it is compiled again; operations 52 and 54
// write the same record.
TEST_F(EngineRulesOpsTest, RewritingARuleSetDropsItsCode) {
    CRuleAssembler a(kRuleSetProcedure);
    a.Op(kOpReturn);
    const CBlockDyn record = a.Record();
    using TRewrite = std::function<int32_t(CRulesEngine&, int32_t)>;
    const struct {
        const char* name;
        TRewrite rewrite;
        const char* group;
        int32_t kind;
    } cases[] = {
        {"SetRuleSetText",
         [](CRulesEngine& e, int32_t s) { return e.SetRuleSetText(s, W("main"), W("source of main")); },
         "G", 1},
        {"ChangeRuleSet",
         [](CRulesEngine& e, int32_t s) {
             return e.ChangeRuleSet(s, W("Other"), W("main"), W("source of main"), 13);
         },
         "G", 13},
        {"AddRuleSet",
         [](CRulesEngine& e, int32_t s) {
             return e.AddRuleSet(s, W("Other"), W("main"), W("source of main"), 14);
         },
         "Other", 14},
        {"SaveRuleSet",
         [](CRulesEngine& e, int32_t s) {
             return e.SaveRuleSet(s, W("Other"), W("main"), W("source of main"), 14);
         },
         "Other", 14},
    };
    CRulesEngine& e = m_engine;
    const int32_t s = m_session;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddRuleSet("main", record); // stored in group G with kind 1 and compiled
        ASSERT_EQ(e.SaveRuleSet(s, W("G"), W("main"), W("source of main"), 1), 0);
        ASSERT_EQ(e.CompileRuleSet(s, W("main"), 1), 0);
        EXPECT_EQ(e.RuleSetCodeState(s, W("main")), 102);
        EXPECT_EQ(e.AllRuleSetsCompiled(s), 1);
        EXPECT_EQ(c.rewrite(e, s), 0);
        EXPECT_EQ(e.TakeError(s), 0);
        EXPECT_EQ(e.RuleSetCodeState(s, W("main")), 100);
        EXPECT_EQ(e.AllRuleSetsCompiled(s), 0);
        EXPECT_EQ(S(e.RuleSetText(s, W("main"))), "source of main");
        EXPECT_EQ(S(e.RuleSetGroup(s, W("main"))), c.group);
        EXPECT_EQ(e.RuleSetKind(s, W("main")), c.kind);
        EXPECT_EQ(e.CompileRuleSet(s, W("main"), 0), 0);
        EXPECT_EQ(e.RuleSetCodeState(s, W("main")), 101);
    }
}

// Names and texts reach the store one byte per character, "." standing for
// a character above 255.
TEST_F(EngineRulesOpsTest, WideCharactersReachTheStoreAsPeriods) {
    CRulesEngine& e = m_engine;
    const int32_t s = m_session;
    ASSERT_EQ(e.SaveRuleSet(s, W("G"), CStr16(u"r\u0100\u00E9"), CStr16(u"t\u20ACx"), 10), 0);
    EXPECT_EQ(e.RuleSetExists(s, W("r.\xE9")), 1);
    EXPECT_EQ(S(e.RuleSetText(s, CStr16(u"r\u4E00\u00E9"))), "t.x");
}

// Operations 52 and 54 answer the store's whole error code: a code whose
// low byte is 0 must not read as success.
TEST_F(EngineRulesOpsTest, RuleSetWritesAnswerTheWholeStoreError) {
    CRefusingRulesFile store(CStringDyn((m_dir / "base" / "EGGEN").string().c_str()), 1000, 1002);
    CStoreProcedure refusing(&store);
    CRulesEngine& e = m_engine;
    e.AddDirection(9, 7, &refusing);
    const int32_t s = m_session;
    e.SelectPair(s, 2);
    ASSERT_EQ(e.TakeError(s), 0);
    for (int16_t code : {int16_t(256), int16_t(0x1000), int16_t(3000), int16_t(45)}) {
        SCOPED_TRACE(code);
        store.m_code = code;
        EXPECT_EQ(e.AddRuleSet(s, W("G"), W("r"), W("x"), 10), code);
        EXPECT_EQ(e.TakeError(s), code);
        EXPECT_EQ(e.SaveRuleSet(s, W("G"), W("r"), W("x"), 10), code);
        EXPECT_EQ(e.TakeError(s), code);
    }
}

// The rule debugger's stepped run of the detailed translation's input.
TEST_F(EngineRulesOpsTest, DebugRunStepsThroughMain) {
    CRuleAssembler a(kRuleSetProcedure);
    a.WithConst(kOpPushConstant, a.Num(22)).SetAttrValue(0, 20).Op(kOpReturn);
    AddRuleSet("main", a.Record());
    CRulesEngine& e = m_engine;
    const int32_t s = m_session;
    CSentencePairList tokens;
    tokens.Append("red", "");
    e.TranslateDetailed(s, tokens, CTranslationRecord(), CNodeHandle());
    ASSERT_EQ(e.StartDebugRun(s), 0);
    EXPECT_EQ(S(e.DebugRuleSetName(s)), "main");
    EXPECT_FALSE(e.DebugTree(s).IsEmpty());
    EXPECT_FALSE(S(e.DebugStatusText(s)).empty());
    e.SetBreakPoint(s, W("other"));
    EXPECT_EQ(S(e.BreakPoint(s)), "other");
    // One instruction, then the rest: the run ends.
    EXPECT_EQ(e.Resume(s, '2'), 0);
    EXPECT_EQ(e.Resume(s, 'x'), 1);
    EXPECT_EQ(e.TakeError(s), 0);
    e.EndDebugRun(s);
    EXPECT_EQ(S(e.BreakPoint(s)), "");
    EXPECT_EQ(e.Resume(s, 'x'), 1);
    EXPECT_EQ(e.DebugNodePath(s).Count(), 0);

    // A direction without rules: the run cannot start.
    e.SelectPair(s, 1);
    e.TranslateDetailed(s, tokens, CTranslationRecord(), CNodeHandle());
    EXPECT_EQ(e.StartDebugRun(s), 5);
    EXPECT_EQ(e.TakeError(s), qzstatus::kRuleRunFailed);
}

TEST_F(EngineRulesOpsTest, LookUpOperationsOfInvalidSessions) {
    CRulesEngine& e = m_engine;
    EXPECT_EQ(e.LookUpEntries(99, W("red")).GetCount(), 0u);
    EXPECT_EQ(S(e.TranslateWord(99, CNodeWord())), "");
    EXPECT_EQ(e.PartOfSpeechNames(99).GetCount(), 0u);
    EXPECT_EQ(e.PartOfSpeechNames(m_session).GetCount(), 21u);
    EXPECT_EQ(e.Resume(99, '2'), 1);
    EXPECT_EQ(e.StartDebugRun(99), 0);
    // A session without analyser: no words, error kRuleRunFailed.
    EXPECT_EQ(e.LookUpEntries(m_session, W("red")).GetCount(), 0u);
    EXPECT_EQ(e.TakeError(m_session), qzstatus::kRuleRunFailed);
}

} // namespace
