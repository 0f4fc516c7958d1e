// Which dictionary a new word goes to at first: the one the session
// consults first, read from its order.

#include <gtest/gtest.h>

#include <initializer_list>

#include "tools/dictionary/EntryServices.h"

namespace {

CIntPairArray Order(std::initializer_list<TIntPair> pairs) {
    CIntPairArray order;
    for (const TIntPair& p : pairs) order.Add(p);
    return order;
}

TEST(DictionaryOrder, TheFirstActiveDictionaryOfTheOrderTakesNewWords) {
    struct Case {
        const char* what;
        CIntPairArray order;
        int32_t count;
        int32_t first;
    };
    const Case cases[] = {
        {"the general dictionary first", Order({{0, 1}, {1, 1}}), 2, 0},
        {"a user dictionary moved to the top", Order({{2, 1}, {0, 1}, {1, 1}}), 3, 2},
        {"the top one switched off", Order({{2, 0}, {1, 1}, {0, 1}}), 3, 1},
        {"every one switched off: the first listed", Order({{1, 0}, {0, 0}}), 2, 1},
        {"an index the set lacks is passed over", Order({{5, 1}, {1, 1}}), 2, 1},
        {"no order", Order({}), 2, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstActiveInOrder(c.order, c.count), c.first) << c.what;
}

} // namespace
