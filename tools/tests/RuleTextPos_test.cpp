// The rule editor's text arithmetic: line and column of a position, the
// blanks Tab and Enter insert, the list positions of kinds and stages, the
// keys field, the error line's end and the accent-blind search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/rules/RuleTextPos.h"

namespace {

using namespace ruletext;

TEST(RuleTextPos, LinesAndColumnsCountLineFeeds) {
    const std::string text = "ab\r\ncde\r\n\r\nf";
    struct {
        int32_t pos, line, column;
    } cases[] = {{0, 0, 0}, {2, 0, 2}, {4, 1, 0}, {6, 1, 2}, {9, 2, 0}, {11, 3, 0}, {12, 3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(LineOfPos(text, c.pos), c.line) << c.pos;
        EXPECT_EQ(ColumnOfPos(text, c.pos), c.column) << c.pos;
    }
    EXPECT_EQ(LineStart(text, 0), 0);
    EXPECT_EQ(LineStart(text, 2), 9);
    EXPECT_EQ(LineStart(text, 7), int32_t(text.size())); // fewer lines: the end
    // A caret after a final line break stands on a line starting at the end.
    EXPECT_EQ(ColumnOfPos("ab\r\n", 4), 0);
}

TEST(RuleTextPos, TabFillsToTheNextStepOfFour) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 4}, {1, 1}, {2, 2}, {3, 3}, {5, 1}, {8, 4}};
    for (const auto& [column, blanks] : cases)
        EXPECT_EQ(TabBlanks(column), blanks) << column;
}

TEST(RuleTextPos, EnterTakesTheIndentationOfTheLineOrTheNearestAboveWithText) {
    struct {
        const char* text;
        int32_t pos;
        int32_t indent;
    } cases[] = {
        {"    abc", 7, 4},                        // end of an indented line
        {"    abc", 0, 0},                        // start of the line
        {"  x\r\n      ", 11, 2},                 // all-blank line: the line above
        {"      y\r\n\r\n   ", 14, 6},            // over an empty line to the text
        {"   \r\n  ", 7, 0},                      // no line with text: 0
        {"\tfoo", 4, 1},                          // a tab counts as a blank
        {"  ab", 1, 0},                           // only blanks before the caret, nothing above
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewLineIndent(c.text, c.pos), c.indent) << c.text << " at " << c.pos;
}

TEST(RuleTextPos, KindsAndStagesMapToTheirListPositions) {
    struct {
        int32_t kind;
        int position;
    } kinds[] = {{10, 0}, {11, 1}, {12, 1}, {99, 1}, {16, 2}, {13, 3}, {14, 4}, {15, 5}, {17, 6}};
    for (const auto& k : kinds)
        EXPECT_EQ(KindPosition(k.kind), k.position) << k.kind;
    const int32_t stored[] = {10, 12, 16, 13, 14, 15, 17};
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ(KindOfPosition(p), stored[p]);
    EXPECT_EQ(KindOfPosition(7), 10);
    EXPECT_EQ(KindOfPosition(0xFFFF), 10); // no selection

    for (int32_t stage = 1; stage <= 5; ++stage) {
        EXPECT_EQ(StagePosition(stage), stage - 1);
        EXPECT_EQ(StageOfPosition(stage - 1), stage);
    }
    EXPECT_EQ(StagePosition(65535), 0);
    EXPECT_EQ(StagePosition(-1), 0);
    EXPECT_EQ(StageOfPosition(5), -1);
}

TEST(RuleTextPos, KeysAreSplitAtCommasAndTrimmed) {
    EXPECT_EQ(SplitKeys(" a , b,, c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitKeys(""), std::vector<std::string>{});
    EXPECT_EQ(SplitKeys(" , ,"), std::vector<std::string>{});
    EXPECT_EQ(SplitKeys("two words"), std::vector<std::string>{"two words"});
    EXPECT_EQ(JoinKeys({"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(JoinKeys({}), "");
}

TEST(RuleTextPos, TheErrorLineEndsAtItsCarriageReturn) {
    const std::string text = "one\r\ntwo\r\nthree";
    EXPECT_EQ(LineEndPos(text, 0), 3);
    EXPECT_EQ(LineEndPos(text, 1), 8);
    EXPECT_EQ(LineEndPos(text, 2), -1); // the last line has no line end
}

TEST(RuleTextPos, SearchIgnoresCaseAndAccents) {
    const std::string text = "Le caf\xE9 et le CAFE";
    EXPECT_EQ(FindFrom(text, 0, "CAFE"), 3);
    EXPECT_EQ(FindFrom(text, 4, "caf\xC9"), 14); // the next match after the first
    EXPECT_EQ(FindFrom(text, 0, "tea"), -1);
    EXPECT_EQ(FindFrom(text, 0, ""), 0);
    EXPECT_EQ(FindFrom(text, int32_t(text.size()), ""), -1);
    EXPECT_FALSE(MatchesAt(text, 17, "CAFE")); // runs past the end
}

} // namespace
