#pragma once
// The core library shows texts to the user only through these functions; the
// application installs the hook (its error box) at start-up.

using TMessageOutputHook = void (*)(const char* text);

// Null until the application installs its function.
extern TMessageOutputHook MessageOutputHook;

// Hands the text to the hook when one is installed; does nothing otherwise.
void OutputMessage(const char* text);
// The same; used to report format errors of documents.
void OutputError(const char* text);
// Warns that memory is running low.
void WarnLowMemory();
