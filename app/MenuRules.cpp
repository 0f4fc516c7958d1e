#include "app/MenuRules.h"

namespace {

constexpr uint16_t kSaveItems[] = {cmd::kSave,          cmd::kSaveAs,       cmd::kSaveAllProjects,
                                   cmd::kRevertToSaved, cmd::kSaveSourceAs, cmd::kSaveTranslationAs};

constexpr TMenuRule kFrameRules[] = {
    {cmd::kClose, EMenuRule::kWithDocWindow},
    {cmd::kSave, EMenuRule::kOffWithoutDocWindow},
    {cmd::kSaveAs, EMenuRule::kOffWithoutDocWindow},
    {cmd::kSaveAllProjects, EMenuRule::kOffWithoutDocWindow},
    {cmd::kRevertToSaved, EMenuRule::kOffWithoutDocWindow},
    {cmd::kSaveSourceAs, EMenuRule::kOffWithoutDocWindow},
    {cmd::kSaveTranslationAs, EMenuRule::kOffWithoutDocWindow},
    {cmd::kPrint, EMenuRule::kOffWithoutDocWindow},
    // The commands that act on a document's text.
    {cmd::kTranslateDocument, EMenuRule::kOffWithoutDocWindow},
    {cmd::kTranslateSentence, EMenuRule::kOffWithoutDocWindow},
    {cmd::kInteractive, EMenuRule::kOffWithoutDocWindow},
    {cmd::kLookUpInflection, EMenuRule::kOffWithoutDocWindow},
    {cmd::kLookUpWord, EMenuRule::kOffWithoutDocWindow},
    {cmd::kWordScan, EMenuRule::kOffWithoutDocWindow},
    {cmd::kUntranslateSentence, EMenuRule::kOffWithoutDocWindow},
    {cmd::kUntranslateDocument, EMenuRule::kOffWithoutDocWindow},
};

} // namespace

std::optional<bool> MenuItemState(EMenuRule rule, const TMenuContext& context) {
    switch (rule) {
    case EMenuRule::kOn:
        return true;
    case EMenuRule::kOff:
        return false;
    case EMenuRule::kWithDocWindow:
        return context.docWindow;
    case EMenuRule::kOffWithoutDocWindow:
        return context.docWindow ? std::nullopt : std::optional<bool>(false);
    }
    return std::nullopt;
}

std::vector<TMenuState> MenuStates(std::span<const TMenuRule> rules, const TMenuContext& context) {
    std::vector<TMenuState> states;
    for (const TMenuRule& r : rules)
        if (const std::optional<bool> on = MenuItemState(r.rule, context))
            states.push_back({r.command, *on});
    return states;
}

std::span<const uint16_t> SaveItems() { return kSaveItems; }

std::span<const TMenuRule> FrameMenuRules() { return kFrameRules; }
