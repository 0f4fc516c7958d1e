#pragma once
// What the tool windows' command tables share (see app/CommandTable.h): a
// tool window holds no project document, so while one is active Undo, the
// project's save items but Save, the selection items, the sentence and
// font buttons, Say and the translation commands are off; the frame
// carries them out (for another window) and the tool window leaves them.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "app/CommandTable.h"

inline constexpr uint16_t kToolWindowOffCommands[] = {
    cmd::kUndo,          cmd::kSaveAs,           cmd::kSaveAllProjects,  cmd::kRevertToSaved,
    cmd::kSaveSourceAs,  cmd::kSaveTranslationAs, cmd::kSelectAll,       cmd::kSelectSentence,
    cmd::kTranslateDocument, cmd::kTranslateSentence, cmd::kInteractive, cmd::kLookUpInflection,
    cmd::kLookUpWord,    cmd::kWordScan,         cmd::kUntranslateSentence, cmd::kUntranslateDocument,
    cmd::kPreviousSentence, cmd::kCurrentSentence, cmd::kNextSentence,   cmd::kFont,
    cmd::kSay,
};

// A tool window's table: its own rows, then a row switching each of the
// shared commands off.
template <class Owner, std::size_t N>
constexpr std::array<TCommandRow<Owner>, N + std::size(kToolWindowOffCommands)>
ToolWindowCommands(const TCommandRow<Owner> (&own)[N]) {
    std::array<TCommandRow<Owner>, N + std::size(kToolWindowOffCommands)> rows{};
    std::copy(std::begin(own), std::end(own), rows.begin());
    std::transform(std::begin(kToolWindowOffCommands), std::end(kToolWindowOffCommands), rows.begin() + N,
                   [](uint16_t command) { return TCommandRow<Owner>(command, nullptr, kDisabled); });
    return rows;
}
