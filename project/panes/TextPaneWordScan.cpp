// The word scan of a text pane: the operations the Word Scan dialog drives
// through the project window.

#include <algorithm>

#include "app/XlatorHandle.h"
#include "project/panes/TextPane.h"

namespace {

bool SameSelection(const TPaneSelection& a, const TPaneSelection& b) { return a.start == b.start && a.end == b.end; }

// Where a position goes when the text [from, oldEnd) of one sentence was
// replaced by the text from `from` to `newEnd` (which may lie in a later
// sentence when the replacement cut the sentence).
TDocPos Shifted(TDocPos p, const TDocPos& from, const TDocPos& oldEnd, const TDocPos& newEnd) {
    if (p.sentence < from.sentence || (p.sentence == from.sentence && p.offset <= from.offset))
        return p;
    if (p.sentence == from.sentence) {
        if (p.offset < oldEnd.offset)
            return TDocPos{from.sentence, from.offset, p.placement};
        return TDocPos{newEnd.sentence, newEnd.offset + (p.offset - oldEnd.offset), p.placement};
    }
    p.sentence += newEnd.sentence - from.sentence;
    return p;
}

} // namespace

void CTextPane::ResetWordScan() {
    m_scanWrapped = false;
    m_scanRange = false;
    m_scanFinishedAtEnd = false;
    m_scanRestartPending = false;
    m_scanStart = TPaneSelection{};
    m_scanPos = TPaneSelection{};
}

bool CTextPane::BeginWordScan(TWordScanState& state) {
    const TPaneSelection now = GetSelection();
    if (state.status == kScanRangeEnd && !(now.start.SameChar(m_scanPos.start) && now.end.SameChar(m_scanPos.end))) {
        // The user moved the selection after a selection scan ended: the
        // next word is looked for from the new selection.
        m_scanStart.end = m_scanStart.start;
        if (!m_scanFinishedAtEnd)
            m_scanPos = now;
        ShowScanSelection(m_scanPos);
    }
    m_scanState.status = kScanComplete;
    m_scanState.ignoreList = state.ignoreList;
    m_scanState.translator = m_translator;
    state = m_scanState;
    return true;
}

void CTextPane::RestartWordScan(TWordScanState& state) {
    ResetWordScan();
    m_scanState = state;
    m_scanRestartPending = true;
}

void CTextPane::ShowScanSelection(const TPaneSelection& s) {
    m_renderer->SetSelectionRaw(s);
    m_renderer->SetSelection(s.start, s.end);
    UpdateVScrollThumb();
    NotifySelectionChanged();
}

void CTextPane::ScanNextWord(TWordScanState& state) {
    m_scanFinishedAtEnd = false;
    if (m_scanRestartPending) {
        ResetWordScan();
        m_scanStart = GetSelection().Normalized();
        m_scanStart.end.placement = kPlaceNormal;
        m_scanPos = m_scanStart;
        m_scanPos.end = m_scanPos.start;
        m_scanRange = !m_scanStart.IsEmpty();
    }
    // The words are tested against this pane's dictionaries, whatever
    // window the record came from last.
    state.translator = m_translator;
    if (m_doc == nullptr) {
        state.status = kScanComplete;
        m_scanState = state;
        return;
    }
    for (;;) {
        TScanRange l{m_scanPos.start, m_scanPos.end};
        CStringDyn word;
        if (CWordScanText::NextWord(*m_doc, m_kind, l, word)) {
            if (m_scanWrapped) {
                if (l.end > m_scanStart.start) {
                    state.status = kScanComplete;
                    break;
                }
            } else if (m_scanRange && l.start > m_scanStart.end) {
                state.status = kScanRangeEnd;
                m_scanRange = false;
                break;
            }
            m_scanPos = TPaneSelection{l.start, l.end, m_scanPos.goalX};
            if (CWordScanText::Offers(state, word)) {
                state.word = word;
                state.status = kScanWordFound;
                m_renderer->SetSelection(l.start, l.end);
                UpdateVScrollThumb();
                NotifySelectionChanged();
                break;
            }
            continue;
        }
        if (m_scanWrapped) {
            state.status = kScanComplete;
            break;
        }
        m_scanWrapped = true;
        m_scanPos = TPaneSelection{};
        // The end of the selection without the punctuation and blanks
        // before it: a selection that ran to the end of the document is done.
        CStringDyn text;
        if (m_doc->GetPaneText(m_kind, m_scanStart.end.sentence, text))
            m_scanStart.end.offset = CWordScanText::TrimmedEnd(text, m_scanStart.end.offset);
        if (m_scanStart.end == l.end && state.status != kScanComplete) {
            m_scanRange = false;
            m_scanFinishedAtEnd = true;
            state.status = kScanRangeEnd;
            m_renderer->SetSelection(m_scanStart.start, m_scanStart.start);
            break;
        }
    }
    if (state.status == kScanComplete) {
        m_scanPos = TPaneSelection{m_scanStart.start, m_scanStart.start, m_scanPos.goalX};
        ShowScanSelection(m_scanPos);
    }
    m_scanState = state;
}

void CTextPane::ReplaceScanWord(TWordScanState& state, TScanRange& range) {
    CStringDyn cased = state.replacement;
    CWordScanText::ApplyCase(cased, CWordScanText::CaseClass(state.word));
    TDocSelection d = ToDoc(TPaneSelection{range.start, range.end, 0});
    // The caret after the inserted text tells where it ends.
    m_doc->ReplaceSelection(m_kind, d, cased, true);
    const TDocPos newEnd{d.end.sentence, d.end.offset, kPlaceNormal};
    const TDocPos from = range.start;
    const TDocPos oldEnd = range.end;
    for (TDocPos* p : {&m_scanStart.start, &m_scanStart.end})
        *p = Shifted(*p, from, oldEnd, newEnd);
    if (state.ignoreList != nullptr)
        state.ignoreList->Add(cased);
    range.end = newEnd;
}

void CTextPane::ChangeScanWord(TWordScanState& state) {
    if (m_doc != nullptr && SameSelection(GetSelection(), m_scanPos) &&
        state.word.Compare(state.replacement, CompareNoCase) != CompareEqual) {
        CollapseBothSelections();
        TScanRange range{m_scanPos.start, m_scanPos.end};
        ReplaceScanWord(state, range);
        m_scanPos = TPaneSelection{range.start, range.end, m_scanPos.goalX};
        SetSelectionAndRelayout(m_scanPos, true, true);
        // It shows what it finds; the answer only says whether there was something.
        (void)ReportErrors();
    }
    m_scanState = state;
}

void CTextPane::ChangeAllScanWord(TWordScanState& state) {
    if (m_doc != nullptr && SameSelection(GetSelection(), m_scanPos) &&
        state.word.Compare(state.replacement, CompareNoCase) != CompareEqual) {
        CollapseBothSelections();
        TScanRange first{m_scanPos.start, m_scanPos.end};
        ReplaceScanWord(state, first);
        m_scanPos = TPaneSelection{first.start, first.end, m_scanPos.goalX};
        int32_t firstChanged = first.start.sentence;
        bool wrapped = m_scanWrapped;
        TScanRange l = first;
        for (;;) {
            CStringDyn word;
            if (!CWordScanText::NextWord(*m_doc, m_kind, l, word)) {
                if (wrapped)
                    break;
                wrapped = true;
                l = TScanRange{};
                continue;
            }
            if ((wrapped && l.end > m_scanStart.start) || (!wrapped && m_scanRange && l.start > m_scanStart.end))
                break;
            if (word.Compare(state.word, CompareNoCase) == CompareEqual) {
                // This occurrence's case pattern decides the replacement's.
                state.word = word;
                const TDocPos from = l.start, oldEnd = l.end;
                ReplaceScanWord(state, l);
                m_scanPos.start = Shifted(m_scanPos.start, from, oldEnd, l.end);
                m_scanPos.end = Shifted(m_scanPos.end, from, oldEnd, l.end);
                firstChanged = std::min(firstChanged, from.sentence);
            }
        }
        if (firstChanged < m_scanPos.start.sentence) {
            RelayoutFrom(std::max(0, firstChanged - 1));
            if (m_kind == kTextSource && m_partner)
                m_partner->RelayoutFrom(std::max(0, firstChanged - 1));
        }
        SetSelectionAndRelayout(m_scanPos, true, true);
        // It shows what it finds; the answer only says whether there was something.
        (void)ReportErrors();
    }
    m_scanState = state;
}
