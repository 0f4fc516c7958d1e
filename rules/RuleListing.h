#pragma once
// The text of one instruction of a compiled rule set, for the debugger's
// trace: path, node reference, name and decoded operands.

#include <cstdint>

#include "core/StringDyn.h"

class CRuleEmitterBase;

// The instruction at the code position; the position is not changed. An
// instruction whose operands run past the code shows its name alone.
CStringDyn ListRule(const CRuleEmitterBase& code, uint16_t position);
