#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/StreamBase.h"
#include "core/StringDyn.h"

// One group record of the string-resource file.
struct TResGroup {
    uint16_t group;
    uint16_t position; // where the group's data lies (first 64 KB of the file)
    uint16_t last;     // the record's last field, kept and not used
};

// The string resources: texts addressed by a group and a number, read from
// a binary file ("KELDA.MNU") on demand and kept in a sorted cache.
//
// File layout (little-endian): from offset 0, 10-byte group records {unused
// byte, group number, 32-bit position, 16-bit slot count N, 16-bit value},
// ended by a record with group 0 (never the first); the first record's N holds for every
// group. At a group's position: N 16-bit offsets, then NUL-terminated texts;
// text n starts at position + 2N + offset[n]. Texts are at most 254
// characters in the Windows code table.
class CStringTable {
public:
    static constexpr int kRecordSize = 10;
    static constexpr int kTextRead = 255;

    CStringTable() = default;
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;
    ~CStringTable();

    // Opens the file (base folder, else shared folder, each with the
    // archives there) and reads the group records. False when the file
    // cannot be had, a record is cut short, or the first record already
    // ends the list (a file of no groups is damaged).
    [[nodiscard]] bool Load(const CStringDyn& path);
    bool Lookup(int32_t number, int32_t group, CStringDyn& text);
    // Gives the file back; cached texts stay.
    void Close();
    // Reads n bytes at the file's position; true when the file stays free of
    // errors.
    [[nodiscard]] bool ReadBytes(void* buffer, uint16_t n);
    bool FindCached(int32_t number, int32_t group, CStringDyn& text) const;
    void AddCached(int32_t number, int32_t group, const CStringDyn& text);

    uint16_t SlotCount() const { return m_slots; }

private:
    // Opens the file read-only where Load looks for it.
    [[nodiscard]] bool OpenFile();
    uint32_t Key(int32_t number, int32_t group) const;

    std::unique_ptr<CBinaryFile> m_file;
    CStringDyn m_path;
    std::vector<TResGroup> m_groups;
    uint8_t m_currentGroup = 0;
    uint16_t m_slots = 0;
    std::vector<uint16_t> m_offsets;
    std::vector<uint32_t> m_cacheKeys;
    std::vector<CStringDyn> m_cacheTexts;
};

// The one string-resource table of the process.
CStringTable& ResourceStringTable();

// Text number n of a group of the string resources; "***" when it cannot be had.
CStringDyn GetResourceString(int32_t number, int32_t group);
