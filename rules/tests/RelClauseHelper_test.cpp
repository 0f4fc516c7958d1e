// The relative-clause helper and the instructions that drive it: assembled
// frame rules run over clause trees, and the tree after the run is compared
// with the expected one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lang/PofSTable.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "rules/OpcodeTable.h"
#include "rules/RelClauseHelper.h"
#include "rules/RuleRunner.h"
#include "rules/tests/ClauseTestBed.h"
#include "rules/tests/RuleAssembler.h"
#include "rules/tests/RuleTestBed.h"
#include "rules/tests/RulesTestSupport.h"

namespace {

using TBody = std::function<void(CRuleAssembler&)>;

// One row of a table test. The body is assembled into a frame rule and run over the tree parsed
// from before, and the resulting tree text must equal after. The two trees are std::string so that
// rows can build them by concatenation; what is only printed when a row fails.
struct TCase {
    const char* what;
    std::string before;
    TBody body;
    std::string after;
};


// A few English words; every analyser of the tests knows them.
void FillLexicon(CLexiconAnalyzer& a) {
    for (const char* noun : {"book", "Mary", "letter", "house"})
        a.Add(noun, kPofSNoun);
    // The all-forms entry lets this noun come out plural: the test that builds "the friends"
    // expects NUM_Plural on the noun and its determiner, while "the letter" gets NUM_Singular.
    a.Add("friends", kPofSNoun, nullptr, 0, {kAllForms});
    for (const char* pronoun : {"I", "it", "she", "we", "they", "herself", "ourselves"})
        a.Add(pronoun, kPofSPersonalPronoun);
    for (const char* verb : {"read", "give", "look", "come", "run", "peruse"})
        a.Add(verb, kPofSVerb);
    // The flags on these two verbs decide where AddParticle puts a particle. Separable alone
    // splits the verb only around a pronoun ("pick it up"), whereas AlwaysSeparated also splits it
    // around a noun ("call book up"). A verb without flags, such as "look", keeps the particle
    // next to it.
    a.Add("pick", kPofSVerb, nullptr, 0, {"Separable"});
    a.Add("call", kPofSVerb, nullptr, 0, {"Separable", "AlwaysSeparated"});
    a.Add("wash", kPofSVerb, nullptr, 1u << 7);  // reflexive
    for (const char* prep : {"to", "for", "up", "of", "about", "at", "by"})
        a.Add(prep, kPofSPreposition);
    // Adding the same text twice gives one word two target candidates. The Make test relies on
    // this to see "para" narrowed to "for" instead of being replaced by a new preposition.
    a.Add("para", kPofSPreposition, "to");
    a.Add("para", kPofSPreposition, "for");
    a.Add("the", kPofSArticle);
    a.Add("that", kPofSRelative);
    a.Add("which", kPofSRelative);
    a.Add("quickly", kPofSAdverb);
    a.Add("back", kPofSAdverb);
    // The order of these two entries matters: the first candidate is the one a tree shows until a
    // rule picks another, so the adverb tests expect "atras>back" by default and "atras>behind"
    // only after MakeAdverb.
    a.Add("atras", kPofSAdverb, "back");
    a.Add("atras", kPofSAdverb, "behind");
}

// Fixture for running frame instructions over clause trees written as text. Its analysers serve
// twice: the source one parses the input tree, and both are handed to the runner or helper. A test
// that needs other languages must therefore switch them before it parses or runs anything.
class ClauseTest : public RuleRunTest {
protected:
    // The base set-up runs first, then both sides get language 1000. A test may call UseLanguages
    // again to replace this default.
    void SetUp() override {
        RuleRunTest::SetUp();
        UseLanguages(1000, 1000);
    }

    // Builds two separate analysers with the same lexicon, so a test that changes a language
    // number changes nothing else. The raw pointers go straight into the reference members and are
    // not deleted here.
    void UseLanguages(int32_t source, int32_t target) {
        auto* s = new CLexiconAnalyzer(source);
        auto* t = new CLexiconAnalyzer(target);
        FillLexicon(*s);
        FillLexicon(*t);
        m_source = CWordAnalyzerRef(s);
        m_target = CWordAnalyzerRef(t);
    }

    // Runs a frame rule set whose body runs at every Statement of the tree;
    // the tree afterwards.
    std::string RunFrame(const std::string& before, const TBody& body) {
        // The body is placed between InitFrame, which sets up the helper for the clause, and the
        // closing instructions. It may itself contain FinishFrameRule, which is how the tests
        // without a helper get rid of it early.
        CRuleAssembler a(kRuleSetVerbFrame);
        // Nodes of other types fall through to the Return, so the body runs only where the type
        // test meets a Statement. A marker in the result text thus comes from a clause and not
        // from a visit to some inner node.
        a.TypeTest(kOpGroupNode, {}, 0, clause::kStatement).Jump(kOpJumpIfTrue, "frame");
        a.Op(kOpReturn);
        a.Label("frame").Op(kOpInitFrame);
        body(a);
        // RemoveReferenced has to come before FinishFrameRule, while the frame is still open; the
        // trees are compared only after both have run.
        a.Op(kOpRemoveReferenced).Op(kOpFinishFrameRule).Op(kOpReturn);
        a.Op(kOpReturn);
        AddRuleSet("main", a.Record());
        CNodeHandle root = ParseClause(before, m_source);
        CRuleRunner runner(0, m_source, m_target, CTranslationRecord(), &m_cache, &m_lookups);
        // EXPECT is used because this function returns a string, and gtest's ASSERT macros can
        // only be used in functions that return void. The input tree is printed to tell which case
        // failed.
        EXPECT_TRUE(runner.Run(m_store.get(), "main", root, false)) << before;
        EXPECT_EQ(runner.Status(), 0) << before;
        return ClauseText(root);
    }

    // Runs each row on its own freshly parsed tree, so no row sees changes made by another.
    void RunCases(const std::vector<TCase>& cases);

    // Also the analyser that ParseClause uses to look up the words of the input trees, so a word
    // in a test tree should be one that FillLexicon adds.
    CWordAnalyzerRef m_source;
    CWordAnalyzerRef m_target;
};

// Body pieces.
TBody Num(int32_t n) {
    // A body piece only records what to assemble; nothing is emitted until RunFrame calls it with
    // its assembler.
    return [n](CRuleAssembler& a) { a.WithConst(kOpPushConstant, a.Num(n)); };
}
// The lambda keeps the pointer and not a copy of the characters, so the text must outlive the
// later call. The string literals used by the tests do.
TBody Str(const char* text) {
    return [text](CRuleAssembler& a) { a.WithConst(kOpPushConstant, a.Text(text)); };
}
// An instruction whose operand is a constant. This form passes a number, usually a role such as
// kSX_Direct; the overload below passes a text such as a preposition or a verb. The argument type
// alone selects between them, and the instruction behaves differently for each.
TBody KeyOp(uint8_t op, int32_t role) {
    return [op, role](CRuleAssembler& a) { a.WithConst(op, a.Num(role)); };
}
TBody KeyOp(uint8_t op, const char* text) {
    return [op, text](CRuleAssembler& a) { a.WithConst(op, a.Text(text)); };
}
// For instructions without an operand, which work on the stack or on the helper's state alone.
TBody Plain(uint8_t op) {
    return [op](CRuleAssembler& a) { a.Op(op); };
}
// Inserts a string node 'text' where the pattern cursor stands.
TBody Mark(const char* text) {
    // The pushed text is popped again by AddStringNode, so a marker leaves the stack as it was.
    // Where it lands in the result shows the cursor: inside the verb phrase after an object was
    // found, behind the whole Statement when the cursor did not move.
    return [text](CRuleAssembler& a) { a.WithConst(kOpPushConstant, a.Text(text)).Op(kOpAddStringNode); };
}
// Pops a truth value and marks the place with "yes" or "no".
TBody MarkTruth() {
    // The labels carry the assembler's position, because one body may hold several of these pieces
    // and equal label names would clash. A false value falls through to "no" and then jumps over
    // the "yes" part; without that jump both markers would be written.
    return [](CRuleAssembler& a) {
        const std::string id = std::to_string(a.Here());
        a.Jump(kOpJumpIfTrue, "yes" + id);
        Mark("no")(a);
        a.Jump(kOpJump, "done" + id);
        a.Label("yes" + id);
        Mark("yes")(a);
        a.Label("done" + id);
    };
}
// The pieces are emitted in list order, so values pushed by earlier pieces lie deeper in the
// stack. The vector is captured by value and outlives the temporary list it came from.
TBody Seq(std::vector<TBody> parts) {
    return [parts](CRuleAssembler& a) {
        for (const TBody& p : parts)
            p(a);
    };
}


void ClauseTest::RunCases(const std::vector<TCase>& cases) {
    // A mismatch is reported with the row's description and the loop goes on, so one run shows the
    // failing rows together.
    for (const TCase& c : cases)
        EXPECT_EQ(RunFrame(c.before, c.body), c.after) << c.what;
}

// The subject stands outside the verb phrase and the prepositional object inside it. The object
// carries both a role and its preposition, so it can be found by either: by SX_Indirect or by
// "to".
const char* const kGiveToMary =
    "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(I))) "
    "VerbPhrase(VerbBar(give) Object{ObjectType=SX_Indirect,ObjectPrep=to}"
    "(PrepositionPhrase(PrepositionBar(to) NounPhrase(NounBar(Mary))))))";

// The missing object of "read" is expressed by the role on the relative clause, not by an Object
// node. A search for SX_Direct therefore ends at the antecedent, and the rules must treat it
// differently from an ordinary object.
const char* const kBookThatIRead =
    "NounPhrase(NounPhrase(NounBar(book)) RelativeClause{ObjectType=SX_Direct}(RelativeBar(that) "
    "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(I))) VerbPhrase(VerbBar(read)))))";

// Make pops what to look for, a role or a preposition text, and takes the new role or preposition
// from its operand. A role operand unwraps the prepositional phrase, so "to Mary" becomes a bare
// noun phrase with SX_Direct. A text operand wraps the noun phrase, drops the role and sets
// ObjectPrep on the target side.
TEST_F(ClauseTest, MakeGivesTheFoundItemItsNewRole) {
    // The "here" markers check the cursor as well as the tree. After a hit on an object it stands
    // right behind that object; after a miss, or when the antecedent was changed, it is still
    // behind the outermost node. For an antecedent the preposition goes into the RelativeBar, in
    // front of "that", and the noun phrase itself is untouched.
    const std::vector<TCase> cases = {
        {"prepositional object to direct object", kGiveToMary,
         Seq({Num(clause::kSX_Indirect), KeyOp(kOpMake, clause::kSX_Direct), Mark("here")}),
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(I))) VerbPhrase(VerbBar(give) "
         "Object{ObjectType=SX_Direct}(NounPhrase(NounBar(Mary))) 'here'))"},
        {"direct object to prepositional object",
         "Statement(VerbPhrase(VerbBar(give) Object{ObjectType=SX_Direct}(NounPhrase(NounBar(Mary)))))",
         Seq({Num(clause::kSX_Direct), KeyOp(kOpMake, "for")}),
         "Statement(VerbPhrase(VerbBar(give) Object{ObjectPrep@T=for}"
         "(PrepositionPhrase(PrepositionBar(for) NounPhrase(NounBar(Mary))))))"},
        {"a preposition with a candidate for the new text is narrowed to it",
         "Statement(VerbPhrase(VerbBar(give) Object{ObjectType=SX_Indirect}"
         "(PrepositionPhrase(PrepositionBar(para) NounPhrase(NounBar(Mary))))))",
         Seq({Num(clause::kSX_Indirect), KeyOp(kOpMake, "for")}),
         "Statement(VerbPhrase(VerbBar(give) Object{ObjectPrep@T=for}"
         "(PrepositionPhrase(PrepositionBar(para>for) NounPhrase(NounBar(Mary))))))"},
        {"a word that is no preposition is replaced",
         "Statement(VerbPhrase(VerbBar(give) Object{ObjectType=SX_Indirect}"
         "(PrepositionPhrase(PrepositionBar(quickly back) NounPhrase(NounBar(Mary))))))",
         Seq({Num(clause::kSX_Indirect), KeyOp(kOpMake, "to")}),
         "Statement(VerbPhrase(VerbBar(give) Object{ObjectPrep@T=to}"
         "(PrepositionPhrase(PrepositionBar(to) NounPhrase(NounBar(Mary))))))"},
        {"found by its preposition text", kGiveToMary,
         Seq({Str("to"), KeyOp(kOpMake, clause::kSX_Direct)}),
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(I))) VerbPhrase(VerbBar(give) "
         "Object{ObjectType=SX_Direct}(NounPhrase(NounBar(Mary)))))"},
        {"no item of the role leaves the tree alone", kGiveToMary,
         Seq({Num(clause::kSX_Time), KeyOp(kOpMake, clause::kSX_Direct), Mark("here")}),
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(I))) VerbPhrase(VerbBar(give) "
         "Object{ObjectType=SX_Indirect,ObjectPrep=to}(PrepositionPhrase(PrepositionBar(to) "
         "NounPhrase(NounBar(Mary)))))) 'here'"},
        {"the passive subject answers for the direct object",
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(book))) "
         "VerbPhrase(VerbBar{Voice=PassiveVoice}(read)))",
         Seq({Num(clause::kSX_Direct), KeyOp(kOpMake, "by")}),
         "Statement(Object{ObjectPrep@T=by}(PrepositionPhrase(PrepositionBar(by) "
         "NounPhrase(NounBar(book)))) VerbPhrase(VerbBar(read)))"},
        {"the antecedent of a relative clause takes a preposition", kBookThatIRead,
         Seq({Num(clause::kSX_Direct), KeyOp(kOpMake, "about"), Mark("here")}),
         "NounPhrase(NounPhrase(NounBar(book)) RelativeClause"
         "(RelativeBar{ObjectPrep@T=about}(PrepositionBar(about) that) "
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(I))) VerbPhrase(VerbBar(read))))) "
         "'here'"},
        {"the antecedent loses its preposition",
         "NounPhrase(NounPhrase(NounBar(house)) RelativeClause(',' "
         "RelativeBar{ObjectType=SX_Time}(PrepositionBar(at) which) "
         "Statement(VerbPhrase(VerbBar(come)))))",
         Seq({Str("at"), KeyOp(kOpMake, clause::kSX_Direct)}),
         "NounPhrase(NounPhrase(NounBar(house)) RelativeClause(',' "
         "RelativeBar{ObjectType=SX_Direct}(which) Statement(VerbPhrase(VerbBar(come)))))"},
    };
    RunCases(cases);
}


// AddObj pops the word text, then the determiner text.
TBody AddObj(const char* determiner, const char* word, int32_t role) {
    // The determiner is pushed first so that the word lies on top, matching the order in which
    // AddObj pops them. Swapping the two would build an object with the texts exchanged. An empty
    // determiner text gives a noun phrase without a Determiner node.
    return Seq({Str(determiner), Str(word), KeyOp(kOpAddObj, role)});
}
// With a preposition as operand the new object has role 0 and is wrapped in a prepositional
// phrase, for example Object{ObjectPrep=of} around "friends".
TBody AddObj(const char* determiner, const char* word, const char* preposition) {
    return Seq({Str(determiner), Str(word), KeyOp(kOpAddObj, preposition)});
}

// Person and gender sit on the target side (@T) of the subject, where the choice of the reflexive
// pronoun reads them. Third person and feminine turn "oneself" into "herself".
const char* const kSheWashes =
    "Statement(Object{ObjectType=SX_Subject,Person@T=ThirdPerson,Gender@T=GEN_Feminine}"
    "(NounPhrase(NounBar(she))) VerbPhrase(VerbBar(wash)))";

std::string Washes(const char* reflexive) {
    // The expected subject has no Person or Gender although the input has them: the result text of
    // these tests shows an object's role and preposition but not those attributes.
    return std::string("Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(she))) "
                       "VerbPhrase(VerbBar(wash) Object{ObjectType=SX_Direct}(NounPhrase(NounBar(") +
           reflexive + ")))))";
}

// The role decides the place. A subject goes before the verb phrase; a direct object follows the
// verb bar and its adverb group; an indirect object without a preposition goes before the direct
// one; an object with only a preposition ends the verb phrase. Where no place can be found, or the
// role belongs to no kind of item, the tree must stay unchanged.
TEST_F(ClauseTest, AddObjBuildsAnObjectWhereItsRoleGoes) {
    const std::string herself = Washes("herself");
    const std::string oneself = Washes("oneself");
    // Agreement needs a person on the subject: first person plural gives "ourselves", while a
    // subject without a person keeps "oneself" even when its word is "she". A particle object
    // differs from the others in holding its word directly, with no phrase nodes around it.
    const std::vector<TCase> cases = {
        {"the relativized object of the book that I read", kBookThatIRead,
         AddObj("the", "book", clause::kSX_Direct),
         "NounPhrase(NounPhrase(NounBar(book)) RelativeClause(RelativeBar(that) "
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(I))) VerbPhrase(VerbBar(read) "
         "Object{ObjectType=SX_Direct}(NounPhrase(Determiner(the) NounBar(book)))))))"},
        {"a reflexive pronoun agrees with the subject", kSheWashes,
         AddObj("", "oneself", clause::kSX_Direct), herself},
        {"a plural subject takes the plural reflexive",
         "Statement(Object{ObjectType=SX_Subject,Person@T=FirstPerson,Number@T=NUM_Plural}"
         "(NounPhrase(NounBar(we))) VerbPhrase(VerbBar(wash)))",
         AddObj("", "oneself", clause::kSX_Direct),
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(we))) VerbPhrase(VerbBar(wash) "
         "Object{ObjectType=SX_Direct}(NounPhrase(NounBar(ourselves)))))"},
        {"a subject without a person leaves oneself",
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(she))) VerbPhrase(VerbBar(wash)))",
         AddObj("", "oneself", clause::kSX_Direct), oneself},
        {"an object after the adverb group of the verb",
         "Statement(VerbPhrase(VerbBar(read) AdverbGroup(quickly)))",
         AddObj("", "letter", clause::kSX_Direct),
         "Statement(VerbPhrase(VerbBar(read) AdverbGroup(quickly) "
         "Object{ObjectType=SX_Direct}(NounPhrase(NounBar(letter)))))"},
        {"an indirect object without preposition goes before the direct one",
         "Statement(VerbPhrase(VerbBar(give) Object{ObjectType=SX_Direct}(NounPhrase(NounBar(book)))))",
         AddObj("", "Mary", clause::kSX_Indirect),
         "Statement(VerbPhrase(VerbBar(give) Object{ObjectType=SX_Indirect}(NounPhrase(NounBar(Mary))) "
         "Object{ObjectType=SX_Direct}(NounPhrase(NounBar(book)))))"},
        {"a subject goes before the verb phrase",
         "Statement(VerbPhrase(VerbBar(read)))", AddObj("", "she", clause::kSX_Subject),
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(she))) VerbPhrase(VerbBar(read)))"},
        {"a role 0 with a preposition ends the verb phrase",
         "Statement(VerbPhrase(VerbBar(read) Object{ObjectType=SX_Direct}(NounPhrase(NounBar(book)))))",
         AddObj("", "friends", "of"),
         "Statement(VerbPhrase(VerbBar(read) Object{ObjectType=SX_Direct}(NounPhrase(NounBar(book))) "
         "Object{ObjectPrep=of}(PrepositionPhrase(PrepositionBar(of) NounPhrase(NounBar(friends))))))"},
        {"a particle object holds its word alone", "Statement(VerbPhrase(VerbBar(pick)))",
         AddObj("", "up", clause::kSX_Particle),
         "Statement(VerbPhrase(VerbBar(pick) Object{ObjectType=SX_Particle}(up)))"},
        {"without a verb bar an object that follows the verb is not placed",
         "Statement(VerbPhrase(AdverbGroup(quickly)))", AddObj("", "book", clause::kSX_Direct),
         "Statement(VerbPhrase(AdverbGroup(quickly)))"},
        {"a role of no item kind builds nothing", "Statement(VerbPhrase(VerbBar(read)))",
         AddObj("", "book", 1080), "Statement(VerbPhrase(VerbBar(read)))"},
    };
    RunCases(cases);
}

TEST_F(ClauseTest, OneselfStaysForAnotherTargetLanguage) {
    // Only the target language differs from the default. The subject is still third person
    // feminine, so the unchanged "oneself" shows that agreement is applied according to the target
    // language and not the source.
    UseLanguages(1000, 1001);
    EXPECT_EQ(RunFrame(kSheWashes, AddObj("", "oneself", clause::kSX_Direct)), Washes("oneself"));
}

TEST_F(ClauseTest, BuiltObjectsTakeNumberAndTheInfinitive) {
    CNodeHandle root = ParseClause(
        "Statement(Object{ObjectType=SX_Direct}(NounPhrase(NounBar(book))) VerbPhrase(VerbBar(give)))",
        m_source);
    // The parsed root only holds the tree; the helper needs the Statement itself, which is the
    // root's first child.
    CRelClauseHelper helper(root.FirstChild(), m_source, m_target);
    // A hard stop, because the building calls and the node walks below make no sense without a
    // usable analysis.
    ASSERT_EQ(helper.Status(), 0);
    // An indirect object with a preposition goes after the direct object.
    helper.BuildRelative(clause::kSX_Indirect, "to", "the", "letter");
    // Built after the indirect object but expected in front of it: the place follows from role and
    // preposition, not from the order of the calls. The direct object that stands before the verb
    // phrase does not take part in the placing.
    helper.BuildRelative(clause::kSX_Direct, "", "the", "friends");
    helper.BuildRelative(0, "for", "", "run");
    EXPECT_EQ(ClauseText(root),
              "Statement(Object{ObjectType=SX_Direct}(NounPhrase(NounBar(book))) VerbPhrase(VerbBar(give) "
              "Object{ObjectType=SX_Direct}(NounPhrase(Determiner(the) NounBar(friends))) "
              "Object{ObjectType=SX_Indirect,ObjectPrep=to}(PrepositionPhrase(PrepositionBar(to) "
              "NounPhrase(Determiner(the) NounBar(letter)))) "
              "Object{ObjectPrep=for}(PrepositionPhrase(PrepositionBar(for) NounPhrase(NounBar(run))))))");
    // The determiners take the number of their nouns; a verb stands in the
    // infinitive.
    const CNodeHandle direct = root.FirstChild().LastChild().FirstChild().NextSibling();
    // The walk starts at the Statement, takes its last child (the verb phrase), then the verb bar,
    // then the first object behind it. The neighbours follow the expected text above, so a change
    // in the placing breaks these walks too.
    const CNodeHandle indirect = direct.NextSibling();
    const CNodeHandle plural = direct.FirstChild();
    const CNodeHandle singular = indirect.FirstChild().LastChild();
    // From the "for" object down through the prepositional phrase, its last child the noun phrase,
    // and the noun bar to the word "run".
    const CNodeHandle verb = indirect.NextSibling().FirstChild().LastChild().FirstChild().FirstChild();
    const CNodeRef t = clause::TargetRef();
    for (const CNodeHandle& phrase : {plural, singular}) {
        const int32_t number =
            phrase == plural ? int32_t(clause::kNUM_Plural) : int32_t(clause::kNUM_Singular);
        // The last child of the noun phrase is its noun bar and the first is its determiner, so
        // this line reads the number of the noun and the next one that of "the".
        EXPECT_EQ(phrase.LastChild().FirstChild().GetAttr(t, clause::kNumber).ToInt(), number);
        EXPECT_EQ(phrase.FirstChild().FirstChild().GetAttr(t, clause::kNumber).ToInt(), number);
        // The noun bar, not the determiner, must be the primary node, since a search for the
        // phrase's main word follows primary nodes.
        EXPECT_TRUE(phrase.GetPrimaryNode() == phrase.LastChild());
    }
    // The lexicon knows "run" only as a verb, so it gets a tense instead of a number although it
    // stands in a noun bar.
    EXPECT_EQ(verb.GetAttr(t, clause::kTense).ToInt(), clause::kTNS_Infinitive);
    // The helper's items are those of the analysis.
    EXPECT_EQ(helper.Items().Count(), 1u);
}

std::string VerbWith(const char* verb, const char* objects) {
    // An empty objects text leaves a blank before the closing brackets, which the parser accepts
    // in an input tree. A result text would not contain it, so expected trees need a non-empty
    // text here.
    return std::string("Statement(VerbPhrase(VerbBar(") + verb + ") " + objects + "))";
}

// The particle normally stands directly before the object. It moves behind a direct object only if
// the verb is separable and the object is a pronoun, or if the verb is always separated. An adverb
// group stays next to the verb in either case.
TEST_F(ClauseTest, AddParticlePlacesTheParticleByVerbAndObject) {
    const char* it = "Object{ObjectType=SX_Direct}(NounPhrase(NounBar(it)))";
    const char* book = "Object{ObjectType=SX_Direct}(NounPhrase(NounBar(book)))";
    const char* toMary = "Object{ObjectType=SX_Indirect}(NounPhrase(NounBar(Mary)))";
    // An added particle is an Object without a role that holds nothing but a preposition bar, and
    // this is also the shape that DeleteParticle removes as a lone particle.
    const char* up = "Object(PrepositionBar(up))";
    const struct {
        const char* what;
        const char* verb;
        std::string objects;
        std::string after;
    } cases[] = {
        {"separable verb, pronoun object", "pick", it, std::string(it) + " " + up},
        {"separable verb, noun object", "pick", book, std::string(up) + " " + book},
        {"always separated verb, noun object", "call", book, std::string(book) + " " + up},
        {"verb that is not separable", "look", it, std::string(up) + " " + it},
        {"object of another role", "pick", toMary, std::string(up) + " " + toMary},
        {"after the adverb group", "pick", std::string("AdverbGroup(quickly) ") + it,
         std::string("AdverbGroup(quickly) ") + it + " " + up},
        {"no object", "pick", "", up},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunFrame(VerbWith(c.verb, c.objects.c_str()), KeyOp(kOpAddParticle, "up")),
                  VerbWith(c.verb, c.after.c_str()))
            << c.what;
}

// There is no separate particle here. The preposition of the object after the verb answers as the
// particle, so "at" is at once the particle's text and the head of a prepositional object.
const char* const kLookAtMary =
    "Statement(VerbPhrase(VerbBar(look) Object{ObjectType=SX_Indirect,ObjectPrep=at}"
    "(PrepositionPhrase(PrepositionBar(at) NounPhrase(NounBar(Mary))))))";

// Testing the particle's text leaves the cursor behind the Statement, while matching the particle
// object moves it behind that object. Deleting treats the two shapes differently: a lone particle
// disappears with its node, but for "look at Mary" only the preposition goes and the object stays
// as a direct object. A second delete finds nothing more to do and must not harm that object.
TEST_F(ClauseTest, ParticlesOfEnglishVerbsAreFoundTestedAndDropped) {
    const std::vector<TCase> cases = {
        {"the particle text", kLookAtMary, Seq({KeyOp(kOpParticle, "at"), MarkTruth()}),
         "Statement(VerbPhrase(VerbBar(look) Object{ObjectType=SX_Indirect,ObjectPrep=at}"
         "(PrepositionPhrase(PrepositionBar(at) NounPhrase(NounBar(Mary)))))) 'yes'"},
        {"another text", kLookAtMary, Seq({KeyOp(kOpParticle, "to"), MarkTruth()}),
         "Statement(VerbPhrase(VerbBar(look) Object{ObjectType=SX_Indirect,ObjectPrep=at}"
         "(PrepositionPhrase(PrepositionBar(at) NounPhrase(NounBar(Mary)))))) 'no'"},
        {"the particle object answers for the direct object", kLookAtMary,
         Seq({KeyOp(kOpMatchParticleObject, clause::kSX_Direct), MarkTruth()}),
         "Statement(VerbPhrase(VerbBar(look) Object{ObjectType=SX_Indirect,ObjectPrep=at}"
         "(PrepositionPhrase(PrepositionBar(at) NounPhrase(NounBar(Mary)))) 'yes'))"},
        {"but not without the search flag", kLookAtMary,
         Seq({KeyOp(kOpObj, clause::kSX_Direct), MarkTruth()}),
         "Statement(VerbPhrase(VerbBar(look) Object{ObjectType=SX_Indirect,ObjectPrep=at}"
         "(PrepositionPhrase(PrepositionBar(at) NounPhrase(NounBar(Mary)))))) 'no'"},
        {"dropping the particle makes a direct object, twice is as once", kLookAtMary,
         Seq({Plain(kOpDeleteParticle), Plain(kOpDeleteParticle),
              KeyOp(kOpParticle, ""), MarkTruth()}),
         "Statement(VerbPhrase(VerbBar(look) Object{ObjectType=SX_Direct}"
         "(NounPhrase(NounBar(Mary))))) 'yes'"},
        {"a lone particle is dropped",
         VerbWith("pick", "Object{ObjectType=SX_Direct}(NounPhrase(NounBar(it))) Object(PrepositionBar(up))"),
         Plain(kOpDeleteParticle),
         "Statement(VerbPhrase(VerbBar(pick) Object{ObjectType=SX_Direct}(NounPhrase(NounBar(it)))))"},
    };
    RunCases(cases);
}

TEST_F(ClauseTest, OtherSourceLanguagesHaveNoParticle) {
    // The tree is the one in which "at" is found for source language 1000. With another source
    // language the delete leaves it alone and the test answers false.
    UseLanguages(1001, 1000);
    const std::string before = kLookAtMary;
    EXPECT_EQ(RunFrame(before, Seq({Plain(kOpDeleteParticle), KeyOp(kOpParticle, "at"), MarkTruth()})),
              before + " 'no'");
}

// The first adverb has two target candidates and the second has none given, so the tests can tell
// choosing a target from finding a word.
const char* const kComeBack = "Statement(VerbPhrase(VerbBar(come) AdverbGroup(atras quickly)))";

// Adverbs are found by source text and only inside an adverb group; the same word in an object
// does not count. MakeAdverb pops the text to find and takes the new target from its operand:
// "atras" with "behind" gives "atras>behind". DeleteObject with a text takes out one adverb word,
// with a role a whole object, but it leaves an antecedent in place because the relative clause
// depends on it.
TEST_F(ClauseTest, AdverbWordsAreFoundRetargetedAndRemoved) {
    const std::vector<TCase> cases = {
        {"found: the cursor moves to it", kComeBack, Seq({KeyOp(kOpAdv, "quickly"), MarkTruth()}),
         "Statement(VerbPhrase(VerbBar(come) AdverbGroup(atras>back quickly 'yes')))"},
        {"a word not in the group", kComeBack, Seq({KeyOp(kOpAdv, "slowly"), MarkTruth()}),
         "Statement(VerbPhrase(VerbBar(come) AdverbGroup(atras>back quickly))) 'no'"},
        {"a role is no adverb", kComeBack, Seq({KeyOp(kOpAdv, clause::kSX_Direct), MarkTruth()}),
         "Statement(VerbPhrase(VerbBar(come) AdverbGroup(atras>back quickly))) 'no'"},
        {"without adverb group", "Statement(VerbPhrase(VerbBar(come) Object(NounPhrase(NounBar(back)))))",
         Seq({KeyOp(kOpAdv, "back"), MarkTruth()}),
         "Statement(VerbPhrase(VerbBar(come) Object(NounPhrase(NounBar(back))))) 'no'"},
        {"a new target that the word has", kComeBack,
         Seq({Str("atras"), KeyOp(kOpMakeAdverb, "behind"), Mark("here")}),
         "Statement(VerbPhrase(VerbBar(come) AdverbGroup(atras>behind 'here' quickly)))"},
        {"deleting by text takes the adverb word out", kComeBack, KeyOp(kOpDeleteObject, "atras"),
         "Statement(VerbPhrase(VerbBar(come) AdverbGroup(quickly)))"},
        {"deleting an object by role",
         "Statement(VerbPhrase(VerbBar(give) Object{ObjectType=SX_Direct}(NounPhrase(NounBar(book))) "
         "Object{ObjectType=SX_Indirect}(NounPhrase(NounBar(Mary)))))",
         KeyOp(kOpDeleteObject, clause::kSX_Direct),
         "Statement(VerbPhrase(VerbBar(give) Object{ObjectType=SX_Indirect}(NounPhrase(NounBar(Mary)))))"},
        {"the antecedent is never deleted", kBookThatIRead, KeyOp(kOpDeleteObject, clause::kSX_Direct),
         "NounPhrase(NounPhrase(NounBar(book)) RelativeClause(RelativeBar(that) "
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(I))) VerbPhrase(VerbBar(read)))))"},
    };
    RunCases(cases);
}

// MatchVerb compares the verb's source root and answers false when the verb bar prevents lexical
// changes, even if the root fits. ChangeVerb replaces only the target side, so "read" becomes
// "read>peruse".
TEST_F(ClauseTest, VerbInstructionsWorkOnTheVerbBar) {
    const char* readIt = "Statement(VerbPhrase(VerbBar(read) Object{ObjectType=SX_Direct}(NounPhrase(NounBar(it)))))";
    // The trailing blank parts the tree from the marker that follows it. The marker stands behind
    // the Statement because MatchVerb does not move the cursor.
    const std::string unchanged = std::string(readIt) + " ";
    const std::vector<TCase> cases = {
        {"the verb's root", readIt, Seq({KeyOp(kOpMatchVerb, "read"), MarkTruth()}),
         unchanged + "'yes'"},
        {"another root", readIt, Seq({KeyOp(kOpMatchVerb, "write"), MarkTruth()}),
         unchanged + "'no'"},
        {"lexical changes prevented",
         "Statement(VerbPhrase(VerbBar{PreventLexical=True}(read)))",
         Seq({KeyOp(kOpMatchVerb, "read"), MarkTruth()}), "Statement(VerbPhrase(VerbBar(read))) 'no'"},
        {"a new target word", readIt, KeyOp(kOpChangeVerb, "peruse"),
         "Statement(VerbPhrase(VerbBar(read>peruse) Object{ObjectType=SX_Direct}(NounPhrase(NounBar(it)))))"},
        {"to the verb's word", readIt, Seq({Plain(kOpGotoVerb), Mark("here")}),
         "Statement(VerbPhrase(VerbBar(read 'here') Object{ObjectType=SX_Direct}(NounPhrase(NounBar(it)))))"},
        {"to an object", readIt, Seq({KeyOp(kOpObj, clause::kSX_Direct), MarkTruth()}),
         "Statement(VerbPhrase(VerbBar(read) Object{ObjectType=SX_Direct}(NounPhrase(NounBar(it))) 'yes'))"},
    };
    RunCases(cases);
}

// The first three rows drop the helper with a FinishFrameRule of their own; in the last one the
// clause has no verb phrase to analyse. What is left on the stack shows in the markers: AddObj
// leaves "a" and "b", which come off as 'b' 'a'. Make takes the 1051 and MakeAdverb the "x", so
// only 'a' remains.
TEST_F(ClauseTest, WithoutHelperTheInstructionsKeepTheirStackShape) {
    // A word is no clause: InitFrame leaves no helper. AddObj pops nothing,
    // Make and MakeAdverb pop one value, the tests push false.
    const std::vector<TCase> cases = {
        {"AddObj", "Statement(VerbPhrase(VerbBar(read)))",
         Seq({Plain(kOpFinishFrameRule), Str("a"), Str("b"), KeyOp(kOpAddObj, 1051),
              Plain(kOpAddStringNode), Plain(kOpAddStringNode)}),
         "Statement(VerbPhrase(VerbBar(read))) 'b' 'a'"},
        {"Make and MakeAdverb", "Statement(VerbPhrase(VerbBar(read)))",
         Seq({Plain(kOpFinishFrameRule), Str("a"), Num(1051), KeyOp(kOpMake, 1051), Str("x"),
              KeyOp(kOpMakeAdverb, "y"), Plain(kOpAddStringNode)}),
         "Statement(VerbPhrase(VerbBar(read))) 'a'"},
        {"tests", "Statement(VerbPhrase(VerbBar(read)))",
         Seq({Plain(kOpFinishFrameRule), KeyOp(kOpMatchVerb, "read"), MarkTruth(),
              KeyOp(kOpObj, 1051), MarkTruth(), KeyOp(kOpAdv, "x"), MarkTruth(),
              KeyOp(kOpParticle, "x"), MarkTruth(), Plain(kOpGotoVerb), Plain(kOpDeleteParticle),
              KeyOp(kOpAddParticle, "up"), KeyOp(kOpDeleteObject, 1051), KeyOp(kOpChangeVerb, "x")}),
         "Statement(VerbPhrase(VerbBar(read))) 'no' 'no' 'no' 'no'"},
        {"a clause without verb phrase gets no helper", "Statement(Object(NounPhrase(NounBar(it))))",
         Seq({KeyOp(kOpObj, 0), MarkTruth()}), "Statement(Object(NounPhrase(NounBar(it)))) 'no'"},
    };
    // RunFrame still appends its closing instructions to these bodies, so RemoveReferenced and a
    // second FinishFrameRule also have to cope with the missing helper.
    RunCases(cases);
}

// The analysis read directly: the items with their kinds, roles and texts.
std::string Items(const CRelClauseHelper& helper) {
    // Each item is written as kind:role, then its text if it has one and "!" if its status is not
    // 0. The particle's index follows at the end. For example, "201:1052:to" is an item of kind
    // 201 with role 1052 and the preposition "to".
    std::string out;
    for (uint32_t i = 0; i < helper.Items().Count(); ++i) {
        const CRelClauseItem& item = helper.Items().GetAt(i);
        if (!out.empty())
            out += " ";
        out += std::to_string(item.Kind()) + ":" + std::to_string(item.Role());
        if (item.Text().Length() > 0)
            out += ":" + std::string(item.Text().c_str());
        if (item.Status() != 0)
            out += "!";
    }
    // The index counts the items from 0 in the order written above, so "particle 4" names the
    // fifth one.
    if (helper.HasParticle())
        out += " particle " + std::to_string(helper.ParticleIndex());
    return out;
}

// In the first row the antecedent comes first with the role of the RelativeBar, then subject,
// prepositional object, adjective phrase, particle node and an object holding a bare word. The
// particle is item 4, the particle node, and not the earlier "to" object at 2. A prepositional
// object can be the particle only after the verb and in a clause that is not passive.
TEST_F(ClauseTest, TheAnalysisCollectsTheItemsInTreeOrder) {
    const struct {
        const char* what;
        const char* tree;
        int16_t status;
        // Only compared when the expected status is 0; the rejected trees leave it empty.
        const char* items;
    } cases[] = {
        {"objects inside and after the verb phrase, with the antecedent first",
         "NounPhrase(NounPhrase(NounBar(book)) RelativeClause(',' RelativeBar{ObjectType=SX_Direct}(that) "
         "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(I))) "
         "VerbPhrase(VerbBar(give) Object{ObjectType=SX_Indirect}(PrepositionPhrase(PrepositionBar(to) "
         "NounPhrase(NounBar(Mary))))) Object{ObjectType=SX_Time}(AdjectivePhrase(quickly)) "
         "ParticleNode(PrepositionBar(up)) Object(book))))",
         0, "204:1051 200:1075 201:1052:to 202:1078 203:0:up 206:0 particle 4"},
        {"a prepositional object before the verb is no particle",
         "Statement(Object(PrepositionPhrase(PrepositionBar(at) NounPhrase(NounBar(it)))) "
         "VerbPhrase(VerbBar(look)))",
         0, "201:0:at"},
        {"in a passive clause only a particle node is",
         "Statement(VerbPhrase(VerbBar{Voice=TruePassiveVoice}(look) "
         "Object(PrepositionPhrase(PrepositionBar(by) NounPhrase(NounBar(it))))))",
         0, "201:0:by"},
        {"a prepositional object without its bar is marked",
         "Statement(VerbPhrase(VerbBar(look) Object(PrepositionPhrase(NounPhrase(NounBar(it))))))", 0,
         "201:0! particle 0"},
        {"no statement", "VerbPhrase(VerbBar(look))", 1, ""},
        {"no verb phrase", "Statement(Object(NounPhrase(NounBar(it))))", 1, ""},
        {"a verb phrase in a verb phrase", "Statement(VerbPhrase(VerbBar(look) VerbPhrase(VerbBar(go))))", 1,
         ""},
        {"a relative body outside a relative clause",
         "NounPhrase(RelativeBar(that) Statement(VerbPhrase(VerbBar(read))))", 1, ""},
    };
    for (const auto& c : cases) {
        CNodeHandle root = ParseClause(c.tree, m_source);
        // The clause is the deepest Statement down the line of last children.
        CNodeHandle clause = root.LastChild();
        // The walk goes on to the bottom and keeps the last Statement it meets, so a relative
        // clause is found below its noun phrase. If there is none, the root's last child is used
        // as it is, which gives the "no statement" row its unusable node.
        for (CNodeHandle n = clause; !n.IsEmpty(); n = n.LastChild())
            if (n.NodeType() == clause::kStatement)
                clause = n;
        CRelClauseHelper helper(clause, m_source, m_target);
        EXPECT_EQ(helper.Status(), c.status) << c.what;
        if (c.status == 0) {
            EXPECT_EQ(Items(helper), c.items) << c.what;
        }
    }
}

// The tree yields four items: 0 the subject, 1 the particle node with "at", 2 the lone "up", 3 the
// time object with "up". The text "up" must find 3 and not 2, since a lone particle is not an
// object that could take a new role. The clause is passive, so its subject also answers for the
// direct object.
TEST_F(ClauseTest, FindItemByRoleTextOrParticle) {
    CNodeHandle root = ParseClause(
        "Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(it))) VerbPhrase(VerbBar{Voice=PassiveVoice}(pick) "
        "ParticleNode(PrepositionPhrase(PrepositionBar(at) NounPhrase(NounBar(Mary)))) "
        "Object(PrepositionBar(up)) Object{ObjectType=SX_Time}(PrepositionPhrase(PrepositionBar(up) "
        "NounPhrase(NounBar(house))))))",
        m_source);
    CRelClauseHelper helper(root.FirstChild(), m_source, m_target);
    ASSERT_EQ(helper.Status(), 0);
    EXPECT_TRUE(helper.IsPassive());
    const struct {
        const char* what;
        int32_t role;
        const char* text;
        bool particle;
        // The expected index of the current item, or -1 when the search fails and no item is
        // current.
        int32_t current;
    } cases[] = {
        {"by role", clause::kSX_Time, "", false, 3},
        {"by text, never a lone particle", 0, "up", false, 3},
        {"by text", 0, "at", false, 1},
        {"the passive subject for the direct object", clause::kSX_Direct, "", false, 0},
        {"no role and no text", 0, "", true, -1},
        {"a role nobody has", clause::kSX_Indirect, "", false, -1},
    };
    // The same helper serves all rows, so a failed search has to clear the current item: the row
    // without role and text follows one that found item 0 and must still end at -1.
    for (const auto& c : cases) {
        EXPECT_EQ(helper.FindItem(c.role, c.text, c.particle), c.current >= 0) << c.what;
        EXPECT_EQ(helper.Current(), c.current) << c.what;
        EXPECT_EQ(helper.CurrentNode().IsEmpty(), c.current < 0) << c.what;
    }
    // The lone particle (the last qualifying item) is the particle.
    EXPECT_EQ(helper.ParticleIndex(), 2);
    // The particle is independent of the searches above; it remains item 2 although none of them
    // selected it.
    EXPECT_TRUE(helper.IsParticleText("up"));
    // A change of role without current item does nothing.
    const std::string before = ClauseText(root);
    // This relies on the last row of the table being a failed search. If a row that finds
    // something were added after it, these two calls would change the tree.
    helper.ChangeRole(clause::kSX_Direct, "");
    helper.RemoveCurrent();
    EXPECT_EQ(ClauseText(root), before);
}

TEST(PrimaryWordTest, FollowsPrimaryNodesToAWordAndStopsOnALoop) {
    CNodeWord word;
    word.SetLiteral("read", kPofSVerb, 0, "read", 1000, 1000);
    const CNodeHandle verb = NewWordNode(word);
    // Each phrase is built around the node below it and takes it as its primary node, giving the
    // chain verb phrase, verb bar, word that the search has to follow.
    const CNodeHandle bar = clause::NewPhraseAround(clause::kVerbBar, verb);
    const CNodeHandle phrase = clause::NewPhraseAround(clause::kVerbPhrase, bar);
    EXPECT_EQ(clause::PrimaryWord(verb), verb);
    EXPECT_EQ(clause::PrimaryWord(phrase), verb);
    // A phrase that has no primary node, like an empty handle, gives an empty result and not the
    // phrase itself.
    EXPECT_TRUE(clause::PrimaryWord(NewPhraseNode(clause::kVerbBar, CNodeHandle())).IsEmpty());
    EXPECT_TRUE(clause::PrimaryWord(CNodeHandle()).IsEmpty());
    // Two siblings that name each other as primary node: the search ends.
    const CNodeHandle a = NewPhraseNode(clause::kVerbBar, CNodeHandle());
    const CNodeHandle b = NewPhraseNode(clause::kAdverbGroup, a);
    // This closes the loop: a leads to b and b back to a, with no word on the way. A search that
    // only followed primary nodes until it met a word would not end here.
    a.SetPrimaryNode(b);
    EXPECT_TRUE(clause::PrimaryWord(a).IsEmpty());
    a.SetPrimaryNode(CNodeHandle());  // undo the loop, so both nodes are freed
}

}  // namespace
