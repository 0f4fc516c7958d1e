#include "platform/sv/Shield.h"

namespace sv {

namespace {
FailureReporter& Reporter() {
    static FailureReporter reporter = nullptr;
    return reporter;
}

// A failure reported while the report of another is on screen (its message
// box runs the loop) is dropped: one message box for one failed action.
bool& Reporting() {
    static bool reporting = false;
    return reporting;
}
} // namespace

void SetFailureReporter(FailureReporter reporter) { Reporter() = reporter; }

void ReportFailure(const std::bad_alloc& failure) {
    if (!Reporter() || Reporting())
        return;
    Reporting() = true;
    try {
        Reporter()(failure);
    } catch (const std::bad_alloc&) {
        // The report itself could not be made: nothing more can be said.
    }
    Reporting() = false;
}

} // namespace sv
