// Puts a language's writing file into the program folder:
//   qz_make_writing <output .WRT> <source.txt>
// The source is checked with the engine's own reader, so a file the engine
// would refuse fails the build, and written as it is: the program folder's
// copy stays readable and correctable.

#include <iostream>
#include <string>
#include <vector>

#include "core/ToolFiles.h"
#include "lang/LanguageWriting.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qz_make_writing <output .WRT> <source.txt>\n";
        return 2;
    }
    std::string text, error;
    if (!ReadToolSource(argv[2], text, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    TLanguageWriting writing;
    if (!ReadLanguageWriting(text, writing, error)) {
        std::cerr << argv[2] << ": " << error << "\n";
        return 1;
    }
    if (!OutputNamedAs(argv[1], LanguageWritingName(writing.language), argv[2], error) ||
        !WriteToolOutput(argv[1], std::vector<uint8_t>(text.begin(), text.end()), error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
