/*
 * Pins down how an attribute value compares, converts and is stored as text. Small makers build
 * the values, and tables of cases run them through equality, the text and number conversions and
 * the tagged form. The last tests send values through the tagged form and back, and check that
 * copies share their text.
 */
#include "core/AttrValue.h"

#include <gtest/gtest.h>

namespace {

CAttrValue Num(int32_t n) { return CAttrValue(n); }
CAttrValue Txt(const char* s) { return CAttrValue(CStringDyn(s)); }
// Sets kind, number and text independently, so a case can carry a part that its kind ignores, or a
// kind with no constructor of its own.
CAttrValue Kind(uint32_t kind, int32_t n, const char* s) {
    return CAttrValue::FromParts(kind, n, CStringDyn(s));
}

struct EqualityCase {
    const char* name;
    CAttrValue a;
    CAttrValue b;
    bool equal;
};

// Kinds 3 and 4 don't compare by content. Kind 3 is equal when both numbers are nonzero, so 1
// equals 5 but 0 does not equal 0; kind 4 is equal whatever the texts. An unknown kind is not
// equal even to an identical value, so equality can't be used to find such a value again.
TEST(AttrValueTest, EqualityFollowsTheKind) {
    const EqualityCase cases[] = {
        {"empty values", CAttrValue(), CAttrValue(), true},
        {"numbers equal", Num(7), Num(7), true},
        {"numbers differ", Num(7), Num(8), false},
        {"zero numbers", Num(0), Num(0), true},
        {"texts equal", Txt("abc"), Txt("abc"), true},
        {"texts differ in case", Txt("abc"), Txt("ABC"), false},
        {"number and text of the same digits", Num(12), Txt("12"), false},
        {"empty and number", CAttrValue(), Num(0), false},
        {"flag numbers both set", Kind(3, 1, ""), Kind(3, 5, ""), true},
        {"flag numbers one zero", Kind(3, 0, ""), Kind(3, 5, ""), false},
        {"flag numbers both zero", Kind(3, 0, ""), Kind(3, 0, ""), false},
        {"any-texts differ", Kind(4, 0, "x"), Kind(4, 0, "y"), true},
        {"unknown kind", Kind(9, 1, "a"), Kind(9, 1, "a"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // Run in both orders, because a comparison that looked at the kind of one side only could
        // pass in one of them.
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
    }
}

struct ConversionCase {
    const char* name;
    CAttrValue value;
    const char* text;
    int32_t number;
    const char* tagged;
};

// Only numbers and texts have a stored form. Kind 3 with 42 reads as "42" but is stored as "@", so
// it comes back empty. Digits count as a number in a plain text, where "12" gives 12, but not in
// kind 4, where "12" gives 0.
TEST(AttrValueTest, ConvertsToTextNumberAndStoredForm) {
    const ConversionCase cases[] = {
        {"empty", CAttrValue(), "", 0, "@"},
        {"negative number", Num(-5), "-5", -5, "i-5"},
        {"number", Num(1008), "1008", 1008, "i1008"},
        {"text", Txt("abc"), "abc", 0, "sabc"},
        {"text of digits", Txt("12"), "12", 12, "s12"},
        {"flag number", Kind(3, 42, "old"), "42", 42, "@"},
        {"any-text", Kind(4, 9, "12"), "12", 0, "@"},
        {"unknown kind", Kind(7, 9, "zz"), "", 0, "@"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.value.ToText().Data(), c.text) << c.name;
        EXPECT_EQ(c.value.ToInt(), c.number) << c.name;
        EXPECT_STREQ(c.value.ToTaggedText().Data(), c.tagged) << c.name;
    }
}

struct TaggedCase {
    const char* text;
    uint32_t kind;
    int32_t number;
    const char* valueText;
};

// The first character picks the kind and the rest is the value: "i-5" is the number -5, a lone "i"
// is 0 and a lone "s" is an empty text. Any other start, or no text at all, gives an empty value.
TEST(AttrValueTest, ReadsTheStoredForm) {
    const TaggedCase cases[] = {
        {"i-5", CAttrValue::kNumber, -5, "-5"}, {"i", CAttrValue::kNumber, 0, "0"},
        {"sabc", CAttrValue::kText, 0, "abc"},  {"s", CAttrValue::kText, 0, ""},
        {"@", CAttrValue::kEmpty, 0, ""},       {"", CAttrValue::kEmpty, 0, ""},
        {"x12", CAttrValue::kEmpty, 0, ""},
    };
    for (const auto& c : cases) {
        // Starts from a filled value, so a reader that left the old content in place for "x12" or
        // "" would be caught.
        CAttrValue value = Txt("previous");
        value.FromTaggedText(CStringDyn(c.text));
        EXPECT_EQ(value.Kind(), c.kind) << c.text;
        EXPECT_EQ(value.ToInt(), c.number) << c.text;
        EXPECT_STREQ(value.ToText().Data(), c.valueText) << c.text;
    }
}

TEST(AttrValueTest, StoredFormRoundTrips) {
    // The text holds a byte above 127 and the marks ~ and #, which the tagged form has to carry
    // through unchanged.
    const CAttrValue values[] = {CAttrValue(), Num(0), Num(-2147483647), Txt("c\xF4te|~3#x")};
    for (const auto& original : values) {
        CAttrValue copy;
        copy.FromTaggedText(original.ToTaggedText());
        EXPECT_TRUE(copy == original) << original.ToTaggedText().Data();
    }
}

TEST(AttrValueTest, CopiesShareTheTextAndKeepStatusZero) {
    const CAttrValue a = Txt("word");
    CAttrValue b = a;
    b = b; // self-assignment changes nothing
    EXPECT_EQ(b.Status(), 0);
    EXPECT_TRUE(a == b);
    // Compares the addresses, not the characters: both values must point at the same buffer.
    EXPECT_EQ(a.RawText().Data(), b.RawText().Data());

    const TAttrQuery query(145, 3, Num(4));
    EXPECT_EQ(query.status, 0);
    EXPECT_EQ(query.test, 145);
    EXPECT_EQ(query.partOfSpeech, 3);
    EXPECT_EQ(query.value.ToInt(), 4);
}

} // namespace
