#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// A short description of where in the rule grammar the parser stood in a
// state, for its error messages: a text of the string resources (group 9,
// numbers 390 to 470), "***" when the resource is missing, and the empty
// text for a state the parser does not have.
CStringDyn RuleMessageText(uint16_t state);
// The number of parser states the descriptions cover; any later state has
// the empty text.
uint16_t RuleMessageStateCount();
