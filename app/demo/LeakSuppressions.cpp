// The system's font configuration and message bus libraries keep a few
// blocks to the end of the process (the bus is loaded on an X display);
// they are not the program's to free. Built into every screenshot program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
