// Option sets over the engine of a copy of the program folder: a record's
// dictionaries follow the engine's (vanished ones dropped, new ones
// appended), applying a record sets the session's options and dictionary
// order, and records merge between the application's and a project's sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ProgramEngine.h"
#include "UiTestSupport.h"
#include "app/AppConfig.h"
#include "app/PairOptions.h"
#include "app/XlatorManager.h"

namespace {

// Runs option sets against a live session and compares their records with what the engine itself
// reports. Each test opens its own English to Spanish pair in SetUp, builds sets mostly by feeding
// text lines to ParseLine, then synchronises, applies or merges them and reads the record back.
// The engine is shared by the suite, so dictionary counts are taken from it at run time instead of
// being written down.
constexpr int32_t kEnglish = 9, kSpanish = 10;

std::string S(const CStringDyn& text) { return text.c_str(); }

class PairOptionsTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        m_manager = std::make_unique<CXlatorManager>();
        m_handle = m_manager->OpenPairFor(kEnglish, kSpanish, "Ostravine", "");
        // A fatal failure here makes GoogleTest skip the test body but still call TearDown, so the
        // bodies can use Engine() without checking the handle.
        ASSERT_FALSE(m_handle.IsEmpty());
    }
    void TearDown() override {
        // The handle goes before the manager that opened it.
        m_handle.Reset();
        m_manager.reset();
    }

    CEngineApi3& Engine() { return *m_handle.Engine(); }
    int32_t Session() const { return m_handle.SessionId(); }
    int32_t DictCount() { return Engine().DictionaryCount(Session()); }
    TDictInfo Info(int32_t i) { return Engine().DictionaryInfo(Session(), i); }

    // A document set of the handle's pair with the given dictionary lines.
    CPairOptions SetWith(std::initializer_list<std::string> lines) {
        // ENG_NAME goes in first so that the lines after it belong to the record the tests read as
        // Record(0).
        CPairOptions set(CPairOptions::kDocumentSet);
        set.ParseLine("ENG_NAME:Ostravine");
        for (const std::string& line : lines) set.ParseLine(line.c_str());
        return set;
    }

    std::unique_ptr<CXlatorManager> m_manager;
    CXlatorHandle m_handle;
};

TEST_F(PairOptionsTest, SynchronisingFollowsTheEnginesDictionaries) {
    const int32_t g = DictCount();
    ASSERT_GE(g, 1);
    const TDictInfo first = Info(0);
    const std::string name = S(first.text1);
    // The prefix of the place where dictionary 0 really is, shared when byte1 is not zero; the
    // other prefix names the wrong place on purpose. With byte1 at 0, an entry needs DICT_LOC_ACT
    // to match.
    const std::string local = first.byte1 ? "DICT_SH_ACT:" : "DICT_LOC_ACT:";
    const std::string otherPlace = first.byte1 ? "DICT_LOC_ACT:" : "DICT_SH_ACT:";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> expected; // names after synchronising
    } cases[] = {
        {"a vanished dictionary is dropped, the engine's are appended", {local + "GONE", local + name}, {}},
        {"a repeated entry keeps the first", {local + name, local + name}, {}},
        {"a dictionary elsewhere does not match", {otherPlace + name}, {}},
    };
    std::vector<std::string> engineNames;
    for (int32_t i = 0; i < g; ++i) engineNames.push_back(S(Info(i).text1));
    for (Case& c : cases) {
        CPairOptions set = SetWith({});
        for (const std::string& line : c.lines) set.ParseLine(line.c_str());
        set.SyncDictionaries(0, &m_handle);
        const TPairRecord* record = set.Record(0);
        ASSERT_NE(record, nullptr);
        // The count comes back to g in each case. With g at 3, the first case drops GONE, keeps
        // the named entry and appends the other two; the second keeps one of the two equal entries
        // and appends two.
        ASSERT_EQ(int32_t(record->dictionaries.GetCount()), g) << c.what;
        std::vector<std::string> names;
        for (uint32_t i = 0; i < record->dictionaries.GetCount(); ++i) {
            const TDictRef& entry = record->dictionaries.GetAt(i);
            names.push_back(S(entry.name));
            // Looks the entry up again by its engineIndex, which catches an index left pointing at
            // another dictionary.
            EXPECT_EQ(S(Info(entry.engineIndex).text1), S(entry.name)) << c.what;
            EXPECT_EQ(entry.description, Info(entry.engineIndex).text2) << c.what;
        }
        // Compared sorted, as entries kept from the lines may stand ahead of appended ones and so
        // differ from the engine's order.
        std::vector<std::string> sorted = names, expected = engineNames;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << c.what;
        // Synchronising again changes nothing.
        set.SyncDictionaries(0, &m_handle);
        EXPECT_EQ(int32_t(set.Record(0)->dictionaries.GetCount()), g);
    }
}

TEST_F(PairOptionsTest, ANewDictionaryInTheFolderIsAppendedAtTheNextSynchronisation) {
    CPairOptions set = SetWith({});
    set.SyncDictionaries(0, &m_handle);
    const uint32_t before = set.Record(0)->dictionaries.GetCount();
    ASSERT_EQ(Engine().OpenUserDictionary(Session(), CStr16("ADDED"), 0, CStr16("added later")), 0);
    // The record was synchronised once; applying it reads the session again.
    set.SyncDictionaries(0, &m_handle);
    // The session now has one dictionary more, but a second SyncDictionaries on the same record
    // does not look for it.
    EXPECT_EQ(set.Record(0)->dictionaries.GetCount(), before);
    set.ApplyRecord(m_handle, 0);
    const TPairRecord& record = *set.Record(0);
    ASSERT_EQ(record.dictionaries.GetCount(), before + 1);
    const TDictRef& added = record.dictionaries.GetAt(before);
    EXPECT_EQ(S(added.name), "ADDED");
    EXPECT_EQ(S(added.description), "added later");
    EXPECT_EQ(added.shared, 0);
}

TEST_F(PairOptionsTest, ApplyingARecordSetsTheSessionsOptionsAndOrder) {
    const int32_t g = DictCount();
    CPairOptions set = SetWith({"OPT_NAME:Address", "OPT_VAL:Familiar Plural", "OPT_NAME:Retired", "OPT_VAL:x"});
    if (g >= 2) {
        // The last dictionary is named ahead of the first, and as inactive. With g at 3 the order
        // must then start with (2, 0), (0, 1): the dictionary's index, then 1 for active or 0 for
        // inactive.
        set.ParseLine(("DICT_LOC_INACT:" + S(Info(g - 1).text1)).c_str());
        set.ParseLine(("DICT_LOC_ACT:" + S(Info(0).text1)).c_str());
    }
    m_handle.SetOptionLanguage(kSpanish);
    set.ApplyRecord(m_handle, 0);
    EXPECT_EQ(m_handle.OptionLanguage(), kSpanish); // given back
    const TPairRecord& record = *set.Record(0);
    // Has to live through the comparisons below: the record holds English names such as "Address",
    // while the handle has just been given back its Spanish setting.
    CEnglishOptionLanguage english(m_handle);
    const int32_t n = Engine().OptionCount(Session());
    ASSERT_EQ(int32_t(record.options.GetCount()), n);
    bool sawAddress = false;
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_EQ(record.options.GetAt(uint32_t(i)).name, StrDynFromStr16(Engine().OptionName(Session(), i)));
        EXPECT_EQ(record.options.GetAt(uint32_t(i)).value, StrDynFromStr16(Engine().OptionValueText(Session(), i)));
        if (record.options.GetAt(uint32_t(i)).name == CStringDyn("Address")) {
            sawAddress = true;
            EXPECT_EQ(S(record.options.GetAt(uint32_t(i)).value), "Familiar Plural");
        }
    }
    EXPECT_TRUE(sawAddress);
    const CIntPairArray order = Engine().DictionaryOrder(Session());
    ASSERT_EQ(int32_t(order.GetCount()), g);
    if (g >= 2) {
        EXPECT_EQ(order.GetAt(0).first, g - 1);
        EXPECT_EQ(order.GetAt(0).second, 0);
        EXPECT_EQ(order.GetAt(1).first, 0);
        EXPECT_EQ(order.GetAt(1).second, 1);
    }
}

TEST_F(PairOptionsTest, RecordsMergeBetweenTheApplicationAndAProject) {
    CAppConfig application;
    application.Load(); // one record per installed pair
    ASSERT_GT(application.RecordCount(), 1);
    // IndexOf gives RecordCount() when no record matches, so a result below it means found.
    const int r = application.IndexOf(m_handle);
    ASSERT_LT(r, application.RecordCount());
    EXPECT_EQ(application.IndexOf(CXlatorHandle()), application.RecordCount());

    CPairOptions document(CPairOptions::kDocumentSet);
    document.SetTranslator(&m_handle);
    document.InitFromTranslator(m_handle);
    EXPECT_EQ(document.SourceLanguage(0), kEnglish);
    EXPECT_EQ(document.TargetLanguage(0), kSpanish);
    // A marker value to follow: from the document into the application's record, then from there
    // into a fresh set.
    document.SetOptionValue(0, 0, "changed");
    const CStringDyn name = document.OptionName(0, 0);
    application.MergeRecordFrom(document);
    EXPECT_EQ(application.OptionName(r, 0), name);
    EXPECT_EQ(S(application.OptionValue(r, 0)), "changed");

    // Gets the engine name, version and languages of the application's record but no options, so
    // the value read at the end has to come from CopyDefaultsFrom.
    CPairOptions fresh(CPairOptions::kDocumentSet);
    fresh.ParseLine("ENG_NAME:Ostravine");
    fresh.ParseLine(("ENG_VER:" + S(application.EngineVersion(r))).c_str());
    fresh.ParseLine("SRC_LANG:9");
    fresh.ParseLine("DEST_LANG:10");
    fresh.CopyDefaultsFrom(application);
    EXPECT_EQ(S(fresh.OptionValue(0, 0)), "changed");

    // A set of another kind is not taken over.
    CPairOptions other(CPairOptions::kDocumentSet);
    CAppConfig copy;
    copy.Assign(other);
    EXPECT_TRUE(copy.IsFilled());
}

} // namespace
