// Builds one language's morphology table from its readable source:
//   qz_make_morphology <output file> <source.txt>
// The output must be named after the language line of the source (its short
// name and ".MOD"), the name under which the program looks for it.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "langmods/Morphology.h"
#include "langmods/MorphologyBuilder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qz_make_morphology <output file> <source.txt>\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << argv[2] << ": cannot be read\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    int32_t language = 0;
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    if (!BuildMorphologyTable(text.str(), argv[2], language, bytes, errors)) {
        for (const std::string& error : errors) std::cerr << error << "\n";
        return 1;
    }
    const std::string expected = MorphologyTableName(language).c_str();
    const std::string output = argv[1];
    if (output.size() < expected.size() ||
        output.compare(output.size() - expected.size(), expected.size(), expected) != 0) {
        std::cerr << argv[2] << ": the source's language writes " << expected << ", not " << output
                  << "\n";
        return 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::cerr << output << ": cannot be written\n";
        return 1;
    }
    return 0;
}
