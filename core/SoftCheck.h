#pragma once
// QZ_CHECK(cond), the check of an invariant, for the libraries from core
// up: the one of platform/check/SoftCheck.h (debug and sanitizer builds
// abort at a broken invariant with file and line; release builds report it
// and the caller goes on with its neutral answer). Use as
// `if (!QZ_CHECK(cond)) return neutral;`.
#include "platform/check/SoftCheck.h"

namespace qzcheck {
// Sends the text of a broken invariant in release builds through
// OutputMessage, as every other text core shows. The program calls it once
// at start; until then the text goes to stderr.
void ReportThroughOutputMessage();
}
