/*
 * Filters, names and caches the language pairs of an engine server, with a fake server in the
 * engine's place. The fake counts the calls it gets, which shows when the registry rebuilds its
 * list and when it answers from the one it has. Most tests pass the server to the constructor. The
 * creation tests go through SetEngineAccess, whose settings outlive a registry and so are cleared
 * at the end. The last tests cover key names and settings read from a registry file.
 */
#include "lang/XlatorRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns wide text into a std::string that gtest can compare with literals and print. The
// characters are copied before the temporary CStr8 goes away.
std::string Narrow(const CStr16& s) {
    CStr8 n(s);
    return std::string(n.Text(), n.Length());
}

// Stands in for the engine's server: a list of (source, target) pairs given
// as Windows primary language ids, names in English (9) and Spanish (10).
class FakeServer : public CTransEngineServerBase {
public:
    // A position in this list is the server's own pair number, which differs from the registry's
    // number once a filter is set.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    int32_t interfaceNumber = 2;
    // Release only counts, because the tests keep the server on the stack and it must not delete
    // itself.
    int releases = 0;
    int pairCountCalls = 0;

    // Names come out in Spanish for 10 and in English for any other value. Only the bare primary
    // id 10 matches, so the registry has to drop the sub-language bits before it asks.
    static const char* LanguageName(int32_t id, int32_t ui) {
        struct Name {
            int32_t id;
            const char* english;
            const char* spanish;
        } static const kNames[] = {{9, "English", "Ingl\xE9s"}, {10, "Spanish", "Espa\xF1ol"},
                                   {7, "German", "Alem\xE1n"},  {12, "French", "Franc\xE9s"},
                                   {16, "Italian", "Italiano"}, {22, "Portuguese", "Portugu\xE9s"}};
        for (const Name& n : kNames)
            if (n.id == id) return ui == 10 ? n.spanish : n.english;
        return "";
    }

    void Release() override { ++releases; }
    void PairName(CStr16& out, int32_t) override { out = CStr16(); }
    void PairNameVersioned(CStr16& out, int32_t) override { out = CStr16(); }
    void PairClassId(CStr16& out, int32_t) override { out = CStr16(); }
    void Name(CStr16& out) override { out = CStr16("Fake"); }
    void NameVersioned(CStr16& out) override { out = CStr16("Fake.1"); }
    void ClassId(CStr16& out) override { out = CStr16(); }
    void NameText(CStr16& out, int32_t ui) override {
        out = CStr16(ui == 10 ? "Traductor" : "Translator");
    }
    void CopyrightText(CStr16& out, int32_t ui) override {
        out = CStr16(ui == 10 ? "Derechos reservados" : "All rights reserved");
    }
    void VersionText(CStr16& out) override { out = CStr16("6.3"); }
    int32_t InterfaceNumber() override { return interfaceNumber; }
    int32_t PairCount() override {
        ++pairCountCalls;
        return int32_t(pairs.size());
    }
    int32_t PairSource(int32_t n) override {
        return n < 0 || n >= int32_t(pairs.size()) ? -1 : pairs[size_t(n)].first;
    }
    int32_t PairTarget(int32_t n) override {
        return n < 0 || n >= int32_t(pairs.size()) ? -1 : pairs[size_t(n)].second;
    }
    void PairText(CStr16& out, int32_t n, int32_t ui) override {
        // A number out of range leaves the caller's text as it was.
        if (n < 0 || n >= int32_t(pairs.size())) return;
        std::string text = std::string(LanguageName(pairs[size_t(n)].first, ui)) + "/" +
                           LanguageName(pairs[size_t(n)].second, ui);
        out = CStr16(text.c_str());
    }
};

// The filter tests refer to these pairs by position, so their order matters.
const std::vector<std::pair<int32_t, int32_t>> kSixPairs = {{9, 10}, {10, 9}, {9, 12},
                                                            {12, 9}, {9, 7},  {7, 9}};

// A filter of 0 lets any language through. The server reports interface 2, so a minimum of 3
// leaves no pairs at all.
TEST(XlatorRegistryTest, FiltersPairsBySourceTargetAndInterface) {
    FakeServer server;
    server.pairs = kSixPairs;
    struct Case {
        uint16_t source, target;
        int32_t minInterface;
        // Positions in kSixPairs, in the order expected. Source 9 keeps 0, 2 and 4, which the
        // registry then numbers 0, 1 and 2.
        std::vector<int32_t> serverPairs;
    } cases[] = {
        {0, 0, 1, {0, 1, 2, 3, 4, 5}},
        {0, 0, 2, {0, 1, 2, 3, 4, 5}},
        {0, 0, 3, {}},
        {9, 0, 1, {0, 2, 4}},
        {0, 9, 1, {1, 3, 5}},
        {9, 12, 1, {2}},
        {0x0409, 0x040C, 1, {2}}, // the sub-language bits are dropped
        {16, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.source << "/" << c.target << " min " << c.minInterface);
        CXlatorRegistry reg(9, &server);
        reg.SetSourceFilter(c.source);
        reg.SetTargetFilter(c.target);
        reg.SetMinInterface(c.minInterface);
        ASSERT_EQ(reg.PairCount(), int32_t(c.serverPairs.size()));
        EXPECT_EQ(reg.HasPairs(), !c.serverPairs.empty());
        for (size_t i = 0; i < c.serverPairs.size(); ++i) {
            auto [src, tgt] = server.pairs[size_t(c.serverPairs[i])];
            EXPECT_EQ(reg.PairSource(int32_t(i)), src);
            EXPECT_EQ(reg.PairTarget(int32_t(i)), tgt);
        }
        // The reset clears the interface minimum too; otherwise the row with minimum 3 would still
        // have no pairs.
        reg.ResetFilters();
        EXPECT_EQ(reg.PairCount(), 6);
    }
}

TEST(XlatorRegistryTest, NamesFollowTheUserInterfaceLanguage) {
    FakeServer server;
    server.pairs = kSixPairs;
    CXlatorRegistry reg(0x0409, &server);
    reg.SetSourceFilter(12);
    EXPECT_EQ(Narrow(reg.ServerName()), "Translator");
    EXPECT_EQ(Narrow(reg.ServerCopyright()), "All rights reserved");
    EXPECT_EQ(Narrow(reg.ServerVersion()), "6.3");
    EXPECT_EQ(reg.ServerInterface(), 2);
    ASSERT_EQ(reg.PairCount(), 1);
    EXPECT_EQ(Narrow(reg.PairName(0)), "French/English");
    // 0x080A is a Spanish variant: its low ten bits are 10. The names change at once, while the
    // source filter stays in force and pair 0 is still French to English.
    reg.SetUiLanguage(0x080A);
    EXPECT_EQ(Narrow(reg.ServerName()), "Traductor");
    EXPECT_EQ(Narrow(reg.ServerCopyright()), "Derechos reservados");
    EXPECT_EQ(Narrow(reg.PairName(0)), "Franc\xE9s/Ingl\xE9s");
    // Outside the filtered list there is no pair.
    EXPECT_EQ(reg.PairSource(1), -1);
    EXPECT_EQ(reg.PairTarget(-1), -1);
    // 5 is a valid number for the server, but the filtered list holds a single pair, so the name
    // is empty.
    EXPECT_EQ(Narrow(reg.PairName(5)), "");
}

TEST(XlatorRegistryTest, ListIsCachedUntilASetterDropsIt) {
    FakeServer server;
    server.pairs = kSixPairs;
    CXlatorRegistry reg(9, &server);
    EXPECT_EQ(reg.PairCount(), 6);
    int calls = server.pairCountCalls;
    EXPECT_EQ(reg.PairCount(), 6);
    EXPECT_TRUE(reg.HasPairs());
    EXPECT_EQ(server.pairCountCalls, calls);
    // The registry isn't told of this change and goes on reporting 6 pairs from its list.
    server.pairs.pop_back();
    EXPECT_EQ(reg.PairCount(), 6);
    // 0 filters nothing, yet calling the setter is enough to drop the list, and the next count
    // sees the 5 pairs left.
    reg.SetTargetFilter(0);
    EXPECT_EQ(reg.PairCount(), 5);
}

// The limit of 30 applies after filtering. Unfiltered, the last pair kept is server pair 29, with
// target 12. With the filter on 12, all 20 pairs from 20 to 39 are kept, though ten of them lie
// beyond the first 30.
TEST(XlatorRegistryTest, KeepsAtMostThirtyPairs) {
    FakeServer server;
    for (int i = 0; i < 40; ++i)
        server.pairs.push_back({9, i < 20 ? 10 : 12});
    CXlatorRegistry reg(9, &server);
    EXPECT_EQ(reg.PairCount(), 30);
    EXPECT_EQ(reg.PairTarget(29), 12);
    reg.SetTargetFilter(12);
    EXPECT_EQ(reg.PairCount(), 20);
}

// Creation still succeeds without engine functions, and the registry answers with zeros, empty
// text and null.
TEST(XlatorRegistryTest, WithoutEngineThereAreNoPairs) {
    SetEngineAccess(nullptr, nullptr);
    CXlatorRegistry* reg = CreateXlatorRegistry();
    ASSERT_NE(reg, nullptr);
    EXPECT_FALSE(reg->HasPairs());
    EXPECT_EQ(reg->PairCount(), 0);
    EXPECT_EQ(reg->ServerInterface(), 0);
    EXPECT_EQ(Narrow(reg->ServerName()), "");
    EXPECT_EQ(reg->GetEngine(), nullptr);
    reg->Release();
}

// SetEngineAccess takes plain functions, which cannot capture a test's local server, so they reach
// it through these globals.
FakeServer* g_server = nullptr;
int g_engineCalls = 0;
CEngineApi3* FakeGetEngine(const CStr16&) {
    ++g_engineCalls;
    // The address only serves to recognise the engine in a comparison. No engine object lies
    // behind it, so nothing may be called through it.
    return reinterpret_cast<CEngineApi3*>(&g_engineCalls);
}
CTransEngineServerBase* FakeGetServer() {
    return g_server;
}

TEST(XlatorRegistryTest, CreationMakesTheEngineFirstAndReleaseReachesTheServer) {
    FakeServer server;
    server.pairs = kSixPairs;
    g_server = &server;
    g_engineCalls = 0;
    SetEngineAccess(&FakeGetEngine, &FakeGetServer);
    // The user interface language is taken from the locale during creation, so the variable can be
    // removed straight afterwards. The Spanish server name below shows that it was read.
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    CXlatorRegistry* reg = CreateXlatorRegistry();
    unsetenv("LC_ALL");
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(g_engineCalls, 1);
    EXPECT_EQ(Narrow(reg->ServerName()), "Traductor");
    EXPECT_EQ(reg->PairCount(), 6);
    EXPECT_EQ(reg->GetEngine(), reinterpret_cast<CEngineApi3*>(&g_engineCalls));
    // GetEngine asks the engine function again instead of keeping the first result.
    EXPECT_EQ(g_engineCalls, 2);
    reg->Release();
    EXPECT_EQ(server.releases, 1);
    // Cleared before the local server goes out of scope, so that later tests can't reach it.
    SetEngineAccess(nullptr, nullptr);
    g_server = nullptr;
}

// A backslash separates the levels of a registry key, so a name that contains one must have it
// replaced to stay a single level.
TEST(RegistryKeyNameTest, ReplacesBackslashes) {
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {{"a\\b\\c", "a/b/c"}, {"plain", "plain"}, {"", ""}, {"\\\\", "//"}};
    for (const Case& c : cases) {
        CStr8 k = RegistryKeyName(CStr8(c.name));
        EXPECT_EQ(std::string(k.Text(), k.Length()), c.key);
    }
}

TEST(ReadServerSettingTest, ReadsSettingsOfTheServerKey) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/qz_settings_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path dir = tmpl;
    fs::path file = dir / "registry";
    {
        // The stream lives only in this block, so the file is closed and complete before any
        // setting is read.
        std::ofstream out(file);
        out << "VAZOR\\Servers\\Zen/Server\\SharedPath = /srv/zen/shared\n"
            << "VAZOR\\Servers\\Zen/Server\\DictionaryOrder = 2,1\n"
            << "VAZOR\\Servers\\Zen/Server\\Long = " << std::string(300, 'x') << "\n"
            << "VAZOR\\Servers\\Zen/Server\\Edge = " << std::string(255, 'y') << "\n";
    }
    setenv("QZ_REGISTRY_FILE", file.c_str(), 1);
    struct Case {
        const char* server;
        const char* setting;
        // A value of 255 characters comes back whole, while one of 300 comes back empty rather
        // than cut short. Missing settings and unknown servers give an empty string too.
        std::string value;
    } cases[] = {
        {"Zen\\Server", "SharedPath", "/srv/zen/shared"},
        {"Zen\\Server", "DictionaryOrder", "2,1"},
        {"Zen/Server", "SharedPath", "/srv/zen/shared"},
        {"Zen\\Server", "Missing", ""},
        {"Other", "SharedPath", ""},
        {"Zen\\Server", "Long", ""},
        {"Zen\\Server", "Edge", std::string(255, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(Narrow(ReadServerSetting(CStr16(c.server), CStr16(c.setting))), c.value);
    }
    unsetenv("QZ_REGISTRY_FILE");
    fs::remove_all(dir);
}

} // namespace
