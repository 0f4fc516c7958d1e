#pragma once
// The project window's menu rules (see app/MenuRules.h): a project can
// always be saved, saved under another name, exported pane by pane and
// printed, and its text translated, looked up and formatted; Revert to
// Saved needs a file to go back to, Undo a step to undo, Cut, Copy and
// Clear a selection in the active pane, and Paste text on the clipboard.

#include <span>

#include "app/MenuRules.h"

std::span<const TMenuRule> ProjectMenuRules();
