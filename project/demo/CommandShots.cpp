// Shows the dialogs of the project window's commands (Find and Replace,
// Paragraph, Font, Speech Status, QA Regression Test, Print Status) over a
// project window on the engine of a copy of the program folder and grabs
// the screen for each: "--program <folder> --screenshot <prefix>" writes
// <prefix>-<name>.png and fails when a picture is blank.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/DocWin.h"
#include "app/FontDlg.h"
#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/SpeechStatusDlg.h"
#include "app/TransApp.h"
#include "app/XlatorManager.h"
#include "app/demo/DemoSupport.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "platform/sv/Application.h"
#include "platform/sv/Mdi.h"
#include "project/FindUI.h"
#include "project/ParagraphDlg.h"
#include "project/ProjectWin.h"
#include "project/TranslationRun.h"
#include "project/demo/SampleProject.h"

namespace {

// Text, the dialog's grey and the project's white: a dialog over the window.
bool LooksRight(const sv::Bitmap& shot) {
    const sv::Size s = shot.GetSizePixel();
    size_t grey = 0, white = 0, total = 0;
    for (int y = 0; y < s.height; y += 2)
        for (int x = 0; x < s.width; x += 2) {
            const uint32_t p = shot.GetPixel({x, y});
            grey += p == 0xC0C0C0;
            white += p == 0xFFFFFF;
            ++total;
        }
    std::printf("screenshot %dx%d: %zu colours\n", s.width, s.height, shot.CountColors());
    return shot.CountColors() >= 8 && grey * 50 > total && white * 10 > total;
}

// Grabs the screen into <prefix>-<name>.png; a failure sets the result.
void Grab(const char* prefix, const std::string& name, int& result) {
    if (prefix && !SaveScreenshot(prefix, name, LooksRight))
        result = 1;
}

// Runs a modal dialog until the screen has been grabbed.
void RunAndGrab(const char* prefix, const std::string& name, int& result, sv::ModalDialog& dialog) {
    shots::RunDialogAndGrab(dialog, [&] { Grab(prefix, name, result); }, prefix != nullptr);
}

// Runs the loop until the screen has been grabbed; `close` ends what was shown.
void ShowAndGrab(const char* prefix, const std::string& name, int& result, const std::function<void()>& close) {
    shots::RunLoopAndGrab(
        [&] {
            Grab(prefix, name, result);
            close();
        },
        prefix != nullptr);
}

} // namespace

int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine& engine) {
        const char* prefix = args.prefix;
        int result = 0;
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            CXlatorHandle translator = manager.OpenPairFor(9, 10, "", "");
            CDocWinHost host;
            SetDocWinHost(&host);
            {
                sv::MdiWorkWindow frame;
                frame.SetText("Projects");
                frame.SetPosSizePixel({0, 0}, {1000, 740});
                frame.Show();
                auto* win =
                    new CProjectWin(&frame, dlg::kProject, translator, SampleProject(translator));
                win->SetPosSizePixel({10, 10}, {900, 600});
                win->Resize();
                host.SetCurrentDocWin(win);

                // Paragraph, on the first paragraph's indents.
                {
                    win->Panes().SourcePane().SelectSentence(1);
                    TParaGeometry geometry;
                    win->Panes().SourcePane().GetParagraphFormat(geometry);
                    CParagraphDlg paragraph(win);
                    paragraph.SetGeometry(geometry);
                    paragraph.RemoveBreaksBox().Check(true);
                    paragraph.SetPosPixel({300, 260});
                    RunAndGrab(prefix, "paragraph", result, paragraph);
                }
                // Font, on the font of the selected sentence.
                {
                    CFontDlg font(win, dlg::kFont, win->Panes().SourcePane().GetTextFont());
                    font.SetPosPixel({260, 160});
                    RunAndGrab(prefix, "font", result, font);
                }
                // Speech Status, while the project's text would be spoken.
                {
                    TSpeechSettings settings;
                    CSpeechStatusDlg speech(win, dlg::kSpeechStatus, [&](CSpeechStatusDlg& dialog) {
                        dialog.SetSettings(&settings);
                        while (!dialog.IsEnded())
                            sv::Application::Reschedule();
                    });
                    speech.SetPosPixel({300, 200});
                    RunAndGrab(prefix, "speech", result, speech);
                }

                // QA Regression Test at the third of the project's text
                // sentences, one comparison failed so far; the work waits
                // there until the screen has been grabbed.
                {
                    CVmProjectDoc& doc = *win->Document();
                    int32_t total = 0;
                    doc.GoToFirst();
                    while (doc.SeekNextTextSentence()) {
                        ++total;
                        if (!doc.Next())
                            break;
                    }
                    doc.GoToFirst();
                    CQaTestDlg qa(win, dlg::kQaProgress, [&](CQaTestDlg& dialog) {
                        dialog.SetStatusText(SentenceOfText(3, CStringDyn(std::to_string(total).c_str())));
                        dialog.SetPercent(int16_t(3 * 100 / std::max(total, 3)));
                        dialog.SetCounts(1, 1);
                        // Ending the dialog after the grab stops the work.
                        return !dialog.IsStopRequested();
                    });
                    qa.SetPosPixel({260, 220});
                    RunAndGrab(prefix, "qa", result, qa);
                }
                // Print Status, modeless over the window while the second
                // page prints; printing lets the events through between pages.
                {
                    CPrintStatusDlg status(win);
                    status.SetPageNumber(2);
                    status.SetPosPixel({320, 240});
                    status.Show();
                    shots::RescheduleAndGrab([&] { Grab(prefix, "print", result); }, prefix != nullptr);
                    status.Hide();
                }

                // Find and Replace, with a word found in the source.
                CFindSettings settings;
                settings.findCount = 2;
                settings.findHistory[0] = CStringDyn("market");
                settings.findHistory[1] = CStringDyn("bread");
                settings.replaceCount = 1;
                settings.replaceHistory[0] = CStringDyn("square");
                std::unique_ptr<sv::Window> find;
                ShowFindUI(find, &frame, settings, true);
                static_cast<CFindUI*>(find.get())->FindNext();
                find->SetPosPixel({300, 320});
                ShowAndGrab(prefix, "find", result, [&] { find->Hide(); });
                find.reset();

                if (COpenWinList::Contains(win))
                    delete win;
            }
            SetDocWinHost(nullptr);
            translator = CXlatorHandle();
            manager.ReleaseAll();
        }
        return result;
    });
}
