// Readable rule sources built into a rules file with the compiler.
#include "rules/RuleSourceFile.h"

#include "core/FileSystem.h"
#include "rules/RuleEmitterBase.h"
#include "rules/tests/RulesTestSupport.h"
#include "storage/CompileRule.h"
#include "storage/RulesFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Gives each test a temporary folder of its own, set as the base of the file system, so that files
// built by one test cannot be found by the next.
class RuleSourceFileTest : public ResourceTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "rulesrc-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the real
        // folder name is known only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        InitFileSystem(CStringDyn(m_dir.string().c_str()));
    }
    void TearDown() override {
        // The compile hook is global; clearing it keeps a hook left by one test from serving the
        // next.
        SetCompileRuleHook(nullptr);
        std::filesystem::remove_all(m_dir);
    }
    static std::string Fixture(const char* name) {
        // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty
        // string, without a failure at this point.
        std::ifstream in(std::string(QZ_TEST_DATA_DIR) + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Has no extension: the tests look for the finished file under ".RUL" and for the unfinished
    // one under ".part".
    std::string Base() const { return (m_dir / "ESGEN").string(); }

    std::filesystem::path m_dir;
};

TEST_F(RuleSourceFileTest, BuildsEveryRuleSetCompiled) {
    CRuleSourceFile source;
    std::string error;
    ASSERT_TRUE(source.AddSource(Fixture("rule-source.txt"), "rule-source.txt", error)) << error;
    ASSERT_TRUE(source.Write(Base(), error)) << error;
    EXPECT_FALSE(std::filesystem::exists(Base() + ".part"));

    CRulesFile file(CStringDyn(Base().c_str()), 1000, 1001);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(Text(file.RuleSetGroup("main")), "words");
    EXPECT_EQ(Text(file.RuleSetGroup("start")), "calls");
    EXPECT_EQ(Text(file.RuleGroupText("words")), "Word order");
    const struct {
        const char* name;
        uint8_t kind;
    } sets[] = {{"main", 14}, {"quoted", 10}, {"start", 10}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.name);
        CRuleEmitterBase code;
        // Loading checks that the stored code is a readable record; the kind is then read from
        // that record rather than from the source.
        ASSERT_TRUE(code.Load(file.RuleSetCode(set.name)));
        EXPECT_EQ(code.Kind(), set.kind);
    }
    EXPECT_TRUE(file.AllCompiled());
}

TEST_F(RuleSourceFileTest, RefusesMalformedSourcesWithTheirLine) {
    // Lines count from 1. A missing end is reported at the line that opened the rule set, a
    // duplicate at its second definition, and a missing languages line at the last line of the
    // text.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"languages 1000\n", "s.txt:1: languages are two identifiers from 1000 to 1005"},
        {"languages 1000 1001\nruleset a 10\nend\n", "s.txt:2: a rule set before the first group"},
        {"languages 1000 1001\ngroup g G\nruleset a\nend\n", "s.txt:3: ruleset needs a name and a kind"},
        {"languages 1000 1001\ngroup g G\nruleset a 10\n", "s.txt:3: rule set a has no end"},
        {"languages 1000 1001\ngroup g G\nruleset a 10\nend\nruleset a 10\nend\n",
         "s.txt:5: rule set a is defined twice"},
        {"languages 1000 1001\nwords\n", "s.txt:2: unknown line: words"},
        {"group g G\nruleset a 10\nend\n", "s.txt:3: no languages line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new object per case, since a rule set a kept from an earlier case could make the next
        // one a duplicate.
        CRuleSourceFile source;
        std::string error;
        EXPECT_FALSE(source.AddSource(c.text, "s.txt", error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(RuleSourceFileTest, ACompileErrorNamesTheLineInTheSourceAndLeavesNoFile) {
    CRuleSourceFile source;
    std::string error;
    ASSERT_TRUE(source.AddSource("languages 1000 1001\ngroup g G\nruleset a 13\n"
                                 "<HasAttr Noun> ==> <1>;\n<HasAttr Noun> ==> <2>;\nend\n",
                                 "s.txt", error));
    EXPECT_FALSE(source.Write(Base(), error));
    EXPECT_EQ(error, "s.txt:5: rule set a: Node does not appear in pattern: 2");
    EXPECT_FALSE(std::filesystem::exists(Base() + ".RUL"));
    EXPECT_FALSE(std::filesystem::exists(Base() + ".part"));
}

// Opens a rules file that must already lie in the program directory; unlike the tests above, this
// one builds nothing itself.
TEST_F(RuleSourceFileTest, TheBuildCompilesTheSampleRules) {
    const std::string sample = std::string(QZ_PROGRAM_DIR) + "/SAMPLE";
    CRulesFile file(CStringDyn(sample.c_str()), 1000, 1001);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.AllCompiled());
    CRuleEmitterBase code;
    ASSERT_TRUE(code.Load(file.RuleSetCode("main")));
    EXPECT_EQ(code.Kind(), 14);
}

} // namespace
