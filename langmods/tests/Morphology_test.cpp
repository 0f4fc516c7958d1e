/*
 * Follows morphology entries from their text source, through the bytes of a table file, to the
 * attributes they add to a word. An entry pairs a part of speech and a condition with a named
 * value; the condition decides which words get it. The tests cover the conditions alone, the byte
 * reader with damaged input, tables loaded by language, and the builder's error messages. Loaded
 * tables are reference counted and shared between copies of their handle.
 */
#include "langmods/Morphology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InflectionFixture.h"
#include "core/Status.h"
#include "langmods/MorphologyBuilder.h"
#include "langmods/TableLoader.h"

using namespace qztest;

namespace {

// The name and value have defaults because matching depends on the part of speech and the
// condition alone.
TMorphEntry Entry(uint8_t pofs, const char* condition, const char* name = "Attr",
                  uint8_t value = 1) {
    TMorphEntry entry;
    entry.pofs = pofs;
    entry.value = value;
    entry.name = name;
    entry.condition = condition;
    return entry;
}

constexpr uint32_t kMasculine = 2048;
constexpr uint32_t kFeminine = 4096;

// A leading sign says how the text is tested: + wants the word to end in it, - and & want it not
// to, ! wants the whole word, and ^ wants its first occurrence to lie before the end of the word.
// So ^e accepts lebe, whose first e is at position 1, but not tanze, whose only e is last. The
// special &S refuses words ending in s, z or sharp s, in either case. Letters before a colon are a
// gender test.
TEST(MorphologyTest, ConditionsDecideWhichWordsAnEntryFits) {
    const struct {
        uint8_t entryPofS;
        // All parts must hold: M:+e takes Junge but refuses Mann, which has the gender and not the
        // ending. Text without a sign, like empty text, sets no condition.
        const char* condition;
        const char* word;
        uint8_t pofs;
        uint32_t features;
        bool fits;
    } cases[] = {
        {1, "M:", "Mann", 1, kMasculine, true},
        {1, "M:", "Frau", 1, kFeminine, false},
        {1, "M:", "Mann", 3, kMasculine, false},       // another part of speech
        {1, "M:+e", "Junge", 1, kMasculine, true},
        {1, "M:+e", "Mann", 1, kMasculine, false},
        {1, "M,N:&S", "Haus", 1, kMasculine, false},
        {3, "&S", "lesen", 3, 0, true},
        {3, "&S", "reis", 3, 0, false},
        {3, "&S", "gru\xDF", 3, 0, false},
        {3, "&S", "sitz", 3, 0, false},
        {3, "&S", "HAUS", 3, 0, false},
        {3, "^e", "geben", 3, 0, true},               // first e at position 1 of 5
        {3, "^e", "lebe", 3, 0, true},                // the first e decides
        {3, "^e", "tanze", 3, 0, false},              // only e at the end
        {3, "^e", "mache", 3, 0, false},
        {3, "^ab", "abgeben", 3, 0, true},
        {3, "^ab", "gab", 3, 0, false},
        {3, "!sein", "sein", 3, 0, true},
        {3, "!sein", "seine", 3, 0, false},
        {3, "+ieren", "studieren", 3, 0, true},
        {3, "=ieren", "gehen", 3, 0, false},
        {3, "+ieren", "Studieren", 3, 0, true},
        {3, "+IEREN", "studieren", 3, 0, false},      // endings compare exactly
        {3, "+abcdefghijkl", "xabcdefghijkl", 3, 0, false}, // longer than 11: never
        {3, "-en", "sagt", 3, 0, true},
        {3, "+en;AND;&ieren", "gehen", 3, 0, true},
        {3, "+en,AND,&ieren", "studieren", 3, 0, false},
        {3, "", "irgendwas", 3, 0, true},
        {3, "plain", "irgendwas", 3, 0, true},
    };
    for (const auto& c : cases) {
        const TMorphEntry entry = Entry(c.entryPofS, c.condition);
        EXPECT_EQ(CMorphology::MatchEntry(entry, c.word, c.pofs, c.features), c.fits)
            << c.condition << " / " << c.word;
    }
}

TEST(MorphologyTest, ReadsWholeEntriesAndRefusesDamagedFiles) {
    const std::vector<TMorphEntry> entries = {Entry(3, "+ieren", "ForceGE", 0),
                                              Entry(3, "&ieren", "ForceGE", 1)};
    std::vector<uint8_t> bytes = WriteMorphologyBytes(entries);
    // A header of 4 bytes, the entry count and then the byte size in 2 bytes each, precedes
    // entries of 56 bytes: 4 + 112 = 116.
    ASSERT_EQ(bytes.size(), 4u + 2 * 56);
    uint16_t count = 0;
    std::vector<TMorphEntry> read;
    ASSERT_EQ(ReadMorphologyBytes(bytes.data(), bytes.size(), count, read), EMorphologyRead::kOk);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(S(read[1].condition), "&ieren");
    EXPECT_EQ(read[0].value, 0);

    // A larger entry count than the byte size holds reads only the whole entries.
    bytes[0] = 9;
    // The byte size rules, not the count: 112 bytes hold two entries although the header now
    // claims nine, and the claimed count is still returned.
    ASSERT_EQ(ReadMorphologyBytes(bytes.data(), bytes.size(), count, read), EMorphologyRead::kOk);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(read.size(), 2u);

    struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        size_t entries;
    } cases[] = {
        {"byte size 0", {5, 0, 0, 0}, true, 0},
        {"header cut", {1, 0}, false, 0},
        {"byte size not a multiple of 56", {1, 0, 57, 0}, false, 0},
        {"fewer bytes than the size says", {}, false, 0},
    };
    // All 57 announced bytes are supplied, so this case can fail only because 57 is not a multiple
    // of 56.
    cases[2].bytes.resize(4 + 57);
    cases[3].bytes = WriteMorphologyBytes(entries);
    // One byte short of the announced size, 115 instead of 116.
    cases[3].bytes.resize(cases[3].bytes.size() - 1);
    for (auto& c : cases) {
        // Three leftover entries go in, so a size of 0 afterwards proves the reader empties the
        // list even when it refuses the file.
        read.assign(3, TMorphEntry());
        const EMorphologyRead verdict = ReadMorphologyBytes(c.bytes.data(), c.bytes.size(), count, read);
        EXPECT_EQ(verdict == EMorphologyRead::kOk, c.ok) << c.what;
        EXPECT_EQ(read.size(), c.entries) << c.what;
    }
}

TEST(MorphologyTest, TableLoadsFromTheProgramFolderAndAppliesItsEntries) {
    CProgramFolder folder;
    CTableLoader loader;
    folder.Put("German.MOD", WriteMorphologyBytes({Entry(1, "M:", "Masc", 1),
                                                    Entry(3, "+ieren", "ForceGE", 0),
                                                    Entry(3, "&ieren", "ForceGE", 1),
                                                    Entry(3, "^ab", "Separable", 1)}));
    CMorphologyRef table(&loader, 1002);
    ASSERT_EQ(table.Status(), 0);
    std::vector<TInflAttr> list = {{"Before", 7}};
    // Apply appends and returns the new length of the list, not the number added: Before was
    // there, &ieren and ^ab fit abholen, which makes 3. The next call adds Masc to the same list
    // and returns 4.
    EXPECT_EQ(table.Apply("abholen", 3, 0, list), 3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(S(list[1].name), "ForceGE");
    EXPECT_EQ(list[1].value, 1);
    EXPECT_EQ(S(list[2].name), "Separable");
    EXPECT_EQ(table.Apply("Mann", 1, kMasculine, list), 4);

    CStringDyn text("old");
    EXPECT_EQ(S(table.FindText(text, 3, 0)), "ForceGE");
    // No verb entry has the value 9, so the result is empty and the old text is not returned.
    EXPECT_EQ(S(table.FindText(text, 3, 9)), "");
    EXPECT_EQ(S(table.FindText(text, 1, 1)), "Masc");

    // Copies share the table; the last release frees it.
    CMorphologyRef copy = table;
    EXPECT_EQ(copy.Table(), table.Table());
    EXPECT_EQ(table.Table()->RefCount(), 2u);
}

TEST(MorphologyTest, MissingOrDamagedFilesLeaveAnEmptyTable) {
    CProgramFolder folder;
    CTableLoader loader;
    CMessageCapture messages;
    std::vector<TInflAttr> list;
    CMorphologyRef missing(&loader, 1001);
    // An absent file counts as an empty table with status 0, unlike a damaged one, which sets a
    // status and reports a message.
    EXPECT_EQ(missing.Status(), 0);
    EXPECT_EQ(missing.Apply("hablar", 3, 0, list), 0);

    std::vector<uint8_t> damaged = WriteMorphologyBytes({Entry(3, "", "X", 1)});
    damaged[2] = 55; // a byte size that is no whole entry
    folder.Put("French.MOD", damaged);
    CMorphologyRef refused(&loader, 1003);
    EXPECT_EQ(refused.Status(), qzstatus::kDamaged);
    ASSERT_NE(refused.Table(), nullptr);
    EXPECT_TRUE(refused.Table()->Entries().empty());
    EXPECT_EQ(refused.Apply("parler", 3, 0, list), 0);
    ASSERT_FALSE(CMessageCapture::Messages().empty());
    // Exactly one message is expected, so the absent Spanish table must have reported nothing.
    EXPECT_EQ(CMessageCapture::Messages(),
              std::vector<std::string>{"Morphology table French.MOD is damaged"});

    CMorphologyRef none;
    CStringDyn text("x");
    EXPECT_EQ(S(none.FindText(text, 1, 1)), "");
    EXPECT_EQ(none.Apply("x", 1, 0, list), 0);
    // Without a table nothing is applied, whatever the list already holds.
    list.push_back({CStringDyn("Separable"), 1});
    list.push_back({CStringDyn("ForceGE"), 2});
    // With no table the result is 0 even though the list holds two items, so here it is not the
    // list length.
    EXPECT_EQ(none.Apply("abholen", 3, 0, list), 0);
    EXPECT_EQ(list.size(), 2u);
}

TEST(MorphologyTest, SourcesBuildAndReportTheirMistakes) {
    int32_t language = 0;
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    // A # starts a comment, also after an entry. The condition may be left out, as for Adj, and is
    // then stored empty.
    ASSERT_TRUE(BuildMorphologyTable("language German\n# comment\nVerb 1 Separable ^ab\n"
                                     "Noun 2 Weak M:+e # weak nouns\nAdj 0 Plain\n",
                                     "g.txt", language, bytes, errors));
    EXPECT_EQ(language, 1002);
    uint16_t count = 0;
    std::vector<TMorphEntry> read;
    ASSERT_EQ(ReadMorphologyBytes(bytes.data(), bytes.size(), count, read), EMorphologyRead::kOk);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].pofs, 1);
    EXPECT_EQ(read[1].value, 2);
    EXPECT_EQ(S(read[1].condition), "M:+e");
    EXPECT_EQ(S(read[2].condition), "");

    const struct {
        const char* source;
        const char* message;
    } bad[] = {
        {"Verb 1 Separable ^ab\n", "g.txt:0: no language line"},
        {"language Klingon\n", "g.txt:1: unknown language"},
        {"language German\nThing 1 X\n", "g.txt:2: unknown part of speech Thing"},
        {"language German\nVerb x X\n", "g.txt:2: the value must be a number from 0 to 255"},
        {"language German\nVerb 1\n",
         "g.txt:2: expected: part of speech, value, attribute name, condition"},
        {"language German\nVerb 1 ABCDEFGHIJKLMNOPQRSTUV\n",
         "g.txt:2: attribute name longer than 21 characters"},
        {"language German\nVerb 1 X +abcdefghijklmnopqrstuvwxyz1234\n",
         "g.txt:2: condition longer than 29 characters"},
    };
    for (const auto& c : bad) {
        // Cleared so that errors[0] belongs to this source and not to the one before.
        errors.clear();
        EXPECT_FALSE(BuildMorphologyTable(c.source, "g.txt", language, bytes, errors));
        ASSERT_FALSE(errors.empty()) << c.source;
        EXPECT_EQ(errors[0], c.message);
    }
}

} // namespace
