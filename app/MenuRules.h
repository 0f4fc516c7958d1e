#pragma once
// Which menu items are enabled, as tables that need no window: a row gives
// a command the rule its item follows, and the rule may ask the state of
// the program and of the active window (a document window is active, its
// document can undo, its selection is not empty, the clipboard holds text
// ...). MenuStates says which items a table enables and disables for a
// state; ResolveMenuStates gives every item of a menu bar its state from
// the frame's table and the active window's, so that one pass brings the
// whole menu up to date.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "app/CommandIds.h"

// What a rule may ask.
enum class EMenuCondition : uint8_t {
    kDocWindow,     // a document window is active
    kCanUndo,       // the window's document has a step to undo
    kSelection,     // the selection of the window's active pane is not empty
    kClipboardText, // the clipboard holds text
    kFileName,      // the window's document has a file name
    kModified,      // the window's document has changes not saved
    kText,          // the window's text is not empty
    kSpeech,        // the program can speak (its check said so) a document window's text
};

enum class EMenuRule : uint8_t {
    kOn,        // enabled
    kOff,       // disabled
    kWhen,      // enabled exactly while the condition holds
    kOffUnless, // disabled unless the condition holds; else left as it was
    kOnIf,      // enabled while the condition holds; else left as it was
};

struct TMenuRule {
    uint16_t command;
    EMenuRule rule;
    EMenuCondition condition = EMenuCondition::kDocWindow;
};

// The state the rules ask about.
struct TMenuContext {
    bool docWindow = false;
    bool canUndo = false;
    bool selection = false;
    bool clipboardText = false;
    bool fileName = false;
    bool modified = false;
    bool text = false;
    bool speech = false;

    bool Holds(EMenuCondition condition) const;
};

struct TMenuState {
    uint16_t command;
    bool enabled;
    bool operator==(const TMenuState&) const = default;
};

// The state the rule gives its item; none when it leaves the item alone.
std::optional<bool> MenuItemState(const TMenuRule& rule, const TMenuContext& context);
// The items the rules set, in the rules' order.
std::vector<TMenuState> MenuStates(std::span<const TMenuRule> rules, const TMenuContext& context);
// The state of each of `items` (in their order): enabled unless a table
// says otherwise. The tables are read in turn, so that a later table's row
// overrides an earlier one's, and a row that leaves its item alone keeps
// what came before it. Commands the tables name that are not among the
// items are left out.
std::vector<TMenuState> ResolveMenuStates(std::span<const uint16_t> items,
                                          std::initializer_list<std::span<const TMenuRule>> tables,
                                          const TMenuContext& context);

// The save items: Save, Save As, Save All Projects, Revert to Saved, Save
// Source As, Save Translation As.
std::span<const uint16_t> SaveItems();

// The main frame's rules, read off its command table (app/MainFrame.cpp):
// Close while a document window is open; the save, print and document
// commands off while none is; Say off until the speech check has said the
// program can speak; the frame's own commands on. The tool bar's buttons
// follow the same rules as the items of their commands.
std::span<const TMenuRule> FrameMenuRules();
// A document window that neither saves nor prints: the save items and
// Print off.
std::span<const TMenuRule> DocWinMenuRules();
