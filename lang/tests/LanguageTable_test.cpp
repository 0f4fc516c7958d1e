/*
 * Checks the fixed table of six languages and the look-ups built on it, which convert between two
 * numberings: the table's own ids, 1000 to 1005, and Windows language ids, such as 9 for English.
 * Which numbering a function takes differs from function to function, so the main cases carry
 * both. The tests share no state. Besides the plain answers they pin what an unknown id gives:
 * LangNone, an empty text or a blank.
 */
#include "lang/LanguageTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }
std::u16string W(const CStr16& s) { return std::u16string(s.Data(), s.Length()); }

TEST(LanguageTable, RecordsAndLookUps) {
    struct Case {
        int32_t id;
        int32_t win;
        const char* name;
        const char* shortName;
        const char* code;
        char letter;
        bool accents;
    } cases[] = {
        {1000, 9, "English", "English", "engl", 'E', false},
        {1001, 10, "Spanish", "Spanish", "span", 'S', true},
        {1002, 7, "German", "German", "germ", 'G', true},
        {1003, 12, "French", "French", "fren", 'F', true},
        {1004, 16, "Italian", "Italian", "ital", 'I', true},
        {1005, 22, "Portuguese", "Portug", "port", 'P', true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageToWinLangId(c.id), c.win);
        EXPECT_EQ(WinLangIdToLanguage(c.win), c.id);
        // 0x0400 adds sublanguage bits, as in 0x0409 for English. The look-up goes by the primary
        // language in the low bits, so 0x0409 still gives 1000.
        EXPECT_EQ(WinLangIdToLanguage(c.win | 0x0400), c.id);
        EXPECT_EQ(S(GetLanguageName(c.id)), c.name);
        EXPECT_EQ(S(GetLanguageShortName(c.id)), c.shortName);
        EXPECT_EQ(S(GetLanguageCode(c.id)), c.code);
        EXPECT_EQ(GetLanguageLetter(c.id), c.letter);
        // Codes match without regard to case: the table holds "engl", and "ENGL" must find 1000.
        EXPECT_EQ(LanguageFromCode(CStringDyn(c.code).UpperCopy()), c.id);
        EXPECT_EQ(LanguageFromLetter(c.letter), c.id);
        EXPECT_EQ(LanguageHasAccents(c.win), c.accents);
        EXPECT_EQ(GetLanguageAccents(c.id).Length(), 109);
    }
    // Neutral answers.
    EXPECT_EQ(LanguageToWinLangId(LangNone), 0);
    // 0x0411 has the primary language 0x11, or 17, which no row holds; 0x0416 has 0x16, or 22, the
    // row of Portuguese.
    EXPECT_EQ(WinLangIdToLanguage(0x0411), LangNone);
    EXPECT_EQ(WinLangIdToLanguage(0x0416), 1005);
    EXPECT_EQ(S(GetLanguageName(LangNone)), "");
    EXPECT_EQ(GetLanguageLetter(LangNone), ' ');
    EXPECT_EQ(LanguageFromCode("eng"), LangNone);
    EXPECT_EQ(LanguageFromLetter('g'), 1002);
    EXPECT_EQ(LanguageFromLetter('X'), LangNone);
    EXPECT_FALSE(LanguageHasAccents(1000));
    EXPECT_TRUE(LanguageHasAccents(0x040C));
    EXPECT_TRUE(LanguageHasFeature(1002, 1));
    EXPECT_FALSE(LanguageHasFeature(1002, 2));
    EXPECT_FALSE(LanguageHasFeature(1000, 1));
    EXPECT_EQ(EnglishWinLangId(), 9);
    EXPECT_EQ(EnglishLanguageId(), 1000);
    EXPECT_EQ(DefaultTargetLanguageId(), 1001);
}

TEST(LanguageTable, PairTable) {
    const TLanguagePair expected[] = {{1000, 1001}, {1000, 1003}, {1002, 1003},
                                      {1000, 1004}, {1000, 1002}, {1000, 1005}};
    ASSERT_EQ(LanguagePairCount(), 6);
    for (uint16_t i = 0; i < 6; ++i) {
        EXPECT_EQ(GetLanguagePair(i).source, expected[i].source);
        EXPECT_EQ(GetLanguagePair(i).target, expected[i].target);
    }
    // Six pairs take the indexes 0 to 5, so 6 is the first one past the end and yields LangNone on
    // both sides.
    EXPECT_EQ(GetLanguagePair(6).source, LangNone);
    EXPECT_EQ(GetLanguagePair(6).target, LangNone);
}

TEST(LanguageTable, AccentOrderCyclesWithinEachGroup) {
    // The character after the first occurrence is the next in the cycle.
    auto next = [](int32_t language, char c) {
        CStringDyn order = GetLanguageAccents(language);
        uint16_t pos = 0;
        EXPECT_TRUE(order.FindChar(c, pos)) << int(c);
        // The first occurrence matters for a character that opens its group and stands again at
        // its end: the 'a' at index 0 leads on to \xE1, while the closing 'a' at index 8 would
        // lead out of the group.
        return order[static_cast<uint16_t>(pos + 1)];
    };
    struct Case {
        int32_t language;
        char from;
        char to;
    } cases[] = {
        {1000, 'a', '\xE1'}, {1000, '\xE5', 'a'},  {1003, 'a', '\xE0'}, {1002, 'o', '\xF6'},
        {1002, 'E', '\xCB'}, {1005, 'o', '\xF3'},  {1005, '\xF3', '\xF5'},
        {1001, '$', '\xA3'}, {1001, '\xA5', '$'},  {1004, '"', '\x93'}, {1004, '\x84', '"'},
        {1000, '\'', '\x91'}, {1000, 's', '\xDF'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(next(c.language, c.from), c.to) << c.language << " " << int(c.from);
    EXPECT_EQ(S(GetLanguageAccentsByWinLangId(0x0407)), S(GetLanguageAccents(1002)));
    // The repeated 'a' makes the cycle close: \xE5 at index 7 is followed by 'a' at index 8. The
    // literal is split because an 'a' directly after \xE5 would be read as one more hex digit.
    EXPECT_EQ(S(GetLanguageAccents(1000)).substr(0, 9), "a\xE1\xE0\xE2\xE3\xE4\xE6\xE5" "a");
}

// Both arguments are Windows ids, and the interface id may carry sublanguage bits. An interface
// language outside the table, 11, falls back to the English name, while an unknown language to be
// named gives an empty text.
TEST(LanguageTable, NamesInInterfaceLanguages) {
    struct Case {
        int32_t language;
        int32_t ui;
        const char16_t* expected;
    } cases[] = {
        {12, 0x0407, u"Franz\u00F6sisch"},
        {16, 22, u"italiano"},
        {10, 11, u"Spanish"},
        {11, 7, u""},
        {7, 10, u"alem\u00E1n"},
        {22, 12, u"portugais"},
        {12, 12, u"fran\u00E7ais"},
        {9, 9, u"English"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(W(LanguageNameIn(c.language, c.ui)), c.expected) << c.language << "/" << c.ui;
}

TEST(LanguageTable, EngineTextsAndClassIds) {
    EXPECT_EQ(W(GetEngineCodeName(7)), u"Ostravine");
    EXPECT_TRUE(GetEngineCodeName(9) == GetEngineCodeName(0));
    EXPECT_TRUE(GetEngineCopyright(7) == GetEngineCopyright(12));
    EXPECT_GT(GetEngineCopyright(9).Length(), 0u);
    EXPECT_EQ(W(GetPairClassId(9, 10)), u"{5d3e9a42-7c20-4b8f-9e16-c0a4f2b7d853}");
    EXPECT_EQ(W(GetPairClassId(22, 9)), u"{5d3e9a4b-7c20-4b8f-9e16-c0a4f2b7d853}");
    EXPECT_EQ(GetPairClassId(9, 22).Length(), 38u);
    // A pair in the pair table need not have a class id: German to French stands there as {1002,
    // 1003}, yet 7 and 12 give an empty text.
    EXPECT_EQ(GetPairClassId(7, 12).Length(), 0u);
    // Sublanguage bits are not stripped here, unlike in WinLangIdToLanguage, so a caller has to
    // pass the primary id 9.
    EXPECT_EQ(GetPairClassId(0x0409, 10).Length(), 0u);
}

} // namespace
