// The string resources the build puts into the program folder hold every
// text of their sources, in the Windows code table.

#include "core/CodeConvert.h"
#include "core/FileSystem.h"
#include "core/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(ResourceFileTest, ProgramStringsHoldEverySourceText) {
    InitFileSystem(QZ_PROGRAM_DIR);
    CStringTable table;
    ASSERT_TRUE(table.Load("KELDA.MNU"));
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(QZ_SOURCE_DIR) + "/resources/strings")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            int group = 0, number = 0;
            fields >> group >> number;
            std::string text = line.substr(line.find(' ', line.find(' ') + 1) + 1);
            if (text.find('\\') != std::string::npos) continue; // escapes are tested elsewhere
            CStringDyn got;
            ASSERT_TRUE(table.Lookup(number, group, got)) << line;
            EXPECT_EQ(std::string(got.Data(), got.Length()), Win1252FromUtf8(text)) << line;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
