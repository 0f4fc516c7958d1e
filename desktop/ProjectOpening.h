#pragma once
// Opening projects for the main frame, each in a project window: a new
// project on a language pair chosen in the Select Translator dialog, a
// project file with the engine and pair it was made with (or, when that
// engine is gone, another one chosen for its source language), an older
// project file taken over, and any other file imported on the pair chosen
// in the Open dialog, translated at once when its Quick Translate button
// ended it. Installed, it is how the frame's New, Open, recent files and the
// command line open projects.

#include <cstdint>
#include <functional>

#include "app/MainFrame.h"
#include "core/StringDyn.h"

class CPairChoiceDlg;
class CXlatorHandle;
namespace sv {
class Window;
}

// Runs a translator dialog in place of a person (tests) and answers the
// result the dialog ended with; null runs the dialog.
using TPairDialogRunner = std::function<int16_t(CPairChoiceDlg& dialog)>;
void SetPairDialogRunner(TPairDialogRunner runner);

// Lets the user choose a language pair in the Select Translator dialog,
// among the pairs of one source language (a Windows language id) unless the
// filter is 0; an empty handle when cancelled or no pair opens.
CXlatorHandle SelectTranslator(sv::Window* parent, int32_t sourceFilter);

// Opens the project file or document of the path, or a new project without
// one, in a new project window of the frame: opened, failed (said), or
// declined by the person (a question answered No, a dialog cancelled).
// The languages are those the frame suggests; a project file names its own.
[[nodiscard]] CMainFrame::EOpening OpenProjectWindow(CMainFrame& frame, int32_t source, int32_t target,
                                                     const CStringDyn& path);

// Makes OpenProjectWindow the frame's way of opening projects.
void InstallProjectOpening();
