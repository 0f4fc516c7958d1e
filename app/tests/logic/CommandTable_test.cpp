// A window's command table without a window: the row that carries a
// command runs, a run of numbers runs for each of them, and a command no
// row carries is left to the caller.

#include <gtest/gtest.h>

#include <vector>

#include "app/CommandTable.h"

namespace {

struct TOwner {
    std::vector<uint16_t> ran;
    static void Record(TOwner& owner, uint16_t command) { owner.ran.push_back(command); }
    static void Twice(TOwner& owner, uint16_t command) { owner.ran.insert(owner.ran.end(), 2, command); }
};

constexpr TCommandRow<TOwner> kRows[] = {
    {10, &TOwner::Record, EnabledWhen(EMenuCondition::kSelection)},
    {20, 29, &TOwner::Twice},
    // A command the window only enables: the frame carries it out.
    {40, nullptr},
    {41, nullptr, kDisabled},
    // A later row for a command is never reached.
    {10, &TOwner::Twice},
};

TEST(CommandTable, RunCommandRunsTheFirstRowThatCarriesTheCommand) {
    struct TCase {
        uint16_t command;
        bool carried;
        std::vector<uint16_t> ran;
    } const cases[] = {
        {10, true, {10}},
        {20, true, {20, 20}},
        {29, true, {29, 29}},
        {19, false, {}},
        {30, false, {}},
        {40, false, {}},
        {41, false, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        TOwner owner;
        EXPECT_EQ(RunCommand(std::span<const TCommandRow<TOwner>>(kRows), owner, c.command), c.carried);
        EXPECT_EQ(owner.ran, c.ran);
    }
}

// The menu rules read off the rows: one per row of a single command, in
// their order, on unless the row says otherwise.
TEST(CommandTable, TheRulesAreReadOffTheRows) {
    using enum EMenuRule;
    using enum EMenuCondition;
    const std::vector<TMenuRule> rules = RulesOf(std::span<const TCommandRow<TOwner>>(kRows));
    ASSERT_EQ(rules.size(), 4u);
    const TMenuRule expected[] = {{10, kWhen, kSelection}, {40, kOn, kDocWindow}, {41, kOff, kDocWindow},
                                  {10, kOn, kDocWindow}};
    for (size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].command, expected[i].command) << i;
        EXPECT_EQ(rules[i].rule, expected[i].rule) << i;
        EXPECT_EQ(rules[i].condition, expected[i].condition) << i;
    }
}

// A twin (the number a window's key gives an Edit command) is carried by its
// command's row, unless the table has a row of the twin's own.
TEST(CommandTable, ATwinIsCarriedByItsCommandsRow) {
    constexpr TCommandRow<TOwner> kEditRows[] = {
        {cmd::kCopy, &TOwner::Record},
        {cmd::kPaste, &TOwner::Record},
        {cmd::kPasteKey, &TOwner::Twice},
    };
    const std::span<const TCommandRow<TOwner>> rows(kEditRows);
    struct TCase {
        uint16_t command;
        std::vector<uint16_t> ran;
    } const cases[] = {
        {cmd::kCopyKey, {cmd::kCopyKey}},
        {cmd::kCopyAlt, {cmd::kCopyAlt}},
        {cmd::kPasteKey, {cmd::kPasteKey, cmd::kPasteKey}},
        {cmd::kPasteAlt, {cmd::kPasteAlt}},
        {cmd::kCutKey, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        TOwner owner;
        EXPECT_EQ(RunCommand(rows, owner, c.command), !c.ran.empty());
        EXPECT_EQ(owner.ran, c.ran);
    }
    // Every twin names a command that is not a twin itself.
    for (const cmd::TTwin& t : cmd::kTwins)
        for (const cmd::TTwin& other : cmd::kTwins)
            EXPECT_NE(t.command, other.twin) << t.twin;
}

} // namespace
