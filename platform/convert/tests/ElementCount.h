#pragma once
// Test support shared by the conversion library's tests and the engine's
// document tests (header only, so that either program can use it).
#include <cstddef>
#include <string>

namespace convtest {

// How many elements of that qualified name ("text:p") an XML part holds,
// counted in its text.
inline std::size_t CountElements(const std::string& xml, const std::string& element) {
    std::size_t n = 0;
    for (std::size_t at = xml.find("<" + element); at != std::string::npos; at = xml.find("<" + element, at + 1)) {
        const std::size_t after = at + 1 + element.size();
        const char next = after < xml.size() ? xml[after] : '\0';
        if (next == ' ' || next == '>' || next == '/' || next == '\n' || next == '\t' || next == '\r') ++n;
    }
    return n;
}

}  // namespace convtest
