// The translation options of every direction, over the engine of the
// build's program folder: each option a direction offers, in each of its
// values, gives its own translation of a sentence it concerns, and a
// direction offers no option (and no value) that its data cannot honour.
#include "engine/tests/ProgramFolderEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qztest;

// One option of one direction: a sentence (UTF-8) and its translation under
// each value the option offers.
struct TOptionCase {
    int32_t source;
    int32_t target;
    const char* option;
    const char* sentence;
    std::vector<std::pair<std::string, std::string>> values; // value, translation
};

// The three marks of a word no dictionary holds, around the rest of the
// translation.
std::vector<std::pair<std::string, std::string>> Marks(const std::string& before, const std::string& after) {
    return {{"None", before + "zorblax" + after}, {"*", before + "*zorblax" + after}, {"[]", before + "[zorblax]" + after}};
}

const std::vector<TOptionCase>& Cases() {
    static const std::vector<TOptionCase> cases = {
        // Out of English: the author's gender in a predicate adjective of
        // "I", orders to a reader addressed or (for an indirect audience)
        // infinitives as in a list of steps, and each form of "you".
        {kEnglishId, kSpanishId, "Unfound Word Marker", "The zorblax is red.", Marks("El ", " es rojo.")},
        {kEnglishId, kSpanishId, "Author Gender", "I am tired.",
         {{"Masculine", "Estoy cansado."}, {"Feminine", "Estoy cansada."}}},
        {kEnglishId, kSpanishId, "Audience", "Open the file.",
         {{"Direct Audience", "Abra el archivo."}, {"Indirect Audience", "Abrir el archivo."}}},
        {kEnglishId, kSpanishId, "Address", "You are tired.",
         {{"Familiar", "Est\xC3\xA1s cansado."},
          {"Formal", "Est\xC3\xA1 cansado."},
          {"Familiar Plural", "Est\xC3\xA1is cansados."},
          {"Formal Plural", "Est\xC3\xA1n cansados."}}},
        {kEnglishId, kFrenchId, "Unfound Word Marker", "The zorblax is red.", Marks("Le ", " est rouge.")},
        {kEnglishId, kFrenchId, "Author Gender", "I am tired.",
         {{"Masculine", "Je suis fatigu\xC3\xA9."}, {"Feminine", "Je suis fatigu\xC3\xA9" "e."}}},
        {kEnglishId, kFrenchId, "Audience", "Open the file.",
         {{"Direct Audience", "Ouvrez le fichier."}, {"Indirect Audience", "Ouvrir le fichier."}}},
        {kEnglishId, kFrenchId, "Address", "You are tired.",
         {{"Familiar", "Tu es fatigu\xC3\xA9."}, {"Formal", "Vous \xC3\xAAtes fatigu\xC3\xA9s."}}},
        {kEnglishId, kItalianId, "Unfound Word Marker", "The zorblax is red.", Marks("Lo ", " \xC3\xA8 rosso.")},
        {kEnglishId, kItalianId, "Author Gender", "I am tired.",
         {{"Masculine", "Sono stanco."}, {"Feminine", "Sono stanca."}}},
        {kEnglishId, kItalianId, "Address", "You are tired.",
         {{"Familiar", "Sei stanco."}, {"Formal", "\xC3\x88 stanco."}, {"Familiar Plural", "Siete stanchi."}}},
        {kEnglishId, kPortugueseId, "Unfound Word Marker", "The zorblax is red.",
         Marks("O ", " \xC3\xA9 vermelho.")},
        {kEnglishId, kPortugueseId, "Author Gender", "I am tired.",
         {{"Masculine", "Eu estou cansado."}, {"Feminine", "Eu estou cansada."}}},
        {kEnglishId, kPortugueseId, "Audience", "Open the file.",
         {{"Direct Audience", "Abra o arquivo."}, {"Indirect Audience", "Abrir o arquivo."}}},
        {kEnglishId, kPortugueseId, "Address", "You are tired.",
         {{"Familiar", "Tu est\xC3\xA1s cansado."},
          {"Formal", "Voc\xC3\xAA est\xC3\xA1 cansado."},
          {"Formal Plural", "Voc\xC3\xAAs est\xC3\xA3o cansados."}}},
        {kEnglishId, kGermanId, "Unfound Word Marker", "The zorblax is red.", Marks("Der ", " ist rot.")},
        {kEnglishId, kGermanId, "Address", "You are tired.",
         {{"Familiar", "Du bist m\xC3\xBC" "de."}, {"Formal", "Sie sind m\xC3\xBC" "de."},
          {"Familiar Plural", "Ihr seid m\xC3\xBC" "de."}}},
        // Into English only the marking of unknown words has anything to
        // change.
        {kSpanishId, kEnglishId, "Unfound Word Marker", "El zorblax es rojo.", Marks("The ", " is red.")},
        {kFrenchId, kEnglishId, "Unfound Word Marker", "Le zorblax est rouge.", Marks("The ", " is red.")},
        {kItalianId, kEnglishId, "Unfound Word Marker", "Il zorblax \xC3\xA8 rosso.", Marks("The ", " is red.")},
        {kPortugueseId, kEnglishId, "Unfound Word Marker", "O zorblax \xC3\xA9 vermelho.", Marks("The ", " is red.")},
        {kGermanId, kEnglishId, "Unfound Word Marker", "Der zorblax ist rot.", Marks("The ", " is red.")},
        // Between German and French: the author's gender in French.
        {kGermanId, kFrenchId, "Unfound Word Marker", "Der zorblax ist rot.", Marks("Le ", " est rouge.")},
        {kGermanId, kFrenchId, "Author Gender", "Ich bin m\xC3\xBC" "de.",
         {{"Masculine", "Je suis fatigu\xC3\xA9."}, {"Feminine", "Je suis fatigu\xC3\xA9" "e."}}},
        {kFrenchId, kGermanId, "Unfound Word Marker", "Le zorblax est rouge.", Marks("Der ", " ist rot.")},
    };
    return cases;
}

class DirectionOptionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_engine = std::make_unique<CProgramFolderEngine>(); }
    static void TearDownTestSuite() { s_engine.reset(); }

    static std::string Name(const CStr16& text) { return Utf8FromWin1252(StrDynFromStr16(text)); }

    // A session of the direction with English option names; -1 when the
    // direction is not loaded.
    static int32_t OpenSession(int32_t source, int32_t target) {
        const int32_t pair = s_engine->FindPair(source, target);
        if (pair < 0)
            return -1;
        const int32_t session = s_engine->OpenSession();
        s_engine->SelectPair(session, pair);
        s_engine->SetOptionLanguage(session, kEnglishId);
        return session;
    }

    static std::unique_ptr<CProgramFolderEngine> s_engine;
};

std::unique_ptr<CProgramFolderEngine> DirectionOptionsTest::s_engine;

// The options and values each direction offers are those the table shows
// to change a translation: no more, so that none is offered in vain.
TEST_F(DirectionOptionsTest, EachDirectionOffersTheOptionsItsDataHonours) {
    using Offer = std::map<std::string, std::vector<std::string>>;
    std::map<std::pair<int32_t, int32_t>, Offer> expected;
    for (const TOptionCase& c : Cases())
        for (const auto& [value, translation] : c.values)
            expected[{c.source, c.target}][c.option].push_back(value);
    const int32_t languages[] = {kEnglishId, kSpanishId, kFrenchId, kItalianId, kGermanId, kPortugueseId};
    int32_t directions = 0;
    for (const int32_t source : languages)
        for (const int32_t target : languages) {
            const int32_t session = OpenSession(source, target);
            if (session < 0)
                continue;
            ++directions;
            SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(target));
            Offer offered;
            for (int32_t o = 0; o < s_engine->OptionCount(session); ++o) {
                std::vector<std::string>& values = offered[Name(s_engine->OptionName(session, o))];
                for (int32_t v = 0; v < s_engine->OptionValueCount(session, o); ++v)
                    values.push_back(Name(s_engine->OptionValueName(session, o, v)));
            }
            s_engine->CloseSession(session);
            EXPECT_EQ(offered, (expected[{source, target}]));
        }
    EXPECT_EQ(directions, 12);
}

// Each value of each option gives the translation the table names, and the
// values of one option give different translations.
TEST_F(DirectionOptionsTest, EachValueChangesTheTranslation) {
    for (const TOptionCase& c : Cases()) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.target) + ", " + c.option);
        const int32_t session = OpenSession(c.source, c.target);
        ASSERT_GE(session, 0);
        int32_t option = -1;
        for (int32_t o = 0; o < s_engine->OptionCount(session); ++o)
            if (Name(s_engine->OptionName(session, o)) == c.option)
                option = o;
        ASSERT_GE(option, 0) << "not offered";
        std::set<std::string> seen;
        for (const auto& [value, translation] : c.values) {
            s_engine->SetOptionByName(session, option, Str16FromStrDyn(StringDynFromUtf8(value.c_str())));
            ASSERT_EQ(Name(s_engine->OptionValueText(session, option)), value);
            const CStr16 out = s_engine->Translate(session, Str16FromStrDyn(StringDynFromUtf8(c.sentence)));
            EXPECT_EQ(s_engine->TakeError(session), 0);
            const std::string text = Utf8FromWin1252(StrDynFromStr16(out));
            EXPECT_EQ(text, translation) << value;
            EXPECT_TRUE(seen.insert(text).second) << value << " gives the translation of another value: " << text;
        }
        s_engine->CloseSession(session);
    }
}

} // namespace
