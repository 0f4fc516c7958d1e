// The engine's word services for the inflection windows and the word scan:
// the inflections of a word, the forms the inflector generates, both from
// caches of the twenty most recent lists, and the dictionary words nearest
// before and after a word. The engine is loaded from a program folder built
// in the test, with the program's own analysers and the build's tables.
#include "engine/tests/EngineProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/tests/QuietAnalyzer.h"
#include "lang/LanguageTable.h"

using namespace qztest;

namespace {

// Pairs in load order: English/Spanish, then English/German.
constexpr int32_t kEnglishSpanish = 0;
constexpr int32_t kSpanishEnglish = 1;
constexpr int32_t kGermanEnglish = 3;
constexpr int32_t kNoun = 1;
constexpr int32_t kVerb = 3;

// Analysers that are not the program's own: they have no language services.
void UseQuietAnalyzers(CLoadingEngine& engine) {
    engine.SetAnalyzerFactory([](CTableLoader*, CDictionarySet*, int32_t source, int32_t) {
        return CWordAnalyzerRef(new CQuietAnalyzer(source));
    });
}

class EngineWordOpsTest : public EngineProgramTest {
protected:
    void SetUp() override {
        EngineProgramTest::SetUp();
        CopyTables({"English", "Spanish", "German"});
        AddOptionFiles("EG", "GE");
        WriteDictionary("ESGEN", LangEnglish, LangSpanish,
                        "word apple | 1 | 1 | | | manzana\n"
                        "word Paris | 1 | 0 | | | Par\xC3\xADs\n"
                        "word polish | 3 | 1 | | | pulir\n"
                        "word Polish | 4 | 0 | | | polaco\n"
                        "word walk | 3 | 1 | | | caminar\n"
                        "form WALKED | walk | 1 | 1 | 3\n"
                        "form WALKED | walk | 2 | 1 | 4\n"
                        "form WALKING | walk | 3 | 1 | 5\n");
        WriteDictionary("EGGEN", LangEnglish, LangGerman, "word house | 1 | 1 | | | Haus\n");
        WriteDictionary("GEGEN", LangGerman, LangEnglish, "word Haus | 1 | 3 | | | house\n");
    }

    // The engine loaded with its own analysers and a session on the pair.
    int32_t Start(CLoadingEngine& engine, int32_t pair) {
        LoadProgram(engine);
        EXPECT_EQ(engine.PairCount(), 4) << (Messages().empty() ? "" : Messages().front());
        const int32_t s = engine.OpenSession();
        engine.SelectPair(s, pair);
        EXPECT_EQ(engine.TakeError(s), 0);
        return s;
    }

    static std::vector<std::string> Forms(CLoadingEngine& engine, int32_t s, const char* word,
                                          int32_t pofs, int32_t code, int32_t value) {
        std::vector<std::string> forms;
        const int32_t n = engine.FormCount(s, W(word), pofs, code, value);
        for (int32_t i = 0; i < n; ++i)
            forms.push_back(S(engine.FormText(s, W(word), pofs, code, value, i)));
        return forms;
    }

    static std::vector<std::pair<std::string, int>> Inflections(CLoadingEngine& engine, int32_t s,
                                                                const char* word, int32_t pofs,
                                                                int32_t gender) {
        std::vector<std::pair<std::string, int>> items;
        const int32_t n = engine.InflectionCount(s, W(word), pofs, gender);
        for (int32_t i = 0; i < n; ++i) {
            const TCodedText item = engine.Inflection(s, W(word), pofs, gender, i);
            items.emplace_back(item.text.c_str(), item.code);
        }
        return items;
    }
};

using TItems = std::vector<std::pair<std::string, int>>;

// The German morphology names an entry by the first attribute of its part
// of speech and value: the weak-noun and the genitive -es entries of nouns
// both carry 1 and read "WeakNoun".
TEST_F(EngineWordOpsTest, InflectionsOfAWordFollowItsEndingAndGender) {
    CLoadingEngine engine;
    const int32_t s = Start(engine, kGermanEnglish);
    const struct {
        const char* word;
        int32_t pofs;
        int32_t gender;
        TItems items;
    } cases[] = {
        // A masculine noun in -e is weak and takes the genitive -es.
        {"Junge", kNoun, 1, {{"WeakNoun", 1}, {"WeakNoun", 1}}},
        // Neither rule holds for a feminine noun.
        {"Junge", kNoun, 2, {}},
        // A neuter noun takes the genitive -es unless it ends in a sibilant.
        {"Kind", kNoun, 3, {{"WeakNoun", 1}}},
        {"Haus", kNoun, 3, {}},
        // Selectors outside 1 to 4 select no gender: no gender rule holds.
        {"Kind", kNoun, 0, {}},
        {"Kind", kNoun, 5, {}},
        // A verb in -ieren takes no ge- in its participle (value 0).
        {"studieren", kVerb, 0, {{"ForceGE", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.gender));
        EXPECT_EQ(Inflections(engine, s, c.word, c.pofs, c.gender), c.items);
        // Past the end: the empty item, whose code is 255.
        const TCodedText past = engine.Inflection(s, W(c.word), c.pofs, c.gender,
                                                  static_cast<int32_t>(c.items.size()));
        EXPECT_TRUE(past.text.IsEmpty());
        EXPECT_EQ(past.code, 255);
        EXPECT_EQ(engine.Inflection(s, W(c.word), c.pofs, c.gender, -1).code, 255);
        EXPECT_EQ(engine.TakeError(s), 0); // these operations record nothing
    }
    // English words take their forms from the inflection table alone.
    engine.SelectPair(s, kEnglishSpanish);
    EXPECT_EQ(engine.InflectionCount(s, W("Junge"), kNoun, 1), 0);
}

TEST_F(EngineWordOpsTest, FormsTheInflectorGeneratesForAClass) {
    CLoadingEngine engine;
    const int32_t s = Start(engine, kEnglishSpanish);
    using TForms = std::vector<std::string>;
    const struct {
        int32_t pair;
        const char* word;
        int32_t pofs;
        int32_t code;
        TForms forms;
    } cases[] = {
        {kEnglishSpanish, "walk", kVerb, 1, {"walk", "walks", "walked", "walked", "walking"}},
        {kEnglishSpanish, "box", kNoun, 2, {"box", "boxes", "box's", "boxes'"}},
        // Only the code's low 8 bits are the form code.
        {kEnglishSpanish, "walk", kVerb, 256 + 1, {"walk", "walks", "walked", "walked", "walking"}},
        // The same word and class in the source language of the other
        // direction: its own inflector, its own list.
        {kSpanishEnglish, "box", kNoun, 2, {"box", "box", "boxes", "boxes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.code));
        engine.SelectPair(s, c.pair);
        EXPECT_EQ(Forms(engine, s, c.word, c.pofs, c.code, 0), c.forms);
        EXPECT_EQ(S(engine.FormText(s, W(c.word), c.pofs, c.code, 0,
                                    static_cast<int32_t>(c.forms.size()))),
                  "");
        EXPECT_EQ(S(engine.FormText(s, W(c.word), c.pofs, c.code, 0, -1)), "");
        EXPECT_EQ(engine.TakeError(s), 0);
    }
    // A Spanish verb of the first conjugation, from the present and the
    // preterite rows.
    engine.SelectPair(s, kSpanishEnglish);
    const TForms hablar = Forms(engine, s, "hablar", kVerb, 1, 0);
    for (const char* form : {"hablando", "hablo", "hablamos", "habl\xE9", "hablaron"})
        EXPECT_NE(std::find(hablar.begin(), hablar.end(), form), hablar.end()) << form;
}

// Only German nouns are written with a capital.
TEST_F(EngineWordOpsTest, CapitalizedPartsOfSpeech) {
    CLoadingEngine engine;
    const int32_t s = Start(engine, kGermanEnglish);
    const struct {
        int32_t pair;
        int32_t pofs;
        int32_t capitalized;
    } cases[] = {
        {kGermanEnglish, kNoun, 1}, {kGermanEnglish, kVerb, 0},     {kGermanEnglish, 0, 0},
        {kGermanEnglish, 22, 0},    {kEnglishSpanish, kNoun, 0},    {2, kNoun, 0},
        {kSpanishEnglish, kNoun, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pair) + " " + std::to_string(c.pofs));
        engine.SelectPair(s, c.pair);
        EXPECT_EQ(engine.PofSCapitalized(s, c.pofs), c.capitalized);
    }
    EXPECT_EQ(engine.PofSCapitalized(s + 1, kNoun), 0);
}

// Arguments the lists refuse answer the failure value and build nothing.
TEST_F(EngineWordOpsTest, RefusedArgumentsAnswerEmpty) {
    CLoadingEngine engine;
    const int32_t s = Start(engine, kGermanEnglish);
    const struct {
        int32_t session;
        int32_t pofs;
    } cases[] = {{s, 0}, {s, 22}, {s, -1}, {-1, kNoun}, {s + 1, kNoun}, {1000, kNoun}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.session) + " " + std::to_string(c.pofs));
        EXPECT_EQ(engine.InflectionCount(c.session, W("Junge"), c.pofs, 1), 0);
        EXPECT_EQ(engine.Inflection(c.session, W("Junge"), c.pofs, 1, 0).code, 255);
        EXPECT_EQ(engine.FormCount(c.session, W("Kind"), c.pofs, 1, 0), 0);
        EXPECT_EQ(S(engine.FormText(c.session, W("Kind"), c.pofs, 1, 0, 0)), "");
    }
    EXPECT_EQ(engine.InflectionListsBuilt(), 0u);
    EXPECT_EQ(engine.FormListsBuilt(), 0u);
    EXPECT_EQ(engine.TakeError(s), 0);
}

// Without an analyser of the program's own the lists are empty, and kept.
TEST_F(EngineWordOpsTest, AnAnalyserWithoutLanguageServicesGivesEmptyLists) {
    CLoadingEngine engine;
    UseQuietAnalyzers(engine);
    const int32_t s = Start(engine, kGermanEnglish);
    EXPECT_EQ(engine.InflectionCount(s, W("Junge"), kNoun, 1), 0);
    EXPECT_EQ(engine.FormCount(s, W("Kind"), kNoun, 1, 0), 0);
    EXPECT_EQ(engine.FormCount(s, W("Kind"), kNoun, 1, 0), 0);
    EXPECT_EQ(engine.FormListsBuilt(), 1u);
    EXPECT_EQ(engine.TakeError(s), 0);
}

// Which requests share a list: a second request with the same key finds the
// first one's list, any other builds its own.
TEST_F(EngineWordOpsTest, ListsAreKeptByTheirWholeKey) {
    using TRequest = std::function<void(CLoadingEngine&, int32_t)>;
    const auto inflections = [](const char* word, int32_t pofs, int32_t gender, int32_t pair,
                                int32_t optionLanguage) -> TRequest {
        return [=](CLoadingEngine& engine, int32_t s) {
            engine.SelectPair(s, pair);
            engine.SetOptionLanguage(s, optionLanguage);
            (void)engine.InflectionCount(s, W(word), pofs, gender);
        };
    };
    const auto forms = [](const char* word, int32_t pofs, int32_t code, int32_t value,
                          int32_t pair, int32_t optionLanguage) -> TRequest {
        return [=](CLoadingEngine& engine, int32_t s) {
            engine.SelectPair(s, pair);
            engine.SetOptionLanguage(s, optionLanguage);
            (void)engine.FormCount(s, W(word), pofs, code, value);
        };
    };
    const struct {
        const char* name;
        TRequest first;
        TRequest second;
        bool shared;
    } cases[] = {
        {"same inflection request", inflections("Junge", kNoun, 1, kGermanEnglish, 9),
         inflections("Junge", kNoun, 1, kGermanEnglish, 9), true},
        {"word in other capitals", inflections("Junge", kNoun, 1, kGermanEnglish, 9),
         inflections("JUNGE", kNoun, 1, kGermanEnglish, 9), false},
        {"other gender", inflections("Junge", kNoun, 1, kGermanEnglish, 9),
         inflections("Junge", kNoun, 2, kGermanEnglish, 9), false},
        {"other part of speech", inflections("Junge", kNoun, 1, kGermanEnglish, 9),
         inflections("Junge", kVerb, 1, kGermanEnglish, 9), false},
        {"other source language", inflections("Junge", kNoun, 1, kGermanEnglish, 9),
         inflections("Junge", kNoun, 1, kEnglishSpanish, 9), false},
        {"inflections in another option language", inflections("Junge", kNoun, 1, kGermanEnglish, 9),
         inflections("Junge", kNoun, 1, kGermanEnglish, 10), false},
        {"same form request", forms("walk", kVerb, 1, 0, kEnglishSpanish, 9),
         forms("walk", kVerb, 1, 0, kEnglishSpanish, 9), true},
        {"same low 8 bits of the form code", forms("walk", kVerb, 1, 0, kEnglishSpanish, 9),
         forms("walk", kVerb, 257, 0, kEnglishSpanish, 9), true},
        {"forms in another option language", forms("walk", kVerb, 1, 0, kEnglishSpanish, 9),
         forms("walk", kVerb, 1, 0, kEnglishSpanish, 10), true},
        {"same source language, other target", forms("walk", kVerb, 1, 0, kEnglishSpanish, 9),
         forms("walk", kVerb, 1, 0, 2, 9), true},
        {"other generation value", forms("walk", kVerb, 1, 0, kEnglishSpanish, 9),
         forms("walk", kVerb, 1, 7, kEnglishSpanish, 9), false},
        {"other form code", forms("walk", kVerb, 1, 0, kEnglishSpanish, 9),
         forms("walk", kVerb, 2, 0, kEnglishSpanish, 9), false},
        {"forms of another source language", forms("walk", kVerb, 1, 0, kEnglishSpanish, 9),
         forms("walk", kVerb, 1, 0, kSpanishEnglish, 9), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLoadingEngine engine;
        const int32_t s = Start(engine, kEnglishSpanish);
        c.first(engine, s);
        const uint32_t built = engine.InflectionListsBuilt() + engine.FormListsBuilt();
        EXPECT_EQ(built, 1u);
        c.second(engine, s);
        EXPECT_EQ(engine.InflectionListsBuilt() + engine.FormListsBuilt(),
                  c.shared ? built : built + 1);
    }
}

// Each cache keeps the twenty lists used last: a list is built again only
// after twenty others of its kind were asked for since it was last used.
TEST_F(EngineWordOpsTest, EachCacheKeepsTheTwentyListsUsedLast) {
    struct TKind {
        const char* name;
        std::function<void(CLoadingEngine&, int32_t, const std::string&)> ask;
        std::function<uint32_t(const CLoadingEngine&)> built;
    };
    const TKind kinds[] = {
        {"inflections",
         [](CLoadingEngine& e, int32_t s, const std::string& w) {
             (void)e.InflectionCount(s, W(w.c_str()), kNoun, 1);
         },
         [](const CLoadingEngine& e) { return e.InflectionListsBuilt(); }},
        {"forms",
         [](CLoadingEngine& e, int32_t s, const std::string& w) {
             (void)e.FormText(s, W(w.c_str()), kNoun, 1, 0, 0);
         },
         [](const CLoadingEngine& e) { return e.FormListsBuilt(); }},
    };
    const struct {
        int others;       // other lists asked for after the first request
        bool touchMiddle; // the first list asked for again after ten others
        bool rebuilt;
    } cases[] = {
        {19, false, false},
        {20, false, true},
        {25, false, true},
        // A list found in the cache becomes the most recent one.
        {29, true, false},
        {30, true, true},
    };
    for (const TKind& kind : kinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " after " + std::to_string(c.others));
            CLoadingEngine engine;
            const int32_t s = Start(engine, kGermanEnglish);
            kind.ask(engine, s, "Junge");
            for (int i = 0; i < c.others; ++i) {
                kind.ask(engine, s, "Wort" + std::to_string(i));
                if (c.touchMiddle && i == 9) kind.ask(engine, s, "Junge");
            }
            const uint32_t before = kind.built(engine);
            EXPECT_EQ(before, static_cast<uint32_t>(c.others + 1));
            kind.ask(engine, s, "Junge");
            EXPECT_EQ(kind.built(engine), before + (c.rebuilt ? 1 : 0));
        }
    }
}

// A list the cache dropped is built again with the answers it had.
TEST_F(EngineWordOpsTest, ARebuiltListAnswersAsTheFirst) {
    CLoadingEngine engine;
    const int32_t s = Start(engine, kEnglishSpanish);
    const std::vector<std::string> first = Forms(engine, s, "walk", kVerb, 1, 0);
    for (int i = 0; i < 20; ++i) (void)engine.FormCount(s, W("walk"), kVerb, 1, i + 1);
    EXPECT_EQ(Forms(engine, s, "walk", kVerb, 1, 0), first);
    EXPECT_EQ(engine.FormListsBuilt(), 22u);
}

// Operations 126 and 125: the dictionary word or inflected form nearest
// before and after the word, the two searches FindHeadword falls back on.
TEST_F(EngineWordOpsTest, NearestDictionaryWordsBeforeAndAfter) {
    CLoadingEngine engine;
    const int32_t s = Start(engine, kEnglishSpanish);
    const struct {
        const char* word;
        const char* before;
        const char* after;
    } cases[] = {
        {"apricot", "apple", "Paris"},
        {"Paris", "apple", "polish"},
        // Before the first key and past the last one.
        {"aardvark", "", "apple"},
        {"zebra", "walking", ""},
        // The inflected forms of the index sort among the keys.
        {"walkers", "walked", "walking"},
        // Two spellings under one key: small letters sort first.
        {"POLISH", "Polish", "walk"},
        {"pOlish", "polish", "Polish"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        engine.SetOptionLanguage(s, 99); // leaves error 10 in the session
        EXPECT_EQ(S(engine.FindBaseForm(s, W(c.word))), c.before);
        EXPECT_EQ(engine.TakeError(s), 0); // the look-up overwrote it
        EXPECT_EQ(S(engine.FindBaseFormAlt(s, W(c.word))), c.after);
        EXPECT_EQ(engine.TakeError(s), 0);
        // FindHeadword: the word itself, else the one before, else the one after.
        const std::string found = S(engine.FindHeadword(s, W(c.word)));
        if (engine.IsHeadword(s, W(c.word)) == 1)
            EXPECT_EQ(found, c.word);
        else
            EXPECT_EQ(found, *c.before != '\0' ? c.before : c.after);
    }
    // Walking the chain from a word lists the dictionary's words in order.
    std::vector<std::string> chain;
    for (std::string w = "a"; !(w = S(engine.FindBaseFormAlt(s, W(w.c_str())))).empty();)
        chain.push_back(w);
    EXPECT_EQ(chain, (std::vector<std::string>{"apple", "Paris", "polish", "Polish", "walk",
                                               "walked", "walking"}));
}

// The look-ups of operations 123 to 129 answer empty without an analyser
// of the program's own (error -1) or without any (error 1), and record
// nothing for an invalid session.
TEST_F(EngineWordOpsTest, LookUpsFailWithoutAnalyser) {
    using TLookUp = std::function<std::string(CLoadingEngine&, int32_t)>;
    const struct {
        const char* name;
        TLookUp lookUp;
    } lookUps[] = {
        {"IsHeadword",
         [](CLoadingEngine& e, int32_t s) { return std::to_string(e.IsHeadword(s, W("apple"))); }},
        {"FindHeadword", [](CLoadingEngine& e, int32_t s) { return S(e.FindHeadword(s, W("apple"))); }},
        {"FindBaseFormAlt",
         [](CLoadingEngine& e, int32_t s) { return S(e.FindBaseFormAlt(s, W("apricot"))); }},
        {"FindBaseForm",
         [](CLoadingEngine& e, int32_t s) { return S(e.FindBaseForm(s, W("apricot"))); }},
        {"Abbreviations",
         [](CLoadingEngine& e, int32_t s) {
             return std::to_string(e.Abbreviations(s).GetCount());
         }},
        {"FirstAbbreviation", [](CLoadingEngine& e, int32_t s) { return S(e.FirstAbbreviation(s)); }},
        {"NextAbbreviation",
         [](CLoadingEngine& e, int32_t s) { return S(e.NextAbbreviation(s, W("Mr."))); }},
    };
    const struct {
        const char* name;
        bool quietAnalyser; // an analyser that is not the program's own
        bool noPairs;       // no language pair loaded: no analyser at all
        int32_t session;    // offset from the opened session
        int32_t error;
    } cases[] = {
        {"invalid session", false, false, 1, 0},
        {"negative session", false, false, -100, 0},
        {"analyser without look-ups", true, false, 0, -1},
        {"no analyser", false, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.noPairs) {
            std::filesystem::remove(Program() / "SE.bop");
            std::filesystem::remove(Program() / "GE.bop");
        }
        CLoadingEngine engine;
        if (c.quietAnalyser)
            UseQuietAnalyzers(engine);
        LoadProgram(engine);
        const int32_t s = engine.OpenSession();
        for (const auto& l : lookUps) {
            SCOPED_TRACE(l.name);
            const std::string answer = l.lookUp(engine, s + c.session);
            EXPECT_TRUE(answer.empty() || answer == "0") << answer;
            EXPECT_EQ(engine.TakeError(s), c.error);
        }
    }
}

// Each look-up leaves the analyser's status in the session, 0 after a clean
// call, in place of an older error.
TEST_F(EngineWordOpsTest, LookUpsOverwriteTheSessionsError) {
    WriteDictionary("ESGEN", LangEnglish, LangSpanish,
                    "abbreviations Mr. Dr.\n"
                    "word house | 1 | 1 | | | casa\n");
    CLoadingEngine engine;
    const int32_t s = Start(engine, kEnglishSpanish);
    const struct {
        const char* name;
        std::function<std::string()> lookUp;
        const char* answer;
    } cases[] = {
        {"IsHeadword", [&] { return std::to_string(engine.IsHeadword(s, W("HOUSE"))); }, "1"},
        {"FindHeadword", [&] { return S(engine.FindHeadword(s, W("hut"))); }, "house"},
        {"FindBaseForm", [&] { return S(engine.FindBaseForm(s, W("hut"))); }, "house"},
        {"FindBaseFormAlt", [&] { return S(engine.FindBaseFormAlt(s, W("apple"))); }, "house"},
        {"Abbreviations", [&] { return std::to_string(engine.Abbreviations(s).GetCount()); }, "2"},
        {"FirstAbbreviation", [&] { return S(engine.FirstAbbreviation(s)); }, "Mr."},
        {"NextAbbreviation", [&] { return S(engine.NextAbbreviation(s, W("Mr."))); }, "Dr."},
        {"NextAbbreviation of the last", [&] { return S(engine.NextAbbreviation(s, W("Dr."))); },
         ""},
        {"NextAbbreviation of no abbreviation",
         [&] { return S(engine.NextAbbreviation(s, W("mr."))); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine.OpenUserDictionary(s, W("user"), 0, CStr16()), 48);
        EXPECT_EQ(c.lookUp(), c.answer);
        EXPECT_EQ(engine.TakeError(s), 0);
    }
}

} // namespace
