// Rule source compiled through the rules store's entry with the compiler
// installed: the records it answers, and the error texts with their lines.
#include "core/AllocFault.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleCompiler.h"
#include "rules/RuleEmitterBase.h"
#include "rules/tests/RuleAssembler.h"
#include "rules/tests/RulesTestSupport.h"
#include "storage/CompileRule.h"

#include <string>
#include <vector>

namespace {

// Compiles rule source held in string literals and checks what a compile answers: the record, the
// error text and the line of the error. SetUp puts the compiler behind the CompileRule entry and
// TearDown takes the hook away; in between, a test calls Compile and then reads Error and m_line,
// which hold the results of the latest call. Good records are compared byte for byte, or loaded
// into a CRuleEmitterBase so that their kind, code and constants can be looked at. Several limits
// are tried from both sides, with the largest source allowed and the smallest one refused.
class CompileRuleTest : public ResourceTest {
protected:
    void SetUp() override { InstallRuleCompiler(); }
    void TearDown() override { SetCompileRuleHook(nullptr); }

    // Both outputs are set to values that no test expects, so a compile that leaves them untouched
    // shows up. After a success they must have become an empty text and 0, and after a failure the
    // message and its line.
    CBlockDyn Compile(const std::string& source, int16_t kind) {
        m_text = "unchanged";
        m_line = 999;
        return CompileRule(CStringDyn::FromBytes(source.data(), source.size()), kind, 0, m_text,
                           m_line);
    }
    std::string Error() const { return Text(m_text); }
    // "text: " and the description of a parser position.
    static std::string At(const char* text, int resource) {
        // The description comes from the resource table, so the expected text follows the table's
        // wording and only the number of the position is fixed here.
        return std::string(text) + ": " + Text(GetResourceString(resource, 9));
    }

    CStringDyn m_text;
    uint16_t m_line = 0;
};

// Kind 17 does not parse its source: this text is no rule and has an open brace, yet no error is
// given. The record starts with the kind and its code is a single return.
TEST_F(CompileRuleTest, StubIsOneReturnAndIgnoresItsText) {
    const CBlockDyn record = Compile("this is not rule text {", 17);
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(m_line, 0);
    const std::vector<uint8_t> expected = {17,  'q', 'q', 'q', 0, 0, 0, 4, 0,
                                           0,   0,   0,   0,   1, 0, kOpReturn};
    EXPECT_EQ(ToBytes(record), expected);
}

TEST_F(CompileRuleTest, ErrorsGiveTheirTextAndTheLineOfTheCallersText) {
    // Positions in the messages: 404 the start of a rule, 408 a node test, 407
    // the end of a rule, 435 a node selection,
    // 426 an action, 451 the {ALL} marker, 442 after Node( ), 422 an attribute
    // parameter, 412 a path step, 414 Parent( ), 405 a rule's pattern, 397 a
    // test expression.
    const std::string sixtyFiveAll = [] {
        // One marker more than the 64 allowed. Each group is closed before the next one opens, so
        // the nesting stays shallow and the limit on depth cannot be the one that answers.
        std::string s;
        for (int i = 0; i < 65; ++i) s += "<HasAttr Noun>/{ALL}\\ ";
        return s + "==> <1>;";
    }();
    const std::string deepGroups = [] {
        std::string s;
        // Nine groups are opened inside one another and closed only at the end. With the top that
        // makes ten levels, past the eight allowed.
        for (int i = 0; i < 9; ++i) s += "<HasAttr Noun>/";
        return s + "<HasAttr Noun>" + std::string(9, '\\') + " ==> <1>;";
    }();
    const std::string openGroups = [] {
        std::string s = "<HasAttr Noun> ==> <1>";
        // The groups stay open until the punctuation is added, so 65 of them are open at once, one
        // more than allowed.
        for (int i = 0; i < 65; ++i) s += " AddGroup(NounPhrase, Nil) /";
        return s + " AddPunct(Period)" + std::string(65, '\\') + ";";
    }();
    // The parentheses are balanced, so the text is well formed; only its depth of 300 exhausts the
    // parser's stack.
    const std::string nested = "<" + std::string(300, '(') + "HasAttr Noun" +
                               std::string(300, ')') + "> ==> <1>;";
    // The line counts from 0: it is the number of line ends before the place where the error is
    // noticed. In the second source the bad rule stands on the third line, after a good rule and a
    // comment, and gives 2. An error about a whole rule, such as a node never placed, is noticed
    // at the rule's end, so a rule spread over two lines gives 1.
    struct Case {
        std::string source;
        std::string text;
        uint16_t line;
    } cases[] = {
        {"<HasAttr Noun> ==> <1>;;", At("syntax error", 404), 0},
        {"<HasAttr Noun> ==> <1>;\n// two\n<HasAttr Noun ==> <1>;", At("syntax error", 408), 2},
        {"<HasAttr Noun> ==> <1>;\n\n<HasAttr Verb> ==> <1> <1>;", At("Node appears twice in production: 1", 435), 2},
        {"<HasAttr Noun> <HasAttr Verb>\n<HasAttr Adj> ==> <1> <2>;", At("Node missing in production: 3", 407), 1},
        {"<HasAttr Noun> ==> <4>;", "Node does not appear in pattern: 4", 0},
        {"<HasAttr Noun> ==> <1.2>;", "Node does not appear in pattern: 1.2", 0},
        {"<HasAttr Noun> [HasAttr Verb] ==> <1> <2>;", At("Optional node mismatch", 435), 0},
        {"<HasAttr Noun> <HasAttr Verb> ==> <1> [2];", At("Optional node mismatch", 435), 0},
        {"<HasAttr Noun> /<HasAttr Adj> {ALL}\\ ==> <1> /<1.1> {1.3}\\ ;",
         "{ALL} does not exist in that position: 1.3", 0},
        {"<HasAttr Noun> /<HasAttr Adj> {ALL}\\ ==> <1> /<1.1> {1.2} {1.2}\\ ;",
         At("{1.2} appears twice in production", 435), 0},
        {"<HasAttr Noun> /<HasAttr Adj> {ALL}\\ ==> <1> /<1.1>\\ ;",
         At("{1.2} missing in production", 407), 0},
        {"<HasAttr Noun> ==> <1 VerbSubject = Node(3)>;",
         At("Node reference points to a node that does not exist in the pattern", 442), 0},
        {"<HasAttr Phrasal:Infinitive> ==> <1>;", At("Expected 'Verbal'", 422), 0},
        {"<HasAttr Noun> <HasAttr Verb> ==> AddGroup(NounPhrase, 1) / <2> \\ <1>;",
         "AddGroup/SetPrimary/AddSecondary references a node that is not a child node: 1", 0},
        {"<RefAttr> ==> <1>;", At("syntax error", 397), 0},
        {"\n<Word == \"abc> ==> <1>;", "String without its closing quote", 1},
        {nested, At("pcyacc internal stack overflow", 397), 0},
        // Limits that used to cut or drop silently.
        {"<CurNode.1.1.1.1.1.1.1.1.1.1.1.1.1.Word == \"x\"> ==> <1>;",
         At("Node reference longer than 12 steps", 412), 0},
        {"<CurNode.Parent(NounPhrase).Word == \"x\"> ==> <1>;",
         At("Parent takes no node type", 414), 0},
        {deepGroups, At("Pattern groups nested more than 8 levels deep", 405), 0},
        {sixtyFiveAll, At("More than 64 {ALL} markers in one rule", 451), 0},
        {openGroups, At("More than 64 action groups open at once", 426), 0},
        // Both branches of an if/else must place the same nodes.
        {"<HasAttr Noun> <HasAttr Verb> ==>\nif { Word == \"x\" } { <1> <2> } else { <2> } <1>;",
         At("Node missing in production: 1", 426), 1},
        {"<HasAttr Noun> <HasAttr Verb> ==> <1>\nif { Word == \"x\" } { <2 Word = \"y\"> } else { AddPunct(Period) };",
         At("Node missing in production: 2", 426), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A refused source must give an empty record as well as a message, so a caller can tell
        // failure by the length alone. Compile presets the outputs again for each source, so the
        // message of one case cannot pass for that of the next.
        EXPECT_EQ(Compile(c.source, kRuleSetRightReduce).Length(), 0);
        EXPECT_EQ(Error(), c.text);
        EXPECT_EQ(m_line, c.line);
    }
}

// The counterparts of refused sources in the test above: 64 open action groups instead of 65, a
// path of 12 steps instead of 13, and eight levels of pattern groups. A limit that is off by one
// fails either here or there.
TEST_F(CompileRuleTest, LimitsHoldTheirLastAllowedCase) {
    std::string groups = "<HasAttr Noun> ==> <1>";
    for (int i = 0; i < 64; ++i) groups += " AddGroup(NounPhrase, Nil) /";
    groups += " AddPunct(Period)" + std::string(64, '\\') + ";";
    const std::string cases[] = {
        groups,
        "<CurNode.1.1.1.1.1.1.1.1.1.1.1.1.Word == \"x\"> ==> <1>;",
        // Eight levels of positions: the top and seven groups.
        [] {
            std::string s;
            for (int i = 0; i < 7; ++i) s += "<HasAttr Noun>/";
            s += "<HasAttr Noun>" + std::string(7, '\\') + " ==>";
            std::string node = "1";
            // The name grows by one step per level: 1, then 1.1, then 1.1.1, down to eight steps.
            // A slash follows the first seven nodes only, matching the seven groups of the
            // pattern, so the production places each node once at its own depth.
            for (int i = 0; i < 8; ++i, node += ".1") s += " <" + node + ">" + (i < 7 ? " /" : "");
            return s + std::string(7, '\\') + ";";
        }(),
    };
    for (const std::string& source : cases) {
        SCOPED_TRACE(source);
        EXPECT_NE(Compile(source, kRuleSetRightReduce).Length(), 0);
        EXPECT_EQ(Error(), "");
    }
}

TEST_F(CompileRuleTest, KindsGiveTheRecordKindTheirCodeRunsAs) {
    // Kind 11 and undefined kinds are compiled and recorded as procedures.
    struct Case {
        // The kind also chooses the grammar: 12 to 14 take patterns and productions, 15 takes
        // quoted words with object tests, and 10, 11, 16 and the undefined kinds take a list of
        // calls. For instance, 99 with a call loads back as 10, while 16 keeps its own number.
        int16_t kind;
        const char* source;
        uint8_t recordKind;
    } cases[] = {
        {10, "Foo(); CallKeyedRules(3);", 10},
        {11, "Foo();", 10},
        {99, "Foo();", 10},
        {-1, "", 10},
        {12, "<HasAttr Noun> ==> <1>;", 12},
        {13, "<HasAttr Noun> ==> <1>;", 13},
        {14, "<HasAttr Noun> ==> <1>;", 14},
        {15, "\"go\" Obj(1051, Word == \"x\") ==> \"went\" AddObj(1, \"a\", \"b\");", 15},
        {16, "Foo();", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CRuleEmitterBase loaded;
        // Loading has to succeed before the kind is read, since an emitter that took no record has
        // nothing to say about it. The compiler's message is printed when it fails.
        ASSERT_TRUE(loaded.Load(Compile(c.source, c.kind))) << Error();
        EXPECT_EQ(Error(), "");
        EXPECT_EQ(loaded.Kind(), c.recordKind);
    }
}

// Even a procedure without calls needs the closing return, because the interpreter has to meet an
// end to the code. An empty source is therefore a valid procedure and not an error.
TEST_F(CompileRuleTest, EmptyProcedureIsOneReturn) {
    CRuleEmitterBase loaded;
    ASSERT_TRUE(loaded.Load(Compile("", kRuleSetProcedure)));
    ASSERT_EQ(loaded.CodeLength(), 1);
    EXPECT_EQ(loaded.Code()[0], kOpReturn);
    EXPECT_EQ(Text(loaded.Name()), "");
}

TEST_F(CompileRuleTest, EscapedTextComesBackWhole) {
    // A tilde and a byte above 127 travel through the scanner escaped.
    CRuleEmitterBase loaded;
    ASSERT_TRUE(loaded.Load(Compile("<Word == \"a~\xE9\"> ==> <1>;", kRuleSetTopTraverse)));
    // The rule has one literal and it is found at constant 1. Comparing the whole text shows that
    // the escapes are undone and that neither byte is lost or doubled.
    EXPECT_EQ(Text(loaded.Operands().PeekConst(1).ToText()), "a~\xE9");
}

TEST_F(CompileRuleTest, CompiledCodeIsWhatTheTestAssemblerWrites) {
    const CBlockDyn record = Compile("<Word == \"b\"> ==> <1 Word = \"c\">;", kRuleSetRightReduce);
    ASSERT_EQ(Error(), "");

    CRuleAssembler a(kRuleSetRightReduce, "XXXYYYZZZ");
    // The constants are added in the order the source uses them, b in the test and c in the
    // production. The returned indexes go into the code, so the order matters for a comparison of
    // bytes.
    const uint16_t b = a.Text("b");
    const uint16_t c = a.Text("c");
    a.WithWord(kOpBeginRule, 0).Label("Rule_0");
    // A node whose word is not b jumps to PatternFail_0 and from there to RuleDone_0, leaving the
    // tree as it was. A match must still pass the check that rule 0 is allowed before it goes on
    // to the production.
    a.PushAttr({1}, 0, 0).WithConst(kOpPushConstant, b).Op(kOpCompareEqual);
    a.Jump(kOpJumpIfFalse, "PatternFail_0");
    a.WithWord(kOpPushRuleAllowed, 0).Jump(kOpJumpIfFalse, "RuleDone_0");
    // A match has to jump over the failure branch, which stands between the pattern and its
    // production.
    a.Jump(kOpJump, "RuleProduction_0").Label("PatternFail_0");
    a.Jump(kOpJump, "RuleDone_0").Label("RuleProduction_0");
    // The node is moved into its place first, and only then is c pushed and written to its
    // attribute.
    a.Rack({1}, 0).WithSlot(kOpMoveNode, 0);
    a.WithConst(kOpPushConstant, c).SetAttrValue(0, 0);
    // A rule that succeeded falls through to RuleDone_0, so both outcomes leave by the same
    // return.
    a.Op(kOpRuleSucceed).Label("RuleDone_0").Op(kOpReturn);
    EXPECT_EQ(ToBytes(record), ToBytes(a.Record()));
}

// The actions taken when an if's test holds may follow the test without
// braces, one or several up to the "else"; the code is that of the braced
// form. A missing "else" stays an error in both forms.
TEST_F(CompileRuleTest, IfWithoutBracesAroundItsActions) {
    const struct {
        const char* shortForm;
        const char* braced;
    } cases[] = {
        {"<NodeType WordNode> ==> <1> if { Word == \"a\" } AddPunct(Comma) else { AddPunct(Period) };",
         "<NodeType WordNode> ==> <1> if { Word == \"a\" } { AddPunct(Comma) } else { AddPunct(Period) };"},
        {"<NodeType WordNode> ==> if { Word == \"a\" } <1> AddPunct(Comma) else { <1> };",
         "<NodeType WordNode> ==> if { Word == \"a\" } { <1> AddPunct(Comma) } else { <1> };"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortForm);
        const CBlockDyn shortCode = Compile(c.shortForm, kRuleSetTopTraverse);
        EXPECT_EQ(Error(), "");
        const CBlockDyn bracedCode = Compile(c.braced, kRuleSetTopTraverse);
        EXPECT_EQ(Error(), "");
        // Two failed compiles would give two empty records that compare equal, so the comparison
        // below means something only when there is code.
        ASSERT_NE(shortCode.Length(), 0);
        EXPECT_EQ(ToBytes(shortCode), ToBytes(bracedCode));
    }
    for (const char* source : {"<NodeType WordNode> ==> <1> if { Word == \"a\" } AddPunct(Comma);",
                               "<NodeType WordNode> ==> <1> if { Word == \"a\" } { AddPunct(Comma) };"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(Compile(source, kRuleSetTopTraverse).Length(), 0);
        // Only the start of the message is looked for, because the two forms may notice the
        // missing else at different parser positions.
        EXPECT_NE(Error().find("syntax error"), std::string::npos) << Error();
    }
}

TEST_F(CompileRuleTest, RunningOutOfMemoryIsAnErrorWithItsText) {
    // An optional node, a new group and an if with its else are put into one source, so that the
    // allocations of several parts of the compiler get their turn to fail.
    const std::string source =
        "<Word == \"b\"> [Word == \"x\"] ==> AddGroup(NounPhrase, 1) / <1> [2] \\ ;\n"
        "<NodeType WordNode> ==> <1> if { Word == \"a\" } { AddPunct(Period) } else { AddPunct(Comma) };";
    const long runs = qzfault::StepThroughAllocations([&](long) {
        const CBlockDyn record = Compile(source, kRuleSetTopTraverse);
        // A run in which no allocation failed is an ordinary compile and is left out of the two
        // checks below.
        if (!qzfault::AllocationFailed()) return;
        // A failure never hands out a record, and always says why.
        EXPECT_TRUE(record.Length() == 0 || Error().empty());
        // Together the two checks allow exactly one outcome at a time: a record without a message,
        // or a message without a record. A compile that gets over a failed allocation and still
        // delivers its record is therefore accepted.
        EXPECT_TRUE(record.Length() != 0 || !Error().empty());
    });
    // With no runs the checks inside the lambda would never have been made. The compile after it
    // shows that the failures left nothing behind that hinders a normal one.
    EXPECT_GT(runs, 0);
    EXPECT_NE(Compile(source, kRuleSetTopTraverse).Length(), 0);
    EXPECT_EQ(Error(), "");
}

TEST_F(CompileRuleTest, ALongSourceIsReadToItsEnd) {
    // Longer than a string holds: the scanner takes it piece by piece, and
    // the line of an error near its end is still counted right.
    std::string source;
    // The comments come to 184,890 bytes. They are passed to CRuleCompiler as a std::string, since
    // the CompileRule entry used elsewhere takes a CStringDyn.
    for (int i = 0; i < 6000; ++i) source += "// line " + std::to_string(i) + " of a long comment\n";
    CRuleCompiler compiler;
    CStringDyn text;
    uint16_t line = 0;
    EXPECT_NE(compiler.CompileRule(source + "<HasAttr Noun> ==> <1>;", kRuleSetTopTraverse, false,
                                   text, line).Length(), 0);
    EXPECT_EQ(Text(text), "");
    // A new compiler is used, so the line count of the first source cannot run on into this one.
    CRuleCompiler second;
    EXPECT_EQ(second.CompileRule(source + "<HasAttr Noun> ==> <2>;", kRuleSetTopTraverse, false,
                                 text, line).Length(), 0);
    EXPECT_EQ(Text(text), "Node does not appear in pattern: 2");
    // Six thousand line ends stand before the rule, so its line counted from 0 is 6000.
    EXPECT_EQ(line, 6000);
}

TEST_F(CompileRuleTest, SuccessClearsTheMessageAndLine) {
    EXPECT_NE(Compile("<HasAttr Noun> ==> <1>;", kRuleSetTopTraverse).Length(), 0);
    EXPECT_EQ(Error(), "");
    // Compile set the line to 999 beforehand, so a 0 here was written by the compile itself.
    EXPECT_EQ(m_line, 0);
}

} // namespace
