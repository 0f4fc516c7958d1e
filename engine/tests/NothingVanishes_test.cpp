// Every source word with a letter or a digit gives something in the
// translation, in all twelve directions: inputs that once lost a word (a
// lone modal, a hyphenated word whose last part carries an accent the
// dictionary's word lacks, ordinals, decomposed accents) and others at the
// edges of the scanner.
#include "engine/tests/ProgramFolderEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace qztest;

struct TDirection {
    int32_t source;
    int32_t target;
};

constexpr TDirection kDirections[] = {
    {kEnglishId, kSpanishId}, {kSpanishId, kEnglishId},    {kEnglishId, kFrenchId},
    {kFrenchId, kEnglishId},  {kEnglishId, kGermanId},     {kGermanId, kEnglishId},
    {kEnglishId, kItalianId}, {kItalianId, kEnglishId},    {kEnglishId, kPortugueseId},
    {kPortugueseId, kEnglishId}, {kGermanId, kFrenchId},   {kFrenchId, kGermanId},
};

struct TInput {
    const char* text;  // UTF-8
    const char* kept;  // what the translation must hold, UTF-8
};

// The hyphenated inputs have a part that some dictionary knows only without
// its accent ("a", "u", "dog", "et"); that part must come through. ("\xC3\xA9"
// is a word of its own in Portuguese; it is checked in one direction below.)
constexpr TInput kInputs[] = {
    {"x-\xC3\xA1", "\xC3\xA1"},
    {"x-\xC3\xBA", "\xC3\xBA"},
    {"gato-\xC3\xBA", "\xC3\xBA"},
    {"\xC3\xBA-gato", "\xC3\xBA"},
    {"gato-\xC3\xA9", ""},
    {"x-d\xC3\xB6g", "d\xC3\xB6g"},
    {"x-\xC3\xA9t", "\xC3\xA9t"},
    {"The x-\xC3\xBA is here.", "\xC3\xBA"},
    {"Le x-\xC3\xA1 est ici.", "x-\xC3\xA1"},
    {"Il voit le x-\xC3\xA2.", "x-\xC3\xA2"},
    {"x-a\xCC\x81", "\xC3\xA1"},  // the accent as a combining mark
    {"Can", ""},
    {"May", ""},
    {"Might", ""},
    {"Can see the house.", ""},
    {"The 1st and 2nd days.", "1"},
    {"42", "42"},
    {"3.5", "3"},
    {"\xC3\x9F", "\xC3\x9F"},
    {"a-b-c", ""},
    {"--x--", "x"},
    {"x'", "x"},
    {"l'", ""},
    {"Mr.", ""},
    {"\xC3\xA9", ""},
    {"\xC3\xBF", ""},
};

class NothingVanishesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_engine = std::make_unique<CProgramFolderEngine>(); }
    static void TearDownTestSuite() { s_engine.reset(); }
    static std::unique_ptr<CProgramFolderEngine> s_engine;
};

std::unique_ptr<CProgramFolderEngine> NothingVanishesTest::s_engine;

bool HasLetterOrDigitUtf8(const std::string& text) {
    for (unsigned char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC3)
            return true;
    return false;
}

TEST_F(NothingVanishesTest, EveryWordGivesSomethingInEveryDirection) {
    for (const TDirection& d : kDirections) {
        for (const TInput& input : kInputs) {
            const std::string out = s_engine->TranslateUtf8(d.source, d.target, input.text);
            SCOPED_TRACE(std::to_string(d.source) + " to " + std::to_string(d.target) + ": \"" +
                         input.text + "\" gave \"" + out + "\"");
            EXPECT_TRUE(HasLetterOrDigitUtf8(out));
            EXPECT_EQ(out.find('<'), std::string::npos);  // no direction or an error
            EXPECT_NE(out.find(input.kept), std::string::npos);
        }
    }
}

// The hyphenated word of the Spanish bug report in a sentence, one whose
// accented part English knows only as the article "a", and French ones
// whose last part the key finds readings for that its accent fits none of.
TEST_F(NothingVanishesTest, AnAccentedLastPartIsKept) {
    const struct {
        TDirection direction;
        const char* text;
        const char* kept;
    } cases[] = {
        {{kSpanishId, kEnglishId}, "El gato-\xC3\xA9 es grande.", "-\xC3\xA9"},
        {{kEnglishId, kSpanishId}, "The x-\xC3\xA1 is here.", "x-\xC3\xA1"},
        // French finds "\xE0" and "a" under the key of "\xE1"; neither fits.
        {{kFrenchId, kEnglishId}, "Le x-\xC3\xA1 est ici.", "The x-\xC3\xA1 is here."},
        {{kFrenchId, kGermanId}, "Voici le chat-\xC3\xA4.", "-\xC3\xA4"},
    };
    for (const auto& c : cases) {
        const std::string out = s_engine->TranslateUtf8(c.direction.source, c.direction.target, c.text);
        EXPECT_NE(out.find(c.kept), std::string::npos) << c.text << " gave " << out;
    }
}

} // namespace
