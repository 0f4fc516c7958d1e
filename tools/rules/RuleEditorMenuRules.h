#pragma once
// The rule editor's menu rules (see app/MenuRules.h), read off its command
// table (CRuleEditor::Commands): the rule text is cut, copied, cleared,
// searched and replaced through the Edit menu, and Paste needs text on the
// clipboard; Save is on while the rule set has changes; the project's other
// save items, Undo, the selection items and the translation commands are
// off. Print is on while there is rule text.

#include <span>

#include "app/MenuRules.h"

std::span<const TMenuRule> RuleEditorMenuRules();
