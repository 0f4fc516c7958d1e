/*
 * Checks the reader of 7.00 dictionary files against two sources: a small file put together byte
 * by byte, whose layout is known exactly, and files made by BuildDictionary700File, whose answers
 * follow from the sorted keys. Tests save the bytes to a folder, open them with a CaptureRecord
 * that keeps what was read, and compare keys, texts, ordinals and status. Damage tests change or
 * cut bytes at offsets the hand-made file notes down. Later tests cover the copy that readers of
 * one file share, its release and its use from several threads. The last one covers what the
 * writer refuses.
 */
#include "storage/Dictionary700File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/LexArchive.h"
#include "core/OutputMessage.h"
#include "core/tests/ArchiveWriter.h"
#include "storage/Dictionary700Writer.h"
#include "storage/TableRecord.h"
#include "storage/tests/TestFolder.h"
#include "storage/tests/DictFileSupport.h"

namespace {

using namespace Dict700Format;
using Bytes = std::vector<uint8_t>;

// Passes the length along with the bytes, so the text is taken by its size and not by a search for
// a terminator.
CStringDyn Dyn(const std::string& s) {
    return CStringDyn::FromBytes(s.data(), s.size());
}

// Keeps the raw text of the last record read and the key it came with.
class CaptureRecord : public CTableRecord {
public:
    // ReadLength counts the closing NUL, which is why the expected texts in the tests end in '\0'.
    std::string text;
    std::string key;
    // The reader sets the key on steps and prefix matches as well as on ReadKeyRecord, so the
    // tests see here which key it landed on.
    void SetKeyText(const CStringDyn& k) override { key = Str(k); }
    void AfterRead() override { text.assign(Buffer(0), ReadLength()); }
};

// The message hook is a plain function pointer, so the collected texts live in a global, and SetUp
// empties it before each test of the fixture.
std::vector<std::string> g_messages;
void Capture(const char* text) {
    g_messages.emplace_back(text);
}

// Appends the low n bytes of v, lowest first. Higher bytes are dropped, so the caller has to pick
// n wide enough: Put(k, 141, 3) appends 0x8D 0x00 0x00.
void Put(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutText(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
}
// An index key fills a field of fixed width: a length byte, the text, then zeros. The text must
// fit in kIndexKeyField - 1 bytes, since the unsigned count of zeros would wrap round for a longer
// one.
void PutIndexKey(Bytes& b, const std::string& key) {
    b.push_back(static_cast<uint8_t>(key.size()));
    PutText(b, key);
    b.insert(b.end(), kIndexKeyField - 1 - key.size(), 0);
}

// A data file put together byte by byte: n = 2, one middle block, two key
// blocks, the keys CAT, COW and DOG.
struct Golden {
    Bytes bytes;
    // Offsets from the start of the file, kept so that a test can damage or cut it at an exact
    // place.
    std::size_t top = 0, middle = 0, keyRegion = 0, keyBlock1 = 0, records = 0;
    // The position just past each record, in the order CAT, COW, DOG.
    std::vector<std::size_t> recordEnds;

    Golden() {
        Bytes h(kHeaderSize, 0);
        h[0] = 15;
        std::memcpy(&h[1], "7.00 Dictionary", 15);
        h[kKeyCountOffset] = 3;
        h[kTitleOffset] = 7;
        std::memcpy(&h[kTitleOffset + 1], "Animals", 7);
        h[kBlockSizeOffset] = 2;
        h[kMiddleBlocksOffset] = 1;
        // The 30 places serve two nibble forms: 0 to 14 are reached by one nibble, 15 to 29 by F
        // and a second nibble. The records below use places 0, 1 and 18, which then get letters
        // that the plain alphabet would not put there.
        for (int i = 0; i < 30; ++i)
            h[kCharTableOffset + i] = static_cast<uint8_t>('a' + i % 26);
        h[kCharTableOffset + 0] = 'x';
        h[kCharTableOffset + 1] = 'y';
        h[kCharTableOffset + 18] = 'Q';
        std::memcpy(&h[kAbbreviationsOffset], "etc.| Mr. ||e.g.", 16);

        // Records: "xQA" + NUL through the three nibble forms; 260 'y' + NUL
        // under a two-byte length (0x85 0x02 = 261); a lone NUL.
        Bytes r;
        // The six bytes after the length read as the nibbles 0, F3, FF41, FF00 and a spare 0.
        // Nibble 0 is place 0, 'x'; F3 is place 15 + 3 = 18, 'Q'; FF41 is the byte 0x41, 'A'; FF00
        // is the NUL. The leading 4 counts characters, not bytes.
        r.push_back(4);
        for (uint8_t b : std::initializer_list<uint8_t>{0x0F, 0x3F, 0xF4, 0x1F, 0xF0, 0x00})
            r.push_back(b);
        recordEnds.push_back(r.size());
        // Key entries hold offsets counted from the start of the record region, so the size of r
        // before a record is appended is that record's offset: 7 for COW, 141 for DOG.
        const uint32_t cow = static_cast<uint32_t>(r.size());
        r.push_back(0x85);
        r.push_back(0x02);
        // Each byte 0x11 is place 1 twice, so 130 bytes give 260 'y'. The FF 00 after them adds
        // the NUL and makes 261 characters.
        r.insert(r.end(), 130, 0x11);
        r.push_back(0xFF);
        r.push_back(0x00);
        recordEnds.push_back(r.size());
        const uint32_t dog = static_cast<uint32_t>(r.size());
        r.push_back(1);
        r.push_back(0xFF);
        r.push_back(0x00);
        recordEnds.push_back(r.size());

        // A key entry is the full length, the number of characters shared with the key before, the
        // remaining characters, and a three-byte record offset. COW after CAT is therefore 3, 1,
        // "OW". DOG begins a new block and shares nothing.
        Bytes k;
        for (uint8_t b : std::initializer_list<uint8_t>{3, 0, 'C', 'A', 'T'})
            k.push_back(b);
        Put(k, 0, 3);
        for (uint8_t b : std::initializer_list<uint8_t>{3, 1, 'O', 'W'})
            k.push_back(b);
        Put(k, cow, 3);
        // Block 1 begins at offset 15 of the key region: 8 bytes for CAT and 7 for COW come before
        // it.
        const auto block1 = static_cast<uint32_t>(k.size());
        for (uint8_t b : std::initializer_list<uint8_t>{3, 0, 'D', 'O', 'G'})
            k.push_back(b);
        Put(k, dog, 3);
        // Filler for the second slot of the last block: length 3 with 3 shared repeats DOG and has
        // no characters of its own. The header counts three keys, so the filler is not one of them
        // and KeyAtOrdinal(3) is empty.
        for (uint8_t b : std::initializer_list<uint8_t>{3, 3})
            k.push_back(b);
        Put(k, dog, 3);
        // The region is 28 bytes long, so its size fits in the one byte written here. The field
        // has to be set before h is copied into bytes.
        h[kKeyRegionSizeOffset] = static_cast<uint8_t>(k.size());

        bytes = h;
        top = bytes.size();
        // The top level has n entries, each an index key and a two-byte middle-block number. With
        // a single middle block the second entry repeats the first.
        for (int i = 0; i < 2; ++i) {
            PutIndexKey(bytes, "CAT");
            bytes.push_back(0);
            bytes.push_back(0);
        }
        middle = bytes.size();
        PutIndexKey(bytes, "CAT");
        Put(bytes, 0, 4);
        PutIndexKey(bytes, "DOG");
        Put(bytes, block1, 4);
        keyRegion = bytes.size();
        keyBlock1 = keyRegion + block1;
        bytes.insert(bytes.end(), k.begin(), k.end());
        records = bytes.size();
        bytes.insert(bytes.end(), r.begin(), r.end());
        // Up to here the ends count from the start of the record region; adding its position turns
        // them into file offsets.
        for (std::size_t& end : recordEnds)
            end += records;
    }
};

class Dictionary700FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_messages.clear();
        MessageOutputHook = &Capture;
    }
    void TearDown() override {
        MessageOutputHook = nullptr;
    }
    // Overwrites a file of the same name, so a test that saves twice under T.IDD replaces the
    // earlier bytes. The stream is closed when the function returns, before a reader opens the
    // path.
    CStringDyn Save(const Bytes& bytes, const std::string& name = "T.IDD") {
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return CStringDyn((dir_ / name).string().c_str());
    }
    CTestFolder folder_{"d700"};
    // Refers into folder_, which therefore has to be declared first.
    const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(Dictionary700FileTest, ReadsTheGoldenFile) {
    Golden g;
    // The reader is given a pointer to this record, so the record is declared first and outlives
    // the reader.
    CaptureRecord record;
    CDictionary700File file(Save(g.bytes), &record, EDict700Variant::Data);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Status(), 0);
    EXPECT_EQ(file.KeyCount(), 3);
    EXPECT_EQ(Str(file.Title()), "Animals");
    EXPECT_EQ(Str(file.AbbreviationList()), "etc.| Mr. ||e.g.");

    for (const char* key : {"CAT", "COW", "DOG"})
        EXPECT_TRUE(file.HasKey(key)) << key;
    // Absent keys of different kinds: a prefix of CAT, an extension of it, one below the first
    // key, one above the last, and the empty text.
    for (const char* key : {"CA", "CATS", "A", "EEL", ""})
        EXPECT_FALSE(file.HasKey(key)) << key;

    // The three nibble forms: v, F w, F F h l.
    ASSERT_TRUE(file.ReadKeyRecord("CAT"));
    EXPECT_EQ(record.text, std::string("xQA\0", 4));
    EXPECT_EQ(record.key, "CAT");
    // A two-byte length: 2 * 128 + 5 characters, the NUL among them.
    ASSERT_TRUE(file.ReadKeyRecord("COW"));
    EXPECT_EQ(record.text, std::string(260, 'y') + std::string(1, '\0'));
    ASSERT_TRUE(file.ReadKeyRecord("DOG"));
    EXPECT_EQ(record.text, std::string(1, '\0'));
    EXPECT_EQ(file.Status(), 0);

    // KeyAfter and KeyBefore do not need a stored key to start from: CB lies between CAT and COW
    // and gives COW, and going back from ZZZ gives DOG. An empty result means there is no key on
    // that side, and the status stays 0.
    EXPECT_EQ(Str(file.KeyAfter("CAT")), "COW");
    EXPECT_EQ(Str(file.KeyAfter("CB")), "COW");
    EXPECT_EQ(Str(file.KeyAfter("DOG")), "");
    EXPECT_EQ(Str(file.KeyAfter("ZZZ")), "");
    EXPECT_EQ(Str(file.KeyBefore("DOG")), "COW");
    EXPECT_EQ(Str(file.KeyBefore("ZZZ")), "DOG");
    EXPECT_EQ(Str(file.KeyBefore("CAT")), "");
    EXPECT_EQ(Str(file.KeyBefore("A")), "");
    EXPECT_EQ(Str(file.KeyAtOrdinal(2)), "DOG");
    EXPECT_EQ(Str(file.KeyAtOrdinal(3)), "");

    // A step moves the position; asking for the same key again finds it anew.
    ASSERT_TRUE(file.HasKey("CAT"));
    TDict700Position position = file.CurrentPosition();
    ASSERT_TRUE(file.StepForward(position));
    EXPECT_EQ(record.key, "COW");
    EXPECT_EQ(file.PositionOrdinal(), 1);
    ASSERT_TRUE(file.ReadKeyRecord("CAT"));
    EXPECT_EQ(record.key, "CAT");
    EXPECT_EQ(file.PositionOrdinal(), 0);
    EXPECT_EQ(Str(file.KeyAtOrdinal(-1)), "");
}

TEST_F(Dictionary700FileTest, FirstKeyOfABlockSharesTheBlankThenZeros) {
    Golden g;
    // DOG becomes length 3, shared 2, tail "X": a blank, a 0 byte, then X.
    const std::size_t at = g.keyBlock1;
    // The entry 3, 0, D, O, G becomes 3, 2, X. Taking out D and O shortens the file by two bytes,
    // and the two zeros inserted further on bring it back to its length.
    g.bytes[at + 1] = 2;
    g.bytes.erase(g.bytes.begin() + static_cast<std::ptrdiff_t>(at + 2),
                  g.bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    g.bytes[at + 2] = 'X';
    g.bytes.insert(g.bytes.begin() + static_cast<std::ptrdiff_t>(g.records), 2, 0);
    CaptureRecord record;
    CDictionary700File file(Save(g.bytes), &record, EDict700Variant::Data);
    ASSERT_TRUE(file.IsOpen());
    // Texts end at a 0 byte: the key reads as the blank alone.
    EXPECT_EQ(Str(file.KeyAtOrdinal(2)), " ");
    EXPECT_EQ(file.Status(), 0);
}

TEST_F(Dictionary700FileTest, DamagedKeyBlockFailsWithStatus6) {
    struct Case {
        const char* name;
        uint8_t length;
    } cases[] = {{"length 0", 0}, {"length 255", 255}, {"longer than 40", 41}};
    // Each case saves over T.IDD at the same size. The reader of the case before is closed by
    // then, so no older copy is left to answer for the new bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Golden g;
        // The byte is the length of CAT, the first entry of its block. COW is stored as a
        // difference from CAT and so depends on it, while DOG sits in the other block. The longest
        // key is 40 characters, so 41 is the first length too many.
        g.bytes[g.keyRegion] = c.length;
        CaptureRecord record;
        CDictionary700File file(Save(g.bytes), &record, EDict700Variant::Data);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_FALSE(file.HasKey("CAT"));
        EXPECT_EQ(file.TakeStatus(), DICT700_MALFORMED);
        // The other block is sound.
        EXPECT_TRUE(file.ReadKeyRecord("DOG"));
        EXPECT_EQ(file.Status(), 0);
        // An ordinal leads to the same block without a search by key, and has to meet the same
        // error.
        EXPECT_EQ(Str(file.KeyAtOrdinal(0)), "");
        EXPECT_EQ(file.TakeStatus(), DICT700_MALFORMED);
    }
}

// What is not a sound file of this format is refused, and why is kept for
// the owner to say: the reader itself says nothing (a message of its own
// named the machine's folders and said the damage a second time). The
// check of the header alone finds what lies in the header and the file's
// size; the damaged index levels only the open finds.
TEST_F(Dictionary700FileTest, RefusesWhatIsNotThisFormat) {
    const EDict700Fault kVersion = EDict700Fault::OtherVersion;
    const EDict700Fault kDamaged = EDict700Fault::Damaged;
    const EDict700Fault kSound = EDict700Fault::None;
    // Some of the damage in numbers: n = 2 leaves room for at most 2 * 2 * 2 = 8 keys, so nine are
    // too many. The byte at top + 12 is a middle-block number, and 1 is past the single block 0.
    // An index key has 11 places, so a length of 12 overruns it. A key-block offset of 0xFF = 255
    // lies outside the 28-byte key region. A 1 in the third size byte adds 65536 to that region.
    struct Case {
        const char* name;
        void (*damage)(Golden&);
        EDict700Fault fault;
        EDict700Fault byHeader; // what CheckHeader finds
    } cases[] = {
        {"other version", [](Golden& g) { g.bytes[1] = '6'; }, kVersion, kVersion},
        {"version length", [](Golden& g) { g.bytes[0] = 14; }, kDamaged, kDamaged},
        {"no version text", [](Golden& g) { g.bytes[12] = 'd'; }, kDamaged, kDamaged},
        {"empty", [](Golden& g) { g.bytes.clear(); }, kDamaged, kDamaged},
        {"no header", [](Golden& g) { g.bytes.resize(1000); }, kDamaged, kDamaged},
        {"block size 0", [](Golden& g) { g.bytes[kBlockSizeOffset] = 0; }, kDamaged, kDamaged},
        {"block size 256", [](Golden& g) { g.bytes[kBlockSizeOffset + 1] = 1; }, kDamaged, kDamaged},
        {"no middle blocks", [](Golden& g) { g.bytes[kMiddleBlocksOffset] = 0; }, kDamaged, kDamaged},
        {"more keys than slots", [](Golden& g) { g.bytes[kKeyCountOffset] = 9; }, kDamaged, kDamaged},
        {"middle block out of range", [](Golden& g) { g.bytes[g.top + 12] = 1; }, kDamaged, kSound},
        {"index key too long", [](Golden& g) { g.bytes[g.middle] = 12; }, kDamaged, kSound},
        {"key-block offset out of range",
         [](Golden& g) { g.bytes[g.middle + kMiddleEntrySize + 12] = 0xFF; }, kDamaged, kSound},
        {"key region past the end",
         [](Golden& g) { g.bytes[kKeyRegionSizeOffset + 2] = 1; }, kDamaged, kDamaged},
        {"cut inside the key region", [](Golden& g) { g.bytes.resize(g.keyBlock1); }, kDamaged, kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Golden g;
        c.damage(g);
        g_messages.clear();
        CaptureRecord record;
        const CStringDyn path = Save(g.bytes);
        EXPECT_EQ(CDictionary700File::CheckHeader(path), c.byHeader);
        CDictionary700File file(path, &record, EDict700Variant::Data);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.Fault(), c.fault);
        EXPECT_EQ(file.TakeStatus(), DICT700_NOT_OPEN);
        // The streamed text is evaluated when the check fails, so g_messages[0] is not touched
        // while the list is empty.
        EXPECT_TRUE(g_messages.empty()) << g_messages[0];
        // A file that did not open answers nothing.
        EXPECT_FALSE(file.HasKey("CAT"));
        EXPECT_FALSE(file.ReadKeyRecord("CAT"));
        EXPECT_EQ(Str(file.KeyAfter("A")), "");
        EXPECT_EQ(Str(file.KeyAtOrdinal(0)), "");
    }
    // Nothing to open there, and the sound file.
    CaptureRecord record;
    // Missing stands for a path that names nothing, and also for a path that names a folder.
    const CStringDyn none((dir_ / "none.IDD").string().c_str());
    CDictionary700File missing(none, &record, EDict700Variant::Data);
    EXPECT_EQ(missing.Status(), DICT700_NOT_OPEN);
    EXPECT_EQ(missing.Fault(), EDict700Fault::Missing);
    EXPECT_EQ(CDictionary700File::CheckHeader(none), EDict700Fault::Missing);
    std::filesystem::create_directory(dir_ / "folder.IDD");
    EXPECT_EQ(CDictionary700File::CheckHeader(CStringDyn((dir_ / "folder.IDD").string().c_str())),
              EDict700Fault::Missing);
    const CStringDyn sound = Save(Golden().bytes);
    EXPECT_EQ(CDictionary700File::CheckHeader(sound), EDict700Fault::None);
    CDictionary700File open(sound, &record, EDict700Variant::Data);
    EXPECT_TRUE(open.IsOpen());
    EXPECT_EQ(open.Fault(), EDict700Fault::None);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Dictionary700FileTest, FileCutAtEveryBoundary) {
    Golden g;
    // Cuts in the header, at each index level and around each record. The one at g.top + 14 leaves
    // the first top entry whole, 12 bytes of key and 2 of block number, and loses the second.
    std::vector<std::size_t> cuts = {0,        16,       kHeaderSize - 1, kHeaderSize, g.top + 14,
                                     g.middle, g.keyRegion, g.keyBlock1,  g.records};
    for (std::size_t end : g.recordEnds) {
        // One byte short, a record lacks the last part of its NUL and cannot be read; cut exactly
        // at its end, it is whole.
        cuts.push_back(end - 1);
        cuts.push_back(end);
    }
    const char* keys[] = {"CAT", "COW", "DOG"};
    for (std::size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Bytes bytes(g.bytes.begin(), g.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        CaptureRecord record;
        CDictionary700File file(Save(bytes), &record, EDict700Variant::Data);
        // The header and the index levels must be complete for the file to open. A loss among the
        // records comes to light when the record is read.
        if (cut < g.records) {
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(file.Status(), DICT700_NOT_OPEN);
            continue;
        }
        ASSERT_TRUE(file.IsOpen());
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(file.HasKey(keys[i]));
            // With the cut at recordEnds[1], CAT and COW can be read and DOG gives
            // DICT700_READ_ERROR. HasKey still finds DOG, because it needs the key blocks and not
            // the record.
            const bool whole = g.recordEnds[i] <= cut;
            EXPECT_EQ(file.ReadKeyRecord(keys[i]), whole) << keys[i];
            EXPECT_EQ(file.TakeStatus(), whole ? 0 : DICT700_READ_ERROR) << keys[i];
        }
    }
}

TEST_F(Dictionary700FileTest, DamagedRecordsAreRefused) {
    // The damage in numbers: 0x81 0x80 is a length of 128 * 128 + 1 = 16385, one over the limit.
    // Byte 6 of CAT's record holds the low half of its NUL, and 0x10 turns that character into
    // 0x01, so the text has no terminator. The third byte of CAT's record offset set to 0x7F moves
    // it to 8323072, past the end of the file; that is a read error, not a malformed record.
    struct Case {
        const char* name;
        void (*damage)(Golden&);
        int16_t status;
    } cases[] = {
        {"length 0", [](Golden& g) { g.bytes[g.records] = 0; }, DICT700_MALFORMED},
        {"over 16384", [](Golden& g) { g.bytes[g.records] = 0x81; g.bytes[g.records + 1] = 0x80; },
         DICT700_MALFORMED},
        {"no terminator", [](Golden& g) { g.bytes[g.records + 6] = 0x10; }, DICT700_MALFORMED},
        {"offset past the end",
         [](Golden& g) { g.bytes[g.keyRegion + 5 + 2] = 0x7F; }, DICT700_READ_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Golden g;
        c.damage(g);
        CaptureRecord record;
        CDictionary700File file(Save(g.bytes), &record, EDict700Variant::Data);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_FALSE(file.ReadKeyRecord("CAT"));
        EXPECT_EQ(file.TakeStatus(), c.status);
        // The damage touches CAT alone, so the same reader must still give DOG after the failure.
        EXPECT_TRUE(file.ReadKeyRecord("DOG"));
    }
}

// Files built by the writer, checked against the sorted list of their keys.
struct RoundTrip {
    const char* name;
    int blockSize;
    std::vector<std::string> keys;
};

// Zeros in front keep the list in key order, on which tests that index it directly rely. Steps of
// 7 leave gaps between the numbers. Each i * 7 + 3 must fit in width digits, since the unsigned
// difference would wrap round otherwise. Numbered("K", 20, 3) runs from K003 to K136.
std::vector<std::string> Numbered(const std::string& stem, int count, int width) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        std::string digits = std::to_string(i * 7 + 3);
        keys.push_back(stem + std::string(width - digits.size(), '0') + digits);
    }
    return keys;
}

// Key sets chosen by how they fill the blocks. For the long keys the first 11 characters are
// INTERNATION throughout, so equal index keys cannot tell one block from the next and the reader
// has to look into the key blocks themselves.
std::vector<RoundTrip> RoundTrips() {
    std::vector<RoundTrip> trips;
    trips.push_back({"one key", 1, {"ONLY"}});
    trips.push_back({"one key, wide blocks", 16, {"ONLY"}});
    // Eight keys are the most that n = 2 can hold, 2 * 2 * 2, so no slot at any level is left
    // over.
    trips.push_back({"full blocks", 2, {"A", "B", "C", "D", "E", "F", "G", "H"}});
    // Twenty keys in blocks of three leave two for the seventh block, whose third slot has to be
    // filled.
    trips.push_back({"filled last block", 3, Numbered("K", 20, 3)});
    // Keys longer than the 11 characters of the index keys, with blocks that
    // begin with the same first 11 characters.
    trips.push_back({"long keys", 3, Numbered("INTERNATIONAL", 26, 4)});
    std::vector<std::string> mixed = Numbered("W", 40, 4);
    for (const std::string& k : Numbered("ABCDEFGHIJK", 30, 3))
        mixed.push_back(k);
    // Two limits: a key of 40 characters, the longest the writer takes, and one with bytes above
    // 0x7F, which has to sort after the ASCII keys.
    mixed.push_back(std::string(40, 'Z'));
    mixed.push_back("\xC9T\xC9");
    trips.push_back({"mixed", 5, mixed});
    return trips;
}

TEST_F(Dictionary700FileTest, WriterRoundTrips) {
    for (const RoundTrip& trip : RoundTrips()) {
        SCOPED_TRACE(trip.name);
        TDict700FileContent content;
        content.blockSize = trip.blockSize;
        for (const std::string& key : trip.keys)
            content.records[key] = "rec " + key + std::string(1, '\0');
        Bytes bytes;
        std::string error;
        ASSERT_TRUE(BuildDictionary700File(content, bytes, error)) << error;
        // std::string compares characters as unsigned, so the set puts "\xC9T\xC9" after the 'Z'
        // key. The reader is held to this same order.
        const std::set<std::string> sorted(trip.keys.begin(), trip.keys.end());
        const std::vector<std::string> keys(sorted.begin(), sorted.end());
        CaptureRecord record;
        CDictionary700File file(Save(bytes), &record, EDict700Variant::Data);
        ASSERT_TRUE(file.IsOpen());
        ASSERT_EQ(file.KeyCount(), static_cast<int32_t>(keys.size()));
        const int n = static_cast<int>(keys.size());
        for (int i = 0; i < n; ++i) {
            const CStringDyn key = Dyn(keys[i]);
            ASSERT_TRUE(file.HasKey(key)) << keys[i];
            ASSERT_TRUE(file.ReadKeyRecord(key));
            EXPECT_EQ(record.text, "rec " + keys[i] + std::string(1, '\0'));
            EXPECT_EQ(Str(file.KeyAtOrdinal(i)), keys[i]);
            EXPECT_EQ(file.PositionOrdinal(), i);
            EXPECT_EQ(Str(file.KeyAfter(key)), i + 1 < n ? keys[i + 1] : "") << keys[i];
            EXPECT_EQ(Str(file.KeyBefore(key)), i > 0 ? keys[i - 1] : "") << keys[i];
            // Between this key and the next: absent, and its neighbours.
            const std::string between = keys[i] + "\x01";
            // The added 0x01 is lower than the characters used in the keys, so the text lies right
            // above keys[i] and below the next key, even one that extends keys[i]. For the
            // 40-character key it is also longer than a stored key can be.
            EXPECT_FALSE(file.HasKey(Dyn(between)));
            EXPECT_EQ(Str(file.KeyAfter(Dyn(between))), i + 1 < n ? keys[i + 1] : "");
            EXPECT_EQ(Str(file.KeyBefore(Dyn(between))), keys[i]);
        }
        // A blank sorts below the keys and 0xFF above them, so these look-ups run off each end.
        EXPECT_EQ(Str(file.KeyBefore(" ")), "");
        EXPECT_EQ(Str(file.KeyAfter(" ")), keys[0]);
        EXPECT_EQ(Str(file.KeyAfter("\xFF")), "");
        EXPECT_EQ(Str(file.KeyBefore("\xFF")), keys.back());

        // Stepping visits every key once, in order, both ways.
        ASSERT_TRUE(file.HasKey(Dyn(keys[0])));
        TDict700Position position = file.CurrentPosition();
        std::vector<std::string> seen = {keys[0]};
        // A step moves the position passed in and sets record.key to the key it reached. The step
        // past the last key returns false, which ends the loop and is not an error: the status is
        // still 0 afterwards.
        while (file.StepForward(position))
            seen.push_back(record.key);
        EXPECT_EQ(seen, keys);
        std::vector<std::string> back = {keys.back()};
        // The failed step has left the reader on the last key, so the walk back starts there with
        // keys.back() already in the list.
        position = file.CurrentPosition();
        while (file.StepBackward(position))
            back.push_back(record.key);
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, keys);
        EXPECT_EQ(file.Status(), 0);
    }
}

TEST_F(Dictionary700FileTest, LongestPrefix) {
    TDict700FileContent content;
    content.blockSize = 2;
    for (const char* key : {"AB", "ABC", "ABD", "ABCDEFGHIJKLMN", "B", "NEW YORK", "NEW YORK ACADEMY"})
        content.records[key] = std::string(key) + std::string(1, '\0');
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(BuildDictionary700File(content, bytes, error)) << error;
    CaptureRecord record;
    CDictionary700File file(Save(bytes), &record, EDict700Variant::Data);
    // The nearest key below the text is often not the answer. ABE sorts right after ABD, which
    // does not begin it, and the match AB lies further back, past ABCDEFGHIJKLMN and ABC. NEW YORK
    // CITY likewise has NEW YORK ACADEMY between itself and NEW YORK.
    struct Case {
        const char* text;
        const char* key; // empty: none
    } cases[] = {
        {"ABCX", "ABC"},       {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMN"}, {"ABE", "AB"},
        {"ABD", "ABD"},        {"NEW YORK CITY", "NEW YORK"},          {"BANANA", "B"},
        {"AA", ""},            {"C", ""},                              {"A", ""},
        {"NEW YORK ABC", "NEW YORK"}, {"ABCDEFGHIJ", "ABC"},
        // A short key past longer neighbours that do not begin the text.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint8_t length = 0;
        const bool found = file.FindLongestPrefix(c.text, length);
        // An empty expected key means that nothing matches; record.key and length are then not
        // looked at, since the record may still hold the key of an earlier case.
        EXPECT_EQ(found, *c.key != '\0');
        if (found) {
            EXPECT_EQ(record.key, c.key);
            EXPECT_EQ(length, std::strlen(c.key));
        }
    }
}

// A key shorter than four characters past longer neighbours that do not
// begin the text (NE past NEBULA and NEW AGE) is still the longest match.
TEST_F(Dictionary700FileTest, LongestPrefixWalksBackPastLongerNeighbours) {
    TDict700FileContent content;
    content.blockSize = 2;
    for (const char* key : {"NE", "NEBULA", "NEW AGE"})
        content.records[key] = std::string(key) + std::string(1, '\0');
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(BuildDictionary700File(content, bytes, error)) << error;
    CaptureRecord record;
    CDictionary700File file(Save(bytes), &record, EDict700Variant::Data);
    uint8_t length = 0;
    // NEW YORK sorts after NEW AGE, so going back through the keys passes NEW AGE and NEBULA
    // before reaching NE.
    ASSERT_TRUE(file.FindLongestPrefix("NEW YORK", length));
    EXPECT_EQ(record.key, "NE");
    EXPECT_EQ(length, 2);
}

TEST_F(Dictionary700FileTest, KeyAtOrdinalPastTheSixteenBitSquare) {
    // With 200 entries per block n * n no longer fits 16 bits.
    TDict700FileContent content;
    // A middle block covers 200 * 200 = 40000 keys, more than the 32767 a signed 16-bit number
    // holds. The 41000 keys reach into a second middle block.
    content.blockSize = 200;
    const std::vector<std::string> keys = Numbered("", 41000, 6);
    for (const std::string& key : keys)
        content.records[key] = std::string(1, '\0');
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(BuildDictionary700File(content, bytes, error)) << error;
    CaptureRecord record;
    CDictionary700File file(Save(bytes), &record, EDict700Variant::Data);
    ASSERT_TRUE(file.IsOpen());
    // The ordinals stand on both sides of each boundary: 199 and 200 change the key block, 32767
    // and 32768 leave the signed 16-bit range, 39999 and 40000 change the middle block, and 40999
    // is the last key.
    for (int ordinal : {0, 199, 200, 32767, 32768, 39999, 40000, 40999})
        EXPECT_EQ(Str(file.KeyAtOrdinal(ordinal)), keys[ordinal]) << ordinal;
    EXPECT_EQ(Str(file.KeyAtOrdinal(41000)), "");
    EXPECT_TRUE(file.HasKey(Dyn(keys[40123])));
    EXPECT_EQ(file.PositionOrdinal(), 40123);
}

TEST_F(Dictionary700FileTest, IndexVariantReadsPlainTexts) {
    TDict700FileContent content;
    // The index variant stores its texts as they are, up to a NUL, where the data variant packs
    // them in nibbles behind a length.
    content.variant = EDict700Variant::Index;
    content.blockSize = 2;
    for (const char* key : {"DOGS", "MICE", "RAN", "RUNNING", "WENT"})
        content.records[key] = std::string("forms of ") + key + std::string(1, '\0');
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(BuildDictionary700File(content, bytes, error)) << error;
    CaptureRecord record;
    CDictionary700File file(Save(bytes, "T.IID"), &record, EDict700Variant::Index);
    ASSERT_TRUE(file.IsOpen());
    for (const char* key : {"DOGS", "MICE", "RAN", "RUNNING", "WENT"}) {
        ASSERT_TRUE(file.ReadKeyRecord(key)) << key;
        EXPECT_EQ(record.text, std::string("forms of ") + key + std::string(1, '\0'));
    }
    // A text without its NUL before the end of the file.
    bytes.pop_back();
    // The byte removed is the NUL of WENT, the last key. Running into the end of the file is a
    // read error here, whereas a complete packed record without its NUL is DICT700_MALFORMED.
    CDictionary700File cut(Save(bytes, "C.IID"), &record, EDict700Variant::Index);
    EXPECT_FALSE(cut.ReadKeyRecord("WENT"));
    EXPECT_EQ(cut.TakeStatus(), DICT700_READ_ERROR);
}

// Readers opened on one file answer from one copy of it; every reader keeps
// its own position and status.
TEST_F(Dictionary700FileTest, ReadersOfOneFileShareOneCopy) {
    Golden g;
    const CStringDyn path = Save(g.bytes);
    // The count belongs to the class and covers readers outside this test too, so later counts are
    // compared with this one and not with zero.
    const std::size_t held = CDictionary700File::SharedCopiesHeld();
    CaptureRecord recordA;
    CaptureRecord recordB;
    CDictionary700File a(path, &recordA, EDict700Variant::Data);
    CDictionary700File b(path, &recordB, EDict700Variant::Data);
    ASSERT_TRUE(a.IsOpen());
    ASSERT_TRUE(b.IsOpen());
    ASSERT_NE(a.SharedCopy(), nullptr);
    EXPECT_EQ(a.SharedCopy(), b.SharedCopy());
    EXPECT_EQ(CDictionary700File::SharedCopiesHeld(), held + 1);
    EXPECT_EQ(Str(b.Title()), "Animals");
    EXPECT_EQ(Str(b.AbbreviationList()), "etc.| Mr. ||e.g.");
    EXPECT_EQ(b.KeyCount(), 3);

    ASSERT_TRUE(a.ReadKeyRecord("CAT"));
    ASSERT_TRUE(b.ReadKeyRecord("DOG"));
    EXPECT_EQ(recordA.key, "CAT");
    EXPECT_EQ(recordB.key, "DOG");
    EXPECT_EQ(a.PositionOrdinal(), 0);
    EXPECT_EQ(b.PositionOrdinal(), 2);
    ASSERT_TRUE(a.HasKey("COW"));
    EXPECT_EQ(a.PositionOrdinal(), 1);
    EXPECT_EQ(b.PositionOrdinal(), 2);

    // The other variant, and the same bytes under another name, are other files.
    CDictionary700File index(path, &recordA, EDict700Variant::Index);
    // The Index reader above opens although the bytes were written as a data file: the open check
    // looks at the header and the index levels, not at how the records are stored. Still, path and
    // variant together decide which copy is shared.
    CDictionary700File copy(Save(g.bytes, "U.IDD"), &recordA, EDict700Variant::Data);
    ASSERT_TRUE(index.IsOpen());
    ASSERT_TRUE(copy.IsOpen());
    EXPECT_NE(index.SharedCopy(), a.SharedCopy());
    EXPECT_NE(copy.SharedCopy(), a.SharedCopy());

    // A file cut short in its records is marked for every reader.
    Bytes cut(g.bytes.begin(), g.bytes.begin() + static_cast<std::ptrdiff_t>(g.recordEnds[1]));
    // The cut keeps the header, the index and the first two records, so the file opens and is
    // marked as cut short. What it lacks is the record of DOG.
    const CStringDyn cutPath = Save(cut, "C.IDD");
    CDictionary700File cutA(cutPath, &recordA, EDict700Variant::Data);
    CDictionary700File cutB(cutPath, &recordB, EDict700Variant::Data);
    EXPECT_EQ(cutA.SharedCopy(), cutB.SharedCopy());
    EXPECT_TRUE(cutA.IsCutShort());
    EXPECT_TRUE(cutB.IsCutShort());
    EXPECT_FALSE(a.IsCutShort());
}

// A file that fails its open check is refused, with its fault, at every
// open, and leaves nothing in the registry.
TEST_F(Dictionary700FileTest, FileRefusedAtOpenIsNeverShared) {
    Golden g;
    g.bytes[1] = '6';
    const CStringDyn path = Save(g.bytes);
    const std::size_t held = CDictionary700File::SharedCopiesHeld();
    CaptureRecord record;
    CDictionary700File a(path, &record, EDict700Variant::Data);
    CDictionary700File b(path, &record, EDict700Variant::Data);
    for (CDictionary700File* file : {&a, &b}) {
        EXPECT_FALSE(file->IsOpen());
        EXPECT_EQ(file->SharedCopy(), nullptr);
        EXPECT_EQ(file->Status(), DICT700_NOT_OPEN);
        EXPECT_EQ(file->Fault(), EDict700Fault::OtherVersion);
    }
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(CDictionary700File::SharedCopiesHeld(), held);
}

// A file replaced on disk is read anew by the readers opened after the
// change; a reader opened before still answers from the copy it has.
TEST_F(Dictionary700FileTest, ReplacedFileIsReadAnewByLaterReaders) {
    struct Case {
        const char* name;
        const char* newRecord;
        bool sameSize; // then only the modification time tells the files apart
    } cases[] = {{"new size", "newer", false}, {"new time", "new", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto build = [](const std::string& record) {
            TDict700FileContent content;
            content.blockSize = 2;
            for (const char* key : {"CAT", "COW", "DOG"})
                content.records[key] = record + std::string(1, '\0');
            Bytes bytes;
            std::string error;
            EXPECT_TRUE(BuildDictionary700File(content, bytes, error)) << error;
            return bytes;
        };
        const Bytes before = build("old");
        const Bytes after = build(c.newRecord);
        // Checks the set-up itself: "new" must pack to as many bytes as "old", or the second case
        // would test the size again and not the time.
        ASSERT_EQ(before.size() == after.size(), c.sameSize);
        const CStringDyn path = Save(before);
        CaptureRecord oldRecord;
        CDictionary700File old(path, &oldRecord, EDict700Variant::Data);
        ASSERT_TRUE(old.ReadKeyRecord("COW"));
        const auto written = std::filesystem::last_write_time(dir_ / "T.IDD");
        Save(after);
        // Two writes in quick succession can carry the same modification time, so the new file's
        // time is set an hour after the old one's.
        if (c.sameSize) std::filesystem::last_write_time(dir_ / "T.IDD", written + std::chrono::hours(1));

        CaptureRecord newRecord;
        CDictionary700File later(path, &newRecord, EDict700Variant::Data);
        CDictionary700File latest(path, &newRecord, EDict700Variant::Data);
        EXPECT_NE(later.SharedCopy(), old.SharedCopy());
        EXPECT_EQ(later.SharedCopy(), latest.SharedCopy());
        // The old reader has read COW alone before the change. Its answers for CAT and DOG are
        // asked for afterwards, and have to come from the copy it holds and not from the file now
        // on disk.
        for (const char* key : {"CAT", "DOG"}) {
            ASSERT_TRUE(later.ReadKeyRecord(key));
            EXPECT_EQ(newRecord.text, c.newRecord + std::string(1, '\0'));
            ASSERT_TRUE(old.ReadKeyRecord(key));
            EXPECT_EQ(oldRecord.text, std::string("old") + std::string(1, '\0'));
        }
    }
}

// A damaged key block sets the status of each reader that meets it, and of
// no other.
TEST_F(Dictionary700FileTest, DamagedKeyBlockSetsTheStatusOfEveryReaderThatMeetsIt) {
    Golden g;
    g.bytes[g.keyRegion] = 0;
    const CStringDyn path = Save(g.bytes);
    CaptureRecord record;
    CDictionary700File a(path, &record, EDict700Variant::Data);
    CDictionary700File b(path, &record, EDict700Variant::Data);
    CDictionary700File c(path, &record, EDict700Variant::Data);
    ASSERT_EQ(a.SharedCopy(), b.SharedCopy());
    ASSERT_EQ(a.SharedCopy(), c.SharedCopy());
    EXPECT_FALSE(a.HasKey("CAT"));
    EXPECT_EQ(a.Status(), DICT700_MALFORMED);
    EXPECT_EQ(b.Status(), 0);
    EXPECT_EQ(c.Status(), 0);
    // The block was met and marked once; the next reader still fails on it.
    EXPECT_EQ(Str(b.KeyAtOrdinal(1)), "");
    EXPECT_EQ(b.TakeStatus(), DICT700_MALFORMED);
    EXPECT_TRUE(c.ReadKeyRecord("DOG"));
    EXPECT_EQ(c.Status(), 0);
    // The status a got from its first look-up has stood while b and c worked, and is taken here.
    EXPECT_EQ(a.TakeStatus(), DICT700_MALFORMED);
    // The same reader c has just read DOG from the sound block; COW lies in the damaged one, so c
    // now gets an error of its own.
    EXPECT_FALSE(c.ReadKeyRecord("COW"));
    EXPECT_EQ(c.TakeStatus(), DICT700_MALFORMED);
}

// The copy lives while a reader holds it: the last reader to close frees it,
// and the next open reads the file again.
TEST_F(Dictionary700FileTest, LastReaderToCloseFreesTheCopy) {
    Golden g;
    const CStringDyn path = Save(g.bytes);
    const std::size_t held = CDictionary700File::SharedCopiesHeld();
    CaptureRecord record;
    auto first = std::make_unique<CDictionary700File>(path, &record, EDict700Variant::Data);
    auto second = std::make_unique<CDictionary700File>(path, &record, EDict700Variant::Data);
    ASSERT_EQ(first->SharedCopy(), second->SharedCopy());
    // With one of two readers closed the count stays at held + 1, and the other goes on reading
    // from the same copy.
    first.reset();
    EXPECT_EQ(CDictionary700File::SharedCopiesHeld(), held + 1);
    EXPECT_TRUE(second->ReadKeyRecord("COW"));
    second.reset();
    EXPECT_EQ(CDictionary700File::SharedCopiesHeld(), held);
    CDictionary700File again(path, &record, EDict700Variant::Data);
    EXPECT_TRUE(again.ReadKeyRecord("DOG"));
    EXPECT_EQ(CDictionary700File::SharedCopiesHeld(), held + 1);
}

// A member of a lexicon archive has no identity on disk: each reader reads
// it for itself, as before, and the registry holds nothing for it.
TEST_F(Dictionary700FileTest, ArchiveMemberIsReadPrivately) {
    Golden g;
    const std::string lex = qztest::BuildArchive({{"A.IDD", std::string(g.bytes.begin(), g.bytes.end())}});
    // The stream is a temporary that closes at the end of this statement, so the archive is
    // complete on disk before AddArchive opens it.
    std::ofstream(dir_ / "dicts.lex", std::ios::binary) << lex;
    // The list of archives outlives a test. It is emptied here as well as at the end, because a
    // failed ASSERT leaves a test before its last line.
    RemoveAllArchives();
    ASSERT_TRUE(AddArchive(CStringDyn((dir_ / "dicts.lex").string().c_str())));
    // No file A.IDD is written to the folder; the path is answered by the member of that name in
    // the archive beside it.
    const CStringDyn path((dir_ / "A.IDD").string().c_str());
    const std::size_t held = CDictionary700File::SharedCopiesHeld();
    CaptureRecord record;
    CDictionary700File a(path, &record, EDict700Variant::Data);
    CDictionary700File b(path, &record, EDict700Variant::Data);
    for (CDictionary700File* file : {&a, &b}) {
        ASSERT_TRUE(file->IsOpen());
        ASSERT_TRUE(file->ReadKeyRecord("COW"));
        EXPECT_EQ(record.key, "COW");
    }
    EXPECT_NE(a.SharedCopy(), b.SharedCopy());
    EXPECT_EQ(CDictionary700File::SharedCopiesHeld(), held);
    RemoveAllArchives();
}

// Readers on several threads, started together over one copy whose key
// blocks none has decoded yet (one of them damaged), give exactly the
// answers and statuses a lone reader gives.
TEST_F(Dictionary700FileTest, ReadersOnSeveralThreadsAnswerAsALoneReader) {
    TDict700FileContent content;
    // With n = 6 the 180 keys make 30 key blocks, led to by five middle blocks of six entries, so
    // the walks cross many block boundaries.
    content.blockSize = 6;
    const std::vector<std::string> keys = Numbered("WORD", 180, 4);
    for (const std::string& key : keys)
        content.records[key] = "record of " + key + std::string(1, '\0');
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(BuildDictionary700File(content, bytes, error)) << error;
    // Damage the key block the fourth middle entry leads to.
    const uint32_t n = bytes[kBlockSizeOffset];
    const uint32_t blocks = bytes[kMiddleBlocksOffset];
    const std::size_t middle = kHeaderSize + kTopEntrySize * n;
    const std::size_t keyRegion = middle + kMiddleEntrySize * n * blocks;
    const std::size_t entry = middle + kMiddleEntrySize * 3 + kIndexKeyField;
    // The offset in a middle entry has four bytes; the low two are enough here, as the fourth key
    // block begins after 18 short entries. The byte set to 0 is the length of the block's first
    // key, number 18 in the list, WORD0129.
    bytes[keyRegion + (bytes[entry] | bytes[entry + 1] << 8)] = 0;
    const CStringDyn path = Save(bytes);

    // Every look-up answers as one text: the answer and the status it left.
    std::vector<std::string> sought;
    for (const std::string& key : keys) {
        sought.push_back(key);
        // A letter after the digits makes an absent key that lies between this key and the next.
        sought.push_back(key + "A");
    }
    sought.push_back("A");
    sought.push_back("ZZ");
    // Taking the status at the end keeps an error met on one key out of the answer for the next.
    // An answer then depends on the key alone, so the threads can start at different places and
    // still be compared with the lone reader by index.
    const auto ask = [](CDictionary700File& file, CaptureRecord& record, const std::string& key) {
        const CStringDyn text = Dyn(key);
        std::string answer = file.HasKey(text) ? "has " : "lacks ";
        answer += file.ReadKeyRecord(text) ? record.key + ":" + record.text : "-";
        answer += " after " + Str(file.KeyAfter(text)) + " before " + Str(file.KeyBefore(text));
        uint8_t length = 0;
        answer += file.FindLongestPrefix(Dyn(key + " X"), length) ? " prefix " + std::to_string(length) : " none";
        answer += " status " + std::to_string(file.TakeStatus());
        return answer;
    };
    // The lone reader lives in the scope below and is closed at its end. Its copy goes with it, so
    // the threads begin with one whose key blocks have not been decoded.
    std::vector<std::string> expected;
    {
        CaptureRecord record;
        CDictionary700File lone(path, &record, EDict700Variant::Data);
        ASSERT_TRUE(lone.IsOpen());
        for (const std::string& key : sought)
            expected.push_back(ask(lone, record, key));
    }
    // Guards the test itself: some answers must carry status 6, DICT700_MALFORMED, or the look-ups
    // would not have met the damaged block.
    ASSERT_NE(std::count_if(expected.begin(), expected.end(),
                            [](const std::string& a) { return a.ends_with("status 6"); }),
              0);

    const std::string pathText = Str(path);
    constexpr int kThreads = 4;
    constexpr int kRounds = 3;
    // Releases the threads together, so that their opens compete for the first copy.
    std::latch start(kThreads);
    // Holds the look-ups back until each thread has its reader. Without it a fast thread could
    // decode the blocks before the others had opened.
    std::latch opened(kThreads);
    // Keeps each reader open until the others are done. If one closed early, the copy could be
    // freed and read again, and the pointers in copies would differ.
    std::latch finished(kThreads);
    // Sized before the threads start. Each thread writes the element with its own number, and the
    // main thread reads them after the joins, so no lock is needed.
    std::vector<const void*> copies(kThreads);
    std::vector<std::vector<std::string>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Counted texts count their holders without synchronisation:
            // each thread names the file with a text of its own.
            CaptureRecord record;
            CDictionary700File file(Dyn(pathText), &record, EDict700Variant::Data);
            copies[t] = file.SharedCopy();
            opened.arrive_and_wait();
            // Each thread walks the keys from another place, so that the
            // threads meet the same blocks at different times as well as at once.
            const std::size_t count = sought.size();
            for (int round = 0; round < kRounds; ++round)
                for (std::size_t i = 0; i < count; ++i) {
                    // Thread t starts t quarters of the way through and wraps round at the end:
                    // with 362 texts the starts are 0, 90, 181 and 271.
                    const std::size_t k = (i + count * t / kThreads) % count;
                    const std::string answer = ask(file, record, sought[k]);
                    // Differences are collected and not checked here; after the joins the main
                    // thread compares the list with an empty one, which prints the key and the
                    // answer that went wrong.
                    if (answer != expected[k]) answers[t].push_back(sought[k] + ": " + answer);
                }
            finished.arrive_and_wait();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        EXPECT_NE(copies[t], nullptr);
        EXPECT_EQ(copies[t], copies[0]);
        EXPECT_EQ(answers[t], std::vector<std::string>());
    }
}

TEST(Dictionary700Writer, RefusesWhatTheFormatCannotHold) {
    // The limits in numbers: a key of 41 characters is one over, and 16384 'x' with their NUL make
    // a record of 16385, also one over. A record has to bring its own NUL, as the writer does not
    // add one.
    struct Case {
        const char* name;
        void (*fill)(TDict700FileContent&);
    } cases[] = {
        {"no keys", [](TDict700FileContent&) {}},
        {"key over 40", [](TDict700FileContent& c) { c.records[std::string(41, 'K')] = std::string(1, '\0'); }},
        {"record over 16384",
         [](TDict700FileContent& c) { c.records["K"] = std::string(16384, 'x') + std::string(1, '\0'); }},
        {"record without NUL", [](TDict700FileContent& c) { c.records["K"] = "x"; }},
        {"too many keys for n",
         [](TDict700FileContent& c) {
             c.blockSize = 2;
             // 'A' to 'I' are nine keys, one more than the 2 * 2 * 2 = 8 that a block size of 2
             // can hold.
             for (char k = 'A'; k <= 'I'; ++k)
                 c.records[std::string(1, k)] = std::string(1, '\0');
         }},
        {"title too long",
         [](TDict700FileContent& c) {
             c.title = CStringDyn(std::string(40, 't').c_str());
             c.records["K"] = std::string(1, '\0');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDict700FileContent content;
        c.fill(content);
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(BuildDictionary700File(content, bytes, error));
        // A refusal has to come with a reason in error, which the round-trip tests print when a
        // build fails.
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
