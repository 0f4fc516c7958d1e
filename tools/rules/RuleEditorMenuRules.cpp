#include "tools/rules/RuleEditorMenuRules.h"

namespace {

using enum EMenuRule;
using enum EMenuCondition;

constexpr TMenuRule kRules[] = {
    {cmd::kUndo, kOff},
    {cmd::kCut, kOn},
    {cmd::kCopy, kOn},
    {cmd::kClear, kOn},
    {cmd::kPaste, kWhen, kClipboardText},
    {cmd::kPrint, kOnIf, kText},
    {cmd::kSave, kWhen, kModified},
    {cmd::kSaveAs, kOff},
    {cmd::kSaveAllProjects, kOff},
    {cmd::kRevertToSaved, kOff},
    {cmd::kSaveSourceAs, kOff},
    {cmd::kSaveTranslationAs, kOff},
    // Find and Replace search the rule text.
    {cmd::kFind, kOn},
    {cmd::kReplace, kOn},
    {cmd::kSelectAll, kOff},
    {cmd::kSelectSentence, kOff},
    {cmd::kTranslateDocument, kOff},
    {cmd::kTranslateSentence, kOff},
    {cmd::kInteractive, kOff},
    {cmd::kLookUpInflection, kOff},
    {cmd::kLookUpWord, kOff},
    {cmd::kWordScan, kOff},
    {cmd::kUntranslateSentence, kOff},
    {cmd::kUntranslateDocument, kOff},
};

} // namespace

std::span<const TMenuRule> RuleEditorMenuRules() { return kRules; }
