#pragma once
// Test support: a test suite that translates whole documents with the
// engine loaded from the build's program folder, through the conversion
// library of that folder. The engine is loaded once for the suite.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "documents/MdfConvertFile.h"
#include "engine/tests/ProgramFolderEngine.h"

namespace qztest {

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

    static inline std::unique_ptr<CProgramFolderEngine> s_engine;
};

} // namespace qztest
