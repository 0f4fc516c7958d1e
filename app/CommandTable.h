#pragma once
// A window's commands as one table: each row gives a command (or a run of
// numbers handed out at run time) the function that carries it out and the
// rule that enables its menu item and tool-bar button while the window is
// active (app/MenuRules.h), so that a command is written once, as one row
// and one function. A row without a function enables a command that the
// main frame carries out (the window answers that it does not take it). A
// row's flags are the window's own marks (what to do once the command has
// run). The window's menu rules are read off its rows (RulesOf).

#include <cstdint>
#include <span>
#include <vector>

#include "app/MenuRules.h"

// How a row enables its command: a rule and the condition it asks.
struct TEnable {
    EMenuRule rule = EMenuRule::kOn;
    EMenuCondition condition = EMenuCondition::kDocWindow;
};
inline constexpr TEnable kEnabled{};
inline constexpr TEnable kDisabled{EMenuRule::kOff};
constexpr TEnable EnabledWhen(EMenuCondition condition) { return {EMenuRule::kWhen, condition}; }
constexpr TEnable EnabledIf(EMenuCondition condition) { return {EMenuRule::kOnIf, condition}; }
constexpr TEnable DisabledUnless(EMenuCondition condition) { return {EMenuRule::kOffUnless, condition}; }

template <class Owner>
struct TCommandRow {
    using Handler = void (*)(Owner& owner, uint16_t command);

    constexpr TCommandRow() : TCommandRow(0, nullptr) {}
    constexpr TCommandRow(uint16_t command, Handler handler, TEnable enable = kEnabled, uint8_t marks = 0)
        : first(command), last(command), run(handler), rule(enable.rule), condition(enable.condition),
          flags(marks) {}
    constexpr TCommandRow(uint16_t firstCommand, uint16_t lastCommand, Handler handler, TEnable enable = kEnabled,
                          uint8_t marks = 0)
        : first(firstCommand), last(lastCommand), run(handler), rule(enable.rule), condition(enable.condition),
          flags(marks) {}

    uint16_t first;
    uint16_t last;
    Handler run; // null: the frame carries the command out
    EMenuRule rule;
    EMenuCondition condition;
    uint8_t flags;
};

// The row of the command; null when the table has none. A twin (the same
// command under the number a window's key gives, cmd::kTwins) is carried
// by its command's row unless the table has a row of its own for it.
template <class Owner>
const TCommandRow<Owner>* FindCommand(std::span<const TCommandRow<Owner>> rows, uint16_t command) {
    for (const TCommandRow<Owner>& row : rows)
        if (command >= row.first && command <= row.last)
            return &row;
    for (const cmd::TTwin& t : cmd::kTwins)
        if (t.twin == command && t.twin != 0)
            return FindCommand(rows, t.command);
    return nullptr;
}

// Runs the row that carries the command for the owner; false when the
// table has none or the frame carries it out.
template <class Owner>
bool RunCommand(std::span<const TCommandRow<Owner>> rows, Owner& owner, uint16_t command) {
    const TCommandRow<Owner>* row = FindCommand(rows, command);
    if (!row || !row->run)
        return false;
    row->run(owner, command);
    return true;
}

// The menu rules of a table: one per row of a single command, in the
// rows' order (a run of numbers handed out at run time has no item).
template <class Owner>
std::vector<TMenuRule> RulesOf(std::span<const TCommandRow<Owner>> rows) {
    std::vector<TMenuRule> rules;
    for (const TCommandRow<Owner>& row : rows)
        if (row.first == row.last)
            rules.push_back({row.first, row.rule, row.condition});
    return rules;
}
