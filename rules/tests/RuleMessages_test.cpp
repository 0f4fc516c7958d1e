/*
 * Checks the table that gives each parser state a message text: known states against their
 * resources, the table's size against the parser, and every state for a text that is present.
 */
#include "rules/RuleMessages.h"

#include "rules/RuleCompiler.h"
#include "rules/tests/RulesTestSupport.h"

namespace {

class RuleMessagesTest : public ResourceTest {};

TEST_F(RuleMessagesTest, StatesMapOntoTheirResourceTexts) {
    const uint16_t count = RuleMessageStateCount();
    // States 0 and 2 share text 390, so a resource does not identify a state. The count itself is
    // the first number past the table and 65535 the largest possible; both must give the empty
    // text.
    struct Case {
        uint16_t state;
        int resource; // 0: the empty text
    } cases[] = {
        {0, 390}, {1, 467}, {2, 390}, {uint16_t(count - 1), 442}, {count, 0}, {65535, 0},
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
    EXPECT_EQ(Text(RuleMessageText(0)), "at the start of a rule set");
}

TEST_F(RuleMessagesTest, TheTableCoversEveryStateOfTheParser) {
    // The table is made from the grammar; a changed grammar needs a new one.
    EXPECT_EQ(RuleMessageStateCount(), RuleParserStateCount());
}

TEST_F(RuleMessagesTest, EveryStateHasAText) {
    for (uint16_t state = 0; state < RuleMessageStateCount(); ++state) {
        const CStringDyn text = RuleMessageText(state);
        ASSERT_FALSE(text.IsEmpty()) << state;
        ASSERT_NE(Text(text), "***") << state;
    }
}

} // namespace
