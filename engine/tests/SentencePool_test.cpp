// Sentences translated by a pool of private engines come back in order and
// exactly as the process's engine translates them one after the other, in
// every direction; stopping a pool drops what it has not done.

#include "engine/SentencePool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/CodeConvert.h"
#include "core/EntryRecord.h"
#include "engine/TextTranslation.h"
#include "engine/tests/ProgramCopy.h"
#include "storage/DictionarySet.h"

using namespace qztest;

namespace {

constexpr auto kLongWait = std::chrono::minutes(5);

// A thousand English sentences of a few words, each different.
std::vector<std::string> EnglishSentences() {
    const char* subjects[] = {"The house", "My friend", "The old teacher", "A small car",
                              "Our city",  "The red book", "His sister", "The new school",
                              "This window", "The big dog"};
    const char* verbs[] = {"is", "was", "looks", "seems", "became"};
    const char* rests[] = {"very big.", "old and red.", "near the river.", "not new.",
                           "beautiful today.", "in the garden.", "closed again.",
                           "open on Monday.", "quite small.", "full of people.",
                           "here, isn't it?", "really good!", "at home.", "far away.",
                           "cheaper than before.", "the best one.", "ready for the trip.",
                           "behind the door.", "warm in winter.", "green."};
    std::vector<std::string> out;
    for (const char* s : subjects)
        for (const char* v : verbs)
            for (const char* r : rests)
                out.push_back(std::string(s) + " " + v + " " + r);
    return out;
}

class SentencePoolTest : public ProgramCopyTest {
protected:
    // The sentence's tokens as the engine's own text translation cuts them.
    static CSentencePool::TSentence Tokens(CLoadingEngine& engine, int32_t session,
                                           const std::string& text) {
        const CSentencePairList pairs = SplitIntoTokens(
            StringDynFromUtf8(text),
            [&](const CStringDyn& word) { return engine.IsKnownSourceWord(session, word); });
        return CSentencePool::FromLists(pairs, CTranslationRecord());
    }

    // The detailed run of the process's engine, sentence after sentence.
    static CSentencePool::TTranslated OneByOne(CLoadingEngine& engine, int32_t session,
                                               const CSentencePool::TSentence& sentence) {
        engine.TranslateDetailed(session, CSentencePool::PairsOf(sentence),
                                 CSentencePool::RecordOf(sentence), CNodeHandle());
        const bool ran = engine.RunDetailed(session) != 0;
        CSentencePool::TTranslated out;
        out.ok = engine.TakeError(session) == 0 && ran;
        if (out.ok)
            out.out = CSentencePool::FromLists(engine.DetailedResults(session),
                                               engine.DetailedRecord(session));
        return out;
    }

    // Hands the texts' sentences to a pool of `workers` engines and checks
    // that each comes back, in order, as the process's engine translates it
    // alone.
    // Gives the pool's translations back.
    static std::vector<CSentencePool::TTranslated> ExpectPoolGivesOneEnginesTranslations(
        CLoadingEngine& engine, int32_t session, unsigned workers,
        const std::vector<std::string>& texts) {
        std::vector<CSentencePool::TSentence> sentences;
        for (const std::string& text : texts) sentences.push_back(Tokens(engine, session, text));
        std::vector<CSentencePool::TTranslated> alone;
        for (const CSentencePool::TSentence& sentence : sentences)
            alone.push_back(OneByOne(engine, session, sentence));

        CSentencePool pool(engine, session, workers);
        for (const CSentencePool::TSentence& sentence : sentences) pool.Submit(sentence);
        size_t differing = 0;
        std::vector<CSentencePool::TTranslated> all;
        for (size_t i = 0; i < sentences.size(); ++i) {
            CSentencePool::TTranslated& together = all.emplace_back();
            if (!pool.TakeNext(together, kLongWait)) {
                ADD_FAILURE() << "sentence " << i << " never came back";
                return all;
            }
            EXPECT_TRUE(together.ok) << texts[i];
            if (!(together.ok == alone[i].ok && together.out == alone[i].out) && ++differing <= 3)
                ADD_FAILURE() << "sentence " << i << " \"" << texts[i] << "\" differs from the one-engine run";
        }
        EXPECT_EQ(differing, 0u);
        EXPECT_FALSE(pool.Failed());
        EXPECT_EQ(pool.Outstanding(), 0u);
        return all;
    }

    // In every direction of the engine, three rounds of the source
    // language's sentences (made UTF-8 by `utf8`) on eight engines, so that
    // each engine meets words another has already looked up and kept; the
    // texts and the pool's translations of each direction go to `check`.
    using TCheck = std::function<void(const std::vector<std::string>& texts,
                                      const std::vector<CSentencePool::TTranslated>& translated)>;
    void ThreeRoundsOnEightEnginesInEveryDirection(
        const std::map<int32_t, std::vector<const char*>>& sources,
        const std::function<std::string(const char*)>& utf8, const TCheck& check = {}) {
        CLoadingEngine engine;
        Load(engine);
        for (int32_t pair = 0; pair < engine.PairCount(); ++pair) {
            const int32_t source = engine.PairSource(pair);
            const int32_t target = engine.PairTarget(pair);
            SCOPED_TRACE(std::to_string(source) + "->" + std::to_string(target));
            ASSERT_TRUE(sources.count(source));
            const int32_t session = SessionOn(engine, source, target);
            ASSERT_GE(session, 0);
            std::vector<std::string> texts;
            for (int round = 0; round < 3; ++round)
                for (const char* text : sources.at(source))
                    texts.push_back(utf8(text));
            const std::vector<CSentencePool::TTranslated> translated =
                ExpectPoolGivesOneEnginesTranslations(engine, session, 8, texts);
            if (check) check(texts, translated);
        }
    }
};

TEST_F(SentencePoolTest, EveryDirectionGivesWhatOneEngineGivesInTheSameOrder) {
    CLoadingEngine engine;
    Load(engine);
    const std::vector<std::string> english = EnglishSentences();
    ASSERT_EQ(english.size(), 1000u);

    // The sources of every language: English, and what English becomes.
    std::map<int32_t, std::vector<std::string>> sources{{kEnglishId, english}};
    for (int32_t language : {kSpanishId, kFrenchId, kGermanId, kItalianId, kPortugueseId}) {
        const int32_t s = SessionOn(engine, kEnglishId, language);
        ASSERT_GE(s, 0);
        for (const std::string& sentence : english)
            sources[language].push_back(Translate(engine, s, sentence));
    }

    for (int32_t pair = 0; pair < engine.PairCount(); ++pair) {
        const int32_t source = engine.PairSource(pair);
        const int32_t target = engine.PairTarget(pair);
        SCOPED_TRACE(std::to_string(source) + "->" + std::to_string(target));
        const int32_t session = SessionOn(engine, source, target);
        ASSERT_GE(session, 0);
        ExpectPoolGivesOneEnginesTranslations(engine, session, 4, sources[source]);
    }
}

// Sentences of each source language (Windows-1252) that reach the bodies
// engines keep or could share: compounds, contractions, abbreviations,
// enclitics and words repeated across sentences, so that the look-up memos,
// the shared dictionary copies and the form masks are hit by several
// engines at once.
const std::map<int32_t, std::vector<const char*>>& RichSources() {
    static const std::map<int32_t, std::vector<const char*>> sources{
        {kEnglishId,
         {"Mr. Smith can't find the house key, e.g. the old one.",
          "The school bus doesn't stop at the train station on Monday.",
          "Dr. Brown won't sell the garden house, will he?",
          "It's the teacher's book, isn't it?",
          "The children's toys are in the living room, the kitchen etc.",
          "I don't know why the bus driver didn't wait for us.",
          "Mrs. Jones says the red house is bigger than the school house.",
          "We'll buy the newspaper at the railway station, i.e. near the bridge."}},
        {kSpanishId,
         {"El Sr. Garc\xED" "a vio al profesor del colegio.",
          "D\xE1melo, por favor: es el libro del ni\xF1o.",
          "La Dra. L\xF3pez fue al mercado, p. ej. al del centro.",
          "Quiero comprarlo antes del lunes.",
          "El coche del profesor est\xE1 delante de la casa.",
          "Los ni\xF1os van al parque con el perro del vecino.",
          "El Sr. Garc\xED" "a no quiere venderla, \xBFverdad?",
          "Vamos al cine despu\xE9s de la cena."}},
        {kFrenchId,
         {"M. Dupont va au march\xE9 avec l'ami du professeur.",
          "C'est l'heure du d\xE9jeuner, n'est-ce pas ?",
          "Les enfants jouent aux cartes dans la salle \xE0 manger.",
          "Je ne sais pas o\xF9 est la cl\xE9 de la maison.",
          "Mme Martin parle au directeur de l'\xE9" "cole.",
          "Il n'a pas vu l'autobus de l'\xE9" "cole.",
          "M. Dupont donne le livre aux \xE9l\xE8ves du lyc\xE9" "e.",
          "Nous allons \xE0 la gare, p. ex. demain matin."}},
        {kGermanId,
         {"Herr Dr. M\xFCller geht zum Bahnhof, z. B. am Montag.",
          "Die Haust\xFCr des Schulhauses ist im Winter zu.",
          "Das Kinderzimmer ist gr\xF6\xDF" "er als die K\xFC" "che.",
          "Ich habe keine Zeit, den Gartenzaun anzustreichen.",
          "Der Busfahrer wartet vor dem Rathaus.",
          "Frau Schmidt kauft die Zeitung am Bahnhof usw.",
          "Wir gehen ins Kino und dann zur Schule.",
          "Der Hausschl\xFCssel liegt auf dem K\xFC" "chentisch."}},
        {kItalianId,
         {"Il sig. Rossi va al mercato con l'amico dello studente.",
          "Nell'aula c'\xE8 il libro della professoressa.",
          "Dall'ufficio si vede la stazione, ecc.",
          "Non so dov'\xE8 la chiave della casa.",
          "I bambini giocano nel giardino della scuola.",
          "Il dott. Bianchi parla agli studenti dell'universit\xE0.",
          "Vorrei comprarlo prima di luned\xEC.",
          "Andiamo al cinema dopo la cena."}},
        {kPortugueseId,
         {"O Sr. Silva foi ao mercado com a amiga do professor.",
          "Na casa da Dra. Costa h\xE1 um jardim.",
          "Pelo caminho vimos o autocarro da escola.",
          "N\xE3o sei onde est\xE1 a chave da casa.",
          "As crian\xE7" "as brincam no jardim da escola.",
          "Quero compr\xE1-lo antes de segunda-feira.",
          "O carro do professor est\xE1 \xE0 frente da casa.",
          "Vamos ao cinema depois do jantar, p. ex. amanh\xE3."}},
    };
    return sources;
}

// Eight engines, each direction, a text whose sentences and words repeat:
// every translation equals the one engine's. Run under ThreadSanitizer this
// is the test that shows a body two engines reach without a safe count.
TEST_F(SentencePoolTest, EightEnginesTranslateRepeatedRichTextAsOneEngineInEveryDirection) {
    ThreeRoundsOnEightEnginesInEveryDirection(
        RichSources(), [](const char* text) { return Utf8FromWin1252(std::string_view(text)); });
}

// Sentences of each source language that reach every kind of word body:
// dictionary words, words no dictionary knows (plain words), words kept as
// written (names, addresses, quoted words: literal words), numbers, dates
// and amounts, and characters Windows-1252 lacks as the text carries them,
// in character escapes (platform/os/CharEscape.h) between the UTF-8 of the
// rest (a byte that is no UTF-8 is read as it is).
const std::map<int32_t, std::vector<const char*>>& EveryKindOfWordSources() {
    static const std::map<int32_t, std::vector<const char*>> sources{
        {kEnglishId,
         {"The 3 old teachers bought 1,250 books for 12.50 euros on 24 December 2026.",
          "Zorbleck met Quandrix at 10:30 near the Xanthopolis station.",
          "The Greek word \x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2; and the Chinese "
          "\x81" "4E2D;\x81" "6587; are in the red book.",
          "Write to info@example.com or see www.example.org, 99% of the time.",
          "\"Blorf\" is not a word, but the 2nd house on Main Street is \xE2\x82\xAC" "45."}},
        {kSpanishId,
         {"El profesor compr\xC3\xB3 3 libros por 12,50 euros el 24 de diciembre de 2026.",
          "Zorbleck vio a Quandrix a las 10:30 cerca de la estaci\xC3\xB3n de Xanthopolis.",
          "La palabra griega \x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2; y el chino "
          "\x81" "4E2D;\x81" "6587; est\xC3\xA1n en el libro rojo.",
          "Escriba a info@example.com o vea www.example.org, el 99% del tiempo.",
          "\"Blorf\" no es una palabra, pero la 2.\xC2\xAA casa es grande."}},
        {kFrenchId,
         {"Le professeur a achet\xC3\xA9 3 livres pour 12,50 euros le 24 d\xC3\xA9"
          "cembre 2026.",
          "Zorbleck a vu Quandrix \xC3\xA0 10h30 pr\xC3\xA8s de la gare de Xanthopolis.",
          "Le mot grec \x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2; et le chinois "
          "\x81" "4E2D;\x81" "6587; sont dans le livre rouge.",
          "\xC3\x89" "crivez \xC3\xA0 info@example.com ou voyez www.example.org, 99 % du temps.",
          "\xC2\xAB Blorf \xC2\xBB n'est pas un mot, mais la 2e maison est grande."}},
        {kGermanId,
         {"Der Lehrer kaufte 3 B\xC3\xBC" "cher f\xC3\xBCr 12,50 Euro am 24. Dezember 2026.",
          "Zorbleck traf Quandrix um 10:30 Uhr am Bahnhof von Xanthopolis.",
          "Das griechische Wort \x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2; und das "
          "chinesische \x81" "4E2D;\x81" "6587; stehen im roten Buch.",
          "Schreiben Sie an info@example.com oder sehen Sie www.example.org, zu 99 %.",
          "\"Blorf\" ist kein Wort, aber das 2. Haus ist gro\xC3\x9F."}},
        {kItalianId,
         {"Il professore ha comprato 3 libri per 12,50 euro il 24 dicembre 2026.",
          "Zorbleck ha visto Quandrix alle 10:30 vicino alla stazione di Xanthopolis.",
          "La parola greca \x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2; e il cinese "
          "\x81" "4E2D;\x81" "6587; sono nel libro rosso.",
          "Scrivete a info@example.com o vedete www.example.org, il 99% del tempo.",
          "\"Blorf\" non \xC3\xA8 una parola, ma la 2\xC2\xAA casa \xC3\xA8 grande."}},
        {kPortugueseId,
         {"O professor comprou 3 livros por 12,50 euros em 24 de dezembro de 2026.",
          "Zorbleck viu Quandrix \xC3\xA0s 10:30 perto da esta\xC3\xA7\xC3\xA3o de Xanthopolis.",
          "A palavra grega \x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2; e o chin\xC3\xAAs "
          "\x81" "4E2D;\x81" "6587; est\xC3\xA3o no livro vermelho.",
          "Escreva para info@example.com ou veja www.example.org, 99% do tempo.",
          "\"Blorf\" n\xC3\xA3o \xC3\xA9 uma palavra, mas a 2.\xC2\xAA casa \xC3\xA9 grande."}},
    };
    return sources;
}

// Eight engines, each direction, text that reaches every kind of word body
// (above), three rounds of it: every translation equals the one engine's,
// and every character Windows-1252 lacks comes back in it. Under
// ThreadSanitizer this shows any object that the engines' word bodies
// share without a safe count or a lock.
TEST_F(SentencePoolTest, EveryKindOfWordOnEightEnginesAsOnOneInEveryDirection) {
    // The Greek and the Chinese word come back whole, as escapes, in the
    // results of the sentence that holds them (a result's text is its
    // pair's source).
    const std::string greek = "\x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2;";
    const std::string chinese = "\x81" "4E2D;\x81" "6587;";
    ThreeRoundsOnEightEnginesInEveryDirection(
        EveryKindOfWordSources(), [](const char* text) { return std::string(text); },
        [&](const std::vector<std::string>& texts,
            const std::vector<CSentencePool::TTranslated>& translated) {
            for (size_t i = 0; i < translated.size(); ++i) {
                if (texts[i].find(greek) == std::string::npos) continue;
                std::string results;
                for (const CSentencePool::TPair& p : translated[i].out.pairs) results += p.source + " ";
                for (const std::string& kept : {greek, chinese})
                    EXPECT_NE(results.find(kept), std::string::npos) << texts[i] << " gave " << results;
            }
        });
}

TEST_F(SentencePoolTest, APoolStoppedHalfWayDropsWhatItHasNotDone) {
    CLoadingEngine engine;
    Load(engine);
    const int32_t session = SessionOn(engine, kEnglishId, kSpanishId);
    ASSERT_GE(session, 0);
    const std::vector<std::string> english = EnglishSentences();
    {
        CSentencePool pool(engine, session, 2);
        for (const std::string& text : english) pool.Submit(Tokens(engine, session, text));
        CSentencePool::TTranslated first;
        ASSERT_TRUE(pool.TakeNext(first, kLongWait));
        EXPECT_TRUE(first.ok);
        EXPECT_GT(pool.Outstanding(), 0u);
        // Destroyed with most sentences not done: it ends without them.
    }
    // The process's engine goes on as before.
    EXPECT_EQ(Translate(engine, session, "The house is big."), "La casa es grande.");
}

// A pool on a direction its engines cannot give answers every sentence not
// ok, in order, instead of waiting for ever.
TEST_F(SentencePoolTest, APoolWhoseEnginesCannotTranslateAnswersNotOk) {
    CLoadingEngine engine;
    Load(engine);
    const int32_t session = SessionOn(engine, kEnglishId, kSpanishId);
    ASSERT_GE(session, 0);
    const CSentencePool::TSentence sentence = Tokens(engine, session, "The house is big.");
    // The pool's engines find no pair once the program folder's option files are gone.
    for (const char* file : {"ES.bop", "SE.bop"}) std::filesystem::remove(Program() / file);
    CSentencePool pool(engine, session, 2);
    for (int i = 0; i < 3; ++i) pool.Submit(sentence);
    for (int i = 0; i < 3; ++i) {
        CSentencePool::TTranslated out;
        ASSERT_TRUE(pool.TakeNext(out, kLongWait));
        EXPECT_FALSE(out.ok);
    }
    EXPECT_TRUE(pool.Failed());
}

// A private engine given a direction lists only the pair of its two
// languages (both ways) and opens no other pair's files: a pool's engines
// neither stumble on nor report another pair's damaged option file.
TEST_F(SentencePoolTest, APrivateEngineOpensOnlyThePairOfItsDirection) {
    CLoadingEngine engine;
    Load(engine);
    // The French pair's option files are gone once the process has loaded.
    for (const char* file : {"FE.bop", "EF.bop"}) std::filesystem::remove(Program() / file);
    const std::vector<std::string> settings = engine.Settings()->Values();
    struct TCase {
        int32_t source;
        int32_t target;
    };
    for (const TCase& c : {TCase{kEnglishId, kSpanishId}, TCase{kGermanId, kEnglishId}}) {
        SCOPED_TRACE(std::to_string(c.source) + "->" + std::to_string(c.target));
        Messages().clear();
        CTransEngine alone;
        ASSERT_TRUE(alone.LoadPrivate(settings, engine.AnalyzerFactory(), c.source, c.target));
        ASSERT_EQ(alone.PairCount(), 2);
        EXPECT_GE(alone.FindPair(c.source, c.target), 0);
        EXPECT_GE(alone.FindPair(c.target, c.source), 0);
        EXPECT_LT(alone.FindPair(kEnglishId, kItalianId), 0);
        EXPECT_TRUE(Messages().empty()) << Messages().front();
    }
    // Without a direction every installed pair is listed, the French one
    // reported and left out.
    Messages().clear();
    CTransEngine every;
    ASSERT_TRUE(every.LoadPrivate(settings, engine.AnalyzerFactory()));
    EXPECT_GE(every.FindPair(kEnglishId, kItalianId), 0);
    EXPECT_LT(every.FindPair(kEnglishId, kFrenchId), 0);
    EXPECT_FALSE(Messages().empty());

    // A pool on English to Spanish translates and says nothing of French.
    const int32_t session = SessionOn(engine, kEnglishId, kSpanishId);
    ASSERT_GE(session, 0);
    CSentencePool pool(engine, session, 2);
    pool.Submit(Tokens(engine, session, "The house is big."));
    CSentencePool::TTranslated out;
    ASSERT_TRUE(pool.TakeNext(out, kLongWait));
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(pool.Messages().empty()) << pool.Messages().front();
}

// The option of the session named so, and the index of its value named so;
// -1 when there is none.
std::pair<int32_t, int32_t> OptionValue(CTransEngine& engine, int32_t session, const std::string& option,
                                        const std::string& value) {
    for (int32_t i = 0; i < engine.OptionCount(session); ++i) {
        if (S(engine.OptionName(session, i)) != option) continue;
        for (int32_t v = 0; v < engine.OptionValueCount(session, i); ++v)
            if (S(engine.OptionValueName(session, i, v)) == value) return {i, v};
    }
    return {-1, -1};
}

// Everything a session translates with is in its setup: after any change
// that can change a translation, a pool made before is not taken for one
// made now; what changes nothing keeps the setup.
TEST_F(SentencePoolTest, EveryChangeThatCanChangeATranslationChangesTheSetup) {
    {
        CLoadingEngine maker;
        Load(maker);
        const int32_t s = SessionOn(maker, kEnglishId, kSpanishId);
        ASSERT_GE(s, 0);
        ASSERT_EQ(maker.OpenUserDictionary(s, W("mine"), 0, W("My words")), 0);
    }
    CLoadingEngine engine;
    Load(engine);
    const int32_t session = SessionOn(engine, kEnglishId, kSpanishId);
    ASSERT_GE(session, 0);
    int32_t user = -1;
    for (const auto& pair : engine.Directory()->Pairs())
        if (pair->languageA == LangEnglish && pair->languageB == LangSpanish)
            user = pair->setA->FindDictionary("ESmine");
    ASSERT_GE(user, 0);
    const auto noun = [](const char* root, const char* translation) {
        CEntryRecordSet set(LangEnglish, LangSpanish);
        CEntryRecord record;
        CEntryRecordBody* body = record.Edit();
        body->Clear();
        body->root = root;
        body->byte1 = 1;
        body->inflection = translation;
        set.records.Add(record);
        return set;
    };
    const auto [address, familiar] = OptionValue(engine, session, "Address", "Familiar");
    ASSERT_GE(familiar, 0);
    const CStr16 group = engine.FirstRuleGroup(session);
    const CStr16 ruleSet = engine.FirstRuleSet(session, group);
    ASSERT_FALSE(S(ruleSet).empty());

    struct TCase {
        const char* what;
        std::function<void()> change;
        bool changes;
    };
    const TCase cases[] = {
        {"a sentence translated", [&] { (void)Translate(engine, session, "The house is big."); }, false},
        {"the setup read again", [] {}, false},
        {"an option's value", [&] { engine.SetOptionValue(session, address, familiar); }, true},
        {"the option language", [&] { engine.SetOptionLanguage(session, kSpanishId); }, true},
        {"the dictionary order",
         [&] {
             CIntPairArray order;
             order.Add({user, 0});
             EXPECT_EQ(engine.SetDictionaryOrder(session, order), 0);
         },
         true},
        {"an entry written in the session's dictionary",
         [&] { EXPECT_EQ(engine.WriteEntry(session, user, W("zqhouse"), noun("zqhouse", "casita")), 0); },
         true},
        {"an entry written through another engine",
         [&] {
             CLoadingEngine other;
             Load(other);
             const int32_t t = SessionOn(other, kEnglishId, kSpanishId);
             EXPECT_EQ(other.WriteEntry(t, user, W("zqdog"), noun("zqdog", "perrito")), 0);
         },
         true},
        {"a rule set written",
         [&] { EXPECT_EQ(engine.SetRuleSetText(session, ruleSet, engine.RuleSetText(session, ruleSet)), 0); },
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CSentencePool::TSetup before = CSentencePool::SetupOf(engine, session);
        c.change();
        const CSentencePool::TSetup after = CSentencePool::SetupOf(engine, session);
        EXPECT_EQ(before.SameAs(after), !c.changes);
        EXPECT_EQ(engine.TakeError(session), 0);
    }
}

// A pool kept after a run, its work discarded half way, translates the
// next run in order, with the options it was made with: a pool made
// before an option changed keeps the old value, which is why a changed
// setup must never take it.
TEST_F(SentencePoolTest, APoolDiscardedHalfWayServesTheNextRunWithItsOwnSetup) {
    CLoadingEngine engine;
    Load(engine);
    const int32_t session = SessionOn(engine, kEnglishId, kSpanishId);
    ASSERT_GE(session, 0);
    const std::vector<std::string> english = EnglishSentences();
    const CSentencePool::TSentence friendly = Tokens(engine, session, "You are my friend.");
    const CSentencePool::TTranslated formal = OneByOne(engine, session, friendly);

    CSentencePool pool(engine, session, 2);
    for (const std::string& text : english) pool.Submit(Tokens(engine, session, text));
    CSentencePool::TTranslated first;
    ASSERT_TRUE(pool.TakeNext(first, kLongWait));
    pool.Discard();
    EXPECT_EQ(pool.Outstanding(), 0u);

    const auto [address, familiar] = OptionValue(engine, session, "Address", "Familiar");
    ASSERT_GE(familiar, 0);
    engine.SetOptionValue(session, address, familiar);
    const CSentencePool::TTranslated familiarOut = OneByOne(engine, session, friendly);
    ASSERT_FALSE(familiarOut.out == formal.out) << "the option changes nothing of the sentence";
    EXPECT_FALSE(pool.Setup().SameAs(CSentencePool::SetupOf(engine, session)));

    // The next run on the kept pool: its first sentence comes back first,
    // as the pool was made.
    for (int i = 0; i < 3; ++i) pool.Submit(i == 1 ? friendly : Tokens(engine, session, english[size_t(i)]));
    std::vector<CSentencePool::TTranslated> out(3);
    for (auto& one : out) ASSERT_TRUE(pool.TakeNext(one, kLongWait));
    EXPECT_TRUE(out[1].out == formal.out);
    EXPECT_TRUE(out[0].out == OneByOne(engine, SessionOn(engine, kEnglishId, kSpanishId),
                                       Tokens(engine, session, english[0])).out);

    CSentencePool fresh(engine, session, 2);
    fresh.Submit(friendly);
    CSentencePool::TTranslated now;
    ASSERT_TRUE(fresh.TakeNext(now, kLongWait));
    EXPECT_TRUE(now.out == familiarOut.out);
}

// An engine looks a text's words up ahead once each, the first word of a
// text apart (a sentence's first word may owe its capital to its place),
// asking before each whether to stop, and no more words than it is allowed.
TEST_F(SentencePoolTest, LookingAheadAsksBeforeEachNewWordAndKeepsToItsLimit) {
    CLoadingEngine engine;
    Load(engine);
    const int32_t session = SessionOn(engine, kEnglishId, kSpanishId);
    ASSERT_GE(session, 0);
    const std::vector<CStringDyn> texts = {CStringDyn("The house is big."), CStringDyn("The house is small, and old."),
                                           CStringDyn("House prices rise.")};
    // The (first), house, is, big; small, and, old; House (first), prices,
    // rise: 10 different words and places.
    struct TCase {
        size_t most;
        int stopAt; // the ask that answers true; 0: none
        int asked;
    } cases[] = {{1000, 0, 10}, {3, 0, 3}, {1000, 2, 2}, {1000, 1, 1}, {0, 0, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE("most " + std::to_string(c.most) + ", stop at " + std::to_string(c.stopAt));
        int asked = 0;
        engine.LookUpAhead(session, texts, c.most, [&] { return ++asked == c.stopAt; });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(engine.TakeError(session), 0);
    }
    // No such session: nothing is looked up.
    for (const int32_t none : {-1, session + 100}) {
        int asked = 0;
        engine.LookUpAhead(none, texts, 1000, [&] { return ++asked < 0; });
        EXPECT_EQ(asked, 0);
    }
    EXPECT_EQ(Translate(engine, session, "The house is big."), "La casa es grande.");
}

// Engines that have looked the words of a text up ahead translate it as
// engines that have not: what a look-up keeps is what it would find again.
TEST_F(SentencePoolTest, EnginesThatLookedAheadTranslateAsTheOthers) {
    CLoadingEngine engine;
    Load(engine);
    const std::vector<std::string> english = EnglishSentences();
    std::map<int32_t, std::vector<std::string>> sources{{kEnglishId, english}};
    for (int32_t language : {kSpanishId, kGermanId}) {
        const int32_t s = SessionOn(engine, kEnglishId, language);
        ASSERT_GE(s, 0);
        for (const std::string& sentence : english)
            sources[language].push_back(Translate(engine, s, sentence));
    }
    const std::pair<int32_t, int32_t> directions[] = {
        {kEnglishId, kSpanishId}, {kEnglishId, kGermanId}, {kSpanishId, kEnglishId}, {kGermanId, kEnglishId}};
    for (const auto& [source, target] : directions) {
        SCOPED_TRACE(std::to_string(source) + "->" + std::to_string(target));
        const int32_t session = SessionOn(engine, source, target);
        ASSERT_GE(session, 0);
        std::vector<CSentencePool::TSentence> sentences;
        std::vector<std::string> texts;
        for (const std::string& text : sources[source]) {
            sentences.push_back(Tokens(engine, session, text));
            const CStringDyn own = StringDynFromUtf8(text);
            texts.emplace_back(own.Data(), own.Length());
        }
        std::vector<CSentencePool::TTranslated> alone;
        for (const CSentencePool::TSentence& sentence : sentences)
            alone.push_back(OneByOne(engine, session, sentence));

        CSentencePool pool(engine, session, 3);
        pool.LookUpAhead(texts);
        const auto deadline = std::chrono::steady_clock::now() + kLongWait;
        while (!pool.Idle() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_TRUE(pool.Idle());
        for (const CSentencePool::TSentence& sentence : sentences) pool.Submit(sentence);
        size_t differing = 0;
        for (size_t i = 0; i < sentences.size(); ++i) {
            CSentencePool::TTranslated together;
            ASSERT_TRUE(pool.TakeNext(together, kLongWait)) << "sentence " << i;
            if (!(together.ok == alone[i].ok && together.out == alone[i].out) && ++differing <= 3)
                ADD_FAILURE() << "sentence " << i << " \"" << sources[source][i]
                              << "\" differs from the one-engine run";
        }
        EXPECT_EQ(differing, 0u);
    }
}

} // namespace
