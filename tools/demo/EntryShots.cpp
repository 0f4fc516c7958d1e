// Shows the entry display and the entry editor over the engine of a copy of
// the program folder and grabs the screen for each: "--program <folder>
// --screenshot <prefix>" writes <prefix>-display.png and
// <prefix>-editor.png and fails when a picture is blank.
#include <cstdio>
#include <string>

#include "app/XlatorHandle.h"
#include "app/XlatorManager.h"
#include "app/demo/DemoSupport.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "platform/sv/Application.h"
#include "tools/dictionary/EntryEditor.h"
#include "tools/dictionary/EntryPanel.h"

int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine&) {
        const char* prefix = args.prefix;
        int result = 0;
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            CXlatorHandle handle = manager.OpenPairFor(9, 10, "", "");
            // A failed grab only sets the exit code to 1, so the later stage still runs. Without a
            // prefix nothing is saved and the result is untouched.
            auto grab = [&](const std::string& name) {
                if (prefix && !SaveScreenshot(prefix, name, [](const sv::Bitmap& shot) {
                        return ScreenshotLooksRight(shot, 8, true);
                    }))
                    result = 1;
            };

            sv::WorkWindow window;
            window.SetText("Entry");
            window.SetPosPixel({20, 20});
            window.SetOutputSizePixel({960, 520});
            CEntryPanel panel(&window, 22, true);
            panel.SetPosSizePixel({0, 0}, {960, 420});
            panel.SetTranslator(handle);
            bool editing = false;
            // The panel asks through this callback, which reads the local flag by reference, so
            // the timer handler can change the answer later.
            panel.m_isEditing = [&editing] { return editing; };
            panel.Editor()->Services().SetDevelop(1);
            const CNodeWordArray words = handle.LookUp("bank");
            panel.SetEntries(&words, CNodeRef(), CStringDyn(), 0);
            window.Show();

            // The entry display, then the editor on the word's first entry.
            CSettledTimer timer;
            // Counts the timer's firings: at 0 the handler grabs the display and opens the editor,
            // at 1 it grabs the editor and quits.
            int step = 0;
            timer.SetTimeoutHdl([&] {
                if (step++ == 0) {
                    grab("display");
                    // Raised before SetEditing, so that the callback already answers true if it is
                    // asked during the switch.
                    editing = true;
                    if (!panel.SetEditing(true)) {
                        std::fprintf(stderr, "the entry editor did not open\n");
                        result = 1;
                        sv::Application::Quit();
                        return;
                    }
                    // A lookup that found nothing has no entry 0 to edit.
                    if (words.GetCount() > 0)
                        panel.Editor()->EditWord(words.GetAt(0));
                    panel.Editor()->GoToRow(2, true, true);
                    // Starts the wait for the second firing, which gives the editor time to
                    // appear; the return keeps this pass from grabbing it now.
                    timer.Start();
                    return;
                }
                grab("editor");
                panel.Editor()->Hide();
                sv::Application::Quit();
            });
            // Started with or without a prefix, so the window closes by itself after both stages.
            // Quit ends Execute, and the cleanup below runs even when the editor did not open.
            timer.Start();
            sv::Application::Execute();
            // The handle is emptied before the manager releases what it opened, so it no longer
            // refers to the pair by then.
            handle = CXlatorHandle();
            manager.ReleaseAll();
        }
        return result;
    });
}
