#pragma once
// Test support: a test suite that translates whole documents with the
// engine loaded from the build's program folder, through the conversion
// library of that folder. The engine is loaded once for the suite.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>

#include "documents/MdfConvertFile.h"
#include "engine/tests/ProgramFolderEngine.h"

namespace qztest {

// MDF text without the codes of run looks (<cR1n0002>): they follow each
// run's own colour, font or style through translation, which tests of text
// and structure leave aside.
inline std::string WithoutLooks(const std::string& mdf) {
    std::string out;
    for (size_t i = 0; i < mdf.size(); ++i) {
        if (mdf.compare(i, 4, "<cR1") == 0 && mdf.find('>', i) != std::string::npos) i = mdf.find('>', i);
        else out += mdf[i];
    }
    return out;
}

// Imports, translates and exports a document through the engine's document
// conversion in a session: the structure the conversion said it kept only
// as text.
inline uint16_t TranslateDocument(CProgramFolderEngine& engine, int32_t session, const std::string& source,
                                  const std::string& target) {
    EXPECT_EQ(engine.StartDocumentConvert(session, CStr16(source.c_str()), CStr16(target.c_str())), 0);
    int32_t answer = 0;
    for (int step = 0; step < 100000 && answer != 100 && answer != -1; ++step)
        answer = engine.DocumentConvert(session);
    EXPECT_EQ(answer, 100) << source << ": error " << engine.TakeError(session);
    const uint16_t simplified = engine.SimplifiedConversion(session);
    (void)engine.EndDocumentConvert(session);
    return simplified;
}

class DocumentEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetMdfConvertLibraryForTest((std::filesystem::path(QZ_PROGRAM_DIR) / kMdfConvertLibrary).string());
        s_engine = std::make_unique<CProgramFolderEngine>();
    }
    static void TearDownTestSuite() {
        s_engine.reset();
        SetMdfConvertLibraryForTest("");
    }

    // Opens a session of the engine with English to Spanish selected.
    static void OpenEnglishSpanish(int32_t& session) {
        const int32_t pair = s_engine->FindPair(kEnglishId, kSpanishId);
        ASSERT_GE(pair, 0);
        session = s_engine->OpenSession();
        s_engine->SelectPair(session, pair);
    }

    static inline std::unique_ptr<CProgramFolderEngine> s_engine;
};

} // namespace qztest
