// Rule source compiled through the compiler's one entry: records, and the
// error texts with their lines.
#include "rules/OpcodeTable.h"
#include "rules/RuleCompiler.h"
#include "rules/RuleEmitterBase.h"
#include "rules/RuleMessages.h"
#include "rules/tests/RulesTestSupport.h"
#include "storage/CompileRule.h"

#include <string>
#include <vector>

namespace {

class CompileRuleTest : public ResourceTest {
protected:
    void SetUp() override { InstallRuleCompiler(); }
    void TearDown() override { SetCompileRuleHook(nullptr); }

    // Compiles through the rules store's entry.
    CBlockDyn Compile(const std::string& source, int16_t kind) {
        return CompileRule(CStringDyn::FromBytes(source.data(), source.size()), kind, 0, m_text,
                           m_line);
    }
    std::string Error() const { return Text(m_text); }

    CStringDyn m_text;
    uint16_t m_line = 0;
};

TEST_F(CompileRuleTest, SmokeTraversal) {
    const CBlockDyn record = Compile("<HasAttr Noun> <HasAttr Verb> ==> <2> <1>;\n", 13);
    EXPECT_EQ(Error(), "");
    EXPECT_NE(record.Length(), 0);
}

} // namespace
