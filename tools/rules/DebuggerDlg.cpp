/*
 * Steps through a translation in the engine and shows where it stands as a status text, a parse
 * tree and a details field. The constructor lays out the controls and starts the debug run, and
 * the destructor ends it. The step buttons go through Resume, which moves the engine on and then
 * calls Refresh to read its state again. The break point is kept outside the dialog, so the next
 * debugger starts with it. RunRuleDebugger ties this together and reports whether the run could
 * start.
 */
#include "tools/rules/DebuggerDlg.h"

#include <memory>

#include "app/CmdLine.h"
#include "app/CtrlSizer.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "core/AllocFault.h"
#include "core/OutputMessage.h"
#include "engine/EngineApi.h"
#include "platform/sv/Resource.h"
#include "tools/rules/OpenProcDlg.h"
#include "tools/rules/ParseTreeText.h"

namespace {

using A = CLayoutAttach;

// Six buttons, the status line, the details field, two scroll bars and the tree make 11. A control
// added in Arrange must be counted here too.
constexpr int kLayoutItems = 11;
constexpr int32_t kHorizontalRange = 256;
constexpr int32_t kPageSize = 16;
constexpr int32_t kDetailLines = 8;
// The characters of the engine's resume modes.
constexpr char kResumeStep = '2', kResumeRule = '3', kResumeFree = '4', kResumeRuleSet = '5';

// One runner shared by all debugger dialogs, created on first use. While it is empty, Break
// executes the break point dialog itself.
CDebuggerDlg::TBreakPointRunner& BreakPointRunner() {
    static CDebuggerDlg::TBreakPointRunner runner;
    return runner;
}

std::function<int16_t(CDebuggerDlg&)>& DebuggerRunner() {
    static std::function<int16_t(CDebuggerDlg&)> runner;
    return runner;
}

// Answers false when there is no application or no command line yet.
bool InHouseRun() {
    const CTransApp* app = TheApp();
    const CCmdLine* cmdLine = app != nullptr ? app->GetCmdLine() : nullptr;
    return cmdLine != nullptr && cmdLine->HasEntry(CCmdLine::kEntryInHouse);
}

// Works on a copy and changes only the name, so the size and other attributes of the control's
// font are kept.
sv::Font CourierFont(const sv::Font& base) {
    sv::Font font = base;
    font.SetName("Courier New");
    return font;
}

} // namespace

// Lives as long as the process. Callers get a reference and may write to it, as Break does.
CStr16& RememberedBreakPoint() {
    static CStr16 breakPoint;
    return breakPoint;
}

CDebuggerDlg::CDebuggerDlg(sv::Window* parent, uint16_t resourceId, const CXlatorHandle& translator,
                           const CSentencePairList& sourcePairs, const CTranslationRecord& record)
    : CModalDlgBase(parent, resourceId), m_step(this, ctl::debugger::kStep),
      m_next(this, ctl::debugger::kNext), m_go(this, ctl::debugger::kGo),
      m_break(this, ctl::debugger::kBreak), m_quit(this, ctl::debugger::kQuit),
      m_nextProc(this, ctl::debugger::kNextProc), m_vScroll(this, ctl::debugger::kVScroll, false),
      m_hScroll(this, ctl::debugger::kHScroll, true), m_details(this, ctl::debugger::kDetails),
      m_tree(this, ctl::debugger::kTree, &m_hScroll, &m_vScroll, &m_details),
      m_statusLine(this, ctl::debugger::kStatus), m_layout(this, kLayoutItems),
      m_translator(translator), m_inHouse(InHouseRun()) {
    // The fonts come before Arrange, which reads the tree's cell size to work out the heights.
    m_tree.SetFont(CourierFont(m_tree.GetFont()));
    m_details.SetFont(CourierFont(m_details.GetFont()));
    // Without a layout no handler is attached and no run is started. The status tells
    // RunRuleDebugger not to execute the dialog and Resize not to place anything.
    if (!Arrange()) {
        WarnLowMemory();
        m_status = kNoLayout;
        return;
    }
    m_step.SetClickHdl([this](sv::Window*) { Step(); });
    m_next.SetClickHdl([this](sv::Window*) { Next(); });
    m_go.SetClickHdl([this](sv::Window*) { Go(); });
    m_break.SetClickHdl([this](sv::Window*) { Break(); });
    m_quit.SetClickHdl([this](sv::Window*) { Quit(); });
    m_nextProc.SetClickHdl([this](sv::Window*) { NextProc(); });
    // A provisional range; Refresh replaces it with the number of nodes in the tree.
    m_vScroll.SetRange(0, 1);
    m_hScroll.SetRange(0, kHorizontalRange);
    for (sv::ScrollBar* bar : {&m_vScroll, &m_hScroll}) {
        bar->SetThumbPos(0);
        bar->SetPageSize(kPageSize);
        // The tree was given both bars when it was built, so a scroll needs nothing more than a
        // repaint.
        bar->SetScrollHdl([this](sv::Window*) { m_tree.Invalidate(); });
    }
    if (CEngineApi3* engine = m_translator.Engine()) {
        const int32_t session = m_translator.SessionId();
        // The sentence pairs are handed over before the debug run starts. A failed start only sets
        // the status: the dialog can still be shown, and RunRuleDebugger reports the error after
        // it has closed.
        m_translator.TranslateDetailed(sourcePairs, record, CNodeHandle());
        // The engine's error, read next, is what tells.
        (void)engine->StartDebugRun(session);
        if (engine->TakeError(session) != 0)
            m_status = kRunNotStarted;
    }
    m_translator.SetBreakPoint(StrDynFromStr16(RememberedBreakPoint()));
}

CDebuggerDlg::~CDebuggerDlg() {
    if (CEngineApi3* engine = m_translator.Engine())
        engine->EndDebugRun(m_translator.SessionId());
}

// Returns false if the layout failed while items were added or could not be arranged; the
// constructor then gives up.
bool CDebuggerDlg::Arrange() {
    sv::Window* const buttons[] = {&m_step, &m_next, &m_go, &m_break, &m_nextProc, &m_quit};
    for (sv::Window* b : buttons) {
        CCtrlSizer sizer(kSizeButton, kSizeButton);
        sizer.Measure(b);
        sizer.Apply();
    }
    const int32_t line = std::max<int32_t>(CCtrlSizer::LineHeight(), m_tree.CellSize().height);
    const int32_t bar = 16;
    m_vScroll.SetSizePixel({bar, 64});
    m_hScroll.SetSizePixel({64, bar});
    m_details.SetSizePixel({64, kDetailLines * line + 8});
    m_statusLine.SetSizePixel({64, 2 * line + 4});

    const A keep = A::Fixed(kAttachKeep, 0);
    // The attachments are given in the order left, right, top, bottom. A side set to keep hangs on
    // nothing and follows from the control's size.
    auto item = [this](sv::Window* w, const A& l, const A& r, const A& t, const A& b) {
        m_layout.AddItem(CLayoutItem(w, 0, l, r, t, b));
    };
    item(&m_step, A::Fixed(kAttachEdge, 4), keep, A::Fixed(kAttachEdge, 4), keep);
    sv::Window* previous = &m_step;
    // Starts at 1 because Step is already placed as the anchor. Each further button touches the
    // one before it and shares Step's top, so the array's order is the order on the screen.
    for (size_t i = 1; i < std::size(buttons); ++i) {
        item(buttons[i], A::FixedTo(kAttachAfter, previous, 0), keep, A::FixedTo(kAttachAlign, &m_step, 0), keep);
        previous = buttons[i];
    }
    // From here the layout builds upwards from the bottom edge: status line, details, horizontal
    // bar, and the tree in the space that is left.
    item(&m_statusLine, A::Fixed(kAttachEdge, 4), A::Fixed(kAttachEdge, 4), keep, A::Fixed(kAttachEdge, 4));
    item(&m_details, A::Fixed(kAttachEdge, 4), A::Fixed(kAttachEdge, 4), keep,
         A::FixedTo(kAttachAfter, &m_statusLine, 4));
    // Ends 4 + 16 = 20 above the details field, where the horizontal bar begins, so the vertical
    // bar stops level with the tree.
    item(&m_vScroll, keep, A::Fixed(kAttachEdge, 4), A::FixedTo(kAttachAfter, &m_step, 4),
         A::FixedTo(kAttachAfter, &m_details, 4 + bar));
    item(&m_hScroll, A::Fixed(kAttachEdge, 4), A::FixedTo(kAttachAfter, &m_vScroll, 0), keep,
         A::FixedTo(kAttachAfter, &m_details, 4));
    // Attached on all four sides, so the tree takes up the space gained when the dialog grows.
    item(&m_tree, A::Fixed(kAttachEdge, 4), A::FixedTo(kAttachAfter, &m_vScroll, 0),
         A::FixedTo(kAttachAfter, &m_step, 4), A::FixedTo(kAttachAfter, &m_hScroll, 0));
    if (m_layout.Failed())
        return false;
    m_layout.LinkItems();
    if (!m_layout.Arrange())
        return false;
    // The minimum size is kept in the layout and read from there.
    (void)m_layout.ComputeMinSize();
    return true;
}

void CDebuggerDlg::Resize() {
    if (m_status != kNoLayout)
        m_layout.Place();
}

// The layout's minimum covers only the inner area, so the frame is added. With an outer size of
// 620 x 460, an inner size of 600 x 420 and a minimum of 400 x 300, the result is 420 x 340.
sv::Size CDebuggerDlg::GetMinSize() const {
    const sv::Size minimum = m_layout.GetMinSize();
    const sv::Size outer = GetSizePixel();
    const sv::Size inner = GetOutputSizePixel();
    return {minimum.width + outer.width - inner.width, minimum.height + outer.height - inner.height};
}

// The constructor does not call Refresh, so activation is what first fills the status line and the
// tree.
void CDebuggerDlg::Activate() { Refresh(); }

// Any id not listed gives the Quit button.
sv::PushButton& CDebuggerDlg::Button(uint16_t id) {
    switch (id) {
    case ctl::debugger::kStep:
        return m_step;
    case ctl::debugger::kNext:
        return m_next;
    case ctl::debugger::kGo:
        return m_go;
    case ctl::debugger::kBreak:
        return m_break;
    case ctl::debugger::kNextProc:
        return m_nextProc;
    default: return m_quit;
    }
}

void CDebuggerDlg::SetStatus(const sv::String& text) { m_statusLine.SetText(text); }

// Without an engine only the status line changes, and the tree keeps what it showed before.
void CDebuggerDlg::Refresh() {
    CEngineApi3* engine = m_translator.Engine();
    if (engine == nullptr) {
        SetStatus(sv::ResString(str::kBadContext));
    } else {
        const int32_t session = m_translator.SessionId();
        SetStatus(StrDynToString(StrDynFromStr16(engine->DebugStatusText(session))));
        const CNodeHandle tree = engine->DebugTree(session);
        m_tree.SetTree(tree);
        m_vScroll.SetRange(0, ParseTreeNodeCount(tree));
        // Both paths are resolved in the tree just fetched and set after SetTree, so that the
        // current node and the mark belong to the tree on display.
        m_tree.SetCurrent(tree.Resolve(engine->DebugNodePath(session)));
        m_tree.SetMark(tree.Resolve(engine->DebugOperandPath(session)));
    }
    RestoreDetailsSelection();
}

// The selection must be saved before the engine moves on, because Refresh ends by looking for the
// saved text in the details field.
void CDebuggerDlg::Resume(char mode) {
    SaveDetailsSelection();
    if (CEngineApi3* engine = m_translator.Engine())
        // Refresh shows where the run stands, whatever the step answered.
        (void)engine->Resume(m_translator.SessionId(), mode);
    Refresh();
}

void CDebuggerDlg::Step() { Resume(kResumeStep); }
void CDebuggerDlg::Next() { Resume(kResumeRule); }
void CDebuggerDlg::NextProc() { Resume(kResumeRuleSet); }
void CDebuggerDlg::Go() { Resume(kResumeFree); }
// Only closes the dialog; the debug run ends in the destructor.
void CDebuggerDlg::Quit() { EndDialog(1); }

void CDebuggerDlg::SetBreakPointRunner(TBreakPointRunner runner) { BreakPointRunner() = std::move(runner); }

void CDebuggerDlg::Break() {
    SaveDetailsSelection();
    Refresh();
    // This form of new can give null, which is reported to the user and leaves the break point as
    // it was.
    std::unique_ptr<COpenProcDlg> dialog(new (qzfault::kMayFail)
                                             COpenProcDlg(this, dlg::kOpenProcedure, m_translator));
    if (!dialog) {
        ShowErrorOn(this, str::kNoBreakPointDialog);
        return;
    }
    CentreWindow(dialog.get());
    const int16_t result = BreakPointRunner() ? BreakPointRunner()(*dialog) : dialog->Execute();
    // The remembered break point is the one the run now has: OK set the
    // chosen rule set, Clear took it away at once, and Cancel after choosing
    // another rule set left the previous one in place.
    if (CEngineApi3* engine = m_translator.Engine())
        RememberedBreakPoint() = engine->BreakPoint(m_translator.SessionId());
    else if (result == COpenProcDlg::kChosen)
        RememberedBreakPoint() = dialog->BreakPoint();
}

void CDebuggerDlg::SaveDetailsSelection() {
    m_savedSelection = m_details.GetSelection();
    m_savedText = m_details.GetSelected();
}

// Works only for in-house runs and looks for the saved text, not its old position. In "NP VP NP" a
// saved "VP" is found at 3 and selected from 3 to 5; a saved "NP" gives the first one, at 0. If
// the text is gone, nothing is selected.
void CDebuggerDlg::RestoreDetailsSelection() {
    if (!m_inHouse || m_savedText.empty())
        return;
    const sv::String text = m_details.GetText();
    const size_t at = text.find(m_savedText);
    if (at == sv::String::npos)
        return;
    const sv::Selection found{int32_t(at), int32_t(at + m_savedText.size())};
    m_details.GrabFocus();
    m_details.SetUpdateMode(false);
    m_details.SetSelection(found);
    // Replacing the text with itself leaves the content as it was. The modified flag is cleared
    // afterwards, and the selection is set again in case the replacement moved it.
    m_details.ReplaceSelection(m_savedText);
    m_details.SetUpdateMode(true);
    m_details.ClearModified();
    m_details.SetSelection(found);
}

void SetDebuggerRunner(std::function<int16_t(CDebuggerDlg&)> runner) { DebuggerRunner() = std::move(runner); }

// Returns how the start went, not how the dialog was closed. The inner block destroys the dialog,
// and so ends the debug run, before the error appears on the parent. For kNoLayout no second
// message is needed, since the constructor has already warned.
int16_t RunRuleDebugger(sv::Window* parent, const CXlatorHandle& translator,
                        const CSentencePairList& sourcePairs, const CTranslationRecord& record) {
    int16_t status = CDebuggerDlg::kReady;
    {
        CDebuggerDlg dialog(parent, dlg::kDebugger, translator, sourcePairs, record);
        status = dialog.Status();
        if (status != CDebuggerDlg::kNoLayout)
            // The dialog's answer is only how it was closed.
            (void)(DebuggerRunner() ? DebuggerRunner()(dialog) : dialog.Execute());
    }
    if (status == CDebuggerDlg::kRunNotStarted) ShowErrorOn(parent, str::kCannotStartTranslation);
    return status;
}
