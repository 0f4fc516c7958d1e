/*
 * Assembles lexicon archives in memory as byte strings. BuildArchive writes the header, then one
 * directory entry per member, then the members' bytes, and works out the offsets as it goes. The
 * header and entry builders can also be called alone to make archives with chosen wrong values.
 */
#include "core/tests/ArchiveWriter.h"

#include "core/LexArchive.h"

namespace qztest {

namespace {

// Lowest byte first: 0x0102 in two bytes becomes 02 01.
void PutLE(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The length byte is stored plain, the characters are XORed with the key, and the padding stays
// zero. The text must fit the field, as the length byte is not cut to it.
void PutText(std::string& out, const std::string& text, size_t field) {
    out += static_cast<char>(text.size());
    for (size_t i = 0; i < field; ++i)
        out += i < text.size() ? static_cast<char>(text[i] ^ CLexArchive::kTextKey) : '\0';
}

} // namespace

std::string ArchiveHeader(uint16_t count, const std::string& version) {
    std::string h;
    PutText(h, "Lexicon data", 35);
    PutText(h, "Test", 9);
    h += static_cast<char>(version.size() > 5 ? 5 : version.size());
    for (size_t i = 0; i < 5; ++i) h += i < version.size() ? version[i] : '\0';
    PutLE(h, count, 2);
    return h;
}

std::string ArchiveDirectoryEntry(const ArchiveEntry& entry) {
    std::string e;
    // Taken from nameLength and not from the name, so an entry can claim a length that its 15
    // stored characters don't have.
    e += static_cast<char>(entry.nameLength);
    for (size_t i = 0; i < 15; ++i) e += i < entry.name.size() ? entry.name[i] : '\0';
    PutLE(e, static_cast<uint32_t>(entry.offset), 4);
    PutLE(e, 0, 4);
    return e;
}

std::string BuildArchive(const std::vector<ArchiveMember>& members) {
    std::string out = ArchiveHeader(static_cast<uint16_t>(members.size()));
    // Offsets count from the start of the archive. With two members the first lies at 54 + 2 * 24
    // = 102; if it has 10 bytes, the second lies at 112.
    int32_t offset = static_cast<int32_t>(out.size() + members.size() * 24);
    for (const ArchiveMember& m : members) {
        out += ArchiveDirectoryEntry({static_cast<uint8_t>(m.name.size()), m.name, offset});
        offset += static_cast<int32_t>(m.bytes.size());
    }
    for (const ArchiveMember& m : members) out += m.bytes;
    return out;
}

} // namespace qztest
