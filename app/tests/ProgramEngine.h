#pragma once
// Test support: the engine loaded from a copy of the build's program folder
// in a scratch folder of its own, installed as the process's engine so that
// the translator registry and manager reach it. The copy is where the tests
// write (the configuration file, new user dictionaries); the user's registry
// stays out, as the engine reads a registry file of the scratch folder.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/TransEngine.h"
#include "platform/os/tests/ScratchDir.h"

namespace apptest {

class CTestEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
    using CTransEngine::LoadAllPairs;
    // Sessions handed out and not closed.
    int OpenSessionCount() const;
};

class ProgramEngine {
public:
    // The folder to copy: the build's program folder (QZ_PROGRAM_DIR).
    explicit ProgramEngine(const std::string& programDir);
    ~ProgramEngine();
    ProgramEngine(const ProgramEngine&) = delete;
    ProgramEngine& operator=(const ProgramEngine&) = delete;

    CTestEngine& Engine() { return m_engine; }
    // The copied program folder.
    std::filesystem::path Folder() const;

private:
    qztest::ScratchDir m_scratch;
    CTestEngine m_engine;
};

// A test suite over one engine: the program folder is copied and loaded
// once for all the suite's tests.
class ProgramEngineTest : public ::testing::Test {
protected:
#ifdef QZ_PROGRAM_DIR
    static void SetUpTestSuite() { Suite() = new ProgramEngine(QZ_PROGRAM_DIR); }
#endif
    static void TearDownTestSuite() {
        delete Suite();
        Suite() = nullptr;
    }
    static ProgramEngine& Program() { return *Suite(); }
    static CTestEngine& TestEngine() { return Suite()->Engine(); }

private:
    static ProgramEngine*& Suite() {
        static ProgramEngine* program = nullptr;
        return program;
    }
};

} // namespace apptest
