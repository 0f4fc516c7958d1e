// The project window's answer to the menu commands: each command of the
// File, Edit, Sentence, Translate, Tools and Print menus that concerns the
// project is carried out here; the frame's own commands are declined. A
// command arriving while another of this window's runs (from inside a
// progress dialog) is declined too.

#include <string>

#include "app/BusyPointer.h"
#include "app/FontDlg.h"
#include "app/MainFrame.h"
#include "app/ModalDlgBase.h"
#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/TransApp.h"
#include "engine/EngineConvDoc.h"
#include "platform/sv/Application.h"
#include "project/FileFormats.h"
#include "project/GoToSentenceDlg.h"
#include "project/ParagraphDlg.h"
#include "project/ProjectWin.h"

#include "app/DocPairOptions.h"
#include "project/TranslationRun.h"
#include "project/panes/DocErrors.h"

namespace {

constexpr uint16_t kStrClipboardTooLarge = 15286;
constexpr uint16_t kStrUntranslateDocument = 15272;
constexpr uint16_t kStrUntranslateSentences = 15290;
constexpr uint16_t kStrImportOverwrites = 15291;
constexpr uint16_t kStrRevert = 15304;
constexpr uint16_t kStrImportTitle = 15257;
constexpr uint16_t kStrSaveSourceTitle = 15258;
constexpr uint16_t kStrSaveTranslationTitle = 15259;
constexpr size_t kLongestPaste = 32767;

CProjectWin::ProgressRunner& Runner() {
    static CProjectWin::ProgressRunner runner;
    return runner;
}

// With the wait pointer for the length of a command.
class CWait {
public:
    CWait() {
        if (TheApp())
            TheApp()->BeginWait();
    }
    ~CWait() {
        if (TheApp())
            TheApp()->EndWait();
    }
    CWait(const CWait&) = delete;
    CWait& operator=(const CWait&) = delete;
};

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

CProjectWin::FontDialogRunner& FontRunner() {
    static CProjectWin::FontDialogRunner runner;
    return runner;
}

CProjectWin::ToolCommand& ToolCommandHandler() {
    static CProjectWin::ToolCommand handler;
    return handler;
}

} // namespace

void CProjectWin::SetToolCommand(ToolCommand handler) { ToolCommandHandler() = std::move(handler); }

static void ReportDocumentError(CVmProjectDoc& doc);

void CProjectWin::SetProgressRunner(ProgressRunner runner) { Runner() = std::move(runner); }

int16_t CProjectWin::RunProgress(CProgressDlgBase& dialog) {
    return Runner() ? Runner()(dialog) : dialog.Execute();
}

CStringDyn CProjectWin::GetSelectedWord() {
    // The selection when there is one, else the word at the caret.
    return ActivePane().GetWordAtCaret();
}

bool CProjectWin::ExecuteCommand(uint16_t command) {
    if (m_busy)
        return false;
    m_busy = true;
    bool keepFocus = false;
    switch (command) {
    case 1203:
        // The window may be gone afterwards: nothing of it is touched.
        m_busy = false;
        (void)QuerySave(true);
        return true;
    case 1204: {
        const CStringDyn file = GetFileName();
        if (file.IsEmpty())
            (void)SaveAs();
        else
            (void)SaveTo(file);
        break;
    }
    case 1205:
        if (SaveAs())
            UpdateTitle();
        break;
    case 1207:
        if (!GetFileName().IsEmpty() && AskYesNoOn(this, kStrRevert, false))
            (void)RevertToSaved(GetFileName());
        break;
    case 1210:
    case 1211:
        (void)ExportPane(command == 1210 ? kTextSource : kTextTranslation);
        break;
    case 1221:
        if (!m_doc || m_doc->GetCount() <= 1 || AskYesNoOn(this, kStrImportOverwrites, true))
            (void)ImportSource();
        break;
    case 1301:
    case 1309: {
        CWait wait;
        int kind = 0;
        TDocSelection selection;
        if (!m_doc || !m_doc->CanUndo() || !m_doc->Undo(kind, selection)) {
            sv::Application::Beep();
            break;
        }
        CTextPane& pane = kind == kTextSource ? *m_sourcePane : *m_translationPane;
        pane.PutSelection(ToPane(selection));
        m_translationPane->RelayoutFrom(selection.start.sentence);
        m_sourcePane->RelayoutFrom(selection.start.sentence);
        m_sourcePane->ScheduleToolbarUpdate();
        m_commandPaneIsSource = kind == kTextSource;
        break;
    }
    case 1302:
    case 1306:
    case 5033: {
        CWait wait;
        ActivePane().Cut();
        break;
    }
    case 1303:
    case 1307:
    case 5005: {
        CWait wait;
        ActivePane().Copy();
        break;
    }
    case 1304:
    case 1308:
    case 5034: {
        CWait wait;
        if (sv::clipboard::PasteString().size() > kLongestPaste)
            ShowErrorOn(this, kStrClipboardTooLarge);
        else
            ActivePane().Paste();
        break;
    }
    case 1305: {
        CWait wait;
        ActivePane().DeleteSelection();
        break;
    }
    case 1311: {
        CWait wait;
        ActivePane().SelectAll();
        break;
    }
    case 1401:
    case 1402:
        keepFocus = true;
        if (TheApp())
            (void)TheApp()->ShowFindDialog(this, command == 1402);
        break;
    case 1403: {
        if (!m_doc)
            break;
        CGoToSentenceDlg dialog(this, m_currentSentence, m_doc->GetCount());
        if (dialog.Run() != sv::ret::kOk)
            break;
        CWait wait;
        const bool commandPaneIsSource = m_commandPaneIsSource;
        FocusActivePane();
        m_commandPaneIsSource = commandPaneIsSource;
        RepaintFrom(dialog.GetNumber());
        break;
    }
    case 1404:
    case 1408: {
        CWait wait;
        GoToSentence(command == 1404 ? -2 : 2);
        break;
    }
    case 1405:
        GoToSentence(-1);
        break;
    case 1406:
        GoToSentence(1);
        break;
    case 1407:
        GoToSentence(0);
        break;
    case 1501:
        FontDialog();
        break;
    case 1502:
        ParagraphDialog();
        break;
    case 1503:
    case 1504: {
        CWait wait;
        SetLiteralMark(command == 1503);
        break;
    }
    case 1601:
        RunTranslateDocument(false);
        break;
    case 1602:
        if (m_sourcePane->IsSelectionInOneSentence())
            TranslateCurrentSentence();
        else
            RunTranslateDocument(true);
        break;
    case 1606:
    case 1608:
    case 1617:
    case 1618:
        // The dictionary, debugger, inflection and interactive windows'
        // own; the program installs what opens them. The dictionary and
        // inflection windows open beside this one and keep the keyboard,
        // and so stay in front; the others are dialogs over it.
        keepFocus = command == 1606 || command == 1617;
        if (ToolCommandHandler())
            ToolCommandHandler()(*this, command);
        break;
    case 1604:
    case 1610:
        // Taken and left alone.
        break;
    case 1607:
        RunQaRegressionTest();
        break;
    case 1609:
        (void)WriteQaReport();
        break;
    case 1611:
        NewIsBetter();
        break;
    case 1612:
        AcceptAllTranslations();
        break;
    case 1613: {
        CWait wait;
        if (!m_doc)
            break;
        if (ActivePane().IsSelectionInOneSentence()) {
            GoToSentence(0);
            if (m_doc->GoTo(m_currentSentence) && m_doc->GetCurrent().m_state != kSentenceNoTranslate) {
                m_doc->ResetCurrentTranslation();
                ShowSentence(m_currentSentence);
            }
        } else if (AskYesNoOn(this, kStrUntranslateSentences, true)) {
            const TPaneSelection s = ActivePane().GetEffectiveSelection().Normalized();
            for (int32_t i = s.start.sentence; i <= s.end.sentence; ++i)
                if (m_doc->GoTo(i) && m_doc->GetCurrent().m_state != kSentenceNoTranslate)
                    m_doc->ResetCurrentTranslation();
            m_translationPane->ResetToStart();
        }
        m_doc->SetModified();
        break;
    }
    case 1619: {
        CWait wait;
        if (m_doc && AskYesNoOn(this, kStrUntranslateDocument, true)) {
            m_doc->ResetAllTranslations();
            RepaintPanes();
            m_doc->SetModified();
        }
        break;
    }
    case 1711:
        Say();
        break;
    case 4001:
    case 4002:
        if (RunPrintDialog())
            (void)PrintPane(command == 4001 ? 0 : 1);
        break;
    case 4003:
        if (RunPrintDialog())
            (void)PrintLineByLine();
        break;
    case 5024:
        m_commandPaneIsSource = !m_commandPaneIsSource;
        break;
    default:
        // The frame's commands: new, open, save all, multiple files,
        // clipboard translation and the rest.
        m_busy = false;
        return false;
    }
    if (!keepFocus)
        FocusActivePane();
    if (m_doc && m_doc->HasError())
        ReportDocumentError(*m_doc);
    m_busy = false;
    return true;
}

void CProjectWin::ParagraphDialog() {
    if (!m_doc)
        return;
    CTextPane& pane = CommandPane();
    TParaGeometry geometry;
    pane.GetParagraphFormat(geometry);
    CParagraphDlg dialog(this);
    dialog.SetGeometry(geometry);
    if (dialog.Run() != sv::ret::kOk)
        return;
    CWait wait;
    dialog.GetGeometry(geometry);
    pane.SetParagraphFormat(geometry);
    pane.GrabFocus();
    m_doc->SetModified();
    // Line breaks are the source's: the translation follows its sentences.
    if (dialog.RemoveLineBreaks() && &pane == m_sourcePane.get())
        pane.RemoveExtraLineBreaks();
}

void CProjectWin::SetFontDialogRunner(FontDialogRunner runner) { FontRunner() = std::move(runner); }

void CProjectWin::FontDialog() {
    if (!m_doc)
        return;
    CFontDlg dialog(this, CFontDlg::kResourceId, ActivePane().GetTextFont());
    CentreWindow(&dialog);
    const int16_t result = FontRunner() ? FontRunner()(dialog) : dialog.Execute();
    if (result != sv::ret::kOk)
        return;
    CWait wait;
    const CFontChoice& choice = dialog.GetFontChoice();
    CommandPane().SetTextFont(choice);
    if (TheApp() && TheApp()->GetMainFrame() && TheApp()->GetMainFrame()->GetToolBar())
        TheApp()->GetMainFrame()->GetToolBar()->ShowFont(choice.font);
    m_doc->SetModified();
}

CFontChoice CProjectWin::GetTextFont() {
    CFontChoice choice;
    choice.font = ActivePane().GetTextFont();
    return choice;
}

bool CProjectWin::SetTextFont(const CFontChoice& font) {
    if (!m_doc || !font.AnyChanged())
        return false;
    ActivePane().SetTextFont(font);
    return true;
}

void CProjectWin::SetLiteralMark(bool mark) {
    if (!m_doc)
        return;
    m_doc->SetModified();
    m_doc->ClearUndo();
    const TPaneSelection s = ActivePane().GetEffectiveSelection().Normalized();
    for (int32_t i = s.start.sentence; i <= s.end.sentence; ++i) {
        if (!m_doc->GoTo(i))
            continue;
        CSentence& sentence = m_doc->GetCurrent();
        if (mark && sentence.m_state != kSentenceNoTranslate) {
            // Not to be translated: the source stands as translation.
            sentence.m_state = kSentenceNoTranslate;
            sentence.ResetTranslation();
        } else if (!mark && sentence.m_state == kSentenceNoTranslate && !sentence.m_source.IsEmpty()) {
            sentence.m_state = kSentenceToTranslate;
            sentence.ResetTranslation();
        }
    }
    ShowSentence(s.start.sentence);
}

// Reports the error a document holds: a conversion error with the
// library's code, any other through the project-file messages.
static void ReportDocumentError(CVmProjectDoc& doc) {
    const uint16_t code = doc.TakeError();
    if (code == kDocErrConversion)
        ShowConversionError(int16_t(doc.TakeConversionError()));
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
        CWait wait;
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
    m_doc = std::move(doc);
    BindDocument();
    // The translator follows the options the document came with.
    if (CPairOptions* options = DocumentPairOptions(*m_doc); options && !m_translator.IsEmpty())
        options->ApplyFirst(m_translator);
    m_carriedFor = -1;
    m_currentSentence = 0;
    m_commandPaneIsSource = true;
    m_sourceHasFocus = true;
    m_sourcePane->GrabFocus();
    RepaintPanes();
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
    TakeDocument(std::move(doc));
    return true;
}

bool CProjectWin::ImportSource() {
    CProjectFileDlg dialog(this, CProjectFileDlg::EStyle::kOpen, ResText(kStrImportTitle));
    AddImportFilters(dialog);
    if (!dialog.Execute() || !m_doc)
        return false;
    uint16_t simplified = 0;
    auto doc = ReadDocument([&](CVmProjectDoc& d) {
        d.ImportDocument(dialog.GetPath());
        simplified = d.TakeSimplified();
    });
    if (!doc)
        return false;
    ShowSimplified(simplified, false);
    int32_t source = kDocDefaultSource, target = kDocDefaultTarget;
    m_doc->GetLanguages(source, target);
    doc->SetLanguages(source, target);
    doc->SetFileName(m_doc->GetFileName());
    doc->SetModified();
    m_formatCode = FormatCodeOfPath(Bytes(dialog.GetPath()));
    TakeDocument(std::move(doc));
    return true;
}

bool CProjectWin::ChooseExportFile(int kind, CStringDyn& path, CStringDyn& code) {
    CProjectFileDlg dialog(this, CProjectFileDlg::EStyle::kSave,
                           ResText(kind == kTextSource ? kStrSaveSourceTitle : kStrSaveTranslationTitle));
    std::string format = m_formatCode;
    if (format.empty() && m_doc)
        format = Bytes(m_doc->GetDocumentName()) == kNativeFormatCode ? kNativeFormatCode : "";
    AddExportFilters(dialog, format);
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
    {
        CWait wait;
        // The conversion writes the format the file's extension names.
        m_doc->ExportDocument(kind, path, CStringDyn());
    }
    if (m_doc->HasError())
        return false;
    ShowSimplified(m_doc->TakeSimplified(), true);
    return true;
}
