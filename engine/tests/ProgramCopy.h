#pragma once
// Test support: a copy of the build's program folder in the test's own
// temporary folder, and the engine loaded from it. User dictionaries made
// by a test land in the copy, never in the build's folder. The large
// general dictionaries, which the engine only reads, are linked instead of
// copied; a test that damages one replaces the link by a file of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tests/ProgramFiles.h"
#include "core/CodeConvert.h"
#include "core/OutputMessage.h"
#include "core/Str16.h"
#include "engine/tests/EngineProgramFixture.h"
#include "engine/tests/ProgramFolderEngine.h"
#include "platform/os/tests/ScratchDir.h"

namespace qztest {

class ProgramCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        setenv("QZ_REGISTRY_FILE", (fs::path(m_dir.Path()) / "registry.txt").c_str(), 1);
        // The general dictionaries are large and only read: linked, not copied.
        qztest::CopyProgramFiles(QZ_PROGRAM_DIR, Program(), [](const fs::path& from, const fs::path& to) {
            const std::string extension = from.extension().string();
            if (extension != ".IDD" && extension != ".IID") return false;
            fs::create_symlink(from, to);
            return true;
        });
        Messages().clear();
        MessageOutputHook = Collect;
    }
    void TearDown() override {
        MessageOutputHook = nullptr;
        unsetenv("QZ_REGISTRY_FILE");
    }

    std::filesystem::path Program() const {
        return std::filesystem::path(m_dir.Path()) / "program";
    }
    void Load(CLoadingEngine& engine) {
        engine.LoadFor(CStringDyn((Program() / "qzpro").string().c_str()));
    }

    // A session on the direction; -1 when the direction is not offered.
    static int32_t SessionOn(CLoadingEngine& engine, int32_t source, int32_t target) {
        const int32_t pair = engine.FindPair(source, target);
        if (pair < 0) return -1;
        const int32_t session = engine.OpenSession();
        engine.SelectPair(session, pair);
        return session;
    }

    // The translation of a UTF-8 text in the session, in UTF-8.
    static std::string Translate(CLoadingEngine& engine, int32_t session, const std::string& text) {
        const CStr16 out = engine.Translate(session, Str16FromStrDyn(StringDynFromUtf8(text)));
        return Utf8FromWin1252(StrDynFromStr16(out));
    }

    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Collect(const char* text) { Messages().emplace_back(text); }

    ScratchDir m_dir;
};

} // namespace qztest
