// Builds a direction's option file from its readable source:
//   qz_make_options <output .bop> <source.txt>
// The written file is read back with the program's own option-file reader,
// so a file the engine would refuse fails the build.

#include <iostream>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/OptionFile.h"
#include "core/ToolFiles.h"
#include "resources/tools/OptionSource.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qz_make_options <output .bop> <source.txt>\n";
        return 2;
    }
    std::string text, bop, error;
    if (!ReadToolSource(argv[2], text, error) || !BuildOptionFileText(text, argv[2], bop, error) ||
        !WriteToolOutput(argv[1], std::vector<uint8_t>(bop.begin(), bop.end()), error)) {
        std::cerr << error << "\n";
        return 1;
    }
    COptionFileReader reader{FromDiskName(argv[1])};
    if (reader.status != 0) {
        std::cerr << argv[1] << ": the option-file reader refuses the file (status " << reader.status
                  << ")\n";
        return 1;
    }
    return 0;
}
