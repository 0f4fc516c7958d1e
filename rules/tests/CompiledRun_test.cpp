// Rule source compiled by the rules store with the real compiler, then run
// by the interpreter over small trees.
#include "core/OutputMessage.h"
#include "core/Status.h"
#include "core/StringTable.h"
#include "model/TranslationRecord.h"
#include "model/WordAnalyzerRef.h"
#include "rules/RuleCompiler.h"
#include "rules/RuleEmitterBase.h"
#include "rules/RuleInterpreter.h"
#include "rules/RuleRunner.h"
#include "rules/tests/RuleTestBed.h"
#include "storage/CompileRule.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Takes rule source all the way from text to an edited tree. Store puts the source into the rules
// store under the name "main" and compiles it; Run builds a sentence, lets a CRuleRunner apply
// "main" to it and gives back the tree as text, so Store has to come first. Messages put out
// during a run are collected through a hook into one static list, which SetUp empties and which
// loops with several runs empty themselves. The later tests build their own runner, because there
// the run is expected to fail.
class CompiledRunTest : public RuleRunTest {
protected:
    static void SetUpTestSuite() {
        // The string table is loaded once for the whole suite and closed after its last test.
        ASSERT_TRUE(ResourceStringTable().Load(CStringDyn(QZ_PROGRAM_DIR "/KELDA.MNU")));
    }
    static void TearDownTestSuite() { ResourceStringTable().Close(); }
    void SetUp() override {
        RuleRunTest::SetUp();
        InstallRuleCompiler();
        Messages().clear();
        // The lambda captures nothing, which is why it reaches the list through a static function
        // and not through a member of the fixture.
        MessageOutputHook = [](const char* text) { Messages().emplace_back(text); };
    }
    void TearDown() override {
        // The hook is removed before the base class takes down its part, so nothing put out from
        // then on is collected.
        MessageOutputHook = nullptr;
        RuleRunTest::TearDown();
    }
    // The messages the run put out.
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

    // Stores the source as "main" and compiles it; the store's answer.
    int32_t Store(const std::string& source, int16_t kind, bool listing = false) {
        // An earlier "main" is deleted first, so a loop can store one source after another under
        // the same name. The result is 0 when the source compiled and -1 when it did not.
        if (m_store->HasRuleSet("main")) (void)m_store->DeleteRuleSet("main");
        EXPECT_EQ(m_store->AddRuleSet("G", "main", source.c_str(), kind), 0);
        return m_store->CompileRuleSet("main", listing ? 1 : 0);
    }
    std::string Run(const std::vector<std::string>& sentence) {
        // The tree is built anew for each call, so no run sees the edits of another. The checks
        // below are EXPECT and not ASSERT because a fatal check can only stand in a function that
        // returns void.
        CNodeHandle root = MakeSentence(sentence);
        CRuleRunner runner(0, CWordAnalyzerRef(), CWordAnalyzerRef(), m_record, &m_cache,
                           &m_lookups, nullptr, 7);
        EXPECT_TRUE(runner.Run(m_store.get(), "main", root, false));
        EXPECT_EQ(runner.Status(), 0);
        return TreeText(root);
    }
    CTranslationRecord m_record;
};

// In the sentence "(" and ")" enclose the words of a group. In the expected tree a group is
// printed in square brackets with the number of its node type first, so "a [100: b c] d" is a noun
// phrase between two words.
struct TRunCase {
    const char* what;
    int16_t kind;
    const char* source;
    std::vector<std::string> sentence;
    const char* tree;
};

// Two tests share this table, so both ways of compiling are held to the same trees.
const std::vector<TRunCase>& RunCases() {
    // In the case on OR and AND the word c fails a && (b || c) and passes (c || b) && c, giving "a
    // b y"; with AND binding tighter the first rule would have taken it and given x. In the nested
    // short form the pair a b passes the outer test and fails the inner one, so b becomes z, while
    // c b goes to the outer else and gets y. In the last case {1.2} stands for c and d, which are
    // placed before b.
    static const std::vector<TRunCase> cases = {
        {"group two words", 13,
         "<Word == \"b\"> <Word == \"c\"> ==> AddGroup(NounPhrase, 1) / <1> <2> \\ ;",
         {"a", "b", "c", "d"}, "a [100: b c] d"},
        {"swap two words", 14, "<Word == \"a\"> <Word == \"b\"> ==> <2> <1>;", {"a", "b", "c"},
         "b a c"},
        {"first rule that matches wins", 14,
         "<Word == \"a\"> ==> <1 Word = \"x\">;\n<Word == \"a\"> ==> <1 Word = \"y\">;",
         {"a", "b", "a"}, "x b x"},
        {"alternatives and negation", 14,
         "<Word == \"a\" || Word == \"c\"> ==> <1 Word = \"x\">;\n"
         "<!(Word == \"x\")> ==> <1 Word = \"y\">;",
         {"a", "b", "c"}, "x y x"},
        // a && b || c is a && (b || c); c || b && c is (c || b) && c.
        {"OR binds more tightly than AND", 14,
         "<Word == \"a\" && Word == \"b\" || Word == \"c\"> ==> <1 Word = \"x\">;\n"
         "<Word == \"c\" || Word == \"b\" && Word == \"c\"> ==> <1 Word = \"y\">;",
         {"a", "b", "c"}, "a b y"},
        {"optional node present and absent", 14,
         "<NodeType WordNode && Word == \"b\"> [Word == \"x\"] ==>\n"
         "  AddGroup(NounPhrase, 1) / <1> [2] \\ ;",
         {"x", "b", "x", "c", "b"}, "x [100: b x] c [100: b]"},
        {"delete a node", 14, "<Word == \"b\"> ==> <1 Delete>;", {"a", "b", "c"}, "a c"},
        {"if and else", 14,
         "<NodeType WordNode> <Word == \"b\"> ==>\n"
         "  <1> if { Word == \"a\" } { <2 Word = \"x\"> } else { <2 Word = \"y\"> };",
         {"a", "b", "c", "b"}, "a x c y"},
        // The actions when the test holds may stand without braces.
        {"if and else, short form", 14,
         "<NodeType WordNode> <Word == \"b\"> ==>\n"
         "  <1> if { Word == \"a\" } <2 Word = \"x\"> else { <2 Word = \"y\"> };",
         {"a", "b", "c", "b"}, "a x c y"},
        {"if and else, short form inside a short form", 14,
         "<NodeType WordNode> <Word == \"b\"> ==>\n"
         "  <1> if { Word == \"a\" } if { Word == \"c\" } <2> else { <2 Word = \"z\"> }\n"
         "  else { <2 Word = \"y\"> };",
         {"a", "b", "c", "b"}, "a z c y"},
        {"children of a group and the rest by ALL", 14,
         "<NodeType NounPhrase> / <Word == \"b\"> {ALL} \\ ==> <1> / {1.2} <1.1> \\ ;",
         {"(", "b", "c", "d", ")"}, "[100: c d b]"},
    };
    return cases;
}

TEST_F(CompiledRunTest, CompiledRuleSetsEditTheTree) {
    for (const TRunCase& c : RunCases()) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Store(c.source, c.kind), 0) << m_store->CompileMessage().c_str();
        EXPECT_EQ(Run(c.sentence), c.tree);
    }
}

TEST_F(CompiledRunTest, DecisionTreesEditTheTreeAsThePlainCodeDoes) {
    for (const TRunCase& c : RunCases()) {
        SCOPED_TRACE(c.what);
        // The listing switch is on here, and it must change only how the rules are tested, not
        // what they do to the tree.
        ASSERT_EQ(Store(c.source, c.kind, true), 0) << m_store->CompileMessage().c_str();
        EXPECT_EQ(Run(c.sentence), c.tree);
    }
}

TEST_F(CompiledRunTest, TheListingGoesToDebugOutInTheApplicationFolder) {
    const std::filesystem::path listing = m_dir / "base" / "debug.out";
    ASSERT_EQ(Store("<Word == \"a\"> ==> <1>;\n<Word == \"b\"> <Word == \"c\"> ==> <2> <1>;", 14,
                    true), 0);
    // Binary mode keeps the carriage returns, which a text stream may drop on Windows; the lines
    // looked for end in both characters.
    std::ifstream in(listing, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The lines are searched for one by one, so their presence is checked but not their order.
    for (const char* line : {"Rule #0\r\n", "    Pattern #0\r\n", "Rule #1\r\n",
                             "        1.Source.SynthEquals(0) : a\r\n", "{0, 1}\r\n", "    Successful rule:0\r\n",
                             "Finished Block from 0 to 2\r\n", "    Return -- Failure\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    // Without the switch no listing is written.
    std::filesystem::remove(listing);
    ASSERT_EQ(Store("<Word == \"a\"> ==> <1>;", 14), 0);
    EXPECT_FALSE(std::filesystem::exists(listing));
}

TEST_F(CompiledRunTest, AProcedureCallsItsRuleSetsInOrder) {
    ASSERT_EQ(m_store->AddRuleSet("G", "swap", "<Word == \"a\"> <Word == \"b\"> ==> <2> <1>;", 14), 0);
    ASSERT_EQ(m_store->CompileRuleSet("swap", 0), 0);
    ASSERT_EQ(m_store->AddRuleSet("G", "mark", "<Word == \"a\"> ==> <1 Word = \"x\">;", 14), 0);
    ASSERT_EQ(m_store->CompileRuleSet("mark", 0), 0);
    // The result depends on the order: swap makes "b a c" and mark then turns a into x. Run the
    // other way round, mark would make "x b c", and swap would find no a to move.
    ASSERT_EQ(Store("swap();\nmark();", 10), 0) << m_store->CompileMessage().c_str();
    EXPECT_EQ(Run({"a", "b", "c"}), "b x c");
}

// Rules that insert a node the same rule matches again: each application
// makes another match, so the run can only end as one that never finishes.
// A row that keeps growing ends at the step limit; a group whose rest is
// moved again at every application ends when the nodes moved reach that
// limit; a group that keeps wrapping its own word would nest the tree
// without end and ends when the nesting passes what rules may build.
TEST_F(CompiledRunTest, ARuleThatKeepsMatchingWhatItInsertsEndsAtTheStepLimit) {
    // There is no expected tree, because how far it grows depends on the limits; only its two ends
    // and one word are checked.
    struct TLoopCase {
        const char* what;
        int16_t kind;
        const char* source;
    };
    // The rule on the rest of a group shows why nodes moved are counted as well as steps. Its
    // first application carries c along, the second c and one comma, the third c and two commas,
    // so the work per application keeps growing.
    const TLoopCase cases[] = {
        {"comma after the match, reducing from the right", 13,
         "<Word == \"a\"> ==> <1> AddPunct(Comma);"},
        {"comma after the rest of a group, reducing from the right", 13,
         "<NodeType NounPhrase> / <Word == \"b\"> {ALL} \\ ==>\n"
         "  <1> / <1.1> {1.2} AddPunct(Comma) \\ ;"},
        {"group around the match, visiting each node", 12,
         "<Word == \"b\"> ==> AddGroup(NounPhrase, 1) / <1> \\ ;"},
        {"group around the match, visiting each node, with a word after it", 12,
         "<Word == \"b\"> ==> AddGroup(NounPhrase, 1) / <1> \\ AddPunct(Comma);"},
    };
    std::vector<std::string>& messages = Messages();
    for (const TLoopCase& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        ASSERT_EQ(Store(c.source, c.kind), 0) << m_store->CompileMessage().c_str();
        CNodeHandle root = MakeSentence({"a", "(", "b", "c", ")", "c"});
        {
            // The runner lives in a block of its own, so it is gone before the interpreters still
            // alive are counted.
            CRuleRunner runner(0, CWordAnalyzerRef(), CWordAnalyzerRef(), m_record, &m_cache,
                               &m_lookups, nullptr, 7);
            EXPECT_FALSE(runner.Run(m_store.get(), "main", root, false));
            EXPECT_EQ(runner.Status(), qzstatus::kStepLimit);
            // The status text reads "Finished" even for a run that was cut off; the false from Run
            // and the step limit status are what tell it apart.
            EXPECT_STREQ(runner.StatusText().c_str(), "Finished");
        }
        // The whole list is compared, so the message must come once and with no other beside it.
        EXPECT_EQ(messages,
                  std::vector<std::string>{"Engine could not finish translation of sentence"});
        // The sentence is left a sound tree: its words are all still there
        // and it is walked and released like any other.
        const std::string tree = TreeText(root);
        // A search from the back limited to position 0 tests whether the text starts with "a ".
        // The tree can be huge, so a failure prints only 80 characters of it.
        EXPECT_EQ(tree.rfind("a ", 0), 0u) << tree.substr(0, 80);
        EXPECT_NE(tree.find('b'), std::string::npos);
        // A shorter text would make the subtraction below wrap around to a huge position, so the
        // test stops here first.
        ASSERT_GE(tree.size(), 2u);
        EXPECT_EQ(tree.substr(tree.size() - 2), " c")
            << tree.substr(tree.size() - std::min<size_t>(tree.size(), 80));
        EXPECT_EQ(CRuleInterpreter::LiveCount(), 0u);
    }
}

// A rule set that calls itself, directly or through another, would stack
// interpreters without end: the chain is cut at its depth limit.
TEST_F(CompiledRunTest, RuleSetsThatCallThemselvesEndTheRun) {
    // This set stays as it is while "main" is replaced between the two sources, and its call
    // reaches the new one. The first source calls itself directly, the second goes from main to
    // again and back.
    ASSERT_EQ(m_store->AddRuleSet("G", "again", "main();", 10), 0);
    ASSERT_EQ(m_store->CompileRuleSet("again", 0), 0) << m_store->CompileMessage().c_str();
    std::vector<std::string>& messages = Messages();
    for (const char* source : {"main();", "again();"}) {
        SCOPED_TRACE(source);
        messages.clear();
        ASSERT_EQ(Store(source, 10), 0) << m_store->CompileMessage().c_str();
        CNodeHandle root = MakeSentence({"a", "b"});
        {
            CRuleRunner runner(0, CWordAnalyzerRef(), CWordAnalyzerRef(), m_record, &m_cache,
                               &m_lookups, nullptr, 7);
            EXPECT_FALSE(runner.Run(m_store.get(), "main", root, false));
            // A chain that is too deep ends with a different status from a run that reaches the
            // step limit.
            EXPECT_EQ(runner.Status(), CRuleInterpreter::kBadCode);
        }
        // The count is fatal because the next check reads the first message. Of that message only
        // the beginning is compared.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("Rule sets call one another too deeply: ", 0), 0u)
            << messages[0];
        // None of these sets has a rule that edits, so the sentence must come out as it went in.
        EXPECT_EQ(TreeText(root), "a b");
        EXPECT_EQ(CRuleInterpreter::LiveCount(), 0u);
    }
}

TEST_F(CompiledRunTest, AFailedCompilationIsReportedByTheStore) {
    EXPECT_EQ(Store("<HasAttr Noun> ==>\n<2>;", 13), -1);
    EXPECT_EQ(std::string(m_store->CompileMessage().c_str()), "Node does not appear in pattern: 2");
    // The position is a line counted from 0, and the wrong node number stands on the second line.
    EXPECT_EQ(m_store->CompileErrorPosition(), 1);
}

} // namespace
