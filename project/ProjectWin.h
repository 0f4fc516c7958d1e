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
#include "project/ProjectFind.h"
#include "project/ProjectFormat.h"
#include "project/ProjectPanes.h"
#include "project/ProjectPrinting.h"
#include "project/ProjectQuality.h"
#include "project/ProjectSpeech.h"
#include "project/ProjectTranslation.h"
#include "project/Splitter.h"
#include "project/panes/TextPane.h"

// "Options for Project: %"

class CProgressDlgBase;
class CTranslateDocDlg;
class CProjectFileDlg;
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

    // Carries out a project command (ProjectCommands.cpp); false when
    // declined or while busy.
    bool ExecuteCommand(uint16_t command) override;
    // Asks whether to save a changed project; true when the window closed.
    [[nodiscard]] bool Close() override;
    // Asks to save a changed project (when `ask`), then closes the window.
    // False when the window stays: cancelled, the save failed or was not
    // chosen, or the interactive dialog is open.
    [[nodiscard]] virtual bool QuerySave(bool ask);
    CXlatorHandle GetTranslator() const override { return m_translator; }
    // The handle of the pane the commands act on: the window's translator
    // for the source pane, the second (reverse) one for the translation.
    const CXlatorHandle& CommandTranslator() const {
        return m_panes->CommandPaneIsSource() ? m_translator : m_translator2;
    }

    // ---- the document and its file ----
    CVmProjectDoc* Document() const { return m_doc.get(); }
    CStringDyn GetFileName() const;
    // A project file another copy of the program had open when this window
    // read it: Save saves it under another name (Save As), and the title
    // says so.
    bool IsReadOnly() const;
    // Saves under the project's name, or under a new one (SaveAs) when it
    // has none; false when none was chosen or the save failed (shown).
    [[nodiscard]] bool Save();
    // Saves under a new name from the chooser and shows it in the title;
    // false when none was chosen or the save failed (the failure is shown).
    [[nodiscard]] bool SaveAs();
    // Keeps the old document until the saved one has loaded; false (the
    // failure shown) when it could not be loaded.
    [[nodiscard]] bool RevertToSaved(const CStringDyn& name);
    // Import Source: the chosen file replaces the project only once it has
    // been read; false when cancelled or the import failed.
    [[nodiscard]] bool ImportSource();
    // Save Source As, Save Translation As: false when cancelled or nothing
    // was saved. A kept original that cannot take the translation (damaged,
    // or another document's) is said, with the offer to write it into the
    // original on disk (ExportIntoOriginal); paragraphs the original had no
    // place for are said with their number, sentences naming a place a
    // sentence before them names with theirs.
    [[nodiscard]] bool ExportPane(int kind);
    [[nodiscard]] bool ExportIntoOriginal(int kind, const CStringDyn& path);
    // Takes back the document's last change and shows it: the selection it
    // restored, in the pane it was made in; false when there was nothing to
    // take back.
    [[nodiscard]] bool Undo();
    // The document the project was made from (opened or imported), kept
    // as a full path with the project, so that every save over it says so,
    // in this session and later ones; empty for one made as a project or
    // read from a project file that does not name it.
    void SetSourceDocument(const CStringDyn& path);
    CStringDyn SourceDocument() const;
    // How a project without a name gets one (the Save As dialog, or a test).
    static void SetSaveAsChooser(SaveAsChooser chooser);
    // The counter of untitled projects (tests start it again).
    static void ResetUntitledCounter();

    // ---- the concerns, each a class of its own over the panes ----
    // The document, the panes, and the sentence and pane the commands
    // address: what the concerns work on.
    CProjectPanes& Panes() { return *m_panes; }
    // Translate Document, Sentences and Sentence.
    CProjectTranslation& Translation() { return *m_translation; }
    // The QA regression test, report, New Is Better and All Is Better.
    CProjectQa& Qa() { return *m_qa; }
    // Print Source, Translation and Line by Line.
    CProjectPrinting& Printing() { return *m_printing; }
    // Say.
    CProjectSpeech& Speech() { return *m_speech; }
    // The Format menu and the literal mark.
    CProjectFormat& Format() { return *m_format; }

    // ---- the window's own controls ----
    // Lays out the panes, bars and splitter; the splitter keeps its place
    // once the user has moved it.
    void Resize() override;
    // The project menu bar and accelerators while the window is active.
    void Activate() override;
    void Deactivate() override;
    CSplitter& Splitter() { return *m_splitter; }
    sv::ScrollBar& HScrollBar() { return *m_hBar; }
    sv::ScrollBar& SourceScrollBar() { return *m_sourceBar; }
    sv::ScrollBar& TranslationScrollBar() { return *m_translationBar; }
    void OnSplitterMoved(int32_t y);
    // While the interactive dialog is open the window does not close.
    void SetInteractiveOpen(bool open) { m_interactiveOpen = open; }

    // The commands that open tool windows over the current sentence or word
    // (Look Up Word, Debug, Look Up Inflection, Interactive) run in
    // libraries this window does not see; the program installs what runs
    // them. Without it the commands are taken and do nothing.
    using ToolCommand = std::function<void(CProjectWin& window, uint16_t command)>;
    static void SetToolCommand(ToolCommand handler);
    // The selection of the active pane, else the word at its caret (the
    // word the tool windows look up).
    CStringDyn GetSelectedWord();

    // The plain text of the untranslated sentences from the document's
    // start, about kAheadWords words: what Translate Document would do
    // first (its pool's engines look their words up ahead).
    std::vector<std::string> AheadTexts();

protected:
    // What the frame, the Options dialog, the Find dialog and the word scan
    // ask of a document window (CMdiWinBase, CDocWin, COptionsWindow,
    // CProjectDocPath): they reach these through those classes.
    int GetKind() const override { return kProjectKind; }
    // The project window's menu table (project/ProjectMenuRules.h) and the
    // state it asks: whether the document can undo and has a file name,
    // whether the active pane's selection is empty.
    std::span<const TMenuRule> MenuRules() const override;
    TMenuContext MenuContext() const override;
    sv::Size GetMinSize() const override;
    // The active pane's caret and selection in the document's terms; the
    // pane flag is the command-pane flag: 1 while the pane commands address
    // the source pane (F6 turns them to the other pane).
    void GetCaretPos(TDocPosition& position) override;
    void GetSelection(TDocSelection& selection, uint8_t& pane) override;
    void SetSelection(const TDocSelection& selection) override;
    CStringDyn GetSelectedText() override;
    void FocusText() override;
    // The word scan runs in the active pane.
    bool BeginWordScan(TWordScanState& state) override { return m_panes->ActivePane().BeginWordScan(state); }
    void RestartWordScan(TWordScanState& state) override { m_panes->ActivePane().RestartWordScan(state); }
    void ScanNextWord(TWordScanState& state) override { m_panes->ActivePane().ScanNextWord(state); }
    void ChangeScanWord(TWordScanState& state) override { m_panes->ActivePane().ChangeScanWord(state); }
    void ChangeAllScanWord(TWordScanState& state) override { m_panes->ActivePane().ChangeAllScanWord(state); }
    void EndWordScan(TWordScanState& state) override { m_panes->ActivePane().EndWordScan(state); }
    // Find and replace in the active pane (CProjectFind).
    bool SearchesText() const override { return true; }
    bool Find(TFindRequest& request, TFindResult& result) override { return m_find->Find(request, result); }
    // The number of replacements made: 0 when the text did not change.
    int32_t Replace(TFindRequest& request, TFindResult& result) override { return m_find->Replace(request, result); }
    // The font at the active pane's caret, and a font choice applied to its
    // selection (the tool bar's font controls).
    CFontChoice GetTextFont() override { return m_format->GetTextFont(); }
    bool SetTextFont(const CFontChoice& font) override { return m_format->SetTextFont(font); }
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
    void SetTranslator(const CXlatorHandle& translator) override;
    void SetModified() override;

private:
    void Arrange();
    void OnPaneFocus(CTextPane* pane);
    void OnPaneChanged(CTextPane* pane);
    void OnHScroll();
    void UpdateHScroll();
    // Saves under a name; false when the document reports an error (shown),
    // when another copy of the program has the file open (said), or when the
    // file was changed by another program since it was read and the user
    // keeps it.
    [[nodiscard]] bool SaveTo(const CStringDyn& name);
    void UpdateTitle();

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
    std::unique_ptr<CProjectPanes> m_panes;
    bool m_busy = false;
    bool m_interactiveOpen = false;
    int32_t m_splitY = 0;
    // The user has dragged the splitter: it keeps its place on a resize.
    bool m_splitterMoved = false;
    CStringDyn m_untitledName;

    bool ChooseExportFile(int kind, CStringDyn& path, CStringDyn& code);
    // A new document read by `read`; null (the error shown) when reading failed.
    std::unique_ptr<CVmProjectDoc> ReadDocument(const std::function<void(CVmProjectDoc&)>& read);
    // Puts a document in the window's place, as after construction.
    void TakeDocument(std::unique_ptr<CVmProjectDoc> doc);
    // Binds the document to the window's translator: its options are handed
    // to the translator, and its sentences are cut with the translator's
    // abbreviations.
    void BindDocument();
    std::unique_ptr<CProjectTranslation> m_translation;
    std::unique_ptr<CProjectQa> m_qa;
    std::unique_ptr<CProjectPrinting> m_printing;
    std::unique_ptr<CProjectFind> m_find;
    std::unique_ptr<CProjectSpeech> m_speech;
    std::unique_ptr<CProjectFormat> m_format;
};
