// Builds the string-resource file from readable sources:
//   qz_make_strings <output file> <source.txt>...
// Each source is UTF-8 text of "<group> <number> <text>" lines (see
// CStringTableWriter); a group and number given twice is an error.

#include "core/StringTableWriter.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: qz_make_strings <output> <source.txt>...\n";
        return 2;
    }
    CStringTableWriter writer;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot be read\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!writer.AddSource(text.str(), argv[i], error)) {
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
    // Written beside and renamed, so that a failed build leaves no half file.
    const std::string out = argv[1];
    const std::string part = out + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::cerr << part << ": cannot be written\n";
            return 1;
        }
    }
    if (std::rename(part.c_str(), out.c_str()) != 0) {
        std::cerr << out << ": cannot be written\n";
        return 1;
    }
    return 0;
}
