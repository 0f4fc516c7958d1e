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
    {10, &TOwner::Record},
    {20, 29, &TOwner::Twice},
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
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        TOwner owner;
        EXPECT_EQ(RunCommand(std::span<const TCommandRow<TOwner>>(kRows), owner, c.command), c.carried);
        EXPECT_EQ(owner.ran, c.ran);
    }
}

} // namespace
