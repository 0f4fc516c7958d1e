#pragma once
// Builds a ".MOD" morphology table from its readable source. A source has a
// "language <name>" line and one entry a line:
//   <part of speech> <value> <attribute name> [<condition>]
// The condition is one word of tokens separated by ":", "," or ";" (for
// example "M:+mann" or "&S"); without it the entry fits every word of the
// part of speech. "#" starts a comment.

#include <cstdint>
#include <string>
#include <vector>

// Parses the source (UTF-8) into the bytes of the table; false with the
// messages ("file:line: text") in errors when the source has mistakes.
[[nodiscard]] bool BuildMorphologyTable(const std::string& utf8, const std::string& fileName,
                                        int32_t& language, std::vector<uint8_t>& bytes,
                                        std::vector<std::string>& errors);
