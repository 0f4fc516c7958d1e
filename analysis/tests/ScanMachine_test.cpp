// The table the text scans run on: which row answers a state and a class,
// and when a table is refused.

#include <gtest/gtest.h>

#include "analysis/ScanMachine.h"

#include <string>

namespace {

// Builds small scan tables from rows of state, input class, action, next state and result, and
// checks the cell each pair gets. The same rows serve a markup and a plain table, chosen by a
// flag, so a row tied to one mode shows up in one table and not in the other. Completeness is
// checked before cells are read, and separate row sets show what makes it fail. The last test
// drives a whole scan through RunScan with callbacks that classify characters and decide when to
// stop.
enum class State : uint8_t { First, Second, Count };
enum class Input : uint8_t { Letter, Period, Mark, End, Any };
enum class Action : uint8_t { Keep, Mark, Stop, PeriodInMarkup };
using TRow = TScanRow<State, Input, Action>;
using TTable = TScanTable<State, Input, Action>;

// A period without a row of its own in the table's mode is looked up as a mark, before the row for
// any class is tried.
constexpr TScanFallback<Input> kPeriodIsAMark[] = {{Input::Period, Input::Mark}};

// The nonzero results differ, 7 from First and 2 from Second, so a returned number tells which row
// ended the scan.
constexpr TRow kRows[] = {
    {State::First, Input::Mark, Action::Mark, State::Second},
    {State::First, Input::Period, Action::PeriodInMarkup, State::First, 0, EScanMode::kMarkup},
    {State::First, Input::End, Action::Stop, State::First, 7},
    {State::First, Input::Any, Action::Keep, State::First},
    {State::Second, Input::Any, Action::Stop, State::Second, 2},
};

TEST(ScanMachine, ANamedRowWinsOverTheWiderClassAndTheWiderOverAny) {
    const TTable markup(kRows, kPeriodIsAMark, true);
    const TTable plain(kRows, kPeriodIsAMark, false);
    ASSERT_TRUE(markup.Complete());
    ASSERT_TRUE(plain.Complete());
    struct {
        const TTable& table;
        State state;
        Input input;
        Action action;
        State next;
        short result;
    } cases[] = {
        // The markup row names the period; plain text takes it as a mark.
        {markup, State::First, Input::Period, Action::PeriodInMarkup, State::First, 0},
        {plain, State::First, Input::Period, Action::Mark, State::Second, 0},
        {plain, State::First, Input::Letter, Action::Keep, State::First, 0},
        {plain, State::First, Input::End, Action::Stop, State::First, 7},
        // Without a row for the mark, Second's row for any class serves the period too.
        {markup, State::Second, Input::Period, Action::Stop, State::Second, 2},
    };
    for (const auto& c : cases) {
        const auto& cell = c.table.At(c.state, c.input);
        EXPECT_EQ(cell.action, c.action) << int(c.state) << " " << int(c.input);
        EXPECT_EQ(cell.next, c.next) << int(c.state) << " " << int(c.input);
        EXPECT_EQ(cell.result, c.result) << int(c.state) << " " << int(c.input);
    }
}

TEST(ScanMachine, ATableWithAGapOrAPairNamedTwiceIsRefused) {
    // Second answers nothing.
    constexpr TRow gap[] = {{State::First, Input::Any, Action::Keep, State::First}};
    // Both states have a row for any class, so no pair is left unanswered and only the repeated
    // First and Mark pair can cause the refusal.
    constexpr TRow twice[] = {
        {State::First, Input::Mark, Action::Mark, State::Second},
        {State::First, Input::Mark, Action::Keep, State::First},
        {State::First, Input::Any, Action::Keep, State::First},
        {State::Second, Input::Any, Action::Stop, State::Second},
    };
    // A row for the other scanner does not clash.
    constexpr TRow modes[] = {
        {State::First, Input::Mark, Action::Mark, State::Second, 0, EScanMode::kMarkup},
        {State::First, Input::Mark, Action::Keep, State::First, 0, EScanMode::kPlain},
        {State::First, Input::Any, Action::Keep, State::First},
        {State::Second, Input::Any, Action::Stop, State::Second},
    };
    EXPECT_FALSE(TTable(gap, true).Complete());
    EXPECT_FALSE(TTable(twice, false).Complete());
    EXPECT_TRUE(TTable(modes, true).Complete());
    EXPECT_TRUE(TTable(modes, false).Complete());
}

TEST(ScanMachine, AScanRunsUntilAnActionOrItsReadingEndsIt) {
    const TTable table(kRows, kPeriodIsAMark, false);
    const auto run = [&](const std::string& text, std::string& seen) {
        std::size_t at = 0;
        seen.clear();
        // The class is set only when a character was read; returning false at the end of the text
        // leaves it untouched.
        const auto read = [&](State, Input& input) {
            if (at >= text.size()) return false; // the reading gives up
            const char c = text[at++];
            seen += c;
            input = c == '.'   ? Input::Period
                    : c == ',' ? Input::Mark
                    : c == '$' ? Input::End
                               : Input::Letter;
            return true;
        };
        // The result is left alone here, so a stopped scan returns the number from its row.
        const auto act = [](Action action, short&) { return action == Action::Stop; };
        return RunScan(table, -1, read, act);
    };
    std::string seen;
    EXPECT_EQ(run("ab,cd", seen), 2); // the mark leads to Second, which stops at the next character
    EXPECT_EQ(seen, "ab,c");
    EXPECT_EQ(run("ab$", seen), 7);
    // No row stops on letters, so the reading runs out and the -1 passed to RunScan comes back.
    EXPECT_EQ(run("ab", seen), -1);
    EXPECT_EQ(seen, "ab");
}

} // namespace
