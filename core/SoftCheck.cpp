#include "core/SoftCheck.h"

#include <cstdio>
#include <cstdlib>

#include "core/OutputMessage.h"

namespace qzcheck {

bool Failed(const char* cond, const char* file, int line)
{
    char text[512];
    std::snprintf(text, sizeof text, "Internal check failed: %s (%s:%d)", cond, file, line);
#if !defined(NDEBUG) || defined(QZ_SANITIZE_BUILD)
    std::fprintf(stderr, "%s\n", text);
    std::abort();
#else
    OutputMessage(text);
    return false;
#endif
}

}  // namespace qzcheck
