// Builds the string-resource file from readable sources:
//   qz_make_strings <output file> <source.txt>...
// Each source is UTF-8 text of "<group> <number> <text>" lines (see
// CStringTableWriter); a group and number given twice is an error.

#include "core/StringTableWriter.h"
#include "core/ToolFiles.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: qz_make_strings <output> <source.txt>...\n";
        return 2;
    }
    CStringTableWriter writer;
    for (int i = 2; i < argc; ++i) {
        std::string text, error;
        if (!ReadToolSource(argv[i], text, error) || !writer.AddSource(text, argv[i], error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!writer.Build(bytes, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    if (!WriteToolOutput(argv[1], bytes, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
