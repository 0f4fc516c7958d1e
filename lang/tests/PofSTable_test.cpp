/*
 * Pins the fixed tables of parts of speech and of grammatical features, along with the searches
 * over them. A feature is one bit of a mask, and the bit has a meaning only together with a part
 * of speech: bit 6 is "Human" for code 2, but "ReflexiveVerb" for code 3. Searches therefore take
 * both, with part of speech 0 standing for any. No string resources are loaded here, since tags
 * and feature names lie in the tables themselves.
 */
#include "lang/PofSTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/FeatureTable.h"

namespace {

std::string Text(const CStringDyn& text) {
    return std::string(text.Data(), text.Length());
}

// Row number and code agree up to row 21. Rows 22 and 23 are further names for the codes 15 and
// 11, so a row must not be taken for its code.
TEST(PofSTable, Rows) {
    struct Case {
        int row;
        uint8_t code;
        const char* tag;
        uint16_t longId, firstId, secondId;
    } cases[] = {
        {0, 0, "Unk.", 166, 167, 168},   {1, 1, "Noun", 169, 170, 171},
        {11, 11, "Slot", 199, 200, 201}, {14, 14, "PPro", 217, 218, 219},
        {17, 17, "NGrm", 232, 233, 234}, {18, 18, "Itns", 229, 230, 231},
        {21, 21, "Note", 208, 209, 210}, {22, 15, "Mis2", 220, 221, 222},
        {23, 11, "Phr.", 238, 239, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const CPofSEntry& row = PofSRow(c.row);
        EXPECT_EQ(row.code, c.code);
        EXPECT_EQ(row.tag, CStringDyn(c.tag));
        EXPECT_EQ(row.longNameId, c.longId);
        EXPECT_EQ(row.firstNameId, c.firstId);
        EXPECT_EQ(row.secondNameId, c.secondId);
    }
    for (int i = 0; i < kPofSRowCount; ++i)
        EXPECT_EQ(PofSRow(i).tag.Length(), 4) << i;
    // Comparing addresses shows that an index outside the table, on either side, gives row 0
    // itself, so a caller can use the reference without a range check.
    EXPECT_EQ(&PofSRow(24), &PofSRow(0));
    EXPECT_EQ(&PofSRow(-1), &PofSRow(0));
}

// PofSFromTag changes its argument: it trims the text and turns it into capitals, found or not, so
// "  noun  " comes back as "NOUN". The full stop belongs to the tag, which is why "adj" finds
// nothing. The code 0 means both "not found" and the tag "Unk.".
TEST(PofSTable, Tags) {
    struct Case {
        const char* text;
        uint8_t code;
        const char* after;
    } cases[] = {
        {"  noun  ", 1, "NOUN"}, {"mis2", 15, "MIS2"}, {"MiS2", 15, "MIS2"},
        {"phr.", 11, "PHR."},    {"slot", 11, "SLOT"}, {"adj.", 4, "ADJ."},
        {"adj", 0, "ADJ"},       {"", 0, ""},          {"unk.", 0, "UNK."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CStringDyn text(c.text);
        EXPECT_EQ(PofSFromTag(text), c.code);
        EXPECT_EQ(text, CStringDyn(c.after));
    }
    // The number given here is a row: 22 yields "Mis2", although the code of that row is 15.
    EXPECT_EQ(GetPofSTag(22), CStringDyn("Mis2"));
    EXPECT_EQ(GetPofSTag(3), CStringDyn("Verb"));
    EXPECT_EQ(GetPofSTag(24), CStringDyn("Unk."));
    EXPECT_EQ(GetPofSTag(255), CStringDyn("Unk."));
    EXPECT_EQ(PofSFromName(CStringDyn("noun")), 0);
}

TEST(FeatureTable, RowsAndCounts) {
    // The languages of a row are Windows ids, such as 12 for French, and 0 leaves that side open.
    // Rows with -1 on both sides do not turn up in the choice lists: "SupressGE", display id 130,
    // is a verb feature yet missing from the verb lists.
    struct Case {
        int row;
        const char* name;
        uint8_t pofs;
        uint32_t mask;
        uint16_t displayId;
        int32_t source, target;
        uint8_t value;
    } cases[] = {
        {0, "<Unused>", 0, 1u << 0, 55, 0, 0, 0},
        {2, "AspiratedH", 1, 1u << 26, 77, 12, 0, 0},
        {12, "Month", 1, 1u << 16, 69, -1, -1, 1},
        {23, "Human", 2, 1u << 6, 89, 0, 0, 0},
        {40, "FollowedByGerund", 3, 1u << 31, 107, 0, 0, 1},
        {47, "ForceThat", 3, 1u << 2, 101, 9, 0, 0},
        {69, "ReflexiveVerb", 3, 1u << 7, 124, 22, 0, 0},
        {74, "SupressGE", 3, 1u << 8, 130, -1, -1, 0},
        {96, "TakesGenitive", 6, 1u << 2, 153, 7, 0, 0},
        {108, "Noun-Neuter", 16, 1u << 2, 163, -1, -1, 0},
        {109, "", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const CFeatureEntry& row = FeatureRow(c.row);
        EXPECT_EQ(row.name, CStringDyn(c.name));
        EXPECT_EQ(row.pofs, c.pofs);
        EXPECT_EQ(row.mask, c.mask);
        EXPECT_EQ(row.displayId, c.displayId);
        EXPECT_EQ(row.sourceLanguage, c.source);
        EXPECT_EQ(row.targetLanguage, c.target);
        EXPECT_EQ(row.value, c.value);
        EXPECT_EQ(row.flag, 0);
    }
    // Every feature row holds exactly one bit; per part of speech the rows count as transcribed.
    int perPofS[32] = {};
    // The first and the last row stand for no feature and are left out.
    for (int i = 1; i < kFeatureRowCount - 1; ++i) {
        const uint32_t mask = FeatureRow(i).mask;
        // Taking 1 away clears the lowest set bit and sets those below it, so the AND is 0 for a
        // single bit: 4 & 3 is 0, but 6 & 5 is 4.
        EXPECT_TRUE(mask != 0 && (mask & (mask - 1)) == 0) << i;
        ++perPofS[FeatureRow(i).pofs];
    }
    EXPECT_EQ(perPofS[1], 20);
    EXPECT_EQ(perPofS[2], 7);
    EXPECT_EQ(perPofS[14], 7);
    EXPECT_EQ(perPofS[3], 40);
    EXPECT_EQ(perPofS[4], 6);
    EXPECT_EQ(perPofS[5], 11);
    EXPECT_EQ(perPofS[16], 5);
}

// One name can stand in several rows with different bits: "Human" is bit 14 for code 1 and bit 6
// for code 2. With part of speech 0 the first row of the name decides, here bit 14. Row 0 is not
// searched, so "<Unused>" gives 0 although its row has a mask.
TEST(FeatureTable, FeatureFromName) {
    struct Case {
        const char* name;
        uint8_t pofs;
        uint32_t mask;
    } cases[] = {
        {"Human", 2, 1u << 6},
        {"Human", 1, 1u << 14},
        {"Human", 0, 1u << 14},
        {"human", 1, 0},
        {"Human", 3, 0},
        {"ReflexiveVerb", 3, 1u << 7},
        {"Plural", 14, 1u << 0},
        {"Plural", 0, 1u << 15},
        {"<Unused>", 0, 0},
        {"Adverb", 16, 1u << 4},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << int(c.pofs));
        EXPECT_EQ(FeatureFromName(CStringDyn(c.name), c.pofs), c.mask);
    }
}

// The look-up by name answers as a search through the table in its order:
// the first row of the name and part of speech (any part of speech for 0).
TEST(FeatureTable, FeatureFromNameAnswersAsTheTableInOrder) {
    // The made-up names are near misses: other case, a trailing blank, a mere beginning. They
    // catch a search that compares loosely.
    std::vector<std::string> names = {"", "human", "Human ", "Hum", "Zzz", "<Unused>"};
    for (int i = 0; i < kFeatureRowCount; ++i)
        names.push_back(Text(FeatureRow(i).name));
    for (const std::string& name : names)
        for (int pofs = 0; pofs < 32; ++pofs) {
            // A plain walk through the table serves as the model for the answer. It starts at row
            // 1, and the break keeps the first match, which decides when several rows share a
            // name.
            uint32_t expected = 0;
            for (int i = 1; i < kFeatureRowCount; ++i) {
                const CFeatureEntry& row = FeatureRow(i);
                if (Text(row.name) == name && (pofs == 0 || row.pofs == pofs)) {
                    expected = row.mask;
                    break;
                }
            }
            EXPECT_EQ(FeatureFromName(CStringDyn(name.c_str()), static_cast<uint8_t>(pofs)), expected)
                << name << " " << pofs;
        }
}

// Each matching row adds "+" and its name, in table order and without removing repeats.
// "ReflexiveVerb" appears five times because five rows share the name and the bit, and bit 26 of
// code 1 gives two names for the same reason. Code 21 gives nothing even with every bit set, as
// the bits of other parts of speech do not count.
TEST(FeatureTable, FeatureMaskNames) {
    struct Case {
        uint8_t pofs;
        uint32_t mask;
        const char* names;
    } cases[] = {
        {3, 1u << 7, "+ReflexiveVerb+ReflexiveVerb+ReflexiveVerb+ReflexiveVerb+ReflexiveVerb"},
        {1, (1u << 0) | (1u << 14), "+Animate+Human"},
        {1, 0, ""},
        {1, 1u << 26, "+AspiratedH+StressedA"},
        {2, 1u << 6, "+Human"},
        {0, 1u << 3, "+"},
        {21, 0xFFFFFFFFu, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        EXPECT_EQ(FeatureMaskNames(c.pofs, c.mask), CStringDyn(c.names));
    }
}

} // namespace
