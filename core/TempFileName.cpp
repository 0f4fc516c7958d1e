#include "core/TempFileName.h"

#include "core/FileSystem.h"

#include <cstdint>
#include <cstdio>

CStringDyn MakeTempFileName() {
    // Process-wide; names run TEMP0001 to TEMP9998, then TEMP0000.
    static uint16_t counter = 0;
    for (int attempt = 0; attempt < 33; ++attempt) {
        if (++counter == 9999) counter = 0;
        char name[16];
        std::snprintf(name, sizeof name, "TEMP%04u.$$$", unsigned(counter));
        // A name whose file exists is taken: the file may belong to someone
        // else, so it is left alone and the next name is tried.
        if (!FileExistsIn(kDirTemp, CStringDyn(name))) return CStringDyn(name);
    }
    return CStringDyn();
}
