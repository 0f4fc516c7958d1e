// Loads arbitrary bytes as a compiled rule-set record and runs it over a
// small sentence tree, one instruction per step, for a bounded number of
// steps. Every rule set the code calls gets the same record.
#include <cstddef>
#include <cstdint>

#include "core/BlockDyn.h"
#include "rules/RuleEmitterBase.h"
#include "rules/fuzz/RuleFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 40000)
        return 0;
    const CBlockDyn record(data, size);
    {
        CRuleEmitterBase code;
        (void)code.Load(record);
        if (code.Status() == 0 && !code.HasCode())
            __builtin_trap();
    }
    qzfuzz::RunRecord(record);
    return 0;
}
