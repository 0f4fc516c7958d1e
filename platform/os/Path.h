#pragma once

#include <string>

namespace os {

// True for the two separators accepted in names the program builds.
inline bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The name with every "\" turned into "/".
std::string NativeSeparators(const std::string& name);

// Maps a name on disk as the program built it to a path on disk: separators
// are made native, and when the path does not exist exactly each component
// is looked up in its folder without regard to letter case (the accented
// letters of Windows-1252 included, so "GU\xC3\x8DA" finds "Gu\xC3\xADa").
// Components that exist in no case (a file about to be created, say) are
// kept as given.
std::string ResolvePath(const std::string& name);

// The full path of the running program file; empty when the system does not
// tell.
std::string ProgramPath();

// The folder of the running program file, without a trailing separator;
// empty when the system does not tell.
std::string ProgramDir();

} // namespace os
