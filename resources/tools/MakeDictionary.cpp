// Builds a single-file dictionary (base.IDD and, when the sources list word
// forms, base.IID) from readable sources:
//   qz_make_dictionary <base path> <source language> <target language> <source.txt>...
// The languages are identifiers (1000 English ... 1005 Portuguese); the
// sources are UTF-8 text in the format CDictionary700Writer::AddSource reads.

#include <iostream>
#include <string>

#include "core/ToolFiles.h"
#include "storage/Dictionary700Writer.h"

namespace {

bool Language(const char* text, int32_t& language) {
    const std::string s = text;
    if (s.size() != 4 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    language = std::stoi(s);
    return language >= 1000 && language <= 1005;
}

} // namespace

int main(int argc, char** argv) {
    int32_t source = 0, target = 0;
    if (argc < 5 || !Language(argv[2], source) || !Language(argv[3], target)) {
        std::cerr << "usage: qz_make_dictionary <base path> <source language 1000-1005> "
                     "<target language 1000-1005> <source.txt>...\n";
        return 2;
    }
    CDictionary700Writer writer(source, target);
    for (int i = 4; i < argc; ++i) {
        std::string text, error;
        if (!ReadToolSource(argv[i], text, error) || !writer.AddSource(text, argv[i], error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    std::string error;
    if (!writer.Write(argv[1], error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
