/*
 * Runs a find or replace cycle over one window: each step merges the dialog's controls into the
 * running request, has the window search or replace, and decides from the shared result what comes
 * next. A fresh request starts a new cycle; a failed search either ends it or offers to go on from
 * the other end up to where the cycle began. The anchors must be set before each search, and a
 * wrap needs the range saved from an earlier result.
 */
#include "project/FindReplace.h"

#include <algorithm>
#include <string>

#include "app/DocWin.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "platform/sv/Dialog.h"
#include "project/FindMessages.h"

namespace {

std::string Bytes(const CStringDyn& text) {
    return text.IsEmpty() ? std::string() : std::string(text.c_str(), text.Length());
}

} // namespace

// ---- the find cycle ----

void CFindCycle::SetTarget(CMdiWinBase* window) {
    // Only another window restarts the cycle, so a caller may set the target before each step
    // without losing its place.
    if (window != m_target) {
        m_target = window;
        OptionsChanged();
    }
}

void CFindCycle::OptionsChanged() {
    // ReadControls keeps the flags of m_request over those of m_controls, so these make the next
    // step start afresh.
    m_request.fresh = true;
    m_request.wrapping = false;
    m_controls.fresh = true;
}

void CFindCycle::ReadControls() {
    const bool fresh = m_request.fresh;
    const bool wrapping = m_request.wrapping;
    const TDocSelection scope = m_request.scope;
    // The copy overwrites the whole request, so the cycle's own state is set aside above and put
    // back below.
    m_request = m_controls;
    m_request.fresh = fresh;
    m_request.wrapping = wrapping;
    m_request.scope = scope;
    // The anchors follow from the flags. Over the whole text, a fresh search runs from
    // scope-behind to project-ahead, the next one from selection-ahead to project-ahead, and one
    // after a wrap from selection-ahead to scope-behind.
    if (m_request.selectionOnly) {
        m_request.fromAnchor = fresh ? kAnchorScopeBehind : kAnchorSelectionAhead;
        m_request.toAnchor = kAnchorScopeAhead;
    } else if (fresh) {
        m_request.fromAnchor = kAnchorScopeBehind;
        m_request.toAnchor = kAnchorProjectAhead;
    } else {
        m_request.fromAnchor = kAnchorSelectionAhead;
        m_request.toAnchor = wrapping ? kAnchorScopeBehind : kAnchorProjectAhead;
    }
}

bool CFindCycle::Search() { return m_target->Find(m_request, m_result); }

// Needs m_savedScope from an earlier TakeScope. The start is set by hand here, since ReadControls
// would begin at the selection; the next step does that, and the wrapping flag keeps its end at
// scope-behind.
void CFindCycle::StartWrap() {
    m_request.wrapping = true;
    m_wrapped = true;
    m_request.fromAnchor = kAnchorProjectBehind;
    m_request.toAnchor = kAnchorScopeBehind;
    m_request.scope = m_savedScope;
    m_request.fresh = false;
}

void CFindCycle::TakeScope() {
    m_savedScope = m_result.searched;
    m_request.scope = m_result.searched;
}

bool CFindCycle::MsgBoxContinue(bool find, int32_t n) {
    const std::string text = FillFindMessage(Bytes(ResText(FindContinueMessage(find, m_request.forward, n))),
                                             Bytes(m_result.scopeWord), Bytes(m_request.findText), n);
    sv::MessageBoxRequest box;
    box.kind = sv::BoxKind::kQuery;
    box.style = sv::mb::kYesNo | sv::mb::kDefYes;
    box.text = text;
    return sv::RunMessageBox(box) == sv::ret::kYes;
}

void CFindCycle::MsgBoxComplete(bool find, int32_t n) {
    const std::string text = FillFindMessage(
        Bytes(ResText(FindCompleteMessage(find, n))),
        Bytes(m_request.selectionOnly ? ResText(str::kTheSelection) : m_result.scopeText),
        Bytes(m_request.findText), n);
    ShowInfoText(CStringDyn(text.c_str()));
}

void CFindCycle::FindNext() {
    if (!m_target || m_controls.findText.IsEmpty())
        return;
    ReadControls();
    const bool fresh = m_request.fresh;
    const bool found = Search();
    if (fresh) {
        TakeScope();
        // A first search that began at the text's edge leaves nothing for a wrap to cover, so it
        // counts as wrapped and a failure ends the cycle without a question.
        m_wrapped = m_result.fromEdge;
    }
    if (found) {
        m_request.fresh = false;
    } else if (m_wrapped || m_request.selectionOnly) {
        // Finds are not counted: 0 marks a failure of the cycle's first search, 1 that of a later
        // one.
        MsgBoxComplete(true, fresh ? 0 : 1);
        m_request.fresh = true;
    } else if (MsgBoxContinue(true, fresh ? 0 : 1)) {
        StartWrap();
        const bool again = Search();
        TakeScope();
        if (!again) {
            MsgBoxComplete(true, 1);
            m_request.fresh = true;
        }
    }
}

void CFindCycle::ReplaceOne() {
    if (!m_target || m_controls.findText.IsEmpty())
        return;
    ReadControls();
    const bool fresh = m_request.fresh;
    // Only a selection that matches is replaced. With none, the first press just searches and the
    // count is 0; once the match is selected, the next press replaces it, makes the count 1 and
    // searches on.
    const bool matches = m_target->SelectionMatches(m_request);
    bool found = false;
    if (matches) {
        const int32_t r = m_target->Replace(m_request, m_result);
        TakeScope();
        if (fresh)
            m_replaceCount = r > 0 ? 1 : 0;
        else if (r > 0)
            ++m_replaceCount;
        // In a fresh cycle ReadControls chose scope-behind as the start; the search must go on
        // after the text just replaced instead.
        m_request.fromAnchor = kAnchorSelectionAhead;
        found = Search();
    } else {
        found = Search();
        if (fresh)
            m_replaceCount = 0;
    }
    TakeScope();
    if (fresh)
        m_wrapped = m_result.fromEdge;
    if (!found && (m_wrapped || m_request.selectionOnly)) {
        MsgBoxComplete(false, m_replaceCount);
        m_request.fresh = true;
        m_replaceCount = 0;
    } else if (!found) {
        if (MsgBoxContinue(false, m_replaceCount)) {
            StartWrap();
            if (!Search()) {
                MsgBoxComplete(true, 1);
                m_request.fresh = true;
                m_replaceCount = 0;
            }
        }
    } else if (m_request.wrapping &&
               (m_request.forward ? m_savedScope.start < m_result.match.start
                                  : m_result.match.end < m_savedScope.end)) {
        // Wrapped past where the cycle began.
        MsgBoxComplete(true, fresh ? 0 : 1);
        m_request.fresh = true;
        m_replaceCount = 0;
    }
    if (!m_request.fresh || found)
        m_request.fresh = false;
}

void CFindCycle::ReplaceAll() {
    if (!m_target || m_controls.findText.IsEmpty())
        return;
    ReadControls();
    int32_t count = 0;
    // Set by the first search: 1 if it began at the text's edge, 0 if not. When the selection
    // matches at once, a replacement comes before that search, so the loop below sets it.
    int fromEdge = -1; // unknown
    bool found = m_target->SelectionMatches(m_request);
    if (!found) {
        found = Search();
        fromEdge = m_result.fromEdge ? 1 : 0;
        TakeScope();
        m_request.fresh = false;
    }
    while (found) {
        count += m_target->Replace(m_request, m_result);
        TakeScope();
        m_request.fresh = false;
        ReadControls();
        found = Search();
        if (fromEdge < 0) {
            fromEdge = m_result.fromEdge ? 1 : 0;
            TakeScope();
        }
    }
    bool go = true;
    if (fromEdge == 0 && !m_request.selectionOnly) {
        go = MsgBoxContinue(false, count);
        if (go) {
            m_wrapped = true;
            m_request.wrapping = true;
            ReadControls();
            m_request.fromAnchor = kAnchorProjectBehind;
            m_request.toAnchor = kAnchorScopeBehind;
            m_request.scope = m_savedScope;
            m_request.fresh = false;
            found = Search();
            // Stops at the first match reaching beyond the range where the cycle began: forward,
            // with that range ending at 50, a match ending at 50 is still replaced and one ending
            // at 51 is not.
            while (found && (m_request.forward ? !(m_savedScope.end < m_result.match.end)
                                               : !(m_result.match.start < m_savedScope.start))) {
                count += m_target->Replace(m_request, m_result);
                m_savedScope = m_result.searched;
                m_request.scope = m_savedScope;
                m_request.fromAnchor = kAnchorSelectionAhead;
                m_request.toAnchor = kAnchorScopeBehind;
                found = Search();
            }
        }
    }
    if (go) {
        MsgBoxComplete(false, count);
        m_request.fresh = true;
    }
    m_replaceCount = count;
}
