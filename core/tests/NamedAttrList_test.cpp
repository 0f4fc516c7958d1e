/*
 * Parses attribute lists from their "+name=value,value" text and compares the printed form, which
 * makes differences in parsing visible. Look-ups return references into the list, so changes made
 * through them show up in the next print. Set operations and equality are then checked on lists
 * parsed from the same text form.
 */
#include "core/NamedAttrList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

CNamedAttrList L(const char* text) { return CNamedAttrList(CStringDyn(text)); }

TEST(NamedAttrListTest, TextFormParsesAndPrints) {
    struct Case {
        const char* text;
        uint32_t items;
        const char* printed;
    } cases[] = {
        {"+TPofS=12+Suffix=ing, ed", 2, "+TPofS=12+Suffix=ing,ed"},
        {"+a=", 1, "+a=0"},
        {"+a", 1, "+a"},
        {"+a=007", 1, "+a=7"},
        {"+a=-7", 1, "+a=-7"},
        {"+ name =x", 1, "+name=x"},   // trimmed before "="
        {"+ name ", 1, "+ name "},     // kept as it is without "="
        {"a=1,2,,3", 1, "+a=1,2,0,3"}, // no leading "+"; an empty piece is the number 0
        {"++a++b+", 2, "+a+b"},
        {"", 0, ""},
    };
    // Printing normalizes the input: digits become a number, so "007" prints as 7, and the blank
    // before "ed" is dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CNamedAttrList list = L(c.text);
        EXPECT_EQ(list.GetCount(), c.items);
        EXPECT_EQ(S(list.ToText()), c.printed);
    }
    CNamedAttrList list = L("+TPofS=12+Suffix=ing, ed+a=-7");
    const CAttrValueArray& tpofs = list.FindValues("TPofS");
    ASSERT_EQ(tpofs.GetCount(), 1u);
    EXPECT_EQ(tpofs.GetAt(0).Kind(), CAttrValue::kNumber);
    EXPECT_EQ(tpofs.GetAt(0).Number(), 12);
    const CAttrValueArray& suffix = list.FindValues("Suffix");
    ASSERT_EQ(suffix.GetCount(), 2u);
    EXPECT_EQ(suffix.GetAt(1).Kind(), CAttrValue::kText);
    EXPECT_EQ(S(suffix.GetAt(1).ToText()), "ed");
    EXPECT_EQ(list.GetFirstValue("a").Kind(), CAttrValue::kText); // "-" is no digit
}

TEST(NamedAttrListTest, LookUpsByExactName) {
    // A list may hold the same name twice; look-ups and replacement then use the first one.
    CNamedAttrList list = L("+Suffix=ing+Empty+Suffix=ed");
    EXPECT_TRUE(list.Has("Suffix"));
    EXPECT_FALSE(list.Has("suffix"));
    EXPECT_EQ(S(list.GetFirstValue("Suffix").ToText()), "ing"); // the first of two
    EXPECT_EQ(list.GetFirstValue("Empty").Kind(), CAttrValue::kEmpty);
    EXPECT_EQ(list.GetFirstValue("Missing").Kind(), CAttrValue::kEmpty);
    EXPECT_EQ(list.FindValues("suffix").GetCount(), 0u);

    // Changes through the found values change the item; the empty answer
    // for an absent name keeps nothing.
    list.FindValues("Empty").AddParsed("5");
    EXPECT_EQ(S(list.ToText()), "+Suffix=ing+Empty=5+Suffix=ed");
    list.FindValues("Missing").AddParsed("9");
    // Asks for a different absent name, so the 9 added above would show here if absent names
    // shared an answer that kept its changes.
    EXPECT_EQ(list.FindValues("Other").GetCount(), 0u);

    // Only the values of the first matching item change, so "+Suffix=ed" stays at the end. An
    // unknown name gives false and adds no item.
    EXPECT_TRUE(list.ReplaceValues(CNamedAttr("+Suffix=s,es")));
    EXPECT_EQ(S(list.ToText()), "+Suffix=s,es+Empty=5+Suffix=ed");
    EXPECT_FALSE(list.ReplaceValues(CNamedAttr("+Nope=1")));
    EXPECT_EQ(list.GetCount(), 3u);
}

TEST(NamedAttrListTest, SetOperations) {
    struct Case {
        const char* what;
        const char* a;
        const char* b;
        // A pointer to the member function lets one loop run all three operations.
        CNamedAttrList (CNamedAttrList::*op)(const CNamedAttrList&) const;
        const char* result;
    } cases[] = {
        {"union", "+a+b", "+b+c+c", &CNamedAttrList::Union, "+a+b+c"},
        {"intersection", "+a+b", "+b+c", &CNamedAttrList::Intersection, "+b"},
        {"difference", "+a+b+b", "+b", &CNamedAttrList::Difference, "+a"},
        {"values count", "+a=1+a=2", "+a=2", &CNamedAttrList::Intersection, "+a=2"},
        {"union with nothing", "", "+x=1", &CNamedAttrList::Union, "+x=1"},
    };
    // Items match on name and values together, so "+a=1" does not meet "+a=2". Union keeps one of
    // the repeated "+c" items, and difference removes both "+b" items.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNamedAttrList a = L(c.a);
        CNamedAttrList result = (a.*c.op)(L(c.b));
        EXPECT_EQ(S(result.ToText()), c.result);
        EXPECT_EQ(S(a.ToText()), S(L(c.a).ToText())); // the operand is unchanged
    }
}

TEST(NamedAttrListTest, EqualityIgnoresOrder) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"+a=1+b=x", "+b=x+a=1", true},
        {"+a=1+b=x", "+a=1+b=x+c", false},
        {"+a=1", "+a=01", true},
        {"+a=1", "+a=1,2", false},
        {"+a=1", "+A=1", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // Compared both ways round, because a list contained in a longer one could pass a
        // one-sided check.
        EXPECT_EQ(L(c.a) == L(c.b), c.equal);
        EXPECT_EQ(L(c.b) == L(c.a), c.equal);
    }
    CAttrValueArray values;
    EXPECT_TRUE(values.AddParsed(""));
    EXPECT_EQ(values.GetAt(0).Number(), 0);
    // An index past the end gives an empty value, unlike the parsed empty text at index 0, which
    // is the number 0.
    EXPECT_EQ(values.GetAt(5).Kind(), CAttrValue::kEmpty);
}

} // namespace
