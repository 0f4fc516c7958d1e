// The engine loaded from the build's own program folder, with the language
// data the normal build makes from resources/: every direction loads, and
// simple sentences translate in each of them.
#include "engine/TransEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CodeConvert.h"
#include "core/OutputMessage.h"
#include "core/Str16.h"
#include "platform/os/tests/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_messages;
void Collect(const char* text) { g_messages.emplace_back(text); }

class CProgramEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

// Windows language ids of the six languages.
constexpr int32_t kEnglish = 9, kSpanish = 10;

class ProgramDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_scratch = std::make_unique<qztest::ScratchDir>();
        // The user's registry stays out of the test: no shared folder, no
        // dictionary order.
        setenv("QZ_REGISTRY_FILE", (fs::path(s_scratch->Path()) / "registry.txt").c_str(), 1);
        g_messages.clear();
        MessageOutputHook = Collect;
        s_engine = std::make_unique<CProgramEngine>();
        s_engine->LoadFor(CStringDyn((fs::path(QZ_PROGRAM_DIR) / "qzpro").string().c_str()));
        MessageOutputHook = nullptr;
    }
    static void TearDownTestSuite() {
        s_engine.reset();
        unsetenv("QZ_REGISTRY_FILE");
        s_scratch.reset();
    }

    // The translation of a UTF-8 text in a new session of that direction,
    // in UTF-8; "<no direction>" when the direction is not loaded.
    static std::string Translate(int32_t source, int32_t target, const std::string& text) {
        const int32_t pair = s_engine->FindPair(source, target);
        if (pair < 0) return "<no direction>";
        const int32_t session = s_engine->OpenSession();
        s_engine->SelectPair(session, pair);
        const CStr16 out = s_engine->Translate(session, Str16FromStrDyn(StringDynFromUtf8(text)));
        const int32_t error = s_engine->TakeError(session);
        s_engine->CloseSession(session);
        if (error != 0) return "<error " + std::to_string(error) + ">";
        return Utf8FromWin1252(StrDynFromStr16(out));
    }

    static std::unique_ptr<qztest::ScratchDir> s_scratch;
    static std::unique_ptr<CProgramEngine> s_engine;
};

std::unique_ptr<qztest::ScratchDir> ProgramDataTest::s_scratch;
std::unique_ptr<CProgramEngine> ProgramDataTest::s_engine;

TEST_F(ProgramDataTest, EveryDirectionLoads) {
    EXPECT_TRUE(g_messages.empty()) << g_messages.front();
    const std::vector<std::pair<int32_t, int32_t>> directions = {
        {kEnglish, kSpanish}, {kSpanish, kEnglish},
    };
    for (const auto& [source, target] : directions)
        EXPECT_GE(s_engine->FindPair(source, target), 0) << source << " to " << target;
}

struct TSentence {
    int32_t source;
    int32_t target;
    const char* text;
    const char* expected;
};

// The rules file of a direction ("ESGEN.RUL"), from the Windows ids.
bool HasRules(int32_t source, int32_t target) {
    const auto letter = [](int32_t id) {
        switch (id) {
        case kEnglish: return 'E';
        case kSpanish: return 'S';
        default: return '?';
        }
    };
    return fs::exists(fs::path(QZ_PROGRAM_DIR) / (std::string{letter(source), letter(target)} + "GEN.RUL"));
}

TEST_F(ProgramDataTest, SimpleSentencesTranslateInEveryDirection) {
    const TSentence cases[] = {
        {kEnglish, kSpanish, "The house is big.", "La casa es grande."},
        {kEnglish, kSpanish, "The red car.", "El coche rojo."},
        {kEnglish, kSpanish, "The red houses.", "Las casas rojas."},
    };
    int checked = 0;
    for (const TSentence& c : cases) {
        // The rule sources of a direction may not be in this build yet.
        if (!HasRules(c.source, c.target)) continue;
        ++checked;
        EXPECT_EQ(Translate(c.source, c.target, c.text), c.expected)
            << c.source << " to " << c.target << ": " << c.text;
    }
    if (checked == 0) GTEST_SKIP() << "no direction of the table has its rules in this build";
}

TEST_F(ProgramDataTest, UnknownWordsAreMarkedAsTheOptionSays) {
    if (!HasRules(kEnglish, kSpanish)) GTEST_SKIP() << "English to Spanish has no rules in this build";
    // The option files choose "[]" at first.
    EXPECT_EQ(Translate(kEnglish, kSpanish, "The zorp."), "El [zorp].");
}

} // namespace
