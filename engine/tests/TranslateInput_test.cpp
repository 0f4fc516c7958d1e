// Hostile text into Translate over the build's program folder: any length of
// word or sentence gives a translation or a status, never the end of the
// process.
#include "engine/tests/ProgramFolderEngine.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Status.h"

using namespace qztest;

namespace {

class TranslateInputTest : public ::testing::Test {
protected:
    static CProgramFolderEngine& Engine() {
        static CProgramFolderEngine engine;
        return engine;
    }
    // The translation and the session's error.
    static std::pair<std::string, int32_t> Run(int32_t source, int32_t target,
                                               const std::string& text) {
        CProgramFolderEngine& engine = Engine();
        const int32_t pair = engine.FindPair(source, target);
        if (pair < 0) return {"<no direction>", -1};
        const int32_t session = engine.OpenSession();
        engine.SelectPair(session, pair);
        // One character per byte, built without the engine's strings, which
        // cannot hold the longest texts.
        std::u16string wide;
        for (char c : text) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
        const CStr16 out = engine.Translate(session, CStr16(wide.c_str()));
        const int32_t error = engine.TakeError(session);
        engine.CloseSession(session);
        return {StrDynFromStr16(out).c_str(), error};
    }
};

// Words and sentences around the lengths the engine's strings can hold:
// each comes back translated or refused with a status.
TEST_F(TranslateInputTest, AnyLengthGivesATranslationOrAStatus) {
    const struct {
        int32_t source, target;
        std::string text;
        bool refused;
    } cases[] = {
        {kEnglishId, kSpanishId, std::string(32699, 'a'), true},
        {kGermanId, kEnglishId, std::string(32699, 'a'), true},
        {kFrenchId, kEnglishId, std::string(CTransEngine::kLongestSentence + 1, 'a'), true},
        {kEnglishId, kSpanishId, std::string(12000, 'b') + " is here.", false},
        {kGermanId, kEnglishId, std::string(12000, 'b'), false},
        {kEnglishId, kItalianId, std::string(70000, 'c'), true},
        {kSpanishId, kEnglishId, std::string(CStringDyn::MaxLength, 'd'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + "->" + std::to_string(c.target) + ", " +
                     std::to_string(c.text.size()) + " characters");
        const auto [out, error] = Run(c.source, c.target, c.text);
        if (c.refused) {
            EXPECT_EQ(error, qzstatus::kUnsupported);
            EXPECT_EQ(out, "");
        } else {
            EXPECT_EQ(error, 0);
            EXPECT_NE(out.find(c.text.substr(0, 100)), std::string::npos);
        }
    }
}

// A long sentence of ordinary words takes rule steps in proportion to its
// length; one of 3,000 words (about as long as one call takes) translates
// in full rather than ending as a run that never finishes.
TEST_F(TranslateInputTest, ALongSentenceOfOrdinaryWordsTranslates) {
    static const char* const kWords[] = {"the", "dog", "and", "the", "cat", "see", "a", "house"};
    std::string text;
    for (int i = 0; i < 3000; ++i) text += std::string(i == 0 ? "" : " ") + kWords[i % 8];
    const auto [out, error] = Run(kEnglishId, kSpanishId, text + ".");
    EXPECT_EQ(error, 0);
    size_t houses = 0;
    for (size_t at = out.find("casa"); at != std::string::npos; at = out.find("casa", at + 1))
        ++houses;
    EXPECT_EQ(houses, 375u) << out.substr(0, 200);
}

// Every direction's abbreviations are known words as written, so that their
// period stays with them: "Mr. Smith is here." keeps one period after the
// title.
TEST_F(TranslateInputTest, EachDirectionsAbbreviationsAreKnownWords) {
    CProgramFolderEngine& engine = Engine();
    int directions = 0;
    const std::pair<int32_t, int32_t> all[] = {
        {kEnglishId, kSpanishId}, {kSpanishId, kEnglishId},       {kEnglishId, kFrenchId},
        {kFrenchId, kEnglishId},  {kEnglishId, kItalianId},       {kItalianId, kEnglishId},
        {kEnglishId, kGermanId},  {kGermanId, kEnglishId},        {kEnglishId, kPortugueseId},
        {kPortugueseId, kEnglishId}, {kGermanId, kFrenchId},      {kFrenchId, kGermanId},
    };
    for (const auto& [source, target] : all) {
        const int32_t pair = engine.FindPair(source, target);
        if (pair < 0) continue;
        const int32_t s = engine.OpenSession();
        engine.SelectPair(s, pair);
        SCOPED_TRACE(std::to_string(source) + "->" + std::to_string(target));
        const CStringArray words = engine.Abbreviations(s);
        for (uint32_t i = 0; i < words.GetCount(); ++i) {
            const CStringDyn word = words.GetAt(i);
            // Single words only ("p. ej." is two tokens of a sentence).
            if (word.IsEmpty() || word.CharFromEnd(0) != '.' || word.ContainsChar(' ')) continue;
            EXPECT_EQ(engine.IsKnownWord(s, Str16FromStrDyn(word)), 1) << word.c_str();
        }
        ++directions;
        engine.CloseSession(s);
    }
    EXPECT_EQ(directions, 12);
    const auto [out, error] = Run(kEnglishId, kSpanishId, "Mr. Smith is here.");
    EXPECT_EQ(error, 0);
    EXPECT_EQ(out.find(".."), std::string::npos) << out;
}

} // namespace
