/*
 * Checks the contraction tables of six languages: how many records each has, the exact contents of
 * chosen records, rules that hold for every record, the answer outside the tables, and what
 * copying and rebuilding do. Records are reached by language and index, so one inserted into a
 * table shifts the expected rows after it and changes the expected count. Only the last test calls
 * the build functions itself; the others rely on the lookups alone.
 */
#include "lang/Contraction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Copies by length rather than up to a zero byte, so the whole stored text is compared. An empty
// text gives "", which is how the rows write a missing result.
std::string Text(const CStringDyn& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
}

TEST(ContractionTest, CountsPerLanguage) {
    // The last four languages lie outside 1000 to 1005, among them both direct neighbours, 999 and
    // 1006. They must count 0, so that a loop up to the count does nothing for an unknown
    // language.
    struct Case {
        int32_t language;
        uint16_t count;
    } cases[] = {{1000, 8},  {1001, 12}, {1002, 51}, {1003, 57}, {1004, 162},
                 {1005, 65}, {999, 0},   {0, 0},     {1006, 0},  {-1000, 0}};
    for (const Case& c : cases) {
        // Names the language in a failure message, which would otherwise show only the shared line
        // inside the loop.
        SCOPED_TRACE(c.language);
        EXPECT_EQ(GetContractionCount(c.language), c.count);
    }
}

// One expected record, written as the table stores it. In the rows below, kind 21 gives one text
// ("de" and "el" become "del") and leaves the second result empty, while kind 22 gives two ("a"
// and "a*" become "an" and "a*"). Kind 210 also fills both results, and the one kind 11 row has
// neither.
struct Row {
    int32_t language;
    uint16_t index;
    uint16_t kind;
    // Marks such as * and ` belong to the stored text and are compared as plain characters. A hex
    // escape takes in every hex digit after it, so a literal with "b" and "e" following \xFC has
    // to be split there.
    const char* first;
    uint8_t firstPofS;
    const char* second;
    uint8_t secondPofS;
    const char* result;
    const char* secondResult;
};

// The first and last record of every group of every table, and the records
// that show a particular rule.
const Row kRows[] = {
    {1000, 0, 21, "to", 0, "to", 0, "to", ""},
    {1000, 1, 21, "a", 0, "other", 0, "another", ""},
    {1000, 2, 22, "a", 0, "a*", 0, "an", "a*"},
    {1000, 6, 22, "a", 0, "u*", 0, "an", "u*"},
    {1000, 7, 21, "can", 0, "not", 0, "cannot", ""},

    {1001, 0, 21, "de", 0, "el", 0, "del", ""},
    {1001, 2, 22, "le", 0, "lo", 0, "se", "lo"},
    {1001, 3, 22, "les", 0, "lo", 0, "se", "lo"},
    {1001, 4, 22, "le", 0, "la", 0, "se", "la"},
    {1001, 5, 21, "con", 0, "m\xED", 0, "conmigo", ""},
    {1001, 11, 21, "m\xE1s", 0, "mala", 0, "peor", ""},

    {1003, 0, 21, "de", 6, "de", 6, "de", ""},
    {1003, 1, 21, "que", 13, "est-ce", 0, "qu'est-ce", ""},
    {1003, 3, 21, "de", 6, "\xEA", 0, "d'\xEA", ""},
    {1003, 4, 21, "de", 6, "\xEA", 0, "d'\xEA", ""},
    {1003, 7, 21, "A", 6, "le", 9, "au", ""},
    {1003, 10, 21, "si", 7, "il", 14, "s'il", ""},
    {1003, 11, 22, "ce", 0, "%", 1, "cet", "%"},
    {1003, 12, 22, "ce", 0, "%", 4, "cet", "%"},
    {1003, 13, 22, "ce", 0, "autre", 0, "cet", "autre"},
    {1003, 14, 22, "beau", 0, "%", 1, "bel", "%"},
    {1003, 22, 22, "ma", 0, "autre", 0, "mon", "autre"},
    {1003, 32, 22, "mou", 0, "%", 4, "mol", "%"},
    {1003, 33, 22, "ce", 0, "`h*", 1, "cet", "h*"},
    {1003, 34, 22, "ce", 0, "`h*", 4, "cet", "h*"},
    {1003, 40, 22, "nouveau", 0, "`h*", 4, "nouvel", "h*"},
    {1003, 50, 22, "mou", 0, "`h*", 4, "mol", "h*"},
    {1003, 51, 21, "plus", 0, "bon", 0, "meilleur", ""},
    {1003, 54, 21, "plus", 0, "bonnes", 0, "meilleures", ""},
    {1003, 55, 11, "`h*", 0, "h", 0, "", ""},
    {1003, 56, 21, "ne", 0, "y", 0, "n'y", ""},

    {1002, 0, 21, "-", 0, "~w~", 0, "-~w~", ""},
    {1002, 1, 21, "~w~", 0, "-*", 0, "~w~-*", ""},
    {1002, 2, 21, "bei", 0, "es", 0, "dabei", ""},
    {1002, 3, 21, "bei", 0, "es", 0, "dabei", ""},
    {1002, 11, 21,
     "\xFC"
     "ber",
     0, "es", 0,
     "dar\xFC"
     "ber",
     ""},
    {1002, 16, 21, "nach", 0, "es", 0, "darnach", ""},
    {1002, 23, 21, "zwischen", 0, "es", 0, "dazwischen", ""},
    {1002, 24, 21, "bei", 0, "was", 0, "wobei", ""},
    {1002, 26, 21, "f\xFCr", 0, "was", 0, "wof\xFCr", ""},
    {1002, 42, 21, "zwischen", 0, "was", 0, "wozwischen", ""},

    {1004, 0, 21, "gli", 0, "lo", 0, "glielo", ""},
    {1004, 7, 21, "le", 0, "l'*", 0, "gliel'*", ""},
    {1004, 14, 21, "Le", 0, "ne", 0, "Gliene", ""},
    {1004, 15, 21, "ci", 0, "\xE8*", 0, "c'\xE8*", ""},
    {1004, 17, 21, "ci", 0, "e*", 0, "c'e*", ""},
    {1004, 20, 21, "ci", 0, "u*", 0, "c'u*", ""},
    {1004, 21, 210, "in", 0, "i", 0, "st*", "negli"},
    {1004, 22, 210, "in", 0, "i", 0, "St*", "negli"},
    {1004, 23, 22, "i", 0, "z*", 0, "gli", "z*"},
    {1004, 29, 22, "i", 0, "sb*", 0, "gli", "sb*"},
    {1004, 48, 22, "i", 0, "sz*", 0, "gli", "sz*"},
    {1004, 49, 22, "il", 0, "z*", 0, "lo", "z*"},
    {1004, 50, 22, "il", 0, "sb*", 0, "lo", "sb*"},
    {1004, 69, 22, "il", 0, "sz*", 0, "lo", "sz*"},
    {1004, 70, 21, "a", 0, "il", 0, "al", ""},
    {1004, 77, 21, "a", 0, "l'", 0, "all'*", ""},
    {1004, 78, 21, "a", 0, "le", 0, "alle", ""},
    {1004, 79, 21, "da", 0, "il", 0, "dal", ""},
    {1004, 86, 21, "da", 0, "le", 0, "dalle", ""},
    {1004, 87, 21, "su", 0, "il", 0, "sul", ""},
    {1004, 96, 21, "di", 0, "il", 0, "del", ""},
    {1004, 104, 21, "di", 0, "le", 0, "delle", ""},
    {1004, 105, 21, "in", 0, "il", 0, "nel", ""},
    {1004, 112, 21, "in", 0, "le", 0, "nelle", ""},
    {1004, 113, 21, "con", 0, "il", 0, "col", ""},
    {1004, 114, 21, "con", 0, "i", 0, "coi", ""},
    {1004, 115, 21, "pi\xF9", 0, "buono", 0, "migliore", ""},
    {1004, 124, 21, "pi\xF9", 0, "minore", 0, "minore", ""},
    {1004, 126, 21, "pi\xF9", 0, "minori", 0, "minori", ""},
    {1004, 127, 21, "lo", 0, "a*", 0, "l'a*", ""},
    {1004, 137, 21, "la", 0, "a*", 0, "l'a*", ""},
    {1004, 146, 21, "la", 0, "hu*", 0, "l'hu*", ""},
    {1004, 147, 22, "quelli", 0, "a*", 0, "quegli", "a*"},
    {1004, 152, 22, "belli", 0, "a*", 0, "begli", "a*"},
    {1004, 156, 22, "belli", 0, "u*", 0, "begli", "u*"},
    {1004, 157, 21, "una", 0, "a*", 0, "un'a*", ""},
    {1004, 161, 21, "una", 0, "u*", 0, "un'u*", ""},

    {1002, 43, 21, "in", 6, "dem", 9, "im", ""},
    {1002, 50, 21, "bei", 6, "dem", 9, "beim", ""},

    {1005, 0, 21, "a", 6, "o", 0, "ao", ""},
    {1005, 9, 21, "a", 6, "aquilo", 0, "\xE0quilo", ""},
    {1005, 10, 21, "com", 0, "mim", 0, "comigo", ""},
    {1005, 12, 21, "com", 0, "v\xF3s", 0, "convosco", ""},
    {1005, 13, 21, "de", 6, "aqui", 0, "daqui", ""},
    {1005, 37, 21, "de", 6, "onde", 0, "donde", ""},
    {1005, 38, 21, "em", 6, "aquele", 0, "naquele", ""},
    {1005, 43, 21, "em", 6, "ele", 14, "nele", ""},
    {1005, 46, 21, "em", 6, "elas", 14, "nelas", ""},
    {1005, 47, 21, "em", 6, "esse", 0, "nesse", ""},
    {1005, 56, 21, "em", 6, "isso", 0, "nisso", ""},
    {1005, 57, 21, "em", 6, "o", 9, "no", ""},
    {1005, 60, 21, "em", 6, "as", 9, "nas", ""},
    {1005, 61, 21, "por", 6, "o", 0, "pelo", ""},
    {1005, 64, 21, "por", 6, "as", 0, "pelas", ""},
};

TEST(ContractionTest, RecordsAtIndexes) {
    // Each row carries its own language and index, so the order of the rows does not matter and a
    // language may appear in more than one block.
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << r.language << " #" << r.index);
        // An index past the end yields the empty record, whose language is 999, so a table that is
        // too short fails on the language check below instead of reading beyond its end.
        const CContraction& c = GetContraction(r.language, r.index);
        EXPECT_EQ(c.language, r.language);
        EXPECT_EQ(c.kind, r.kind);
        EXPECT_EQ(Text(c.firstWord), r.first);
        EXPECT_EQ(c.firstPofS, r.firstPofS);
        EXPECT_EQ(Text(c.secondWord), r.second);
        EXPECT_EQ(c.secondPofS, r.secondPofS);
        EXPECT_EQ(Text(c.result), r.result);
        EXPECT_EQ(Text(c.secondResult), r.secondResult);
    }
}

// What holds for every record: its language, a known kind, a first word, and
// only the parts of speech that the tables test.
TEST(ContractionTest, EveryRecordIsWellFormed) {
    // These two sets are the full vocabulary of the tables; a record with a new kind or part of
    // speech fails until its number is added here.
    const std::set<uint16_t> kinds = {11, 21, 22, 210};
    const std::set<uint8_t> pofs = {0, 1, 4, 6, 7, 9, 13, 14};
    for (int32_t lang = 1000; lang <= 1005; ++lang) {
        // A count of 0 would let this loop pass without checking anything; the counts test guards
        // against that. With the counts given there, 8 + 12 + 51 + 57 + 162 + 65 = 355 records are
        // visited.
        for (uint16_t i = 0; i < GetContractionCount(lang); ++i) {
            SCOPED_TRACE(testing::Message() << lang << " #" << i);
            const CContraction& c = GetContraction(lang, i);
            EXPECT_EQ(c.language, lang);
            EXPECT_TRUE(kinds.count(c.kind));
            EXPECT_GT(c.firstWord.Length(), 0);
            EXPECT_GT(c.secondWord.Length(), 0);
            EXPECT_TRUE(pofs.count(c.firstPofS));
            EXPECT_TRUE(pofs.count(c.secondPofS));
            // Leaves out kind 11, whose French record 55 has no result at all. The second result
            // is not checked, since it is rightly empty for kind 21.
            if (c.kind == 21 || c.kind == 210 || c.kind == 22) {
                EXPECT_GT(c.result.Length(), 0);
            }
            // German and Portuguese hold kind 21 only.
            if (lang == 1002 || lang == 1005) {
                EXPECT_EQ(c.kind, 21);
            }
        }
    }
}

TEST(ContractionTest, OutsideTheTablesGivesTheEmptyRecord) {
    struct Case {
        // Covers both ways of missing: an unknown language (999 and 7), and a known one with a bad
        // index. Indexes 8 and 162 are the first past the end of their tables, whose last are 7
        // and 161; 0xFFFF is the largest a uint16_t can hold.
        int32_t language;
        uint16_t index;
    } cases[] = {{999, 0}, {7, 3}, {1000, 8}, {1004, 162}, {1005, 0xFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " #" << c.index);
        const CContraction& e = GetContraction(c.language, c.index);
        // The language is what tells this record from a real one: no table uses 999, whereas kind
        // 11 also occurs in the French table.
        EXPECT_EQ(e.language, 999);
        EXPECT_EQ(e.kind, 11);
        EXPECT_EQ(e.firstWord.Length(), 0);
        EXPECT_EQ(e.secondWord.Length(), 0);
        EXPECT_EQ(e.result.Length(), 0);
        EXPECT_EQ(e.secondResult.Length(), 0);
        EXPECT_EQ(e.firstPofS, 0);
        EXPECT_EQ(e.secondPofS, 0);
    }
}

TEST(ContractionTest, CopiesShareTheTextsAndBuildingAgainChangesNothing) {
    // Building must be repeatable at any point, so this may be the first build or a later one; the
    // second round below is certain to find the tables filled.
    BuildContractionTables();
    BuildPortugueseContractions();
    // A record of kind 210 is used because both of its results hold text, so the comparison of the
    // second result's address is about a real string.
    const CContraction& original = GetContraction(1004, 21);
    CContraction copy(original);
    // Compares addresses, not contents: copying a record must share the text's storage, and a deep
    // copy with equal characters would fail here.
    EXPECT_EQ(copy.firstWord.Data(), original.firstWord.Data());
    EXPECT_EQ(copy.secondResult.Data(), original.secondResult.Data());
    EXPECT_EQ(copy.kind, 210);
    BuildContractionTables();
    BuildPortugueseContractions();
    // A second build that appended its records again would double the counts, giving 324 here and
    // 130 for Portuguese.
    EXPECT_EQ(GetContractionCount(1004), 162);
    EXPECT_EQ(GetContractionCount(1005), 65);
    // References handed out earlier must outlive a rebuild. One that moved the records to new
    // storage would leave "original" dangling and give another address here.
    EXPECT_EQ(&GetContraction(1004, 21), &original);
}

} // namespace
