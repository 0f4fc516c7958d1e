#pragma once
// The core library shows texts to the user only through these functions; the
// application installs the hook (its error box) at start-up.

using TMessageOutputHook = void (*)(const char* text);

// Null until the application installs its function.
extern TMessageOutputHook MessageOutputHook;

// What a thread that is not the user interface's does with its texts: a
// worker of its own sets where they go while it runs (the application's
// hook shows boxes, which only the user interface's thread may do).
using TThreadMessageSink = void (*)(void* context, const char* text);
// Sets the calling thread's sink (null: the hook again).
void SetThreadMessageSink(TThreadMessageSink sink, void* context);

// Hands the text to the hook when one is installed; does nothing otherwise.
void OutputMessage(const char* text);
// The same; used to report format errors of documents.
void OutputError(const char* text);
// Warns that memory is running low.
void WarnLowMemory();
