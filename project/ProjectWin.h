#pragma once
// The project window: a project's source text above its translation,
// sentence by sentence, in two text panes with a splitter between them, a
// vertical bar beside each pane that counts sentences and one horizontal bar
// that both panes share. The window owns its document and two translator
// handles: the second is turned to the reverse pair for the translation pane.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/DocWin.h"
#include "app/DocWinAccess.h"
#include "app/XlatorDocTranslator.h"
#include "app/XlatorHandle.h"
#include "core/SentencePairList.h"
#include "documents/VmProjectDoc.h"
#include "engine/EngineConvDoc.h"
#include "model/TranslationRecord.h"
#include "platform/sv/Controls.h"
#include "project/Splitter.h"
#include "project/panes/TextPane.h"

inline constexpr uint16_t kResProjectWin = 3000;
inline constexpr uint16_t kStrUntitled = 15274;
inline constexpr uint16_t kStrSaveChanged = 15275;
inline constexpr uint16_t kStrSaveAsTitle = 15262;
// "Options for Project: %"
inline constexpr uint16_t kStrProjectOptionsTitle = 15559;

class CProgressDlgBase;
class CQaTestDlg;
class CTranslateDocDlg;
class CProjectFileDlg;
class CFontDlg;
class CSpeechStatusDlg;
struct TFindRequest;
struct TFindResult;

class CProjectWin : public CDocWin, public CProjectDocPath {
public:
    // Chooses the name of a project that has none; false when cancelled.
    using SaveAsChooser = std::function<bool(CProjectWin&, CStringDyn&)>;

    // Takes the document.
    CProjectWin(sv::MdiWorkWindow* parent, uint16_t resourceId, const CXlatorHandle& translator,
                std::unique_ptr<CVmProjectDoc> doc);
    ~CProjectWin() override;

    void Resize() override;
    void Activate() override;
    void Deactivate() override;
    // Asks whether to save a changed project; true when the window closed.
    [[nodiscard]] bool Close() override;

    int GetKind() const override { return 2; }
    // The Save items and Print are on while a project window is active.
    void UpdateMenus() override;
    // The active pane's caret and selection in the document's terms; the
    // pane flag is the command-pane flag: 1 while the pane commands address
    // the source pane (F6 turns them to the other pane).
    void GetCaretPos(TDocPosition& position) override;
    void GetSelection(TDocSelection& selection, uint8_t& pane) override;
    void SetSelection(const TDocSelection& selection) override;
    // The word scan runs in the active pane.
    bool BeginWordScan(TWordScanState& state) override { return ActivePane().BeginWordScan(state); }
    void RestartWordScan(TWordScanState& state) override { ActivePane().RestartWordScan(state); }
    void ScanNextWord(TWordScanState& state) override { ActivePane().ScanNextWord(state); }
    void ChangeScanWord(TWordScanState& state) override { ActivePane().ChangeScanWord(state); }
    void ChangeAllScanWord(TWordScanState& state) override { ActivePane().ChangeAllScanWord(state); }
    void EndWordScan(TWordScanState& state) override { ActivePane().EndWordScan(state); }
    sv::Size GetMinSize() const override;
    CStringDyn GetSelectedText() override;
    void FocusText() override;
    // The project's options: a document set kept in the project file,
    // edited by the Options dialog and handed to the window's translator.
    bool HasOwnOptions() const override { return true; }
    CPairOptions GetOptions() const override;
    // The document keeps a copy of the set, bound to the window's translator.
    void SetOptions(const CPairOptions& options) override;
    CStringDyn GetOptionsTitle() const override;
    CStringDyn GetDocName() const override { return GetFileName(); }
    // The frame finds the window of a project file by it.
    CStringDyn GetDocPath() const override { return GetFileName(); }
    CStringDyn GetTranslatorTitle() const override { return GetFileName(); }
    bool HasTranslator() const override { return true; }
    CXlatorHandle GetTranslator() const override { return m_translator; }
    void SetTranslator(const CXlatorHandle& translator) override;
    void SetModified() override;

    // Asks to save a changed project (when `ask`), then closes the window.
    // False when the window stays: cancelled, the save failed or was not
    // chosen, or the interactive dialog is open.
    [[nodiscard]] virtual bool QuerySave(bool ask);

    void RepaintFrom(int32_t sentence);
    void ShowSentence(int32_t sentence);
    void GoToSentence(int step);
    void RepaintPanes();
    void FocusActivePane();
    CStringDyn GetFileName() const;
    void UpdateTitle();
    // Saves under a new name from the chooser; false when none was chosen
    // or the save failed (the failure is shown).
    [[nodiscard]] bool SaveAs();

    CTextPane& SourcePane() { return *m_sourcePane; }
    CTextPane& TranslationPane() { return *m_translationPane; }
    CTextPane& ActivePane() { return m_sourceHasFocus ? *m_sourcePane : *m_translationPane; }
    CSplitter& Splitter() { return *m_splitter; }
    sv::ScrollBar& HScrollBar() { return *m_hBar; }
    sv::ScrollBar& SourceScrollBar() { return *m_sourceBar; }
    sv::ScrollBar& TranslationScrollBar() { return *m_translationBar; }
    CVmProjectDoc* Document() const { return m_doc.get(); }
    int32_t CurrentSentence() const { return m_currentSentence; }
    void SetInteractiveOpen(bool open) { m_interactiveOpen = open; }
    void OnSplitterMoved(int32_t y);

    // How a project without a name gets one (the Save As dialog, or a test).
    static void SetSaveAsChooser(SaveAsChooser chooser);

    // The commands that open tool windows over the current sentence or word
    // (Look Up Word, Debug, Look Up Inflection, Interactive) run in
    // libraries this window does not see; the program installs what runs
    // them. Without it the commands are taken and do nothing.
    using ToolCommand = std::function<void(CProjectWin& window, uint16_t command)>;
    static void SetToolCommand(ToolCommand handler);
    // The current sentence as the engine's detailed interface takes it: its
    // source pairs and its details record. The project is not changed.
    void CurrentSentenceInput(CSentencePairList& pairs, CTranslationRecord& record);

    // ---- commands (ProjectCommands.cpp) ----
    // Carries out a project command; false when declined or while busy.
    bool ExecuteCommand(uint16_t command) override;
    CStringDyn GetSelectedWord();
    // The handle of the pane the commands act on: the window's translator
    // for the source pane, the second (reverse) one for the translation.
    const CXlatorHandle& CommandTranslator() const { return m_commandPaneIsSource ? m_translator : m_translator2; }
    // Keeps the old document until the saved one has loaded; false (the
    // failure shown) when it could not be loaded.
    [[nodiscard]] bool RevertToSaved(const CStringDyn& name);
    void SetLiteralMark(bool mark);
    // Import Source: the chosen file replaces the project only once it has
    // been read; false when cancelled or the import failed.
    [[nodiscard]] bool ImportSource();
    [[nodiscard]] bool ExportPane(int kind);
    // Format > Paragraph: the indents of the command pane's paragraphs.
    void ParagraphDialog();
    // Format > Font: the font of the command pane's selection.
    void FontDialog();
    // How the Font dialog runs (tests answer it); null runs it.
    using FontDialogRunner = std::function<int16_t(CFontDlg&)>;
    static void SetFontDialogRunner(FontDialogRunner runner);
    // The font at the active pane's caret, and a font choice applied to its
    // selection (the tool bar's font controls).
    CFontChoice GetTextFont() override;
    bool SetTextFont(const CFontChoice& font) override;
    // Say: speaks the command pane's selection (or the text from the
    // caret's sentence on) in the Speech Status dialog.
    void Say();
    // The work of the Speech Status dialog: speaks sentence by sentence,
    // showing each, and puts the panes' selections back afterwards.
    void SpeakSelection(CSpeechStatusDlg& dialog);
    CTextPane& CommandPane() { return m_commandPaneIsSource ? *m_sourcePane : *m_translationPane; }
    // How the modal progress dialogs run (tests drive their steps).
    using ProgressRunner = std::function<int16_t(CProgressDlgBase&)>;
    static void SetProgressRunner(ProgressRunner runner);
    static int16_t RunProgress(CProgressDlgBase& dialog);
    // The run-mode words DEVELOP and NOGLOBE (taken from the command line
    // when the application has one).
    static void SetRunModes(bool develop, bool noGlobe);
    // The DETAIL_ON and BELL_ON settings (from the configuration).
    static void SetTranslateSettings(bool keepDetails, bool bell);

    // ---- find and replace in the active pane (FindReplace.cpp) ----
    bool SearchesText() const override { return true; }
    bool Find(TFindRequest& request, TFindResult& result) override;
    // The number of replacements made: 0 when the text did not change.
    int32_t Replace(TFindRequest& request, TFindResult& result) override;

    // ---- translation (ProjectTranslate.cpp) ----
    // One step of a Translate Document run: the counting, then one sentence
    // per call; false when the run is over.
    bool TranslateDocument(CTranslateDocDlg& dialog);
    // Runs Translate Document (or Translate Sentences over the source
    // pane's selection) in its progress dialog.
    void RunTranslateDocument(bool selectionOnly);
    void TranslateCurrentSentence();
    void LoadSentence(int32_t index);
    void StoreTranslation(int32_t index);
    CSentencePairList BuildSourcePairs(bool fromTranslation);
    CStringDyn BuildTranslationText(const CSentencePairList& pairs, const CTranslationRecord& record);
    // Translates the loaded sentence into the working translation and
    // details. `byState`: a sentence in state 2 keeps its translation.
    // False when the engine reported a failure: the working translation is
    // then not to be stored.
    [[nodiscard]] bool TranslateLoaded(bool byState, bool keepDetails);
    const CStringDyn& WorkingTranslation() const { return m_translation; }
    // Sentences of the last run that the engine could not translate.
    int32_t LastRunFailures() const { return m_runFailures; }

    // ---- quality assurance (ProjectQa.cpp) ----
    bool RunQaTest(CQaTestDlg& dialog);
    void RunQaRegressionTest();
    // Writes qa.txt to the data folder and opens it with the desktop's
    // viewer; false (reported) when it cannot be written or opened.
    [[nodiscard]] bool WriteQaReport();
    void NewIsBetter();
    void AcceptAllTranslations();
    void ShowQaMark();
    // The path of the report file.
    static CStringDyn QaReportPath();
    // How a written report is shown (xdg-open with its name on disk; tests
    // replace it). Answers whether the viewer could be started.
    using ReportViewer = std::function<bool(const std::string& path)>;
    static void SetReportViewer(ReportViewer viewer);

    // ---- printing (ProjectPrint.cpp) ----
    // Chooses the PDF file the job goes to; false when cancelled.
    bool RunPrintDialog();
    [[nodiscard]] bool PrintPane(int kind);
    [[nodiscard]] bool PrintLineByLine();
    int32_t LastPrintedPages() const { return m_printedPages; }
    // The counter of untitled projects (tests start it again).
    static void ResetUntitledCounter();

private:
    friend class CProjectCommands;

    void Arrange();
    void OnPaneFocus(CTextPane* pane);
    void OnPaneChanged(CTextPane* pane);
    void OnHScroll();
    void UpdateHScroll();
    // Saves under a name; false when the document reports an error (shown).
    [[nodiscard]] bool SaveTo(const CStringDyn& name);

    std::unique_ptr<sv::ScrollBar> m_hBar;
    std::unique_ptr<sv::ScrollBar> m_translationBar;
    std::unique_ptr<CTextPane> m_translationPane;
    std::unique_ptr<CTextPane> m_sourcePane;
    std::unique_ptr<CSplitter> m_splitter;
    std::unique_ptr<sv::ScrollBar> m_sourceBar;
    CXlatorHandle m_translator;
    CXlatorHandle m_translator2;
    // The window's translator as the document asks it about abbreviations.
    CXlatorDocTranslator m_docTranslator{m_translator};
    std::unique_ptr<CVmProjectDoc> m_doc;
    bool m_commandPaneIsSource = true;
    bool m_sourceHasFocus = true;
    bool m_busy = false;
    bool m_interactiveOpen = false;
    int32_t m_currentSentence = 1;
    int32_t m_splitY = 0;
    // The user has dragged the splitter: it keeps its place on a resize.
    bool m_splitterMoved = false;
    CStringDyn m_untitledName;

    // Translation runs and the loaded sentence (the working strings).
    struct TRun;
    void FinishRun();
    [[nodiscard]] bool PrintJob(int kind);
    bool ChooseExportFile(int kind, CStringDyn& path, CStringDyn& code);
    // A new document read by `read`; null (the error shown) when reading failed.
    std::unique_ptr<CVmProjectDoc> ReadDocument(const std::function<void(CVmProjectDoc&)>& read);
    // Puts a document in the window's place, as after construction.
    void TakeDocument(std::unique_ptr<CVmProjectDoc> doc);
    // Binds the document to the window's translator: its options are handed
    // to the translator, and its sentences are cut with the translator's
    // abbreviations.
    void BindDocument();
    std::unique_ptr<TRun> m_run;
    bool m_selectionMode = false;
    int32_t m_loaded = -1;
    TMdfRecordCodes m_codes;
    CMdfTagList m_carried;
    int32_t m_carriedFor = -1;
    CStringDyn m_sourceText;
    CStringDyn m_translation;
    CStringDyn m_details;
    int32_t m_runFailures = 0;
    // The format of the file the project was imported from, "" when not known.
    std::string m_formatCode;
    // The PDF file of the next print job, as its name is on disk.
    std::string m_printPath;
    int32_t m_printedPages = 0;
};
