/*
 * Copies the program folder into scratch space, loads an engine from the copy and publishes it
 * through SetEngineAccess. The accessors read one static pointer, so one ProgramEngine can be
 * installed at a time. The destructor withdraws access before the engine member is destroyed.
 */
#include "ProgramEngine.h"

#include <cstdlib>

#include "core/tests/ProgramFiles.h"
#include "engine/EngineServer.h"
#include "lang/EngineAccess.h"

namespace apptest {

namespace {

CTestEngine*& Installed() {
    static CTestEngine* engine = nullptr;
    return engine;
}

CTransEngine* InstalledEngine() { return Installed(); }

CTransEngineServerBase* InstalledServer() {
    static CTransEngineServer server(&InstalledEngine);
    return &server;
}

void CopyProgramFolder(const std::string& from, const std::filesystem::path& to) {
    qztest::CopyProgramFiles(from, to);
}

} // namespace

// Closed sessions may stay in m_sessions with inUse cleared, so the list's size would count too
// many.
int CTestEngine::OpenSessionCount() const {
    int count = 0;
    for (const auto& session : m_sessions)
        if (session->inUse) ++count;
    return count;
}

ProgramEngine::ProgramEngine(const std::string& programDir) {
    // Set before LoadFor, so that loading already finds the scratch registry file.
    setenv("QZ_REGISTRY_FILE", (std::filesystem::path(m_scratch.Path()) / "registry.txt").c_str(), 1);
    CopyProgramFolder(programDir, Folder());
    m_engine.LoadFor(CStringDyn((Folder() / "qzpro").string().c_str()));
    // Every direction now, as the tests then point the file system at
    // folders of their own, where no direction could be loaded later.
    m_engine.LoadAllPairs();
    Installed() = &m_engine;
    SetEngineAccess([](const CStr16&) -> CEngineApi3* { return InstalledEngine(); }, &InstalledServer);
}

ProgramEngine::~ProgramEngine() {
    SetEngineAccess(nullptr, nullptr);
    Installed() = nullptr;
    unsetenv("QZ_REGISTRY_FILE");
}

std::filesystem::path ProgramEngine::Folder() const {
    return std::filesystem::path(m_scratch.Path()) / "program";
}

} // namespace apptest
