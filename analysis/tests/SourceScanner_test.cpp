// Phrase patterns: how a pattern text is prepared and cut into tokens, the
// groups with their names and numbers, the reasons a pattern is refused, and
// the shared arrays and lists that carry the records of a sentence.

#include "analysis/ScanTokenList.h"
#include "analysis/ScanTokenReadings.h"
#include "analysis/SourceScanner.h"
#include "core/AllocFault.h"
#include "lang/FeatureTable.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "core/Status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Str(const CStringDyn& s) {
    return std::string(s.c_str(), s.Length());
}

// The current token and what it carries: the text, then "*" when it is
// inflectable, and the marks of the others in brackets.
std::string Describe(const CSourceScanner& s) {
    std::string out = Str(s.TokenText());
    if (s.IsInflectable())
        out += "*";
    if (s.IsAngle())
        out += "[angle]";
    if (s.IsComma())
        out += "[comma]";
    if (s.IsQuoted())
        out += "[quoted]";
    if (s.GroupPofS() != 0)
        out += "[pofs " + std::to_string(s.GroupPofS()) + "]";
    if (s.GroupFeatures() != 0)
        out += "[features " + std::to_string(s.GroupFeatures()) + "]";
    if (!s.QuotedNames().IsEmpty())
        out += "[names " + Str(s.QuotedNames()) + "]";
    if (s.LeadingNumber() != 0)
        out += "[lead " + std::to_string(s.LeadingNumber()) + "]";
    if (s.TrailingNumber() != 0)
        out += "[trail " + std::to_string(s.TrailingNumber()) + "]";
    return out;
}

// The tokens of one side as NextToken or NextRightToken gives them, joined
// by "|".
std::string SideTokens(CSourceScanner& s, bool right) {
    std::string out;
    const uint8_t count = right ? s.RightCount() : s.LeftCount();
    for (uint8_t i = 0; i < count; ++i) {
        if (!(right ? s.NextRightToken() : s.NextToken()))
            return out + "|<fail>";
        out += (i == 0 ? "" : "|") + Describe(s);
    }
    return out;
}

std::string LeftTokens(CSourceScanner& s) {
    return SideTokens(s, false);
}

std::string RightTokens(CSourceScanner& s) {
    return SideTokens(s, true);
}

class SourceScannerTest : public ::testing::Test {
protected:
    // Long part-of-speech names as the engine loads them at start-up.
    static void SetUpTestSuite() { LoadPofSNames(9); }
};

struct TPatternCase {
    const char* what;
    int32_t language;
    const char* key;
    uint8_t pofs;
    const char* text;
    const char* prepared; // the text after Init
    uint8_t keyIndex;
    const char* left;
    const char* right;
};

TEST_F(SourceScannerTest, PatternsAreCutIntoTokens) {
    const TPatternCase cases[] = {
        {"no colon: the key is the left side", LangEnglish, "front", 1, "in front",
         "front:in front;", 0, "front", "in|front"},
        {"a semicolon is added", LangEnglish, "order", 6, "in order to:para",
         "in order to:para;", 1, "in|order|to", "para"},
        {"no second semicolon", LangEnglish, "order", 6, "in order to:para;",
         "in order to:para;", 1, "in|order|to", "para"},
        {"the tilde stands for the key", LangEnglish, "house", 1, "the ~:la casa",
         "the ~:la casa;", 1, "the|house", "la|casa"},
        {"the last token equal to the key counts", LangEnglish, "by", 6, "by and by:poco a poco",
         "by and by:poco a poco;", 2, "by|and|by", "poco|a|poco"},
        {"an empty left side", LangEnglish, "x", 1, ":a b", ":a b;", 0, "", "a|b"},
        {"blanks around tokens", LangEnglish, "up", 5, "  give   up :  ceder ",
         "  give   up :  ceder ;", 1, "give|up", "ceder"},
        {"French elisions on the left side", LangFrench, "soit", 7, "qu'il soit:qu'il soit",
         "qu'il soit:qu'il soit;", 2, "que|il|soit", "qu'il|soit"},
        {"French hyphenated words on the left side", LangFrench, "ce", 13,
         "qu'est-ce:qu'est-ce", "qu'est-ce:qu'est-ce;", 2, "que|est|ce", "qu'est-ce"},
        {"every French elision", LangFrench, "x", 1, "d' j' m' n' t' c' s' l':x",
         "d' j' m' n' t' c' s' l':x;", 0, "de|je|me|ne|te|ce|se|l'", "x"},
        {"elisions stay in other languages", LangEnglish, "x", 1, "qu'il est-ce:x",
         "qu'il est-ce:x;", 0, "qu'il|est-ce", "x"},
        {"a bracketed part is dropped", LangEnglish, "ac", 1, "a(b)c (note) d:x",
         "a(b)c (note) d:x;", 0, "ac|d", "x"},
        {"stars and groups", LangEnglish, "x", 1, "* word* {Noun} big{Adj}:x",
         "* word* {Noun} big{Adj}:x;", 0, "*|word*|*[pofs 1]|big*[pofs 4]", "x"},
        {"a comma and a quoted word", LangEnglish, "x", 1, "well , \"of\":x",
         "well , \"of\":x;", 0, "well|,[comma]|of[quoted]", "x"},
        {"a verb pattern's first words are inflectable", LangEnglish, "take", 3,
         "take part:tomar parte", "take part:tomar parte;", 0, "take*|part", "tomar*|parte"},
        {"slot groups in angle brackets", LangEnglish, "x", 11, "<Noun> of:de <Noun>",
         "<Noun> of:de <Noun>;", 0, "[angle][pofs 1]|of", "de|[angle][pofs 1]"},
    };
    for (const TPatternCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSourceScanner s(c.language, c.key, c.pofs, 7, c.text, CNodeWord());
        EXPECT_EQ(s.Status(), 0);
        EXPECT_EQ(s.ErrorCode(), 0);
        EXPECT_EQ(Str(s.Text()), c.prepared);
        EXPECT_EQ(s.Position(), 0);
        EXPECT_EQ(s.PofS(), c.pofs);
        EXPECT_EQ(s.FormCode(), 7);
        EXPECT_EQ(s.KeyIndex(), c.keyIndex);
        EXPECT_EQ(Str(s.Text()).find(':'), s.ColonPosition());
        EXPECT_EQ(LeftTokens(s), c.left);
        EXPECT_EQ(RightTokens(s), c.right);
    }
}

TEST_F(SourceScannerTest, AStoredRecordReadsAgainAfterInit) {
    CSourceScanner s(LangEnglish, "order", 6, 0, "in order to:para", CNodeWord());
    ASSERT_EQ(s.LeftCount(), 3);
    EXPECT_EQ(LeftTokens(s), "in|order|to");
    // The left side ends at the colon; past it NextToken starts again.
    EXPECT_FALSE(s.NextToken());
    EXPECT_EQ(RightTokens(s), "para");
    EXPECT_TRUE(s.NextToken());
    EXPECT_EQ(Str(s.TokenText()), "in");

    CSourceScanner copy = s;
    EXPECT_FALSE(copy.Init(copy.KeyText(), copy.PofS(), copy.FormCode(), copy.Text()));
    EXPECT_EQ(copy.Position(), 0);
    EXPECT_EQ(LeftTokens(copy), "in|order|to");
    EXPECT_EQ(Str(copy.Text()), "in order to:para;");
    // The original keeps its own position.
    EXPECT_TRUE(s.NextToken());
    EXPECT_EQ(Str(s.TokenText()), "order");
}

struct TGroupCase {
    const char* what;
    uint8_t pofs;
    const char* text;
    const char* token; // the first left token, when it can be read
    uint8_t errorCode;
    const char* errorText;
};

// Everything a prepared record shows before any token is read, then both
// sides as they read.
std::string Prepared(CSourceScanner s) {
    return std::to_string(s.Status()) + " " + Str(s.KeyText()) + " " + Str(s.Text()) + " " +
           std::to_string(s.Position()) + "/" + std::to_string(s.ColonPosition()) + " " +
           std::to_string(s.LeftCount()) + "/" + std::to_string(s.KeyIndex()) + "/" +
           std::to_string(s.RightCount()) + " err " + std::to_string(s.ErrorCode()) +
           Str(s.ErrorText()) + " [" + Describe(s) + "] " + std::to_string(s.PofS()) + "/" +
           std::to_string(s.FormCode()) + " " + LeftTokens(s) + " : " + RightTokens(s);
}

// A record whose preparation was kept, and its copies, come back from
// preparing again from their own fields exactly as a record prepared anew;
// other arguments are prepared anew, and the word stays each copy's own.
TEST_F(SourceScannerTest, AKeptPreparationGivesWhatPreparingAgainGives) {
    const struct {
        const char* what;
        int32_t language;
        const char* key;
        uint8_t pofs;
        const char* text;
    } cases[] = {
        {"a plain pattern", LangEnglish, "order", 6, "in order to:para"},
        {"no colon", LangEnglish, "front", 1, "in front"},
        {"groups and numbers", LangEnglish, "x", 1, "{1 Noun+8} own{PAdj}:x"},
        {"a slot pattern", LangEnglish, "x", 11, "<Noun> of:de <Noun>"},
        {"French elisions", LangFrench, "soit", 7, "qu'il soit:qu'il soit"},
        {"an empty left side", LangEnglish, "x", 1, ":a b"},
        {"both sides empty", LangEnglish, "x", 1, ":"},
        {"a malformed group", LangEnglish, "x", 1, "a {bad:c"},
        {"an unknown name", LangEnglish, "x", 1, "{Nuon}:x"},
    };
    CNodeWord word;
    word.SetLiteral("in order to", 6, 0, "para", LangEnglish, LangSpanish);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSourceScanner anew(c.language, c.key, c.pofs, 7, c.text, word);
        (void)anew.Init(anew.KeyText(), anew.PofS(), anew.FormCode(), anew.Text());
        const std::string expected = Prepared(anew);

        CSourceScanner kept(c.language, c.key, c.pofs, 7, c.text, CNodeWord());
        kept.KeepPrepared();
        EXPECT_EQ(Prepared(kept), expected);
        CSourceScanner copy = kept;
        copy.SetWord(word);
        // Read part of the way, as a stage leaves a record, then prepared again.
        (void)copy.NextToken();
        (void)copy.NextRightToken();
        EXPECT_EQ(copy.Init(copy.KeyText(), copy.PofS(), copy.FormCode(), copy.Text()),
                  anew.Status() != 0);
        EXPECT_EQ(Prepared(copy), expected);
        EXPECT_FALSE(copy.Word().IsEmpty());
        EXPECT_TRUE(kept.Word().IsEmpty());
        // Other arguments: prepared anew.
        CSourceScanner other(c.language, "other", 1, 3, "a b:c", CNodeWord());
        CSourceScanner changed = kept;
        (void)changed.Init("other", 1, 3, "a b:c");
        EXPECT_EQ(Prepared(changed), Prepared(other));
    }
}

TEST_F(SourceScannerTest, GroupsAndTheirFaults) {
    const uint32_t plural = FeatureFromName("Plural", kPofSNoun);
    const uint32_t human = FeatureFromName("Human", 0);
    ASSERT_NE(plural, 0u);
    ASSERT_NE(human, 0u);
    const std::string pluralText = "[features " + std::to_string(plural) + "]";
    const std::string humanText = "[features " + std::to_string(human) + "]";
    const std::string both = "[features " + std::to_string(plural + human) + "]";
    const std::string pluralToken = "*[pofs 1]" + pluralText;
    const std::string humanToken = "*" + humanText;
    const std::string bothToken = "*[pofs 1]" + both;
    const std::string angleToken = "[angle][pofs 1]" + pluralText;

    const TGroupCase cases[] = {
        {"a leading number", 1, "{2 Noun}:x", "*[pofs 1][lead 2]", 0, ""},
        {"several blanks after the leading number", 1, "{2   Noun}:x", "*[pofs 1][lead 2]", 0,
         ""},
        {"a trailing number", 1, "{Noun+3}:x", "*[pofs 1][trail 3]", 0, ""},
        {"both numbers", 1, "{1 Noun+8}:x", "*[pofs 1][lead 1][trail 8]", 0, ""},
        {"a feature of the group's part of speech", 1, "{Noun+Plural}:x", pluralToken.c_str(),
         0, ""},
        {"a feature without part of speech", 1, "{Human}:x", humanToken.c_str(), 0, ""},
        {"features add up", 1, "{Noun+Plural+Human}:x", bothToken.c_str(), 0, ""},
        {"a long part-of-speech name", 1, "{Adjective}:x", "*[pofs 4]", 0, ""},
        {"a three-letter tag", 1, "{Adv}:x", "*[pofs 5]", 0, ""},
        {"a later part of speech wins", 1, "{Noun+Verb}:x", "*[pofs 3]", 0, ""},
        {"quoted names", 1, "{Verb+\"Sep\"+\"Off\"}:x", "*[pofs 3][names Sep;Off;]", 0, ""},
        {"a word with a group", 1, "own{PAdj}:x", "own*[pofs 12]", 0, ""},
        {"an angle group in a slot pattern", 11, "<Noun+Plural>:x", angleToken.c_str(), 0, ""},
        {"a number above 8 has no error code", 1, "{9}:x", nullptr, 0, ""},
        {"a long number is above 8 too", 1, "{4294967297}:x", nullptr, 0, ""},
        {"a later number above 8", 1, "{Noun+12}:x", nullptr, 0, ""},
        {"a name followed by another character", 1, "{Noun-x}:x", nullptr,
         CSourceScanner::kErrorGroupSeparator, "-"},
        {"a group left open", 1, "{Noun:x", nullptr, CSourceScanner::kErrorGroupSeparator, ":"},
        {"an unknown name", 1, "{Nuon}:x", nullptr, CSourceScanner::kErrorUnknownName, "Nuon"},
        {"a feature of another part of speech", 1, "{Verb+Plural}:x", nullptr,
         CSourceScanner::kErrorUnknownName, "Plural"},
        {"two trailing numbers", 1, "{Noun+2+3}:x", nullptr,
         CSourceScanner::kErrorSecondTrailing, ""},
        {"a quoted name without its closing quote", 1, "{\"Sep}:x", nullptr,
         CSourceScanner::kErrorOpenQuote, ""},
        {"an angle group outside a slot pattern", 1, "<Noun>:x", nullptr,
         CSourceScanner::kErrorAngleOutsideSlot, ""},
        {"a fault on the right side", 1, "a:{Nuon}", nullptr, CSourceScanner::kErrorUnknownName,
         "Nuon"},
    };
    for (const TGroupCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.text);
        CSourceScanner s(LangEnglish, "x", c.pofs, 0, c.text, CNodeWord());
        EXPECT_EQ(s.ErrorCode(), c.errorCode);
        EXPECT_EQ(Str(s.ErrorText()), c.errorText);
        if (c.token != nullptr) {
            EXPECT_EQ(s.Status(), 0);
            ASSERT_TRUE(s.NextToken());
            EXPECT_EQ(Describe(s), c.token);
        } else {
            EXPECT_EQ(s.Status(), CSourceScanner::kMalformed);
            // Init answers the same, and a fresh Init clears the error.
            EXPECT_TRUE(s.Init("x", c.pofs, 0, c.text));
            EXPECT_FALSE(s.Init("x", c.pofs, 0, "a:b"));
            EXPECT_EQ(s.ErrorCode(), 0);
            EXPECT_TRUE(s.ErrorText().IsEmpty());
        }
    }
}

TEST_F(SourceScannerTest, TheErrorOutlivesLaterTokens) {
    // The error code is the reason of the last failure; reading on does not
    // clear it, only Init does.
    CSourceScanner s(LangEnglish, "x", 1, 0, "a b:c", CNodeWord());
    ASSERT_EQ(s.Status(), 0);
    EXPECT_TRUE(s.Init("x", 1, 0, "a {Nuon}:c"));
    ASSERT_TRUE(s.NextToken());
    EXPECT_EQ(Str(s.TokenText()), "a");
    EXPECT_EQ(s.ErrorCode(), CSourceScanner::kErrorUnknownName);
    EXPECT_EQ(Str(s.ErrorText()), "Nuon");
}

TEST_F(SourceScannerTest, AWordThatIsOnlyABracketedPartIsSkipped) {
    CSourceScanner s(LangEnglish, "x", 1, 0, "(note) (more)word next:x", CNodeWord());
    ASSERT_EQ(s.Status(), 0);
    EXPECT_EQ(s.LeftCount(), 2);
    EXPECT_EQ(LeftTokens(s), "word|next");

    // A bracket left open runs to the end and takes the semicolon with it.
    EXPECT_TRUE(s.Init("x", 1, 0, "a:b (c"));
    EXPECT_EQ(s.ErrorCode(), 0);
}

TEST_F(SourceScannerTest, SidesOfMoreThan255TokensAreMalformed) {
    // The counts are bytes: a longer side is refused rather than counted
    // short, which would let the pattern match fewer words than it lists.
    std::string left;
    for (int i = 0; i < 255; ++i) left += "w ";
    CSourceScanner fits(LangEnglish, "x", 1, 0, (left + ":x").c_str(), CNodeWord());
    EXPECT_EQ(fits.Status(), 0);
    EXPECT_EQ(fits.LeftCount(), 255);

    CSourceScanner tooLong(LangEnglish, "x", 1, 0, (left + "w:x").c_str(), CNodeWord());
    EXPECT_EQ(tooLong.Status(), CSourceScanner::kMalformed);

    CSourceScanner rightTooLong(LangEnglish, "x", 1, 0, ("a:" + left + "w").c_str(),
                                CNodeWord());
    EXPECT_EQ(rightTooLong.Status(), CSourceScanner::kMalformed);
}

TEST_F(SourceScannerTest, TheWordIsKeptAndShared) {
    CNodeWord word;
    word.SetLiteral("in order to", 6, 0, "para", LangEnglish, LangSpanish);
    CSourceScanner s(LangEnglish, "order", 6, 0, "in order to:para", word);
    EXPECT_EQ(s.Language(), LangEnglish);
    EXPECT_FALSE(s.Word().IsEmpty());
    EXPECT_EQ(Str(s.Word().GetLexWord(CNodeRef()).Root()), "in order to");
    s.SetWord(CNodeWord());
    EXPECT_TRUE(s.Word().IsEmpty());

    const CSourceScanner empty;
    EXPECT_EQ(empty.Status(), 0);
    EXPECT_TRUE(empty.Text().IsEmpty());
    EXPECT_EQ(empty.LeftCount(), 0);
    EXPECT_TRUE(empty.Word().IsEmpty());
}

// --- arrays and lists ---------------------------------------------------------

CSourceScanner Record(const char* text) {
    return CSourceScanner(LangEnglish, "k", 1, 0, text, CNodeWord());
}

TEST(ScanTokenArrayTest, GrowsByFiveThenDoubles) {
    CScanTokenArray array;
    array.Append(Record("a:b"));
    EXPECT_EQ(array.GetCapacity(), 6u);
    for (int i = 0; i < 4; ++i) array.Append(Record("a:b"));
    EXPECT_EQ(array.GetCapacity(), 6u);
    array.Append(Record("a:b")); // the sixth: a full block doubles
    EXPECT_EQ(array.GetCapacity(), 15u);
    EXPECT_EQ(array.GetCount(), 6u);

    array.SetAt(11, Record("c d:e"));
    EXPECT_EQ(array.GetCapacity(), 15u);
    EXPECT_EQ(array.GetCount(), 12u);
    EXPECT_EQ(array.Item(11).LeftCount(), 2);
    EXPECT_TRUE(array.Item(7).Text().IsEmpty()); // skipped over: empty records

    // At or beyond the count: the static empty record, empty each time.
    array.Item(12).SetWord(CNodeWord());
    EXPECT_TRUE(array.Item(12).Text().IsEmpty());
    EXPECT_EQ(array.Item(12).LeftCount(), 0);

    array.Clear();
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetCapacity(), 0u);
}

TEST(ScanTokenArrayTest, OutOfMemoryEmptiesTheArrayAndTellsTheOwner) {
    uint16_t owner = 0;
    CScanTokenArray array(&owner);
    const CSourceScanner record = Record("a:b");
    array.Append(record);
    qzfault::FailAllocationAt(0, true);
    for (int i = 0; i < 6; ++i) array.Append(record);
    qzfault::ClearAllocationFault();
    EXPECT_EQ(array.GetStatus(), qzstatus::kNoMemory);
    EXPECT_EQ(owner, qzstatus::kNoMemory);
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_TRUE(array.Item(0).Text().IsEmpty());
}

TEST(ScanTokenArrayTest, CloneCopiesTheRecords) {
    CScanTokenArray array;
    array.Append(Record("a:b"));
    array.Append(Record("c d:e"));
    CScanTokenArray* clone = array.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetCount(), 2u);
    EXPECT_EQ(clone->GetStatus(), 0);
    EXPECT_EQ(Str(clone->Item(1).Text()), "c d:e;");
    delete clone;

    // Every allocation of the clone failing in turn gives no half copy.
    qzfault::StepThroughAllocations([&](long) {
        CScanTokenArray* attempt = array.Clone();
        if (attempt != nullptr) {
            EXPECT_EQ(attempt->GetCount(), 2u);
            EXPECT_EQ(Str(attempt->Item(0).Text()), "a:b;");
        }
        delete attempt;
    });
}

TEST(ScanTokenListTest, AListWithoutArrayIsEmpty) {
    CScanTokenList list;
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(list.Token(0).Text().IsEmpty());
    CScanTokenArray array;
    // The list's empty record is not the array's.
    EXPECT_NE(&list.Token(0), &array.Item(0));
    list.Release();
    EXPECT_EQ(list.Count(), 0u);
}

// A list shared by more copies than 16 bits count keeps its array until the
// last copy lets go.
TEST(ScanTokenListTest, CountsBeyondSixteenBits) {
    CScanTokenList first;
    first.Append(Record("a:b"));
    ASSERT_EQ(first.Status(), 0);
    {
        std::vector<CScanTokenList> holders(70000, first);
        first.Release();
        holders.resize(2);
        EXPECT_TRUE(holders[1].Shares(holders[0]));
        holders.resize(1);
        EXPECT_EQ(Str(holders[0].Token(0).Text()), "a:b;");
        // The last holder appends in place.
        const CSourceScanner* before = &holders[0].Token(0);
        holders[0].Append(Record("c:d"));
        EXPECT_EQ(&holders[0].Token(0), before);
        EXPECT_EQ(holders[0].Count(), 2u);
    }
}

TEST(ScanTokenListTest, CopiesShareUntilOneChanges) {
    CScanTokenList first;
    first.Append(Record("a:b"));
    ASSERT_EQ(first.Status(), 0);
    CScanTokenList second = first;
    EXPECT_TRUE(second.Shares(first));
    EXPECT_EQ(second.Count(), 1u);

    second.Append(Record("c d:e"));
    EXPECT_FALSE(second.Shares(first));
    EXPECT_EQ(first.Count(), 1u);
    EXPECT_EQ(second.Count(), 2u);
    EXPECT_EQ(Str(second.Token(0).Text()), "a:b;");

    // An unshared list appends in place.
    CScanTokenList third;
    third = second;
    third.Release();
    second.Append(Record("f:g"));
    EXPECT_EQ(second.Count(), 3u);
    EXPECT_EQ(third.Count(), 0u);

    // The last holder frees the array (the sanitizer build checks).
    first = second;
    second.Release();
    EXPECT_EQ(first.Count(), 3u);
}

TEST(ScanTokenListTest, OutOfMemoryLeavesTheListWithoutArray) {
    // No array can be made.
    const CSourceScanner record = Record("a:b");
    CScanTokenList fresh;
    qzfault::FailAllocationAt(0, true);
    fresh.Append(record);
    qzfault::ClearAllocationFault();
    EXPECT_EQ(fresh.Status(), qzstatus::kNoMemory);
    EXPECT_EQ(fresh.Count(), 0u);

    // A shared array cannot be cloned: the list lets go of it, the other
    // holder keeps it.
    CScanTokenList first;
    first.Append(Record("a:b"));
    CScanTokenList second = first;
    const CSourceScanner other = Record("c:d");
    qzfault::FailAllocationAt(0, true);
    second.Append(other);
    qzfault::ClearAllocationFault();
    EXPECT_EQ(second.Status(), qzstatus::kNoMemory);
    EXPECT_EQ(second.Count(), 0u);
    EXPECT_FALSE(second.Shares(first));
    EXPECT_EQ(first.Count(), 1u);
    EXPECT_EQ(Str(first.Token(0).Text()), "a:b;");
}

// The word analyser asks for a pattern's left text and then appends the
// pattern: each record appended is the one its own arguments make, whether
// or not the left text of the same pattern was asked for just before.
TEST_F(SourceScannerTest, PhraseReadingsAppendTheRecordOfTheirOwnPattern) {
    struct Step {
        const char* leftPattern; // pattern whose left text is asked first, or null
        const char* leftRoot;
        const char* root;
        uint8_t pofs;
        const char* pattern; // pattern appended
    };
    const Step steps[] = {
        {"in order to:para", "order", "order", 6, "in order to:para"},
        {nullptr, nullptr, "x", 1, "a b:c"},
        {"in order to:para", "order", "x", 1, "a b:c"}, // another pattern follows
        {"a b:c", "x", "y", 1, "a b:c"},                 // same text, other root
        {"a {bad:c", "x", "x", 1, "a {bad:c"},           // a malformed pattern
    };
    CNodeWord word;
    word.SetLiteral("in order to", 6, 0, "para", LangEnglish, LangSpanish);
    // Without a memo, with an empty one, and with the same one again, when
    // every record comes from it.
    CPhraseRecordMemo memo;
    CPhraseRecordMemo* const memos[] = {nullptr, &memo, &memo};
    for (CPhraseRecordMemo* used : memos) {
        SCOPED_TRACE(used ? "with a memo" : "without a memo");
        CScanTokenList tokens;
        CScanTokenReadings readings(tokens, used);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.pattern);
            if (step.leftPattern) {
                const CStringDyn left =
                    readings.LeftText(LangEnglish, step.leftRoot, step.pofs, 0, step.leftPattern);
                EXPECT_EQ(Str(left), Str(CScanTokenReadings::ReadLeftText(CSourceScanner(
                                         LangEnglish, step.leftRoot, step.pofs, 0,
                                         step.leftPattern, CNodeWord()))));
            }
            readings.Append(LangEnglish, step.root, step.pofs, 0, step.pattern, word);
            ASSERT_GT(tokens.Count(), 0u);
            CSourceScanner appended = tokens.Token(tokens.Count() - 1);
            CSourceScanner fresh(LangEnglish, step.root, step.pofs, 0, step.pattern, word);
            EXPECT_EQ(appended.Status(), fresh.Status());
            EXPECT_EQ(Str(appended.KeyText()), Str(fresh.KeyText()));
            EXPECT_EQ(Str(appended.Text()), Str(fresh.Text()));
            EXPECT_EQ(appended.Position(), fresh.Position());
            EXPECT_EQ(appended.KeyIndex(), fresh.KeyIndex());
            EXPECT_EQ(appended.LeftCount(), fresh.LeftCount());
            EXPECT_EQ(appended.RightCount(), fresh.RightCount());
            EXPECT_FALSE(appended.Word().IsEmpty());
            if (fresh.Status() == 0) {
                EXPECT_EQ(SideTokens(appended, false), SideTokens(fresh, false));
                EXPECT_EQ(SideTokens(appended, true), SideTokens(fresh, true));
            }
        }
        EXPECT_EQ(tokens.Count(), 5u);
    }
    // The word given to an appended record never reaches the kept one.
    EXPECT_EQ(memo.Size(), 4u); // the patterns whose left text was asked, by part of speech
    EXPECT_TRUE(memo.Get(LangEnglish, "order", 6, 0, "in order to:para").record.Word().IsEmpty());
    EXPECT_EQ(memo.Get(LangEnglish, "order", 6, 0, "in order to:para").record.Position(), 0);
}

} // namespace
