#include "rules/RuleMessages.h"

#include "rules/tests/RulesTestSupport.h"

namespace {

class RuleMessagesTest : public ResourceTest {};

TEST_F(RuleMessagesTest, StatesMapOntoTheirResourceTexts) {
    struct Case {
        uint16_t state;
        int resource; // 0: the empty text
    } cases[] = {
        {0, 0},     {1, 390},   {10, 390},  {11, 394},  {29, 392},  {120, 430}, {191, 468},
        {281, 469}, {321, 470}, {323, 470}, {346, 467}, {347, 467}, {348, 0},   {349, 0},
        {350, 0},   {351, 467}, {352, 0},   {65535, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const CStringDyn text = RuleMessageText(c.state);
        if (c.resource == 0) {
            EXPECT_TRUE(text.IsEmpty());
        } else {
            EXPECT_EQ(Text(text), Text(GetResourceString(c.resource, 9)));
            EXPECT_NE(Text(text), "***");
            EXPECT_FALSE(text.IsEmpty());
        }
    }
    EXPECT_EQ(Text(RuleMessageText(1)), "at the start of a rule set");
}

TEST_F(RuleMessagesTest, EveryDescribedStateHasAText) {
    for (uint16_t state = 1; state <= 351; ++state) {
        if (state >= 348 && state <= 350) continue;
        const CStringDyn text = RuleMessageText(state);
        ASSERT_FALSE(text.IsEmpty()) << state;
        ASSERT_NE(Text(text), "***") << state;
    }
}

} // namespace
