#pragma once
// The project window: a project's source text above its translation,
// sentence by sentence, in two text panes with a splitter between them, a
// vertical bar beside each pane that counts sentences and one horizontal bar
// that both panes share. The window owns its document and two translator
// handles: the second is turned to the reverse pair for the translation pane.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/DocWin.h"
#include "app/DocWinAccess.h"
#include "app/XlatorHandle.h"
#include "docs/VmProjectDoc.h"
#include "platform/sv/Controls.h"
#include "project/Splitter.h"
#include "project/panes/TextPane.h"

inline constexpr uint16_t kResProjectWin = 3000;
inline constexpr uint16_t kStrUntitled = 15274;
inline constexpr uint16_t kStrSaveChanged = 15275;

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
    bool Close() override;

    int GetKind() const override { return 2; }
    // The Save items and Print are on while a project window is active.
    void UpdateMenus() override;
    // The active pane's caret and selection in the document's terms; the
    // pane flag is 1 for the source pane.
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
    bool HasOwnOptions() const override { return true; }
    CStringDyn GetOptionsTitle() override;
    CStringDyn GetDocName() override { return GetFileName(); }
    // The frame finds the window of a project file by it.
    CStringDyn GetDocPath() const override { return GetFileName(); }
    CStringDyn GetTranslatorTitle() override { return GetFileName(); }
    bool HasTranslator() const override { return true; }
    CXlatorHandle GetTranslator() override { return m_translator; }
    void SetTranslator(const CXlatorHandle& translator) override;

    // Asks to save a changed project (when `ask`), then closes the window.
    // False when the window stays: cancelled, the save failed or was not
    // chosen, or the interactive dialog is open.
    virtual bool QuerySave(bool ask);

    void RepaintFrom(int32_t sentence);
    void ShowSentence(int32_t sentence);
    void GoToSentence(int step);
    void RepaintPanes();
    void FocusActivePane();
    CStringDyn GetFileName() const;
    void UpdateTitle();
    // Saves under a new name from the chooser; false when none was chosen
    // or the save failed (the failure is shown).
    bool SaveAs();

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
    // The counter of untitled projects (tests start it again).
    static void ResetUntitledCounter();

private:
    void Arrange();
    void OnPaneFocus(CTextPane* pane);
    void OnPaneChanged(CTextPane* pane);
    void OnHScroll();
    void UpdateHScroll();
    // Saves under a name; false when the document reports an error (shown).
    bool SaveTo(const CStringDyn& name);

    std::unique_ptr<sv::ScrollBar> m_hBar;
    std::unique_ptr<sv::ScrollBar> m_translationBar;
    std::unique_ptr<CTextPane> m_translationPane;
    std::unique_ptr<CTextPane> m_sourcePane;
    std::unique_ptr<CSplitter> m_splitter;
    std::unique_ptr<sv::ScrollBar> m_sourceBar;
    CXlatorHandle m_translator;
    CXlatorHandle m_translator2;
    std::unique_ptr<CVmProjectDoc> m_doc;
    bool m_commandPaneIsSource = true;
    bool m_sourceHasFocus = true;
    bool m_busy = false;
    bool m_interactiveOpen = false;
    int32_t m_currentSentence = 1;
    int32_t m_splitY = 0;
    CStringDyn m_untitledName;
};
