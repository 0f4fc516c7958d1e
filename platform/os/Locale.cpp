/*
 * Finds the user's language in the environment and gives it as a Windows language identifier,
 * falling back to English.
 */
#include "platform/os/Locale.h"

#include <cstdlib>
#include <cstring>

namespace os {

uint16_t PrimaryLangIdOfLocale(const char* localeName) {
    struct Entry {
        const char* code;
        uint16_t id;
    };
    static const Entry kLanguages[] = {
        {"en", 9}, {"es", 10}, {"de", 7}, {"fr", 12}, {"it", 16}, {"pt", 22},
    };
    if (!localeName) return 9;
    // The language part ends at the territory, the code set or the modifier.
    size_t n = std::strcspn(localeName, "_.@-");
    // "de_DE.UTF-8" has a language part of 2 letters and goes on; "C" has 1 and "POSIX" 5, so both
    // give English.
    if (n != 2) return 9;
    char code[3] = {localeName[0], localeName[1], 0};
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (const Entry& e : kLanguages)
        if (std::strcmp(code, e.code) == 0) return e.id;
    return 9;
}

uint16_t UserDefaultLangID() {
    constexpr uint16_t kSubLangDefault = 1;
    const char* name = nullptr;
    static const char* const kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* var : kVariables) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset, so the next one is asked.
        if (v && *v) {
            name = v;
            break;
        }
    }
    // The sublanguage sits above the low ten bits: German gives 1024 + 7 = 1031.
    return uint16_t((kSubLangDefault << 10) | PrimaryLangIdOfLocale(name));
}

} // namespace os
