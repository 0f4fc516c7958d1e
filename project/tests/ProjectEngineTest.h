#pragma once
// A project window test over the engine of a copy of the build's program
// folder, loaded once for the suite.

#include "app/tests/ProgramEngine.h"
#include "project/tests/ProjectTestSupport.h"

namespace projtest {

class ProjectEngineTest : public ProjectWinTest {
protected:
    bool OwnsFolders() const override { return false; }
#ifdef QZ_PROGRAM_DIR
    static void SetUpTestSuite() { Engine() = new apptest::ProgramEngine(QZ_PROGRAM_DIR); }
#endif
    static void TearDownTestSuite() {
        delete Engine();
        Engine() = nullptr;
    }
    static apptest::ProgramEngine*& Engine() {
        static apptest::ProgramEngine* engine = nullptr;
        return engine;
    }
};

} // namespace projtest
