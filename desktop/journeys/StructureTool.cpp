// Compares the structure of a document and of its translation as real
// office software reads them, for the journeys:
//
//   qz_journey_structure <work folder> <source> <output>
//
// pandoc reads both files (an RTF file only through LibreOffice, whose
// Word files of both pandoc reads too) and the counts of headings by level,
// list items, table rows and cells, links with their targets, pictures and
// footnotes are printed. The answer is 0 when they match, 1 when they do
// not, 77 when pandoc or LibreOffice is not installed.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "documents/tests/StructureCounts.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qz_journey_structure <work folder> <source> <output>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    for (const char* tool : {"pandoc", "soffice"}) {
        if (!ToolOnPath(tool)) {
            std::printf("SKIPPED: %s is not installed\n", tool);
            return 77;
        }
    }
    const std::string work = fs::absolute(argv[1]).string();
    const std::string source = fs::absolute(argv[2]).string(), output = fs::absolute(argv[3]).string();
    if (!ConvertWithLibreOffice(work + "/lo-profile", work + "/lo", {source, output})) {
        std::fprintf(stderr, "qz_journey_structure: LibreOffice failed\n");
        return 1;
    }
    std::vector<std::string> problems;
    std::string table;
    auto compare = [&](const std::string& what, const std::string& a, const std::string& b) {
        TStructureCounts sa, sb;
        if (!PandocStructure(a, sa) || !PandocStructure(b, sb)) {
            problems.push_back(what + ": pandoc cannot read the files");
            return;
        }
        table += CompareStructure(what, sa, sb, 0, problems);
    };
    if (fs::path(source).extension() != ".rtf") compare("pandoc", source, output);
    compare("LibreOffice, then pandoc", LibreOfficeWordFile(work + "/lo", source),
            LibreOfficeWordFile(work + "/lo", output));
    std::printf("%s", table.c_str());
    for (const std::string& p : problems) std::printf("differs: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}
