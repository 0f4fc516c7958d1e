#include "core/TempFileName.h"

#include "core/FileSystem.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

CStringDyn MakeTempFileName() {
    // Process-wide, and taken by one thread at a time; names run TEMP0001
    // to TEMP9998, then TEMP0000.
    static std::atomic<uint32_t> counter{0};
    for (int attempt = 0; attempt < 33; ++attempt) {
        const unsigned number = (counter.fetch_add(1) + 1) % 9999;
        char name[16];
        std::snprintf(name, sizeof name, "TEMP%04u.$$$", number);
        // A name whose file exists is taken: the file may belong to someone
        // else, so it is left alone and the next name is tried.
        if (!FileExistsIn(kDirTemp, CStringDyn(name))) return CStringDyn(name);
    }
    return CStringDyn();
}
