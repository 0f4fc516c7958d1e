// Builds one language's morphology table from its readable source:
//   qz_make_morphology <output file> <source.txt>
// The output must be named after the language line of the source (its short
// name and ".MOD"), the name under which the program looks for it.

#include <iostream>
#include <string>
#include <vector>

#include "core/ToolFiles.h"
#include "langmods/Morphology.h"
#include "langmods/MorphologyBuilder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qz_make_morphology <output file> <source.txt>\n";
        return 2;
    }
    std::string text;
    std::string error;
    if (!ReadToolSource(argv[2], text, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    int32_t language = 0;
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    if (!BuildMorphologyTable(text, argv[2], language, bytes, errors)) {
        for (const std::string& message : errors) std::cerr << message << "\n";
        return 1;
    }
    const std::string expected = MorphologyTableName(language).c_str();
    if (!OutputNamedAs(argv[1], expected, argv[2], error) || !WriteToolOutput(argv[1], bytes, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
