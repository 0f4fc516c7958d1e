#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/StringDyn.h"

// Builds a string-resource file in the layout that CStringTable reads, from
// texts given by group and number. Used by the build to make the program's
// resources from their readable sources.
class CStringTableWriter {
public:
    // Adds (or replaces) one text; false with a reason for a group outside
    // 1 to 255 or a text longer than 254 characters.
    [[nodiscard]] bool Add(int32_t group, int32_t number, const CStringDyn& text,
                           std::string& error);

    // Reads a source text in UTF-8: blank lines and lines starting with "#"
    // are skipped; every other line is "<group> <number> <text>" with the
    // escapes \n, \t and \\ in the text, which is converted to the Windows
    // code table. A group and number given before is an error. False with
    // the first error, naming the source and line.
    [[nodiscard]] bool AddSource(const std::string& utf8, const std::string& sourceName,
                                 std::string& error);

    // The file's bytes; false with a reason when the texts do not fit the
    // layout (group data beyond the first 64 KB).
    [[nodiscard]] bool Build(std::vector<uint8_t>& bytes, std::string& error) const;

    size_t Count() const { return m_texts.size(); }

private:
    std::map<std::pair<int32_t, int32_t>, CStringDyn> m_texts;
};
