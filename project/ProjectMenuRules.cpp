#include "project/ProjectMenuRules.h"

namespace {

constexpr TMenuRule kRules[] = {
    {cmd::kSave, EMenuRule::kOn},          {cmd::kSaveAs, EMenuRule::kOn},
    {cmd::kSaveAllProjects, EMenuRule::kOn}, {cmd::kRevertToSaved, EMenuRule::kOn},
    {cmd::kSaveSourceAs, EMenuRule::kOn},  {cmd::kSaveTranslationAs, EMenuRule::kOn},
    {cmd::kPrint, EMenuRule::kOn},
};

} // namespace

std::span<const TMenuRule> ProjectMenuRules() { return kRules; }
