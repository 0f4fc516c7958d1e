// How neighbouring target words are written together: elided words joined to
// the word after them, hyphenated clitics, English clitics.
#include "lang/TargetWriting.h"
#include "lang/LanguageTable.h"

#include <gtest/gtest.h>

namespace {

TEST(TargetWritingTest, JoinTestElidesAndJoins) {
    struct Case {
        int32_t language;
        const char* first;
        const char* second;
        bool verb;
        bool join;
        const char* rewritten; // the first text when joined
    };
    const Case cases[] = {
        // French: the words that elide before a vowel or the mark of a mute h.
        {LangFrench, "je", "ai", true, true, "j'"},
        {LangFrench, "Je", "aime", true, true, "J'"},
        {LangFrench, "le", "homme", false, false, ""},
        {LangFrench, "le", "`homme", false, true, "l'"},
        {LangFrench, "la", "\xE9" "cole", false, true, "l'"},
        {LangFrench, "de", "un", false, true, "d'"},
        {LangFrench, "que", "il", false, true, "qu'"},
        {LangFrench, "ne", "ai", true, true, "n'"},
        {LangFrench, "me", "a", true, true, "m'"},
        {LangFrench, "le", "onze", false, false, ""},
        {LangFrench, "je", "vois", true, false, ""},
        {LangFrench, "ce", "est", true, true, "c'"},
        {LangFrench, "ce", "homme", false, false, ""},
        {LangFrench, "il", "a", true, false, ""},
        {LangFrench, "l'", "homme", false, true, "l'"},
        {LangFrench, "donne", "-le", true, true, "donne"},
        // Italian: "il" and "la" before a vowel; others are table rules.
        {LangItalian, "il", "uomo", false, true, "l'"},
        {LangItalian, "Il", "amico", false, true, "L'"},
        {LangItalian, "la", "amica", false, true, "l'"},
        {LangItalian, "il", "cane", false, false, ""},
        {LangItalian, "e", "io", false, false, ""},
        // Languages without elision.
        {LangSpanish, "la", "agua", false, false, ""},
        {LangEnglish, "John", "'s", false, true, "John"},
    };
    for (const Case& c : cases) {
        CStringDyn first(c.first);
        bool join = false;
        TargetJoinTest(c.language, first, CStringDyn(c.second), c.verb, false, join);
        EXPECT_EQ(join, c.join) << c.first << " " << c.second;
        if (c.join) {
            EXPECT_EQ(first, c.rewritten) << c.first << " " << c.second;
        }
    }
}

} // namespace
