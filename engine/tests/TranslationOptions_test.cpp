// The sentence run of one direction: pass 1, the options as sentence
// attributes, the rule set "main" (assembled records in a real rules file),
// pass 2.
#include "engine/TranslationOptions.h"

#include <gtest/gtest.h>

#include "engine/tests/QuietAnalyzer.h"

#include <map>
#include <string>
#include <vector>

#include "core/Status.h"
#include "engine/EngineCaches.h"
#include "engine/SentenceContext.h"
#include "lang/LanguageTable.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/TransUnit.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleCompiler.h"
#include "rules/tests/RuleAssembler.h"
#include "rules/tests/RuleTestBed.h"
#include "storage/RuleStore.h"

namespace {

using Strings = std::vector<std::string>;

// An analyser whose words carry their translation as the target text.
class CGlossAnalyzer : public CQuietAnalyzer {
public:
    CGlossAnalyzer() : CQuietAnalyzer(LangEnglish) {}
    // Looks the word up in gloss and answers exactly one analysis. A word without an entry is its
    // own translation, so "." comes out as ".". The translation is stored twice, as the target
    // text of the literal and as kAttrTargetWord on side 1.
    CNodeWordArray AnalyzeWord(const CStringDyn& word, bool, CScanTokenList*) override {
        const auto found = gloss.find(word.c_str());
        const std::string target = found == gloss.end() ? word.c_str() : found->second;
        CNodeWord w;
        w.SetLiteral(word, 1, 0, target.c_str(), LangEnglish, LangSpanish);
        CNodeRef ref;
        ref.side = 1;
        w.SetAttr(ref, kAttrTargetWord, CAttrValue(CStringDyn(target.c_str())));
        CNodeWordArray words;
        words.Add(w);
        return words;
    }

    // The glosses are fixed forms: "red" is "roja" whatever noun it goes with, since no rule in
    // the plain "main" makes words agree. A test that needs another word adds it here, or else
    // sees the source word in the output.
    std::map<std::string, std::string> gloss{{"the", "el"}, {"house", "casa"}, {"is", "es"},
                                             {"red", "roja"}, {"of", "de"}};
};

// Fixture for the sentence run. The caches belong to the fixture and are handed to the options
// object by pointer, so a test can look into them after a run; the options objects are locals of
// the tests and go before the caches do.
class TranslationOptionsTest : public RuleRunTest {
protected:
    void SetUp() override {
        RuleRunTest::SetUp();
        m_file.Open(CStringDyn(QZ_TEST_DATA_DIR "/SentenceOptions.bop"));
        ASSERT_EQ(m_file.Status(), 0);
        // The settings are built from the opened file, so this has to come after Open. If the file
        // cannot be read, the assertion above ends SetUp and the test body is not run.
        m_settings = COptionSettings(m_file, LangEnglish);
    }

    // A "main" that returns at once: the words keep the analyser's glosses.
    void PlainMain() {
        CRuleAssembler a(kRuleSetProcedure);
        a.Op(kOpReturn);
        AddRuleSet("main", a.Record());
    }

    // Builds the English to Spanish direction over the fixture's caches. Only a source analyser is
    // set; the translations come from its glosses. Without a rule set "main" in the store the
    // object can still be made, but a sentence run fails.
    std::unique_ptr<CTranslationOptions> MakeOptions() {
        auto options = std::make_unique<CTranslationOptions>(LangEnglish, LangSpanish, &m_ruleSets,
                                                             &m_lookupCache);
        options->SetSourceAnalyzer(CWordAnalyzerRef(new CGlossAnalyzer));
        return options;
    }

    // Makes the input list: each token goes into the source half of a pair and the other half
    // stays empty.
    static CSentencePairList Tokens(const Strings& tokens) {
        CSentencePairList pairs;
        for (const std::string& t : tokens)
            pairs.Append(CStringDyn(t.c_str()), CStringDyn());
        return pairs;
    }
    // Reads the source half of each pair. This serves for target lists too, because the run puts
    // the translated text into that half.
    static Strings Texts(const CSentencePairList& list) {
        Strings texts;
        for (int i = 0; i < list.Count(); ++i)
            texts.emplace_back(list.Source(i).c_str());
        return texts;
    }

    COptionFileHandle m_file;
    COptionSettings m_settings;
    CRuleSetCache m_ruleSets;
    CLookupCache m_lookupCache;
};

TEST_F(TranslationOptionsTest, TranslatesASentenceThroughTheRules) {
    PlainMain();
    auto options = MakeOptions();
    ASSERT_EQ(options->Status(), 0);
    CSentencePairList target;
    CTranslationRecord record;
    options->TranslateSentence(nullptr, Tokens({"the", "house", "of", "the", "house", "is", "red",
                                                "."}),
                               target, record, CNodeHandle(), m_settings, nullptr, 0);
    EXPECT_EQ(options->Status(), 0);
    // Eight tokens give seven texts: "de" and the "el" after it are joined to "del". The rule set
    // only returns, so the joining is not the work of a rule. The word records and the first
    // contract map still count all eight words.
    EXPECT_EQ(Texts(target), (Strings{"el", "casa", "del", "casa", "es", "roja", "."}));
    EXPECT_EQ(record.WordRecordCount(), 8);
    EXPECT_EQ(record.ContractMap1().ItemCount(), 8);
    // The rule set was loaded once and is kept for the next sentence.
    EXPECT_TRUE(m_ruleSets.Contains("main", LangEnglish, LangSpanish));
}

TEST_F(TranslationOptionsTest, OptionsBecomeSentenceAttributes) {
    struct Case {
        const char* gender;
        const char* audience;
        const char* address;
        int32_t genderCode;
        int32_t audienceCode;
        int32_t addressCode; // 0: not set
    };
    // Names are matched with their case: "Feminine" gives 1042, while "feminine" is no value of
    // the option and ends at 1043, the same code as "Masculine". An address name that matches
    // nothing leaves the attribute unset.
    const Case cases[] = {
        {"Feminine", "Direct Audience", "Formal", 1042, 1087, 1066},
        {"feminine", "Indirect Audience", "Formal Plural", 1043, 1088, 1068},
        {"Masculine", "Direct Audience", "Familiar", 1043, 1087, 1067},
        {"Masculine", "Direct Audience", "Unknown Form", 1043, 1087, 0},
    };
    for (const Case& c : cases) {
        // New settings for each case, so that no choice carries over. Otherwise the last case,
        // whose address name is unknown, could show the address of the case before it.
        COptionSettings settings(m_file, LangEnglish);
        settings.SetValueByName("Author Gender", c.gender);
        settings.SetValueByName("Audience", c.audience);
        settings.SetValueByName("Address", c.address);
        CNodeHandle root = NewRootNode();
        CTranslationOptions::SetOptionAttributes(root, settings);
        EXPECT_EQ(root.GetSentenceAttr(optioncode::kAuthorGender).ToInt(), c.genderCode) << c.gender;
        EXPECT_EQ(root.GetSentenceAttr(optioncode::kAudience).ToInt(), c.audienceCode);
        const CAttrValue address = root.GetSentenceAttr(optioncode::kAddressType);
        if (c.addressCode == 0)
            EXPECT_TRUE(address.IsEmpty()) << c.address;
        else
            EXPECT_EQ(address.ToInt(), c.addressCode) << c.address;
    }
    // Settings without the options.
    CNodeHandle root = NewRootNode();
    // With empty settings the gender and the audience still get a code, 1043 and 1088, while the
    // address has no fallback and stays empty.
    CTranslationOptions::SetOptionAttributes(root, COptionSettings());
    EXPECT_EQ(root.GetSentenceAttr(optioncode::kAuthorGender).ToInt(), 1043);
    EXPECT_EQ(root.GetSentenceAttr(optioncode::kAudience).ToInt(), 1088);
    EXPECT_TRUE(root.GetSentenceAttr(optioncode::kAddressType).IsEmpty());
}

TEST_F(TranslationOptionsTest, RunnerErrorLeavesTheTargetUntouched) {
    // No rule set "main" in the store: the run fails.
    auto options = MakeOptions();
    CSentencePairList target;
    // The entry put in beforehand shows both kinds of damage: a failed run must neither clear the
    // list nor append to it.
    target.Append("kept", "");
    CTranslationRecord record;
    options->TranslateSentence(nullptr, Tokens({"the", "house"}), target, record, CNodeHandle(),
                               m_settings, nullptr, 0);
    EXPECT_NE(options->Status(), 0);
    EXPECT_EQ(Texts(target), (Strings{"kept"}));

    // While the status stands, nothing runs: not even a rule set that now exists.
    PlainMain();
    const int16_t status = options->Status();
    options->TranslateSentence(nullptr, Tokens({"the"}), target, record, CNodeHandle(), m_settings,
                               nullptr, 0);
    EXPECT_EQ(options->Status(), status);
    EXPECT_EQ(Texts(target), (Strings{"kept"}));
    // TakeStatus answers the status and resets it, which is what lets the next call run. That run
    // appends to the list it is given, so "el" follows "kept".
    EXPECT_EQ(options->TakeStatus(), status);
    options->TranslateSentence(nullptr, Tokens({"the"}), target, record, CNodeHandle(), m_settings,
                               nullptr, 0);
    EXPECT_EQ(Texts(target), (Strings{"kept", "el"}));
}

TEST_F(TranslationOptionsTest, ARunThatNeverFinishesLeavesTheTargetUntouched) {
    // Each word is wrapped in a group, whose word is wrapped again, without end.
    InstallRuleCompiler();
    ASSERT_EQ(m_store->AddRuleSet("G", "main",
                                  "<NodeType WordNode> ==> AddGroup(NounPhrase, 1) / <1> \\ ;", 12),
              0);
    ASSERT_EQ(m_store->CompileRuleSet("main", 0), 0) << m_store->CompileMessage().c_str();
    auto options = MakeOptions();
    CSentencePairList target;
    target.Append("kept", "");
    CTranslationRecord record;
    options->TranslateSentence(nullptr, Tokens({"the", "house", "is", "red", "."}), target, record,
                               CNodeHandle(), m_settings, nullptr, 0);
    // The run is ended by its step limit, and the words already handled do not reach the target
    // list.
    EXPECT_EQ(options->TakeStatus(), qzstatus::kStepLimit);
    EXPECT_EQ(Texts(target), (Strings{"kept"}));
}

TEST_F(TranslationOptionsTest, RecompiledRulesAreLoadedAgain) {
    PlainMain();
    auto options = MakeOptions();
    CSentencePairList target;
    CTranslationRecord record;
    options->TranslateSentence(nullptr, Tokens({"red"}), target, record, CNodeHandle(), m_settings,
                               nullptr, 0);
    const uint32_t stamp = m_ruleSets.Stamp(LangEnglish, LangSpanish);
    const CCacheItemRef before = m_ruleSets.Find("main", LangEnglish, LangSpanish);
    ASSERT_FALSE(before.IsEmpty());

    // "main" recompiled through the direction's own store: its change count
    // grows, so the next sentence loads the code again.
    CRuleAssembler a(kRuleSetProcedure);
    // Two returns instead of one: the code differs from the first "main" but does the same, so the
    // translation must stay "roja".
    a.Op(kOpReturn).Op(kOpReturn);
    AddRuleSet("main", a.Record());
    ASSERT_EQ(options->RuleStore()->CompileRuleSet("main", 0), 0);
    // A list of its own, because runs append: the earlier list already holds a "roja".
    CSentencePairList again;
    options->TranslateSentence(nullptr, Tokens({"red"}), again, record, CNodeHandle(), m_settings,
                               nullptr, 0);
    EXPECT_GT(m_ruleSets.Stamp(LangEnglish, LangSpanish), stamp);
    EXPECT_NE(m_ruleSets.Find("main", LangEnglish, LangSpanish).Item(), before.Item());
    EXPECT_EQ(Texts(again), (Strings{"roja"}));
    EXPECT_EQ(options->Status(), 0);
}

TEST_F(TranslationOptionsTest, PrepareLeavesAReadyRunInTheSession) {
    PlainMain();
    auto options = MakeOptions();
    CRuleRunnerRef runner;
    CSentencePairList target;
    CTranslationRecord record;
    COptionSettings settings(m_file, LangEnglish);
    settings.SetValueByName("Author Gender", "Feminine");
    // Unlike TranslateSentence, this sets up the run and hands it out through runner without
    // executing it. The options are already on the root node, the current rule set is "main", and
    // the target list is still empty.
    options->PrepareSentence(nullptr, Tokens({"the", "house"}), target, record, CNodeHandle(),
                             runner, settings);
    ASSERT_NE(runner.Runner(), nullptr);
    EXPECT_EQ(runner.Runner()->State(), CRuleRunner::kReady);
    EXPECT_EQ(runner.Runner()->Root().GetSentenceAttr(optioncode::kAuthorGender).ToInt(), 1042);
    EXPECT_EQ(runner.Runner()->CurrentRuleSetName(), "main");
    EXPECT_EQ(Texts(target), Strings{});

    // A failing direction still drops the earlier run.
    options->TranslateSentence(nullptr, Tokens({"x"}), target, record, CNodeHandle(), settings,
                               nullptr, 0);
    // The second handle makes the release visible: when the failing PrepareSentence empties
    // runner, the run lives on through kept and its count falls from 2 to 1.
    CRuleRunnerRef kept = runner;
    EXPECT_EQ(kept.HolderCount(), 2u);
    CTranslationOptions broken(LangEnglish, LangFrench, &m_ruleSets, &m_lookupCache);
    EXPECT_NE(broken.Status(), 0); // no English-French rules file
    broken.PrepareSentence(nullptr, Tokens({"x"}), target, record, CNodeHandle(), runner, settings);
    EXPECT_EQ(runner.Runner(), nullptr);
    EXPECT_EQ(kept.HolderCount(), 1u);
}

TEST_F(TranslationOptionsTest, RunnerHandlesShareOneRun) {
    CRuleRunnerRef a(0, CWordAnalyzerRef(), CWordAnalyzerRef(), CTranslationRecord(), &m_ruleSets,
                     &m_lookupCache);
    ASSERT_NE(a.Runner(), nullptr);
    CRuleRunnerRef b = a;
    b = a; // the same run: the count stays
    EXPECT_EQ(a.HolderCount(), 2u);
    // BreakPointName gives a reference to a name kept with the run, so what is written through one
    // handle is read through the other.
    b.BreakPointName() = "main";
    EXPECT_EQ(a.BreakPointName(), "main");
    b.Release();
    EXPECT_EQ(a.HolderCount(), 1u);
    // Without a run the shared name is emptied on every call.
    CRuleRunnerRef none;
    none.BreakPointName() = "written";
    EXPECT_TRUE(none.BreakPointName().IsEmpty());
    EXPECT_TRUE(none.Runner() == nullptr);
    EXPECT_EQ(a.Runner()->OperandNodePath().Count(), 0); // not ready
}

} // namespace
