#pragma once
// The structure of a document as real office software reads it, for the
// tests that check what the conversion keeps: pandoc reads a file into its
// JSON form, whose headings by level, list items by kind, table rows and
// cells, links with their targets (and whether a link's text is its
// address), pictures, footnotes, superscripts and subscripts are counted;
// LibreOffice converts files into Word files for pandoc to read.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct TStructureCounts {
    std::map<std::string, int> n; // "h1", "bullet items", "rows", ...
    std::multiset<std::string> links;

    std::string Text() const;
};

// Whether a program is on the search path.
bool ToolOnPath(const std::string& program);
// Runs a program with its arguments; true when it exits with 0.
bool RunTool(const std::vector<std::string>& argv);
// What `unzip -t` finds wrong with an archive (a part whose data does not
// match its checksum, local and central headers that disagree): its
// report, empty when the archive tests whole without a warning.
std::string ArchiveProblems(const std::string& file);

// The counts of a file as pandoc reads it (its JSON is written beside it);
// false when pandoc fails or its output does not read.
bool PandocStructure(const std::string& file, TStructureCounts& counts);

// Converts files into Word files in `outDir` by one run of LibreOffice with
// a profile of its own in `profileDir`; the Word file of a file is named
// after the file's stem (LibreOfficeWordFile).
bool ConvertWithLibreOffice(const std::string& profileDir, const std::string& outDir,
                            const std::vector<std::string>& files);
std::string LibreOfficeWordFile(const std::string& outDir, const std::string& file);

// Compares two counts: every kind whose count differs must be among the
// reported structure bits (documents/DocStructure.h); each that is not
// goes into `problems`. Answers the lines of a table of both.
std::string CompareStructure(const std::string& what, const TStructureCounts& source,
                             const TStructureCounts& output, std::uint16_t reported,
                             std::vector<std::string>& problems);
