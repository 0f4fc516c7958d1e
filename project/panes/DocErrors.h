#pragma once
// The messages of document errors: the codes that the conversion library
// returns when a word-processor file is imported or a translation exported,
// the error status of a project document, and the limit status of a text
// pane. Every non-zero code reaches the user: a code without a message of
// its own is shown in a general message that names it, so that a failed
// import, export or save never looks like a success.

#include <cstdint>

#include "core/StringDyn.h"

class CCmdLine;

// How a message reaches the user.
enum class TErrorChannel {
    kNone,        // nothing is shown
    kOutputError, // the program's message output (non-fatal conversion codes)
    kErrorBox,    // an error box on the application window
};

// The words of one message: the text and the way it is shown.
struct TErrorMessage {
    CStringDyn text;
    TErrorChannel channel = TErrorChannel::kNone;
};

// The message of a conversion code, in the developer form (the code's name)
// or the user form (heading and message). A file named is named in the
// user form without its folder.
TErrorMessage ConversionErrorMessage(int16_t code, bool develop, const CStringDyn& fileName = CStringDyn());
// The message of a project-file status.
TErrorMessage ProjectFileErrorMessage(int16_t code);
// The name of a conversion code ("MDF_OUTOFDATA"), null for a code without one.
const char* ConversionCodeName(int16_t code);

// The command line whose DEVELOP word chooses the developer form of
// conversion errors; the application sets it at start-up (null: user form).
void SetErrorCommandLine(const CCmdLine* cmdLine);

// The kinds of structure that bits of documents/DocStructure.h name, as a
// list ("tables, links"); empty for none.
CStringDyn SimplifiedKinds(uint16_t bits);
// What an import (or an export) kept only as text, in words; empty for none.
// After it, the parts of the file an import could not read ("word/header1.xml,
// word/comments.xml"), when there are any.
CStringDyn SimplifiedMessage(uint16_t bits, bool exported, const CStringDyn& unreadParts = CStringDyn());
// Shows that message in an information box when there is one.
void ShowSimplified(uint16_t bits, bool exported, const CStringDyn& unreadParts = CStringDyn());

// Shows a conversion's message, naming the file (without its folder) when
// one is given.
void ShowConversionError(int16_t code, const CStringDyn& fileName = CStringDyn());
void ShowProjectFileError(int16_t code);
// 1 not enough memory, 2 the project is too large; other values show nothing.
void ShowProjectLimitError(int16_t status);
