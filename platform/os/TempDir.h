#pragma once

#include <string>

namespace os {

// The private temporary folder of this process, without a trailing
// separator. It is made on the first call, readable only by the owner, in
// the first of $TMPDIR, $TEMP, $TMP and the program's folder where that
// works, and removed with its contents when the process exits. Empty when
// no folder could be made.
std::string PrivateTempDir();

} // namespace os
