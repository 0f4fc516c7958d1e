/*
 * Checks how CTransEngineServer answers when its engine callback returns null and when it returns
 * an engine with a pair list. The server takes a plain function, which cannot capture a local, so
 * the second test passes its engine through g_engine. Text answers come back through a CStr16
 * argument.
 */
#include "engine/EngineServer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/TransEngine.h"

namespace {

std::string S(const CStr16& text) { return StrDynFromStr16(text).c_str(); }

// The pairs go straight into m_pairs with default resources, and their order fixes the indexes
// used below: 0 is English to Spanish, 1 the reverse, 2 German to French.
class CPairEngine : public CTransEngine {
public:
    CPairEngine() {
        m_pairs.Add({9, 10, CPairResources()});
        m_pairs.Add({10, 9, CPairResources()});
        m_pairs.Add({7, 12, CPairResources()});
    }
};

CPairEngine* g_engine = nullptr;
CTransEngine* TestEngine() { return g_engine; }
CTransEngine* NoEngine() { return nullptr; }

TEST(EngineServerTest, WithoutAnEngineOnlyTheFixedNamesAnswer) {
    CTransEngineServer server(&NoEngine);
    CStr16 out;
    EXPECT_EQ(server.PairCount(), 0);
    EXPECT_EQ(server.PairSource(0), -1);
    EXPECT_EQ(server.InterfaceNumber(), 0);
    server.PairName(out, 0);
    EXPECT_EQ(S(out), "");
    server.VersionText(out);
    EXPECT_EQ(S(out), "");
    server.Name(out);
    EXPECT_EQ(S(out), "Ostravine");
    server.NameVersioned(out);
    EXPECT_EQ(S(out), "Ostravine.1");
    server.ClassId(out);
    EXPECT_EQ(S(out), "{5d3e9a41-7c20-4b8f-9e16-c0a4f2b7d853}");
}

TEST(EngineServerTest, PairNamesAndClassIds) {
    CPairEngine engine;
    g_engine = &engine;
    CTransEngineServer server(&TestEngine);
    CStr16 out;
    EXPECT_EQ(server.PairCount(), 3);
    EXPECT_EQ(server.InterfaceNumber(), 2);
    server.PairName(out, 0);
    EXPECT_EQ(S(out), "Ostravine.English.Spanish");
    server.PairNameVersioned(out, 0);
    EXPECT_EQ(S(out), "Ostravine.English.Spanish.1");
    server.PairClassId(out, 1);
    EXPECT_EQ(S(out), "{5d3e9a43-7c20-4b8f-9e16-c0a4f2b7d853}");
    server.PairClassId(out, 2); // German to French has no class id
    EXPECT_EQ(S(out), "");
    server.PairText(out, 0, 9);
    EXPECT_EQ(S(out), "English/Spanish");
    // A pair outside the list.
    EXPECT_EQ(server.PairSource(7), -1);
    // The string still holds "English/Spanish" here, so the empty result shows that a bad index
    // clears it.
    server.PairName(out, 7);
    EXPECT_EQ(S(out), "");
    server.PairNameVersioned(out, 7);
    EXPECT_EQ(S(out), "");
    // The engine is a local, so the pointer must not outlive this test.
    g_engine = nullptr;
}

} // namespace
