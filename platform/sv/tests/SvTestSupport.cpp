#include "SvTestSupport.h"

#include "platform/sv/Application.h"

// The system's font configuration library keeps a few blocks to the end of
// the process; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace svtest {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "sv_test";
    static char* argv[] = {name, nullptr};
    sv::Application::Init(argc, argv);
}

} // namespace svtest
