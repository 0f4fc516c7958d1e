#pragma once
// The menus' keys: the platform's standard keys of the File, Edit and Find
// commands (New, Open, Save, Copy, Paste, Find ...), shown beside their
// items and given by a table that lies under the active window's own. A
// key of the program's own (a window's table, or one a text pane handles
// itself before any menu sees it) keeps its meaning: a standard key that
// would give another command there is left out, so that no standard key
// shadows one of the program's.

#include <cstdint>
#include <span>
#include <vector>

struct TKeyBinding {
    uint16_t key;     // the window layer's key code, modifiers included
    uint16_t command; // 0 for a key a pane handles itself
    friend bool operator==(const TKeyBinding&, const TKeyBinding&) = default;
};

// The keys a text pane handles itself (caret keys, editing keys, its
// Ctrl+Shift keys): the accelerators see a key before the pane does, so no
// menu key may be one of them.
std::span<const TKeyBinding> PaneOwnKeys();

// Whether two commands are the same for a key: a command and the twin a
// window's key gives it (Copy and CopyKey ...).
bool SameKeyCommand(uint16_t a, uint16_t b);

// The standard bindings to install, in their order: without those whose
// key `own` gives to another command. A command keeps the rest of its
// bindings (the first one left is the one its item shows).
std::vector<TKeyBinding> ResolveMenuKeys(std::span<const TKeyBinding> standard, std::span<const TKeyBinding> own);

// The key each command's item shows: the first binding of each command.
std::vector<TKeyBinding> ShownMenuKeys(std::span<const TKeyBinding> resolved);
