#pragma once
// The fixture of the tests that drive the conversion library through its
// loader in documents/, as the program does: the library of the build's
// program folder, a temporary folder of the test's own, and the project
// file a document is saved in and loaded from.
#include "documents/MdfConvertFile.h"
#include "documents/VmListMDF.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace convtest {

class LibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetMdfConvertLibraryForTest((std::filesystem::path(QZ_PROGRAM_DIR) / kMdfConvertLibrary).string());
    }
    static void TearDownTestSuite() { SetMdfConvertLibraryForTest(""); }
    std::string Path(const std::string& name) const { return (std::filesystem::path(m_dir.Path()) / name).string(); }
    // Saves the document as a project file and loads that into `loaded`;
    // the first error of the two.
    std::uint16_t SaveAndLoad(CVmListMDF& doc, CVmListMDF& loaded) const {
        doc.SaveAs(CStringDyn(Path("p.mtp").c_str()));
        if (const std::uint16_t error = doc.TakeError()) return error;
        std::int32_t from = 0, to = 0;
        loaded.Load(CStringDyn(Path("p.mtp").c_str()), from, to);
        loaded.ReadData(false);
        return loaded.TakeError();
    }
    qztest::ScratchDir m_dir;
};

}  // namespace convtest
