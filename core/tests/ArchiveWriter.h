#pragma once

// Builds lexicon archives for the tests: the program itself only reads them.

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

struct ArchiveMember {
    std::string name;
    std::string bytes;
};

// One directory entry as it is stored, for archives made wrong on purpose.
struct ArchiveEntry {
    uint8_t nameLength;
    std::string name; // up to 15 characters are stored
    int32_t offset;
};

// The 54-byte header with the version text and the member count.
std::string ArchiveHeader(uint16_t count, const std::string& version = "V2.01");
// One 24-byte directory entry.
std::string ArchiveDirectoryEntry(const ArchiveEntry& entry);
// A whole archive: header, directory in the given order, and the members'
// bytes back to back in the same order.
std::string BuildArchive(const std::vector<ArchiveMember>& members);

} // namespace qztest
