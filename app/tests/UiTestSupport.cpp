/*
 * Sets up the user interface once per process for the tests and stands in for message boxes and
 * focus. EnsureUiWith starts the application, pins the font, loads the program's resources and
 * then registers the tests' own, which are read through ReadData from the data folder. Message
 * boxes go through one hook into one static record, so a new BoxRecorder clears what an earlier
 * one held and destroying any recorder removes the hook: use one at a time. FakeCtrl keeps focus
 * in a shared pointer instead of asking a window system.
 */
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/UiResources.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "platform/sv/Resource.h"

// The system's font configuration and message bus libraries keep a few
// blocks to the end of the process (the bus is loaded on an X display);
// they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace uitest {

namespace {
struct Recorded {
    std::vector<sv::MessageBoxRequest> boxes;
    int16_t answer = sv::ret::kOk;
};

Recorded& Rec() {
    static Recorded r;
    return r;
}

int16_t Answer(const sv::MessageBoxRequest& r) {
    Rec().boxes.push_back(r);
    return Rec().answer;
}

sv::Window*& Focused() {
    static sv::Window* w = nullptr;
    return w;
}
} // namespace

namespace {
std::string& DataDir() {
    static std::string dir;
    return dir;
}

std::optional<std::string> ReadData(std::string_view name) {
    std::ifstream in(DataDir() + "/" + std::string(name), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

void EnsureUiWith(const char* dataDir) {
    // Static because a Qt application goes on using argc and argv after the call that creates it.
    static int argc = 1;
    static char name[] = "qz_test";
    static char* argv[] = {name, nullptr};
    if (!sv::Application::IsInitialized()) {
        sv::Application::Init(argc, argv);
        // The font every installation has, so that text sizes agree.
        sv::SetAppFont("DejaVu Sans", 13);
    }
    std::string error;
    ASSERT_TRUE(LoadUiResources(&error)) << error;
    static bool testResources = false;
    if (!testResources) {
        // Must be set before ReadData runs, here and as the callback of RegisterResources. The
        // flag is set last, so a failed attempt is repeated by the next call.
        DataDir() = dataDir;
        const std::optional<std::string> text = ReadData("test-ui.txt");
        ASSERT_TRUE(text.has_value());
        ASSERT_TRUE(sv::RegisterResources(*text, ReadData, &error)) << error;
        testResources = true;
    }
}

BoxRecorder::BoxRecorder(int16_t answer) {
    Rec() = Recorded();
    Rec().answer = answer;
    sv::SetMessageBoxHook(Answer);
}

BoxRecorder::~BoxRecorder() { sv::SetMessageBoxHook(nullptr); }

const std::vector<sv::MessageBoxRequest>& BoxRecorder::Boxes() const { return Rec().boxes; }

void BoxRecorder::SetAnswer(int16_t answer) { Rec().answer = answer; }

FakeCtrl::FakeCtrl(sv::Point pos, sv::Size size, bool visible) {
    SetPosSizePixel(pos, size);
    Show(visible);
}

FakeCtrl::~FakeCtrl() {
    // Without this a later control at the same address would seem to have the focus.
    if (Focused() == this)
        Focused() = nullptr;
}

void FakeCtrl::GrabFocus() { Focused() = this; }

bool FakeCtrl::HasFocus() const { return Focused() == this; }

} // namespace uitest
