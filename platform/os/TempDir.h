#pragma once

#include <string>
#include <vector>

namespace os {

// The private temporary folder of this process, without a trailing
// separator. It is made on the first call, readable only by the owner, in
// the first of $TMPDIR, $TEMP, $TMP and /tmp where that works, and removed
// with its contents when the process exits. Empty when no folder could be
// made. While the process lives it holds a lock on the folder's lock file,
// which tells a later process that the folder is still in use.
std::string PrivateTempDir();

// Removes the temporary folders that processes of this program left behind
// when they were ended without their exit (killed, or the machine went
// down): in the folders PrivateTempDir uses, every folder named as its
// folders are ("qz-" and six letters or digits) that is a folder, not a
// link, belongs to this user, and whose lock file no process holds any
// more. A folder without a lock file is left alone: a process of an older
// build may still use it. Answers the folders removed.
std::vector<std::string> RemoveAbandonedTempDirs();
// The same in one folder only.
std::vector<std::string> RemoveAbandonedTempDirsIn(const std::string& base);

} // namespace os
