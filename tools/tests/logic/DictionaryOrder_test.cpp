// Which dictionary a new word goes to at first: the one the session
// consults first among those that take new words, read from its order.

#include <gtest/gtest.h>

#include <initializer_list>

#include "tools/dictionary/EntryServices.h"

namespace {

CIntPairArray Order(std::initializer_list<TIntPair> pairs) {
    CIntPairArray order;
    for (const TIntPair& p : pairs) order.Add(p);
    return order;
}

TEST(DictionaryOrder, TheFirstActiveUserDictionaryOfTheOrderTakesNewWords) {
    struct Case {
        const char* what;
        CIntPairArray order;
        int32_t count;
        int32_t first;
    };
    // Member 0, the general dictionary, takes no new words.
    const auto takes = [](int32_t index) { return index != 0; };
    const Case cases[] = {
        {"the general dictionary first: passed over", Order({{0, 1}, {1, 1}}), 2, 1},
        {"a user dictionary moved to the top", Order({{2, 1}, {0, 1}, {1, 1}}), 3, 2},
        {"the top one switched off", Order({{2, 0}, {1, 1}, {0, 1}}), 3, 1},
        {"every one switched off: the first listed", Order({{2, 0}, {1, 0}, {0, 0}}), 3, 2},
        {"an index the set lacks is passed over", Order({{5, 1}, {1, 1}}), 2, 1},
        {"a user dictionary the order leaves out", Order({{0, 1}}), 3, 1},
        {"no order", Order({}), 2, 1},
        {"only the general dictionary", Order({{0, 1}}), 1, -1},
        {"no dictionary at all", Order({}), 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(NewWordDictionaryInOrder(c.order, c.count, takes), c.first) << c.what;
}

} // namespace
