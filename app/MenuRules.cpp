/*
 * Works out which menu items are enabled from tables of rules. MenuItemState judges one row
 * against a TMenuContext and answers on, off or nothing; MenuStates gathers the answers of one
 * table, and ResolveMenuStates lays those of several tables, in turn, over a list that starts all
 * enabled. No state is kept between calls, and a result takes effect only when a caller applies
 * it.
 */
#include "app/MenuRules.h"

#include <algorithm>

namespace {

using enum EMenuRule;
using enum EMenuCondition;

constexpr uint16_t kSaveItems[] = {cmd::kSave,          cmd::kSaveAs,       cmd::kSaveAllProjects,
                                   cmd::kRevertToSaved, cmd::kSaveSourceAs, cmd::kSaveTranslationAs};

// Covers every command of kSaveItems as well as Print, so a command added to that array needs a
// row here too.
constexpr TMenuRule kDocWinRules[] = {
    {cmd::kSave, kOff},         {cmd::kSaveAs, kOff},       {cmd::kSaveAllProjects, kOff},
    {cmd::kRevertToSaved, kOff}, {cmd::kSaveSourceAs, kOff}, {cmd::kSaveTranslationAs, kOff},
    {cmd::kPrint, kOff},
};

} // namespace

bool TMenuContext::Holds(EMenuCondition condition) const {
    switch (condition) {
    case kDocWindow:
        return docWindow;
    case kCanUndo:
        return canUndo;
    case kSelection:
        return selection;
    case kClipboardText:
        return clipboardText;
    case kFileName:
        return fileName;
    case kModified:
        return modified;
    case kText:
        return text;
    case kSpeech:
        return speech;
    }
    return false;
}

// No answer differs from false: a kOffUnless row on kCanUndo gives false while canUndo is false,
// but nothing once it is true, so an earlier table's answer stands. kOn and kOff ignore the
// condition.
std::optional<bool> MenuItemState(const TMenuRule& rule, const TMenuContext& context) {
    const bool holds = context.Holds(rule.condition);
    switch (rule.rule) {
    case kOn:
        return true;
    case kOff:
        return false;
    case kWhen:
        return holds;
    case kOffUnless:
        return holds ? std::nullopt : std::optional<bool>(false);
    case kOnIf:
        return holds ? std::optional<bool>(true) : std::nullopt;
    }
    return std::nullopt;
}

std::vector<TMenuState> MenuStates(std::span<const TMenuRule> rules, const TMenuContext& context) {
    std::vector<TMenuState> states;
    // The test asks whether there is an answer, not what it is, so a kOff row is passed on as
    // false.
    for (const TMenuRule& r : rules)
        if (const std::optional<bool> on = MenuItemState(r, context))
            states.push_back({r.command, *on});
    return states;
}

std::vector<TMenuState> ResolveMenuStates(std::span<const uint16_t> items,
                                          std::initializer_list<std::span<const TMenuRule>> tables,
                                          const TMenuContext& context) {
    std::vector<TMenuState> states;
    states.reserve(items.size());
    for (uint16_t id : items)
        states.push_back({id, true});
    for (std::span<const TMenuRule> table : tables)
        for (const TMenuState& s : MenuStates(table, context)) {
            // The list of states runs parallel to items, so a position in one serves for the
            // other. An id listed twice has only its first entry changed.
            const auto at = std::find(items.begin(), items.end(), s.command);
            if (at != items.end())
                states[size_t(at - items.begin())].enabled = s.enabled;
        }
    return states;
}

std::span<const uint16_t> SaveItems() { return kSaveItems; }

std::span<const TMenuRule> DocWinMenuRules() { return kDocWinRules; }
