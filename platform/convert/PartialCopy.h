#pragma once
// The names of the partial copies a conversion writes beside its
// destination ("out.docx.1f0c93ab~"): the conversion library makes them, and
// the program removes those a killed conversion left, so both read the
// pattern here.
#include <algorithm>
#include <string_view>

namespace mdfconv {

// Whether a folder entry is the name of a partial copy of the file named
// `target` (without its folder): the name, ".", eight lower-case
// hexadecimal digits and "~". With an empty target, the short name used
// when the destination's name is longer than the system takes.
inline bool IsPartialCopyName(std::string_view entry, std::string_view target) {
    constexpr std::size_t kTail = 10;
    if (entry.size() != target.size() + kTail || entry.substr(0, target.size()) != target) return false;
    const std::string_view tail = entry.substr(target.size());
    if (tail.front() != '.' || tail.back() != '~') return false;
    return std::all_of(tail.begin() + 1, tail.end() - 1,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Whether a folder entry is a partial copy of any file.
inline bool IsAnyPartialCopyName(std::string_view entry) {
    return entry.size() >= 10 && IsPartialCopyName(entry, entry.substr(0, entry.size() - 10));
}

}  // namespace mdfconv
