#include "engine/TransEngine.h"

#include "core/Status.h"
#include "core/WordRecord.h"
#include "engine/SentenceContext.h"
#include "engine/TranslationOptions.h"

#include "core/FileSystem.h"
#include "lang/LanguageTable.h"
#include "model/NodeWord.h"
#include "model/WordAnalyzerRef.h"
#include "platform/os/tests/ScratchDir.h"
#include "storage/DictionaryBase.h"

#include <gtest/gtest.h>

#include "engine/tests/QuietAnalyzer.h"

#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string S(const CStr16& s) {
    return std::string(StrDynFromStr16(s).c_str());
}

// A word analyser of one language that knows no words.
class CFakeAnalyzer : public CQuietAnalyzer {
public:
    using CQuietAnalyzer::CQuietAnalyzer;
    // Every word analyses as itself; marked as not found unless the
    // analyser takes every word for known or the word is in known.
    CNodeWordArray AnalyzeWord(const CStringDyn& word, bool, CScanTokenList*) override {
        CNodeWord one;
        one.SetLiteral(word, 1, 0, word, Language(), Language());
        if (!knowsAll && known.count(word.c_str()) == 0)
            one.SetAttr(CNodeRef(), sentattr::kUnknownWord, CAttrValue(int32_t(1008)));
        CNodeWordArray words;
        words.Add(one);
        return words;
    }
    bool knowsAll = true;
    std::set<std::string> known;
};

// A dictionary set that keeps the last order it was given.
class CFakeDictionaries : public CDictionaryBase {
public:
    CFakeDictionaries() : CDictionaryBase(1000, 1001) {}
    bool LookUp(const CStringDyn&, CLexEntryHandle&) override { return false; }
    bool LookUpLongest(const CStringDyn&, uint8_t&, CLexEntryHandle&) override { return false; }
    bool Contains(const CStringDyn&) override { return false; }
    bool StepEntry(int16_t, uint8_t, CLexEntryHandle&) override { return false; }
    bool SetOrder(const CIntPairArray& order) override {
        applied = order;
        ++orders;
        return true;
    }
    CIntPairArray applied;
    int orders = 0;
};

// A directory whose default order of a direction is {source, target}.
class CFakeDirectory : public CLexiconDirectoryBase {
public:
    CIntPairArray DefaultDictionaryOrder(int32_t source, int32_t target) const override {
        CIntPairArray order;
        order.Add({source, target});
        return order;
    }
};

// A sentence run that writes each token in capitals and marks the tokens it
// was told are unknown; it remembers the tokens it got.
class CFakeProcedure : public CTranslationProcedure {
public:
    void TranslateSentence(CEngineSession*, const CSentencePairList& sourceList,
                           CSentencePairList& targetList, CTranslationRecord& record,
                           const CNodeHandle&, const COptionSettings&, TRuleProgress progress,
                           int32_t progressData) override {
        tokens.clear();
        for (int i = 0; i < sourceList.Count(); ++i)
            tokens.emplace_back(sourceList.Source(i).c_str());
        if (progress != nullptr)
            progress(progressData);
        if (fail) {
            m_status = qzstatus::kRuleRunFailed;
            return;
        }
        for (int i = 0; i < sourceList.Count(); ++i) {
            targetList.Append(sourceList.Source(i).UpperCopy(), CStringDyn());
            CWordRecord word;
            word.SetSegmentIndex(i);
            word.SetUnknown(unknown.count(sourceList.Source(i).c_str()) != 0);
            record.SetWordRecord(static_cast<uint16_t>(i), word);
        }
        CContractMap map;
        map.AppendFromPairs(targetList);
        record.SetContractMap2(map);
    }
    std::vector<std::string> tokens;
    std::set<std::string> unknown;
    bool fail = false;
};

// The resources of the languages of one direction: analysers, word sets,
// dictionaries and the option file; held by the test as the directory
// holds them for the engine.
struct TDirection {
    explicit TDirection(int32_t source, int32_t targetLanguage)
        : target(new CFakeAnalyzer(targetLanguage)), sourceAnalyzer(new CFakeAnalyzer(source)),
          targetAnalyzer(target), sourceWords(source), targetWords(targetLanguage) {
        target->knowsAll = false;
    }
    // The target analyser, which knows only the words it is given (held by
    // targetAnalyzer).
    CFakeAnalyzer* target;
    CWordAnalyzerRef sourceAnalyzer;
    CWordAnalyzerRef targetAnalyzer;
    CWordSet sourceWords;
    CWordSet targetWords;
    CFakeDictionaries dictionaries;
    CFakeProcedure procedure;

    CPairResources Resources(const COptionFileHandle& options) {
        CPairResources r;
        r.sourceAnalyzer = &sourceAnalyzer;
        r.targetAnalyzer = &targetAnalyzer;
        r.sourceWords = &sourceWords;
        r.targetWords = &targetWords;
        r.optionFile = options;
        r.sourceDictionaries = &dictionaries;
        r.options = &procedure;
        return r;
    }
};

// The engine with the pair list and directory that loading would give it.
class CTestEngine : public CTransEngine {
public:
    void AddPair(int32_t source, int32_t target, const CPairResources& resources) {
        m_pairs.Add({source, target, resources});
        if (m_pairs.GetCount() == 1) m_defaultResources = resources;
    }
    void InstallDirectory() { m_directory = std::make_unique<CFakeDirectory>(); }
    CEngineSession* SessionAt(int32_t id) { return Session(id); }
    int32_t SessionCount() const { return int32_t(m_sessions.size()); }
    TProgressCallback Progress() const { return m_progress; }
    int32_t ProgressValue() const { return m_progressValue; }
};

class TransEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitFileSystem(CStringDyn((m_dir.Path() + "/").c_str()));
        fs::copy_file(fs::path(QZ_TEST_DATA_DIR) / "Options.bop", m_dir / "ES.bop");
        m_options.Open(CStringDyn("ES.bop"));
        ASSERT_EQ(m_options.Status(), 0);
        ASSERT_EQ(m_options.OptionCount(), 2);
    }

    // English/Spanish and English/French in both directions, as loading
    // publishes them, and the directory.
    void LoadPairs() {
        m_engine.AddPair(9, 10, m_enEs.Resources(m_options));
        m_engine.AddPair(10, 9, m_esEn.Resources(m_options));
        m_engine.AddPair(9, 12, m_enFr.Resources(COptionFileHandle()));
        m_engine.AddPair(12, 9, m_frEn.Resources(COptionFileHandle()));
        m_engine.InstallDirectory();
    }

    qztest::ScratchDir m_dir;
    COptionFileHandle m_options;
    TDirection m_enEs{LangEnglish, LangSpanish};
    TDirection m_esEn{LangSpanish, LangEnglish};
    TDirection m_enFr{LangEnglish, LangFrench};
    TDirection m_frEn{LangFrench, LangEnglish};
    CTestEngine m_engine;
};

TEST_F(TransEngineTest, FixedAnswersNeedNoPairs) {
    EXPECT_EQ(S(m_engine.EngineName(10)), "Ostravine");
    EXPECT_EQ(S(m_engine.CopyrightText(9)), S(GetEngineCopyright(9)));
    EXPECT_FALSE(m_engine.CopyrightText(9).IsEmpty());
    EXPECT_EQ(S(m_engine.Version()), "1.00");
    EXPECT_EQ(m_engine.InterfaceVersion(), 2);
    EXPECT_EQ(m_engine.Reserved34(), 1);
    EXPECT_EQ(S(m_engine.LanguageName(10, 9)), "Spanish");
    EXPECT_EQ(m_engine.PairCount(), 0);
    EXPECT_EQ(m_engine.PairSource(0), -1);

    // A session of an engine without pairs has no languages and no options.
    const int32_t s = m_engine.OpenSession();
    EXPECT_EQ(s, 0);
    EXPECT_EQ(m_engine.SourceLanguage(s), 0);
    EXPECT_EQ(m_engine.TargetLanguage(s), 0);
    EXPECT_EQ(m_engine.OptionCount(s), 0);
    EXPECT_EQ(m_engine.OptionFlag(s, 0), 0);
    m_engine.SelectPair(s, 0); // no directory: nothing happens, not even an error
    EXPECT_EQ(m_engine.TakeError(s), 0);
}

TEST_F(TransEngineTest, PairListAlternatesDirectionsAndFindsTheGivenOne) {
    LoadPairs();
    EXPECT_EQ(m_engine.PairCount(), 4);
    struct Case {
        int32_t pair, source, target;
    } entries[] = {{0, 9, 10}, {1, 10, 9}, {2, 9, 12}, {3, 12, 9}, {4, -1, -1}, {-1, -1, -1}};
    for (const Case& c : entries) {
        EXPECT_EQ(m_engine.PairSource(c.pair), c.source) << c.pair;
        EXPECT_EQ(m_engine.PairTarget(c.pair), c.target) << c.pair;
    }
    struct Find {
        int32_t source, target, pair;
    } finds[] = {{9, 10, 0}, {10, 9, 1}, {12, 9, 3}, {9, 7, -1}, {10, 12, -1}};
    for (const Find& f : finds)
        EXPECT_EQ(m_engine.FindPair(f.source, f.target), f.pair) << f.source << "->" << f.target;
}

TEST_F(TransEngineTest, ReopenedIdStartsAsAFreshSessionOfTheDefaultPair) {
    LoadPairs();
    for (int32_t expected = 0; expected < 3; ++expected)
        EXPECT_EQ(m_engine.OpenSession(), expected);

    // Session 1 wanders off: French to English, Spanish option names, an
    // option changed, an error left behind.
    m_engine.SelectPair(1, 3);
    m_engine.SetOptionLanguage(1, 10);
    m_engine.SetOptionValue(1, 0, 2);
    m_engine.SelectPair(1, 99);
    m_engine.CloseSession(1);

    EXPECT_EQ(m_engine.OpenSession(), 1);
    EXPECT_EQ(m_engine.SourceLanguage(1), 9);
    EXPECT_EQ(m_engine.TargetLanguage(1), 10);
    EXPECT_EQ(m_engine.OptionLanguage(1), 9);
    EXPECT_EQ(S(m_engine.OptionName(1, 0)), "Formality");
    EXPECT_EQ(m_engine.OptionValueIndex(1, 0), 1);
    EXPECT_EQ(m_engine.TakeError(1), 0);
    EXPECT_EQ(m_engine.SessionAt(1)->dictionaryOrder.GetCount(), 0u);
    EXPECT_EQ(m_engine.OpenSession(), 3); // no other id is free
}

TEST_F(TransEngineTest, InvalidSessionIdsGiveTheNeutralAnswersAndChangeNothing) {
    LoadPairs();
    ASSERT_EQ(m_engine.OpenSession(), 0);
    ASSERT_EQ(m_engine.OpenSession(), 1);
    m_engine.SetOptionValue(0, 0, 0);

    for (int32_t id : {-1, 2, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(m_engine.TakeError(id), -1);
        EXPECT_EQ(S(m_engine.OptionName(id, 0)), "");
        EXPECT_EQ(m_engine.OptionCount(id), 0);
        EXPECT_EQ(m_engine.OptionLanguage(id), -1);
        EXPECT_EQ(m_engine.SourceLanguage(id), -1);
        EXPECT_EQ(m_engine.TargetLanguage(id), -1);
        EXPECT_EQ(m_engine.OptionValueCount(id, 0), -1);
        EXPECT_EQ(S(m_engine.OptionValueName(id, 0, 0)), "");
        EXPECT_EQ(S(m_engine.OptionValueText(id, 0)), "");
        EXPECT_EQ(m_engine.OptionValueIndex(id, 0), -1);
        EXPECT_EQ(m_engine.OptionFlag(id, 0), 0);
        EXPECT_EQ(m_engine.CloneSession(id), -1);
        m_engine.SetOptionLanguage(id, 5);
        m_engine.SetOptionLanguage(id, 10);
        m_engine.SelectPair(id, 99);
        m_engine.SelectPair(id, 3);
        m_engine.SetOptionValue(id, 0, 2);
        m_engine.SetOptionByName(id, 0, CStr16("Formal"));
        m_engine.CloseSession(id);
    }
    EXPECT_EQ(m_engine.SessionCount(), 2);
    for (int32_t s : {0, 1}) {
        EXPECT_TRUE(m_engine.SessionAt(s)->inUse);
        EXPECT_EQ(m_engine.TakeError(s), 0);
        EXPECT_EQ(m_engine.OptionLanguage(s), 9);
        EXPECT_EQ(m_engine.SourceLanguage(s), 9);
        EXPECT_EQ(m_engine.TargetLanguage(s), 10);
    }
    EXPECT_EQ(m_engine.OptionValueIndex(0, 0), 0);
    EXPECT_EQ(m_engine.OptionValueIndex(1, 0), 1);
}

TEST_F(TransEngineTest, SelectPairTakesTheDirectionOrRefusesAnIndexOutsideTheList) {
    LoadPairs();
    const int32_t s = m_engine.OpenSession();
    m_engine.SetOptionValue(s, 0, 2);

    // Out of the list: error 12, read once, and the pair stays.
    for (int32_t bad : {m_engine.PairCount(), -1}) {
        m_engine.SelectPair(s, bad);
        EXPECT_EQ(m_engine.SourceLanguage(s), 9);
        EXPECT_EQ(m_engine.OptionValueIndex(s, 0), 2);
        EXPECT_EQ(m_engine.TakeError(s), 12);
        EXPECT_EQ(m_engine.TakeError(s), 0);
    }

    // Spanish to English: its languages, its default order applied to its
    // source dictionaries, every option back at its default.
    m_engine.SelectPair(s, 1);
    EXPECT_EQ(m_engine.SourceLanguage(s), 10);
    EXPECT_EQ(m_engine.TargetLanguage(s), 9);
    EXPECT_EQ(m_engine.OptionValueIndex(s, 0), 1);
    const CEngineSession* session = m_engine.SessionAt(s);
    ASSERT_EQ(session->dictionaryOrder.GetCount(), 1u);
    EXPECT_EQ(session->dictionaryOrder.GetAt(0).first, 10);
    EXPECT_EQ(session->dictionaryOrder.GetAt(0).second, 9);
    EXPECT_EQ(m_esEn.dictionaries.orders, 1);
    EXPECT_EQ(m_esEn.dictionaries.applied.GetAt(0).first, 10);
    EXPECT_EQ(m_enEs.dictionaries.orders, 0);
    EXPECT_EQ(m_engine.TakeError(s), 0);

    // A direction without option file has no options.
    m_engine.SelectPair(s, 2);
    EXPECT_EQ(m_engine.OptionCount(s), 0);
    EXPECT_EQ(m_engine.TargetLanguage(s), 12);
}

TEST_F(TransEngineTest, OptionLanguageNamesOptionsAndValues) {
    LoadPairs();
    const int32_t s = m_engine.OpenSession();
    struct Case {
        int32_t language;   // given to SetOptionLanguage
        int32_t kept;       // OptionLanguage afterwards
        int32_t error;      // TakeError afterwards
        const char* option; // name of option 0
        const char* value;  // name of its value 0
    } cases[] = {
        {10, 10, 0, "Formalidad", "Tuteo"},         {9, 9, 0, "Formality", "Familiar"},
        {0x0C0A, 0x0C0A, 0, "Formalidad", "Tuteo"}, // only the primary language counts
        {5, 0x0C0A, 10, "Formalidad", "Tuteo"},     // no such language: unchanged
        {1000, 0x0C0A, 10, "Formalidad", "Tuteo"},  // a language identifier is no Windows id
        {12, 12, 0, "Formality", "Familiar"},       // no French names: English ones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        m_engine.SetOptionLanguage(s, c.language);
        EXPECT_EQ(m_engine.OptionLanguage(s), c.kept);
        EXPECT_EQ(m_engine.TakeError(s), c.error);
        EXPECT_EQ(S(m_engine.OptionName(s, 0)), c.option);
        EXPECT_EQ(S(m_engine.OptionValueName(s, 0, 0)), c.value);
    }
}

TEST_F(TransEngineTest, OptionValuesAreChosenByIndexOrByNameInTheOptionLanguage) {
    LoadPairs();
    const int32_t s = m_engine.OpenSession();
    EXPECT_EQ(m_engine.OptionCount(s), 2);
    EXPECT_EQ(m_engine.OptionValueCount(s, 0), 3);
    EXPECT_EQ(m_engine.OptionValueCount(s, 1), 3);
    EXPECT_EQ(m_engine.OptionValueCount(s, 2), 0);
    EXPECT_EQ(S(m_engine.OptionValueText(s, 1)), "[]");
    EXPECT_EQ(m_engine.OptionFlag(s, 0), 1); // no second number: set
    EXPECT_EQ(m_engine.OptionFlag(s, 1), 0);
    EXPECT_EQ(m_engine.OptionFlag(s, 2), 1);

    struct Step {
        int32_t language;
        const char* name; // null: choose by index
        int32_t index;
        int32_t chosen; // OptionValueIndex of option 0 afterwards
        const char* text;
    } steps[] = {
        {9, "Formal", 0, 2, "Formal"},   {9, nullptr, 0, 0, "Familiar"},
        {9, nullptr, 3, 0, "Familiar"},  // out of range: ignored
        {9, nullptr, -1, 0, "Familiar"}, // out of range: ignored
        {9, "Usted", 0, 0, "Familiar"},  // a Spanish name, read in English
        {10, "Usted", 0, 1, "Usted"},    {10, "Nada", 0, 1, "Usted"}, // no such value
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name ? st.name : "by index");
        m_engine.SetOptionLanguage(s, st.language);
        if (st.name)
            m_engine.SetOptionByName(s, 0, CStr16(st.name));
        else
            m_engine.SetOptionValue(s, 0, st.index);
        EXPECT_EQ(m_engine.OptionValueIndex(s, 0), st.chosen);
        EXPECT_EQ(S(m_engine.OptionValueText(s, 0)), st.text);
    }
    // Options outside the file.
    EXPECT_EQ(m_engine.OptionValueIndex(s, 5), -1);
    EXPECT_EQ(S(m_engine.OptionName(s, 5)), "");
    m_engine.SetOptionByName(s, 5, CStr16("Formal"));
    EXPECT_EQ(m_engine.TakeError(s), 0);
}

TEST_F(TransEngineTest, CloneCopiesTheSessionWithOptionsOfItsOwn) {
    LoadPairs();
    const int32_t a = m_engine.OpenSession();
    m_engine.SelectPair(a, 1);
    m_engine.SetOptionLanguage(a, 10);
    m_engine.SetOptionValue(a, 0, 2);
    m_engine.SessionAt(a)->conversion.state = 2;

    const int32_t b = m_engine.CloneSession(a);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(m_engine.SourceLanguage(b), 10);
    EXPECT_EQ(m_engine.OptionLanguage(b), 10);
    EXPECT_EQ(m_engine.OptionValueIndex(b, 0), 2);
    EXPECT_EQ(m_engine.SessionAt(b)->dictionaryOrder.GetCount(), 1u);
    EXPECT_EQ(m_engine.SessionAt(b)->conversion.state, 0); // the conversion is not copied

    m_engine.SetOptionValue(b, 0, 0);
    EXPECT_EQ(m_engine.OptionValueIndex(a, 0), 2);
    EXPECT_EQ(m_engine.OptionValueIndex(b, 0), 0);

    // A freed id is taken by the clone before the list grows.
    m_engine.OpenSession();
    m_engine.CloseSession(1);
    EXPECT_EQ(m_engine.CloneSession(2), 1);
    EXPECT_EQ(m_engine.SourceLanguage(1), 9);
}

TEST_F(TransEngineTest, CloneOfAClosedSessionIsInUseSoItsIdIsNotHandedOutTwice) {
    LoadPairs();
    m_engine.OpenSession();
    m_engine.OpenSession();
    m_engine.CloseSession(1);
    const int32_t clone = m_engine.CloneSession(1); // the clone lands on the closed entry
    EXPECT_EQ(clone, 1);
    EXPECT_TRUE(m_engine.SessionAt(clone)->inUse);
    EXPECT_EQ(m_engine.OpenSession(), 2);

    m_engine.CloseSession(0);
    EXPECT_EQ(m_engine.CloneSession(0), 0);
    EXPECT_EQ(m_engine.OpenSession(), 3);
}

TEST_F(TransEngineTest, ConversionsStayWithTheirSessionsWhileSessionsAreAdded) {
    LoadPairs();
    const int32_t s = m_engine.OpenSession();
    CEngineSession* session = m_engine.SessionAt(s);
    session->conversion.state = 2;
    session->conversion.sourcePath = CStringDyn("in.doc");
    session->conversion.destinationPath = CStringDyn("out.doc");

    for (int i = 0; i < 40; ++i) {
        ASSERT_GE(m_engine.OpenSession(), 0);
        ASSERT_GE(m_engine.CloneSession(s), 0);
    }
    EXPECT_EQ(m_engine.SessionCount(), 81);
    const CEngineSession* after = m_engine.SessionAt(s);
    EXPECT_EQ(after->conversion.state, 2);
    EXPECT_EQ(std::string(after->conversion.sourcePath.c_str()), "in.doc");
    EXPECT_EQ(std::string(after->conversion.destinationPath.c_str()), "out.doc");
}

int32_t CountCalls(int32_t value) {
    return value + 1;
}

TEST_F(TransEngineTest, ProgressCallbackIsKeptEngineWide) {
    EXPECT_EQ(m_engine.Progress(), nullptr);
    m_engine.SetProgressCallback(&CountCalls, 41);
    EXPECT_EQ(m_engine.Progress(), &CountCalls);
    EXPECT_EQ(m_engine.ProgressValue(), 41);
    m_engine.SetProgressCallback(nullptr, 0);
    EXPECT_EQ(m_engine.Progress(), nullptr);
}

TEST_F(TransEngineTest, TranslateSplitsRunsAndJoins) {
    LoadPairs();
    const int32_t s = m_engine.OpenSession();
    m_enEs.procedure.unknown = {"Smith"};
    // "Dr." is an abbreviation of the source dictionaries that the analyser
    // knows; "came." is no abbreviation. The output is all in capitals, so
    // the unknown "Smith" cannot be told for a name and is marked.
    m_enEs.sourceWords.Add("DR.");
    EXPECT_EQ(S(m_engine.Translate(s, Str16FromStrDyn("Dr. Smith (the) came, \"here.\""))),
              "DR. [SMITH] (THE) CAME, \"HERE.\"");
    EXPECT_EQ(m_enEs.procedure.tokens.front(), "Dr.");
    EXPECT_EQ(m_enEs.procedure.tokens.back(), "\"-");
    EXPECT_EQ(m_engine.TakeError(s), 0);
    // The session's dictionary order was put on the source dictionaries.
    EXPECT_GE(m_enEs.dictionaries.orders, 1);
}

TEST_F(TransEngineTest, UnfoundWordMarkerOption) {
    LoadPairs();
    const int32_t s = m_engine.OpenSession();
    m_enEs.procedure.unknown = {"zorp"};
    struct Case {
        int32_t value;
        const char* expected;
    };
    const Case cases[] = {{0, "ZORP"}, {1, "*ZORP"}, {2, "[ZORP]"}};
    const int32_t marker = 1; // the option's place in the option file
    for (const Case& c : cases) {
        m_engine.SetOptionValue(s, marker, c.value);
        EXPECT_EQ(S(m_engine.Translate(s, Str16FromStrDyn("zorp"))), c.expected) << c.value;
    }
    // A word of the target language that the source quotes stays as it is.
    m_enEs.target->known = {"ZORP"};
    EXPECT_EQ(S(m_engine.Translate(s, Str16FromStrDyn("zorp"))), "ZORP");
    m_enEs.target->known.clear();
    // A direction whose option file lacks the option marks nothing.
    m_engine.SelectPair(s, 2);
    m_enFr.procedure.unknown = {"zorp"};
    EXPECT_EQ(S(m_engine.Translate(s, Str16FromStrDyn("zorp"))), "ZORP");
}

TEST_F(TransEngineTest, FailedRunGivesEmptyTextAndError11) {
    LoadPairs();
    const int32_t s = m_engine.OpenSession();
    m_enEs.procedure.fail = true;
    EXPECT_EQ(S(m_engine.Translate(s, Str16FromStrDyn("red"))), "");
    EXPECT_EQ(m_engine.TakeError(s), qzstatus::kRuleRunFailed);
    EXPECT_EQ(S(m_engine.Translate(99, Str16FromStrDyn("red"))), "");
    EXPECT_EQ(m_engine.IsKnownWord(99, Str16FromStrDyn("Dr.")), 0);
}

TEST_F(TransEngineTest, DetailedRunKeepsItsInputAndAnswersTheRecord) {
    LoadPairs();
    const int32_t s = m_engine.OpenSession();
    static int32_t reported = 0;
    m_engine.SetProgressCallback([](int32_t v) { reported = v; return 0; }, 42);
    CSentencePairList tokens;
    tokens.Append("big", "<b>");
    tokens.Append("dog", "");
    m_engine.TranslateDetailed(s, tokens, CTranslationRecord(), CNodeHandle());
    EXPECT_EQ(m_engine.RunDetailed(s), 1);
    EXPECT_EQ(reported, 42);
    const CSentencePairList results = m_engine.DetailedResults(s);
    ASSERT_EQ(results.Count(), 2);
    EXPECT_EQ(std::string(results.Source(1).c_str()), "DOG");
    EXPECT_EQ(m_engine.DetailedRecord(s).WordRecordCount(), 2);

    // An error left by an earlier operation and never taken makes the run
    // answer 0 even when it succeeds.
    m_engine.SelectPair(s, 99);
    EXPECT_EQ(m_engine.RunDetailed(s), 0);
    EXPECT_EQ(m_engine.TakeError(s), 12);
    EXPECT_EQ(m_engine.RunDetailed(99), 0);
    EXPECT_EQ(m_engine.DetailedResults(99).Count(), 0);
}

} // namespace
