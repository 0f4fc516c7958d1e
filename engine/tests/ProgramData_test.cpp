// The engine loaded from the build's own program folder, with the language
// data the normal build makes from resources/: every direction loads, and
// simple sentences translate in each of them.
#include "engine/tests/ProgramFolderEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CodeConvert.h"
#include "core/OutputMessage.h"
#include "core/Str16.h"
#include "lang/LangDef.h"

namespace fs = std::filesystem;

namespace {

// Checks one engine, loaded once for the suite, from its load messages down to whole sentences.
// Messages raised while the engine is built land in a global list, which the direction test
// expects to be empty. The sentence and marker tests share that engine, and each marker choice is
// made in a session of its own. The definition test reads the language files directly, but by bare
// file name, so it too relies on the engine having been loaded first.
std::vector<std::string> g_messages;
// Stores a copy of the text, so the caller's buffer need not outlive the call.
void Collect(const char* text) { g_messages.emplace_back(text); }

using namespace qztest;
// These must stay compile-time constants because HasRules uses them as case labels.
constexpr int32_t kEnglish = kEnglishId, kSpanish = kSpanishId, kFrench = kFrenchId,
                  kItalian = kItalianId, kGerman = kGermanId, kPortuguese = kPortugueseId;

class ProgramDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The set-up can run more than once in a process, as with --gtest_repeat; messages left
        // from an earlier round would otherwise count against this load.
        g_messages.clear();
        // The hook has to be in place before the engine is constructed, or messages from loading
        // would be missed.
        MessageOutputHook = Collect;
        s_engine = std::make_unique<CProgramFolderEngine>();
        // Unhooked straight after construction, so g_messages holds load messages only and nothing
        // a later translation reports.
        MessageOutputHook = nullptr;
    }
    // Destroys the engine when the suite ends instead of leaving it to static destruction at
    // program exit.
    static void TearDownTestSuite() { s_engine.reset(); }

    static std::string Translate(int32_t source, int32_t target, const std::string& text) {
        return s_engine->TranslateUtf8(source, target, text);
    }

    // Shared by all tests of the suite, so a test that changes options should do so in a session
    // it opens itself.
    static std::unique_ptr<CProgramFolderEngine> s_engine;
};

std::unique_ptr<CProgramFolderEngine> ProgramDataTest::s_engine;

TEST_F(ProgramDataTest, EveryDirectionLoads) {
    // The streamed operand is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(g_messages.empty()) << g_messages.front();
    // Together with the twelve distinct entries below, the exact count means that a direction
    // added to the build needs an entry here too.
    ASSERT_EQ(s_engine->PairCount(), 12);
    const std::vector<std::pair<int32_t, int32_t>> directions = {
        {kEnglish, kSpanish}, {kSpanish, kEnglish},   {kEnglish, kFrench},  {kFrench, kEnglish},
        {kGerman, kFrench},   {kFrench, kGerman},     {kEnglish, kItalian}, {kItalian, kEnglish},
        {kEnglish, kGerman},  {kGerman, kEnglish},    {kEnglish, kPortuguese},
        {kPortuguese, kEnglish},
    };
    for (const auto& [source, target] : directions)
        EXPECT_GE(s_engine->FindPair(source, target), 0) << source << " to " << target;
}

struct TSentence {
    int32_t source;
    int32_t target;
    const char* text;
    const char* expected;
};

// The rules file of a direction ("ESGEN.RUL"), from the Windows ids.
bool HasRules(int32_t source, int32_t target) {
    // Maps a language id to its letter in the file name: English to Spanish gives 'E' and 'S',
    // hence "ESGEN.RUL". An id without a case gives '?'.
    const auto letter = [](int32_t id) {
        switch (id) {
        case kEnglish: return 'E';
        case kSpanish: return 'S';
        case kFrench: return 'F';
        case kItalian: return 'I';
        case kGerman: return 'G';
        case kPortuguese: return 'P';
        default: return '?';
        }
    };
    // The braces build a string from the two characters, source letter first; the reverse
    // direction therefore looks for a different file, "SEGEN.RUL".
    return fs::exists(fs::path(QZ_PROGRAM_DIR) / (std::string{letter(source), letter(target)} + "GEN.RUL"));
}

TEST_F(ProgramDataTest, SimpleSentencesTranslateInEveryDirection) {
    // Expected texts are UTF-8 bytes. The literal for "große" is split after \x9F because a hex
    // escape takes every hex digit that follows, and the "e" would be read as part of it.
    const TSentence cases[] = {
        {kEnglish, kSpanish, "The house is big.", "La casa es grande."},
        {kEnglish, kSpanish, "The red car.", "El coche rojo."},
        {kEnglish, kSpanish, "The red houses.", "Las casas rojas."},
        // Adjectives follow the noun in the Romance languages unless their
        // entry puts them before it; articles, adjectives and verbs agree.
        {kEnglish, kFrench, "The big house is red.", "La grande maison est rouge."},
        {kEnglish, kFrench, "The women eat.", "Les femmes mangent."},
        {kFrench, kEnglish, "La maison est grande.", "The house is big."},
        {kFrench, kEnglish, "Je vois le chien rouge.", "I see the red dog."},
        {kEnglish, kItalian, "The big house is red.", "La casa grande \xC3\xA8 rossa."},
        {kEnglish, kItalian, "I see the dog.", "Vedo il cane."},
        {kItalian, kEnglish, "Le donne mangiano.", "The women eat."},
        {kItalian, kEnglish, "Il libro bianco.", "The white book."},
        {kEnglish, kPortuguese, "The big house is red.", "A casa grande \xC3\xA9 vermelha."},
        {kEnglish, kPortuguese, "The women eat.", "As mulheres comem."},
        {kPortuguese, kEnglish, "Eu vejo o c\xC3\xA3o.", "I see the dog."},
        {kPortuguese, kEnglish, "O carro vermelho.", "The red car."},
        // German: the object in the accusative, the predicate adjective
        // not declined.
        {kEnglish, kGerman, "The big house is red.", "Das gro\xC3\x9F""e Haus ist rot."},
        {kEnglish, kGerman, "I see the dog.", "Ich sehe den Hund."},
        {kGerman, kEnglish, "Das Haus ist gro\xC3\x9F.", "The house is big."},
        {kGerman, kEnglish, "Die Frauen essen.", "The women eat."},
        {kGerman, kFrench, "Das rote Auto ist gro\xC3\x9F.", "La voiture rouge est grande."},
        {kGerman, kFrench, "Ich sehe den Hund.", "Je vois le chien."},
        {kFrench, kGerman, "La maison est grande.", "Das Haus ist gro\xC3\x9F."},
        {kFrench, kGerman, "Je vois le chien.", "Ich sehe den Hund."},
    };
    int checked = 0;
    for (const TSentence& c : cases) {
        // The rule sources of a direction may not be in this build yet.
        if (!HasRules(c.source, c.target)) continue;
        // Counts only sentences whose rules file exists, which tells a real pass from a run where
        // everything was passed over.
        ++checked;
        EXPECT_EQ(Translate(c.source, c.target, c.text), c.expected)
            << c.source << " to " << c.target << ": " << c.text;
    }
    // With no rules at all the loop compares nothing, so the test reports itself skipped rather
    // than passed.
    if (checked == 0) GTEST_SKIP() << "no direction of the table has its rules in this build";
}

TEST_F(ProgramDataTest, UnknownWordsAreMarkedAsTheOptionSays) {
    // The option files choose "[]" at first; a session may choose "*" or
    // no mark.
    EXPECT_EQ(Translate(kEnglish, kFrench, "The zorp."), "Le [zorp].");
    // The unknown word is still given an article, the masculine one in both French and German, and
    // only the word itself is bracketed, not the full stop.
    EXPECT_EQ(Translate(kEnglish, kGerman, "The zorp."), "Der [zorp].");
    const struct {
        const char* marker;
        const char* expected;
    } markers[] = {{"*", "Le *zorp."}, {"None", "Le zorp."}, {"[]", "Le [zorp]."}};
    // "[]" encloses the word, "*" stands only before it, and "None" leaves it bare.
    for (const auto& m : markers) {
        const int32_t session = s_engine->OpenSession();
        s_engine->SelectPair(session, s_engine->FindPair(kEnglish, kFrench));
        // The option and its values are looked up by their English names below, so the option
        // language is set before any name is read.
        s_engine->SetOptionLanguage(session, kEnglish);
        // -1 means not found; the assertions after each search stop the test before such an index
        // reaches the engine.
        int32_t option = -1, value = -1;
        for (int32_t i = 0; i < s_engine->OptionCount(session); ++i)
            if (StrDynFromStr16(s_engine->OptionName(session, i)) == "Unfound Word Marker") option = i;
        ASSERT_GE(option, 0);
        for (int32_t j = 0; j < s_engine->OptionValueCount(session, option); ++j)
            if (StrDynFromStr16(s_engine->OptionValueName(session, option, j)) == m.marker) value = j;
        ASSERT_GE(value, 0) << m.marker;
        s_engine->SetOptionValue(session, option, value);
        const CStr16 out = s_engine->Translate(session, Str16FromStrDyn(StringDynFromUtf8("The zorp.")));
        EXPECT_EQ(Utf8FromWin1252(StrDynFromStr16(out)), m.expected) << m.marker;
        s_engine->CloseSession(session);
    }
}

TEST_F(ProgramDataTest, EveryLanguageHasItsLanguageDefinition) {
    // The engine's load made the program folder the base folder.
    const struct {
        int32_t language;
        const char* file;
        int32_t nounClasses;
    } languages[] = {{kEnglish, "English.idf", 1}, {kSpanish, "Spanish.idf", 2},
                     {kFrench, "French.idf", 2},   {kItalian, "Italian.idf", 2},
                     {kGerman, "German.idf", 3},   {kPortuguese, "Portug.idf", 2}};
    for (const auto& l : languages) {
        // A fresh definition is read for each file, with names asked for in English, which the
        // literal comparisons below depend on.
        const CLangDef definition(l.language, kEnglish, CStringDyn(l.file));
        // Asserted, not just expected: the counts and names below mean nothing if the file did not
        // load.
        ASSERT_EQ(definition.Status(), 0) << l.file;
        // The exact count differs by language: 1 for English, 3 for German, 2 for the four Romance
        // languages.
        EXPECT_EQ(definition.InflectionCount(1), l.nounClasses) << l.file;
        EXPECT_GE(definition.InflectionCount(3), 4) << l.file;
        EXPECT_EQ(definition.InflectionName(3, 0), "Present") << l.file;
        EXPECT_EQ(definition.FormCount(3, 0), 6) << l.file;
        // Indexes start at zero, so form 2 is the third of the six present forms.
        EXPECT_EQ(definition.FormName(3, 0, 2), "third person singular") << l.file;
        EXPECT_GE(definition.InflectionCount(4), 1) << l.file;
    }
}

} // namespace
