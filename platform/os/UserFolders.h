#pragma once
// Where the user's own files go. The program folder may be a system-wide
// or read-only install that is not the user's to write: the user's files
// (new dictionaries, settings) then go to the user's folders of the
// platform ($XDG_DATA_HOME or ~/.local/share for data, $XDG_CONFIG_HOME or
// ~/.config for settings), in the program's folder there.

#include <string>

namespace os {

enum class EUserFolder { kData, kConfig };

// The user's folder of that kind for this program, with no separator at
// its end; empty when no home folder is known. A relative XDG variable is
// passed over, as the XDG rules say.
std::string UserFolder(EUserFolder kind);

// Whether the user may make files in the folder: write permission, and a
// folder that is not marked read-only for everyone (which even the
// superuser, who may write anywhere, respects).
bool FolderWritable(const std::string& folder);

// The folder where the user's files of that kind go instead of `folder`:
// `folder` itself while it is the user's to write, else the user's folder
// of that kind, made (with the folders above it, private to the user) when
// it is missing. Empty when neither can take files.
std::string UserFilesFolder(const std::string& folder, EUserFolder kind);

} // namespace os
