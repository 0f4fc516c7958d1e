#include "desktop/ToolCommands.h"

#include <memory>

#include "app/AppConfig.h"
#include "app/MainFrame.h"
#include "app/ModalDlgBase.h"
#include "app/OptionsDlg.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "app/XlatorHandle.h"
#include "core/SoftCheck.h"
#include "desktop/ProjectOpening.h"
#include "project/BatchDialogs.h"
#include "project/FindUI.h"
#include "project/InteractiveDlg.h"
#include "project/ProjectWin.h"
#include "tools/dictionary/DictWin.h"
#include "tools/dictionary/EntryNodes.h"
#include "tools/dictionary/WordScanDlg.h"
#include "tools/inflections/InflWin.h"
#include "tools/inflections/InflectionPatternDlg.h"
#include "tools/inflections/PhraseWizardDlg.h"
#include "tools/rules/DebuggerDlg.h"
#include "tools/rules/RuleEditor.h"

namespace {

TSpecifyInflectionsRunner& InflectionsRunner() {
    static TSpecifyInflectionsRunner runner;
    return runner;
}

// The entry editor's Morphology command: Specify Inflections for the
// section's root word; on OK the section takes the chosen pattern and
// attributes.
bool RunSpecifyInflections(const CXlatorHandle& translator, const CStringDyn& root, CSectionNode& section) {
    CMainFrame* frame = TheApp() ? TheApp()->GetMainFrame() : nullptr;
    CSpecifyInflectionsDlg dialog(frame, dlg::kSpecifyInflections, translator, root, section.m_pofs,
                                  section.m_gender, section.m_morph, section.m_attrs);
    const bool ok = InflectionsRunner() ? InflectionsRunner()(dialog) : dialog.Run();
    if (!ok)
        return false;
    section.m_morph = dialog.GetPatternCode();
    section.m_attrs = dialog.GetAttributes();
    return true;
}

void RunPhraseWizard(CMainFrame& frame) {
    CPhraseWizardDlg wizard(&frame, dlg::kPhraseWizard);
    CentreWindow(&wizard);
    // The wizard does its work inside; its answer is how it was closed.
    (void)wizard.Execute();
}

// Word Scan is modeless and stays with the frame between scans.
void RunWordScan(CMainFrame& frame) {
    auto* scan = static_cast<CWordScanDlg*>(frame.ToolWindow(dlg::kWordScan));
    if (!scan) {
        auto made = std::make_unique<CWordScanDlg>(&frame, dlg::kWordScan);
        scan = made.get();
        // Add: the unknown word goes to the entry editor of a dictionary
        // window, to be added to a user dictionary.
        scan->SetAddHandler([&frame](const CXlatorHandle& translator, const CStringDyn& word) {
            // The window it opens (or the message it shows) is the answer.
            (void)OpenDictionaryWindowForAdd(&frame, translator, word, false, true);
        });
        frame.AdoptToolWindow(dlg::kWordScan, std::move(made));
    }
    // A scan with nothing to find says so itself.
    (void)scan->Restart();
}

// The project window's commands that open tools over its current sentence.
void RunProjectTool(CProjectWin& window, uint16_t command) {
    // The project window hands over these four commands only.
    const bool tool = command == cmd::kDebug || command == cmd::kInteractive || command == cmd::kLookUpInflection ||
                      command == cmd::kLookUpWord;
    if (!QZ_CHECK(tool))
        return;
    if (command == cmd::kDebug) {
        CSentencePairList pairs;
        CTranslationRecord record;
        window.Translation().CurrentSentenceInput(pairs, record);
        // The debugger reports a run it could not start.
        (void)RunRuleDebugger(&window, window.GetTranslator(), pairs, record);
    } else if (command == cmd::kInteractive) {
        RunInteractive(window);
    } else if (command == cmd::kLookUpInflection || command == cmd::kLookUpWord) {
        // The word at the caret, in the direction of the pane the commands
        // act on.
        CMainFrame* frame = TheApp() ? TheApp()->GetMainFrame() : nullptr;
        if (!frame)
            return;
        if (command == cmd::kLookUpWord)
            // The window it opens (or the message it shows) is the answer.
            (void)OpenDictionaryWindow(frame, window.CommandTranslator(), window.GetSelectedWord(), true, true);
        else
            // As above.
            (void)OpenInflWinForWord(frame, window.CommandTranslator(), window.GetSelectedWord());
    }
}

// Tools > Inflections: a new inflections window on the pair chosen.
void RunInflections(CMainFrame& frame) {
    const CXlatorHandle translator = SelectTranslator(&frame, 0);
    if (!translator.IsEmpty())
        // As above.
        (void)NewInflWin(&frame, translator);
}

// Tools > Dictionaries: a new dictionary window on the pair chosen, with
// the stored options of the pair, showing the source language's own name.
void RunDictionaries(CMainFrame& frame) {
    CXlatorHandle translator = SelectTranslator(&frame, 0);
    if (translator.IsEmpty())
        return;
    if (CAppConfig* config = TheAppConfig())
        config->ApplyTo(translator);
    // As above.
    (void)OpenDictionaryWindow(&frame, translator, CStringDyn(), false, false);
}

} // namespace

void SetSpecifyInflectionsRunner(TSpecifyInflectionsRunner runner) { InflectionsRunner() = std::move(runner); }

void InstallToolCommands() {
    CProjectWin::SetToolCommand(RunProjectTool);
    // The rule editor and the Options dialog's "Select..." choose their pair
    // in the Select Translator dialog. Without the chooser the Options dialog
    // could never leave "No Translator Selected", so no user dictionary could
    // be made from the program.
    const auto chooseTranslator = [](sv::Window* parent, CXlatorHandle& chosen) {
        chosen = SelectTranslator(parent, 0);
        return !chosen.IsEmpty();
    };
    InstallRuleEditorCommand(chooseTranslator);
    // The rule editor opens the Find dialog too, with or without a project
    // window having been opened first.
    InstallFindUI();
    SetTranslatorChooser(chooseTranslator);
    InstallBatchTranslateCommand();
    CMainFrame::SetCommandOpener(cmd::kPhraseWizard, RunPhraseWizard);
    CMainFrame::SetCommandOpener(cmd::kWordScan, RunWordScan);
    CMainFrame::SetCommandOpener(cmd::kInflections, RunInflections);
    CMainFrame::SetCommandOpener(cmd::kDictionaries, RunDictionaries);
    CDictWin::SetMorphologyDialog(RunSpecifyInflections);
}
