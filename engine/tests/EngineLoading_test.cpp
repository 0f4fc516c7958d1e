// The engine loaded from a program folder built in the test: string
// resources, option files and single-file general dictionaries, with word
// analysers that know no words.
#include "engine/tests/EngineProgramFixture.h"

#include <gtest/gtest.h>

#include "engine/tests/QuietAnalyzer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/StringTable.h"
#include "lang/LanguageTable.h"
#include "model/NodeWord.h"
#include "rules/RuleCompiler.h"
#include "rules/RuleSourceFile.h"
#include "rules/RuleSymbolTable.h"
#include "storage/DictionarySet.h"
#include "storage/TableError.h"

namespace fs = std::filesystem;
using namespace qztest;

namespace {

// Every file and folder below a folder.
std::set<std::string> FilesBelow(const std::string& folder) {
    std::set<std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        all.insert(entry.path().string());
    return all;
}

class EngineLoadingTest : public EngineProgramTest {
protected:
    // Loads the engine with word analysers that know no words.
    void Load(CLoadingEngine& engine) {
        engine.SetAnalyzerFactory([this](CTableLoader*, CDictionarySet*, int32_t source, int32_t) {
            ++m_analyzers;
            return CWordAnalyzerRef(new CQuietAnalyzer(source));
        });
        LoadProgram(engine);
    }

    // The engine with the program's own analysers over the build's tables of
    // English and Spanish, and a session on English to Spanish.
    int32_t StartEnglishSpanish(CLoadingEngine& engine) {
        CopyTables({"English", "Spanish"});
        LoadProgram(engine);
        return engine.OpenSession();
    }

    int m_analyzers = 0;
};

TEST_F(EngineLoadingTest, LoadsThePairsWhoseFilesArePresent) {
    CLoadingEngine engine;
    Load(engine);
    ASSERT_EQ(engine.PairCount(), 2);
    EXPECT_EQ(engine.PairSource(0), 9);
    EXPECT_EQ(engine.PairTarget(0), 10);
    EXPECT_EQ(engine.PairSource(1), 10);
    EXPECT_EQ(engine.PairTarget(1), 9);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    // Only English and Spanish have dictionaries: the other pairs are not
    // listed, and the listed one is loaded when it is first used.
    EXPECT_EQ(m_analyzers, 0);

    // A session starts on English to Spanish with the natural dictionary order.
    const int32_t s = engine.OpenSession();
    EXPECT_EQ(engine.SourceLanguage(s), 9);
    const CIntPairArray order = engine.Directory()->DefaultDictionaryOrder(9, 10);
    EXPECT_EQ(m_analyzers, 2);
    ASSERT_EQ(order.GetCount(), 1u);
    EXPECT_EQ(order.GetAt(0).first, 0);
    EXPECT_EQ(engine.OptionCount(s), 2);
}

TEST_F(EngineLoadingTest, WithoutStringResourcesNothingLoads) {
    fs::remove(Program() / "KELDA.MNU");
    CLoadingEngine engine;
    Load(engine);
    EXPECT_EQ(engine.PairCount(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Couldn't load String resources",
                                                    "KELDA.MNU is missing",
                                                    "LoadPhysical failed"}));
}

TEST_F(EngineLoadingTest, ASettingsFileThatStopsTheParseIsReported) {
    // A word longer than any file name stops the parse of engine.cfg before
    // the folders are set; the load then finds nothing, and says first why
    // instead of only that the load failed.
    std::ofstream(Program() / "engine.cfg") << "/btree " << std::string(5000, 'x') << "\n";
    CLoadingEngine engine;
    Load(engine);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().front(), "Couldn't read engine.cfg")
        << ::testing::PrintToString(Messages());
    // The direction, loaded when first used, cannot be, and is offered no
    // more.
    const int32_t pair = engine.FindPair(9, 10);
    if (pair >= 0) {
        const int32_t s = engine.OpenSession();
        engine.SelectPair(s, pair);
        EXPECT_EQ(S(engine.Translate(s, W("The house."))), "");
        EXPECT_NE(engine.TakeError(s), 0);
    }
    EXPECT_LT(engine.FindPair(9, 10), 0);
}

// A pair whose dictionaries are there but whose option file is not is left
// out, and the file that stopped it is said (English and Spanish used to
// vanish from the list without a word).
TEST_F(EngineLoadingTest, APairWithoutItsOptionFileIsLeftOutAndReported) {
    fs::remove(Program() / "SE.bop");
    CLoadingEngine engine;
    Load(engine);
    EXPECT_EQ(engine.PairCount(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Option file SE.bop is missing; the pair is left out"}));
}

// A general dictionary that cannot serve from the local folder is taken
// from the shared folder when it is sound there; when neither serves, the
// pair is left out from the start and the fault is said once, by file name:
// the one of a file that is there rather than the missing one.
TEST_F(EngineLoadingTest, AGeneralDictionaryIsCheckedInTheSharedFolderToo) {
    const fs::path shared = fs::path(m_dir.Path()) / "shared";
    fs::create_directories(shared);
    std::ofstream(m_registry) << "VAZOR\\Servers\\" << (Program() / "ostravine").string()
                              << "\\SharedPath = " << shared.string() << "\n";
    struct Restore {
        ~Restore() { SetSharedDir(CStringDyn()); }
    } restore;
    const fs::path local = Program();
    const std::string sound[2] = {ScratchDir::Read((local / "ESGEN.IDD").string()),
                                  ScratchDir::Read((local / "ESGEN.IID").string())};
    enum State { Sound, Missing, Damaged };
    const struct {
        const char* name;
        State localIdd, localIid, sharedIdd, sharedIid;
        std::vector<std::string> said; // empty: the pair is offered
    } cases[] = {
        {"local index damaged, shared sound", Sound, Damaged, Sound, Sound, {}},
        {"local index missing, shared sound", Sound, Missing, Sound, Sound, {}},
        {"local missing, shared sound", Missing, Missing, Sound, Sound, {}},
        {"local missing, shared index damaged", Missing, Missing, Sound, Damaged,
         {"Dictionary ESGEN.IID is damaged; the pair is left out"}},
        {"local index missing, shared index damaged", Sound, Missing, Sound, Damaged,
         {"Dictionary ESGEN.IID is damaged; the pair is left out"}},
        {"both damaged", Damaged, Sound, Sound, Damaged,
         {"Dictionary ESGEN.IDD is damaged; the pair is left out"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto place = [&](const fs::path& folder, const char* file, const std::string& bytes,
                               State state) {
            fs::remove(folder / file);
            if (state == Missing) return;
            std::ofstream(folder / file, std::ios::binary)
                << (state == Sound ? bytes : bytes.substr(0, 100));
        };
        place(local, "ESGEN.IDD", sound[0], c.localIdd);
        place(local, "ESGEN.IID", sound[1], c.localIid);
        place(shared, "ESGEN.IDD", sound[0], c.sharedIdd);
        place(shared, "ESGEN.IID", sound[1], c.sharedIid);
        Messages().clear();
        CLoadingEngine engine;
        Load(engine);
        EXPECT_EQ(Messages(), c.said);
        EXPECT_EQ(engine.PairCount(), c.said.empty() ? 2 : 0);
        if (c.said.empty()) {
            // Both directions load their general dictionaries at first use.
            ASSERT_EQ(engine.Directory()->Pairs().size(), 1u);
            const CLanguagePairRecord& pair = *engine.Directory()->Pairs().front();
            ASSERT_TRUE(pair.setA && pair.setB);
            EXPECT_GE(pair.setA->FindDictionary("ESGEN"), 0);
            EXPECT_GE(pair.setB->FindDictionary("SEGEN"), 0);
            EXPECT_EQ(Messages(), c.said);
        }
    }
}

TEST_F(EngineLoadingTest, FurtherDictionariesOfTheDirectionAreAdded) {
    WriteDictionary("ESEXTRA", LangEnglish, LangSpanish, "word red | 4 | 1 | rojo\n");
    // A file whose extension begins with a small letter is no dictionary.
    std::ofstream(Program() / "ESjunk.idd") << "x";
    CLoadingEngine engine;
    Load(engine);
    ASSERT_EQ(engine.PairCount(), 2);
    const CLanguagePairRecord& pair = *engine.Directory()->Pairs().front();
    // The general dictionary (with its customisation overlay) and ESEXTRA,
    // added once although it has two files; ESGEN's files are not added again.
    EXPECT_EQ(pair.setA->DictionaryCount(), 2);
    EXPECT_GE(pair.setA->FindDictionary("ESEXTRA"), 0);
    EXPECT_EQ(pair.setB->DictionaryCount(), 1);
    EXPECT_TRUE(engine.Directory()->IsKnownDictionary("ESUSER.CDS"));
    EXPECT_TRUE(engine.Directory()->IsKnownDictionary("esextra.IID"));
    EXPECT_FALSE(engine.Directory()->IsKnownDictionary("ESOTHER.IDD"));
}

// A dictionary the user added in the single-file form that cannot be used
// is said once, by the name of the file that failed and its cause; the pair
// goes on without it. Without its index file it serves its words.
TEST_F(EngineLoadingTest, AnAddedSingleFileDictionaryThatCannotServeIsSaidOnce) {
    const struct {
        const char* name;
        const char* file;
        int keep; // bytes kept of the file; -1 removes it
        std::vector<std::string> said;
        bool added;
    } cases[] = {
        {"data file damaged", "ESEXTRA.IDD", 100, {"Dictionary ESEXTRA.IDD is damaged; it is left out"}, false},
        {"data file empty", "ESEXTRA.IDD", 0, {"Dictionary ESEXTRA.IDD is damaged; it is left out"}, false},
        {"index file damaged", "ESEXTRA.IID", 100,
         {"Dictionary ESEXTRA.IID is damaged; its word forms are not used"}, true},
        {"index file missing", "ESEXTRA.IID", -1, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDictionary("ESEXTRA", LangEnglish, LangSpanish,
                        "word red | 4 | 1 | rojo\nform REDS | red | 4 | 1 | 1\n");
        const std::string bytes = ScratchDir::Read((Program() / c.file).string());
        fs::remove(Program() / c.file);
        if (c.keep >= 0)
            std::ofstream(Program() / c.file, std::ios::binary) << bytes.substr(0, static_cast<std::size_t>(c.keep));
        Messages().clear();
        CLoadingEngine engine;
        Load(engine);
        ASSERT_EQ(engine.PairCount(), 2);
        const CLanguagePairRecord& pair = *engine.Directory()->Pairs().front();
        EXPECT_EQ(Messages(), c.said);
        EXPECT_EQ(pair.setA->FindDictionary("ESEXTRA") >= 0, c.added);
    }
}

TEST_F(EngineLoadingTest, DictionaryOrderFromTheRegistry) {
    WriteDictionary("ESEXTRA", LangEnglish, LangSpanish, "word red | 4 | 1 | rojo\n");
    // The engine's server key is named from the program folder.
    std::string key = (Program() / "ostravine").string();
    std::ofstream(m_registry) << "VAZOR\\Servers\\" << key
                              << "\\DictionaryOrder = esextra,SEGEN,ESNONE\n";
    CLoadingEngine engine;
    Load(engine);
    ASSERT_EQ(engine.PairCount(), 2);
    const CIntPairArray forward = engine.Directory()->DefaultDictionaryOrder(9, 10);
    ASSERT_EQ(forward.GetCount(), 1u);
    EXPECT_EQ(forward.GetAt(0).first, 1); // ESEXTRA only: named dictionaries alone
    const CIntPairArray back = engine.Directory()->DefaultDictionaryOrder(10, 9);
    ASSERT_EQ(back.GetCount(), 1u);
    EXPECT_EQ(back.GetAt(0).first, 0);
}

// The engine with its own word analysers, inflection and module tables and
// a rules file compiled from source, translating from English to Spanish.
TEST_F(EngineLoadingTest, TranslatesEnglishIntoSpanish) {
    CopyTables({"English", "Spanish"});
    // A reading's inflection text is its translation; the target words'
    // readings in the other direction give them gender and class.
    WriteDictionary("ESGEN", LangEnglish, LangSpanish,
                    "word the | 9 | 0 | el\n"
                    "word house | 1 | 1 | casa\n"
                    "word red | 4 | 1 | rojo\n");
    fs::remove(Program() / "SEGEN.IDD");
    WriteDictionary("SEGEN", LangSpanish, LangEnglish,
                    "word el | 9 | 1 | the\n"
                    "word casa | 1 | 1 | house | +Feminine\n"
                    "word rojo | 4 | 1 | red\n");

    // Rules: every word takes its reading and its target word's dictionary
    // reading; a feminine noun makes its article and adjective agree; an
    // adjective moves behind the noun it stands before.
    ASSERT_TRUE(ResourceStringTable().Load(CStringDyn((Program() / "KELDA.MNU").string().c_str())));
    InstallRuleSymbolAccess();
    InstallRuleCompiler();
    const auto rules = [&](const char* base, int32_t source, int32_t target, const char* body) {
        CRuleSourceFile file;
        std::string error;
        const std::string text = "languages " + std::to_string(source) + " " +
                                 std::to_string(target) + "\ngroup main Main\n" + body;
        ASSERT_TRUE(file.AddSource(text, base, error)) << error;
        ASSERT_TRUE(file.Write((Program() / base).string(), error)) << error;
    };
    const char* words =
        "ruleset choose 12\n<NodeType WordNode> ==> <1 Disambiguate>;\nend\n"
        "ruleset gender 12\n<Target.HasAttr Noun+Feminine> ==> <1 Target.Gender = GEN_Feminine>;\nend\n"
        "ruleset words 12\n<NodeType WordNode> ==> <1 InflectWord()>;\nend\n"
        "ruleset main 10\nchoose();\ngender();\norder();\nwords();\nend\n";
    rules("ESGEN", LangEnglish, LangSpanish,
          (std::string("ruleset order 14\n"
                       "<HasAttr Article> <HasAttr Adjective> <HasAttr Noun> ==> "
                       "<1 Target.AgreeWith = Node(3)> <3> <2 Target.AgreeWith = Node(3)>;\nend\n") +
           words).c_str());
    rules("SEGEN", LangSpanish, LangEnglish,
          (std::string("ruleset order 14\n<HasAttr Noun> <HasAttr Adjective> ==> <2> <1>;\nend\n") +
           words).c_str());

    CLoadingEngine engine;
    LoadProgram(engine);
    ASSERT_EQ(engine.PairCount(), 2) << (Messages().empty() ? "" : Messages().front());
    const int32_t s = engine.OpenSession();
    ASSERT_EQ(engine.SourceLanguage(s), 9);
    EXPECT_EQ(S(engine.Translate(s, Str16FromStrDyn("the red house."))), "la casa roja.");
    EXPECT_EQ(engine.TakeError(s), 0);
    // A word no dictionary holds comes out bracketed (the option's default).
    EXPECT_EQ(S(engine.Translate(s, Str16FromStrDyn("zorp"))), "[zorp]");
    EXPECT_EQ(engine.TakeError(s), 0);
}

// The dictionary operations over the program's own analyser and the
// dictionary set of English to Spanish.
TEST_F(EngineLoadingTest, DictionaryOperationsOfASession) {
    CopyTables({"English", "Spanish"});
    WriteDictionary("ESGEN", LangEnglish, LangSpanish,
                    "abbreviations Mr. Dr.\n"
                    "word house | 1 | 1 | casa\n");
    CLoadingEngine engine;
    LoadProgram(engine);
    ASSERT_EQ(engine.PairCount(), 2);
    const int32_t s = engine.OpenSession();

    EXPECT_EQ(engine.LanguageHasAccents(9), 0);
    EXPECT_EQ(engine.LanguageHasAccents(10), 1);
    EXPECT_EQ(engine.PofSCount(99), 21);
    EXPECT_EQ(engine.PofSCapitalized(s, 1), 0); // English source
    EXPECT_EQ(engine.PofSCapitalized(s, 22), 0);

    // Feature lists come from a cache of the twenty most recent lists.
    const int32_t nouns = engine.PofSFeatureCount(s, 1);
    EXPECT_GT(nouns, 0);
    EXPECT_EQ(engine.PofSFeatureCount(s, 1), nouns);
    EXPECT_EQ(engine.FeatureListsBuilt(), 1u);
    EXPECT_TRUE(engine.PofSFeature(s, 1, nouns).text.IsEmpty()); // past the end: empty item
    for (int32_t other = 0; other < 20; ++other) {
        engine.SetOptionLanguage(s, other % 2 == 0 ? 10 : 9);
        (void)engine.PofSFeatureCount(s, 2 + other);
    }
    engine.SetOptionLanguage(s, 9);
    (void)engine.PofSFeatureCount(s, 1);
    EXPECT_EQ(engine.FeatureListsBuilt(), 22u); // the noun list was dropped and built again
    EXPECT_EQ(engine.PofSFeatureCount(s, 0), 0);
    EXPECT_EQ(engine.HasEntry(s, 0, Str16FromStrDyn("house")), 1);
    EXPECT_EQ(engine.TakeError(s), 0);
    EXPECT_EQ(engine.IsHeadword(s, Str16FromStrDyn("house")), 1);
    EXPECT_EQ(S(engine.FirstAbbreviation(s)).empty(), false);
    const CStringArray abbreviations = engine.Abbreviations(s);
    ASSERT_EQ(abbreviations.GetCount(), 2u);
    EXPECT_EQ(S(engine.NextAbbreviation(s, Str16FromStrDyn(abbreviations.GetAt(1).c_str()))), "");
    EXPECT_EQ(S(engine.NextAbbreviation(s, Str16FromStrDyn("nope"))), "");

    // User dictionaries: reserved names and names that would leave the
    // data folder are refused and create nothing.
    const int32_t before = engine.DictionaryCount(s);
    const std::set<std::string> filesBefore = FilesBelow(m_dir.Path());
    for (const char* reserved : {"user", "User", "GEN"}) {
        EXPECT_EQ(engine.OpenUserDictionary(s, Str16FromStrDyn(reserved), 0, CStr16()), 48);
        EXPECT_EQ(engine.TakeError(s), 48);
    }
    for (const char* unsafe : {"../escape", "a/b", "c:d", "x\\y"}) {
        EXPECT_NE(engine.OpenUserDictionary(s, Str16FromStrDyn(unsafe), 0, CStr16()), 0) << unsafe;
        EXPECT_NE(engine.TakeError(s), 0);
    }
    EXPECT_EQ(FilesBelow(m_dir.Path()), filesBefore);
    EXPECT_EQ(engine.DictionaryCount(s), before);
    EXPECT_EQ(engine.OpenUserDictionary(s, Str16FromStrDyn("mine.cds"), 0,
                                        Str16FromStrDyn("My words")),
              0);
    EXPECT_EQ(engine.DictionaryCount(s), before + 1);
    // In the set under the two language letters and the name without its
    // extension.
    CDictionarySet& set = *engine.Directory()->Pairs().front()->setA;
    EXPECT_EQ(set.FindDictionary("ESmine"), set.DictionaryCount() - 1);

    // A dictionary index equal to the number of dictionaries: the neutral
    // answer, and the session's older error is overwritten with 0.
    EXPECT_EQ(engine.OpenUserDictionary(s, Str16FromStrDyn("GEN"), 0, CStr16()), 48);
    EXPECT_EQ(engine.HasEntry(s, set.DictionaryCount(), Str16FromStrDyn("house")), 0);
    EXPECT_EQ(engine.TakeError(s), 0);
}

// A set holds at most 50 dictionaries: a further user dictionary is
// refused with error 3, is not in the set and leaves no file behind; a
// dictionary whose files exist is refused the same way and keeps them.
TEST_F(EngineLoadingTest, AFullDictionarySetRefusesAUserDictionary) {
    CLoadingEngine engine;
    const int32_t s = StartEnglishSpanish(engine);
    ASSERT_EQ(engine.PairCount(), 2);
    CDictionarySet& set = *engine.Directory()->Pairs().front()->setA;
    int32_t answer = 0;
    int n = 0;
    std::set<std::string> filesBefore;
    for (; n < 60 && answer == 0; ++n) {
        filesBefore = FilesBelow(m_dir.Path());
        answer = engine.OpenUserDictionary(s, W(("u" + std::to_string(n)).c_str()), 0, CStr16());
    }
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(engine.TakeError(s), 3);
    EXPECT_EQ(set.DictionaryCount(), CDictionarySet::MaxMembers);
    EXPECT_EQ(set.FindDictionary(("ESu" + std::to_string(n - 1)).c_str()), -1);
    EXPECT_GE(set.FindDictionary(("ESu" + std::to_string(n - 2)).c_str()), 0);
    EXPECT_EQ(FilesBelow(m_dir.Path()), filesBefore);

    for (const char* name : {"u0", "shared"}) {
        EXPECT_EQ(engine.OpenUserDictionary(s, W(name), name[0] == 's' ? 1 : 0, CStr16()), 3);
        EXPECT_EQ(FilesBelow(m_dir.Path()), filesBefore) << name;
    }
    EXPECT_EQ(set.DictionaryCount(), CDictionarySet::MaxMembers);
}

namespace {

// One record of a word of the given part of speech.
CEntryRecordSet RecordsOf(const char* root, uint8_t pofs) {
    CEntryRecordSet set(LangEnglish, LangSpanish);
    CEntryRecord record;
    CEntryRecordBody* body = record.Edit();
    body->Clear();
    body->root = root;
    body->byte1 = pofs;
    set.records.Add(record);
    return set;
}

// Runs the body in a child process; its answer is the exit code.
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// The order of a session decides which dictionaries the look-ups see; an
// order that names a dictionary the set does not have is kept by the
// session but leaves the set's order as it was.
TEST_F(EngineLoadingTest, TheSessionsDictionaryOrder) {
    CLoadingEngine engine;
    const int32_t s = StartEnglishSpanish(engine);
    ASSERT_EQ(engine.PairCount(), 2);
    ASSERT_EQ(engine.OpenUserDictionary(s, W("mine"), 0, CStr16()), 0);
    ASSERT_EQ(engine.WriteEntry(s, 1, W("apple"), RecordsOf("apple", 1)), 0);
    ASSERT_EQ(engine.TakeError(s), 0);

    const auto order = [](std::initializer_list<std::pair<int32_t, int32_t>> pairs) {
        CIntPairArray array;
        for (const auto& [index, enabled] : pairs) array.Add(TIntPair{index, enabled});
        return array;
    };
    const struct {
        const char* name;
        CIntPairArray order;
        const char* next; // the first headword after "a"
    } cases[] = {
        {"both", order({{1, 1}, {0, 1}}), "apple"},
        {"user dictionary disabled", order({{0, 1}, {1, 0}}), "house"},
        // Index 7 is beyond the set: the set keeps the order before it.
        {"beyond the set", order({{7, 1}}), "house"},
        {"user dictionary enabled again", order({{0, 1}, {1, 1}}), "apple"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine.SetDictionaryOrder(s, c.order), 0);
        const CIntPairArray kept = engine.DictionaryOrder(s);
        ASSERT_EQ(kept.GetCount(), c.order.GetCount());
        for (uint32_t i = 0; i < kept.GetCount(); ++i) {
            EXPECT_EQ(kept.GetAt(i).first, c.order.GetAt(i).first);
            EXPECT_EQ(kept.GetAt(i).second, c.order.GetAt(i).second);
        }
        EXPECT_EQ(S(engine.NextHeadwordInSet(s, W("a"))), c.next);
        EXPECT_EQ(engine.TakeError(s), 0);
    }
}

// An entry read for editing through the engine stays locked against
// another process sharing the dictionary until the engine releases it; the
// dictionary window's save keeps the lock, the second write gives it up.
TEST_F(EngineLoadingTest, AnEntryReadForEditingIsLockedAgainstAnotherProcess) {
    CLoadingEngine engine;
    const int32_t s = StartEnglishSpanish(engine);
    ASSERT_EQ(engine.PairCount(), 2);
    ASSERT_EQ(engine.OpenUserDictionary(s, W("shared"), 0, CStr16()), 0);
    for (const char* word : {"run", "walk"}) {
        ASSERT_EQ(engine.WriteEntry(s, 1, W(word), RecordsOf(word, 3)), 0) << word;
        ASSERT_EQ(engine.ReleaseEntry(s, 1, W(word)), 0) << word;
    }

    // Another process with an engine of its own, which finds the new
    // dictionary among those of the direction: 1 when the entry is refused
    // as locked, 0 when it was read, else a code of its failure.
    const auto other = [&](const char* word) {
        return InChild([&] {
            CLoadingEngine second;
            LoadProgram(second);
            const int32_t t = second.OpenSession();
            const int32_t index =
                second.Directory()->Pairs().front()->setA->FindDictionary("ESshared");
            if (index < 0) return 99;
            const CEntryRecordSet read = second.GetEntryForEdit(t, index, W(word));
            const int32_t error = second.TakeError(t);
            if (error == TBL_DATA_ALREADY_LOCKED) return 1;
            if (error != 0) return 90;
            if (read.records.GetCount() != 1) return 98;
            return second.ReleaseEntry(t, index, W(word)) == 0 ? 0 : 97;
        });
    };
    EXPECT_EQ(other("run"), 0);

    const CEntryRecordSet read = engine.GetEntryForEdit(s, 1, W("run"));
    ASSERT_EQ(engine.TakeError(s), 0);
    EXPECT_EQ(read.records.GetCount(), 1u);
    EXPECT_EQ(other("run"), 1);
    EXPECT_EQ(other("walk"), 0); // another entry is free
    EXPECT_EQ(engine.SaveEntry(s, 1, W("run"), RecordsOf("run", 1)), 0);
    EXPECT_EQ(other("run"), 1);
    EXPECT_EQ(engine.ReleaseEntry(s, 1, W("run")), 0);
    EXPECT_EQ(engine.TakeError(s), 0);
    EXPECT_EQ(other("run"), 0);

    (void)engine.GetEntryForEdit(s, 1, W("run"));
    EXPECT_EQ(other("run"), 1);
    EXPECT_EQ(engine.WriteEntryAlt(s, 1, W("run"), RecordsOf("run", 3)), 0);
    EXPECT_EQ(other("run"), 0);
}

// A user dictionary made in one run is found again by the next one.
TEST_F(EngineLoadingTest, AUserDictionaryIsLoadedAgainInTheNextRun) {
    CopyTables({"English", "Spanish"});
    {
        CLoadingEngine engine;
        LoadProgram(engine);
        const int32_t s = engine.OpenSession();
        ASSERT_EQ(engine.OpenUserDictionary(s, W("mine"), 0, W("My words")), 0);
        ASSERT_EQ(engine.WriteEntry(s, 1, W("apple"), RecordsOf("apple", 1)), 0);
        // Opening it again in the same run is refused: its files exist.
        EXPECT_EQ(engine.OpenUserDictionary(s, W("mine"), 0, CStr16()), TBL_FILE_ALREADY_EXISTS);
    }
    CLoadingEngine engine;
    LoadProgram(engine);
    const int32_t s = engine.OpenSession();
    const int32_t index = engine.Directory()->Pairs().front()->setA->FindDictionary("ESmine");
    ASSERT_GE(index, 0);
    EXPECT_EQ(engine.HasEntry(s, index, W("apple")), 1);
    EXPECT_EQ(engine.TakeError(s), 0);
}

} // namespace
