// The lexical stage's phrase matching over built sentences: the sentence's
// text form before and after, which pattern wins where several could, and
// what the new word takes over from the words it replaces.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ScanTokenList.h"
#include "core/AllocFault.h"
#include "lang/LangFormTable.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "model/LexEntryHandle.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "rules/OpcodeTable.h"
#include "rules/PhraseStage.h"
#include "rules/RuleRunner.h"
#include "rules/tests/RuleAssembler.h"
#include "rules/tests/RuleTestBed.h"
#include "storage/Dictionary700Writer.h"
#include "storage/Dictionary700.h"
#include "storage/DictionarySet.h"

namespace {

enum : uint16_t {
    kAttrWord = 0,
    kAttrCapitalized = 10,
    kAttrAllCaps = 11,
    kAttrWordRecord = 45,
    kAttrBlock = 51,
    kAttrLiteral = 61
};
constexpr int32_t kTrue = 1008;

std::string Str(const CStringDyn& s) {
    return std::string(s.c_str(), s.Length());
}

// A sentence word from a short description:
//   text            written "text", root "text", a noun
//   written>root    a word whose root differs from how it is written
//   text/4          another part of speech
//   text#7          word record 7, and 7 in the first byte of its masks
//                   (written before a part of speech: text#7/4)
//   =text           only the Word attribute holds the text (no LiteralWord)
//   !text           the word prevents phrase matching
//   ^text           the word keeps its capital (the Capitalized flag)
//   @TEXT           the word is written in capitals (the AllCaps flag)
//   ,               a punctuation node
CNodeHandle MakeNode(std::string desc) {
    if (desc == ",")
        return NewPunctNode(",");
    bool wordOnly = false;
    bool blocked = false;
    bool capitalized = false;
    bool capitals = false;
    while (!desc.empty() && (desc[0] == '=' || desc[0] == '!' || desc[0] == '^' || desc[0] == '@')) {
        (desc[0] == '=' ? wordOnly : desc[0] == '!' ? blocked : desc[0] == '^' ? capitalized : capitals) = true;
        desc.erase(0, 1);
    }
    int record = 0;
    uint8_t pofs = kPofSNoun;
    if (const size_t at = desc.find('/'); at != std::string::npos) {
        pofs = static_cast<uint8_t>(std::stoi(desc.substr(at + 1)));
        desc.erase(at);
    }
    if (const size_t at = desc.find('#'); at != std::string::npos) {
        record = std::stoi(desc.substr(at + 1));
        desc.erase(at);
    }
    std::string written = desc;
    std::string root = desc;
    if (const size_t at = desc.find('>'); at != std::string::npos) {
        written = desc.substr(0, at);
        root = desc.substr(at + 1);
    }

    CNodeWord word;
    word.SetLiteral(root.c_str(), pofs, 0, root.c_str(), LangEnglish, LangSpanish);
    if (record != 0) {
        CMorphMask first(0), second(0), third(0);
        first.SetByte(0, static_cast<uint8_t>(record));
        second.SetByte(0, static_cast<uint8_t>(record + 1));
        third.SetByte(0, static_cast<uint8_t>(record + 2));
        word.SetMorphMasks(CNodeRef(), first, second, third);
    }
    CNodeHandle node = NewWordNode(word);
    node.SetAttr(CNodeRef(), kAttrWord, CAttrValue(CStringDyn(written.c_str())));
    if (!wordOnly)
        node.SetAttr(CNodeRef(), kAttrLiteral, CAttrValue(CStringDyn(written.c_str())));
    if (blocked)
        node.SetAttr(CNodeRef(), kAttrBlock, CAttrValue(kTrue));
    if (capitalized)
        node.SetAttr(CNodeRef(), kAttrCapitalized, CAttrValue(kTrue));
    if (capitals)
        node.SetAttr(CNodeRef(), kAttrAllCaps, CAttrValue(kTrue));
    if (record != 0)
        node.SetAttr(CNodeRef(), kAttrWordRecord, CAttrValue(record));
    return node;
}

// A sentence between its start and end nodes; "-" as the last word leaves
// the end node out.
CNodeHandle Sentence(const std::string& words) {
    CNodeHandle root = NewRootNode();
    root.AppendChild(NewBoundaryNode(true));
    std::istringstream in(words);
    std::string desc;
    bool end = true;
    while (in >> desc) {
        if (desc == "-")
            end = false;
        else
            root.AppendChild(MakeNode(desc));
    }
    if (end)
        root.AppendChild(NewBoundaryNode(false));
    return root;
}

// The top level of the sentence: "<s>" and "<e>" for its boundaries, the
// Word text of each word node, nodes parted by " | ".
std::string Form(const CNodeHandle& root) {
    std::string out;
    for (CNodeHandle n = root.FirstChild(); !n.IsEmpty(); n = n.NextSibling()) {
        if (!out.empty())
            out += " | ";
        switch (n.NodeType()) {
        case kNodeStart:
            out += "<s>";
            break;
        case kNodeEnd:
            out += "<e>";
            break;
        case kNodeWord:
            out += Str(n.GetAttr(CNodeRef(), kAttrWord).ToText());
            break;
        default:
            out += "'" + Str(n.Text()) + "'";
            break;
        }
    }
    return out;
}

// A phrase word whose text is the phrase, of the given part of speech.
CNodeWord PhraseWord(const char* text, uint8_t pofs) {
    CNodeWord word;
    word.SetLiteral(text, pofs, 0, text, LangEnglish, LangSpanish);
    return word;
}

struct TPattern {
    const char* text;
    const char* phrase; // the phrase word's text
    uint8_t pofs = kPofSPreposition;
};

CScanTokenList Patterns(std::initializer_list<TPattern> patterns) {
    CScanTokenList list;
    for (const TPattern& p : patterns)
        list.Append(CSourceScanner(LangEnglish, "", kPofSPhrase, 0, p.text,
                                   PhraseWord(p.phrase, p.pofs)));
    return list;
}

struct TStageCase {
    const char* what;
    const char* sentence;
    std::initializer_list<TPattern> patterns;
    const char* after; // the form after the stage; null: unchanged
};

// Runs the phrase stage over each case's sentence and checks its form after.
template <std::size_t N>
void ExpectStage(const TStageCase (&cases)[N]) {
    for (const TStageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CNodeHandle root = Sentence(c.sentence);
        const std::string before = Form(root);
        EXPECT_TRUE(RunPhraseStage(root, Patterns(c.patterns), LangEnglish));
        EXPECT_EQ(Form(root), c.after != nullptr ? c.after : before);
    }
}

TEST(PhraseStageTest, MatchedWordsBecomeOneWord) {
    const TStageCase cases[] = {
        {"in order to becomes one word", "we met in order to talk",
         {{"in order to:para", "in order to"}},
         "<s> | we | met | in order to | talk | <e>"},
        {"a pattern that does not match", "we met in order to talk",
         {{"in order that:para que", "in order that"}}, nullptr},
        {"a pattern longer than the rest of the sentence", "we met in order",
         {{"in order to:para", "in order to"}}, nullptr},
        {"the last word before the end node", "in order to",
         {{"in order to:para", "in order to"}}, "<s> | in order to | <e>"},
        {"some node must follow the last word", "in order to -",
         {{"in order to:para", "in order to"}}, nullptr},
        {"the start node never begins a match", "- ", {{"x:y", "x"}}, nullptr},
        {"an empty left side never matches", "a b", {{":x", "x"}}, nullptr},
        {"a word that prevents phrases", "in !order to",
         {{"in order to:para", "in order to"}}, nullptr},
        {"a punctuation node is no word", "well , then",
         {{"well , then:pues", "well , then"}}, nullptr},
        {"a one-word pattern", "a b c", {{"b:x", "B"}}, "<s> | a | B | c | <e>"},
        {"every occurrence is replaced", "a b a b c", {{"a b:x", "ab"}},
         "<s> | ab | ab | c | <e>"},
        {"the scan goes on right after the new word", "a b b c",
         {{"a b:x", "ab"}, {"b c:x", "bc"}}, "<s> | ab | bc | <e>"},
        {"the earlier start wins over a later pattern", "a b c d",
         {{"b c:x", "bc"}, {"a b:x", "ab"}}, "<s> | ab | c | d | <e>"},
        {"at one start the first pattern wins", "a b c d",
         {{"a b:x", "ab"}, {"a b c:x", "abc"}}, "<s> | ab | c | d | <e>"},
        {"a longer pattern listed first wins", "a b c d",
         {{"a b c:x", "abc"}, {"a b:x", "ab"}}, "<s> | abc | d | <e>"},
        {"of patterns with the same words the first listed wins everywhere", "a b c a b",
         {{"a b:x", "first"}, {"a b c:x", "abc"}, {"a b:y", "second"}},
         "<s> | first | c | first | <e>"},
        {"a fixed and an inflectable first token are told apart", "went>go out",
         {{"go out:x", "fixed"}, {"go* out:x", "P"}}, "<s> | P | <e>"},
        {"a malformed pattern never matches, not even its readable start", "a b c a b",
         {{"c {Nuon}:x", "bad"}, {"a b:x", "ab"}}, "<s> | ab | c | ab | <e>"},
        {"a malformed pattern does not stop the others", "c a b",
         {{"{Nuon} a:x", "bad"}, {"a b:x", "ab"}}, "<s> | c | ab | <e>"},
        {"a record that comes back with its word gives the first one's word", "a b c a b",
         {{"a b:x", "first"}, {"b c:x", "bc"}, {"a b:x", "again"}, {"a b:x", "third"}},
         "<s> | first | c | first | <e>"},
        {"a record that comes back does not pass the records between", "b c a b c",
         {{"a b:x", "ab"}, {"b c:x", "bc"}, {"a b:x", "again"}},
         "<s> | bc | ab | c | <e>"},
        {"the same words with another translation stay a record of their own",
         "a b c", {{"a b c:x", "abc"}, {"a b c:y", "other"}, {"a b:x", "ab"}},
         "<s> | abc | <e>"},
    };
    ExpectStage(cases);
}

// A verb of several words ("log in", "iniciar sesi\xF3n") is joined only
// where no noun phrase or verb follows it: before one its particle may be a
// preposition of its own ("come in the morning") or the rules of verb
// groups need its words ("have to go"). Other phrases are not held back.
TEST(PhraseStageTest, AVerbOfSeveralWordsStandsWhereNoObjectFollows) {
    const TStageCase cases[] = {
        {"at the end", "log in", {{"log in:iniciar", "log in", kPofSVerb}}, "<s> | log in | <e>"},
        {"before a mark", "log in , then/5", {{"log in:iniciar", "log in", kPofSVerb}},
         "<s> | log in | ',' | then | <e>"},
        {"before a preposition", "log in to/6 it/14", {{"log in:iniciar", "log in", kPofSVerb}},
         "<s> | log in | to | it | <e>"},
        {"before an adverb", "log in now/5", {{"log in:iniciar", "log in", kPofSVerb}},
         "<s> | log in | now | <e>"},
        {"not before an article", "come in the/9 morning", {{"come in:entrar", "come in", kPofSVerb}},
         nullptr},
        {"not before a demonstrative", "come from that/8 file", {{"come from:venir", "come from", kPofSVerb}},
         nullptr},
        {"not before a noun", "come in time", {{"come in:entrar", "come in", kPofSVerb}}, nullptr},
        {"not before a verb", "have to/6 go/3", {{"have to:tener que", "have to", kPofSVerb}}, nullptr},
        {"not a noun after an article", "the/9 sign in/6 here/5", {{"sign in:iniciar", "sign in", kPofSVerb}},
         nullptr},
        {"not a noun after a preposition", "of/6 sign in/6 here/5", {{"sign in:iniciar", "sign in", kPofSVerb}},
         nullptr},
        {"a phrase of another part of speech before an article", "in order to/6 the/9 end",
         {{"in order:x", "in order"}}, "<s> | in order | to | the | end | <e>"},
    };
    ExpectStage(cases);
}

TEST(PhraseStageTest, TheTildeIsTheRecordsKey) {
    const CNodeHandle root = Sentence("kick the bucket");
    CScanTokenList list;
    list.Append(CSourceScanner(LangEnglish, "bucket", kPofSPhrase, 0, "kick the ~:morir",
                               PhraseWord("kick the bucket", kPofSVerb)));
    EXPECT_TRUE(RunPhraseStage(root, list, LangEnglish));
    EXPECT_EQ(Form(root), "<s> | kick the bucket | <e>");
}

struct TCaseCase {
    const char* what;
    const char* sentence;
    const char* pattern;
    bool matches;
};

TEST(PhraseStageTest, HowAWordMeetsAToken) {
    const TCaseCase cases[] = {
        {"the word as written", "new york", "new york:x", true},
        {"a capital through the Word text", "=New =York", "New York:x", true},
        {"lower case only through the literal text", "=new =york", "new york:x", false},
        {"a non-letter first character through the Word text", "=3-D glasses",
         "3-D glasses:x", true},
        {"a capital the analyser kept must be met exactly", "^New ^York", "new york:x", false},
        {"a capital only for the sentence start meets a small token", "Thank you",
         "thank you:x", true},
        {"after a title's first word a kept capital meets a small token", "Table of ^Contents",
         "table of contents:x", true},
        {"a title's first word must open the sentence", "see ^Table of ^Contents",
         "see table of contents:x", false},
        {"a word in capitals opens no title", "TABLE of ^Contents", "table of contents:x",
         false},
        {"only the first letter is set aside", "THank you", "thank you:x", false},
        {"words in capitals meet small tokens", "@EXIT @STATUS", "exit status:x", true},
        {"a word in capitals among small ones", "@EXIT status", "exit status:x", true},
        {"capitals meet only the same letters", "@EXIT @STATE", "exit status:x", false},
        {"capitals without the flag are met as written", "EXIT STATUS", "exit status:x", false},
        {"a capital kept after capitals is still met exactly", "@SEE ^Table", "see table:x",
         false},
        {"a fixed token does not match another form", "went>go out", "go out:x", false},
        {"an inflectable token matches by root", "went>go out", "go* out:x", true},
        {"an inflectable group matches by root", "went>go out", "go{Verb} out:x", true},
        {"an inflectable token does not match the written form", "went>go out",
         "went* out:x", false},
        {"a word in brackets is the dictionary writer's", "at least", "at (the) least:x",
         true},
    };
    for (const TCaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CNodeHandle root = Sentence(c.sentence);
        const std::string before = Form(root);
        EXPECT_TRUE(RunPhraseStage(root, Patterns({{c.pattern, "P"}}), LangEnglish));
        EXPECT_EQ(Form(root), c.matches ? "<s> | P | <e>" : before);
    }
}

// Many patterns at once: the stage looks up which first tokens a word can
// meet instead of trying each, and must find what trying each finds. The
// first tokens differ only in case or accents, or are no word at all (any
// word, a part of speech); where several meet the same word, the pattern
// listed first wins.
TEST(PhraseStageTest, EveryFirstTokenAWordCanMeetIsFound) {
    const auto patterns = Patterns({
        {"Thank you:x", "A"},
        {"thank you:x", "B"},
        {"\xE9t\xE9 fini:x", "C"},
        {"\xC9t\xE9 fini:x", "D"},
        {"* out:x", "E"},
        {"{Verb} up:x", "F"},
        {"new york:x", "G"},
        {"3-D glasses:x", "H"},
        {"fini:x", "I"},
        {"go{Verb} up:x", "J"},
    });
    const struct {
        const char* sentence;
        const char* after;
    } cases[] = {
        {"Thank you", "<s> | A | <e>"},
        {"^Thank you", "<s> | A | <e>"},
        {"thank you", "<s> | B | <e>"},
        {"so Thank you", "<s> | so | A | <e>"},
        {"\xC9t\xE9 fini", "<s> | C | <e>"},
        {"so ^\xC9t\xE9 fini", "<s> | so | D | <e>"},
        {"so \xC9t\xE9 fini", "<s> | so | C | <e>"},
        {"=\xC9t\xE9 fini", "<s> | D | <e>"},
        {"\xE9t\xE9 fini", "<s> | C | <e>"},
        {"went>go out", "<s> | went | out | <e>"},
        {"went>go/3 up", "<s> | J | <e>"},
        {"went>go/1 up", "<s> | J | <e>"},
        {"=New =York", "<s> | New | York | <e>"},
        {"new york and =3-D glasses", "<s> | G | and | H | <e>"},
        {"=3-d glasses", "<s> | 3-d | glasses | <e>"},
        {"we said thank you , went>go out and new york",
         "<s> | we | said | B | ',' | went | out | and | G | <e>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        const CNodeHandle root = Sentence(c.sentence);
        EXPECT_TRUE(RunPhraseStage(root, patterns, LangEnglish));
        EXPECT_EQ(Form(root), c.after);
    }
}

// The first byte of each of the three masks of the node's word.
std::string MaskBytes(const CNodeHandle& node) {
    const CLiteralWordHandle word = node.GetLexWord(CNodeRef());
    return std::to_string(word.MorphMask().GetByte(0)) + " " +
           std::to_string(word.MorphMask2().GetByte(0)) + " " +
           std::to_string(word.MorphMask3().GetByte(0));
}

struct THeadCase {
    const char* what;
    const char* sentence;
    const char* pattern;
    uint8_t pofs;     // of the phrase word
    int32_t head;     // the word record taken over; 0: no head
};

TEST(PhraseStageTest, TheNewWordTakesItsHeadsFormsAndRecord) {
    const THeadCase cases[] = {
        {"the only word of the phrase's part of speech", "kick#1/3 the#2/9 bucket#3/1",
         "kick* the bucket:morir", kPofSVerb, 1},
        {"the last of several", "a#1 b#2 c#3", "a b c:x", kPofSNoun, 3},
        {"an inflectable token's word", "a#1 b#2 c#3", "a* b c:x", kPofSNoun, 1},
        {"a later inflectable token's word", "a#1 b#2 c#3", "a* b c*:x", kPofSNoun, 3},
        {"an inflectable word in the middle", "a#1 b#2 c#3", "a b* c:x", kPofSNoun, 2},
        {"other parts of speech are passed over", "a#1/4 b#2 c#3/4", "a b c:x", kPofSNoun,
         2},
        {"no word of the phrase's part of speech", "a#1 b#2", "a b:x", kPofSAdverb, 0},
    };
    for (const THeadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CNodeHandle root = Sentence(c.sentence);
        CScanTokenList list;
        list.Append(
            CSourceScanner(LangEnglish, "", kPofSPhrase, 0, c.pattern, PhraseWord("P", c.pofs)));
        ASSERT_TRUE(RunPhraseStage(root, list, LangSpanish));
        ASSERT_EQ(Form(root), "<s> | P | <e>");
        const CNodeHandle phrase = root.Child(2);
        if (c.head != 0) {
            EXPECT_EQ(phrase.GetAttr(CNodeRef(), kAttrWordRecord), CAttrValue(c.head));
            EXPECT_EQ(MaskBytes(phrase), std::to_string(c.head) + " " +
                                             std::to_string(c.head + 1) + " " +
                                             std::to_string(c.head + 2));
        } else {
            EXPECT_TRUE(phrase.GetAttr(CNodeRef(), kAttrWordRecord).IsEmpty());
            // The default forms of the phrase's part of speech in the source
            // language, in all three masks.
            const CMorphMask mask = DefaultMorphMask(LangSpanish, c.pofs);
            const CLiteralWordHandle word = phrase.GetLexWord(CNodeRef());
            for (uint32_t i = 0; i < 25; ++i) {
                EXPECT_EQ(word.MorphMask().GetByte(i), mask.GetByte(i)) << i;
                EXPECT_EQ(word.MorphMask2().GetByte(i), mask.GetByte(i)) << i;
                EXPECT_EQ(word.MorphMask3().GetByte(i), mask.GetByte(i)) << i;
            }
        }
        // The pattern's own word is left as it was.
        EXPECT_TRUE(list.Token(0).Word().GetAttr(CNodeRef(), kAttrWordRecord).IsEmpty());
    }
}

// A French phrase names its head first: "interpr\xE9teur de commandes" is
// one interpreter of several commands.
TEST(PhraseStageTest, AFrenchPhraseTakesItsFirstNounAsHead) {
    const THeadCase cases[] = {
        {"the first of several", "a#1 b#2 c#3", "a b c:x", kPofSNoun, 1},
        {"other parts of speech are passed over", "a#1/4 b#2 c#3", "a b c:x", kPofSNoun, 2},
        {"a later inflectable token's word", "a#1 b#2 c#3", "a b c*:x", kPofSNoun, 3},
    };
    for (const THeadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CNodeHandle root = Sentence(c.sentence);
        CScanTokenList list;
        list.Append(
            CSourceScanner(LangFrench, "", kPofSPhrase, 0, c.pattern, PhraseWord("P", c.pofs)));
        ASSERT_TRUE(RunPhraseStage(root, list, LangFrench));
        ASSERT_EQ(Form(root), "<s> | P | <e>");
        EXPECT_EQ(root.Child(2).GetAttr(CNodeRef(), kAttrWordRecord), CAttrValue(c.head));
    }
}

TEST(PhraseStageTest, NothingHappensWithoutPatternsOrTree) {
    const CNodeHandle root = Sentence("in order to");
    const std::string before = Form(root);
    EXPECT_TRUE(RunPhraseStage(root, CScanTokenList(), LangEnglish));
    EXPECT_EQ(Form(root), before);
    EXPECT_TRUE(RunPhraseStage(CNodeHandle(), Patterns({{"in order to:x", "x"}}), LangEnglish));
    const CNodeHandle empty = NewRootNode();
    EXPECT_TRUE(RunPhraseStage(empty, Patterns({{"in order to:x", "x"}}), LangEnglish));
    EXPECT_EQ(empty.ChildCount(), 0);
}

TEST(PhraseStageTest, NoWordIsLostWhenTheNewWordCannotBeMade) {
    // Each allocation of the stage failing in turn: either the phrase has
    // replaced its words, or every word is still there and the stage says so.
    const CScanTokenList list = Patterns({{"in order to:para", "in order to"}});
    const std::string replaced = "<s> | in order to | <e>";
    for (long n = 0;; ++n) {
        ASSERT_LT(n, 1000);
        const CNodeHandle root = Sentence("in order to");
        const std::string before = Form(root);
        qzfault::FailAllocationAt(n, true);
        const bool done = RunPhraseStage(root, list, LangEnglish);
        const bool failed = qzfault::AllocationFailed();
        qzfault::ClearAllocationFault();
        const std::string after = Form(root);
        if (!failed) {
            EXPECT_TRUE(done);
            EXPECT_EQ(after, replaced);
            break;
        }
        EXPECT_TRUE(after == before || after == replaced) << n << ": " << after;
        if (!done) {
            EXPECT_EQ(after, before) << n;
        }
    }
}

// --- through the runner ----------------------------------------------------------

class PhraseRunTest : public RuleRunTest {
protected:
    // "main" calls the keyed rules of the stage.
    void AddStageCall(uint16_t stage) {
        CRuleAssembler a(kRuleSetProcedure);
        a.WithWord(kOpCallKeyedRules, stage).Op(kOpReturn);
        AddRuleSet("main", a.Record());
    }
    std::unique_ptr<CRuleRunner> NewRunner() {
        return std::make_unique<CRuleRunner>(0, CWordAnalyzerRef(), CWordAnalyzerRef(), m_record,
                                             &m_cache, &m_lookups);
    }
    CTranslationRecord m_record;
};

TEST_F(PhraseRunTest, TheLexicalStageMatchesTheRunnersPatterns) {
    AddStageCall(6);
    const CScanTokenList list = Patterns({{"in order to:para", "in order to"}});
    const CNodeHandle root = Sentence("we met in order to talk");
    auto runner = NewRunner();
    EXPECT_TRUE(runner->Run(list, m_store.get(), "main", root, false));
    EXPECT_EQ(runner->Status(), 0);
    EXPECT_EQ(Form(root), "<s> | we | met | in order to | talk | <e>");
    // The runner shares the sentence's list.
    EXPECT_TRUE(runner->SourceTokens().Shares(list));
}

TEST_F(PhraseRunTest, OtherStagesAndRunsWithoutPatternsLeaveTheTree) {
    const CScanTokenList list = Patterns({{"in order to:para", "in order to"}});
    {
        AddStageCall(5);
        const CNodeHandle root = Sentence("in order to");
        auto runner = NewRunner();
        EXPECT_TRUE(runner->Run(list, m_store.get(), "main", root, false));
        EXPECT_EQ(Form(root), "<s> | in | order | to | <e>");
    }
    {
        AddStageCall(6);
        const CNodeHandle root = Sentence("in order to");
        auto runner = NewRunner();
        EXPECT_TRUE(runner->Run(m_store.get(), "main", root, false));
        EXPECT_EQ(runner->Status(), 0);
        EXPECT_EQ(Form(root), "<s> | in | order | to | <e>");
    }
}

// --- phrase readings of a real dictionary ---------------------------------------

// A single-file dictionary built from the fixture in a temporary folder,
// the one member of a dictionary set.
class PhraseDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "phrase-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::ifstream in(std::string(QZ_TEST_DATA_DIR) + "/phrases-en.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        CDictionary700Writer writer(LangEnglish, LangSpanish);
        std::string error;
        ASSERT_TRUE(writer.AddSource(text.str(), "phrases-en.txt", error)) << error;
        ASSERT_TRUE(writer.Write((m_dir / "ESPHR").string(), error)) << error;
        std::unique_ptr<CDictionaryBase> dictionary = std::make_unique<CDictionary700>(
            LangEnglish, LangSpanish, CStringDyn((m_dir / "ESPHR.IDD").string().c_str()));
        ASSERT_TRUE(m_set.Add(dictionary, "ESPHR.IDD", CDictionarySet::KindGeneral));
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Stands in for the word analyser's word construction: each phrase
    // reading of the key's entry (a reading with a note, other than a verb
    // or slot reading) becomes a pattern record whose word is the phrase
    // written out from its left-side tokens.
    void AddPhraseRecords(const char* key, CScanTokenList& list) {
        CLookupEntryHandle entry(LangEnglish, LangSpanish);
        ASSERT_TRUE(m_set.LookUpExact(key, entry)) << key;
        for (uint8_t i = 0; i < entry.WordCount(); ++i) {
            const uint8_t own = entry.WordPofS(i, false);
            if (!entry.WordHasNote(i) || own == kPofSVerb || own == kPofSPhrase)
                continue;
            const CStringDyn pattern =
                entry.WordAt(i)->DictNote() + ":" + entry.WordInflection(i);
            CSourceScanner record(LangEnglish, entry.WordRoot(i), entry.WordPofS(i, true),
                                  entry.WordFormCode(i), pattern, CNodeWord());
            ASSERT_EQ(record.Status(), 0) << Str(pattern);
            CStringDyn phrase;
            for (uint8_t k = 0; k < record.LeftCount() && record.NextToken(); ++k) {
                if (k != 0)
                    phrase.AppendChar(' ');
                phrase.Append(record.TokenText());
            }
            CNodeWord word;
            word.SetLiteral(phrase, own, 0, entry.WordInflection(i), LangEnglish, LangSpanish);
            record.SetWord(word);
            list.Append(record);
        }
    }

    std::filesystem::path m_dir;
    CDictionarySet m_set{LangEnglish, LangSpanish};
};

TEST_F(PhraseDictionaryTest, StoredPhraseReadingsReplaceTheirWords) {
    CScanTokenList list;
    for (const char* key : {"ORDER", "LEAST", "GO"}) AddPhraseRecords(key, list);
    // The verb reading never becomes a record.
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Token(0).PofS(), kPofSPhrase);

    const CNodeHandle root = Sentence("we met in order to talk at least once");
    ASSERT_TRUE(RunPhraseStage(root, list, LangEnglish));
    EXPECT_EQ(Form(root), "<s> | we | met | in order to | talk | at least | once | <e>");

    // The new words carry the readings' translations and parts of speech.
    CNodeRef target;
    target.side = 1;
    const CNodeHandle inOrderTo = root.Child(4);
    EXPECT_EQ(Str(inOrderTo.GetLexWord(target).Root()), "para");
    EXPECT_EQ(inOrderTo.GetLexWord(CNodeRef()).PofS(), kPofSPreposition);
    EXPECT_EQ(Str(root.Child(6).GetLexWord(target).Root()), "al menos");
}

} // namespace
