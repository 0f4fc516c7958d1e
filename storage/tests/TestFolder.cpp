/*
 * Creates the folder with mkdtemp; a failure is reported to the running test and leaves the path
 * empty, which the destructor checks before deleting.
 */
#include "storage/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

CTestFolder::CTestFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "cannot create a folder from " << pattern;
    else
        m_path = pattern;
}

CTestFolder::~CTestFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

CStringDyn CTestFolder::Name(const std::string& file) const {
    return CStringDyn((m_path / file).string().c_str());
}
