/*
 * Lists the regular files of one folder whose names fit a wildcard mask. First reads the folder in
 * one go, keeps the matching names sorted and hands out the first. Next then steps through that
 * stored list without going back to the disk, so files added or removed later do not change a
 * running search.
 */
#include "platform/os/DirSearch.h"

#include "platform/check/SoftCheck.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>

namespace os {

namespace {

char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool MatchFrom(const char* p, const char* n) {
    // Iterative matcher with one back-track point for the last "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p && (*p == '?' || Fold(*p) == Fold(*n))) {
            ++p;
            ++n;
        } else if (star) {
            // The last star takes in one more character and the rest of the pattern starts again:
            // "*.lex" on "a.b.lex" fails at "b" after the first dot, then matches from the second.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}

} // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // The matcher alone would ask for a dot here and miss a name such as "README".
    if (pattern == "*.*") return true;
    return MatchFrom(pattern.c_str(), name.c_str());
}

std::string DirSearch::First(const std::string& pattern) {
    Close();
    std::string native = NativeSeparators(pattern);
    std::string folder, mask = native;
    auto slash = native.rfind('/');
    if (slash != std::string::npos) {
        folder = native.substr(0, slash + 1);
        mask = native.substr(slash + 1);
    }
    std::string dirPath = folder.empty() ? std::string(".") : ResolvePath(folder);
    // A folder part holds at least its "/", and resolving keeps a name non-empty.
    if (!QZ_CHECK(!dirPath.empty())) return {};
    DIR* dir = opendir(dirPath.c_str());
    if (!dir) return {};
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || !WildcardMatch(mask, name)) continue;
        struct stat st;
        std::string full = dirPath + (dirPath.back() == '/' ? "" : "/") + name;
        // stat follows links, so a link to a regular file is listed, while a dangling one is
        // skipped.
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) m_names.push_back(name);
    }
    closedir(dir);
    if (m_names.empty()) return {};
    std::sort(m_names.begin(), m_names.end());
    // Next gives an empty string unless this is set first. It stays false when nothing matched.
    m_running = true;
    return Next();
}

std::string DirSearch::Next() {
    // The position steps only over names taken and goes back with them.
    if (!QZ_CHECK(m_next <= m_names.size())) return {};
    if (!m_running || m_next >= m_names.size()) return {};
    return m_names[m_next++];
}

void DirSearch::Close() {
    m_names.clear();
    m_next = 0;
    m_running = false;
}

} // namespace os
