/*
 * Checks the tag layer from the bottom up: single tags, lists of tags, then the font and style
 * tables that are built on them. Most tests run a table of cases that parses a short text, applies
 * one operation and compares the text written back, so the expected strings also pin the order of
 * the tags. Tags and lists share their data between copies, and several tests keep a second handle
 * to show that a change stays with one of them. The helpers Tags, Font and Styles build the input;
 * a text that Tags or Styles cannot read fails the test that uses it.
 */
#include "documents/MdfFontTable.h"
#include "documents/MdfStyleTable.h"
#include "documents/MdfTagList.h"

#include "documents/tests/MdfTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A list is returned even when parsing answers false, so the test goes on and the streamed text
// names the bad input. An empty text or a last tag without its '>' still counts as parsed.
CMdfTagList Tags(const char* text) {
    CMdfTagList list;
    EXPECT_TRUE(list.ParseText(CStringDyn(text))) << text;
    return list;
}

TEST(MdfTag, BuiltTagsWriteTheirText) {
    struct Case {
        CMdfTag tag;
        const char* text;
    };
    // Each value is written as a type letter and a fixed form: 39600 as kMdfInt becomes
    // v+00039600, 20 as kMdfUInt is padded to n0020, a bool is one digit, and a string stands in
    // quotes even when it is empty.
    const Case cases[] = {
        {CMdfTag("cz1", CMdfValueRef(kMdfBool, 0)), "<cz1l0>"},
        {CMdfTag("cz1", CMdfValueRef(kMdfBool, 1)), "<cz1l1>"},
        {CMdfTag("pa1", CMdfValueRef(kMdfUInt, 0)), "<pa1n0000>"},
        {CMdfTag("df0"), "<df0>"},
        {CMdfTag("db0", CMdfValueRef(kMdfInt, 39600), CMdfValueRef(kMdfInt, 30600)),
         "<db0v+00039600v+00030600>"},
        {CMdfTag("dh0", CMdfValueRef(kMdfUInt, 4096), CMdfValueRef(CStringDyn("Arial")),
                 CMdfValueRef(CStringDyn("")), CMdfValueRef(kMdfUInt, 20),
                 CMdfValueRef(CStringDyn(""))),
         "<dh0n4096s\"Arial\"s\"\"n0020s\"\">"},
        {CMdfTag(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Str(c.tag.GetText()), c.text);
    }
    const CMdfTag built("cz1", CMdfValueRef(kMdfBool, 1));
    // A tag built with a single value reports six slots, while a parsed tag reports the values it
    // read, so "<pa1n1024>" gives 1 in the next test. The count of a built tag is therefore not
    // the number of values it writes.
    EXPECT_EQ(built.ValueCount(), 6);
    EXPECT_EQ(built.GetGroup(), 'c');
    EXPECT_EQ(built.GetCode(), 'z');
    EXPECT_TRUE(built.IsOn());
    EXPECT_FALSE(CMdfTag("pa0").IsOn());
    // An empty tag counts as on although it writes no text and its group is the null character, so
    // IsOn alone does not show that a tag is there.
    EXPECT_TRUE(CMdfTag().IsOn());
    EXPECT_EQ(CMdfTag().GetGroup(), '\0');
}

// The state expected after Parse. A null rewritten text means that only the answer of Parse is
// compared, and the other columns of that row are not looked at.
struct TagParseCase {
    const char* text;
    bool ok;
    char group, code;
    bool on;
    std::uint16_t values;
    const char* rewritten;
};

TEST(MdfTag, ParseReadsGroupCodeDigitAndValues) {
    // A false answer does not mean an empty tag. "<pa1n1024" lacks its '>' yet keeps its value and
    // is written back closed, and "<pa1x>" keeps group, code and digit. A number with too few
    // digits is dropped without making Parse answer false.
    const TagParseCase cases[] = {
        {"<pa1n1024>", true, 'p', 'a', true, 1, "<pa1n1024>"},
        {"<pa1n102>", true, 'p', 'a', true, 0, "<pa1>"}, // the cut value is dropped
        {"<ck1n0001n0000>", true, 'c', 'k', true, 2, "<ck1n0001n0000>"},
        {"<de0n1024n1024n0000s\"Normal\"l1>", true, 'd', 'e', false, 5,
         "<de0n1024n1024n0000s\"Normal\"l1>"},
        {"<df0>", true, 'd', 'f', false, 0, "<df0>"},
        {"<pa1n1024", false, 'p', 'a', true, 1, "<pa1n1024>"},
        {"<pa1x>", false, 'p', 'a', true, 0, "<pa1>"},
        {"pa1>", false, 0, 0, false, 0, nullptr},
        {"<p", false, 'p', '\0', false, 0, nullptr},
    };
    for (const TagParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        CMdfTag tag;
        EXPECT_EQ(tag.Parse(CStringDyn(c.text)), c.ok);
        if (!c.rewritten) continue;
        EXPECT_EQ(tag.GetGroup(), c.group);
        EXPECT_EQ(tag.GetCode(), c.code);
        EXPECT_EQ(tag.IsOn(), c.on);
        EXPECT_EQ(tag.ValueCount(), c.values);
        EXPECT_EQ(Str(tag.GetText()), c.rewritten);
    }
}

TEST(MdfTag, EqualityIgnoresTheDigitAndMissingSlots) {
    CMdfTag parsed;
    ASSERT_TRUE(parsed.Parse(CStringDyn("<pa1n1024>")));
    // The two tags differ in their digit and in their slot count, one read value against six
    // slots, and still have to be equal: an empty slot counts the same as a missing one.
    const CMdfTag built("pa0", CMdfValueRef(kMdfUInt, 1024));
    EXPECT_TRUE(parsed.Equals(built));
    EXPECT_TRUE(built.Equals(parsed));
    CMdfTag longer;
    ASSERT_TRUE(longer.Parse(CStringDyn("<pa1n1024n0001>")));
    // A value the other tag lacks makes the tags differ, whichever is asked.
    EXPECT_FALSE(parsed.Equals(longer));
    EXPECT_FALSE(longer.Equals(parsed));
    EXPECT_FALSE(parsed.Equals(CMdfTag("pb1", CMdfValueRef(kMdfUInt, 1024))));
    EXPECT_TRUE(CMdfTag().Equals(CMdfTag()));
    // Two empty tags are equal, but an empty tag does not match one with content.
    EXPECT_FALSE(CMdfTag().Equals(parsed));
}

TEST(MdfTag, CopiesAreUnsharedBeforeAChange) {
    CMdfTag a("pa1", CMdfValueRef(kMdfUInt, 1));
    CMdfTag b = a;
    // Both handles share one tag until this call. SetOn has to give b its own copy first, with the
    // value carried over, or a would be switched off as well.
    b.SetOn(false);
    EXPECT_TRUE(a.IsOn());
    EXPECT_FALSE(b.IsOn());
    EXPECT_EQ(b.GetValue(0).GetInt(), 1);
    // An index past the slots gives an empty value, so callers may ask for a value that the tag
    // does not have.
    EXPECT_TRUE(b.GetValue(17).IsEmpty());
    CMdfTag empty;
    // Changing an empty tag gives it content: it then writes "< 00>" instead of nothing.
    empty.SetOn(false);
    EXPECT_EQ(Str(empty.GetText()), "< 00>");
}

// Tags and tag lists shared by more handles than 16 bits count stay alive
// until the last handle lets go.
TEST(MdfTag, CountsBeyondSixteenBits) {
    CMdfTag first("pa1", CMdfValueRef(kMdfUInt, 1));
    {
        // With first there are 70001 handles to one tag. A 16-bit count would have wrapped to
        // 70001 - 65536 = 4465 and reached zero in the middle of the resize below, freeing the tag
        // while handles still pointed to it.
        std::vector<CMdfTag> holders(70000, first);
        first = CMdfTag();
        holders.resize(1);
        EXPECT_EQ(holders[0].GetValue(0).GetInt(), 1);
        // The last handle must still be able to change the tag after the count has come down from
        // 70000 to 1.
        holders[0].SetOn(false);
        EXPECT_FALSE(holders[0].IsOn());
    }

    CMdfTagList list = Tags("<pa1n0001><cz1l1>");
    {
        std::vector<CMdfTagList> holders(70000, list);
        list = CMdfTagList();
        holders.resize(1);
        EXPECT_EQ(holders[0].Count(), 2);
        EXPECT_EQ(Str(holders[0].GetText()), "<pa1n0001><cz1l1>");
    }
}

TEST(MdfTagList, CodeNumbersOfGroupsAndLetters) {
    struct Case {
        char group, code;
        std::uint16_t index;
        bool invalid;
    };
    // Each group takes 52 numbers, A to Z before a to z, in the group order p, d, s, c, e. So
    // 'd','x' is 52 + 26 + 23 = 101 and 'c','z' is 156 + 26 + 25 = 207. An invalid pair also
    // answers 0, the number of 'p','A', and only the message tells the two apart.
    const Case cases[] = {
        {'p', 'A', 0, false},   {'p', 'a', 26, false},  {'d', 'x', 101, false},
        {'d', 'a', 78, false},  {'c', 'z', 207, false}, {'e', 'A', 208, false},
        {'e', 'z', 259, false}, {'s', 'Z', 129, false}, {'x', 'a', 0, true},
        {'c', '1', 0, true},
    };
    for (const Case& c : cases) {
        // The extra parentheses keep the comma inside the braces from splitting the macro argument
        // in two.
        SCOPED_TRACE((std::string{c.group, c.code}));
        // A new capture for each case clears the messages of the case before, so the size checked
        // below counts this call alone.
        CMessageCapture capture;
        EXPECT_EQ(CMdfTagList::FindIndex(c.group, c.code), c.index);
        if (c.invalid) {
            ASSERT_EQ(capture.Messages().size(), 1u);
            EXPECT_EQ(capture.Messages()[0],
                      std::string("Invalid format code: <") + c.group + c.code + "...>");
        } else {
            EXPECT_TRUE(capture.Messages().empty());
        }
    }
}

TEST(MdfTagList, ParseKeepsTagsAndStopsAtText) {
    // Parsing ends at the first character outside a tag, so "<cc1l1>" is never reached, and the
    // answer is still true.
    const CMdfTagList list = Tags("<ca1l1><cb1l0>plain text<cc1l1>");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(Str(list.GetText()), "<ca1l1><cb1l0>");
    EXPECT_EQ(Tags("<ca1l1><cb1").Count(), 1);
    EXPECT_EQ(Tags("").Count(), 0);
    // A piece that does not parse completely is kept as far as it was read.
    EXPECT_EQ(Str(Tags("<pa1n12><pb1>").GetText()), "<pa1><pb1>");
}

// A part that is not a whole tag is kept as far as it reads, and the
// answer says so.
TEST(MdfTagList, APartThatIsNotAWholeTagIsKeptAndAnswered) {
    struct Case {
        const char* text;
        bool whole;
        const char* kept;
    };
    // An unclosed piece at the end is left out and does not spoil the answer. A closed tag with an
    // unreadable value is different: "<cb1z9>" is kept as "<cb1>", the tags after it are still
    // read, and the answer becomes false.
    const Case cases[] = {
        {"<ca1l1><cb1l0>", true, "<ca1l1><cb1l0>"},
        {"<ca1l1><cb1", true, "<ca1l1>"},
        {"<ca1l1><cb1z9><cc1l1>", false, "<ca1l1><cb1><cc1l1>"},
    };
    for (const Case& c : cases) {
        CMdfTagList list;
        EXPECT_EQ(list.ParseText(CStringDyn(c.text)), c.whole) << c.text;
        EXPECT_EQ(Str(list.GetText()), c.kept) << c.text;
    }
}

TEST(MdfTagList, EditingOperations) {
    struct Case {
        const char* name;
        const char* start;
        const char* other;
        void (*op)(CMdfTagList&, const CMdfTagList&);
        const char* result;
    };
    // Set drops the tags of the same code and appends the new one, which moves the code to the
    // end. If the list already holds an equal tag it stays as it was: "<ca0l0>" equals "<ca1l0>"
    // because the digit is ignored, so the old digit remains. Difference compares values too, so
    // cg 4096 survives against cg 4097, and tags found only in the other list are not added.
    const Case cases[] = {
        {"Set replaces every tag of the code", "<ca1l0><cb1l1><ca1l1>", "<ca1l1>",
         [](CMdfTagList& l, const CMdfTagList& o) { l.Set(o.GetAt(0)); }, "<cb1l1><ca1l1>"},
        {"Set of an equal tag changes nothing", "<ca1l0><cb1l1>", "<ca0l0>",
         [](CMdfTagList& l, const CMdfTagList& o) { l.Set(o.GetAt(0)); }, "<ca1l0><cb1l1>"},
        {"Set appends a missing code", "<ca1l0>", "<cg1n4096>",
         [](CMdfTagList& l, const CMdfTagList& o) { l.Set(o.GetAt(0)); }, "<ca1l0><cg1n4096>"},
        {"Override", "<ca1l0><cb1l0>", "<cb1l1><cg1n4096>",
         [](CMdfTagList& l, const CMdfTagList& o) { l.Override(o); }, "<ca1l0><cb1l1><cg1n4096>"},
        {"AddMissing", "<cb1l1>", "<ca1l0><cb1l0><cg1n4096>",
         [](CMdfTagList& l, const CMdfTagList& o) { l.AddMissing(o); }, "<cb1l1><ca1l0><cg1n4096>"},
        {"Difference", "<ca1l1><cb1l0><cg1n4096>", "<cb1l0><cg1n4097>",
         [](CMdfTagList& l, const CMdfTagList& o) { l.Difference(o); }, "<ca1l1><cg1n4096>"},
        {"Difference with an empty list", "<ca1l1>", "",
         [](CMdfTagList& l, const CMdfTagList& o) { l.Difference(o); }, "<ca1l1>"},
        {"AppendAll keeps duplicates", "<ca1l1>", "<ca1l1>",
         [](CMdfTagList& l, const CMdfTagList& o) { l.AppendAll(o); }, "<ca1l1><ca1l1>"},
        {"RemoveCode", "<ca1l1><cb1l0><ca1l0>", "",
         [](CMdfTagList& l, const CMdfTagList&) { l.RemoveCode('c', 'a'); }, "<cb1l0>"},
        {"RemoveAt", "<ca1l1><cb1l0>", "",
         [](CMdfTagList& l, const CMdfTagList&) { l.RemoveAt(0); }, "<cb1l0>"},
        {"SetAt past the end grows the list", "<ca1l1>", "<cb1l0>",
         [](CMdfTagList& l, const CMdfTagList& o) { l.SetAt(2, o.GetAt(0)); }, "<ca1l1><cb1l0>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMdfTagList list = Tags(c.start);
        // The copy shares its data with the list until the operation runs, so an operation that
        // edits in place without unsharing shows up here.
        const CMdfTagList before = list; // a shared copy that must not change
        c.op(list, Tags(c.other));
        EXPECT_EQ(Str(list.GetText()), c.result);
        EXPECT_EQ(Str(before.GetText()), c.start);
    }
    // SetAt at index 2 of a one-tag list leaves an empty tag at index 1. That tag writes no text,
    // so the table above cannot show it and the count has to.
    CMdfTagList grown = Tags("<ca1l1>");
    grown.SetAt(2, CMdfTag("cb1"));
    EXPECT_EQ(grown.Count(), 3);
}

TEST(MdfTagList, FindAndFilter) {
    const CMdfTagList list = Tags("<pa1n1024><ca1l1><cg1n4096><ca1l0>");
    EXPECT_EQ(list.Find('c', 'a').GetValue(0).GetInt(), 1); // the first one
    EXPECT_TRUE(list.Find('c', 'b').IsEmpty());
    CMdfTagList characters;
    // Filtering keeps the order and the repeated "ca" tags; only tags of other groups are left
    // out.
    list.FilterGroup('c', characters);
    EXPECT_EQ(Str(characters.GetText()), "<ca1l1><cg1n4096><ca1l0>");
}

TEST(MdfTagList, EqualityIgnoresOrderAndRepeats) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"<ca1l1><cb1l0>", "<cb1l0><ca1l1>", true},
        {"<ca1l1><ca1l0>", "<ca1l1>", true}, // only the first tag of a code counts
        {"<ca1l1>", "<ca1l0>", false},
        {"<ca1l1>", "<ca1l1><cb1l0>", false},
        {"", "", true},
        {"<ca1l1>", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // Asked in both directions, because a comparison that only looks up its own tags in the
        // other list would miss a tag that only the other list has.
        EXPECT_EQ(Tags(c.a).Equals(Tags(c.b)), c.equal);
        EXPECT_EQ(Tags(c.b).Equals(Tags(c.a)), c.equal);
    }
    EXPECT_TRUE(CMdfTagList().Equals(CMdfTagList()));
}

// Name and number are what these tests vary; the other two texts stay empty so that they never
// make two fonts differ.
CMdfFont Font(const char* name, std::int32_t number = 24) {
    return CMdfFont(CStringDyn(name), CStringDyn(""), number, CStringDyn(""));
}

TEST(MdfFontTable, NumbersAndOrder) {
    CMdfFontTable fonts;
    // Numbers start at 4096 and go up by one for each new font, while positions run the other way:
    // index 0 is the newest font and index 2, used for FontTag below, the oldest.
    EXPECT_EQ(fonts.FindOrAdd(Font("Arial", 20)), 4096);
    EXPECT_EQ(fonts.FindOrAdd(Font("Courier")), 4097);
    EXPECT_EQ(fonts.FindOrAdd(Font("Arial", 20)), 4096);
    EXPECT_EQ(fonts.FindOrAdd(Font("Arial", 24)), 4098); // another size is another font
    EXPECT_EQ(fonts.Count(), 3);
    EXPECT_EQ(Str(fonts.Get(0).m_name), "Arial"); // the font added last
    EXPECT_EQ(fonts.Get(0).m_number, 24);
    EXPECT_EQ(Str(fonts.GetByNumber(4097).m_name), "Courier");
    EXPECT_EQ(fonts.GetByNumber(1).m_number, 24); // a default font for an unknown number
    EXPECT_EQ(Str(fonts.FontTag(2).GetText()), "<dh0n4096s\"Arial\"s\"\"n0020s\"\">");
    EXPECT_TRUE(fonts.FontTag(3).IsEmpty());

    // Set with an unknown number adds a font under that number, and numbering goes on after it, at
    // 5001. Set with a known number replaces the font in place, so the count is 3 + 2 = 5.
    fonts.Set(5000, Font("Symbol"));
    EXPECT_EQ(fonts.FindOrAdd(Font("Wingdings")), 5001);
    fonts.Set(4097, Font("Courier New"));
    EXPECT_EQ(fonts.Count(), 5);
    EXPECT_EQ(Str(fonts.GetByNumber(4097).m_name), "Courier New");
    fonts.SetTexts(4097, CStringDyn("Mono"), CStringDyn("modern"));
    EXPECT_EQ(Str(fonts.GetByNumber(4097).m_second), "modern");
    // Unlike Set, SetTexts adds nothing for a number that the table does not have.
    fonts.SetTexts(1, CStringDyn("Nothing"), CStringDyn(""));
    EXPECT_EQ(fonts.Count(), 5);
    fonts.Clear();
    EXPECT_EQ(fonts.Count(), 0);
}

// A style table built from definitions as a file holds them.
CMdfStyleTable Styles(std::initializer_list<const char*> definitions) {
    CMdfStyleTable table;
    // Definitions are read in the order given, and a style may name a base that is only read
    // later, as the cycle cases below do.
    for (const char* d : definitions)
        EXPECT_TRUE(table.ReadDefinition(Tags(d)));
    return table;
}

TEST(MdfStyleTable, ResolveWalksTheBasedOnChain) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> definitions;
        std::uint16_t number;
        int mode;
        const char* resolved;
    };
    // In a "de" tag the first number is the style's own and the second the one it is based on. For
    // 1026 in mode 0, Sub gives cb, Heading adds ca and ck, and Normal adds only cg because ca is
    // already there. Mode 1 starts from the ancestor instead and sets the nearer tags over it, so
    // a replaced ca moves behind cg. A style based on itself, on a missing style or on one already
    // visited ends the walk.
    const Case cases[] = {
        {"based on itself",
         {"<de0n1024n1024n0000s\"Normal\"l1><ca1l0><cg1n4096><df0>"},
         1024,
         0,
         "<ca1l0><cg1n4096>"},
        {"based on a missing style",
         {"<de0n1030n1200n0000s\"Lost\"l0><cb1l1><df0>"},
         1030,
         0,
         "<cb1l1>"},
        {"mode 0: the nearer style wins, ancestors' extra tags follow",
         {"<de0n1024n1024n0000s\"Normal\"l1><ca1l0><cg1n4096><df0>",
          "<de0n1025n1024n0000s\"Heading\"l0><ca1l1><ck1n0001n0000><df0>",
          "<de0n1026n1025n0000s\"Sub\"l0><cb1l1><df0>"},
         1026,
         0,
         "<cb1l1><ca1l1><ck1n0001n0000><cg1n4096>"},
        {"mode 1: the nearer style is applied over the ancestor",
         {"<de0n1024n1024n0000s\"Normal\"l1><ca1l0><cg1n4096><df0>",
          "<de0n1025n1024n0000s\"Heading\"l0><ca1l1><ck1n0001n0000><df0>"},
         1025,
         1,
         "<cg1n4096><ca1l1><ck1n0001n0000>"},
        {"a cycle of based-on numbers ends at a style already visited",
         {"<de0n1024n1025n0000s\"A\"l0><ca1l1><df0>", "<de0n1025n1026n0000s\"B\"l0><cb1l1><df0>",
          "<de0n1026n1024n0000s\"C\"l0><cc1l1><ca1l0><df0>"},
         1024,
         0,
         "<ca1l1><cb1l1><cc1l1>"},
        {"a cycle in mode 1",
         {"<de0n1024n1025n0000s\"A\"l0><ca1l1><df0>",
          "<de0n1025n1024n0000s\"B\"l0><ca1l0><cb1l1><df0>"},
         1024,
         1,
         "<cb1l1><ca1l1>"},
        {"unknown number", {"<de0n1024n1024n0000s\"Normal\"l1><ca1l0><df0>"}, 2000, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMdfStyleTable table = Styles(c.definitions);
        EXPECT_EQ(Str(table.Resolve(c.number, c.mode).GetText()), c.resolved);
        // The second answer comes from the cache and is the same.
        EXPECT_EQ(Str(table.Resolve(c.number, c.mode).GetText()), c.resolved);
    }
}

TEST(MdfStyleTable, ReadAndWriteDefinitions) {
    CMdfStyleTable table = Styles({"<de0n1100n1100n0002s\"Quote\"l1><cb1l1><df1>"});
    ASSERT_EQ(table.Count(), 1);
    const CMdfStyleRef style = table.GetStyle(0);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->m_number, 1100);
    EXPECT_EQ(style->m_category, 2);
    EXPECT_EQ(style->m_base, 1);
    EXPECT_EQ(Str(style->m_name), "Quote");
    // The next free number follows the one just read, so a style added later cannot take the
    // number of one from the file.
    EXPECT_EQ(table.NextNumber(), 1101);
    EXPECT_EQ(table.Category(1100), 2);
    // An unknown style number answers category 0, the same as a style that really is in category
    // 0.
    EXPECT_EQ(table.Category(7), 0);
    EXPECT_EQ(table.FindIndex(1100), 0);
    EXPECT_EQ(table.FindIndex(7), CMdfStyleTable::kNotFound);
    EXPECT_FALSE(table.GetStyle(1));
    // "df" with either digit ends a definition and is not part of the style.
    EXPECT_EQ(Str(table.WriteDefinition(*style)), "<de0n1100n1100n0002s\"Quote\"l1><cb1l1><df0>");
    // A list that does not begin with "de" is refused and leaves the table as it was.
    EXPECT_FALSE(table.ReadDefinition(Tags("<pa1n1024><df0>")));
    EXPECT_EQ(table.Count(), 1);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.NextNumber(), 1024);
}

TEST(MdfStyleTable, FindOrAddReusesOrBasesNewStyles) {
    CMdfStyleTable table;
    // A root style gets the first number, 1024, and is based on itself, which is how the chain
    // ends.
    table.AddRoot(CStringDyn("Normal"), 0, Tags("<ca1l0><cg1n4096>"));
    EXPECT_EQ(table.GetStyle(0)->m_number, 1024);
    EXPECT_EQ(table.GetStyle(0)->m_basedOn, 1024);

    // Equal to the resolved tags of an existing style: that style, nothing added.
    EXPECT_EQ(table.FindOrAdd(CStringDyn("x"), 0, Tags("<cg1n4096><ca1l0>")), 1024);
    EXPECT_EQ(table.Count(), 1);

    // Different: a new style based on the base style, holding only the difference.
    EXPECT_EQ(table.FindOrAdd(CStringDyn("Bold"), 0, Tags("<ca1l1><cg1n4096>")), 1025);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.GetStyle(1)->m_basedOn, 1024);
    EXPECT_EQ(Str(table.GetStyle(1)->m_tags.GetText()), "<ca1l1>");
    EXPECT_EQ(Str(table.Resolve(1025, 0).GetText()), "<ca1l1><cg1n4096>");
    // The match is made on resolved tags. Style 1025 stores only "<ca1l1>" but resolves to both
    // tags, so the second request finds it instead of adding a copy.
    EXPECT_EQ(table.FindOrAdd(CStringDyn("Bold"), 0, Tags("<ca1l1><cg1n4096>")), 1025);

    // Another category without a base style: a style of its own.
    EXPECT_EQ(table.FindOrAdd(CStringDyn("Cell"), 3, Tags("<ca1l1>")), 1026);
    EXPECT_EQ(table.GetStyle(2)->m_basedOn, 1026);
    EXPECT_EQ(table.GetStyle(2)->m_base, 0);
}

} // namespace
