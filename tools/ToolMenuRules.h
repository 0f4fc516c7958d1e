#pragma once
// What the tool windows' menu rules share (see app/MenuRules.h): a tool
// window holds no project document, so while one is active Undo, the
// project's save items but Save, the selection items, the sentence and
// font buttons, Say and the translation commands are off.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "app/MenuRules.h"

inline constexpr TMenuRule kToolWindowOffRules[] = {
    {cmd::kUndo, EMenuRule::kOff},
    {cmd::kSaveAs, EMenuRule::kOff},
    {cmd::kSaveAllProjects, EMenuRule::kOff},
    {cmd::kRevertToSaved, EMenuRule::kOff},
    {cmd::kSaveSourceAs, EMenuRule::kOff},
    {cmd::kSaveTranslationAs, EMenuRule::kOff},
    {cmd::kSelectAll, EMenuRule::kOff},
    {cmd::kSelectSentence, EMenuRule::kOff},
    {cmd::kTranslateDocument, EMenuRule::kOff},
    {cmd::kTranslateSentence, EMenuRule::kOff},
    {cmd::kInteractive, EMenuRule::kOff},
    {cmd::kLookUpInflection, EMenuRule::kOff},
    {cmd::kLookUpWord, EMenuRule::kOff},
    {cmd::kWordScan, EMenuRule::kOff},
    {cmd::kUntranslateSentence, EMenuRule::kOff},
    {cmd::kUntranslateDocument, EMenuRule::kOff},
    {cmd::kPreviousSentence, EMenuRule::kOff},
    {cmd::kCurrentSentence, EMenuRule::kOff},
    {cmd::kNextSentence, EMenuRule::kOff},
    {cmd::kFont, EMenuRule::kOff},
    {cmd::kSay, EMenuRule::kOff},
};

// A tool window's table: its own rows, then the shared ones.
template <std::size_t N>
constexpr std::array<TMenuRule, N + std::size(kToolWindowOffRules)> ToolWindowMenuRules(const TMenuRule (&own)[N]) {
    std::array<TMenuRule, N + std::size(kToolWindowOffRules)> rules{};
    std::copy(std::begin(own), std::end(own), rules.begin());
    std::copy(std::begin(kToolWindowOffRules), std::end(kToolWindowOffRules), rules.begin() + N);
    return rules;
}
