#pragma once
// The rule debugger: a sentence translated step by step. The engine builds
// the sentence's parse tree and a rule run that stands suspended before its
// first instruction; the buttons resume it for one instruction, to the end
// of the current rule, to the end of the current rule set, or freely to the
// break point (a rule set name). The dialog shows the run's status line, its
// parse tree with the current and the addressed node, and the attributes of
// a node picked in the tree. The run works on a session of its own: nothing
// of it goes back to the caller's translator or project.

#include <cstdint>
#include <functional>

#include "app/DlgLayout.h"
#include "app/ModalDlgBase.h"
#include "app/XlatorHandle.h"
#include "core/SentencePairList.h"
#include "core/Str16.h"
#include "model/TranslationRecord.h"
#include "platform/sv/Controls.h"
#include "platform/sv/MultiLineEdit.h"
#include "tools/rules/ParseTreeView.h"

class COpenProcDlg;

// The break point chosen last in the Set Break Point dialog, for the whole
// program: each new debugger gives it to its run.
CStr16& RememberedBreakPoint();

class CDebuggerDlg : public CModalDlgBase {
public:
    // The status word.
    enum : int16_t { kReady = 0, kNoLayout = 1, kRunNotStarted = 5 };
    // How the Set Break Point dialog is run (tests answer it themselves).
    using TBreakPointRunner = std::function<int16_t(COpenProcDlg&)>;

    // Takes a copy of the translator: the run has a session of its own.
    CDebuggerDlg(sv::Window* parent, uint16_t resourceId, const CXlatorHandle& translator,
                 const CSentencePairList& sourcePairs, const CTranslationRecord& record);
    ~CDebuggerDlg() override;

    int16_t Status() const { return m_status; }
    // Shows the run as it stands now.
    void Refresh();
    void Activate() override;
    void Resize() override;
    // The layout's minimum size plus the window's frame.
    sv::Size GetMinSize() const;

    // The buttons.
    void Step();
    void Next();
    void NextProc();
    void Go();
    void Break();
    void Quit();

    // The node details' selection and selected text are kept across a
    // rewrite of the details in the in-house run mode.
    void SaveDetailsSelection();
    void RestoreDetailsSelection();
    // Whether the in-house run mode is on (from the command line).
    void SetInHouse(bool on) { m_inHouse = on; }

    static void SetBreakPointRunner(TBreakPointRunner runner);

    const CXlatorHandle& Translator() const { return m_translator; }
    CParseTreeView& TreeView() { return m_tree; }
    sv::MultiLineEdit& Details() { return m_details; }
    sv::FixedText& StatusLine() { return m_statusLine; }
    sv::ScrollBar& VerticalBar() { return m_vScroll; }
    sv::ScrollBar& HorizontalBar() { return m_hScroll; }
    sv::PushButton& Button(uint16_t id);

private:
    [[nodiscard]] bool Arrange();
    void Resume(char mode);
    void SetStatus(const sv::String& text);

    sv::PushButton m_step;
    sv::PushButton m_next;
    sv::PushButton m_go;
    sv::PushButton m_break;
    sv::PushButton m_quit;
    sv::PushButton m_nextProc;
    sv::ScrollBar m_vScroll;
    sv::ScrollBar m_hScroll;
    sv::MultiLineEdit m_details;
    CParseTreeView m_tree;
    sv::FixedText m_statusLine;
    sv::Selection m_savedSelection;
    sv::String m_savedText;
    CDlgLayout m_layout;
    CXlatorHandle m_translator;
    int16_t m_status = kReady;
    bool m_inHouse = false;
};

// The Debug command: runs the debugger over the sentence and shows
// "Could not start translation process." when the run could not start.
// The caller's translator, pairs and record stay as they were. Answers the
// dialog's status word.
int16_t RunRuleDebugger(sv::Window* parent, const CXlatorHandle& translator,
                        const CSentencePairList& sourcePairs, const CTranslationRecord& record);
// How RunRuleDebugger runs the dialog (tests answer it themselves).
void SetDebuggerRunner(std::function<int16_t(CDebuggerDlg&)> runner);
