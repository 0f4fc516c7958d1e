// Builds one language's inflection table from its readable source:
//   qz_make_inflection <output file> <source.txt>
// The output must be named after the language line of the source (its short
// name and ".VER"), the name under which the program looks for it.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "lang/LanguageTable.h"
#include "langmods/InflectionTableBuilder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qz_make_inflection <output file> <source.txt>\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << argv[2] << ": cannot be read\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    CInflectionTableBuilder builder;
    std::vector<uint8_t> bytes;
    if (!builder.Parse(text.str(), argv[2]) || !builder.Build(bytes)) {
        for (const std::string& error : builder.Errors()) std::cerr << error << "\n";
        return 1;
    }
    const std::string expected = std::string(GetLanguageShortName(builder.Language()).c_str()) + ".VER";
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
