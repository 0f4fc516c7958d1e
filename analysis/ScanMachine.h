#pragma once
// The machine every text scan runs on: a table of named states and
// character classes, each pair naming the action to take, the state to go
// on in and the kind to answer when the action ends the scan. A scan
// writes its table as rows; the table is made from them at compile time
// once for the scanner of marked-up text and once for that of plain text,
// and a table that leaves a state without an answer to some class does not
// compile.

#include <cstddef>
#include <cstdint>

// Which scanner a row belongs to.
enum class EScanMode : uint8_t { kBoth, kMarkup, kPlain };

// One row: in `state`, a character of class `input` runs `action`; the scan
// then goes on in `next`, or answers `result` when the action ends it. A
// row whose input is Input::Any serves every class the state names no row
// for. State::Count and Input::Any end the two enumerations.
template <typename State, typename Input, typename Action> struct TScanRow {
    State state;
    Input input;
    Action action;
    State next;
    short result = 0;
    EScanMode mode = EScanMode::kBoth;
};

// A class that stands for a wider one (a period is a mark) where a state
// names no row for it.
template <typename Input> struct TScanFallback {
    Input input;
    Input wider;
};

template <typename State, typename Input, typename Action> class TScanTable {
public:
    struct TCell {
        Action action{};
        State next{};
        short result = 0;
    };
    using TRow = TScanRow<State, Input, Action>;

    template <std::size_t NRows, std::size_t NFallbacks>
    constexpr TScanTable(const TRow (&rows)[NRows],
                         const TScanFallback<Input> (&fallbacks)[NFallbacks], bool markup) {
        const EScanMode other = markup ? EScanMode::kPlain : EScanMode::kMarkup;
        bool named[kStates][kInputs] = {};
        bool filled[kStates][kInputs] = {};
        // The rows that name their class; a pair named twice is a fault.
        for (const TRow& row : rows) {
            if (row.mode == other || row.input == Input::Any) continue;
            const std::size_t s = std::size_t(row.state), i = std::size_t(row.input);
            if (named[s][i]) m_clash = true;
            named[s][i] = filled[s][i] = true;
            m_cells[s][i] = {row.action, row.next, row.result};
        }
        // A class the state does not name takes the row of its wider class.
        for (std::size_t s = 0; s < kStates; ++s)
            for (const TScanFallback<Input>& fallback : fallbacks) {
                if (fallback.input == Input::Any || fallback.wider == Input::Any) continue;
                const std::size_t i = std::size_t(fallback.input),
                                  wider = std::size_t(fallback.wider);
                if (named[s][i] || !named[s][wider]) continue;
                m_cells[s][i] = m_cells[s][wider];
                filled[s][i] = true;
            }
        // The rest takes the state's row for any class.
        for (const TRow& row : rows) {
            if (row.mode == other || row.input != Input::Any) continue;
            for (std::size_t i = 0; i < kInputs; ++i) {
                const std::size_t s = std::size_t(row.state);
                if (filled[s][i]) continue;
                filled[s][i] = true;
                m_cells[s][i] = {row.action, row.next, row.result};
            }
        }
        m_complete = !m_clash;
        for (std::size_t s = 0; s < kStates; ++s)
            for (std::size_t i = 0; i < kInputs; ++i)
                m_complete = m_complete && filled[s][i];
    }

    // A table whose classes all stand for themselves.
    template <std::size_t NRows>
    constexpr TScanTable(const TRow (&rows)[NRows], bool markup)
        : TScanTable(rows, kNoFallbacks, markup) {}

    // Every state answers every class, and no pair is named twice.
    constexpr bool Complete() const { return m_complete; }
    const TCell& At(State state, Input input) const {
        return m_cells[std::size_t(state)][std::size_t(input)];
    }

private:
    static constexpr std::size_t kStates = std::size_t(State::Count);
    static constexpr std::size_t kInputs = std::size_t(Input::Any);
    static constexpr TScanFallback<Input> kNoFallbacks[] = {{Input::Any, Input::Any}};

    TCell m_cells[kStates][kInputs] = {};
    bool m_clash = false;
    bool m_complete = false;
};

// Runs a scan from its first state: `read(state, input)` takes the next
// character and gives its class (false ends the scan with `stopped`), the
// cell of the state and the class names the action, and `act(action,
// result)` does it, answering true when the scan ends with `result`.
template <typename State, typename Input, typename Action, typename Read, typename Act>
short RunScan(const TScanTable<State, Input, Action>& table, short stopped, Read&& read,
              Act&& act) {
    State state{};
    for (;;) {
        Input input = Input::Any;
        if (!read(state, input)) return stopped;
        const auto& cell = table.At(state, input);
        short result = cell.result;
        if (act(cell.action, result)) return result;
        state = cell.next;
    }
}
