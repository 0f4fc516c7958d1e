/*
 * Collects the program's messages for a test: while a CMessageCapture lives, MessageOutputHook
 * appends them to one list shared by all captures, so two must not overlap.
 */
#include "docs/tests/MdfTestSupport.h"

#include "core/OutputMessage.h"
#include "docs/MdfText.h"

namespace {

std::vector<std::string>& Captured() {
    static std::vector<std::string> messages;
    return messages;
}

void Capture(const char* text) {
    Captured().push_back(text ? text : "");
}

} // namespace

// Clearing drops what an earlier capture left behind.
CMessageCapture::CMessageCapture() {
    Captured().clear();
    MessageOutputHook = Capture;
}

CMessageCapture::~CMessageCapture() {
    MessageOutputHook = nullptr;
}

const std::vector<std::string>& CMessageCapture::Messages() const {
    return Captured();
}

std::string Str(const CStringDyn& text) {
    return std::string(MdfChars(text), text.Length());
}
