#pragma once
// The inflection table file of one language ("English.VER", "Portug.VER"):
// a 3300-byte header, seven sections and the class masks, all numbers
// little-endian 16-bit. This header holds the layout, the in-memory image
// the inflector keeps, the reader that checks every count, index and text
// reference before the tables are used, and the writer the builder uses.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BitSet.h"
#include "core/StringDyn.h"

class CBinaryFile;

namespace inflfile {

// The fixed identification text at the start of every table this program
// reads and writes; 38 characters, version first, a blank at the end.
inline constexpr char kBanner[] = "6.01 Quorvanta inflection tables v1.0 ";
inline constexpr int kBannerLength = 38;
static_assert(sizeof(kBanner) - 1 == kBannerLength);
// What every version's banner holds after its version number: a file that
// starts with another banner holding it is a table of another version,
// anything else is no table (or a damaged one).
inline constexpr char kBannerName[] = "Quorvanta inflection tables";

inline constexpr int kHeaderSize = 3300;
inline constexpr int kClassCountOffset = 40;
inline constexpr int kIndexCountOffset = 42;
inline constexpr int kRowCountOffset = 44;
inline constexpr int kEndingCountOffset = 46;
inline constexpr int kChangeCountOffset = 48;
inline constexpr int kPoolSizeOffset = 50;
inline constexpr int kSpareCountOffset = 54;
inline constexpr int kGuessCountOffset = 56;
// Per part of speech p (0 to 21): the class base at 396 + 132 p, the form
// names (length-prefixed, "|"-separated) at 402 + 132 p.
inline constexpr int kPofSBlockBase = 396;
inline constexpr int kPofSBlockSize = 132;
inline constexpr int kNamesOffset = 402;
inline constexpr int kNamesMax = 126;
inline constexpr int kPofSCount = 22;

inline constexpr int kRowSize = 16;
inline constexpr int kRowEntries = 8;
inline constexpr int kChangeSize = 4;
inline constexpr int kGuessSize = 16;
inline constexpr int kMaskRecordSize = 27;
inline constexpr int kMaskBytes = 25;
// Mask bytes are numbered 1 to 24; a look-up may reach this far past the
// last class's form base.
inline constexpr int kMaxMaskByte = 24;
// Form-row index entries: no row, and a form that does not exist.
inline constexpr uint16_t kNoRow = 0;
inline constexpr uint16_t kNoForm = 255;
inline constexpr uint16_t kNone = 0xFFFF;
// A text reference: pool offset in the low 12 bits, length in the high 4.
inline constexpr int kMaxPoolSize = 4096;
inline constexpr int kMaxTextLength = 15;
inline constexpr int kMaxCount = 32767;

inline uint16_t TextRef(uint16_t offset, uint16_t length) {
    return static_cast<uint16_t>((offset & 0x0FFF) | (length << 12));
}
inline uint16_t RefOffset(uint16_t ref) { return ref & 0x0FFF; }
inline uint16_t RefLength(uint16_t ref) { return ref >> 12; }

inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace inflfile

// One change rule of section E: its flags, the number of the endings list
// it belongs to and its text in the pool; stored in 4 bytes (flags, list,
// then the text reference).
struct TChangeRecord {
    uint8_t flags = 0;
    uint8_t kind = 0;
    uint16_t ref = 0;
};

// Everything read from a table file, as the inflector keeps it.
struct TInflectionTables {
    std::array<uint8_t, inflfile::kHeaderSize> header{};
    uint16_t classCount = 0;  // N: global classes 1 to N
    uint16_t indexCount = 0;  // form-row index entries
    uint16_t rowCount = 0;    // form rows, numbered from 1
    uint16_t endingCount = 0; // endings-list references
    uint16_t changeCount = 0; // change rules
    uint16_t poolSize = 0;    // text pool bytes
    uint16_t spareCount = 0;  // carried, unread
    uint16_t guessCount = 0;  // guess rules of 16 bytes
    std::vector<uint16_t> formBases;  // section A, one per global class
    std::vector<uint16_t> formIndex;  // section B, with kMaxMaskByte spare zero entries
    std::vector<uint16_t> rows;       // section C, 8 entries per row
    std::vector<uint16_t> endingRefs; // section D
    std::vector<uint8_t> changes;     // section E, 4 bytes per rule
    std::vector<uint8_t> pool;        // section F
    std::vector<uint8_t> guessRules;  // section G
    std::vector<CMorphMask> classMasks;

    void Clear() { *this = TInflectionTables(); }
    // The header's fields, read and written at one place each: the banner,
    // the class base of a part of speech (0 beyond 21) and its form names
    // ("|"-separated, at most kNamesMax - 1 characters).
    void SetBanner();
    uint16_t ClassBase(uint8_t pofs) const;
    void SetClassBase(uint8_t pofs, uint16_t base);
    std::string FormNames(uint8_t pofs) const;
    void SetFormNames(uint8_t pofs, const std::string& names);
    // The change rule n (from 0, below changeCount), and one more at the end
    // of section E.
    TChangeRecord Change(uint16_t n) const;
    void AddChange(const TChangeRecord& rule);
    // The text a reference names in the pool; empty when it does not fit.
    CStringDyn PoolText(uint16_t ref) const;
};

// Outcome of reading a table file.
enum class EInflectionRead {
    kOk,
    kReadError,       // the file ended early or could not be read
    kBannerMismatch,  // a table of another version
    kDamaged,         // no banner of a table, or a count, index or text
                      // reference that points outside the tables
};

// Reads a whole table from the start of the file and checks it. On any
// outcome but kOk the tables are left empty.
[[nodiscard]] EInflectionRead ReadInflectionTables(CBinaryFile& file, TInflectionTables& tables);
// Checks a table file by its header and its size alone, without reading the
// tables: the banner, the counts, and that the file is long enough for the
// sections the counts give and for the class masks (whose count stands where
// the sections end). kOk when the whole table can then be read, unless a
// section's content points outside the tables (which only a read finds).
[[nodiscard]] EInflectionRead CheckInflectionTableFile(CBinaryFile& file);
// The same from bytes in memory.
[[nodiscard]] EInflectionRead ParseInflectionTables(const uint8_t* data, std::size_t size,
                                                    TInflectionTables& tables);
// The file's bytes for the tables, in the layout the reader reads (one
// routine serves both directions). False, with no bytes, when a count is out
// of range or a section holds fewer entries than its count.
[[nodiscard]] bool WriteInflectionTables(const TInflectionTables& tables, std::vector<uint8_t>& bytes);
