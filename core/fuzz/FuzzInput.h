#pragma once
// Shared pieces of the fuzz targets: the input as a string of the system
// (refused when longer than a string can be), and as a file in a folder of
// the fuzzing process's own.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/StringDyn.h"

namespace qzfuzz {

// False when the input is longer than a string of the system may be.
inline bool AsString(const uint8_t* data, size_t size, CStringDyn& text) {
    if (size > CStringDyn::MaxLength) return false;
    text = CStringDyn::FromBytes(reinterpret_cast<const char*>(data), size);
    return true;
}

// Writes the input to a file of the given name in a folder of this process
// and answers its path.
inline std::string AsFile(const uint8_t* data, size_t size, const char* name) {
    static const std::string folder = [] {
        std::string dir = "/tmp/qzfuzz-" + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
        return dir;
    }();
    const std::string path = folder + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size != 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace qzfuzz
