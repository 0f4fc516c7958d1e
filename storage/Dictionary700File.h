#pragma once
// Reader of the single-file dictionary format ("7.00 Dictionary"), the
// read-only, compressed file in which a general dictionary ships. One base
// path gives two such files: the data file ("IDD"), whose records are the
// dictionary's entries in the compact entry form, and the index file
// ("IID"), whose records are word-form index records.
//
// Layout (all numbers little-endian; n entries per block):
//   header           1164 bytes
//   top index        n entries of 14 bytes (key field, middle block number)
//   middle index     B blocks of n entries of 16 bytes (key field, key-block offset)
//   key region       S bytes of compressed key blocks of n keys each
//   record region    the record texts
// A key field is a length byte and at most 11 characters: the first
// characters of the first key of the part of the key order it covers.
// Every level holds exactly n entries; the writer repeats the last entry to
// fill a level, and the header's key count says how many keys are real.
//
// The reader takes the whole file into memory when it opens, checks the
// header and both index levels there, decodes each key block the first time
// it is needed and keeps it, and decodes a record only when it is asked for.
// Everything is bounds-checked: a damaged file is refused when it is opened,
// or fails at its first bad block or record; nothing is read past its end.
//
// The readers of a process share what they take from a file: the private
// engines of Translate Document each open the same shipped dictionaries, and
// one copy of the bytes, of what the open check derived from them (header
// fields, both index levels, character table, title, abbreviations) and of
// the decoded key blocks serves them all. Readers share a copy when they
// open the same path for the same variant and the file on disk has the same
// identity (device, file number, size, modification time): a file replaced
// while the program runs is read anew by the readers opened after the
// change, while those opened before keep the copy they have. A process-wide
// registry holds the copies by weak reference, so the last reader to close
// frees its copy. A file that fails its open check is never shared, and a
// file without a disk identity (a member of a lexicon archive) is read
// privately, as before.
// The shared copy is safe to read from several threads at once: it is
// complete before a reader publishes it, and nothing in it changes after
// that except that each key block is decoded once. Decoding depends only on
// the bytes, so whichever thread decodes a block first publishes it with one
// atomic exchange and any other thread that decoded it at the same time
// drops its own copy; a block already decoded is read with one atomic load
// and no lock. A damaged block is kept marked as such, and each reader that
// meets it sets its own status. Everything a reader changes is its own: its
// position, status, last sought key and descent, and the record object it
// writes to.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/StringDyn.h"

class CTableRecord;

namespace Dict700Format {
constexpr uint32_t kHeaderSize = 1164;
constexpr char kVersion[] = "7.00 Dictionary";
constexpr uint32_t kKeyCountOffset = 16;
constexpr uint32_t kTitleOffset = 20;
constexpr uint32_t kTitleSize = 40;
constexpr uint32_t kBlockSizeOffset = 124;
constexpr uint32_t kMiddleBlocksOffset = 126;
constexpr uint32_t kKeyRegionSizeOffset = 128;
constexpr uint32_t kCharTableOffset = 134;
constexpr uint32_t kCharTableSize = 30;
constexpr uint32_t kAbbreviationsOffset = 164;
constexpr uint32_t kAbbreviationsSize = 1000;
constexpr uint32_t kTopEntrySize = 14;
constexpr uint32_t kMiddleEntrySize = 16;
// Key field of an index entry: a length byte and at most 11 characters.
constexpr uint32_t kIndexKeyField = 12;
constexpr uint32_t kMaxIndexKey = 11;
// The longest key a key block holds.
constexpr uint32_t kMaxKey = 40;
// The longest record text (the entry codec's read buffer).
constexpr uint32_t kMaxRecord = 16384;
constexpr uint32_t kMaxBlockSize = 255;
// Middle block numbers are bytes; 255 means none.
constexpr uint32_t kMaxMiddleBlocks = 255;
// Record offsets of the data file are 24-bit; the index file adds a 16-bit
// value to a 24-bit base per key block.
constexpr uint32_t kMaxOffset24 = 0xFFFFFF;
} // namespace Dict700Format

// Which of the two files: the index file's records are plain NUL-terminated
// texts, the data file's are nibble-coded.
enum class EDict700Variant : uint8_t { Index = 0, Data = 1 };

// What kept a file from opening. The reader says nothing itself: its owner
// says what is wrong, once, naming the file as the user knows it.
enum class EDict700Fault : uint8_t {
    None,
    Missing,      // no file to open there (missing, a folder, a link, no permission)
    Unreadable,   // the system failed to read it
    Damaged,      // its bytes are not a sound file of this format
    OtherVersion, // the header names another version of the format
};

// Reader status codes.
constexpr int16_t DICT700_OK = 0;
constexpr int16_t DICT700_READ_ERROR = 1; // a read past the end of the file
constexpr int16_t DICT700_NOT_OPEN = 3;   // missing, unreadable or not of this format
constexpr int16_t DICT700_MALFORMED = 6;  // a damaged key block or record

// The table status (storage/TableError.h) of a reader status: where the
// reader's codes meet the table's, for the dictionary over the data file and
// for the index set alike. A damaged block or record is a damaged file, a
// file that is not open one that cannot be opened; a read past the end is
// the data file cut short (damaged), while the index set answers it as a
// file that cannot be read. A status that is no reader code is already a
// table or shared status and comes back as it is.
int16_t TableStatusOfReader(int16_t readerStatus, EDict700Variant variant);

// A place in the key order: top-index entry, middle-index entry within its
// block, key within its key block.
struct TDict700Position {
    int16_t top = 0;
    int16_t middle = 0;
    int16_t key = 0;
    bool operator==(const TDict700Position&) const = default;
};

class CDictionary700File {
public:
    // Opens and checks the file; the record object (not owned) receives the
    // record texts. The status says whether it opened.
    CDictionary700File(const CStringDyn& path, CTableRecord* record, EDict700Variant variant);
    CDictionary700File(const CDictionary700File&) = delete;
    CDictionary700File& operator=(const CDictionary700File&) = delete;
    ~CDictionary700File();

    // Checks what can be checked without reading the whole file: that it
    // opens, that its header is of this format and version with sound
    // numbers, and that the file is as long as the header says its index
    // levels and keys are. A file that passes may still be refused when it
    // is opened (damaged index levels) or be cut short in its records.
    static EDict700Fault CheckHeader(const CStringDyn& path);

    bool IsOpen() const { return m_open; }
    // Why the file did not open; None when it did.
    EDict700Fault Fault() const { return m_fault; }
    // Whether the file ends before its last record does: the records
    // before the cut are read as usual, the rest is missing.
    bool IsCutShort() const { return m_open && m_cutShort; }
    // The status of the last failure; it stays until an owner takes it.
    int16_t Status() const { return m_status; }
    int16_t TakeStatus();

    // The key is present exactly.
    bool HasKey(const CStringDyn& key);
    // Reads and decodes the record of the key, or of a neighbour of it when
    // it is absent.
    bool ReadKeyRecord(const CStringDyn& key);
    // The longest key with which the text begins: its record decoded, length
    // its number of characters.
    bool FindLongestPrefix(const CStringDyn& text, uint8_t& length);
    // The next key strictly after, respectively before, the given one; empty
    // at either end.
    CStringDyn KeyAfter(const CStringDyn& key);
    CStringDyn KeyBefore(const CStringDyn& key);
    // The key with that number in key order; empty outside 0 to count - 1.
    CStringDyn KeyAtOrdinal(int32_t ordinal);

    int32_t KeyCount() const { return m_keyCount; }
    int32_t PositionOrdinal() const { return Ordinal(m_position); }
    TDict700Position CurrentPosition() const { return m_position; }
    // Makes the position current and reads and decodes its record.
    bool ReadAtPosition(const TDict700Position& position);
    // Moves the position one key on, respectively back, and reads its record.
    bool StepForward(TDict700Position& position);
    bool StepBackward(TDict700Position& position);

    const CStringDyn& Path() const { return m_path; }
    const CStringDyn& Title() const { return m_title; }
    const CStringDyn& AbbreviationList() const { return m_abbreviations; }
    int BlockSize() const { return m_n; }

    // The process-wide copy of the file this reader answers from; readers
    // that share a copy give the same address. Null when not open.
    const void* SharedCopy() const { return m_shared.get(); }
    // How many copies the registry can still hand out: those some reader
    // holds open.
    static std::size_t SharedCopiesHeld();

private:
    struct TIndexEntry {
        uint8_t length = 0;
        char text[Dict700Format::kMaxIndexKey] = {};
        uint32_t value = 0; // middle block number, or key-block offset
        std::string_view Key() const { return {text, length}; }
    };
    struct TKey {
        uint8_t length = 0;
        char text[Dict700Format::kMaxKey] = {};
        uint32_t offset = 0;
        std::string_view Text() const { return {text, length}; }
    };
    struct TKeyBlock {
        bool damaged = false;
        std::vector<TKey> keys;
    };
    // What every reader of one file shares: the file's bytes, what the open
    // check derived from them, and the key blocks decoded so far. Only the
    // reader that reads the file fills it, before any other can see it.
    struct TShared {
        TShared() = default;
        TShared(const TShared&) = delete;
        TShared& operator=(const TShared&) = delete;
        ~TShared();

        EDict700Variant variant = EDict700Variant::Data;
        std::vector<uint8_t> bytes;
        int32_t keyCount = 0;
        int n = 0;
        int middleBlocks = 0;
        uint64_t keyRegion = 0;
        uint64_t keyRegionSize = 0;
        uint8_t charTable[Dict700Format::kCharTableSize] = {};
        // The header's texts as bytes: a counted text copied from several
        // threads would count its holders without synchronisation, so each
        // reader makes its own from these.
        std::string title;
        std::string abbreviations;
        std::vector<TIndexEntry> top;
        std::vector<TIndexEntry> middle; // B blocks of n entries
        bool cutShort = false;
        // One slot per middle entry: null until its key block is decoded,
        // then the block, which stays until the copy is freed.
        std::unique_ptr<std::atomic<const TKeyBlock*>[]> keyBlocks;

        // The decoded key block of a middle entry, decoded now when no
        // reader has needed it before; it may be marked damaged.
        const TKeyBlock& Block(std::size_t g) const {
            const TKeyBlock* block = keyBlocks[g].load(std::memory_order_acquire);
            return block ? *block : Publish(g);
        }
        const TKeyBlock& Publish(std::size_t g) const;
        bool DecodeKeyBlock(uint32_t offset, TKeyBlock& block) const;
        // Whether the last key's record ends where the file ends.
        bool EndsWithLastRecord() const;
    };
    class CRegistry;

    void Open(EDict700Variant variant);
    bool Fail(int16_t status);
    bool OpenFailed(EDict700Fault fault);
    // Checks the bytes read into a new copy and derives the header fields
    // and both index levels; false, with the open failed, when they are
    // not sound.
    bool CheckAndDerive(TShared& shared);
    // Makes the reader answer from a copy that passed the open check.
    void Adopt(std::shared_ptr<const TShared> shared);
    bool m_cutShort = false;

    int32_t Ordinal(const TDict700Position& p) const;
    bool Increment(TDict700Position& p) const;
    bool Decrement(TDict700Position& p) const;
    // The decoded key block of a position; null with the status set when it
    // cannot be had.
    const TKeyBlock* BlockAt(const TDict700Position& p);
    const TKey* KeyAt(const TDict700Position& p);
    // Moves a position to the first of a run of equal keys and back onto a
    // real key when it lies in the filling after the last one.
    bool Normalise(TDict700Position& p);
    bool IsFirst(TDict700Position p);
    bool IsLast(TDict700Position p);
    bool StepBackOverKey(TDict700Position& p);
    bool Step(TDict700Position& position, bool forward);
    // Descends the three levels to the key; the current position becomes the
    // key found, or a neighbour of it.
    bool Descend(std::string_view key);
    bool ReadRecord(const TKey& key);
    bool ReadDataText(uint64_t at, char*& out, uint32_t& length);
    bool ReadIndexText(uint64_t at, char*& out, uint32_t& length);
    CStringDyn KeyTextAt(const TDict700Position& p);

    int16_t m_status = DICT700_OK;
    bool m_open = false;
    EDict700Fault m_fault = EDict700Fault::None;
    EDict700Variant m_variant = EDict700Variant::Data;
    CStringDyn m_path;
    CTableRecord* m_record = nullptr;
    // The shared copy; null when the file is not open.
    std::shared_ptr<const TShared> m_shared;
    // The reader's own copies of the key count, block size and texts, as the
    // open check found them (also when it then refused the file).
    int32_t m_keyCount = 0;
    int m_n = 0;
    CStringDyn m_title;
    CStringDyn m_abbreviations;
    TDict700Position m_position;
    // The key of the last descent, while the current position is its result.
    std::string m_lastSought;
    bool m_descended = false;
};

// Plain unsigned byte order of two keys: negative, 0 or positive.
int CompareDict700Keys(std::string_view a, std::string_view b);
