#pragma once
// The engine loaded from the build's own program folder, with the language
// data the normal build makes from resources/, for the tests of that data.
// The user's registry stays out: the engine reads a registry file of its
// own scratch folder, so no shared folder and no dictionary order apply.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/CodeConvert.h"
#include "core/Str16.h"
#include "engine/TransEngine.h"
#include "platform/os/tests/ScratchDir.h"

namespace qztest {

// Windows language ids of the six languages.
inline constexpr int32_t kEnglishId = 9, kSpanishId = 10, kFrenchId = 12, kItalianId = 16,
                         kGermanId = 7, kPortugueseId = 22;

class CProgramFolderEngine : public CTransEngine {
public:
    CProgramFolderEngine() {
        namespace fs = std::filesystem;
        setenv("QZ_REGISTRY_FILE", (fs::path(m_scratch.Path()) / "registry.txt").c_str(), 1);
        LoadFor(CStringDyn((fs::path(QZ_PROGRAM_DIR) / "qzpro").string().c_str()));
    }
    ~CProgramFolderEngine() override { unsetenv("QZ_REGISTRY_FILE"); }

    // The translation of a UTF-8 text in a new session of that direction,
    // in UTF-8; "<no direction>" when the direction is not loaded.
    std::string TranslateUtf8(int32_t source, int32_t target, const std::string& text) {
        const int32_t pair = FindPair(source, target);
        if (pair < 0) return "<no direction>";
        const int32_t session = OpenSession();
        SelectPair(session, pair);
        const CStr16 out = Translate(session, Str16FromStrDyn(StringDynFromUtf8(text)));
        const int32_t error = TakeError(session);
        CloseSession(session);
        if (error != 0) return "<error " + std::to_string(error) + ">";
        return Utf8FromWin1252(StrDynFromStr16(out));
    }

private:
    ScratchDir m_scratch;
};

} // namespace qztest
