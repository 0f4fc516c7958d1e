// Option files.
#include "core/OptionFile.h"
#include "core/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = qzfuzz::AsFile(data, size, "f.bop");
    COptionFileHandle file;
    file.Open(CStringDyn(path.c_str()));
    // The counts depend on the input, so both loops stop at 64: at most 64 * 64 = 4096 value names
    // are asked for.
    for (int32_t i = 0; i < file.OptionCount() && i < 64; ++i) {
        (void)file.OptionName(i, 9);
        for (int32_t j = 0; j < file.ValueCount(i) && j < 64; ++j)
            (void)file.ValueName(i, j, 9);
    }
    return 0;
}
