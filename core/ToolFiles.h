#pragma once
// File reading and writing of the build tools under resources/tools and of
// the writers of data files that sit beside their readers (the single-file
// dictionary writer in storage/).

#include <cstdint>
#include <string>
#include <vector>

// The whole file; false with a message when it cannot be read.
bool ReadToolSource(const std::string& path, std::string& text, std::string& error);
// Writes the bytes beside the file and renames them into place, so that a
// failed build leaves no half file; false with a message.
bool WriteToolOutput(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
// Whether the output path ends in the name the program looks the built file
// up under; false with a message naming the source otherwise.
bool OutputNamedAs(const std::string& output, const std::string& expected, const std::string& source,
                   std::string& error);
// The text without blanks, tabs and carriage returns at either end.
std::string TrimBlanks(const std::string& text);
