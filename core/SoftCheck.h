#pragma once
// QZ_CHECK(cond): an invariant the code relies on. In debug and sanitizer
// builds a broken invariant is reported with file and line and the process
// aborts, so a test fails at the spot; in release builds it is logged once
// through OutputMessage and the caller goes on with the neutral answer it
// already gives. Use as `if (!QZ_CHECK(cond)) return neutral;`.
namespace qzcheck {
bool Failed(const char* cond, const char* file, int line);
}

#define QZ_CHECK(cond) ((cond) ? true : ::qzcheck::Failed(#cond, __FILE__, __LINE__))
