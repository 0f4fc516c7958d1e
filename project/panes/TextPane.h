#pragma once
// One text pane of a project window: the source pane (kind 0) or the
// translation pane (kind 1). The pane turns the window's events (paint,
// mouse, keys, focus, scroll bars, timers) into calls on its renderer, which
// lays out, paints and keeps the selection, and on the project document,
// which makes every change of text and records the undo steps.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/FontChoice.h"
#include "core/StringDyn.h"
#include "documents/VmProjectDoc.h"
#include "platform/sv/Application.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Window.h"
#include "project/panes/DocRenderer.h"
#include "project/panes/PaneSelection.h"
#include "project/panes/ProjectPaneText.h"
#include "project/panes/WindowDevice.h"
#include "project/panes/WordScan.h"

class CXlatorHandle;

// The message of Return in the translation pane.
// Edit kinds of a fast repaint.
enum : int { kEditReturn = 0, kEditBackspace = 1, kEditDelete = 2, kEditTab = 3, kEditChar = 4 };

class CTextPane : public sv::Control {
public:
    static constexpr uint32_t kTimerMs = 600;
    // The vertical bar counts sentences on this scale.
    static constexpr int32_t kThumbRange = 1000;

    CTextPane(sv::Window* parent, uint16_t resourceId, CXlatorHandle* translator, CVmProjectDoc* doc,
              int kind);
    ~CTextPane() override;

    int GetKind() const { return m_kind; }
    CVmProjectDoc* GetDocument() const { return m_doc; }
    void SetDocument(CVmProjectDoc* doc);
    // While suspended the pane neither lays out nor draws: the screen keeps
    // what it drew last (the document may change underneath meanwhile).
    void SuspendPainting(bool on) {
        m_renderer->m_paintSuspended = on;
        HoldPaint(on);
    }
    void SetPartner(CTextPane* partner) { m_partner = partner; }
    void SetSelectionLink(std::function<void(CTextPane*)> link) { m_link = std::move(link); }
    // Called when the pane receives the focus.
    void SetFocusLink(std::function<void(CTextPane*)> link) { m_focusLink = std::move(link); }
    // Called when the tool bar's font should follow the pane: the face,
    // size and style at the selection, a moment after it moved.
    void SetFontLink(std::function<void(const sv::Font&)> link) { m_fontLink = std::move(link); }
    void SetScrollBar(sv::ScrollBar* bar);

    TPaneSelection GetSelection() const { return m_renderer->Selection(); }
    void CopySelection(TPaneSelection& out) const { out = GetSelection(); }
    void SetSelection(const TPaneSelection& s) { m_renderer->SetSelectionRaw(s); }
    void PutSelection(const TPaneSelection& s) { m_renderer->SetSelectionRaw(s); }
    bool HasSelection() const { return !GetSelection().IsEmpty(); }
    TPaneSelection GetEffectiveSelection();
    // The project's first and last text positions in this pane: the first
    // sentence's own start and the last sentence's own end, past the head
    // record and the blanks and codes around the text.
    TDocSelection GetDocumentRange();
    bool IsSelectionInOneSentence();
    CStringDyn GetSelectedText();
    // The selected text when there is a selection, else the word at the
    // caret; without blanks at either end.
    CStringDyn GetWordAtCaret();
    void CollapseSelection();
    void CollapseBothSelections();
    void SelectSentence(int32_t sentence);
    int32_t GoToSentence(int step);
    void SetSelectionAndRelayout(const TPaneSelection& selection, bool fromPrevious, bool mayScroll);
    void ResetToStart();
    void RelayoutFrom(int32_t sentence);
    void RepaintSentence(int32_t sentence) { m_renderer->RepaintSentence(sentence); }
    void AlignWith(CTextPane& other);
    void ConfigureHScroll(sv::ScrollBar* bar);
    void SyncHScrollThumb(sv::ScrollBar* bar);
    void OnHScroll(sv::ScrollBar* bar);
    void OnVScroll(sv::ScrollBar* bar);
    void UpdateVScrollThumb();
    int32_t PosToThumb(const TDocPos& pos) const;
    TDocPos ThumbToPos(int32_t thumb) const;
    void ScheduleToolbarUpdate();
    // Shows a layout shortage or a document error; true when it showed one.
    [[nodiscard]] bool ReportErrors();
    void NotifySelectionChanged();
    void FlushRepaint();

    // Editing (the project window's commands).
    void Copy();
    void Cut();
    void DeleteSelection();
    void Paste();
    void SelectAll();
    static CStringDyn UnescapeMarkup(const CStringDyn& text);

    // Paragraph format (TextPaneFormat.cpp). The geometry in force at the
    // selection start, in tenths of an inch.
    void GetParagraphFormat(TParaGeometry& tenths);
    // Gives the paragraphs of the selection the indents of the geometry
    // (tenths of an inch); the selection stays.
    void SetParagraphFormat(const TParaGeometry& tenths);
    // Joins the lines of the selection's paragraphs into one paragraph; an
    // empty selection stands for the lines from the caret up to the next
    // empty line. Source pane only.
    void RemoveExtraLineBreaks();
    // The font in force at the selection start.
    sv::Font GetTextFont();
    // Sets the parts of the font that the choice marks as changed on the
    // selected text (at an empty selection, on what is typed there); the
    // text after the selection keeps its look.
    void SetTextFont(const CFontChoice& choice);

    // The word scan: finds the next word that the translator's dictionaries
    // do not hold, from where the scan began through the end of the
    // document and once round from its start (or through the selection the
    // scan began with), and replaces it once or everywhere in the case
    // pattern of each occurrence. Each operation but Begin leaves a copy of
    // the record in the pane.
    bool BeginWordScan(TWordScanState& state);
    void RestartWordScan(TWordScanState& state);
    void ScanNextWord(TWordScanState& state);
    void ChangeScanWord(TWordScanState& state);
    void ChangeAllScanWord(TWordScanState& state);
    void EndWordScan(TWordScanState& state) { RestartWordScan(state); }
    // Where the scan began and the word it found last (for tests).
    const TPaneSelection& ScanStart() const { return m_scanStart; }
    const TPaneSelection& ScanPosition() const { return m_scanPos; }
    bool ScanWrapped() const { return m_scanWrapped; }

    // The timers: tests call Timeout() on them to stand for the time passing.
    sv::Timer& RepaintTimer() { return m_repaintTimer; }
    sv::Timer& ToolbarTimer() { return m_toolbarTimer; }
    // Repeats the scroll of a drag above or below the text while it runs.
    sv::Timer& AutoScrollTimer() { return m_autoScrollTimer; }
    CDocRenderer& Renderer() { return *m_renderer; }
    int32_t LastThumb() const { return m_lastThumb; }
    // How many times the tool-bar timer fired (what the tool bar would show).
    int32_t ToolbarUpdates() const { return m_toolbarUpdates; }

    void Paint(const sv::Rectangle& rect) override;
    void Resize() override;
    void MouseButtonDown(const sv::MouseEvent& event) override;
    void MouseButtonUp(const sv::MouseEvent& event) override;
    void MouseMove(const sv::MouseEvent& event) override;
    void KeyInput(const sv::KeyEvent& event) override;
    void GetFocus() override;
    void LoseFocus() override;

private:
    TDocSelection ToDoc(const TPaneSelection& s) const;
    TPaneSelection FromDoc(const TDocSelection& s) const;
    // Moves the selection's ends past the head record and leading codes.
    void SkipLeading();
    void PaintText(const sv::Rectangle& rect);
    bool CaretKey(const sv::KeyEvent& event);
    // `typed` is the character a key typed, in the program's form.
    void Edit(int mode, std::string_view typed = {});
    void CycleAccent();
    void AfterEdit(int32_t fromSentence, const TDocSelection& result, int mode, bool wasEmpty);
    void OnAutoScroll();
    void OnToolbarTimer();
    int32_t LastSentence() const;
    // The end of the document: after the last sentence's text (before a
    // line break that ends it), where text typed at the end goes.
    TDocPos DocumentEnd() const;
    void ResetWordScan();
    // Replaces the word of the range by the record's replacement in the
    // word's case; the range becomes the inserted text and the scan start
    // follows the change.
    void ReplaceScanWord(TWordScanState& state, TScanRange& range);
    void ShowScanSelection(const TPaneSelection& s);

    sv::Timer m_repaintTimer;
    sv::Timer m_toolbarTimer;
    sv::Timer m_autoScrollTimer;
    CXlatorHandle* m_translator;
    CProjectPaneText m_text;
    CWindowDevice m_device;
    std::unique_ptr<CDocRenderer> m_renderer;
    CTextPane* m_partner = nullptr;
    bool m_partnerDirty = false;
    std::function<void(CTextPane*)> m_link;
    std::function<void(CTextPane*)> m_focusLink;
    std::function<void(const sv::Font&)> m_fontLink;
    bool m_toolbarPending = true;
    CVmProjectDoc* m_doc;
    int m_kind;
    sv::ScrollBar* m_vBar = nullptr;
    int32_t m_lastThumb = -1;
    bool m_selecting = false;
    int m_autoScrollDirection = 0;
    int32_t m_toolbarUpdates = 0;

    // The word scan.
    bool m_scanWrapped = false;
    bool m_scanRange = false;
    TWordScanState m_scanState;
    TPaneSelection m_scanStart;
    TPaneSelection m_scanPos;
    bool m_scanFinishedAtEnd = false;
    bool m_scanRestartPending = false;
};
