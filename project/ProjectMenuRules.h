#pragma once
// The project window's commands without a window: its one table (each
// command with what carries it out and what enables its item and button,
// project/ProjectCommands.cpp) and the menu rules read off it (see
// app/MenuRules.h).

#include <span>

#include "app/CommandTable.h"
#include "app/MenuRules.h"

class CProjectWin;

std::span<const TCommandRow<CProjectWin>> ProjectCommands();
std::span<const TMenuRule> ProjectMenuRules();
