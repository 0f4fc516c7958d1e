/*
 * Routes a user text to one place: the calling thread's sink when it has set one, else the
 * installed hook, else nowhere.
 */
#include "core/OutputMessage.h"

TMessageOutputHook MessageOutputHook = nullptr;

namespace {

struct TSink {
    TThreadMessageSink sink = nullptr;
    void* context = nullptr;
};

// One per thread, so a worker's sink does not catch texts sent from other threads.
thread_local TSink t_sink;

} // namespace

void SetThreadMessageSink(TThreadMessageSink sink, void* context) {
    t_sink = {sink, context};
}

void OutputMessage(const char* text) {
    if (t_sink.sink) {
        t_sink.sink(t_sink.context, text ? text : "");
        return;
    }
    if (MessageOutputHook)
        MessageOutputHook(text ? text : "");
}

void OutputError(const char* text) { OutputMessage(text); }

void WarnLowMemory() {
    OutputMessage("Memory is dangerously low.  Save all work and close some windows");
}
