#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace os {

// Matches a file name against a pattern of "*" (any run of characters) and
// "?" (one character), ignoring letter case; "*.*" matches every name.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// A search for the regular files of one folder that match a pattern such as
// "<folder>/*.lex" (the folder part may use either separator and any letter
// case). The names come back bare, in sorted order.
class DirSearch {
public:
    // Starts a new search (ending one that runs); the first name, or an
    // empty string when nothing matches.
    std::string First(const std::string& pattern);
    // The next name, or an empty string at the end.
    std::string Next();
    void Close();
    bool Running() const { return m_running; }

private:
    std::vector<std::string> m_names;
    std::size_t m_next = 0;
    bool m_running = false;
};

} // namespace os
