#include "project/FindReplace.h"

#include <algorithm>
#include <string>

#include "app/DocWin.h"
#include "app/Messages.h"
#include "documents/MdfSentenceReader.h"
#include "platform/sv/Dialog.h"
#include "project/FindMessages.h"
#include "project/ProjectWin.h"

namespace {

constexpr uint16_t kStrSourceWord = 15436;
constexpr uint16_t kStrTranslationWord = 15437;
constexpr uint16_t kStrProjectSource = 15438;
constexpr uint16_t kStrProjectTranslation = 15439;
constexpr uint16_t kStrTheSelection = 15440;

std::string Bytes(const CStringDyn& text) {
    return text.IsEmpty() ? std::string() : std::string(text.c_str(), text.Length());
}

TDocSelection ToDocSel(const TPaneSelection& s) {
    TDocSelection d;
    d.start = {s.start.sentence, uint16_t(std::clamp<int32_t>(s.start.offset, 0, 0xFFFF)), s.start.placement};
    d.end = {s.end.sentence, uint16_t(std::clamp<int32_t>(s.end.offset, 0, 0xFFFF)), s.end.placement};
    return d;
}

TPaneSelection ToPaneSel(const TDocSelection& d) {
    TPaneSelection s;
    s.start = {d.start.sentence, d.start.offset, d.start.third};
    s.end = {d.end.sentence, d.end.offset, d.end.third};
    return s;
}

} // namespace

// ---- the window's side ----

bool CProjectWin::Find(TFindRequest& request, TFindResult& result) {
    result.found = false;
    if (!m_doc || m_doc->GetCount() == 0)
        return false;
    CTextPane& pane = ActivePane();
    const bool source = &pane == m_sourcePane.get();
    result.scopeWord = ResText(source ? kStrSourceWord : kStrTranslationWord);
    result.scopeText = ResText(request.selectionOnly ? kStrTheSelection
                                                     : (source ? kStrProjectSource : kStrProjectTranslation));
    // The project's first and last text positions.
    const int32_t last = m_doc->GetCount() - 1;
    CStringDyn lastText;
    // A sentence that cannot be had reads as empty text, which ends the search there.
    (void)m_doc->GetPaneText(pane.GetKind(), last, lastText);
    const TDocPosition first{0, 0, 2};
    const TDocPosition end{last, lastText.Length(), 2};
    const TDocSelection sel = ToDocSel(pane.GetSelection().Normalized());
    TDocSelection found = FindSearchRange(request, sel, first, end, result.fromEdge);
    result.searched = request.fresh ? sel : request.scope;
    unsigned options = 0;
    if (!request.matchCase)
        options |= kFindNoCase;
    if (request.wholeWords)
        options |= kFindWholeWord;
    if (!request.forward)
        options |= kFindBackward;
    result.found = m_doc->FindInRange(pane.GetKind(), found, EscapeMarkupChars(request.findText), options);
    if (result.found) {
        result.match = found;
        pane.SetSelectionAndRelayout(ToPaneSel(found), false, true);
        pane.NotifySelectionChanged();
    }
    // Back to the window's sentence, a sentence of the document.
    (void)m_doc->GoTo(m_currentSentence);
    return result.found;
}

int32_t CProjectWin::Replace(TFindRequest& request, TFindResult& result) {
    if (!m_doc)
        return 0;
    CTextPane& pane = ActivePane();
    const TPaneSelection copy = pane.GetSelection().Normalized();
    TPaneSelection tracked = request.fresh ? copy : ToPaneSel(request.scope);
    CStringDyn before;
    // The match's sentence was just read; an empty text only makes the replacement count 0.
    (void)m_doc->GetPaneText(pane.GetKind(), copy.start.sentence, before);
    TDocSelection sel = ToDocSel(copy);
    m_doc->ReplaceSelection(pane.GetKind(), sel, request.replaceText, request.forward);
    CStringDyn after;
    // As above.
    (void)m_doc->GetPaneText(pane.GetKind(), copy.start.sentence, after);
    // The scope keeps its end where it was in the text: a change before
    // that end in the same sentence moves it.
    const int32_t grown = int32_t(after.Length()) - int32_t(before.Length());
    if (tracked.end.sentence == copy.end.sentence && !(tracked.end < copy.end))
        tracked.end.offset = std::max<int32_t>(0, tracked.end.offset + grown);
    result.searched = ToDocSel(tracked);
    const TPaneSelection caret = ToPaneSel(sel);
    pane.SetSelectionAndRelayout(caret, true, true);
    // Back to the window's sentence, a sentence of the document.
    (void)m_doc->GoTo(m_currentSentence);
    if (m_doc->HasError() || Bytes(before) == Bytes(after))
        return 0;
    m_doc->SetModified();
    return 1;
}

// ---- the find cycle ----

void CFindCycle::SetTarget(CMdiWinBase* window) {
    if (window != m_target) {
        m_target = window;
        OptionsChanged();
    }
}

void CFindCycle::OptionsChanged() {
    m_request.fresh = true;
    m_request.wrapping = false;
    m_controls.fresh = true;
}

void CFindCycle::ReadControls() {
    const bool fresh = m_request.fresh;
    const bool wrapping = m_request.wrapping;
    const TDocSelection scope = m_request.scope;
    m_request = m_controls;
    m_request.fresh = fresh;
    m_request.wrapping = wrapping;
    m_request.scope = scope;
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
    const std::string text =
        FillFindMessage(Bytes(ResText(FindCompleteMessage(find, n))),
                        Bytes(m_request.selectionOnly ? ResText(kStrTheSelection) : m_result.scopeText),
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
        m_wrapped = m_result.fromEdge;
    }
    if (found) {
        m_request.fresh = false;
    } else if (m_wrapped || m_request.selectionOnly) {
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
    const bool matches = m_target->SelectionMatches(m_request);
    bool found = false;
    if (matches) {
        const int32_t r = m_target->Replace(m_request, m_result);
        TakeScope();
        if (fresh)
            m_replaceCount = r > 0 ? 1 : 0;
        else if (r > 0)
            ++m_replaceCount;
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
