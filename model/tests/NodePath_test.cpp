/*
 * Checks node paths and the references built on them: their printed text, the limit on steps,
 * sharing between copies, equality and the byte form. PathOf and Ref build the values that the
 * tables of cases compare. A path's copies share one body until a write, so several tests change
 * one copy and look at another. A reference adds selectors to a path, goes to bytes through
 * ToBytes and comes back through FromBytes, which reports trouble in its result and in status.
 */
#include "core/Status.h"
#include "model/NodePath.h"
#include "model/NodeRef.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lang/PofSTable.h"

namespace {

// Each step is kind, type argument, number argument, as {2, 52, 0} for "Child(52)". The arguments
// are cut to 8 bits, so keep them within 0 to 255.
CNodePath PathOf(std::initializer_list<std::array<int, 3>> steps) {
    CNodePath path;
    for (const auto& s : steps)
        path.Append(s[0], uint8_t(s[1]), uint8_t(s[2]));
    return path;
}

struct PathTextCase {
    CNodePath path;
    const char* text;
};

// Kind 1 prints its number, 2 and 4 their type argument, and 3 a plain "Parent". Kinds 5 and 9
// print nothing, but a path with such a step still starts with "CurNode".
TEST(NodePathTest, PrintsAsRuleText) {
    const PathTextCase cases[] = {
        {CNodePath(), ""},
        {PathOf({{1, 0, 2}, {2, 52, 0}, {3, 0, 0}}), "CurNode.2.Child(52).Parent"},
        {PathOf({{5, 50, 0}}), "CurNode"},
        {PathOf({{4, 100, 0}, {1, 0, 255}}), "CurNode.Parent(100).255"},
        {PathOf({{9, 1, 1}, {3, 0, 0}}), "CurNode.Parent"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.path.ToText().Data(), c.text);
    CNodePath emptyBody;
    emptyBody.MakeUnique();
    EXPECT_STREQ(emptyBody.ToText().Data(), "");
}

TEST(NodePathTest, HoldsAtMostTwelveSteps) {
    CNodePath path;
    path.Prepend(3, 0, 0);
    EXPECT_EQ(path.Count(), 1);
    // One step is already there, so numbers 1 to 11 fit and the twelfth append is refused. That
    // puts number 11 at index 11.
    for (int i = 0; i < 12; ++i)
        path.Append(1, 0, uint8_t(i + 1));
    EXPECT_EQ(path.Count(), 12);
    EXPECT_EQ(path.StepNumberArg(11), 11);
    path.Prepend(3, 0, 0);
    EXPECT_EQ(path.Count(), 12);
    EXPECT_EQ(path.StepKind(0), 3);
    // The last step is at index 11; reads past it give 0.
    EXPECT_EQ(path.StepKind(12), 0);
    EXPECT_EQ(path.StepTypeArg(40), 0);

    CNodePath other = PathOf({{3, 0, 0}, {3, 0, 0}});
    other.AppendPath(PathOf({{1, 0, 4}}));
    // Appending a path to itself must copy just the steps it had at the start, here three,
    // although the target grows meanwhile.
    other.AppendPath(other);
    EXPECT_STREQ(other.ToText().Data(), "CurNode.Parent.Parent.4.Parent.Parent.4");
}

TEST(NodePathTest, CopiesKeepTheirStepsAndCompareByContent) {
    CNodePath a = PathOf({{1, 0, 2}});
    // The copy shares the steps of a, so the Append below must give a its own body first.
    const CNodePath copy = a;
    EXPECT_TRUE(copy == a);
    a.Append(3, 0, 0);
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_FALSE(copy == a);

    CNodePath withBody;
    // MakeUnique gives a path without steps a body, which equality tells apart from none although
    // both print as an empty text.
    withBody.MakeUnique();
    EXPECT_FALSE(withBody == CNodePath()) << "an empty body differs from no body";
    EXPECT_TRUE(CNodePath() == CNodePath());
    EXPECT_TRUE(PathOf({{2, 52, 0}, {3, 0, 0}}) == PathOf({{2, 52, 0}, {3, 0, 0}}));
    EXPECT_FALSE(PathOf({{2, 52, 0}}) == PathOf({{2, 53, 0}}));
}

// A path shared by more copies than 16 bits count keeps its steps until the
// last copy lets go.
TEST(NodePathTest, CountsBeyondSixteenBits) {
    CNodePath first = PathOf({{1, 0, 2}});
    {
        // With first there are 70001 owners. A 16-bit count would wrap to 70001 - 65536 = 4465 and
        // reach zero while 65536 owners remained.
        std::vector<CNodePath> holders(70000, first);
        first.Release();
        holders.resize(1);
        EXPECT_EQ(holders[0].Count(), 1);
        holders[0].Append(3, 0, 0);
        EXPECT_TRUE(holders[0] == PathOf({{1, 0, 2}, {3, 0, 0}}));
    }
    EXPECT_FALSE(first.HasBody());
}

// Leaves status at its default; tests that need another value set it themselves.
CNodeRef Ref(CNodePath path, uint16_t selector, int16_t side, int16_t pair, int16_t trans,
             uint8_t pofs) {
    CNodeRef ref;
    ref.path = path;
    ref.selector = selector;
    ref.side = side;
    ref.pair = pair;
    ref.trans = trans;
    ref.partOfSpeech = pofs;
    return ref;
}

struct RefTextCase {
    CNodeRef ref;
    const char* text;
};

// Parts print in the order path, selector, pair, translation, side. For pairs and translations 0
// is left out, -1 is First and -2 is Last; other negative pairs, such as -7, print nothing. A
// non-zero side, even -4, prints as Target.
TEST(NodeRefTest, PrintsItsSelectors) {
    const RefTextCase cases[] = {
        {CNodeRef(), "Source"},
        {Ref(PathOf({{1, 0, 2}}), 1, 1, 0, -1, 0), "CurNode.2.Primary.Trans[First].Target"},
        {Ref(CNodePath(), 2, 1, -2, 0, 0), "Referents.CPair[Last].Target"},
        {Ref(CNodePath(), 0, 0, 3, 7, 0), "CPair[3].Trans[7].Source"},
        {Ref(CNodePath(), 5, 0, -1, -2, 0), "CPair[First].Trans[Last].Source"},
        {Ref(CNodePath(), 0, -4, -7, -9, 0), "Target"},
        {Ref(PathOf({{5, 50, 0}}), 0, 0, 0, 0, 0), "CurNode.Source"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.ref.ToText().Data(), c.text);
    // Translations of one part of speech print its name; codes of 24 and
    // above print the name of code 0.
    const std::string verb = GetPofSName(3).Data();
    // Taking the expected names from the table keeps the test independent of their spelling.
    const std::string first = GetPofSName(0).Data();
    EXPECT_EQ(std::string(Ref(CNodePath(), 0, 0, 0, -3, 3).ToText().Data()),
              "Trans[" + verb + "].Source");
    EXPECT_EQ(std::string(Ref(CNodePath(), 0, 0, 0, -3, 30).ToText().Data()),
              "Trans[" + first + "].Source");
}

TEST(NodeRefTest, ByteFormRoundTrips) {
    const CNodeRef refs[] = {
        CNodeRef(),
        Ref(PathOf({{1, 0, 2}, {2, 52, 0}, {3, 0, 0}, {4, 100, 0}, {5, 50, 0}}), 2, 1, -2, -3, 7),
        Ref(CNodePath(), 1, 0, 300, -1, 0),
        Ref(PathOf({{3, 0, 0}}), 0, 1, 0, 1000, 0),
    };
    for (const auto& ref : refs) {
        const std::vector<uint8_t> bytes = ref.ToBytes();
        // Stops the test here if the record is too short, since front() and back() need a
        // non-empty vector.
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.front(), 0x10);
        EXPECT_EQ(bytes.back(), 0x86);
        CNodeRef back;
        EXPECT_TRUE(back.FromBytes(bytes.data(), bytes.size()));
        EXPECT_TRUE(back == ref) << ref.ToText().Data();
        EXPECT_EQ(back.status, 0);
    }
    // A round trip would still pass if writer and reader changed together, so the exact bytes are
    // fixed here. Numbers go low byte first: 300 is 0x2C + 1 * 256.
    const std::vector<uint8_t> expected = {0x10, 0x80, 1, 0, 2, 0x81, 1, 0x83, 0x2C, 0x01,
                                           0x84, 0xFF, 0xFF, 0x85, 9, 0x82, 1, 0x86};
    EXPECT_EQ(Ref(PathOf({{1, 0, 2}}), 1, 1, 300, -1, 9).ToBytes(), expected);

    CNodeRef failed;
    failed.status = qzstatus::kNoMemory;
    // A reference with an error status writes no bytes at all, not even the start byte.
    EXPECT_TRUE(failed.ToBytes().empty());
}

struct ReadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    const char* text;
};

// A missing or wrong start byte fails the read. A record cut later succeeds and keeps the fields
// that were complete: in "tag as last byte" the side is kept and the tag without a value is
// dropped. An unknown tag is skipped as a single byte, so reading resumes at the next one.
TEST(NodeRefTest, ReadsDamagedRecordsWithinTheirBounds) {
    const ReadCase cases[] = {
        {"wrong start", {0x11, 0x81, 1, 0x86}, false, "Source"},
        {"empty", {}, false, "Source"},
        {"start only", {0x10}, true, "Source"},
        {"no end tag", {0x10, 0x81, 1}, true, "Primary.Source"},
        {"tag as last byte", {0x10, 0x82, 1, 0x81}, true, "Target"},
        {"cut step", {0x10, 0x80, 1, 0}, true, "Source"},
        {"cut number", {0x10, 0x83, 5}, true, "Source"},
        {"unknown tags skipped", {0x10, 0x07, 0x82, 1, 0x86}, true, "Target"},
        {"signed side", {0x10, 0x82, 0xFF, 0x86}, true, "Target"},
        {"after end ignored", {0x10, 0x86, 0x82, 1}, true, "Source"},
        {"any order", {0x10, 0x82, 1, 0x80, 1, 0, 3, 0x86}, true, "CurNode.3.Target"},
    };
    for (const auto& c : cases) {
        CNodeRef ref;
        ref.selector = 9;
        // For the empty record data() may be null, so the size has to be checked before the first
        // byte is read.
        EXPECT_EQ(ref.FromBytes(c.bytes.data(), c.bytes.size()), c.ok) << c.name;
        EXPECT_EQ(ref.status, c.ok ? 0 : qzstatus::kDamaged) << c.name;
        EXPECT_STREQ(ref.ToText().Data(), c.text) << c.name;
    }
}

TEST(NodeRefTest, EqualityIgnoresStatusAndWithoutPathKeepsSelectors) {
    CNodeRef a = Ref(PathOf({{1, 0, 2}}), 1, 1, 2, 3, 4);
    CNodeRef b = a;
    b.status = 5;
    EXPECT_TRUE(a == b);
    b.trans = 4;
    EXPECT_FALSE(a == b);
    const CNodeRef bare = a.WithoutPath();
    EXPECT_EQ(bare.path.Count(), 0);
    EXPECT_EQ(bare.selector, 1);
    EXPECT_EQ(bare.partOfSpeech, 4);
    EXPECT_TRUE(bare == Ref(CNodePath(), 1, 1, 2, 3, 4));
    // Dropping the path keeps the status as well, though equality ignores it.
    EXPECT_EQ(b.WithoutPath().status, 5);
    EXPECT_EQ(a.path.Count(), 1);
}

} // namespace
