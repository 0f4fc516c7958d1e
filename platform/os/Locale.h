#pragma once

#include <cstdint>

// The user's language, from the locale settings of the environment, as the
// Windows language identifiers that the program's language tables use.
namespace os {

// Primary language id of a locale name such as "es_ES.UTF-8": 9 English,
// 10 Spanish, 7 German, 12 French, 16 Italian, 22 Portuguese; 9 for any other
// language, for "C", "POSIX", an empty or a null name.
uint16_t PrimaryLangIdOfLocale(const char* localeName);

// The user's default language id (primary id with the default sub-language in
// the bits above it), taken from LC_ALL, else LC_MESSAGES, else LANG (the
// first that is set and not empty).
uint16_t UserDefaultLangID();

} // namespace os
