#include "app/MenuKeys.h"

#include <algorithm>

#include "app/CommandIds.h"
#include "platform/sv/Types.h"

namespace {

using namespace sv::key;

constexpr uint16_t kCtrl = kMod1;
constexpr uint16_t kCtrlShift = kMod1 | kShift;

constexpr TKeyBinding kPaneKeys[] = {
    // Caret movement, alone and extending the selection.
    {kLeft, 0}, {kRight, 0}, {kUp, 0}, {kDown, 0}, {kHome, 0}, {kEnd, 0}, {kPageUp, 0}, {kPageDown, 0},
    {kShift | kLeft, 0}, {kShift | kRight, 0}, {kShift | kUp, 0}, {kShift | kDown, 0},
    {kShift | kHome, 0}, {kShift | kEnd, 0}, {kShift | kPageUp, 0}, {kShift | kPageDown, 0},
    {kCtrl | kLeft, 0}, {kCtrl | kRight, 0}, {kCtrl | kHome, 0}, {kCtrl | kEnd, 0}, {kCtrl | kDown, 0},
    {kCtrlShift | kLeft, 0}, {kCtrlShift | kRight, 0}, {kCtrlShift | kHome, 0}, {kCtrlShift | kEnd, 0},
    // Editing.
    {kReturn, 0}, {kTab, 0}, {kBackspace, 0}, {kDelete, 0},
    // Accent cycling and the diagnostic displays.
    {kCtrlShift | kA, 0}, {kCtrlShift | uint16_t(kA + ('R' - 'A')), 0},
    {kCtrlShift | uint16_t(kA + ('S' - 'A')), 0}, {kCtrlShift | uint16_t(kA + ('T' - 'A')), 0},
    {kCtrlShift | uint16_t(kA + ('U' - 'A')), 0},
};

// The command a twin is the same as (the twins are named with their
// commands in the resources, cmd::kTwins).
uint16_t Principal(uint16_t command) {
    for (const cmd::TTwin& t : cmd::kTwins)
        if (t.twin == command)
            return t.command;
    return command;
}

} // namespace

std::span<const TKeyBinding> PaneOwnKeys() { return kPaneKeys; }

bool SameKeyCommand(uint16_t a, uint16_t b) { return a != 0 && Principal(a) == Principal(b); }

std::vector<TKeyBinding> ResolveMenuKeys(std::span<const TKeyBinding> standard, std::span<const TKeyBinding> own) {
    std::vector<TKeyBinding> resolved;
    for (const TKeyBinding& s : standard) {
        const bool clashes = std::any_of(own.begin(), own.end(), [&s](const TKeyBinding& o) {
            return o.key == s.key && !SameKeyCommand(o.command, s.command);
        });
        // One key, one command: the first standard command that names a key keeps it.
        const bool taken = std::any_of(resolved.begin(), resolved.end(),
                                       [&s](const TKeyBinding& r) { return r.key == s.key; });
        if (!clashes && !taken)
            resolved.push_back(s);
    }
    return resolved;
}

std::vector<TKeyBinding> ShownMenuKeys(std::span<const TKeyBinding> resolved) {
    std::vector<TKeyBinding> shown;
    for (const TKeyBinding& r : resolved)
        if (std::none_of(shown.begin(), shown.end(), [&r](const TKeyBinding& s) { return s.command == r.command; }))
            shown.push_back(r);
    return shown;
}
