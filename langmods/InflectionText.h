#pragma once
// Small text helpers of the inflection code: the table rows are walked as
// std::string (comma-separated changes and endings), the words themselves
// are CStringDyn.
#include <string>
#include <vector>

#include "core/StringDyn.h"

namespace infltext {

inline std::string Str(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }
inline CStringDyn Dyn(const std::string& s) { return CStringDyn::FromBytes(s.data(), s.size()); }

// The parts between separators; an empty text is one empty part.
inline std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

inline bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace infltext
