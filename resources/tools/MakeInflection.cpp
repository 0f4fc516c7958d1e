// Builds one language's inflection table from its readable source:
//   qz_make_inflection <output file> <source.txt>
// The output must be named after the language line of the source (its short
// name and ".VER"), the name under which the program looks for it.

#include <iostream>
#include <string>
#include <vector>

#include "core/ToolFiles.h"
#include "lang/LanguageTable.h"
#include "langmods/InflectionTableBuilder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qz_make_inflection <output file> <source.txt>\n";
        return 2;
    }
    std::string text;
    std::string error;
    if (!ReadToolSource(argv[2], text, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    CInflectionTableBuilder builder;
    std::vector<uint8_t> bytes;
    if (!builder.Parse(text, argv[2]) || !builder.Build(bytes)) {
        for (const std::string& message : builder.Errors()) std::cerr << message << "\n";
        return 1;
    }
    const std::string expected = std::string(GetLanguageShortName(builder.Language()).c_str()) + ".VER";
    if (!OutputNamedAs(argv[1], expected, argv[2], error) || !WriteToolOutput(argv[1], bytes, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
