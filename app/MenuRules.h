#pragma once
// Which menu items are enabled, as rules that need no window: a row gives
// a command the rule its item follows, and MenuStates says, for the state
// of the program, which items to enable and which to disable; an item a
// rule leaves alone keeps what the active window set.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/CommandIds.h"

enum class EMenuRule : uint8_t {
    kOn,                  // enabled
    kOff,                 // disabled
    kWithDocWindow,       // enabled while a document window is active, else disabled
    kOffWithoutDocWindow, // disabled while no document window is active, else the window's
};

struct TMenuRule {
    uint16_t command;
    EMenuRule rule;
};

// What the rules depend on.
struct TMenuContext {
    bool docWindow = false; // a document window is active
};

struct TMenuState {
    uint16_t command;
    bool enabled;
    bool operator==(const TMenuState&) const = default;
};

// The state the rule gives its item; none when it leaves the item alone.
std::optional<bool> MenuItemState(EMenuRule rule, const TMenuContext& context);
// The items the rules set, in the rules' order.
std::vector<TMenuState> MenuStates(std::span<const TMenuRule> rules, const TMenuContext& context);

// The items a document window's host enables together: Save, Save As,
// Save All Projects, Revert to Saved, Save Source As, Save Translation As.
std::span<const uint16_t> SaveItems();

// The main frame's rules: Close while a document window is open, and the
// save, print and document commands off while none is.
std::span<const TMenuRule> FrameMenuRules();
