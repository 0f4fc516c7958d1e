/*
 * Checks the nodes that NewNumberNode builds from a number's text and a language code. The tests
 * compare the digits the node keeps and the attributes it reports on sides 0 and 1, then query it
 * through TestAll and TestAny. They also exclude forms on the node itself and send one node
 * through a CObjStream and back. Each test builds its own nodes, so the exclusions made in one do
 * not reach another.
 */
#include "model/NumberNode.h"

#include <gtest/gtest.h>

#include <string>

#include "lang/LangFormTable.h"
#include "model/NodeFactory.h"
#include "model/ObjStream.h"

namespace {

// Copies by length, so the result does not depend on a terminating NUL.
std::string Str(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

CNodeRef Side(int16_t side) {
    CNodeRef ref;
    ref.side = side;
    return ref;
}

// Attribute 62 marks an ordinal and 63 an hour: "21st" gives "21" with 62 at 1, while "14h30"
// gives "14:30" with 63 at 1.
TEST(NumberNodeTest, TextsAndAttributes) {
    const struct {
        const char* text;
        int32_t language;
        const char* digits;
        int32_t ordinal;
        int32_t hour;
    } cases[] = {
        {"21st", 1000, "21", 1, 0},
        {"7", 1000, "7", 0, 0},
        {"1\xE8re", 1003, "1", 1, 0},
        {"14h30", 1005, "14:30", 0, 1},
    };
    for (const auto& c : cases) {
        CNodeHandle node = NewNumberNode(c.text, c.language);
        EXPECT_EQ(node.NodeType(), kNodeWord);
        EXPECT_EQ(Str(node.Text()), c.digits);
        EXPECT_EQ(Str(node.DebugText()), "Number(\"" + std::string(c.digits) + "\")");
        EXPECT_EQ(Str(node.GetAttr(Side(0), 0).ToText()), c.digits);
        EXPECT_EQ(Str(node.GetAttr(Side(1), 1).ToText()), c.digits);
        // The digits sit under index 0 on side 0 but under index 1 on side 1, so index 1 on side 0
        // must be empty.
        EXPECT_TRUE(node.GetAttr(Side(0), 1).IsEmpty());
        for (int16_t side : {0, 1}) {
            EXPECT_EQ(node.GetAttr(Side(side), 62).Number(), c.ordinal) << c.text;
            EXPECT_EQ(node.GetAttr(Side(side), 63).Number(), c.hour) << c.text;
        }
    }
}

// A matching value is not enough: test 147 with "12" holds for pofs 20 and fails for pofs 1. Test
// 146 is case-sensitive.
TEST(NumberNodeTest, TestsAsAQuantifier) {
    CNodeHandle node = NewNumberNode("12", 1000);
    const struct {
        uint16_t test;
        uint8_t pofs;
        CAttrValue value;
        bool expected;
    } cases[] = {
        {144, 20, CAttrValue(), true},
        {144, 1, CAttrValue(), false},
        {145, 20, CAttrValue(0), true},
        {145, 20, CAttrValue(3), false},
        {146, 20, CAttrValue(CStringDyn("Cardinal")), true},
        {146, 20, CAttrValue(CStringDyn("cardinal")), false},
        {147, 20, CAttrValue(CStringDyn("12")), true},
        {147, 20, CAttrValue(CStringDyn("13")), false},
        {147, 1, CAttrValue(CStringDyn("12")), false},
        {149, 20, CAttrValue(), false},
    };
    for (const auto& c : cases) {
        const TAttrQuery query(c.test, c.pofs, c.value);
        EXPECT_EQ(node.TestAll(CNodeRef(), query), c.expected) << c.test << "/" << int(c.pofs);
        EXPECT_EQ(node.TestAny(CNodeRef(), query), c.expected) << c.test;
    }
}

// The form tests follow the masks; excluding a form clears it from all three.
TEST(NumberNodeTest, FormsFollowTheMasksAndCanBeExcluded) {
    for (const char* text : {"1", "5"}) {
        CNodeHandle node = NewNumberNode(text, 1000);
        auto* number = static_cast<CNumberNode*>(node.Node());
        for (uint8_t form : {uint8_t(1), uint8_t(2)}) {
            const TAttrQuery query(148, 1, CAttrValue(int32_t(form)));
            const bool fits = node.TestAll(CNodeRef(), query);
            // A form that does not fit has nothing to exclude, so this loop alone would pass if no
            // form ever fitted; the comparison of "1" with "5" below rules that out.
            if (!fits) continue;
            number->ExcludeMorph(CNodeRef(), query);
            EXPECT_FALSE(node.TestAll(CNodeRef(), query)) << text << " form " << int(form);
        }
        // Other test codes change nothing.
        const TAttrQuery other(144, 20, CAttrValue());
        number->ExcludeMorph(CNodeRef(), other);
        EXPECT_TRUE(node.TestAll(CNodeRef(), other));
    }
    // Singular and plural numbers differ in at least one noun form.
    CNodeHandle one = NewNumberNode("1", 1000), five = NewNumberNode("5", 1000);
    bool differ = false;
    for (uint8_t form : {uint8_t(1), uint8_t(2)}) {
        const TAttrQuery query(148, 1, CAttrValue(int32_t(form)));
        differ = differ || one.TestAll(CNodeRef(), query) != five.TestAll(CNodeRef(), query);
    }
    EXPECT_TRUE(differ);
}

TEST(NumberNodeTest, StreamRoundTrip) {
    CNodeHandle node = NewNumberNode("21st", 1000);
    CMemorySink sink;
    CObjStream out(sink);
    out.WriteNode(node);
    // Byte 6 is indexed next, so a failed write has to end the test here.
    ASSERT_EQ(out.Status(), 0);
    // The status takes two bytes and the identity four, which puts the class at index 6.
    EXPECT_EQ(sink.Bytes()[6], 6) << "stream class";
    CMemorySink in(sink.Bytes());
    CObjStream back(in);
    CNodeHandle read;
    back.ReadNode(read);
    ASSERT_EQ(back.Status(), 0);
    auto* number = static_cast<CNumberNode*>(read.Node());
    // The digits no longer carry the "st", so the ordinal mark checked below has to survive
    // separately.
    EXPECT_EQ(Str(number->Digits()), "21");
    EXPECT_EQ(number->Language(), 1000);
    EXPECT_EQ(read.GetAttr(Side(1), 62).Number(), 1);
    for (uint8_t form : {uint8_t(1), uint8_t(2)}) {
        const TAttrQuery query(148, 1, CAttrValue(int32_t(form)));
        EXPECT_EQ(read.TestAll(CNodeRef(), query), node.TestAll(CNodeRef(), query));
    }
}

} // namespace
