/*
 * Checks which text a sentence gives for each kind asked for, and what resetting or clearing it
 * leaves behind. Both tests run a table of cases through the Sentence helper and compare the
 * resulting texts as plain strings.
 */
#include "documents/Sentence.h"

#include "documents/tests/MdfTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(Sentence, TextOfEachKind) {
    struct Case {
        std::int32_t state;
        const char* translation;
        int kind;
        const char* text;
        bool own;
    };
    const Case cases[] = {
        {1, "", kTextSource, "Hello", true},
        {1, "", kTextTranslation, "Hello", false}, // untranslated: the source stands in
        {3, "", kTextTranslation, "Hello", true},  // not to be translated
        {1, "Hola", kTextTranslation, "Hola", true},
        {2, "", kTextTranslation, "Hello", false},
        {1, "", kTextQA, "qa", true},
        {1, "", kTextDetails, "~1#x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const CSentence s = Sentence(c.state, "Hello", c.translation);
        // The flag goes in as the opposite of the expected answer, so a TextEx that did not write
        // it would fail the case.
        bool own = !c.own;
        EXPECT_EQ(Str(s.TextEx(c.kind, own)), c.text);
        EXPECT_EQ(own, c.own);
        EXPECT_EQ(Str(s.Text(c.kind)), c.text);
    }
    // Another kind gives the source and leaves the answer alone.
    const CSentence s = Sentence(1, "Hello", "Hola");
    bool own = false;
    EXPECT_EQ(Str(s.TextEx(9, own)), "Hello");
    EXPECT_FALSE(own);
}

TEST(Sentence, ResetTranslationByState) {
    struct Case {
        std::int32_t state;
        const char* translation;
        const char* details;
    };
    const Case cases[] = {
        {1, "", ""},
        {2, "", ""},
        {3, "Hello", "~1#x"}, // the source becomes the translation, details stay
        {7, "Hola", "~1#x"},  // unknown states are left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Each case starts with the translation "Hola": finding it again means the reset kept it,
        // while "Hello" in state 3 can only have come from the source.
        CSentence s = Sentence(c.state, "Hello", "Hola");
        s.ResetTranslation();
        EXPECT_EQ(Str(s.m_translation), c.translation);
        EXPECT_EQ(Str(s.m_details), c.details);
        EXPECT_EQ(Str(s.m_qaText), "qa");
    }
    CSentence s = Sentence(3, "a", "b");
    // Clear also takes the state back from 3 to 1.
    s.Clear();
    EXPECT_EQ(s.m_state, 1);
    EXPECT_TRUE(s.m_source.IsEmpty() && s.m_translation.IsEmpty() && s.m_details.IsEmpty());
}

} // namespace
