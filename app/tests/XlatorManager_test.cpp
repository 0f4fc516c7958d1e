// Translator manager and handles over the engine of the build's program
// folder: pairs share one engine, every handle owns exactly one session
// through copies, assignments and destructions, and the ten-engine limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramEngine.h"
#include "UiTestSupport.h"
#include "app/XlatorHandle.h"
#include "app/XlatorManager.h"
#include "lang/XlatorRegistry.h"

namespace {

// The language numbers that pairs, handles and the engine are compared with below.
constexpr int32_t kEnglish = 9, kSpanish = 10, kGerman = 7;

// Builds a new manager for each test over the shared test engine and checks that the test leaves
// no session behind. Handles are locals of the test bodies, so they are gone before TearDown
// counts.
class XlatorManagerTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        m_manager = std::make_unique<CXlatorManager>();
        ASSERT_TRUE(m_manager->HasRegistry());
        // Taken as a baseline because the engine is not created by this fixture; the tests compare
        // differences, not absolute counts.
        m_before = Engine().OpenSessionCount();
    }
    void TearDown() override {
        // The manager goes first, so that the count below also covers whatever it might still
        // hold.
        m_manager.reset();
        // Whatever a test opened, it closed again.
        EXPECT_EQ(Engine().OpenSessionCount(), m_before);
    }

    static apptest::CTestEngine& Engine() { return TestEngine(); }

    // The pair number of a direction; -1 when it is not installed.
    int32_t PairOf(int32_t source, int32_t target) {
        // Asks CountPairs in the loop condition, so the pairs are counted even if the test has not
        // done so. A result of -1 passed on to OpenPair gives an empty handle, which the tests'
        // own checks then catch.
        for (int32_t i = 0; i < m_manager->CountPairs(); ++i)
            if (m_manager->PairSource(i) == source && m_manager->PairTarget(i) == target) return i;
        return -1;
    }

    std::unique_ptr<CXlatorManager> m_manager;
    int m_before = 0;
};

TEST_F(XlatorManagerTest, EveryPairOpensOnTheOneEngineWithASessionEach) {
    // Before the first CountPairs even pair 0 is unknown, so the order of this line and the next
    // matters.
    EXPECT_EQ(m_manager->PairSource(0), -1); // never counted yet
    const int32_t count = m_manager->CountPairs();
    ASSERT_GE(count, 2);
    std::vector<CXlatorHandle> handles;
    for (int32_t i = 0; i < count; ++i) {
        handles.push_back(m_manager->OpenPair(i));
        const CXlatorHandle& h = handles.back();
        ASSERT_FALSE(h.IsEmpty()) << i;
        EXPECT_EQ(h.SourceLanguage(), m_manager->PairSource(i));
        EXPECT_EQ(h.TargetLanguage(), m_manager->PairTarget(i));
        EXPECT_EQ(h.OptionLanguage(), m_manager->UiLanguage());
    }
    // All pairs come from the same engine, so the list of engines stays at one while the sessions
    // grow by one per pair.
    EXPECT_EQ(m_manager->OpenEngineCount(), 1);
    EXPECT_EQ(m_manager->OpenEngine(0), &Engine());
    EXPECT_EQ(Engine().OpenSessionCount(), m_before + count);
    // The first index past the end and a negative one both give an empty handle; neither opens a
    // session that would upset TearDown's count.
    EXPECT_TRUE(m_manager->OpenPair(count).IsEmpty());
    EXPECT_TRUE(m_manager->OpenPair(-1).IsEmpty());
}

TEST_F(XlatorManagerTest, CopiesAndAssignmentsEachOwnOneSessionAndLeakNone) {
    m_manager->CountPairs();
    CXlatorHandle original = m_manager->OpenPair(PairOf(kEnglish, kSpanish));
    ASSERT_FALSE(original.IsEmpty());
    // Kept to compare with the same translation after the copies are gone, which would differ or
    // fail if one of them had closed the original's session.
    const CStringDyn expected = original.Translate("The house is big.");
    ASSERT_FALSE(expected.IsEmpty());
    const int open = Engine().OpenSessionCount();
    {
        // Copying opens a second session instead of sharing the id, so each handle can close its
        // own without counting references.
        CXlatorHandle copy(original);
        EXPECT_NE(copy.SessionId(), original.SessionId());
        EXPECT_EQ(copy.TargetLanguage(), kSpanish);
        EXPECT_EQ(Engine().OpenSessionCount(), open + 1);
        CXlatorHandle other = m_manager->OpenPair(PairOf(kEnglish, kGerman));
        other = copy; // the old session closes, a clone takes its place
        EXPECT_EQ(other.TargetLanguage(), kSpanish);
        // Still two above the start, for copy and other: the session that other held before the
        // assignment has been closed. Had it leaked, the count would be open + 3.
        EXPECT_EQ(Engine().OpenSessionCount(), open + 2);
        const int32_t id = other.SessionId();
        other = other; // self-assignment keeps the session
        EXPECT_EQ(other.SessionId(), id);
        // A move hands the session over under the same id and leaves the source empty, so the
        // number of open sessions does not change.
        CXlatorHandle moved(std::move(other));
        EXPECT_TRUE(other.IsEmpty());
        EXPECT_EQ(moved.SessionId(), id);
        // Five clones bring the count to open + 7 (copy, moved and five); shrinking to two closes
        // three of them, which gives open + 4.
        std::vector<CXlatorHandle> many(5, copy);
        many.resize(2);
        EXPECT_EQ(Engine().OpenSessionCount(), open + 4);
        CXlatorHandle empty;
        // Assigning an empty handle closes the session that copy held. The sessions still open, of
        // moved and the two in many, close at the end of the block.
        copy = empty;
        EXPECT_TRUE(copy.IsEmpty());
    }
    EXPECT_EQ(Engine().OpenSessionCount(), open);
    // The original's session survived its copies.
    EXPECT_EQ(original.Translate("The house is big."), expected);
    EXPECT_EQ(Engine().TakeError(original.SessionId()), 0);
}

TEST_F(XlatorManagerTest, ACopyKeepsTheSettingsOfTheCopiedSession) {
    m_manager->CountPairs();
    CXlatorHandle original = m_manager->OpenPair(PairOf(kEnglish, kGerman));
    // Changed from the value a fresh handle gets, the manager's interface language, so that a copy
    // opened anew without taking over the settings could be told apart.
    original.SetOptionLanguage(kSpanish);
    const CXlatorHandle copy(original);
    EXPECT_EQ(copy.OptionLanguage(), kSpanish);
    EXPECT_EQ(copy.PairText(), original.PairText());
    // SameAs holds although the two handles have different sessions: it does not compare session
    // ids.
    EXPECT_TRUE(copy.SameAs(original));
}

TEST_F(XlatorManagerTest, SelectReversePairTurnsTheDirectionAround) {
    m_manager->CountPairs();
    CXlatorHandle handle = m_manager->OpenPair(PairOf(kEnglish, kGerman));
    // A fresh handle starts with the manager's interface language; English is set here because the
    // expected pair texts are English.
    handle.SetOptionLanguage(kEnglish);
    EXPECT_EQ(handle.PairText(), CStringDyn("English / German"));
    CXlatorHandle reverse(handle);
    // The direction changes inside the copy's own session, so the handle it was copied from is not
    // affected. Both stay on one engine, but SameAs no longer holds once the directions differ.
    ASSERT_TRUE(reverse.SelectReversePair());
    EXPECT_EQ(reverse.SourceLanguage(), kGerman);
    EXPECT_EQ(reverse.TargetLanguage(), kEnglish);
    EXPECT_EQ(reverse.PairText(), CStringDyn("German / English"));
    EXPECT_EQ(handle.SourceLanguage(), kEnglish); // the copied handle keeps its direction
    EXPECT_TRUE(reverse.SameEngine(handle));
    EXPECT_FALSE(reverse.SameAs(handle));
}

TEST_F(XlatorManagerTest, PairTitlesNameTheEngineAndItsVersion) {
    // Titles, like pair languages, are empty until CountPairs has run.
    EXPECT_TRUE(m_manager->PairTitle(0, true).IsEmpty()); // never counted
    m_manager->CountPairs();
    const CStringDyn name = m_manager->PairServerName(0);
    const CStringDyn version = m_manager->PairServerVersion(0);
    ASSERT_FALSE(name.IsEmpty());
    const CStringDyn plain = m_manager->PairTitle(0, false);
    ASSERT_FALSE(plain.IsEmpty());
    // With the flag set, the title gains the server's name and version, in the form "title - name
    // Ver version".
    EXPECT_EQ(m_manager->PairTitle(0, true), plain + " - " + name + " Ver " + version);
    EXPECT_TRUE(m_manager->PairTitle(m_manager->CountPairs(), true).IsEmpty());
    EXPECT_EQ(m_manager->PairServerInterface(0), Engine().InterfaceVersion());
    // An index out of range answers 0 rather than failing.
    EXPECT_EQ(m_manager->PairServerInterface(-1), 0);
}

TEST_F(XlatorManagerTest, OpenPairForPrefersTheNamedEngineAndClosesWhatItCannotUse) {
    // The name is asked from the engine itself, so the table does not depend on what the engine is
    // called.
    const CStringDyn name = StrDynFromStr16(Engine().EngineName(9));
    struct Case {
        int32_t source, target;
        CStringDyn engine;
        bool opens;
    } cases[] = {
        {kEnglish, kSpanish, name, true},
        {kGerman, kEnglish, "Some Other Engine", true}, // the first server stands in
        {kSpanish, kGerman, name, false},               // no such direction
    };
    for (const Case& c : cases) {
        const int open = Engine().OpenSessionCount();
        // CountPairs is not called first here: OpenPairFor works on a fresh manager, unlike
        // OpenPair by number, for which the other tests count beforehand.
        CXlatorHandle handle = m_manager->OpenPairFor(c.source, c.target, c.engine, "1.0");
        EXPECT_EQ(!handle.IsEmpty(), c.opens) << c.source << " " << c.target;
        if (c.opens) {
            EXPECT_EQ(handle.SourceLanguage(), c.source);
            EXPECT_EQ(handle.TargetLanguage(), c.target);
        }
        handle.Reset();
        // Must hold for the refused direction too: a session opened while trying it has to be
        // closed again, as the empty handle cannot do that.
        EXPECT_EQ(Engine().OpenSessionCount(), open);
    }
    EXPECT_EQ(m_manager->OpenEngineCount(), 1);
}

TEST_F(XlatorManagerTest, AnEmptyHandleAnswersNothing) {
    CXlatorHandle empty;
    // Copying an empty handle has no session to clone and gives another empty one.
    CXlatorHandle copy(empty);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.SessionId(), CXlatorHandle::kNoSession);
    EXPECT_TRUE(empty.PairText().IsEmpty());
    EXPECT_TRUE(empty.Translate("house").IsEmpty());
    EXPECT_FALSE(empty.SelectReversePair());
    EXPECT_FALSE(empty.HasEntries("house"));
    EXPECT_EQ(empty.LookUp("house").GetCount(), 0u);
    // Empty handles do not count as the same, not even one compared with itself, so SameAs cannot
    // be used to test for two empty handles.
    EXPECT_FALSE(empty.SameAs(empty));
}

TEST_F(XlatorManagerTest, LookUpsGoThroughTheSession) {
    m_manager->CountPairs();
    const CXlatorHandle handle = m_manager->OpenPair(PairOf(kEnglish, kSpanish));
    EXPECT_TRUE(handle.HasEntries("house"));
    EXPECT_GE(handle.LookUp("house").GetCount(), 1u);
    EXPECT_FALSE(handle.HasEntries("qqxqzz"));
    CStringDyn prefix;
    // Takes no handle: the split of "anfangen" into the prefix "an" comes from a table and not
    // from the session.
    LookUpLetterTable(prefix, "anfangen");
    EXPECT_EQ(prefix, CStringDyn("an"));
}

// A registry whose server changes with each pair: every pair comes from an
// engine of its own, so that the manager's list of engines fills up.
class NamedEngine : public CTransEngine {
public:
    // The name is the same for every language number, and each engine gets a different one.
    explicit NamedEngine(std::string name) : m_name(std::move(name)) {}
    CStr16 EngineName(int32_t) override { return CStr16(m_name.c_str()); }

private:
    std::string m_name;
};

// Offers a single pair, number 0, and lets Select decide which of twelve engines stands behind it.
// Server name, version and engine all follow m_current, so they agree with each other. The
// registry owns the engines and hands out plain pointers, so it must outlive the manager that uses
// them.
class ManyServerRegistry : public CXlatorRegistryBase {
public:
    ManyServerRegistry() {
        // Twelve engines are more than the manager accepts, so indexes past its limit are still
        // valid here.
        for (int i = 0; i < 12; ++i) m_engines.push_back(std::make_unique<NamedEngine>("Engine " + std::to_string(i)));
    }
    void Select(int i) { m_current = i; }
    // Counts the calls instead of deleting anything, because the registry is a local variable of
    // the test.
    void Release() override { ++m_released; }
    void SetUiLanguage(uint16_t) override {}
    void SetSourceFilter(uint16_t) override {}
    void SetTargetFilter(uint16_t) override {}
    void SetMinInterface(int32_t) override {}
    void ResetFilters() override {}
    bool HasPairs() override { return true; }
    CStr16 ServerName() override { return CStr16(("Engine " + std::to_string(m_current)).c_str()); }
    CStr16 ServerVersion() override { return m_engines[size_t(m_current)]->Version(); }
    CStr16 ServerCopyright() override { return CStr16(); }
    int32_t ServerInterface() override { return 3; }
    int32_t PairCount() override { return 1; }
    CEngineApi3* GetEngine() override { return m_engines[size_t(m_current)].get(); }
    int32_t PairSource(int32_t) override { return kEnglish; }
    int32_t PairTarget(int32_t) override { return kSpanish; }
    CStr16 PairName(int32_t) override { return CStr16("English / Spanish"); }
    int m_released = 0;

private:
    std::vector<std::unique_ptr<NamedEngine>> m_engines;
    int m_current = 0;
};

TEST(XlatorManagerLimit, AnEleventhEngineIsRefusedWithTheErrorBox) {
    uitest::EnsureUi();
    uitest::BoxRecorder boxes;
    ManyServerRegistry registry;
    {
        // The inner block ends the manager before the registry, and lets the release count be
        // checked after the manager is gone.
        CXlatorManager manager(&registry);
        ASSERT_EQ(manager.CountPairs(), 1);
        for (int i = 0; i < CXlatorManager::kMaxEngines; ++i) {
            // The pair number stays 0; changing the server behind it is what makes the manager
            // meet a new engine each time.
            registry.Select(i);
            (void)manager.OpenPair(0); // the engines have no pairs loaded: empty handles
        }
        // The engines stay listed although every handle was empty, so the list fills even without
        // an open session.
        EXPECT_EQ(manager.OpenEngineCount(), CXlatorManager::kMaxEngines);
        EXPECT_TRUE(boxes.Boxes().empty());
        // With the list full, engine 3 must be found among those already listed; taking it for a
        // new one would bring up the error box.
        registry.Select(3); // an engine in use is reused
        (void)manager.OpenPair(0);
        EXPECT_TRUE(boxes.Boxes().empty());
        // Index 10 is the eleventh engine, the first one with no place in the list. The call gives
        // an empty handle and one box, and the list keeps its length.
        registry.Select(10);
        EXPECT_TRUE(manager.OpenPair(0).IsEmpty());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(std::string(boxes.Boxes()[0].text.c_str()).find("maximum number of translation"),
                  std::string::npos);
        EXPECT_EQ(manager.OpenEngineCount(), CXlatorManager::kMaxEngines);
    }
    // The manager releases its registry exactly once, when it is destroyed.
    EXPECT_EQ(registry.m_released, 1);
}

// A manager given no registry must answer every question with zero or an empty value instead of
// using the null pointer.
TEST(XlatorManagerLimit, WithoutRegistryNothingOpens) {
    CXlatorManager manager(nullptr);
    EXPECT_EQ(manager.CountPairs(), 0);
    EXPECT_TRUE(manager.PairTitle(0, false).IsEmpty());
    EXPECT_TRUE(manager.OpenPair(0).IsEmpty());
    EXPECT_TRUE(manager.OpenPairFor(kEnglish, kSpanish, "x", "y").IsEmpty());
}

} // namespace
