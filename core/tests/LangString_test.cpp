/*
 * Checks how text tagged with a language code behaves: accent stripping picks its replacements by
 * that code, and joining, cutting and copying carry the code along. A second group builds
 * agreement keys directly and compares the pronoun list each gives for a case code. Both groups
 * are mostly tables of input and expected text.
 */
#include "core/AgreementKey.h"
#include "core/LangString.h"

#include <gtest/gtest.h>

namespace {

struct StripCase {
    const char* text;
    int32_t language;
    const char* stripped;
};

TEST(LangStringTest, StripAccentsFollowsTheLanguage) {
    // The same bytes give different results by language: F6 DF becomes "oess" under 1002 but "os"
    // under 1001. The literal is split before "e" because "e" is a hex digit and would otherwise
    // join the \xDF escape.
    const StripCase cases[] = {
        {"Gr\xF6\xDF" "e", 1002, "Groesse"},
        {"\xD6konomie", 1002, "OEkonomie"},
        {"\x9Cuvre \xC6\xE6\xC4\xE4\xDC\xFC\x8C", 1002, "oeuvre AEaeAEaeUEueOE"},
        {"c\xF4t\xE9", 1002, "cote"},
        {"\x9Cuvre", 1003, "ouvre"},
        {"Gr\xF6\xDF" "e", 1001, "Grose"},
        {"", 1002, ""},
    };
    for (const auto& c : cases) {
        CLangString text(c.text, c.language);
        CStringDyn& base = text; // reached through the string class as callers do
        base.StripAccents();
        EXPECT_STREQ(text.Data(), c.stripped) << c.text;
        EXPECT_EQ(text.Language(), c.language);
    }
}

TEST(LangStringTest, JoiningAndPiecesKeepTheLanguage) {
    const CLangString german("ab", 1002);
    const CLangString french("cd", 1003);
    const CLangString joined = german + french;
    EXPECT_STREQ(joined.Data(), "abcd");
    EXPECT_EQ(joined.Language(), 1002);
    // The count of 50 runs past the four characters and is cut to what is left after index 1.
    const CLangString piece = joined.Mid(1, 50);
    EXPECT_STREQ(piece.Data(), "bcd");
    EXPECT_EQ(piece.Language(), 1002);
    const CLangString copy(piece);
    EXPECT_EQ(copy.Language(), 1002);
}

struct PronounCase {
    CAgreementKey key;
    int32_t caseCode;
    const char* text;
};

TEST(AgreementKeyTest, PronounTextListsTheAllowedPronouns) {
    // A field left 0 does not narrow the list, so several pronouns come back joined by slashes:
    // 1049 with 1015 gives three under 1034.
    const PronounCase cases[] = {
        {{1049, 1015, 0, 0}, 1034, "he/she/it"},
        {{1049, 1016, 0, 0}, 1035, "them"},
        {{1048, 1015, 0, 0}, 1034, ""},
        {{1048, 0, 0, 0}, 1041, "you"},
        {{1047, 0, 0, 0}, 1034, "I/we"},
        {{1047, 0, 0, 0}, 1041, "me/us"},
        {{1049, 1015, 1042, 0}, 1035, "her"},
        {{1049, 0, 0, 1071}, 1034, "it"},
        {{1049, 1015, 1043, 1070}, 1041, "him"},
        {{0, 0, 0, 0}, 1034, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.key.PronounText(c.caseCode).Data(), c.text)
            << c.key.Person << " " << c.key.Number << " " << c.caseCode;
    const CAgreementKey empty;
    EXPECT_EQ(empty.Person + empty.Number + empty.Gender + empty.HumanFlag, 0);
}

} // namespace
