/*
 * Holds the fixed table that ties each project command to its menu rule: kOn rows stand without a
 * condition, kWhen rows name the one that must hold.
 */
#include "project/ProjectMenuRules.h"

namespace {

using enum EMenuRule;
using enum EMenuCondition;

constexpr TMenuRule kRules[] = {
    {cmd::kSave, kOn},
    {cmd::kSaveAs, kOn},
    {cmd::kSaveAllProjects, kOn},
    {cmd::kRevertToSaved, kWhen, kFileName},
    {cmd::kSaveSourceAs, kOn},
    {cmd::kSaveTranslationAs, kOn},
    {cmd::kPrint, kOn},
    {cmd::kUndo, kWhen, kCanUndo},
    {cmd::kCut, kWhen, kSelection},
    {cmd::kCopy, kWhen, kSelection},
    {cmd::kClear, kWhen, kSelection},
    {cmd::kPaste, kWhen, kClipboardText},
    {cmd::kClose, kOn},
    {cmd::kTranslateDocument, kOn},
    {cmd::kTranslateSentence, kOn},
    {cmd::kInteractive, kOn},
    {cmd::kLookUpInflection, kOn},
    {cmd::kUntranslateSentence, kOn},
    {cmd::kUntranslateDocument, kOn},
    {cmd::kConversation, kOn},
    {cmd::kLookUpWord, kOn},
    {cmd::kWordScan, kOn},
    {cmd::kFont, kOn},
    {cmd::kParagraph, kOn},
};

} // namespace

// The span points into the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const TMenuRule> ProjectMenuRules() { return kRules; }
