// The string table file.
#include "core/StringTable.h"
#include "core/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = qzfuzz::AsFile(data, size, "kelda.mnu");
    CStringTable table;
    if (!table.Load(CStringDyn(path.c_str()))) return 0;
    CStringDyn text;
    // Asks for 4 * 8 = 32 fixed pairs, whether or not the loaded table holds them; one string
    // takes the answers in turn.
    for (int32_t group = 0; group < 4; ++group)
        for (int32_t number = 0; number < 8; ++number)
            (void)table.Lookup(number, group, text);
    return 0;
}
