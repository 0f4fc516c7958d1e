#include "tools/dictionary/LookUpMenuRules.h"

namespace {

constexpr TMenuRule kRules[] = {
    {cmd::kFind, EMenuRule::kOff},
    {cmd::kSelectAll, EMenuRule::kOff},
    {cmd::kReplace, EMenuRule::kOff},
    {cmd::kSelectSentence, EMenuRule::kOff},
    {cmd::kUndo, EMenuRule::kOff},
    {cmd::kTranslateDocument, EMenuRule::kOff},
    {cmd::kTranslateSentence, EMenuRule::kOff},
    {cmd::kInteractive, EMenuRule::kOff},
    {cmd::kLookUpInflection, EMenuRule::kOff},
    {cmd::kLookUpWord, EMenuRule::kOff},
    {cmd::kWordScan, EMenuRule::kOff},
    {cmd::kUntranslateSentence, EMenuRule::kOff},
    {cmd::kUntranslateDocument, EMenuRule::kOff},
    {cmd::kSave, EMenuRule::kOff},
    {cmd::kSaveAs, EMenuRule::kOff},
    {cmd::kSaveAllProjects, EMenuRule::kOff},
    {cmd::kRevertToSaved, EMenuRule::kOff},
    {cmd::kSaveSourceAs, EMenuRule::kOff},
    {cmd::kSaveTranslationAs, EMenuRule::kOff},
    {cmd::kPrint, EMenuRule::kOff},
};

} // namespace

std::span<const TMenuRule> LookUpWindowMenuRules() { return kRules; }
