#pragma once
// A window's commands as a table: each row gives a command (or a run of
// numbers handed out at run time) the function that carries it out, so
// that adding a command is one row and one function. The window looks the
// command up and runs the row; a row's flags are the window's own marks
// (what to do once the command has run).

#include <cstdint>
#include <span>

template <class Owner>
struct TCommandRow {
    using Handler = void (*)(Owner& owner, uint16_t command);

    constexpr TCommandRow(uint16_t command, Handler handler, uint8_t marks = 0)
        : first(command), last(command), run(handler), flags(marks) {}
    constexpr TCommandRow(uint16_t firstCommand, uint16_t lastCommand, Handler handler, uint8_t marks = 0)
        : first(firstCommand), last(lastCommand), run(handler), flags(marks) {}

    uint16_t first;
    uint16_t last;
    Handler run;
    uint8_t flags;
};

// The row that carries the command; null when the table has none.
template <class Owner>
const TCommandRow<Owner>* FindCommand(std::span<const TCommandRow<Owner>> rows, uint16_t command) {
    for (const TCommandRow<Owner>& row : rows)
        if (command >= row.first && command <= row.last)
            return &row;
    return nullptr;
}

// Runs the row that carries the command for the owner; false when the
// table has none.
template <class Owner>
bool RunCommand(std::span<const TCommandRow<Owner>> rows, Owner& owner, uint16_t command) {
    const TCommandRow<Owner>* row = FindCommand(rows, command);
    if (!row)
        return false;
    row->run(owner, command);
    return true;
}
