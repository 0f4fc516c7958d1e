#pragma once
// A private temporary folder for one test, removed with everything in it
// when the test ends.

#include <filesystem>
#include <string>

#include "core/StringDyn.h"

class CTestFolder {
public:
    explicit CTestFolder(const std::string& prefix);
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;
    ~CTestFolder();

    const std::filesystem::path& Path() const { return m_path; }
    // The full name of a file in the folder.
    CStringDyn Name(const std::string& file) const;

private:
    std::filesystem::path m_path;
};
