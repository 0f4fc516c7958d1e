// Loading an inflection table: where it is found, the banner check, and
// the refusal of a table that is cut short or whose counts, indexes and
// text references point outside it.

#include <gtest/gtest.h>

#include "core/FileSystem.h"
#include "core/LexArchive.h"
#include "core/tests/ArchiveWriter.h"
#include "langmods/InflectionTableFile.h"
#include "langmods/LanguageInflectors.h"
#include "langmods/tests/InflectionFixture.h"

namespace {

using namespace inflfile;
using qztest::CMessageCapture;
using qztest::CProgramFolder;
using qztest::TableFromSource;
using qztest::TableFromText;

const char kSmallTable[] = R"(language English
names Noun: one|two
class Noun 1 test
  1 a$ : = s es
  2 $  : #M1F2 x
class Verb 1 test
  1 $ : = s ed ed ing
guess Noun 1 -a
)";

int16_t LoadStatus(const std::vector<uint8_t>& bytes, int32_t language = 1000) {
    CProgramFolder folder;
    folder.Put(std::string(InflectionTableName(language).c_str()), bytes);
    CTableLoader loader;
    CInflectorRef ref = MakeInflectorRef(&loader, nullptr, language);
    return ref.Status();
}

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
             t.pool.resize(t.poolSize);
         }},
    };
    for (const TCase& c : cases) {
        TInflectionTables spoilt = parsed;
        c.spoil(spoilt);
        std::vector<uint8_t> written = {1, 2, 3};
        EXPECT_FALSE(WriteInflectionTables(spoilt, written)) << c.what;
        EXPECT_TRUE(written.empty()) << c.what;
    }
}

TEST(InflectionTableFile, AMissingTableIsReportedWithItsPath) {
    CProgramFolder folder;
    CMessageCapture messages;
    CTableLoader loader;
    CInflectorRef ref = MakeInflectorRef(&loader, nullptr, 1001);
    EXPECT_EQ(ref.Status(), 3);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].rfind("Couldn't open ", 0), 0u);
    EXPECT_NE(messages.Messages()[0].find("Spanish.VER"), std::string::npos);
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
        RemoveAllArchives();
        folder.Put("tables.lex", qztest::BuildArchive(
                                     {{"English.VER", std::string(bytes.begin(), bytes.end())}}));
        ASSERT_EQ(AddArchivesInBaseDir(), 1);
        CTableLoader loader;
        EXPECT_EQ(MakeInflectorRef(&loader, nullptr, 1000).Status(), 0);
        RemoveAllArchives();
    }
}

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
        EXPECT_EQ(messages.Messages(),
                  (std::vector<std::string>{
                      "Table Version mismatch!",
                      "English.VER: the inflection table is of another version"}));
    }
}

TEST(InflectionTableFile, ATableCutAtAnyByteIsRefused) {
    const std::vector<uint8_t> bytes = TableFromText(kSmallTable);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        TInflectionTables tables;
        const EInflectionRead verdict = ParseInflectionTables(bytes.data(), size, tables);
        EXPECT_NE(verdict, EInflectionRead::kOk) << "cut at " << size;
        EXPECT_EQ(tables.classCount, 0);
    }
    // Through the file and the inflector: no tables, status 3, and a
    // message that names the table.
    for (std::size_t size : {std::size_t(0), std::size_t(3299), std::size_t(3300), bytes.size() - 1}) {
        CMessageCapture messages;
        EXPECT_EQ(LoadStatus(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size)), 3);
        ASSERT_FALSE(messages.Messages().empty());
        EXPECT_EQ(messages.Messages().back().rfind("English.VER: ", 0), 0u)
            << messages.Messages().back();
    }
}

TEST(InflectionTableFile, CountsIndexesAndTextReferencesOutsideTheTableAreRefused) {
    const std::vector<uint8_t> good = TableFromText(kSmallTable);
    TInflectionTables parsed;
    ASSERT_EQ(ParseInflectionTables(good.data(), good.size(), parsed), EInflectionRead::kOk);
    // Where the sections begin in the file.
    const std::size_t sectionA = kHeaderSize;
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
    EXPECT_EQ(LoadStatus(bytes), 3);
}

} // namespace
