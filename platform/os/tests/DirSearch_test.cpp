/*
 * Checks the wildcard match on names and the search that hands out a folder's matching files one
 * at a time. The search test builds a small tree in a scratch folder and drives one search object
 * through several First calls, so each call also shows what the one before left behind.
 */
#include "platform/os/DirSearch.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

namespace {

using qztest::ScratchDir;

TEST(WildcardTest, MatchesLikeTheFileDialogs) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.lex", "ensp.lex", true},  {"*.lex", "ENSP.LEX", true},
        {"*.lex", "ensp.lexx", false}, {"*.lex", ".lex", true},
        {"a?c", "abc", true},         {"a?c", "ac", false},
        {"*.*", "noextension", true}, {"*", "", true},
        {"a*b*c", "aXXbYYc", true},   {"a*b*c", "aXXbYY", false},
        {"[ab]", "[AB]", true},       {"[ab]", "a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
        EXPECT_EQ(os::WildcardMatch(c.pattern, c.name), c.match);
    }
}

TEST(DirSearchTest, ListsMatchingFilesSortedAndSkipsFolders) {
    ScratchDir dir;
    dir.Write("Prog/b.LEX", "");
    dir.Write("Prog/a.lex", "");
    dir.Write("Prog/c.txt", "");
    dir.Write("Prog/d.lex/inner", ""); // a folder whose name matches
    os::DirSearch s;
    EXPECT_EQ(s.First(dir.Path() + "\\PROG\\*.lex"), "a.lex");
    EXPECT_EQ(s.Next(), "b.LEX");
    // The end holds: once the matches run out, a further Next gives an empty name again.
    EXPECT_EQ(s.Next(), "");
    EXPECT_EQ(s.Next(), "");

    // A new search replaces the running one.
    EXPECT_EQ(s.First(dir / "Prog/*.lex"), "a.lex");
    // The search before this one still had b.LEX to give, so the empty Next below shows that
    // nothing of it leaks into the new one.
    EXPECT_EQ(s.First(dir / "Prog/*.txt"), "c.txt");
    EXPECT_EQ(s.Next(), "");
    EXPECT_EQ(s.First(dir / "Prog/*.none"), "");
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.First(dir / "Missing/*.lex"), "");
    s.Close();
    EXPECT_EQ(s.Next(), "");
}

} // namespace
