// The small entry for programs: opening a program folder, the directions it
// offers, translation with options, and the errors it answers in words.

#include "engine/TransEngine.h"
#include "engine/Translator.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using qz::Direction;
using qz::TranslateOptions;
using qz::Translator;

class TranslatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto opened = Translator::Open(QZ_PROGRAM_DIR);
        ASSERT_TRUE(opened.ok()) << opened.error;
        s_translator = opened.value.release();
    }
    static void TearDownTestSuite() {
        delete s_translator;
        s_translator = nullptr;
    }
    static Translator* s_translator;
};

Translator* TranslatorTest::s_translator = nullptr;

TEST_F(TranslatorTest, OffersBothDirectionsOfEveryPair) {
    const std::vector<Direction> directions = s_translator->Directions();
    EXPECT_EQ(directions.size(), 12u);
    for (const Direction d : {Direction{9, 10}, Direction{10, 9}, Direction{7, 12}, Direction{12, 7}})
        EXPECT_TRUE(s_translator->Offers(d)) << d.source << " to " << d.target;
    EXPECT_FALSE(s_translator->Offers({10, 12}));
}

TEST_F(TranslatorTest, TranslatesUtf8BothWays) {
    auto es = s_translator->Translate({9, 10}, "The red house is big.");
    ASSERT_TRUE(es.ok()) << es.error;
    EXPECT_EQ(es.value, "La casa roja es grande.");
    // Accented text crosses the border in UTF-8 both ways.
    auto en = s_translator->Translate({10, 9}, "\xC2\xBF" "D\xC3\xB3nde est\xC3\xA1 la casa?");
    ASSERT_TRUE(en.ok()) << en.error;
    EXPECT_NE(en.value.find("house"), std::string::npos) << en.value;
}

TEST_F(TranslatorTest, OptionsChangeTheUnknownWordMark) {
    struct Case {
        const char* marker;
        const char* expected;
    };
    for (const Case& c : {Case{"[]", "[zorblax]"}, Case{"*", "*zorblax"}, Case{"None", "zorblax"}}) {
        TranslateOptions options;
        options.options.push_back({"Unfound Word Marker", c.marker});
        auto out = s_translator->Translate({9, 10}, "The zorblax is red.", options);
        ASSERT_TRUE(out.ok()) << out.error;
        EXPECT_NE(out.value.find(c.expected), std::string::npos) << c.marker << ": " << out.value;
        if (std::string(c.marker) == "None") {
            EXPECT_EQ(out.value.find("[zorblax]"), std::string::npos) << out.value;
        }
    }
}

// French, German, Portuguese and Italian address the reader as "vous",
// "Sie", "voc\xEA" and "Lei" unless the options ask for "tu" and "du", in
// the pronoun, the possessive, the verb and an order alike.
TEST_F(TranslatorTest, OptionsChooseTheAddress) {
    struct Case {
        int target;
        const char* address;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {12, "Formal", "You can open the file.", "Vous pouvez ouvrir le fichier."},
        {12, "Familiar", "You can open the file.", "Tu peux ouvrir le fichier."},
        {12, "Formal", "Open the file.", "Ouvrez le fichier."},
        {12, "Familiar", "Open the file.", "Ouvre le fichier."},
        {7, "Formal", "You can open the file.", "Sie k\xC3\xB6nnen die Datei \xC3\xB6""ffnen."},
        {7, "Familiar", "You can open the file.", "Du kannst die Datei \xC3\xB6""ffnen."},
        {7, "Formal", "Your file is big.", "Ihre Datei ist gro\xC3\x9F."},
        {7, "Familiar", "Your file is big.", "Deine Datei ist gro\xC3\x9F."},
        {22, "Formal", "Do you see the cat?", "Voc\xC3\xAA v\xC3\xAA o gato?"},
        {22, "Familiar", "Do you see the cat?", "Tu v\xC3\xAAs o gato?"},
        {22, "Formal", "Your file is big.", "Seu arquivo \xC3\xA9 grande."},
        {16, "Formal", "Do you see the cat?", "Vede il gatto?"},
        {16, "Familiar", "Do you see the cat?", "Vedi il gatto?"},
        {16, "Formal", "Your file is big.", "Il Suo file \xC3\xA8 grande."},
        {16, "Familiar", "Your file is big.", "Il tuo file \xC3\xA8 grande."},
    };
    for (const Case& c : cases) {
        TranslateOptions options;
        options.options.push_back({"Address", c.address});
        auto out = s_translator->Translate({9, c.target}, c.text, options);
        ASSERT_TRUE(out.ok()) << out.error;
        EXPECT_EQ(out.value, c.expected) << c.address << ": " << c.text;
    }
}

TEST_F(TranslatorTest, ErrorsAreAnsweredInWords) {
    auto offered = s_translator->Translate({10, 12}, "Hola.");
    EXPECT_FALSE(offered.ok());
    EXPECT_NE(offered.error.find("not offered"), std::string::npos);

    TranslateOptions badOption;
    badOption.options.push_back({"No Such Option", "x"});
    auto option = s_translator->Translate({9, 10}, "Hello.", badOption);
    EXPECT_FALSE(option.ok());
    EXPECT_NE(option.error.find("No Such Option"), std::string::npos);

    TranslateOptions badValue;
    badValue.options.push_back({"Unfound Word Marker", "<<"});
    auto value = s_translator->Translate({9, 10}, "Hello.", badValue);
    EXPECT_FALSE(value.ok());
    EXPECT_NE(value.error.find("<<"), std::string::npos);

    // A good call after the failed ones still works.
    EXPECT_TRUE(s_translator->Translate({9, 10}, "Hello.").ok());
}

// A text longer than one call takes is refused in words that name the
// limit, before any of it reaches the engine's strings; one at the limit
// is translated. A text past the strings' own limit used to end the
// program.
TEST_F(TranslatorTest, TextsLongerThanOneCallTakesAreRefusedWithTheLimit) {
    const size_t limit = CTransEngine::kLongestSentence;
    // Words of five characters with their blanks, cut to the length.
    auto words = [](size_t length) {
        std::string text;
        while (text.size() < length) text += "house ";
        text.resize(length);
        return text;
    };
    const struct {
        size_t length;
        bool refused;
    } cases[] = {{limit, false}, {limit + 1, true}, {70000, true}, {200000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        auto out = s_translator->Translate({9, 10}, words(c.length));
        EXPECT_EQ(!out.ok(), c.refused) << out.error;
        if (c.refused) {
            EXPECT_NE(out.error.find(std::to_string(limit)), std::string::npos) << out.error;
            EXPECT_NE(out.error.find(std::to_string(c.length)), std::string::npos) << out.error;
        } else {
            EXPECT_FALSE(out.value.empty());
        }
    }
    // Characters that take two bytes in UTF-8 count once.
    std::string accented;
    for (size_t i = 0; i < limit; ++i) accented += "\xC3\xA9";
    EXPECT_TRUE(s_translator->Translate({9, 10}, accented).ok());
    EXPECT_TRUE(s_translator->Translate({9, 10}, "Hello.").ok());
}

TEST(TranslatorOpen, RefusesFoldersWithoutDirections) {
    const auto empty = std::filesystem::temp_directory_path() /
                       ("qz-translator-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directory(empty);
    for (const std::string& folder : {std::string(), (empty / "missing").string(), empty.string()}) {
        auto opened = Translator::Open(folder);
        EXPECT_FALSE(opened.ok()) << folder;
        EXPECT_FALSE(opened.error.empty());
        EXPECT_EQ(opened.value, nullptr);
    }
    std::filesystem::remove_all(empty);
}

} // namespace
