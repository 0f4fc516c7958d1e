// Words, names and texts handed to the engine's operations from outside,
// around the most the program's strings hold: each operation answers, and a
// text past that limit is refused with the session's error
// qzstatus::kLimitExceeded, leaving the session as it was. No failure
// crosses the operation boundary.
#include "engine/tests/ProgramFolderEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Status.h"

using namespace qztest;

namespace {

// A text of n characters, built without the program's strings, which cannot
// hold the longest ones.
CStr16 Wide(std::size_t n, char16_t c = u'a') {
    const std::u16string text(n, c);
    return CStr16(text.c_str());
}

struct TOperation {
    const char* name;
    std::function<void(CTransEngine&, int32_t session, const CStr16& text)> run;
};

const TOperation kOperations[] = {
    {"IsKnownWord", [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.IsKnownWord(s, t); }},
    {"GuessSessionLanguage",
     [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.GuessSessionLanguage(s, t); }},
    {"LookUpEntries", [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.LookUpEntries(s, t); }},
    {"LookUpMore", [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.LookUpMore(s, t); }},
    {"InflectionCount",
     [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.InflectionCount(s, t, 1, 1); }},
    {"InflPatternCount",
     [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.InflPatternCount(s, t, 1, 0); }},
    {"GuessInflection",
     [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.GuessInflection(s, t, 1, 1); }},
    {"GuessInflPattern",
     [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.GuessInflPattern(s, t, 1, 1); }},
    {"FormCount", [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.FormCount(s, t, 1, 1, 0); }},
    {"HasEntry", [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.HasEntry(s, 0, t); }},
    {"IsHeadword", [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.IsHeadword(s, t); }},
    {"FindHeadword", [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.FindHeadword(s, t); }},
    {"RuleSetExists", [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.RuleSetExists(s, t); }},
    {"NextRuleGroup", [](CTransEngine& e, int32_t s, const CStr16& t) { (void)e.NextRuleGroup(s, t); }},
    {"StartDocumentConvert",
     [](CTransEngine& e, int32_t s, const CStr16& t) {
         (void)e.StartDocumentConvert(s, t, CStr16("out.txt"));
     }},
};

class OperationInputTest : public ::testing::Test {
protected:
    static CProgramFolderEngine& Engine() {
        static CProgramFolderEngine engine;
        return engine;
    }
    // A session of English to Spanish with its direction loaded.
    static int32_t OpenEnglishSpanish() {
        CProgramFolderEngine& engine = Engine();
        const int32_t pair = engine.FindPair(kEnglishId, kSpanishId);
        if (pair < 0) return -1;
        const int32_t session = engine.OpenSession();
        engine.SelectPair(session, pair);
        return session;
    }
};

// Just over the limit, every operation is refused with the limit's status;
// at the limit none of them lets a failure out, and the session goes on
// translating afterwards.
TEST_F(OperationInputTest, TextPastTheStringLimitIsRefusedWithAStatus) {
    CProgramFolderEngine& engine = Engine();
    const int32_t session = OpenEnglishSpanish();
    ASSERT_GE(session, 0) << "English to Spanish is not installed";
    for (const TOperation& op : kOperations) {
        SCOPED_TRACE(op.name);
        (void)engine.TakeError(session);
        EXPECT_NO_THROW(op.run(engine, session, Wide(CStringDyn::MaxLength + 1)));
        EXPECT_EQ(engine.TakeError(session), qzstatus::kLimitExceeded);
        EXPECT_NO_THROW(op.run(engine, session, Wide(CStringDyn::MaxLength)));
        (void)engine.TakeError(session);
        EXPECT_NO_THROW(op.run(engine, session, CStr16("house")));
        EXPECT_NE(engine.TakeError(session), qzstatus::kLimitExceeded);
    }
    EXPECT_FALSE(StrDynFromStr16(engine.Translate(session, CStr16("the house"))).IsEmpty());
    EXPECT_EQ(engine.TakeError(session), 0);
    engine.CloseSession(session);
}

// An operation that stores what it is given keeps what it had when the text
// is refused: an option's value, the break point, a conversion not started.
TEST_F(OperationInputTest, RefusedTextChangesNothing) {
    CProgramFolderEngine& engine = Engine();
    const int32_t session = OpenEnglishSpanish();
    ASSERT_GE(session, 0) << "English to Spanish is not installed";
    ASSERT_GT(engine.OptionCount(session), 0);
    const CStr16 before = engine.OptionValueText(session, 0);
    engine.SetOptionByName(session, 0, Wide(CStringDyn::MaxLength + 1));
    EXPECT_EQ(engine.TakeError(session), qzstatus::kLimitExceeded);
    EXPECT_EQ(StrDynFromStr16(engine.OptionValueText(session, 0)), StrDynFromStr16(before));

    // A session id handed out again keeps the conversion its last holder
    // left: end it first.
    (void)engine.EndDocumentConvert(session);
    EXPECT_EQ(engine.StartDocumentConvert(session, CStr16("in.txt"), Wide(CStringDyn::MaxLength + 1)),
              qzstatus::kLimitExceeded);
    (void)engine.TakeError(session);
    // No conversion was started, so there is none to end.
    EXPECT_EQ(engine.EndDocumentConvert(session), CTransEngine::kErrorNoConversion);

    // A dictionary's name or description past the limit is refused before
    // anything is made; so is a name longer than a file name can be.
    EXPECT_EQ(engine.OpenUserDictionary(session, Wide(CStringDyn::MaxLength + 1), 0, CStr16("")),
              qzstatus::kLimitExceeded);
    EXPECT_EQ(engine.OpenUserDictionary(session, CStr16("probe"), 0, Wide(CStringDyn::MaxLength + 1)),
              qzstatus::kLimitExceeded);
    EXPECT_NE(engine.OpenUserDictionary(session, Wide(256), 0, CStr16("")), 0);
    engine.CloseSession(session);
}

// A language guess of a text past the limit is no language, never a failure.
TEST_F(OperationInputTest, LanguageGuessOfAnOverlongTextIsNoLanguage) {
    CProgramFolderEngine& engine = Engine();
    EXPECT_EQ(engine.GuessLanguage(Wide(CStringDyn::MaxLength + 1)), 0);
    EXPECT_NO_THROW((void)engine.GuessLanguage(Wide(CStringDyn::MaxLength)));
}

} // namespace
