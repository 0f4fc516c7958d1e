/*
 * Checks how a dictionary set combines its members, using in-memory dictionaries whose entries,
 * errors and edit results the tests set directly. The fixture adds three members at positions 0, 1
 * and 2, and the raw pointers let a test fill or break one member before asking the set. Answers
 * are written as text in which "@n" names the member a reading came from, so one comparison covers
 * content, order and origin. Orders and errors stay in force between steps, so several tests
 * depend on the sequence of their cases.
 */
#include "storage/DictionarySet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/Status.h"
#include "model/LexEntryHandle.h"
#include "storage/TableError.h"
#include "storage/tests/MemoryDictionary.h"

namespace {

using TReading = CMemoryDictionary::TReading;

// Each row is a member position and a flag: 1 lets the member take part, 0 keeps it out. Members
// that a non-empty list does not name take no part either, and the row sequence is the priority.
CIntPairArray Order(std::initializer_list<std::pair<int, int>> rows) {
    CIntPairArray order;
    for (const auto& [position, flag] : rows)
        order.Add(TIntPair{position, flag});
    return order;
}

// Adds a new in-memory dictionary; the set owns it, the pointer stays valid.
CMemoryDictionary* AddMemory(CDictionarySet& set, const char* name, int32_t kind = 3) {
    auto owned = std::make_unique<CMemoryDictionary>();
    CMemoryDictionary* raw = owned.get();
    std::unique_ptr<CDictionaryBase> base = std::move(owned);
    // On refusal the dictionary is still held by the local pointer and dies on return, so null is
    // returned instead of a pointer to a destroyed object.
    return set.Add(base, name, kind) ? raw : nullptr;
}

// A set of three in-memory dictionaries: "GEN" (general), "User.CDI" and
// "Other.CDI" (user dictionaries). Pointers stay valid: the set owns them.
class DictionarySetTest : public ::testing::Test {
protected:
    // The sequence of these calls fixes the positions 0, 1 and 2 that the orders and the "@n" tags
    // in the tests refer to.
    void SetUp() override {
        gen = AddMember("C:\\dicts\\GEN", CDictionarySet::KindGeneral);
        user = AddMember("/home/u/User.CDI", CDictionarySet::KindUser);
        other = AddMember("Other.CDI", CDictionarySet::KindUser);
    }
    CMemoryDictionary* AddMember(const char* name, int32_t kind) {
        CMemoryDictionary* added = AddMemory(set, name, kind);
        EXPECT_NE(added, nullptr);
        return added;
    }
    // The sign and the readings are reported separately because a look-up can return false and
    // still leave readings behind, as "-cat@0;" in the member error test shows.
    std::string Exact(const char* word) {
        CLookupEntryHandle entry(1000, 1001);
        const bool found = set.LookUpExact(word, entry);
        return (found ? "+" : "-") + Readings(entry);
    }
    std::string Nearest(const char* word) {
        CLookupEntryHandle entry(1000, 1001);
        const bool found = set.LookUp(word, entry);
        return (found ? "+" : "-") + Readings(entry);
    }

    CDictionarySet set{1000, 1001};
    CMemoryDictionary* gen = nullptr;
    CMemoryDictionary* user = nullptr;
    CMemoryDictionary* other = nullptr;
};

TEST(DictionarySet, EmptySetAnswersNothing) {
    CDictionarySet set(1000, 1001);
    CLookupEntryHandle entry(1000, 1001);
    // Starts at a value other than 0, so the check below proves that a miss writes the length.
    uint8_t length = 9;
    EXPECT_FALSE(set.LookUpExact("A", entry));
    EXPECT_FALSE(set.LookUp("A", entry));
    EXPECT_FALSE(set.LookUpLongest("A", length, entry));
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(set.StepEntry(1, 0, entry));
    // True with no members, because only a member that lacks an index makes the answer false.
    EXPECT_TRUE(set.HasIndex());
    EXPECT_EQ(set.DictionaryCount(), 0);
    EXPECT_EQ(set.FindDictionary("GEN"), -1);
    EXPECT_EQ(set.MainDictionary(), nullptr);
    EXPECT_FALSE(set.IsWritable());
    EXPECT_FALSE(set.CanCustomize());
    EXPECT_FALSE(set.HasError());
    ASSERT_NE(set.CreateFilter(), nullptr);
}

TEST(DictionarySet, AddRefusesWithoutTakingTheDictionary) {
    CDictionarySet set(1000, 1001);
    std::unique_ptr<CDictionaryBase> absent;
    EXPECT_FALSE(set.Add(absent, "none", 3));

    std::unique_ptr<CDictionaryBase> failing = std::make_unique<CMemoryDictionary>();
    // A dictionary that already carries an error is refused, so a set does not start out with a
    // failing member.
    failing->SetError(7);
    EXPECT_FALSE(set.Add(failing, "bad", 3));
    EXPECT_NE(failing, nullptr); // the caller keeps a refused dictionary

    // The same name is used for each member, which also shows that repeated names are accepted.
    // Success empties the caller's pointer, the sign that ownership has passed to the set.
    for (int i = 0; i < CDictionarySet::MaxMembers; ++i) {
        std::unique_ptr<CDictionaryBase> d = std::make_unique<CMemoryDictionary>();
        ASSERT_TRUE(set.Add(d, "dict", 3)) << i;
        EXPECT_EQ(d, nullptr);
    }
    std::unique_ptr<CDictionaryBase> fiftyFirst = std::make_unique<CMemoryDictionary>();
    EXPECT_FALSE(set.Add(fiftyFirst, "dict", 3));
    EXPECT_NE(fiftyFirst, nullptr);
    EXPECT_EQ(set.DictionaryCount(), 50);
}

TEST_F(DictionarySetTest, MembersByNameAndPosition) {
    EXPECT_EQ(set.DictionaryCount(), 3);
    EXPECT_EQ(set.MainDictionary(), gen);
    // Names are kept without their directory, whether the path used backslashes or slashes:
    // "C:\\dicts\\GEN" becomes "GEN". Positions below 0 or at the count give an empty name instead
    // of failing.
    struct Case {
        int16_t index;
        const char* name;
    } names[] = {{0, "GEN"}, {1, "User.CDI"}, {2, "Other.CDI"}, {3, ""}, {-1, ""}};
    for (const Case& c : names)
        EXPECT_EQ(Text(set.DictionaryName(c.index)), c.name) << c.index;
    // The comparison respects case: "User.CDI" is found at 1 while "user.cdi" gives -1.
    struct Find {
        const char* name;
        int16_t position;
    } finds[] = {{"User.CDI", 1}, {"user.cdi", -1}, {"GEN", 0}, {"GE", -1}, {"Missing", -1}};
    for (const Find& f : finds)
        EXPECT_EQ(set.FindDictionary(f.name), f.position) << f.name;

    // A two-character name is never found, even when a member has it.
    ASSERT_NE(AddMemory(set, "XY"), nullptr);
    EXPECT_EQ(set.FindDictionary("XY"), -1);
}

TEST_F(DictionarySetTest, SetOrderRefusesPositionsThatNameNoMember) {
    gen->Put({"house"});
    user->Put({"house"});
    // The cases run on one set and build on each other: a refused order leaves the last accepted
    // one in force. The row {0, 1} in "at the count" is valid, and alone would give "+house@0;",
    // but the bad row {3, 1} refuses the whole list and the reversed answer stays. A bad position
    // is refused even when its flag is 0.
    struct Case {
        const char* name;
        CIntPairArray order;
        bool accepted;
        const char* lookUp; // LookUpExact of HOUSE afterwards
    } cases[] = {
        {"reversed", Order({{1, 1}, {0, 1}}), true, "+house@1;house@0;"},
        {"at the count", Order({{0, 1}, {3, 1}}), false, "+house@1;house@0;"},
        {"negative", Order({{-1, 1}}), false, "+house@1;house@0;"},
        {"far negative", Order({{-32768, 0}}), false, "+house@1;house@0;"},
        {"one disabled", Order({{0, 0}, {1, 1}}), true, "+house@1;"},
        {"all disabled", Order({{0, 0}, {1, 0}, {2, 0}}), true, "-"},
        {"empty: every enabled member", Order({}), true, "+house@0;house@1;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.SetOrder(c.order), c.accepted) << c.name;
        EXPECT_EQ(Exact("HOUSE"), c.lookUp) << c.name;
    }
    // Without an order list the enabled flags decide.
    user->SetEnabled(false);
    EXPECT_EQ(Exact("HOUSE"), "+house@0;");
}

TEST_F(DictionarySetTest, LookUpExactMergesTaggedReadingsInPriorityOrder) {
    // Both spellings answer to the key BANK, so one member can give several readings, and they
    // keep the sequence in which they were put.
    gen->Put({"bank", 1});
    gen->Put({"Bank", 1});
    user->Put({"bank", 3});
    other->Put({"river", 1});
    struct Case {
        const char* word;
        const char* expected;
    } cases[] = {
        {"BANK", "+bank@0;Bank@0;bank@1;"}, // each reading tagged with its member
        {"RIVER", "+river@2;"},             // only the third member holds it
        {"BANKS", "-"},                     // the nearest entry is no exact answer
    };
    for (const Case& c : cases)
        EXPECT_EQ(Exact(c.word), c.expected) << c.word;
}

TEST_F(DictionarySetTest, MarkedReadingsJoinOnlyWhenTheirRootIsNotThere) {
    // A reading whose text is "@root" stands in for that root's readings: a
    // later member's marked reading is left out once an earlier member gave
    // the root, and kept when no member did.
    gen->Put({"shore", 1});
    user->Put({"shore", 1, "@shore"});
    // This reading is kept for COAST because nobody gave the root "shore" there. It then counts as
    // the root "coast" itself, so the third member's "@coast" reading is left out and only
    // "+coast@1;" remains.
    user->Put({"coast", 1, "@shore"});
    other->Put({"coast", 3, "@coast"});
    other->Put({"sand", 1, "@beach"});
    struct Case {
        const char* word;
        const char* expected;
    } cases[] = {
        {"SHORE", "+shore@0;"},
        {"COAST", "+coast@1;"},
        {"SAND", "+sand@2;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Exact(c.word), c.expected) << c.word;
}

// An error that is not the member's file's (memory here) stops the look-up
// and is the set's.
TEST_F(DictionarySetTest, LookUpExactStopsAtAMemberError) {
    gen->Put({"cat"});
    // Armed for one look-up only, so the member works again once the error has been taken.
    user->FailNextLookUp(qzstatus::kNoMemory);
    EXPECT_EQ(Exact("DOG"), "-");
    EXPECT_TRUE(set.HasError());
    EXPECT_EQ(set.GetError(), qzstatus::kNoMemory);
    // Taking the error clears it in the member as well as in the set; otherwise the same failure
    // would be reported again.
    EXPECT_EQ(set.TakeError(), qzstatus::kNoMemory);
    EXPECT_FALSE(set.HasError());
    EXPECT_FALSE(user->HasError());

    // A member left out of the walk still reports its error.
    ASSERT_TRUE(set.SetOrder(Order({{0, 1}, {2, 0}})));
    other->SetError(12);
    // The first member's reading was already gathered, but the pending error makes the result
    // false. Callers must go by the return value, not by whether the entry holds readings.
    EXPECT_EQ(Exact("CAT"), "-cat@0;");
    EXPECT_EQ(set.TakeError(), 12);
}

TEST_F(DictionarySetTest, ErrorsOfMembersSurfaceAndAreTakenTogether) {
    // The set's own error comes first, then the members in order: 4, 5, 9 reports 4, and 0, 5, 9
    // reports 5. One TakeError clears them together, so the lower ranking errors do not turn up
    // later.
    struct Case {
        int16_t own, first, second;
        int16_t reported;
    } cases[] = {{0, 0, 0, 0}, {0, 5, 0, 5}, {0, 0, 9, 9}, {4, 5, 9, 4}, {0, 5, 9, 5}};
    for (const Case& c : cases) {
        set.SetError(c.own);
        gen->SetError(c.first);
        user->SetError(c.second);
        EXPECT_EQ(set.HasError(), c.reported != 0);
        EXPECT_EQ(set.GetError(), c.reported);
        EXPECT_EQ(set.TakeError(), c.reported);
        EXPECT_FALSE(set.HasError());
        EXPECT_FALSE(gen->HasError());
        EXPECT_FALSE(user->HasError());
    }
}

TEST_F(DictionarySetTest, LookUpTakesTheNearestHeadwords) {
    // Nearness is the number of leading characters shared with the word. For HOUSEX, "home" shares
    // 2 and "house" 5, so only the second member answers. For HOUSES two members share 5 and are
    // merged, while "hose" shares 2 and drops out. With nothing shared, the first member's "zebra"
    // is taken, and the third joins because it has the same headword.
    struct Case {
        const char* name;
        std::vector<const char*> gen, user, other;
        const char* word;
        const char* expected;
    } cases[] = {
        {"longest shared start wins", {"home"}, {"house"}, {}, "HOUSEX", "+house@1;"},
        {"equal starts merge", {"house"}, {"house"}, {"hose"}, "HOUSES", "+house@0;house@1;"},
        {"nothing shared: first member decides",
         {"zebra"},
         {"yak"},
         {"zebra"},
         "AARDVARK",
         "+zebra@0;zebra@2;"},
        {"nothing found", {}, {}, {}, "ANY", "-"},
    };
    for (const Case& c : cases) {
        // A new set for each case keeps the entries of one case out of the next. The lists are
        // added in sequence, so their index is the member position in the expected text.
        CDictionarySet fresh(1000, 1001);
        std::vector<const std::vector<const char*>*> lists = {&c.gen, &c.user, &c.other};
        for (const auto* roots : lists) {
            CMemoryDictionary* d = AddMemory(fresh, "dict");
            ASSERT_NE(d, nullptr);
            for (const char* root : *roots)
                d->Put({root});
        }
        CLookupEntryHandle entry(1000, 1001);
        const bool found = fresh.LookUp(c.word, entry);
        EXPECT_EQ((found ? "+" : "-") + Readings(entry), c.expected) << c.name;
    }
}

TEST_F(DictionarySetTest, LookUpLongestPrefersLengthThenPriority) {
    gen->Put({"ice"});
    user->Put({"ice cream"});
    other->Put({"ice cream"});
    // Length decides before priority: in "ICE CREAM CONE" the 9 characters of "ice cream" beat the
    // 3 of "ice", although "ice" is in the first member. With equal lengths the earlier row of the
    // order wins, and only that member's readings are given, not a merge of both.
    struct Case {
        const char* name;
        CIntPairArray order;
        const char* text;
        bool found;
        uint8_t length;
        const char* readings;
    } cases[] = {
        {"longer member wins", Order({}), "ICE CREAM CONE", true, 9, "ice cream@1;"},
        {"tie: first in order", Order({{2, 1}, {1, 1}, {0, 1}}), "ICE CREAM", true, 9,
         "ice cream@2;"},
        {"short only", Order({}), "ICE AGE", true, 3, "ice@0;"},
        {"nothing starts it", Order({}), "FIRE", false, 0, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(set.SetOrder(c.order));
        CLookupEntryHandle entry(1000, 1001);
        // Starts at a value that no case expects, so a miss has to write 0 itself.
        uint8_t length = 77;
        EXPECT_EQ(set.LookUpLongest(c.text, length, entry), c.found) << c.name;
        EXPECT_EQ(length, c.length) << c.name;
        if (c.found) {
            EXPECT_EQ(Readings(entry), c.readings) << c.name;
        }
    }
}

// A member whose file fails a look-up of any kind (another process holds
// it, it is damaged, it cannot be read) is left out from then on: the
// look-up goes on with the other members and answers no error, the set
// keeps its name and what is wrong for its owner to say once, and only a
// member that was busy is tried again. (The failure used to end the
// look-up as "not found", the other members' readings lost with it.)
TEST_F(DictionarySetTest, AMemberWhoseFileFailsIsLeftOutOfTheLookUps) {
    // Does the work of the fixture's Exact for a given set, since each case below builds its own.
    const auto exactIn = [](CDictionarySet& in, const char* word) {
        CLookupEntryHandle entry(1000, 1001);
        const bool found = in.LookUpExact(word, entry);
        return (found ? "+" : "-") + Readings(entry);
    };
    struct Case {
        const char* what;
        int16_t error;
        // The status kept for the member, which can differ from the error it raised:
        // TBL_NOT_CTREE_FILE is kept as TBL_CORRUPT_FILE, and the bare number 135 as
        // TBL_READ_ERROR. The other errors here are kept as they are.
        int16_t leftOut;
        // Returns true when the set answers as the general dictionary would alone. The cases use
        // different look-ups, so that exact, nearest, longest and Contains each meet a failing
        // file.
        std::function<bool(CDictionarySet&)> answers; // as without the member
    };
    const auto exact = [&](CDictionarySet& in) { return exactIn(in, "CAT") == "+cat@0;"; };
    const auto nearest = [](CDictionarySet& in) {
        CLookupEntryHandle entry(1000, 1001);
        return in.LookUp("CAT", entry) && Readings(entry) == "cat@0;";
    };
    // Contains stops at the first member that has the key: one none has.
    const auto contains = [](CDictionarySet& in) { return !in.Contains("BIRD"); };
    const auto longest = [](CDictionarySet& in) {
        CLookupEntryHandle entry(1000, 1001);
        uint8_t length = 0;
        return in.LookUpLongest("CAT", length, entry) && length == 3;
    };
    const Case cases[] = {
        {"busy", TBL_DATA_ALREADY_LOCKED, TBL_DATA_ALREADY_LOCKED, exact},
        {"damaged", TBL_CORRUPT_FILE, TBL_CORRUPT_FILE, nearest},
        {"not of the store", TBL_NOT_CTREE_FILE, TBL_CORRUPT_FILE, contains},
        {"unreadable", TBL_READ_ERROR, TBL_READ_ERROR, longest},
        {"the store's own number", 135, TBL_READ_ERROR, exact},
        {"a full disk", TBL_DISK_FULL, TBL_DISK_FULL, exact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDictionarySet fresh(1000, 1001);
        CMemoryDictionary* general = AddMemory(fresh, "C:\\dicts\\GEN", CDictionarySet::KindGeneral);
        CMemoryDictionary* mine = AddMemory(fresh, "/home/u/User.CDI", CDictionarySet::KindUser);
        ASSERT_TRUE(general != nullptr && mine != nullptr);
        general->Put({"cat"});
        mine->Put({"dog"});
        // Only the next look-up fails; after that the member would answer again. A later miss for
        // DOG therefore comes from the set leaving it out, not from the member.
        mine->FailNextLookUp(c.error);
        EXPECT_TRUE(c.answers(fresh));
        EXPECT_FALSE(fresh.HasError());
        EXPECT_EQ(fresh.LeftOutStatus(1), c.leftOut);
        // Taking the list empties it but does not bring the member back, so the owner can report
        // once while the member stays out.
        const std::vector<CDictionarySet::TLeftOut> out = fresh.TakeLeftOut();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].position, 1);
        EXPECT_EQ(Text(out[0].name), "User.CDI");
        EXPECT_EQ(out[0].status, c.leftOut);
        EXPECT_TRUE(fresh.TakeLeftOut().empty()) << "said once";
        // Left out: its entries are not found, and it is not asked again.
        EXPECT_EQ(exactIn(fresh, "DOG"), "-");
        EXPECT_TRUE(fresh.TakeLeftOut().empty());
        // Only a member another process held comes back, once its file reads.
        const bool busy = c.leftOut == TBL_DATA_ALREADY_LOCKED;
        // TryAgain succeeds only for the busy case, and DOG is then found at position 1 again. The
        // other statuses are final for this set: the call returns false and the member is still
        // not asked.
        EXPECT_EQ(fresh.TryAgain(1), busy);
        EXPECT_EQ(exactIn(fresh, "DOG"), busy ? "+dog@1;" : "-");
        EXPECT_FALSE(fresh.HasError());
    }
    // A busy member that is still busy stays out.
    user->FailNextLookUp(TBL_DATA_ALREADY_LOCKED);
    // No member holds CAT, so the search goes past the first one and meets the failure. The second
    // failure is armed for the retry itself, which must then leave the status unchanged.
    EXPECT_FALSE(set.Contains("CAT"));
    user->FailNextLookUp(TBL_DATA_ALREADY_LOCKED);
    EXPECT_FALSE(set.TryAgain(1));
    EXPECT_EQ(set.LeftOutStatus(1), TBL_DATA_ALREADY_LOCKED);
    EXPECT_FALSE(set.HasError());
}

TEST_F(DictionarySetTest, QueryIndexJoinsTheMembersItems) {
    gen->PutIndex("WENT", "go", 3);
    other->PutIndex("WENT", "wend", 4);
    CTaggedTextArray items;
    EXPECT_TRUE(set.QueryIndex("WENT", items));
    // Items are joined in member order, "go" from position 0 and then "wend" from position 2; the
    // member between them has none and is passed over.
    ASSERT_EQ(items.GetCount(), 2u);
    EXPECT_EQ(Text(items.GetAt(0).text), "go");
    EXPECT_EQ(Text(items.GetAt(1).text), "wend");

    CTaggedTextArray none;
    EXPECT_FALSE(set.QueryIndex("NONE", none));

    // Being out of memory is not a fault of the member's file, so the member is not left out. The
    // whole query fails, although the first member has an item for WENT.
    user->FailNextLookUp(qzstatus::kNoMemory);
    CTaggedTextArray failed;
    EXPECT_FALSE(set.QueryIndex("WENT", failed));
    EXPECT_EQ(set.TakeError(), qzstatus::kNoMemory);

    EXPECT_TRUE(set.HasIndex());
    // One member without an index is enough to make the set answer false, as long as that member
    // takes part.
    other->SetHasIndex(false);
    EXPECT_FALSE(set.HasIndex());
    ASSERT_TRUE(set.SetOrder(Order({{0, 1}, {1, 1}})));
    EXPECT_TRUE(set.HasIndex()); // the member without index takes no part
}

TEST_F(DictionarySetTest, HeadwordsAndKeysAcrossMembers) {
    gen->Put({"apple"});
    gen->Put({"cherry"});
    user->Put({"banana"});
    user->PutIndex("BLUE", "blue", 1);
    // Headwords of the members form one sorted sequence: APPLE, BANANA from the second member,
    // CHERRY. BLUE exists only as an index key, so the step from BANANA goes straight to CHERRY.
    // Both ends give an empty text.
    struct Case {
        const char* word;
        const char* next;
        const char* previous;
    } cases[] = {
        {"APPLE", "BANANA", ""},
        {"BANANA", "CHERRY", "APPLE"},
        {"CHERRY", "", "BANANA"},
        {"AARDVARK", "APPLE", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(set.NextHeadword(c.word)), c.next) << c.word;
        EXPECT_EQ(Text(set.PreviousHeadword(c.word)), c.previous) << c.word;
    }
    // Keys run over headwords and index forms together, so BLUE now follows BANANA. The flag is 1
    // for a headword and 0 for a key found only in the index; it does not tell which member has
    // it, as BANANA gives 1 from the second. SeekKey takes the key itself or the nearest one
    // before it, so BB gives BANANA.
    struct KeyCase {
        const char* word;
        const char* seek;
        uint8_t seekInMain;
        const char* next;
        uint8_t nextInMain;
    } keys[] = {
        {"BANANA", "BANANA", 1, "BLUE", 0},
        {"BLUE", "BLUE", 0, "CHERRY", 1},
        {"BB", "BANANA", 1, "BLUE", 0},
        {"A", "APPLE", 1, "APPLE", 1}, // nothing before: the next key
    };
    for (const KeyCase& k : keys) {
        uint8_t inMain = 9;
        EXPECT_EQ(Text(set.SeekKey(k.word, inMain)), k.seek) << k.word;
        EXPECT_EQ(inMain, k.seekInMain) << k.word;
        EXPECT_EQ(Text(set.NextKey(k.word, inMain)), k.next) << k.word;
        EXPECT_EQ(inMain, k.nextInMain) << k.word;
    }
    uint8_t inMain = 9;
    EXPECT_FALSE(set.FindKey("ZZZ", inMain));
    EXPECT_TRUE(set.Contains("BANANA"));
    // With only the first member in the order, BANANA is gone from Contains as well as from the
    // headword sequence.
    ASSERT_TRUE(set.SetOrder(Order({{0, 1}})));
    EXPECT_FALSE(set.Contains("BANANA"));
    EXPECT_EQ(Text(set.NextHeadword("APPLE")), "CHERRY");
}

TEST_F(DictionarySetTest, EditorOperationsReachTheMemberAtTheirPosition) {
    user->Put({"etc."});
    CEntryRecordSet records(9, 10);
    EXPECT_TRUE(set.HasHeadword(1, "ETC."));
    // The call goes to the member at position 2 alone, and the position is passed on with it, as
    // the log text shows. The other two logs prove that the edit did not reach them.
    EXPECT_EQ(set.AddEntryRecords(2, "ABBR.", &records, nullptr), 0);
    EXPECT_EQ(other->log.back(), "AddEntryRecords 2 ABBR.");
    EXPECT_EQ(user->log.back(), "HasHeadword 1 ETC.");
    EXPECT_TRUE(gen->log.empty());
    // A successful edit refreshes the merged abbreviations.
    EXPECT_TRUE(set.Abbreviations().Contains("ABBR."));

    // The member's status is handed back unchanged, so the caller sees 29 and not a general
    // failure.
    other->SetEditStatus(29);
    EXPECT_EQ(set.DeleteEntryRecord(2, "ABBR.", nullptr), 29);
    // Valid positions run from 0 to the count less one; 3 is the first one past the end. Each
    // operation refuses in its own way: false, DICT_NOT_SUPPORTED, 0, an empty text or no records.
    for (int16_t index : {-1, 3, 200}) {
        EXPECT_FALSE(set.HasHeadword(index, "ETC.")) << index;
        EXPECT_EQ(set.AddEntryRecords(index, "X", &records, nullptr), DICT_NOT_SUPPORTED);
        EXPECT_EQ(set.ReleaseHeadword(index, "X"), 0);
        EXPECT_TRUE(set.NextHeadwordIn(index, "X").IsEmpty());
        EXPECT_EQ(set.GetEntryRecords(index, "X").records.GetCount(), 0u);
    }
}

TEST_F(DictionarySetTest, AbbreviationsOfTheMembersInOrder) {
    // These words are put in after the members joined the set, so the SetOrder call below is what
    // makes the set gather them.
    gen->PutAbbreviation("E.G.");
    user->PutAbbreviation("I.E.");
    // Added members bring their abbreviations along.
    CDictionarySet fresh(1000, 1001);
    auto owned = std::make_unique<CMemoryDictionary>();
    owned->PutAbbreviation("MR.");
    std::unique_ptr<CDictionaryBase> base = std::move(owned);
    ASSERT_TRUE(fresh.Add(base, "A", 3));
    EXPECT_TRUE(fresh.Abbreviations().Contains("MR."));

    ASSERT_TRUE(set.SetOrder(Order({})));
    EXPECT_TRUE(set.Abbreviations().Contains("E.G."));
    EXPECT_TRUE(set.Abbreviations().Contains("I.E."));
    // The list is built anew from the members taking part, not just added to, so E.G. disappears
    // with the first member.
    ASSERT_TRUE(set.SetOrder(Order({{1, 1}, {0, 0}})));
    EXPECT_FALSE(set.Abbreviations().Contains("E.G."));
    EXPECT_TRUE(set.Abbreviations().Contains("I.E."));
}

// Members whose abbreviations are longer than one text can hold (a combined
// dictionary's union of two member sets can be) give the set every one of
// them, when added and when the order is rebuilt.
TEST_F(DictionarySetTest, AbbreviationsBeyondOneTextsLength) {
    // 8 characters each with the separator: one member's words alone are
    // longer than one text can hold.
    constexpr int kPerMember = 9000;
    const auto word = [](char prefix, int i) {
        char text[16];
        // Fixed width keeps each word at 7 characters, such as "A00042.", and the prefix keeps the
        // words of the two members apart.
        std::snprintf(text, sizeof text, "%c%05d.", prefix, i);
        return std::string(text);
    };
    CDictionarySet fresh(1000, 1001);
    for (char prefix : {'A', 'B'}) {
        CMemoryDictionary* member = prefix == 'A' ? gen : user;
        auto owned = std::make_unique<CMemoryDictionary>();
        for (int i = 0; i < kPerMember; ++i) {
            // The same words take both routes into a set: the new dictionary brings them along in
            // Add, while the fixture's member already belongs to its set, which gathers them in
            // SetOrder.
            owned->PutAbbreviation(word(prefix, i));
            member->PutAbbreviation(word(prefix, i));
        }
        std::unique_ptr<CDictionaryBase> base = std::move(owned);
        ASSERT_TRUE(fresh.Add(base, std::string(1, prefix).c_str(), 3));
    }
    ASSERT_TRUE(set.SetOrder(Order({{0, 1}, {1, 1}})));
    for (CDictionarySet* merged : {&fresh, &set}) {
        // No word occurs in both members, so the count must be exactly 18000. The first, middle
        // and last words of each are then checked, because a cut would show at the end of a list.
        EXPECT_EQ(merged->Abbreviations().Words().GetCount(), 2u * kPerMember);
        for (char prefix : {'A', 'B'})
            for (int i : {0, kPerMember / 2, kPerMember - 1})
                EXPECT_TRUE(merged->Abbreviations().Contains(word(prefix, i).c_str()))
                    << word(prefix, i);
    }
}

TEST_F(DictionarySetTest, StepEntryUsesTheFirstMemberOnly) {
    gen->Put({"a"});
    gen->Put({"c"});
    user->Put({"b"});
    CLookupEntryHandle entry(1000, 1001);
    ASSERT_TRUE(set.LookUpExact("A", entry));
    // The step goes from "a" to "c", although "b" in the second member lies between them: stepping
    // does not merge members as NextHeadword does.
    EXPECT_TRUE(set.StepEntry(1, 0, entry));
    EXPECT_EQ(Text(entry.HeadText()), "c");
    // Stepping past the last entry returns false, empties the entry and leaves an error that has
    // to be taken.
    EXPECT_FALSE(set.StepEntry(1, 0, entry));
    EXPECT_EQ(entry.WordCount(), 0);
    EXPECT_EQ(set.TakeError(), 2);
}

TEST_F(DictionarySetTest, InformationAndFilter) {
    CDictInfoArray infos;
    user->SetEnabled(false);
    // Disabled members are included here, so three are reported, whereas IsWritable needs at least
    // one enabled member.
    EXPECT_TRUE(set.CollectInfo(infos));
    EXPECT_EQ(infos.GetCount(), 3u);
    EXPECT_TRUE(set.IsWritable());
    gen->SetEnabled(false);
    other->SetEnabled(false);
    EXPECT_FALSE(set.IsWritable());

    std::unique_ptr<CEntryFilter> filter = set.CreateFilter();
    CLookupEntryHandle entry(1000, 1001);
    gen->Put({"word"});
    gen->SetEnabled(true);
    // Fills the entry first, so the word count of 0 below proves that the filter calls emptied it.
    // The filter finds nothing, even for WORD, which the set itself has just found.
    ASSERT_TRUE(set.LookUpExact("WORD", entry));
    EXPECT_FALSE(filter->Seek(entry, "WORD"));
    EXPECT_FALSE(filter->Next(entry));
    EXPECT_FALSE(filter->Previous(entry));
    EXPECT_FALSE(filter->ReadCurrent(entry));
    EXPECT_EQ(entry.WordCount(), 0);
    EXPECT_FALSE(filter->FindExact(entry, "WORD"));
}

} // namespace
