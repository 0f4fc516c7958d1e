#pragma once

#include <string>

namespace os {

// True for the two separators accepted in names the program builds.
inline bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The name with every "\" turned into "/".
std::string NativeSeparators(const std::string& name);

// Maps a name the program built to a path on disk: separators are made
// native, and when the path does not exist exactly each component is looked
// up in its folder without regard to letter case. Components that exist in
// no case (a file about to be created, say) are kept as given.
std::string ResolvePath(const std::string& name);

// The full path of the running program file; empty when the system does not
// tell.
std::string ProgramPath();

// The folder of the running program file, without a trailing separator;
// empty when the system does not tell.
std::string ProgramDir();

} // namespace os
