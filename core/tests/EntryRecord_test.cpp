/*
 * Checks records that share a counted body between handles and copy it when one of them changes
 * it. Copying a handle, an array or a set of records raises the count of the body, while Edit and
 * the setters first clone a body that has other holders. The tests follow the count and the body
 * pointer to tell sharing from cloning. Failed allocations must leave a handle on its old body.
 * The dictionary info arrays are checked for the empty items they give out of range.
 */
#include "core/DictInfo.h"
#include "core/EntryRecord.h"
#include "core/AllocFault.h"
#include "core/Status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Built from data and length, so a NUL inside the text would not cut the comparison short.
std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

// Edit on an empty handle makes the body. The raw pointer may be written through here because r is
// its sole holder.
CEntryRecord Record(const char* root) {
    CEntryRecord r;
    CEntryRecordBody* b = r.Edit();
    b->root = root;
    b->attrs = CNamedAttrList(CStringDyn("+TPofS=3"));
    b->value = 42;
    return r;
}

TEST(DictInfoTest, OutOfRangeGivesEmptyItems) {
    CIntPairArray pairs;
    pairs.Add({1000, 1001});
    EXPECT_EQ(pairs.GetAt(0).second, 1001);
    EXPECT_EQ(pairs.GetAt(1).first, 0);
    EXPECT_EQ(pairs.GetAt(1).second, 0);
    EXPECT_EQ(EmptyIntPairArray().GetCount(), 0u);

    CDictInfoArray infos;
    // The constructor does not take the bytes in field order: the arguments 2, 3, 1, 4 go to
    // byte2, byte3, byte1 and byte4.
    infos.Add(TDictInfo("General", "file text", 1000, 1003, 2, 3, 1, 4));
    const TDictInfo& d = infos.GetAt(0);
    EXPECT_EQ(S(d.text1), "General");
    EXPECT_EQ(S(d.text2), "file text");
    EXPECT_EQ(d.target, 1003);
    EXPECT_EQ(d.byte1, 1);
    EXPECT_EQ(d.byte2, 2);
    EXPECT_EQ(d.byte3, 3);
    EXPECT_EQ(d.byte4, 4);
    // An index past the end gives an item with empty texts and zero numbers, so callers may read
    // its fields without a check.
    const TDictInfo& none = infos.GetAt(7);
    EXPECT_EQ(none.text1.Length() + none.text2.Length(), 0);
    EXPECT_EQ(none.source + none.target + none.byte1 + none.byte4, 0);
}

// A record shared by more handles than 16 bits count stays alive until the
// last handle lets go.
TEST(EntryRecordTest, CountsBeyondSixteenBits) {
    // With 70000 copies and the first handle the count is 70001. Sixteen bits would hold 70001 -
    // 65536 = 4465, and the body would be freed while handles still pointed to it.
    CEntryRecord first = Record("walk");
    {
        std::vector<CEntryRecord> holders(70000, first);
        EXPECT_EQ(first.RefCount(), 70001u);
        // Assigning an empty handle gives up one hold, and the resize gives up 69999 more, which
        // leaves holders[0] alone with the body.
        first = CEntryRecord();
        holders.resize(1);
        EXPECT_EQ(holders[0].RefCount(), 1u);
        const CEntryRecordBody* body = holders[0].Body();
        EXPECT_EQ(holders[0].Edit(), body); // no other holder: changed in place
        EXPECT_EQ(S(body->root), "walk");
    }
    EXPECT_EQ(first.Body(), nullptr);
}

TEST(EntryRecordTest, BodiesAreSharedAndClonedOnChange) {
    CEntryRecord a = Record("walk");
    CEntryRecord b = a;
    EXPECT_EQ(a.RefCount(), 2u);
    // The clone takes over the attributes and the value, and b leaves the old body, so the count
    // of a falls from 2 to 1.
    b.Edit()->root = "run"; // the shared body is cloned first
    EXPECT_EQ(S(a.Body()->root), "walk");
    EXPECT_EQ(S(b.Body()->root), "run");
    EXPECT_EQ(a.RefCount(), 1u);
    EXPECT_EQ(S(b.Body()->attrs.ToText()), "+TPofS=3");
    EXPECT_EQ(b.Body()->value, 42);

    // Clear puts the body back to its starting state, in which marker is '*' and not zero.
    b.Edit()->Clear();
    EXPECT_EQ(b.Body()->marker, '*');
    EXPECT_EQ(b.Body()->root.Length(), 0);
    EXPECT_EQ(b.Body()->attrs.GetCount(), 0u);
    EXPECT_EQ(b.Body()->value, 0);

    // A clone starts with a count of 0 because no handle holds it yet, so the test has to delete
    // it itself.
    CEntryRecordBody* clone = a.Body()->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->refs, 0);
    EXPECT_EQ(S(clone->root), "walk");
    delete clone;
    EXPECT_EQ(CEntryRecord::Empty().Body(), nullptr);
}

TEST(EntryRecordTest, FieldCopiesAndTheirDefaults) {
    CEntryRecord r = Record("walk");
    // The pointer stays good for the writes below because no other handle takes a share of the
    // body in between.
    CEntryRecordBody* b = r.Edit();
    b->inflection = "caminar";
    b->extra = "x";
    b->note = "walk %1";
    b->fileText = "f";
    // Text1 to Text4 read inflection, extra, note and fileText, in that order.
    EXPECT_EQ(S(r.Text1()), "caminar");
    EXPECT_EQ(S(r.Text2()), "x");
    EXPECT_EQ(S(r.Text3()), "walk %1");
    EXPECT_EQ(S(r.Text4()), "f");
    EXPECT_EQ(S(r.Attributes().ToText()), "+TPofS=3");
    // The copies are the caller's: changing one leaves the record alone.
    CNamedAttrList attributes = r.Attributes();
    attributes.RemoveAll();
    EXPECT_EQ(r.Body()->attrs.GetCount(), 1u);

    // An empty handle has no body to read from, so the getters must answer with empty values of
    // their own.
    const CEntryRecord none;
    for (const CStringDyn& text : {none.Text1(), none.Text2(), none.Text3(), none.Text4()})
        EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(none.Attributes().GetCount(), 0u);
}

TEST(EntryRecordTest, ArraysAndSetsShareRecords) {
    CEntryRecordArray records;
    records.Add(Record("b"));
    records.Add(Record("c"));
    records.InsertAt(0, Record("a"));
    ASSERT_EQ(records.GetCount(), 3u);
    EXPECT_EQ(S(records.GetAt(0).Body()->root), "a");
    EXPECT_EQ(S(records.GetAt(2).Body()->root), "c");
    // Past the end the array gives a handle without a body.
    EXPECT_EQ(records.GetAt(3).Body(), nullptr);

    CEntryRecordSet set(1000, 1001);
    set.records = records;
    CEntryRecordSet copy = set;
    EXPECT_EQ(copy.source, 1000);
    // Copying the array or the set copies handles and not bodies, so the one body of "b" is
    // counted three times.
    EXPECT_EQ(set.records.GetAt(1).RefCount(), 3u); // held by records, set and copy
    copy.records.RemoveAll();
    records.RemoveAll();
    EXPECT_EQ(set.records.GetAt(1).RefCount(), 1u);
    EXPECT_EQ(S(set.records.GetAt(1).Body()->root), "b");
}

} // namespace

namespace {

// What a setter changes, and how to read it back.
struct TSetterCase {
    // Shown in the trace, since the same checks run for several setters and a failure must say
    // which one it was.
    const char* name;
    // Gives false when the memory for the change could not be had.
    bool (CEntryRecord::*set)(const CStringDyn&);
    CStringDyn (CEntryRecord::*get)() const;
};

// The attributes are missing from this table because their setter takes a list and does not fit
// the member pointer type; the tests that need them call it directly.
const TSetterCase kSetters[] = {
    {"word", &CEntryRecord::SetWord, &CEntryRecord::GetWord},
    {"text 1", &CEntryRecord::SetText1, &CEntryRecord::Text1},
    {"text 2", &CEntryRecord::SetText2, &CEntryRecord::Text2},
    {"text 3", &CEntryRecord::SetText3, &CEntryRecord::Text3},
    {"text 4", &CEntryRecord::SetText4, &CEntryRecord::Text4},
};

TEST(EntryRecordTest, ANewBodyIsMadeCleared) {
    CEntryRecord record;
    const CEntryRecordBody* body = record.Edit();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->marker, '*');
    EXPECT_EQ(body->byte1 + body->byte2 + body->value + body->status, 0);
    EXPECT_TRUE(body->root.IsEmpty());
    EXPECT_EQ(body->attrs.GetCount(), 0u);
    // A setter on a handle without a body makes a cleared one too.
    CEntryRecord set;
    // This path never calls Edit from outside, so the setter itself has to see to the body.
    ASSERT_TRUE(set.SetText1("casa"));
    EXPECT_EQ(set.Body()->marker, '*');
}

TEST(EntryRecordTest, SettersChangeOnlyTheirOwnCopy) {
    for (const TSetterCase& c : kSetters) {
        SCOPED_TRACE(c.name);
        CEntryRecord a = Record("walk");
        (void)(a.*c.set)("before");
        // The second handle makes the body shared, so the setter on b has to clone before it
        // writes.
        CEntryRecord b = a;
        ASSERT_TRUE((b.*c.set)("after"));
        EXPECT_EQ(S((a.*c.get)()), "before");
        EXPECT_EQ(S((b.*c.get)()), "after");
        EXPECT_EQ(a.RefCount(), 1u);
        EXPECT_EQ(b.Body()->value, 42); // the rest of the clone is the original's
        // Without a body reading gives an empty text.
        EXPECT_TRUE((CEntryRecord().*c.get)().IsEmpty());
    }
    // The same check by hand for the attributes, whose setter is not in the table.
    CEntryRecord a = Record("walk");
    CEntryRecord b = a;
    ASSERT_TRUE(b.SetAttributes(CNamedAttrList(CStringDyn("+Human"))));
    EXPECT_EQ(S(a.Attributes().ToText()), "+TPofS=3");
    EXPECT_EQ(S(b.Attributes().ToText()), "+Human");
}

TEST(EntryRecordTest, ASetterThatGetsNoMemoryChangesNothing) {
    for (const TSetterCase& c : kSetters) {
        SCOPED_TRACE(c.name);
        CEntryRecord a = Record("walk");
        // Two holders force a clone, and the clone is what cannot be allocated.
        CEntryRecord shared = a;
        qzfault::FailAllocationAt(0, false);
        // The result is kept and the fault cleared before the checks, so that they run with
        // allocation working again.
        const bool done = (shared.*c.set)("changed");
        qzfault::ClearAllocationFault();
        EXPECT_FALSE(done);
        EXPECT_EQ(shared.Status(), qzstatus::kNoMemory);
        // Same pointer as a: the handle stayed on the shared body, and no half-made clone took its
        // place.
        EXPECT_EQ(shared.Body(), a.Body());
        EXPECT_EQ(S((shared.*c.get)()), S((a.*c.get)()));
    }
}

} // namespace
