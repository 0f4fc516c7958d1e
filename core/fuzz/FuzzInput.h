#pragma once
// Shared pieces of the fuzz targets: the input as a string of the system
// (refused when longer than a string can be), and as a file of the fuzzing
// process's own.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "core/StringDyn.h"

namespace qzfuzz {

// False when the input is longer than a string of the system may be.
inline bool AsString(const uint8_t* data, size_t size, CStringDyn& text) {
    if (size > CStringDyn::MaxLength) return false;
    text = CStringDyn::FromBytes(reinterpret_cast<const char*>(data), size);
    return true;
}

// Puts the input into an in-memory file of the given name and answers a path
// that opens it. The file lives in memory (memfd) and is refilled in place,
// so a run costs no disk work: truncating and rewriting a disk file makes the
// file system flush it, which held the file readers to a few hundred runs a
// second. Opening the answered path gives a description of its own, starting
// at offset 0, as a disk file would.
inline std::string AsFile(const uint8_t* data, size_t size, const char* name) {
    static std::map<std::string, int> files;
    auto it = files.find(name);
    if (it == files.end()) it = files.emplace(name, memfd_create(name, 0)).first;
    const int fd = it->second;
    if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace qzfuzz
