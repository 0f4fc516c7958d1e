#pragma once
// The fixture of the tests that translate whole documents with the engine of
// the build's program folder, English into Spanish, through the conversion
// library of that folder, and read the results with office software: the
// tests are skipped, saying so, when a program they need is not installed.
#include "engine/TransEngine.h"

#include "documents/MdfConvertFile.h"
#include "documents/tests/StructureCounts.h"
#include "engine/tests/DocumentEngineTest.h"
#include "engine/tests/ProgramFolderEngine.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDocumentConvertTest : public ::testing::Test {
protected:
    // `tools`: the programs the test needs on the search path.
    explicit CDocumentConvertTest(std::vector<std::string> tools) : m_tools(std::move(tools)) {}

    void SetUp() override {
        for (const std::string& tool : m_tools) {
            if (!ToolOnPath(tool)) GTEST_SKIP() << "SKIPPED: " << tool << " is not installed";
        }
        SetMdfConvertLibraryForTest((std::filesystem::path(QZ_PROGRAM_DIR) / kMdfConvertLibrary).string());
        m_engine = std::make_unique<qztest::CProgramFolderEngine>();
        const int32_t pair = m_engine->FindPair(qztest::kEnglishId, qztest::kSpanishId);
        ASSERT_GE(pair, 0);
        m_session = m_engine->OpenSession();
        m_engine->SelectPair(m_session, pair);
    }
    void TearDown() override {
        if (m_engine) m_engine->CloseSession(m_session);
        m_engine.reset();
        SetMdfConvertLibraryForTest("");
    }

    std::string Path(const std::string& name) const {
        return (std::filesystem::path(m_dir.Path()) / name).string();
    }

    // Import, translate and export through the engine; the structure the
    // conversion reported as kept only as text or left out.
    uint16_t Translate(const std::string& source, const std::string& target) {
        return qztest::TranslateDocument(*m_engine, m_session, source, target);
    }

    qztest::ScratchDir m_dir;
    std::unique_ptr<qztest::CProgramFolderEngine> m_engine;
    int32_t m_session = -1;

private:
    std::vector<std::string> m_tools;
};
