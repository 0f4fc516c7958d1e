/*
 * Builds the rule editor's menu rule table at compile time and returns it as a span, which stays
 * valid for the whole run because the table is static.
 */
#include "tools/rules/RuleEditorMenuRules.h"

#include "tools/ToolMenuRules.h"

namespace {

using enum EMenuRule;
using enum EMenuCondition;

constexpr TMenuRule kOwnRules[] = {
    {cmd::kCut, kOn},
    {cmd::kCopy, kOn},
    {cmd::kClear, kOn},
    {cmd::kPaste, kWhen, kClipboardText},
    {cmd::kPrint, kOnIf, kText},
    {cmd::kSave, kWhen, kModified},
    // Find and Replace search the rule text.
    {cmd::kFind, kOn},
    {cmd::kReplace, kOn},
};

constexpr auto kRules = ToolWindowMenuRules(kOwnRules);

} // namespace

std::span<const TMenuRule> RuleEditorMenuRules() { return kRules; }
