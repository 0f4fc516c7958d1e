#include "documents/tests/MdfTestSupport.h"

#include "core/FileSystem.h"
#include "core/OutputMessage.h"
#include "documents/MdfText.h"
#include "platform/os/TempDir.h"

namespace {

// The folders of the file layer are set up as at program start, so that
// temporary files go to the private folder of the test process.
const bool kFileSystemReady = [] {
    InitFileSystem(CStringDyn(os::PrivateTempDir().c_str()));
    return true;
}();

std::vector<std::string>& Captured() {
    static std::vector<std::string> messages;
    return messages;
}

void Capture(const char* text) {
    Captured().push_back(text ? text : "");
}

} // namespace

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

CSentence Sentence(std::int32_t state, const char* source, const char* translation) {
    CSentence s;
    s.m_state = state;
    s.m_source = CStringDyn(source);
    s.m_translation = CStringDyn(translation);
    s.m_details = CStringDyn("~1#x");
    s.m_qaText = CStringDyn("qa");
    return s;
}
