/*
 * Walks a word's separable prefixes from the longest to the shortest and checks the per-letter
 * lists the search relies on. The search takes the word and the prefix it returned last, and gives
 * the next one to try or an empty string at the end. That order depends on how the lists are
 * sorted, which the second test checks on the lists themselves.
 */
#include "lang/SeparablePrefix.h"

#include <gtest/gtest.h>

namespace {

// The first three rows are one complete walk: "aufeinander", then "auf", then nothing. Letters are
// single Latin-1 bytes, and a literal is split after an escape such as \xFC because a following
// "b" or "c" would be read as another hex digit.
TEST(SeparablePrefix, NextSeparablePrefix) {
    struct Case {
        const char* word;
        // Empty starts the walk; a prefix the word does not begin with ends it.
        const char* previous;
        const char* next;
    } cases[] = {
        {"aufeinanderfolgen", "", "aufeinander"},
        {"aufeinanderfolgen", "aufeinander", "auf"},
        {"aufeinanderfolgen", "auf", ""},
        {"aufeinanderfolgen", "zu", ""},
        {"Aufeinanderfolgen", "", ""},
        {"\xFC"
         "bersetzen",
         "",
         "\xFC"
         "ber"},
        {"\xDC"
         "bersetzen",
         "", ""},
        {"kommen", "", ""},
        {"darstellen", "", "dar"},
        {"zur\xFC"
         "ckkommen",
         "",
         "zur\xFC"
         "ck"},
        {"zur\xFC"
         "ckkommen",
         "zur\xFC"
         "ck",
         "zu"},
        {"mi\xDF"
         "trauen",
         "", "mi\xDF"},
        {"", "", ""},
        {"1abc", "", ""},
        {"cremen", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << " after " << c.previous);
        EXPECT_EQ(NextSeparablePrefix(CStringDyn(c.word), CStringDyn(c.previous)),
                  CStringDyn(c.next));
    }
}

// Within each list a prefix never stands after a shorter one it begins with,
// so that the longest match is found first.
TEST(SeparablePrefix, LongerPrefixesFirst) {
    int total = 0;
    for (unsigned char letter = 'a'; letter <= 'z'; ++letter) {
        const char* const* list = SeparablePrefixList(letter);
        // The loop below reads through the pointer, so a missing list has to stop the test here.
        ASSERT_NE(list, nullptr);
        for (int i = 0; list[i]; ++i) {
            ++total;
            const CStringDyn later(list[i]);
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(later.StartsWith(CStringDyn(list[j]), 0) &&
                             later.Length() > CStringDyn(list[j]).Length())
                    << list[i] << " after " << list[j];
        }
    }
    // Adding or removing a prefix in any list means changing this total as well.
    EXPECT_EQ(total, 158);
    // The umlaut shares the list of 'u', so its prefixes are counted once in the total.
    EXPECT_EQ(SeparablePrefixList(0xFC), SeparablePrefixList('u'));
    EXPECT_EQ(SeparablePrefixList('A'), nullptr);
}

} // namespace
