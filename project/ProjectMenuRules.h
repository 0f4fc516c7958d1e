#pragma once
// The project window's menu rules (see app/MenuRules.h): a project can
// always be saved, saved under another name, reverted, exported pane by
// pane and printed.

#include <span>

#include "app/MenuRules.h"

std::span<const TMenuRule> ProjectMenuRules();
