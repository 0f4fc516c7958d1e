// The text form of contract maps.
#include "core/ContractMap.h"
#include "core/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CStringDyn text;
    if (!qzfuzz::AsString(data, size, text)) return 0;
    CContractMap map;
    map.FromText(text);
    // Whatever was accepted must write back.
    if (map.Status() == 0) (void)map.ToText();
    return 0;
}
