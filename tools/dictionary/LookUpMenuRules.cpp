#include "tools/dictionary/LookUpMenuRules.h"

namespace {

using enum EMenuRule;

constexpr TMenuRule kRules[] = {
    {cmd::kFind, kOff},
    {cmd::kSelectAll, kOff},
    {cmd::kReplace, kOff},
    {cmd::kSelectSentence, kOff},
    {cmd::kUndo, kOff},
    {cmd::kTranslateDocument, kOff},
    {cmd::kTranslateSentence, kOff},
    {cmd::kInteractive, kOff},
    {cmd::kLookUpInflection, kOff},
    {cmd::kLookUpWord, kOff},
    {cmd::kWordScan, kOff},
    {cmd::kUntranslateSentence, kOff},
    {cmd::kUntranslateDocument, kOff},
    {cmd::kSave, kOff},
    {cmd::kSaveAs, kOff},
    {cmd::kSaveAllProjects, kOff},
    {cmd::kRevertToSaved, kOff},
    {cmd::kSaveSourceAs, kOff},
    {cmd::kSaveTranslationAs, kOff},
    {cmd::kPrint, kOff},
};

} // namespace

std::span<const TMenuRule> LookUpWindowMenuRules() { return kRules; }
