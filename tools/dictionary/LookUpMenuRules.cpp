/*
 * Builds the rules that turn find, replace, save and print off at compile time and hands them out
 * as a span.
 */
#include "tools/dictionary/LookUpMenuRules.h"

#include "tools/ToolMenuRules.h"

namespace {

using enum EMenuRule;

constexpr TMenuRule kOwnRules[] = {
    {cmd::kFind, kOff},
    {cmd::kReplace, kOff},
    {cmd::kSave, kOff},
    {cmd::kPrint, kOff},
};

constexpr auto kRules = ToolWindowMenuRules(kOwnRules);

} // namespace

std::span<const TMenuRule> LookUpWindowMenuRules() { return kRules; }
