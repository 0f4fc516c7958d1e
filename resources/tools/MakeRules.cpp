// Builds a rules file (base.RUL) from readable rule sources, compiling every
// rule set with the program's own rule compiler:
//   qz_make_rules <string resources> <base path> <source.txt>...
// The string resources (KELDA.MNU) give the compiler the names of the parts
// of speech. The source format is described in rules/RuleSourceFile.h.

#include <filesystem>
#include <iostream>
#include <string>

#include "core/FileSystem.h"
#include "core/StringTable.h"
#include "core/ToolFiles.h"
#include "rules/RuleSourceFile.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: qz_make_rules <string resources> <base path> <source.txt>...\n";
        return 2;
    }
    if (!ResourceStringTable().Load(FromDiskName(argv[1]))) {
        std::cerr << argv[1] << ": the string resources cannot be read\n";
        return 1;
    }
    const std::filesystem::path base = std::filesystem::absolute(argv[2]);
    InitFileSystem(FromDiskName(base.parent_path().string()));
    CRuleSourceFile rules;
    for (int i = 3; i < argc; ++i) {
        std::string text, error;
        if (!ReadToolSource(argv[i], text, error) || !rules.AddSource(text, argv[i], error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    std::string error;
    if (!rules.Write(base.string(), error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
