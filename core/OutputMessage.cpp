#include "core/OutputMessage.h"

TMessageOutputHook MessageOutputHook = nullptr;

void OutputMessage(const char* text) {
    if (MessageOutputHook)
        MessageOutputHook(text ? text : "");
}

void OutputError(const char* text) { OutputMessage(text); }

void WarnLowMemory() {
    OutputMessage("Memory is dangerously low.  Save all work and close some windows");
}
