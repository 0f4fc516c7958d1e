// Language definition files.
#include "core/fuzz/FuzzInput.h"
#include "lang/LangDef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = qzfuzz::AsFile(data, size, "f.idf");
    CLangDef def(10, 10, CStringDyn(path.c_str()));
    // Counts and names are asked only of a definition that loaded.
    if (def.Status() != 0) return 0;
    // The caps keep large counts in a file from stalling a run: at most 4 x 16 x 16 = 1024 form
    // names are read.
    for (uint8_t pofs = 0; pofs < 4; ++pofs)
        for (int32_t i = 0; i < def.InflectionCount(pofs) && i < 16; ++i) {
            (void)def.InflectionName(pofs, i);
            for (int32_t f = 0; f < def.FormCount(pofs, i) && f < 16; ++f)
                (void)def.FormName(pofs, i, f);
        }
    return 0;
}
