/*
 * Loads a whole file, writes one through a neighbouring part file, checks an output name and trims
 * blanks. The functions share no state, and those that can fail return false with a message.
 */
#include "core/ToolFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>

bool ReadToolSource(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool WriteToolOutput(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const std::string part = path + ".part";
    {
        // The enclosing block closes the stream before the rename, as its last bytes may still be
        // buffered until then.
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            error = part + ": cannot be written";
            return false;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

bool OutputNamedAs(const std::string& output, const std::string& expected, const std::string& source,
                   std::string& error) {
    // The size test comes first, because the subtraction would wrap round for an output shorter
    // than the expected name.
    if (output.size() >= expected.size() &&
        output.compare(output.size() - expected.size(), expected.size(), expected) == 0)
        return true;
    error = source + ": the source's language writes " + expected + ", not " + output;
    return false;
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    // A character was found above, so the last position exists too: " ab " has first 1 and last 2,
    // giving length 2.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}
