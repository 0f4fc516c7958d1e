#pragma once
// What the screenshot programs of the windows share: their command line
// ("--program <folder> [--screenshot <prefix>]"), the application with the
// pinned font and the resources, and grabbing the screen into a picture
// that must not be blank.

#include <functional>
#include <string>

#include "app/SettledTimer.h"
#include "app/tests/ProgramEngine.h"
#include "platform/sv/Bitmap.h"
#include "platform/sv/Dialog.h"

namespace shots {

struct TShotArgs {
    const char* program = nullptr;
    const char* prefix = nullptr; // null: no pictures, the windows stay
};

// False (after the usage line) when the program folder is not given.
bool ParseArgs(int argc, char** argv, TShotArgs& args);
// Makes the application with the pinned font and the program's resources;
// false (after the reason) when the resources do not load.
bool StartApplication(int& argc, char** argv);
// A picture with text and more than a few colours.
bool LooksRight(const sv::Bitmap& shot);
// Grabs the screen into <prefix>-<name>.png; false (after the reason) when
// it cannot be written or looks blank. Nothing happens without a prefix.
bool Grab(const char* prefix, const std::string& name);
// The start every screenshot program of the windows shares: its command
// line, the engine over a copy of the program folder, and the application;
// then `run` shows the windows and grabs them, and its answer is the
// program's (0 when every picture was taken and looks drawn). 2 when the
// command line or the start fails.
int RunOverProgram(int argc, char** argv,
                   const std::function<int(const TShotArgs& args, apptest::ProgramEngine& engine)>& run);
// Runs a modal dialog where it stands; when timed, it is grabbed once the
// screen has settled, and ended.
void RunDialogAndGrab(sv::ModalDialog& dialog, const std::function<void()>& grab, bool timed);
// The same with the dialog placed near the screen's top left corner.
void ShowAndGrab(sv::ModalDialog& dialog, const std::function<void()>& grab, bool timed);
// Lets the events through, as long work does between its steps (printing a
// page, compiling a rule set), until the screen has settled and been
// grabbed; untimed it returns at once.
void RescheduleAndGrab(const std::function<void()>& grab, bool timed);
// Runs the message loop over the windows shown; when timed, the screen is
// grabbed once it has settled, and the loop ends (without, it runs until
// the user closes the program).
void RunLoopAndGrab(const std::function<void()>& grab, bool timed);

} // namespace shots
