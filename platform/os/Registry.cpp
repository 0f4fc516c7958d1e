/*
 * Answers settings queries by reading a text file from the top each time; nothing is cached, so
 * the next query sees an edited file. The path asked for and the path on a line both go through
 * KeyNames, and the two lists of names must be equal. The buffer form of RegistryQueryValue calls
 * the string form and turns its result into a status code.
 */
#include "platform/os/Registry.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/os/UserFolders.h"

namespace os {

namespace {

constexpr const char* kFileName = "registry";

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Splits a key path into its trimmed, lower-cased key names.
std::vector<std::string> KeyNames(const std::string& path) {
    std::vector<std::string> names;
    std::string part;
    auto flush = [&] {
        std::string t = Trim(part);
        if (!t.empty()) {
            for (char& c : t)
                c = LowerAscii(c);
            names.push_back(t);
        }
        part.clear();
    };
    for (char c : path) {
        if (c == '\\')
            flush();
        else
            part += c;
    }
    flush();
    return names;
}

} // namespace

std::string RegistryFilePath() {
    const char* over = std::getenv("QZ_REGISTRY_FILE");
    if (over && *over) return over;
    const std::string folder = UserFolder(EUserFolder::kConfig);
    return folder.empty() ? std::string() : folder + "/" + kFileName;
}

std::optional<std::string> RegistryQueryValue(const std::string& keyPath) {
    std::vector<std::string> wanted = KeyNames(keyPath);
    if (wanted.empty()) return std::nullopt;
    std::string file = RegistryFilePath();
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';') continue;
        // Splitting at the first "=" lets a value contain more of them: "a\b = x=y" yields "x=y".
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        // The first matching line wins; later duplicates are not reached.
        if (KeyNames(t.substr(0, eq)) == wanted) return Trim(t.substr(eq + 1));
    }
    return std::nullopt;
}

long RegistryQueryValue(const std::string& keyPath, char* buffer, long* size) {
    constexpr long kFileNotFound = 2, kMoreData = 234;
    std::optional<std::string> value = RegistryQueryValue(keyPath);
    if (!value) return kFileNotFound;
    // The NUL counts: "abc" needs 4 bytes, so a size of 3 gives 234 with *size set to 4.
    long need = long(value->size()) + 1;
    if (!size || *size < need || !buffer) {
        if (buffer && size && *size > 0) buffer[0] = 0;
        if (size) *size = need;
        return kMoreData;
    }
    std::memcpy(buffer, value->c_str(), size_t(need));
    *size = need;
    return 0;
}

} // namespace os
