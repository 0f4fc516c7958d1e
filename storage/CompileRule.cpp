/*
 * Holds one process-wide compiler callback and reduces every compile to either code or a message.
 */
#include "storage/CompileRule.h"

#include <utility>

namespace {

TCompileRuleHook& Hook() {
    static TCompileRuleHook hook;
    return hook;
}

} // namespace

void SetCompileRuleHook(TCompileRuleHook hook) {
    Hook() = std::move(hook);
}

CBlockDyn CompileRule(const CStringDyn& source, int16_t kind, uint8_t debug, CStringDyn& message,
                      uint16_t& position) {
    message = CStringDyn();
    position = 0;
    CBlockDyn code;
    if (Hook()) code = Hook()(source, kind, debug, message, position);
    if (code.Length() == 0 && message.IsEmpty()) message = "Compile failed!";
    // A message outranks code: a block that arrives together with a message is dropped, so callers
    // may test either.
    if (!message.IsEmpty()) return CBlockDyn();
    return code;
}
