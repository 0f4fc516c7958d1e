#pragma once

#include <optional>
#include <string>

// The program's settings store: a text file of "key path = value" lines that
// stands in for the system registry. A key path is a list of key names
// separated by "\"; the value is the key's unnamed default value. Key names
// compare without regard to ASCII case, as registry key names do.
//
// The file lives in the user's configuration folder ($XDG_CONFIG_HOME, else
// ~/.config) in the program's folder there; the environment variable
// QZ_REGISTRY_FILE names another file (tests use it).
namespace os {

// Full name of the settings file; empty when no home folder is known.
std::string RegistryFilePath();

// The default value of the key at keyPath, or nothing when the file or the
// key is missing. Leading and trailing blanks of path and value are not part
// of them; empty path components (doubled separators) are ignored.
std::optional<std::string> RegistryQueryValue(const std::string& keyPath);

// Reads the default value of keyPath into buffer, as the system call that the
// settings reader was written for: *size gives the buffer's size in bytes on
// entry and the bytes stored (NUL included) on return. Answers 0 on success,
// 2 when the key is missing, 234 when the value does not fit (the buffer then
// holds nothing).
long RegistryQueryValue(const std::string& keyPath, char* buffer, long* size);

} // namespace os
