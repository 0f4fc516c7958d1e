#pragma once
// QZ_CHECK(cond): an invariant the code relies on, for every library of the
// program, the platform layers included. In debug and sanitizer builds a
// broken invariant is reported on stderr with file and line and the process
// aborts, so a test fails at the spot; in release builds its text goes to
// the reporter and the caller goes on with the neutral answer it already
// gives. Use as `if (!QZ_CHECK(cond)) return neutral;`.
//
// Header only: the conversion and speech libraries, which link nothing of
// the program, use it too. The reporter is stderr until a program sets
// another at start (core sends the text through OutputMessage, see
// core/SoftCheck.h); each shared library keeps its own and reports to
// stderr.
#include <cstdio>
#include <cstdlib>

namespace qzcheck {

using TReporter = void (*)(const char* text);

inline void ReportToStderr(const char* text) { std::fprintf(stderr, "%s\n", text); }

// The reporter of release builds; set at start, before other threads run.
inline TReporter& Reporter() {
    static TReporter reporter = ReportToStderr;
    return reporter;
}

// Sets the reporter (null: stderr again) and answers the one it replaces.
inline TReporter SetReporter(TReporter reporter) {
    const TReporter old = Reporter();
    Reporter() = reporter ? reporter : ReportToStderr;
    return old;
}

#if !defined(NDEBUG) || defined(QZ_SANITIZE_BUILD)
inline constexpr bool kStopAtFailure = true;
#else
inline constexpr bool kStopAtFailure = false;
#endif

// A broken invariant: "Internal check failed: <cond> (<file>:<line>)" on
// stderr and abort when `stop`, else to the reporter; answers false.
[[gnu::cold, gnu::noinline]] inline bool Failed(const char* cond, const char* file, int line,
                                                bool stop = kStopAtFailure) {
    char text[512];
    std::snprintf(text, sizeof text, "Internal check failed: %s (%s:%d)", cond, file, line);
    if (stop) {
        std::fprintf(stderr, "%s\n", text);
        std::abort();
    }
    Reporter()(text);
    return false;
}

} // namespace qzcheck

#define QZ_CHECK(cond) ((cond) ? true : ::qzcheck::Failed(#cond, __FILE__, __LINE__))
