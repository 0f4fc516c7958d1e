/*
 * Checks how long an inflector lives when handles and a guesser share it, and the order of the
 * letter pattern table. The test inflector adds to an outside counter in its destructor, so each
 * test can see the moment of destruction even though the object is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Status.h"
#include "model/InflectionGuesser.h"
#include "model/InflectorRef.h"
#include "model/LetterPattern.h"

namespace {

// An inflector with two guess records that counts its own destruction.
class CTestInflector : public CInflectorBase {
public:
    CTestInflector(int* destroyed, int16_t status) : m_destroyed(destroyed) {
        SetStatus(status);
        SetGuessRecords(m_records, 2);
    }
    ~CTestInflector() override { ++*m_destroyed; }
    // The length stands in for a real count, so "abc" gives 3, which differs from the 0 of an
    // empty handle.
    uint16_t CountVowelGroups(const CStringDyn& text) const override { return text.Length(); }

    // The records live inside the inflector, so a pointer to them is valid only while some
    // reference keeps it alive.
    uint8_t m_records[32] = {};

private:
    int* m_destroyed;
};

} // namespace

TEST(InflectorRef, SharesAndDestroysWithTheLastReference) {
    int destroyed = 0;
    {
        CInflectorRef a(new CTestInflector(&destroyed, 3));
        EXPECT_EQ(a.Status(), 3); // the inflector's status moves into the handle
        EXPECT_EQ(a.Inflector()->Status(), 0);
        CInflectorRef b = a;
        EXPECT_EQ(a.Inflector()->RefCount(), 2u);
        a.Release();
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(b.CountVowelGroups("abc"), 3);
        EXPECT_EQ(a.CountVowelGroups("abc"), 0);
    }
    EXPECT_EQ(destroyed, 1);
    // A null pointer counts as a failed allocation, so the result of a failed new can be passed in
    // directly.
    EXPECT_EQ(CInflectorRef(nullptr).Status(), qzstatus::kNoMemory);
}

// An inflector held by more handles than 16 bits count is destroyed with the
// last of them, not when the count would have wrapped.
TEST(InflectorRef, CountsBeyondSixteenBits) {
    int destroyed = 0;
    {
        CInflectorRef first(new CTestInflector(&destroyed, 0));
        std::vector<CInflectorRef> holders(70000, first);
        // A 16-bit count would hold 70001 - 65536 = 4465 here and reach zero while the holders are
        // being dropped.
        EXPECT_EQ(first.Inflector()->RefCount(), 70001u);
        first.Release();
        holders.resize(1);
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(holders[0].Inflector()->RefCount(), 1u);
        EXPECT_EQ(holders[0].CountVowelGroups("abc"), 3);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(InflectionGuesser, TakesTheInflectorsGuessRecords) {
    int destroyed = 0;
    CInflectionGuesser guesser;
    EXPECT_EQ(guesser.Records(), nullptr);
    EXPECT_EQ(guesser.Value(), 0);
    {
        CTestInflector* inflector = new CTestInflector(&destroyed, 0);
        CInflectorRef ref(inflector);
        guesser.SetInflector(ref);
        EXPECT_EQ(guesser.Records(), inflector->m_records);
        EXPECT_EQ(guesser.RecordCount(), 2);
        EXPECT_EQ(inflector->RefCount(), 2u);
    }
    // The guesser now holds the only reference; giving it an empty one destroys the inflector and
    // must clear the record pointer too.
    EXPECT_EQ(destroyed, 0);
    guesser.SetInflector(CInflectorRef());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(guesser.Records(), nullptr);
    EXPECT_EQ(guesser.RecordCount(), 0);
}

TEST(LetterPattern, TableOrderAndFlags) {
    // The loop indexes this list by kLetterPatternCount, so it needs at least that many entries.
    const char* const expected[] = {"CVCVC", "VCCVC", "CVK",   "CCVK",   "VCLK",
                                    "VCCLK", "CVCit", "VCquVK", "CVCCLK", ""};
    const TLetterPattern* patterns = LetterPatterns();
    for (int i = 0; i < kLetterPatternCount; ++i) {
        EXPECT_TRUE(patterns[i].pattern == expected[i]) << i;
        EXPECT_EQ(patterns[i].flag, i < 2 ? 0 : 1) << i;
    }
}
