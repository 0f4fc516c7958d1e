// Shows the Specify Inflections dialog for an English verb, a German noun
// and a German verb, then a project window with the Word Scan dialog
// stopped at a word the dictionaries lack, all over the engine of a copy of
// the program folder, and grabs the screen for each: "--program <folder>
// --screenshot <prefix>" writes <prefix>-<name>.png and fails when a
// picture is blank or the scan did not stop at the unknown word.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/DocWin.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "app/demo/DemoSupport.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "platform/sv/Mdi.h"
#include "project/ProjectWin.h"
#include "tools/dictionary/WordScanDlg.h"
#include "tools/inflections/InflectionPatternDlg.h"

namespace {

// Reads the first source paragraph of a fresh document, cuts it after its opening part and puts
// known English text there. The caller owns the document; main hands it on to the project window.
std::unique_ptr<CVmProjectDoc> SampleProject() {
    auto doc = std::make_unique<CVmProjectDoc>();
    doc->InitNewDocument();
    CStringDyn first;
    (void)doc->GetPaneText(kTextSource, 1, first);
    std::string para = first.IsEmpty() ? std::string() : std::string(first.c_str(), first.Length());
    // Keeps the text up to and including the first '>'. With no '>' in it, find gives npos, npos +
    // 1 wraps to 0, and the paragraph starts empty.
    para = para.substr(0, para.find('>') + 1);
    doc->SetPaneText(kTextSource, 1, CStringDyn((para + "The weather is fine today. ").c_str()));
    // "markit" is the misspelling main expects the scan to stop at. "Zarquon" stands behind it, so
    // a scan that passed over "markit" and stopped there would fail the check.
    doc->AppendSentence(CStringDyn("We walk to the old markit with Zarquon. "));
    doc->AppendSentence(CStringDyn("My sister buys fresh bread and cheese."));
    // Comes after the last edit, so that none of the steps above leaves the document marked as
    // modified.
    doc->SetModified(false);
    return doc;
}

} // namespace

int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine& engine) {
        const char* prefix = args.prefix;
        int result = 0;
        {
            // The inner block ends the life of the manager and all the windows before the result
            // is returned.
            CXlatorManager manager;
            (void)manager.CountPairs();
            // A backdrop, so that the dialogs stand on a window as they would.
            sv::MdiWorkWindow backdrop;
            backdrop.SetText("Dictionary");
            backdrop.SetPosSizePixel({0, 0}, {1000, 740});
            backdrop.Show();
            // Does nothing without a prefix. A failed picture sets result to 1 and the run goes
            // on, so the later pictures are still taken.
            auto grab = [&](const std::string& name) {
                if (prefix && !SaveScreenshot(prefix, name,
                                              [](const sv::Bitmap& shot) { return ScreenshotLooksRight(shot, 8, false); }))
                    result = 1;
            };
            auto inflections = [&](const CXlatorHandle& translator, const char* root, int32_t pofs,
                                   int32_t gender, const char* name) {
                CSpecifyInflectionsDlg dlg(&backdrop, dlg::kSpecifyInflections, translator,
                                           CStringDyn(root), pofs, gender, TInflPattern::kNone,
                                           CNamedAttrList());
                dlg.SetPosPixel({40, 40});
                // An empty pattern list fails the run even without a prefix, but the dialog is
                // still shown, so that its state can be seen.
                if (dlg.Patterns().GetCount() == 0) {
                    std::fprintf(stderr, "no patterns for %s\n", root);
                    result = 1;
                }
                shots::RunDialogAndGrab(dlg, [&] { grab(name); }, prefix != nullptr);
            };

            CXlatorHandle english = manager.OpenPairFor(9, 10, "", "");
            CXlatorHandle german = manager.OpenPairFor(7, 9, "", "");
            inflections(english, "try", 3, 0, "inflections-english");
            inflections(german, "Haus", 1, 3, "inflections-german-noun");
            inflections(german, "anfangen", 3, 0, "inflections-german-verb");
            // The project part brings its own frame, so the backdrop must not stand behind it in
            // the picture.
            backdrop.Hide();
            {
                // Declared before the frame and the scan dialog, so it is destroyed after them.
                // The global pointer to it is cleared at the end of this block, while the host
                // still exists.
                CDocWinHost host;
                SetDocWinHost(&host);
                sv::MdiWorkWindow frame;
                frame.SetText("Projects");
                frame.SetPosSizePixel({0, 0}, {1000, 740});
                frame.Show();
                auto* win = new CProjectWin(&frame, dlg::kProject, english, SampleProject());
                win->SetPosSizePixel({10, 10}, {700, 500});
                win->Resize();
                host.SetCurrentDocWin(win);
                CWordScanDlg scan(&frame);
                // The handler is empty, so adding a word from this dialog has no effect on the
                // dictionaries.
                scan.SetAddHandler([](const CXlatorHandle&, const CStringDyn&) {});
                if (!scan.Restart() || scan.WordField().GetText() != "markit") {
                    std::fprintf(stderr, "the scan did not stop at the unknown word (%s)\n",
                                 scan.WordField().GetText().c_str());
                    result = 1;
                }
                scan.SetPosPixel({560, 200});
                shots::RunLoopAndGrab([&] { grab("word-scan"); }, prefix != nullptr);
                // The user may have closed the window while the loop ran. The pointer is looked up
                // in the list of open windows first, so that a window already gone is not deleted
                // twice.
                if (COpenWinList::Contains(win))
                    delete win;
                SetDocWinHost(nullptr);
            }
            // Both handles came from the manager, so they are emptied before it releases
            // everything.
            english = CXlatorHandle();
            german = CXlatorHandle();
            manager.ReleaseAll();
        }
        return result;
    });
}
