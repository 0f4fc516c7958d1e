#include "desktop/ToolCommands.h"

#include <memory>

#include "app/MainFrame.h"
#include "app/ModalDlgBase.h"
#include "app/TransApp.h"
#include "app/XlatorHandle.h"
#include "desktop/ProjectOpening.h"
#include "project/BatchDialogs.h"
#include "project/InteractiveDlg.h"
#include "project/ProjectWin.h"
#include "tools/inflections/InflWin.h"
#include "tools/rules/DebuggerDlg.h"
#include "tools/dictionary/WordScanDlg.h"
#include "tools/inflections/PhraseWizardDlg.h"
#include "tools/rules/RuleEditor.h"

namespace {

constexpr uint16_t kPhraseWizardCommand = 1709;
constexpr uint16_t kWordScanCommand = 1712;
constexpr uint16_t kDebugCommand = 1608;
constexpr uint16_t kInflectionsCommand = 1702;
constexpr uint16_t kLookUpInflectionCommand = 1617;
constexpr uint16_t kInteractiveCommand = 1618;

void RunPhraseWizard(CMainFrame& frame) {
    CPhraseWizardDlg wizard(&frame, kResPhraseWizardDlg);
    CentreWindow(&wizard);
    (void)wizard.Execute();
}

// Word Scan is modeless and stays with the frame between scans.
void RunWordScan(CMainFrame& frame) {
    auto* scan = static_cast<CWordScanDlg*>(frame.ToolWindow(kResWordScan));
    if (!scan) {
        auto made = std::make_unique<CWordScanDlg>(&frame, kResWordScan);
        scan = made.get();
        frame.AdoptToolWindow(kResWordScan, std::move(made));
    }
    (void)scan->Restart();
}

// The project window's commands that open tools over its current sentence.
void RunProjectTool(CProjectWin& window, uint16_t command) {
    if (command == kDebugCommand) {
        CSentencePairList pairs;
        CTranslationRecord record;
        window.CurrentSentenceInput(pairs, record);
        (void)RunRuleDebugger(&window, window.GetTranslator(), pairs, record);
    } else if (command == kInteractiveCommand) {
        RunInteractive(window);
    } else if (command == kLookUpInflectionCommand) {
        CMainFrame* frame = TheApp() ? TheApp()->GetMainFrame() : nullptr;
        if (frame)
            (void)OpenInflWinForWord(frame, window.GetTranslator(), window.GetSelectedText());
    }
}

// Tools > Inflections: a new inflections window on the pair chosen.
void RunInflections(CMainFrame& frame) {
    const CXlatorHandle translator = SelectTranslator(&frame, 0);
    if (!translator.IsEmpty())
        (void)NewInflWin(&frame, translator);
}

} // namespace

void InstallToolCommands() {
    CProjectWin::SetToolCommand(RunProjectTool);
    InstallRuleEditorCommand([](sv::Window* parent, CXlatorHandle& chosen) {
        chosen = SelectTranslator(parent, 0);
        return !chosen.IsEmpty();
    });
    InstallBatchTranslateCommand();
    CMainFrame::SetCommandOpener(kPhraseWizardCommand, RunPhraseWizard);
    CMainFrame::SetCommandOpener(kWordScanCommand, RunWordScan);
    CMainFrame::SetCommandOpener(kInflectionsCommand, RunInflections);
}
