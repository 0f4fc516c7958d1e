// Loading an inflection table: where it is found, the banner check, and
// the refusal of a table that is cut short or whose counts, indexes and
// text references point outside it.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/FileSystem.h"
#include "core/LexArchive.h"
#include "core/tests/ArchiveWriter.h"
#include "langmods/InflectionTableFile.h"
#include "langmods/LanguageInflectors.h"
#include "langmods/Morphology.h"
#include "langmods/tests/InflectionFixture.h"

namespace {

using namespace inflfile;
using qztest::CMessageCapture;
using qztest::CProgramFolder;
using qztest::TableFromSource;
using qztest::TableFromText;
using qztest::S;

// Small, but it fills the sections that later tests damage: classes, rows, endings, changes, texts
// and a guess rule. In the second noun row "#M1F2" points back to form 2 of mask byte 1, the one
// made with "s". A shorter table could move the offsets used below outside the data.
const char kSmallTable[] = R"(language English
names Noun: one|two
class Noun 1 test
  1 a$ : = s es
  2 $  : #M1F2 x
class Verb 1 test
  1 $ : = s ed ed ing
guess Noun 1 -a
)";

// Takes the bytes the way a program would: they are put under the language's table name in a fresh
// folder, and an inflector made over a loader reads them back. Status 0 means the table was taken,
// 3 that there are no tables. The loader is declared before the reference that uses it, so it is
// destroyed later.
int16_t LoadStatus(const std::vector<uint8_t>& bytes, int32_t language = 1000) {
    CProgramFolder folder;
    folder.Put(std::string(InflectionTableName(language).c_str()), bytes);
    CTableLoader loader;
    CInflectorRef ref = MakeInflectorRef(&loader, nullptr, language);
    return ref.Status();
}

// The bytes are parsed once in memory and then loaded through a file, which also depends on the
// language number leading to the right table name. The class count is checked apart, as kOk alone
// does not show that classes came through.
TEST(InflectionTableFile, EverySourceBuildsATableThatLoads) {
    const std::pair<int32_t, const char*> languages[] = {
        {1000, "english.txt"}, {1001, "spanish.txt"}, {1002, "german.txt"},
        {1003, "french.txt"},  {1004, "italian.txt"}, {1005, "portuguese.txt"}};
    for (const auto& [language, source] : languages) {
        const std::vector<uint8_t> bytes = TableFromSource(source);
        TInflectionTables tables;
        EXPECT_EQ(ParseInflectionTables(bytes.data(), bytes.size(), tables), EInflectionRead::kOk)
            << source;
        EXPECT_GT(tables.classCount, 0) << source;
        EXPECT_EQ(LoadStatus(bytes, language), 0) << source;
    }
}

// The writer and the reader share one layout: every table read back and
// written again comes out byte for byte as the builder made it.
TEST(InflectionTableFile, WritingWhatWasReadGivesTheSameBytes) {
    for (const char* source : {"english.txt", "german.txt", "portuguese.txt"}) {
        const std::vector<uint8_t> bytes = TableFromSource(source);
        TInflectionTables tables;
        ASSERT_EQ(ParseInflectionTables(bytes.data(), bytes.size(), tables), EInflectionRead::kOk)
            << source;
        std::vector<uint8_t> written;
        ASSERT_TRUE(WriteInflectionTables(tables, written)) << source;
        EXPECT_EQ(written, bytes) << source;
    }
}

// The counts are fields beside their sections, so the two can disagree, and the writer has to
// notice. Each case spoils a fresh copy of a sound table, so a refusal can come only from that one
// change.
TEST(InflectionTableFile, TheWriterRefusesCountsItsSectionsDoNotHold) {
    const std::vector<uint8_t> good = TableFromText(kSmallTable);
    TInflectionTables parsed;
    ASSERT_EQ(ParseInflectionTables(good.data(), good.size(), parsed), EInflectionRead::kOk);
    struct TCase {
        const char* what;
        void (*spoil)(TInflectionTables&);
    };
    const TCase cases[] = {
        {"rows short of their count", [](TInflectionTables& t) { t.rows.pop_back(); }},
        {"pool short of its size", [](TInflectionTables& t) { ++t.poolSize; }},
        {"count above the limit", [](TInflectionTables& t) { t.spareCount = kMaxCount + 1; }},
        {"pool above the limit",
         [](TInflectionTables& t) {
             t.poolSize = kMaxPoolSize + 1;
             // The pool grows along with its size field, so the two agree and only the limit can
             // cause the refusal.
             t.pool.resize(t.poolSize);
         }},
    };
    for (const TCase& c : cases) {
        TInflectionTables spoilt = parsed;
        c.spoil(spoilt);
        // Old content goes in first: if the writer failed without clearing the vector, these three
        // bytes would remain and the check for an empty result would catch it.
        std::vector<uint8_t> written = {1, 2, 3};
        EXPECT_FALSE(WriteInflectionTables(spoilt, written)) << c.what;
        EXPECT_TRUE(written.empty()) << c.what;
    }
}

TEST(InflectionTableFile, AMissingTableIsReportedByItsNameAlone) {
    CProgramFolder folder;
    CMessageCapture messages;
    CTableLoader loader;
    CInflectorRef ref = MakeInflectorRef(&loader, nullptr, 1001);
    EXPECT_EQ(ref.Status(), 3);
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Inflection table Spanish.VER is missing"});
}

TEST(InflectionTableFile, TheSharedFolderAndLexiconArchivesAreSearchedToo) {
    const std::vector<uint8_t> bytes = TableFromText(kSmallTable);
    {
        CProgramFolder folder;
        qztest::ScratchDir shared;
        shared.Write("English.VER", std::string(bytes.begin(), bytes.end()));
        SetSharedDir(shared.Path().c_str());
        CTableLoader loader;
        EXPECT_EQ(MakeInflectorRef(&loader, nullptr, 1000).Status(), 0);
    }
    {
        CProgramFolder folder;
        // The list of archives is global and outlives a folder, so it is emptied before the
        // archive is added and again after the load.
        RemoveAllArchives();
        folder.Put("tables.lex", qztest::BuildArchive(
                                     {{"English.VER", std::string(bytes.begin(), bytes.end())}}));
        ASSERT_EQ(AddArchivesInBaseDir(), 1);
        CTableLoader loader;
        EXPECT_EQ(MakeInflectorRef(&loader, nullptr, 1000).Status(), 0);
        RemoveAllArchives();
    }
}

// Byte 0 holds the banner's length and the characters follow from byte 1, so the last one is at
// index kBannerLength. A length one too small or too large is refused although the characters are
// untouched. Such near misses are reported as another version, not as damage.
TEST(InflectionTableFile, ABannerThatDiffersInOneCharacterIsRefused) {
    const std::vector<uint8_t> good = TableFromText(kSmallTable);
    auto changed = [&good](auto edit) {
        std::vector<uint8_t> bytes = good;
        edit(bytes);
        return bytes;
    };
    const std::vector<std::vector<uint8_t>> bad = {
        changed([](std::vector<uint8_t>& b) { b[1] = '5'; }),           // another version
        changed([](std::vector<uint8_t>& b) { b[kBannerLength] = 'X'; }), // the trailing blank
        changed([](std::vector<uint8_t>& b) { b[0] = kBannerLength - 1; }), // one character less
        changed([](std::vector<uint8_t>& b) { b[0] = kBannerLength + 1; }), // one more
    };
    for (const auto& bytes : bad) {
        CMessageCapture messages;
        EXPECT_EQ(LoadStatus(bytes), 3);
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{
                                           "Inflection table English.VER is of another version"});
    }
}

// Bytes that hold no banner of these tables at all are damage, not a table
// of another version, and are said as such, once.
TEST(InflectionTableFile, RandomBytesAreDamageNotAnotherVersion) {
    std::vector<uint8_t> bytes(8192);
    uint32_t seed = 53;
    // The seed is fixed and the state wraps at 32 bits, so each run gets the same bytes. Only the
    // top byte is kept, because the low bits of such a generator repeat after short periods. From
    // 53 the first state is 2651745482, which gives the byte 158.
    for (uint8_t& b : bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    TInflectionTables tables;
    EXPECT_EQ(ParseInflectionTables(bytes.data(), bytes.size(), tables), EInflectionRead::kDamaged);
    CMessageCapture messages;
    EXPECT_EQ(LoadStatus(bytes), 3);
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Inflection table English.VER is damaged"});
}

TEST(InflectionTableFile, ATableCutAtAnyByteIsRefused) {
    const std::vector<uint8_t> bytes = TableFromText(kSmallTable);
    // Runs from empty input to one byte short of the whole table. The verdict may differ between
    // cuts, so only kOk is ruled out, but a refused parse must also leave no class behind, or a
    // caller could use a half-read table.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        TInflectionTables tables;
        const EInflectionRead verdict = ParseInflectionTables(bytes.data(), size, tables);
        EXPECT_NE(verdict, EInflectionRead::kOk) << "cut at " << size;
        EXPECT_EQ(tables.classCount, 0);
    }
    // Through the file and the inflector: no tables, status 3, and one
    // message that names the table.
    for (std::size_t size : {std::size_t(0), std::size_t(3299), std::size_t(3300), bytes.size() - 1}) {
        CMessageCapture messages;
        EXPECT_EQ(LoadStatus(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size)), 3);
        EXPECT_EQ(messages.Messages(),
                  std::vector<std::string>{"Inflection table English.VER is damaged"});
    }
}

// The check by the header and the size, which the engine makes at start,
// finds every cut the whole read finds, and passes what the read takes.
TEST(InflectionTableFile, TheHeaderCheckFindsEveryCut) {
    const std::vector<uint8_t> bytes = TableFromText(kSmallTable);
    CProgramFolder folder;
    const auto check = [&folder](const std::vector<uint8_t>& content) {
        folder.Put("English.VER", content);
        std::unique_ptr<CBinaryFile> file = OpenFileRead(kDirBase, "English.VER");
        return file ? CheckInflectionTableFile(*file) : EInflectionRead::kReadError;
    };
    EXPECT_EQ(check(bytes), EInflectionRead::kOk);
    std::vector<uint8_t> longer = bytes;
    // A surplus byte at the end is accepted: the file must be long enough for what its header
    // announces, not exactly that long.
    longer.push_back(0);
    EXPECT_EQ(check(longer), EInflectionRead::kOk);
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_NE(check(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size)), EInflectionRead::kOk)
            << "cut at " << size;
    std::vector<uint8_t> otherVersion = bytes;
    // A changed first character gives a mismatch, while a foreign one at index 10 counts as
    // damage, so the check has to tell the two apart.
    otherVersion[1] = '7';
    EXPECT_EQ(check(otherVersion), EInflectionRead::kBannerMismatch);
    std::vector<uint8_t> noBanner = bytes;
    noBanner[10] = '#';
    EXPECT_EQ(check(noBanner), EInflectionRead::kDamaged);
    std::vector<uint8_t> countTooLarge = bytes;
    PutU16(&countTooLarge[kRowCountOffset], kMaxCount + 1);
    EXPECT_EQ(check(countTooLarge), EInflectionRead::kDamaged);
}

// What the start-up check of a language's tables says: nothing when they
// serve (a morphology table may be absent), otherwise the file and the
// cause, and never a folder of the machine.
TEST(InflectionTableFile, TheTableProblemNamesTheFileAndTheCause) {
    const std::vector<uint8_t> table = TableFromText(kSmallTable);
    std::vector<uint8_t> otherVersion = table;
    otherVersion[1] = '7';
    const std::vector<uint8_t> morphology = WriteMorphologyBytes({});
    std::vector<uint8_t> badMorphology = morphology;
    badMorphology[2] = 55; // a byte size that is no whole entry
    const struct {
        const char* what;
        std::vector<uint8_t> ver;
        std::vector<uint8_t> mod;
        const char* expected;
    } cases[] = {
        {"sound, without a morphology table", table, {}, ""},
        {"sound, with a morphology table", table, morphology, ""},
        {"no inflection table", {}, morphology, "Inflection table English.VER is missing"},
        {"cut short", std::vector<uint8_t>(table.begin(), table.end() - 1), {},
         "Inflection table English.VER is damaged"},
        {"of another version", otherVersion, {}, "Inflection table English.VER is of another version"},
        {"a damaged morphology table", table, badMorphology, "Morphology table English.MOD is damaged"},
    };
    for (const auto& c : cases) {
        CProgramFolder folder;
        CMessageCapture messages;
        // An empty vector means that the file is not put there at all, so the third case, for
        // instance, has a morphology table but no English.VER.
        if (!c.ver.empty()) folder.Put("English.VER", c.ver);
        if (!c.mod.empty()) folder.Put("English.MOD", c.mod);
        EXPECT_EQ(S(CTableLoader::TableProblem(1000)), c.expected) << c.what;
        EXPECT_TRUE(messages.Messages().empty()) << c.what;
    }
    CProgramFolder folder;
    // Something with the table's name does exist here, so it must not be called missing; a folder
    // has a message of its own.
    std::filesystem::create_directory(std::filesystem::path(folder.Dir().Path()) / "English.VER");
    EXPECT_EQ(S(CTableLoader::TableProblem(1000)), "Inflection table English.VER is a folder, not a file");
}

TEST(InflectionTableFile, CountsIndexesAndTextReferencesOutsideTheTableAreRefused) {
    const std::vector<uint8_t> good = TableFromText(kSmallTable);
    TInflectionTables parsed;
    ASSERT_EQ(ParseInflectionTables(good.data(), good.size(), parsed), EInflectionRead::kOk);
    // Where the sections begin in the file.
    const std::size_t sectionA = kHeaderSize;
    // Each section starts where the one before it ends, so the offsets follow from the counts and
    // entry sizes: 2 bytes for a class, index entry or ending, 16 for a row, 4 for a change rule.
    // With 3 classes, section B would start 6 bytes after section A. If the layout changes, these
    // sums must follow, or the edits would hit other fields.
    const std::size_t sectionB = sectionA + 2 * parsed.classCount;
    const std::size_t sectionC = sectionB + 2 * parsed.indexCount;
    const std::size_t sectionD = sectionC + 16 * parsed.rowCount;
    const std::size_t sectionE = sectionD + 2 * parsed.endingCount;
    const std::size_t sectionF = sectionE + 4 * parsed.changeCount;
    const std::size_t sectionG = sectionF + parsed.poolSize;
    struct TEdit {
        const char* what;
        std::size_t offset;
        uint16_t value;
    };
    // The count edits claim more than the file holds: 2000 rows alone would need 32000 bytes. The
    // others leave the counts alone and break one field. In a row, the endings list is at byte 0,
    // the first change rule at 2 and the fallback row at 14. TextRef(parsed.poolSize, 1) is the
    // closest miss, one character starting just behind the last pool byte.
    const TEdit edits[] = {
        {"class count past the end", kClassCountOffset, 30000},
        {"row count past the end", kRowCountOffset, 2000},
        {"pool size past the end", kPoolSizeOffset, 4000},
        {"guess count past the end", kGuessCountOffset, 900},
        {"a count above 32767", kChangeCountOffset, 0x8001},
        {"a form base beyond the index", sectionA, 0x7000},
        {"a row number beyond the rows", sectionB + 2 * 24 + 0, 200},
        {"an endings list beyond the lists", sectionC, 77},
        {"a change rule beyond the rules", sectionC + 2, 300},
        {"a fallback row beyond the rows", sectionC + 14, 999},
        {"a text reference beyond the pool", sectionD, TextRef(4000, 5)},
        {"a rule text beyond the pool", sectionE + 2, TextRef(parsed.poolSize, 1)},
        {"a rule naming a missing endings list", sectionE, 0x4000},
        {"a guess text longer than 11", sectionG, 12},
    };
    for (const TEdit& edit : edits) {
        std::vector<uint8_t> bytes = good;
        // Both bytes of the 16-bit value must lie inside the vector, hence the offset plus one;
        // the assert ends the test before a write past the end.
        ASSERT_LT(edit.offset + 1, bytes.size()) << edit.what;
        PutU16(&bytes[edit.offset], edit.value);
        TInflectionTables tables;
        EXPECT_NE(ParseInflectionTables(bytes.data(), bytes.size(), tables), EInflectionRead::kOk)
            << edit.what;
        EXPECT_EQ(LoadStatus(bytes), 3) << edit.what;
    }
}

TEST(InflectionTableFile, ATableWithoutClassOneOfPartOfSpeechZeroKeepsStatusThree) {
    std::vector<uint8_t> bytes = TableFromText(kSmallTable);
    // Part of speech 0 gets a class base beyond every class.
    PutU16(&bytes[kPofSBlockBase], 5000);
    // Only the status is checked, not the parser's verdict: whichever step turns the table down,
    // an inflector that cannot reach class 1 of part of speech 0 must not report 0.
    EXPECT_EQ(LoadStatus(bytes), 3);
}

} // namespace
