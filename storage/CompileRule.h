#pragma once
// The rule compiler as the rules store sees it. The compiler lives in a
// higher library; it installs itself here when the program starts, so that
// the store can compile the rule sets it keeps without depending on it.

#include <cstdint>
#include <functional>

#include "core/BlockDyn.h"
#include "core/StringDyn.h"

// Compiles one rule set's source for a procedure kind. On success the code
// is not empty, the message is empty and the position 0; on failure the
// code is empty and the message says why, with the position of the error in
// the source (0 when there is none).
using TCompileRuleHook =
    std::function<CBlockDyn(const CStringDyn& source, int16_t kind, uint8_t debug,
                            CStringDyn& message, uint16_t& position)>;

// Installs the compiler; an empty hook removes it.
void SetCompileRuleHook(TCompileRuleHook hook);

// Compiles through the installed compiler. Without one, or when the
// compiler answers neither code nor message, the answer is an empty block
// with the message "Compile failed!".
CBlockDyn CompileRule(const CStringDyn& source, int16_t kind, uint8_t debug, CStringDyn& message,
                      uint16_t& position);
