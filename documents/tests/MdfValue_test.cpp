/*
 * Checks the typed values of the MDF format, both through CMdfValueRef handles and on the value
 * classes themselves. Most tests walk a table of inputs and expected answers, with a trace naming
 * the row that failed. Numbers and flags have fixed-width text forms, so the tests compare the
 * text and the number apart: the text can lose digits that GetInt still has. Parse reads one value
 * at a position and moves that position on, so values that follow each other are read by calling
 * it again. The last tests cover equality and the sharing of one value by several handles.
 */
#include "documents/MdfValue.h"

#include "documents/tests/MdfTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row per value: type and n go to the constructor, the other fields are what the getters must
// answer. The value field differs from n where the type cannot hold n: 70000 as kMdfUInt becomes
// 70000 - 65536 = 4464, and 7 as kMdfBool becomes 1.
struct TextFormCase {
    std::uint16_t type;
    std::int32_t n;
    const char* text;    // GetText
    const char* tagText; // GetTagText
    std::int32_t value;  // GetInt
};

// An unsigned value shows its last four decimal digits and a signed one its sign and last eight.
// So 12345 reads "2345" as text while GetInt still answers 12345.
TEST(MdfValue, NumberAndFlagValuesHaveFixedTextForms) {
    const TextFormCase cases[] = {
        {kMdfUInt, 0, "0000", "n0000", 0},
        {kMdfUInt, 1024, "1024", "n1024", 1024},
        {kMdfUInt, 12345, "2345", "n2345", 12345},
        {kMdfUInt, 70000, "4464", "n4464", 4464}, // low 16 bits only
        {kMdfInt, -42, "-00000042", "v-00000042", -42},
        {kMdfInt, 123456789, "+23456789", "v+23456789", 123456789},
        {kMdfInt, 39600, "+00039600", "v+00039600", 39600},
        {kMdfInt, INT32_MIN, "-83647", nullptr, INT32_MIN},
        {kMdfBool, 7, "1", "l1", 1},
        {kMdfBool, 0, "0", "l0", 0},
    };
    for (const TextFormCase& c : cases) {
        SCOPED_TRACE(c.n);
        CMdfValueRef value(c.type, c.n);
        ASSERT_FALSE(value.IsEmpty());
        EXPECT_EQ(value.GetType(), c.type);
        // The magnitude of INT32_MIN, 2147483648, is one more than an int32_t can hold, so its
        // digits cannot come from a plain 32-bit negation.
        if (c.type == kMdfInt && c.n == INT32_MIN) {
            // Only the last eight digits of the magnitude are kept.
            EXPECT_EQ(Str(value.GetText()), "-47483648");
        } else {
            EXPECT_EQ(Str(value.GetText()), c.text);
            EXPECT_EQ(Str(value.GetTagText()), c.tagText);
        }
        EXPECT_EQ(value.GetInt(), c.value);
    }
}

TEST(MdfValue, TextValueAndEmptyHandle) {
    CMdfValueRef text(CStringDyn("MDF file"));
    EXPECT_EQ(text.GetType(), kMdfString);
    EXPECT_EQ(Str(text.GetTagText()), "s\"MDF file\"");

    CMdfValueRef empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetInt(), 0);
    EXPECT_EQ(Str(empty.GetText()), "");
    EXPECT_EQ(Str(empty.GetTagText()), "");
    // Any number but 0 would do: it shows that GetBytes leaves the length alone here, whereas a
    // refused decoding sets it to 0.
    std::uint16_t length = 77;
    EXPECT_EQ(empty.GetBytes(length), nullptr);
    EXPECT_EQ(length, 77); // untouched by an empty handle

    // Types outside 1, 2 and 5 give no value through the number constructor.
    EXPECT_TRUE(CMdfValueRef(kMdfString, 5).IsEmpty());
    EXPECT_TRUE(CMdfValueRef(9, 5).IsEmpty());
}

// Both values start at 7, so a 7 after the call means that the refused text changed nothing. A
// leading blank is refused like a letter. The unsigned value takes "-17" and wraps it: 65536 - 17
// = 65519.
TEST(MdfValue, ANumberValueRefusesATextWithoutANumberAndKeepsItsValue) {
    struct Case {
        const char* text;
        bool read;
        std::int32_t want; // unsigned, signed
        std::int32_t wantSigned;
    };
    const Case cases[] = {
        {"0", true, 0, 0},         {"42", true, 42, 42},      {"-17", true, 65519, -17},
        {"+8", true, 8, 8},        {"", false, 7, 7},          {"abc", false, 7, 7},
        {"-", false, 7, 7},        {" 5", false, 7, 7},        {"x12", false, 7, 7},
    };
    for (const Case& c : cases) {
        CMdfUIntValue unsignedValue(7);
        CMdfIntValue signedValue(7);
        EXPECT_EQ(unsignedValue.SetText(CStringDyn(c.text)), c.read) << c.text;
        EXPECT_EQ(unsignedValue.GetInt(), c.want) << c.text;
        EXPECT_EQ(signedValue.SetText(CStringDyn(c.text)), c.read) << c.text;
        EXPECT_EQ(signedValue.GetInt(), c.wantSigned) << c.text;
    }
}

TEST(MdfValue, SetTextAndSetIntPerType) {
    // A flag accepts texts that a number refuses: the empty text turns it on, and "0abc" turns it
    // off by its first character.
    CMdfBoolValue flag;
    EXPECT_TRUE(flag.SetText(CStringDyn("")));
    EXPECT_EQ(flag.GetInt(), 1);
    EXPECT_TRUE(flag.SetText(CStringDyn("0abc")));
    EXPECT_EQ(flag.GetInt(), 0);

    CMdfStringValue text;
    // SetInt and GetInt are no inverse pair on a string: SetInt(65) stores the character with code
    // 65, while GetInt reads the text as a decimal number.
    text.SetInt(65);
    EXPECT_EQ(Str(text.GetText()), "A");
    EXPECT_TRUE(text.SetText(CStringDyn("12")));
    EXPECT_EQ(text.GetInt(), 12);

    CMdfUIntValue unsignedValue;
    EXPECT_TRUE(unsignedValue.SetText(CStringDyn("70000")));
    EXPECT_EQ(unsignedValue.GetInt(), 4464);

    CMdfIntValue signedValue;
    EXPECT_TRUE(signedValue.SetText(CStringDyn("-17")));
    EXPECT_EQ(signedValue.GetInt(), -17);

    // The two string types answer opposite setters. The escaped one ignores SetInt and takes
    // SetRawText; the plain one ignores SetRawText and so still holds the "12" set above.
    CMdfEscStringValue escaped;
    escaped.SetInt(65);
    EXPECT_EQ(Str(escaped.GetText()), "");
    escaped.SetRawText(CStringDyn("raw"));
    EXPECT_EQ(Str(escaped.GetText()), "raw");
    text.SetRawText(CStringDyn("ignored"));
    EXPECT_EQ(Str(text.GetText()), "12");
}

TEST(MdfValue, Hashes) {
    EXPECT_EQ(CMdfUIntValue(10).Hash(), 59);
    EXPECT_EQ(CMdfIntValue(-3).Hash(), 40);
    EXPECT_EQ(CMdfBoolValue(1).Hash(), 228);
    // A text's hash is a start number for its type plus its characters, here 82 + 65 + 66 = 213.
    // Below, 0xE9 is 233, which counts as 233 - 256 = -23 and gives 117.
    EXPECT_EQ(CMdfStringValue(CStringDyn("AB")).Hash(), 82 + 65 + 66);
    // Characters count as signed 8-bit numbers.
    EXPECT_EQ(CMdfEscStringValue(CStringDyn("\xE9")).Hash(), 140 - 23);
}

// endPos is checked for refused texts too, since the position moves even when no value comes out.
// Refused rows expect type 0, the type of an empty handle.
struct ParseCase {
    const char* text;
    bool ok;
    std::uint16_t type;
    std::int32_t value;
    const char* valueText;
    std::uint16_t endPos;
};

// A number takes its prefix and a fixed count of characters: "n0007" ends at 5, where the next
// value begins. "n102>" also ends at 5, because the ">" was taken as the fourth digit before it
// was refused. A "b" value runs up to ">" or the end of the text, so it needs no closing mark,
// unlike a quoted string.
TEST(MdfValue, ParseReadsEachFormAndRefusesMalformedOnes) {
    const ParseCase cases[] = {
        {"n0007v-00000012", true, kMdfUInt, 7, "0007", 5},
        {"v-00000012>", true, kMdfInt, -12, "-00000012", 10},
        {"s\"Times New Roman\">", true, kMdfString, 0, "Times New Roman", 18},
        {"s\"\">", true, kMdfString, 0, "", 3},
        {"l1>", true, kMdfBool, 1, "1", 2},
        {"b12345678AB>", true, kMdfEscString, 0, "12345678AB", 11},
        {"bnoend", true, kMdfEscString, 0, "noend", 6},
        {"n102>", false, 0, 0, "", 5},       // three digits only
        {"n10", false, 0, 0, "", 3},         // cut by the end of the text
        {"v00000012>", false, 0, 0, "", 2},  // no sign
        {"v+0000001>", false, 0, 0, "", 10}, // seven digits
        {"s\"open", false, 0, 0, "", 6},     // no closing quote
        {"sx\"", false, 0, 0, "", 2},        // no opening quote
        {"l2>", false, 0, 0, "", 2},         // not an on/off digit
        {"x", false, 0, 0, "", 1},           // unknown prefix
        {">", false, 0, 0, "", 1},
        {"", false, 0, 0, "", 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The handle starts with a value so that a refused text can be seen to empty it. Status
        // stays 0 either way: malformed text shows in the answer of Parse alone.
        CMdfValueRef value(kMdfUInt, 99);
        std::uint16_t pos = 0;
        EXPECT_EQ(value.Parse(CStringDyn(c.text), pos), c.ok);
        EXPECT_EQ(pos, c.endPos);
        EXPECT_EQ(value.GetType(), c.type);
        EXPECT_EQ(value.Status(), 0);
        if (c.ok) {
            EXPECT_EQ(Str(value.GetText()), c.valueText);
            if (c.type != kMdfString && c.type != kMdfEscString) {
                EXPECT_EQ(value.GetInt(), c.value);
            }
        } else {
            EXPECT_TRUE(value.IsEmpty());
        }
    }
}

TEST(MdfValue, ParseContinuesFromThePosition) {
    const CStringDyn text("n0007v-00000012");
    CMdfValueRef value;
    std::uint16_t pos = 0;
    ASSERT_TRUE(value.Parse(text, pos));
    EXPECT_EQ(value.GetInt(), 7);
    EXPECT_EQ(pos, 5);
    ASSERT_TRUE(value.Parse(text, pos));
    EXPECT_EQ(value.GetInt(), -12);
    // The position has gone from 0 to 5 to 15, the length of the text. A call there is refused and
    // leaves it in place.
    EXPECT_FALSE(value.Parse(text, pos));
    EXPECT_EQ(pos, text.Length());
}

// The refused field tells a null answer from a decoding with no bytes: "HEADER00" gives a non-null
// pointer and length 0.
struct BytesCase {
    const char* text;
    std::string bytes; // expected decoded bytes
    bool refused;
};

// Decoding skips eight characters, then copies the rest, turning a backslash and three characters
// into one byte. The digits are decimal: 060 is "<", 092 the backslash, 013 and 010 CR and LF. The
// first row thus gives eight bytes, a NUL among them, which is why the expected value carries its
// length.
TEST(MdfValue, EscapedBinaryDecodesAndRefusesCutTexts) {
    const BytesCase cases[] = {
        {"HEADER00A\\060\\062\\092\\000\\013\\010B", std::string("A<>\\\0\r\nB", 8), false},
        {"HEADER00", "", false},
        {"HEADER00\\999x", "\\x", false},  // unknown escape gives a backslash
        {"HEADER00\\\\\\\\", "\\", false}, // one escape whose digits are backslashes
        {"SHORT", "", true},               // shorter than the eight skipped characters
        {"", "", true},
        {"HEADER00ab\\06", "", true}, // escape cut by the end
        {"HEADER00\\", "", true},
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.text);
        CMdfValueRef value;
        std::uint16_t pos = 0;
        ASSERT_TRUE(value.Parse(CStringDyn((std::string("b") + c.text).c_str()), pos));
        std::uint16_t length = 99;
        auto bytes = value.GetBytes(length);
        if (c.refused) {
            EXPECT_EQ(bytes, nullptr);
            EXPECT_EQ(length, 0);
            continue;
        }
        ASSERT_NE(bytes, nullptr);
        ASSERT_EQ(length, c.bytes.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), length), c.bytes);
    }
}

// The type counts as well as the value, so an unsigned 5 differs from a signed 5. Texts compare
// case-sensitively, and two empty handles are equal.
TEST(MdfValue, EqualityBySharedTypeAndValue) {
    const CMdfValueRef a(kMdfUInt, 5);
    const CMdfValueRef b(kMdfUInt, 5);
    const CMdfValueRef c(kMdfInt, 5);
    const CMdfValueRef t1(CStringDyn("x"));
    const CMdfValueRef t2(CStringDyn("x"));
    const CMdfValueRef t3(CStringDyn("X"));
    const CMdfValueRef empty;
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_TRUE(t1.Equals(t2));
    EXPECT_FALSE(t1.Equals(t3));
    EXPECT_TRUE(empty.Equals(CMdfValueRef()));
    EXPECT_FALSE(empty.Equals(a));
    EXPECT_FALSE(a.Equals(empty));
}

// A value shared by more handles than 16 bits count stays with its handles
// until the last one lets go.
TEST(MdfValue, CountsBeyondSixteenBits) {
    CMdfValueRef first(CStringDyn("Arial"));
    {
        // With first there are 70001 handles, which a 16-bit count would hold as 4465. Dropping
        // all but one would then bring it to zero early and free the text that holders[0] still
        // reads.
        std::vector<CMdfValueRef> holders(70000, first);
        first.Release();
        holders.resize(1);
        EXPECT_EQ(Str(holders[0].GetText()), "Arial");
    }
    EXPECT_TRUE(first.IsEmpty());
}

// Copying and assigning share the value, while Release and assigning an empty handle let go of one
// share only. At the end b alone holds the 3.
TEST(MdfValue, HandlesShareOneValue) {
    CMdfValueRef a(kMdfInt, 3);
    CMdfValueRef b = a;
    CMdfValueRef c;
    c = b;
    a.Release();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(b.GetInt(), 3);
    b = b; // self-assignment keeps the value
    EXPECT_EQ(b.GetInt(), 3);
    c = CMdfValueRef();
    EXPECT_EQ(b.GetInt(), 3);
}

} // namespace
