// The project window's answer to the menu commands: each command of the
// File, Edit, Sentence, Translate, Tools and Print menus that concerns the
// project is carried out here; the frame's own commands are declined. A
// command arriving while another of this window's runs (from inside a
// progress dialog) is declined too.

#include <string>
#include <vector>

#include "app/BusyPointer.h"
#include "app/CommandTable.h"
#include "app/FontDlg.h"
#include "app/MainFrame.h"
#include "app/Messages.h"
#include "app/ModalDlgBase.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "engine/EngineConvDoc.h"
#include "platform/sv/Application.h"
#include "project/CommandWait.h"
#include "project/FileFormats.h"
#include "project/GoToSentenceDlg.h"
#include "project/ParagraphDlg.h"
#include "project/ProjectMenuRules.h"
#include "project/ProjectWin.h"

#include "app/DocPairOptions.h"
#include "documents/DocStructure.h"
#include "documents/MdfSentenceReader.h"
#include "project/TranslationRun.h"
#include "platform/convert/MdfErrors.h"
#include "project/panes/DocErrors.h"

namespace {

constexpr size_t kLongestPaste = 32767;

TPaneSelection ToPane(const TDocSelection& s) {
    TPaneSelection p;
    p.start = {s.start.sentence, s.start.offset, s.start.third};
    p.end = {s.end.sentence, s.end.offset, s.end.third};
    p.goalX = s.extra;
    return p;
}

std::string Bytes(const CStringDyn& text) {
    return text.IsEmpty() ? std::string() : std::string(text.c_str(), text.Length());
}

// Sentence numbers as a message lists them: "5, 9, 12", the first twenty
// of a longer list followed by "...".
CStringDyn SentenceList(const std::vector<int32_t>& sentences) {
    constexpr size_t kListed = 20;
    std::string list;
    for (size_t i = 0; i < sentences.size() && i < kListed; ++i)
        list += (i ? ", " : "") + std::to_string(sentences[i]);
    if (sentences.size() > kListed) list += ", ...";
    return CStringDyn(list.c_str());
}

CProjectWin::ToolCommand& ToolCommandHandler() {
    static CProjectWin::ToolCommand handler;
    return handler;
}

} // namespace

void CProjectWin::SetToolCommand(ToolCommand handler) { ToolCommandHandler() = std::move(handler); }

static void ReportDocumentError(CVmProjectDoc& doc);

CStringDyn CProjectWin::GetSelectedWord() {
    // The selection when there is one, else the word at the caret.
    return m_panes->ActivePane().GetWordAtCaret();
}

// The project window's commands: one function a command (a few share
// one), in the order of the menus; the frame's own commands are not here.
class CProjectCommands {
public:
    // What ExecuteCommand does once a row has run.
    enum : uint8_t {
        kKeepsFocus = 1,   // the focus stays where the command put it (a dialog, a tool window)
        kMayCloseWindow = 2, // the window may be gone: nothing of it is touched
    };
    static std::span<const TCommandRow<CProjectWin>> Table();

private:
    static void Close(CProjectWin& w, uint16_t) {
        (void)w.QuerySave(true); // the answer only decides whether the window closes
    }
    static void Save(CProjectWin& w, uint16_t) {
        (void)w.Save(); // a failure is shown there
    }
    static void SaveAs(CProjectWin& w, uint16_t) {
        (void)w.SaveAs(); // the title follows the new name; a failure is shown there
    }
    static void RevertToSaved(CProjectWin& w, uint16_t) {
        if (!w.GetFileName().IsEmpty() && AskYesNoOn(&w, str::kRevert, false))
            (void)w.RevertToSaved(w.GetFileName()); // a failure is shown; the window keeps its document
    }
    static void SaveSourceAs(CProjectWin& w, uint16_t) {
        (void)w.ExportPane(kTextSource); // the document's error is reported after the command
    }
    static void SaveTranslationAs(CProjectWin& w, uint16_t) {
        (void)w.ExportPane(kTextTranslation); // the document's error is reported after the command
    }
    static void ImportSource(CProjectWin& w, uint16_t) {
        if (!w.Document() || w.Document()->GetCount() <= 1 ||
            AskYesNoOn(&w, str::kImportOverwrites, true))
            (void)w.ImportSource(); // a failure is shown; the window keeps its document
    }
    static void Undo(CProjectWin& w, uint16_t) {
        CCommandWait wait;
        if (!w.Undo())
            sv::Application::Beep();
    }
    static void Cut(CProjectWin& w, uint16_t) {
        CCommandWait wait;
        w.Panes().ActivePane().Cut();
    }
    static void Copy(CProjectWin& w, uint16_t) {
        CCommandWait wait;
        w.Panes().ActivePane().Copy();
    }
    static void Paste(CProjectWin& w, uint16_t) {
        CCommandWait wait;
        if (CStringDyn text; PasteTextFor(&w, kLongestPaste, text, str::kClipboardTooLarge))
            w.Panes().ActivePane().Paste();
    }
    static void Clear(CProjectWin& w, uint16_t) {
        CCommandWait wait;
        w.Panes().ActivePane().DeleteSelection();
    }
    static void SelectAll(CProjectWin& w, uint16_t) {
        CCommandWait wait;
        w.Panes().ActivePane().SelectAll();
    }
    static void Find(CProjectWin& w, uint16_t command) {
        if (TheApp())
            (void)TheApp()->ShowFindDialog(&w, command == cmd::kReplace); // a modeless dialog: nothing to answer
    }
    static void FindNext(CProjectWin& w, uint16_t) {
        if (TheApp())
            TheApp()->FindNext(&w);
    }
    static void GoToSentence(CProjectWin& w, uint16_t) {
        if (!w.Document())
            return;
        CGoToSentenceDlg dialog(&w, w.Panes().CurrentSentence(), w.Document()->GetCount());
        if (dialog.Run() != sv::ret::kOk)
            return;
        CCommandWait wait;
        const bool commandPaneIsSource = w.Panes().CommandPaneIsSource();
        w.Panes().FocusActivePane();
        w.Panes().SetCommandPaneIsSource(commandPaneIsSource);
        w.Panes().RepaintFrom(dialog.GetNumber());
    }
    static void FirstSentence(CProjectWin& w, uint16_t) {
        CCommandWait wait;
        w.Panes().GoToSentence(-2);
    }
    static void PreviousSentence(CProjectWin& w, uint16_t) { w.Panes().GoToSentence(-1); }
    static void NextSentence(CProjectWin& w, uint16_t) { w.Panes().GoToSentence(1); }
    static void CurrentSentence(CProjectWin& w, uint16_t) { w.Panes().GoToSentence(0); }
    static void LastSentence(CProjectWin& w, uint16_t) {
        CCommandWait wait;
        w.Panes().GoToSentence(2);
    }
    static void Font(CProjectWin& w, uint16_t) { w.Format().FontDialog(); }
    static void Paragraph(CProjectWin& w, uint16_t) { w.Format().ParagraphDialog(); }
    static void LiteralMark(CProjectWin& w, uint16_t command) {
        CCommandWait wait;
        w.Format().SetLiteralMark(command == cmd::kMarkLiteral);
    }
    static void TranslateDocument(CProjectWin& w, uint16_t) { w.Translation().RunTranslateDocument(false); }
    static void TranslateSentence(CProjectWin& w, uint16_t) {
        if (w.Panes().SourcePane().IsSelectionInOneSentence())
            w.Translation().TranslateCurrentSentence();
        else
            w.Translation().RunTranslateDocument(true);
    }
    // The dictionary, debugger, inflection and interactive windows' own;
    // the program installs what opens them. The dictionary and inflection
    // windows open beside this one and keep the keyboard, and so stay in
    // front (their rows keep the focus where it went); the others are
    // dialogs over it.
    static void ToolCommand(CProjectWin& w, uint16_t command) {
        if (ToolCommandHandler())
            ToolCommandHandler()(w, command);
    }
    // Taken and left alone.
    static void Nothing(CProjectWin&, uint16_t) {}
    static void QualityAssurance(CProjectWin& w, uint16_t) { w.Qa().RunQaRegressionTest(); }
    static void QaReport(CProjectWin& w, uint16_t) {
        (void)w.Qa().WriteQaReport(); // a report that cannot be written or shown is reported there
    }
    static void NewIsBetter(CProjectWin& w, uint16_t) { w.Qa().NewIsBetter(); }
    static void AllIsBetter(CProjectWin& w, uint16_t) { w.Qa().AcceptAllTranslations(); }
    // Untranslate of the sentences from `first` to `last`: asked first
    // (with `plain`, Yes the default) unless one sentence alone is reset;
    // when translations corrected by hand would go, the question says how
    // many (`corrected`, No the default). One undo step takes it back. True
    // when the sentences were reset.
    static bool ResetSentences(CProjectWin& w, int32_t first, int32_t last, uint16_t plain, uint16_t corrected) {
        CVmProjectDoc* doc = w.Document();
        const int32_t hand = doc->CountCorrected(first, last);
        bool agreed = true;
        if (hand > 0 && first == last)
            agreed = AskYesNoOn(&w, corrected, false);
        else if (hand > 0)
            agreed = AskYesNoTextOn(&w, ResTextWithNumbers(corrected, {size_t(hand)}), false);
        else if (plain != 0)
            agreed = AskYesNoOn(&w, plain, true);
        if (!agreed)
            return false;
        bool recorded = true;
        // A sentence that could not be read is reported after the command.
        (void)doc->ResetTranslations(first, last, recorded);
        return recorded;
    }
    static void UntranslateSentence(CProjectWin& w, uint16_t) {
        CCommandWait wait;
        CVmProjectDoc* doc = w.Document();
        if (!doc)
            return;
        CProjectPanes& panes = w.Panes();
        if (panes.ActivePane().IsSelectionInOneSentence()) {
            panes.GoToSentence(0);
            const int32_t i = panes.CurrentSentence();
            if (ResetSentences(w, i, i, 0, str::kUntranslateSentenceCorrected))
                panes.ShowSentence(i);
        } else {
            const TPaneSelection s = panes.ActivePane().GetEffectiveSelection().Normalized();
            if (ResetSentences(w, s.start.sentence, s.end.sentence, str::kUntranslateSentences,
                               str::kUntranslateSentencesCorrected))
                panes.TranslationPane().ResetToStart();
        }
        doc->SetModified();
    }
    static void UntranslateDocument(CProjectWin& w, uint16_t) {
        CCommandWait wait;
        CVmProjectDoc* doc = w.Document();
        if (doc && ResetSentences(w, 0, doc->GetCount() - 1, str::kUntranslateDocument,
                                  str::kUntranslateDocumentCorrected)) {
            w.Panes().RepaintPanes();
            doc->SetModified();
        }
    }
    static void Say(CProjectWin& w, uint16_t) { w.Speech().Say(); }
    static void PrintPane(CProjectWin& w, uint16_t command) {
        if (w.Printing().RunPrintDialog())
            (void)w.Printing().PrintPane(command == cmd::kPrintSource ? kTextSource : kTextTranslation); // reported there
    }
    // The Print key: the pane the commands work on.
    static void PrintCommandPane(CProjectWin& w, uint16_t) {
        PrintPane(w, w.Panes().CommandPaneIsSource() ? cmd::kPrintSource : cmd::kPrintTranslation);
    }
    static void PrintLineByLine(CProjectWin& w, uint16_t) {
        if (w.Printing().RunPrintDialog())
            (void)w.Printing().PrintLineByLine(); // reported there
    }
    // F6: the commands and the keyboard go to the other pane (the window
    // gives the active pane the focus after the command).
    static void SwitchPane(CProjectWin& w, uint16_t) {
        const bool toSource = !w.Panes().CommandPaneIsSource();
        w.Panes().SetCommandPaneIsSource(toSource);
        w.Panes().SetSourceHasFocus(toSource);
    }
};

// Each command of the project window once: what carries it out and what
// enables its item and button. A project can always be saved, saved under
// another name, exported pane by pane and printed, and its text
// translated, looked up and formatted; Revert to Saved needs a file to go
// back to, Undo a step to undo, Cut, Copy and Clear a selection in the
// active pane, Paste text on the clipboard, Say a program that can speak.
// Save All Projects, Conversation and Word Scan are the frame's, on while
// a project window is active.
std::span<const TCommandRow<CProjectWin>> CProjectCommands::Table() {
    using enum EMenuCondition;
    static constexpr TCommandRow<CProjectWin> kRows[] = {
        {cmd::kClose, &Close, kEnabled, kMayCloseWindow},
        {cmd::kSave, &Save},
        {cmd::kSaveAs, &SaveAs},
        {cmd::kSaveAllProjects, nullptr},
        {cmd::kRevertToSaved, &RevertToSaved, EnabledWhen(kFileName)},
        {cmd::kImportSource, &ImportSource},
        {cmd::kSaveSourceAs, &SaveSourceAs},
        {cmd::kSaveTranslationAs, &SaveTranslationAs},
        {cmd::kPrint, &PrintCommandPane},
        {cmd::kPrintSource, &PrintPane},
        {cmd::kPrintTranslation, &PrintPane},
        {cmd::kPrintLineByLine, &PrintLineByLine},
        // Their twins, which the keys give, are carried by the same rows.
        {cmd::kUndo, &Undo, EnabledWhen(kCanUndo)},
        {cmd::kCut, &Cut, EnabledWhen(kSelection)},
        {cmd::kCopy, &Copy, EnabledWhen(kSelection)},
        {cmd::kPaste, &Paste, EnabledWhen(kClipboardText)},
        {cmd::kClear, &Clear, EnabledWhen(kSelection)},
        {cmd::kSelectAll, &SelectAll},
        {cmd::kFind, &Find, kEnabled, kKeepsFocus},
        {cmd::kReplace, &Find, kEnabled, kKeepsFocus},
        {cmd::kFindNext, &FindNext, kEnabled, kKeepsFocus},
        {cmd::kGoToSentence, &GoToSentence},
        {cmd::kFirstSentence, &FirstSentence},
        {cmd::kPreviousSentence, &PreviousSentence},
        {cmd::kNextSentence, &NextSentence},
        {cmd::kCurrentSentence, &CurrentSentence},
        {cmd::kLastSentence, &LastSentence},
        {cmd::kFont, &Font},
        {cmd::kParagraph, &Paragraph},
        {cmd::kMarkLiteral, &LiteralMark},
        {cmd::kUnmarkLiteral, &LiteralMark},
        {cmd::kTranslateDocument, &TranslateDocument},
        {cmd::kTranslateSentence, &TranslateSentence},
        {cmd::kInteractive, &ToolCommand},
        {cmd::kQuickEntry, &Nothing},
        {cmd::kUntranslateSentence, &UntranslateSentence},
        {cmd::kUntranslateDocument, &UntranslateDocument},
        {cmd::kLookUpWord, &ToolCommand, kEnabled, kKeepsFocus},
        {cmd::kLookUpInflection, &ToolCommand, kEnabled, kKeepsFocus},
        {cmd::kConversation, nullptr},
        {cmd::kQualityAssurance, &QualityAssurance},
        {cmd::kDebug, &ToolCommand},
        {cmd::kQaReport, &QaReport},
        {cmd::kReserved, &Nothing},
        {cmd::kNewIsBetter, &NewIsBetter},
        {cmd::kAllIsBetter, &AllIsBetter},
        {cmd::kWordScan, nullptr},
        {cmd::kSay, &Say, EnabledWhen(kSpeech)},
        {cmd::kSwitchPane, &SwitchPane},
    };
    return kRows;
}

std::span<const TCommandRow<CProjectWin>> ProjectCommands() { return CProjectCommands::Table(); }

std::span<const TMenuRule> ProjectMenuRules() {
    static const std::vector<TMenuRule> kRules = RulesOf(CProjectCommands::Table());
    return kRules;
}

bool CProjectWin::ExecuteCommand(uint16_t command) {
    if (m_busy)
        return false;
    // Typing after a command starts an undo step of its own: the command
    // may have changed the sentences the open step keeps.
    if (m_doc)
        m_doc->EndUndoGroup();
    const TCommandRow<CProjectWin>* row = FindCommand(CProjectCommands::Table(), command);
    if (!row || !row->run) {
        // The frame's commands: new, open, save all, multiple files,
        // clipboard translation and the rest.
        return false;
    }
    if (row->flags & CProjectCommands::kMayCloseWindow) {
        row->run(*this, command);
        return true;
    }
    m_busy = true;
    row->run(*this, command);
    if (!(row->flags & CProjectCommands::kKeepsFocus))
        m_panes->FocusActivePane();
    if (m_doc && m_doc->HasError())
        ReportDocumentError(*m_doc);
    m_busy = false;
    // A command may change the selection, the undo list and the file name.
    UpdateMenus();
    return true;
}

bool CProjectWin::Undo() {
    int kind = 0;
    TDocSelection selection;
    if (!m_doc || !m_doc->CanUndo() || !m_doc->Undo(kind, selection))
        return false;
    CTextPane& pane = kind == kTextSource ? *m_sourcePane : *m_translationPane;
    pane.PutSelection(ToPane(selection));
    m_translationPane->RelayoutFrom(selection.start.sentence);
    m_sourcePane->RelayoutFrom(selection.start.sentence);
    m_sourcePane->ScheduleToolbarUpdate();
    m_panes->SetCommandPaneIsSource(kind == kTextSource);
    return true;
}

// Reports the error a document holds: a conversion error with the
// library's code, any other through the project-file messages.
static void ReportDocumentError(CVmProjectDoc& doc) {
    const uint16_t code = doc.TakeError();
    if (code == kDocErrConversion)
        ShowConversionError(int16_t(doc.TakeConversionError()), doc.ConversionFile());
    else
        ShowProjectFileError(int16_t(code));
}

std::unique_ptr<CVmProjectDoc> CProjectWin::ReadDocument(const std::function<void(CVmProjectDoc&)>& read) {
    auto doc = std::make_unique<CVmProjectDoc>();
    // The document reads the options a project file keeps; an imported file
    // keeps the window's.
    auto options = std::make_unique<CDocPairOptions>();
    options->Set().Assign(GetOptions());
    doc->SetOptions(std::move(options));
    {
        CCommandWait wait;
        // Sentences are cut with the abbreviations of the window's translator.
        if (!m_translator.IsEmpty())
            doc->SetTranslator(&m_docTranslator);
        read(*doc);
        doc->SetTranslator(nullptr);
    }
    if (doc->HasError()) {
        // The window keeps its document.
        ReportDocumentError(*doc);
        return nullptr;
    }
    return doc;
}

void CProjectWin::TakeDocument(std::unique_ptr<CVmProjectDoc> doc) {
    m_sourcePane->SetDocument(doc.get());
    m_translationPane->SetDocument(doc.get());
    m_panes->SetDocument(doc.get());
    m_doc = std::move(doc);
    BindDocument();
    // The translator follows the options the document came with.
    if (CPairOptions* options = DocumentPairOptions(*m_doc); options && !m_translator.IsEmpty())
        options->ApplyFirst(m_translator);
    m_translation->DocumentReplaced();
    m_panes->SetCurrentSentence(0);
    m_panes->SetCommandPaneIsSource(true);
    m_panes->SetSourceHasFocus(true);
    m_sourcePane->GrabFocus();
    m_panes->RepaintPanes();
}

// Loads the saved project into a new document first; the window's document
// is replaced only when that worked.
bool CProjectWin::RevertToSaved(const CStringDyn& name) {
    if (!m_doc)
        return false;
    auto doc = ReadDocument([&](CVmProjectDoc& d) {
        int32_t source = kDocDefaultSource, target = kDocDefaultTarget;
        d.Load(name, source, target);
        if (!d.HasError())
            d.ReadData(false);
    });
    if (!doc)
        return false;
    doc->SetModified(false);
    // The project's file stays held by the window.
    doc->SucceedHold(*m_doc);
    // A file saved before it named its source document leaves the one
    // this window knows.
    if (doc->GetSourceDocument().IsEmpty())
        doc->SetSourceDocument(m_doc->GetSourceDocument());
    TakeDocument(std::move(doc));
    UpdateTitle();
    return true;
}

bool CProjectWin::ImportSource() {
    CProjectFileDlg dialog(this, CProjectFileDlg::EStyle::kOpen, ResText(str::kImportTitle));
    AddImportFilters(dialog);
    if (!dialog.Execute() || !m_doc)
        return false;
    uint16_t simplified = 0;
    CStringDyn unread;
    auto doc = ReadDocument([&](CVmProjectDoc& d) {
        d.ImportDocument(dialog.GetPath());
        simplified = d.TakeSimplified();
        unread = d.TakeUnreadParts();
    });
    if (!doc)
        return false;
    ShowSimplified(simplified, false, unread);
    int32_t source = kDocDefaultSource, target = kDocDefaultTarget;
    m_doc->GetLanguages(source, target);
    doc->SetLanguages(source, target);
    doc->SetFileName(m_doc->GetFileName());
    doc->SucceedHold(*m_doc);
    doc->SetModified();
    doc->SetFormatCode(CStringDyn(FormatCodeOfPath(Bytes(dialog.GetPath())).c_str()));
    TakeDocument(std::move(doc));
    SetSourceDocument(dialog.GetPath());
    return true;
}

bool CProjectWin::ChooseExportFile(int kind, CStringDyn& path, CStringDyn& code) {
    CProjectFileDlg dialog(this, CProjectFileDlg::EStyle::kSave,
                           ResText(kind == kTextSource ? str::kSaveSourceTitle : str::kSaveTranslationTitle));
    // A document the project file knows no format of (made as a project, or
    // saved before the format was kept) is offered every format, Text first.
    std::string format = m_doc ? Bytes(m_doc->GetFormatCode()) : std::string();
    if (format.empty() && m_doc)
        format = Bytes(m_doc->GetDocumentName()) == kNativeFormatCode ? kNativeFormatCode : "";
    AddExportFilters(dialog, format);
    dialog.SetOwnDocument(SourceDocument(), kind == kTextSource ? str::kReplaceOwnDocumentBySource
                                                                : str::kReplaceOwnDocumentByTranslation);
    if (!dialog.Execute())
        return false;
    path = dialog.GetPath();
    code = CStringDyn(FormatCodeOfFilter(dialog).c_str());
    return true;
}

bool CProjectWin::ExportPane(int kind) {
    if (!m_doc)
        return false;
    CStringDyn path, code;
    if (!ChooseExportFile(kind, path, code))
        return false;
    // A page that cannot be written back into itself would be made anew:
    // the user says whether to save it so.
    const CStringDyn extension = path.Extension().UpperCopy();
    const CMdfSentenceReader* mdf = m_doc->GetMdfDocument();
    if ((extension == "HTML" || extension == "HTM") && mdf && (mdf->ImportSimplified() & kStructPage) &&
        !AskYesNoOn(this, str::kAskPageMadeAnew, false))
        return false;
    {
        CCommandWait wait;
        // The conversion writes the format the file's extension names.
        m_doc->ExportDocument(kind, path, CStringDyn());
    }
    if (m_doc->HasError() &&
        (m_doc->ConversionCode() == MDF_PACKAGEUNUSABLE || m_doc->ConversionCode() == MDF_NOTTHEORIGINAL) &&
        !ExportIntoOriginal(kind, path))
        return false;
    if (m_doc->HasError())
        return false;
    ShowSimplified(m_doc->TakeSimplified(), true);
    if (const int32_t unplaced = m_doc->TakeUnplaced(); unplaced > 0)
        ShowErrorText(ResTextWithNumbers(str::kParagraphsNotPlaced, {static_cast<std::size_t>(unplaced)}));
    if (const std::vector<int32_t> repeated = m_doc->TakeRepeated(); !repeated.empty()) {
        CStringDyn text = ResText(str::kParagraphsRepeated);
        ReplacePlaceholderDyn(text, SentenceList(repeated));
        ShowErrorText(text);
    }
    return true;
}

// The original file the project keeps is damaged, unusable or another
// document's: the user is told so and what a file rebuilt from the text
// would lack, and may choose the original on disk to write the translation
// into instead. False when nothing is saved (said here); true when the
// export ran again.
bool CProjectWin::ExportIntoOriginal(int kind, const CStringDyn& path) {
    (void)m_doc->TakeError();
    const bool another = m_doc->TakeConversionError() == MDF_NOTTHEORIGINAL;
    if (!AskYesNoOn(this, another ? str::kAskOriginalIsAnother : str::kAskUseOriginal, false))
        return false;
    CProjectFileDlg dialog(this, CProjectFileDlg::EStyle::kOpen, ResText(str::kChooseOriginalTitle));
    AddImportFilters(dialog);
    if (!dialog.Execute())
        return false;
    {
        CCommandWait wait;
        m_doc->ExportDocument(kind, path, CStringDyn(), dialog.GetPath());
    }
    if (m_doc->HasError() &&
        (m_doc->ConversionCode() == MDF_PACKAGEUNUSABLE || m_doc->ConversionCode() == MDF_NOTTHEORIGINAL)) {
        (void)m_doc->TakeError();
        (void)m_doc->TakeConversionError();
        ShowErrorOn(this, str::kNotTheOriginal);
        return false;
    }
    return true;
}
