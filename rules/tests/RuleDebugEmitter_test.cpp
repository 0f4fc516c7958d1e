// The decision-tree emitter that the listing switch selects, and its listing.
#include "core/FileSystem.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleCompiler.h"
#include "rules/RuleEmitterBase.h"
#include "rules/tests/RulesTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Gives each test a temporary directory of its own, hands it to InitFileSystem and reads the
// listing back from debug.out in it. TearDown deletes the directory with all it holds.
class RuleDebugEmitterTest : public ResourceTest {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string, and m_dir
        // can be taken from it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "ruledebug-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        InitFileSystem(CStringDyn(m_dir.string().c_str()));
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Uses a new compiler for each call, so no numbering carries over from one compile to the
    // next; the error text lands in m_text.
    CBlockDyn Compile(const std::string& source, int16_t kind) {
        CRuleCompiler compiler;
        return compiler.CompileRule(source, kind, true, m_text, m_line);
    }
    // Reads in binary mode so that the \r\n line ends stay as written. A missing file gives an
    // empty string.
    std::string Listing() const {
        std::ifstream in(m_dir / "debug.out", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_dir;
    CStringDyn m_text;
    uint16_t m_line = 0;
};

// Forty rules of one pattern each need two blocks. The second is listed as 32 to 64, its full
// width, although the last rule is number 39.
TEST_F(RuleDebugEmitterTest, PatternsAreDecidedInBlocksOfThirtyTwo) {
    std::string source;
    for (int i = 0; i < 40; ++i) source += "<Word == \"w" + std::to_string(i) + "\"> ==> <1>;\n";
    CRuleEmitterBase code;
    ASSERT_TRUE(code.Load(Compile(source, kRuleSetTopTraverse))) << Text(m_text);
    const std::string listing = Listing();
    EXPECT_NE(listing.find("Finished Block from 0 to 32\r\n"), std::string::npos);
    EXPECT_NE(listing.find("Finished Block from 32 to 64\r\n"), std::string::npos);
    EXPECT_NE(listing.find("Rule #39\r\n"), std::string::npos);
    // An empty listing would pass this check too; the searches above prove that there is one.
    EXPECT_EQ(listing.find("Failure!!!"), std::string::npos);
}

TEST_F(RuleDebugEmitterTest, ASatisfiedPatternGoesToItsProduction) {
    // The optional node splits the rule; the variant without it (rule 1) has
    // no tests. A RightReduce set jumps to a satisfied rule's production at
    // once; the others first ask whether the rule may apply (0xD3 1, then a
    // conditional jump).
    const std::vector<uint8_t> eligible = {kOpPushRuleAllowed, 1, 0, kOpJumpIfTrue};
    struct Case {
        int16_t kind;
        bool asks;
    } cases[] = {{kRuleSetRightReduce, false}, {kRuleSetTopTraverse, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CRuleEmitterBase code;
        ASSERT_TRUE(code.Load(Compile("[Word == \"a\"] ==> [1];", c.kind))) << Text(m_text);
        const std::vector<uint8_t> bytes(code.Code(), code.Code() + code.CodeLength());
        // Looks for the bytes of "may rule 1 apply" (its number as a low and a high byte) followed
        // directly by the conditional jump.
        const bool asks =
            std::search(bytes.begin(), bytes.end(), eligible.begin(), eligible.end()) != bytes.end();
        EXPECT_EQ(asks, c.asks);
        EXPECT_NE(Listing().find("    Successful rule:1\r\n"), std::string::npos);
    }
}

TEST_F(RuleDebugEmitterTest, WithoutAListingFileTheRuleSetFailsToBuild) {
    MessageCapture messages;
    SetAppDir(CStringDyn((m_dir / "missing").string().c_str()));
    EXPECT_EQ(Compile("<Word == \"a\"> ==> <1>;", kRuleSetTopTraverse).Length(), 0);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(Text(m_text).rfind("Error building compiled image: ", 0), 0u) << Text(m_text);
    const std::vector<std::string> expected = {"oops", "debug output file not found"};
    EXPECT_EQ(MessageCapture::Messages(), expected);
}

} // namespace
