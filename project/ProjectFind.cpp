#include "project/ProjectFind.h"

#include <algorithm>
#include <string>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "documents/MdfSentenceReader.h"

namespace {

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

bool CProjectFind::Find(TFindRequest& request, TFindResult& result) {
    result.found = false;
    CVmProjectDoc* doc = m_panes.Document();
    if (!doc || doc->GetCount() == 0)
        return false;
    CTextPane& pane = m_panes.ActivePane();
    const bool source = &pane == &m_panes.SourcePane();
    result.scopeWord = ResText(source ? str::kSourceWord : str::kTranslationWord);
    result.scopeText =
        ResText(request.selectionOnly ? str::kTheSelection
                                      : (source ? str::kProjectSource : str::kProjectTranslation));
    // The project's first and last text positions: a search from the first
    // sentence's own start begins at the project's edge.
    const TDocSelection edges = pane.GetDocumentRange();
    const TDocSelection sel = ToDocSel(pane.GetSelection().Normalized());
    TDocSelection found = FindSearchRange(request, sel, edges.start, edges.end, result.fromEdge);
    result.searched = request.fresh ? sel : request.scope;
    unsigned options = 0;
    if (!request.matchCase)
        options |= kFindNoCase;
    if (request.wholeWords)
        options |= kFindWholeWord;
    if (!request.forward)
        options |= kFindBackward;
    result.found = doc->FindInRange(pane.GetKind(), found, EscapeMarkupChars(request.findText), options);
    if (result.found) {
        result.match = found;
        pane.SetSelectionAndRelayout(ToPaneSel(found), false, true);
        pane.NotifySelectionChanged();
    }
    // Back to the window's sentence, a sentence of the document.
    (void)doc->GoTo(m_panes.CurrentSentence());
    return result.found;
}

int32_t CProjectFind::Replace(TFindRequest& request, TFindResult& result) {
    CVmProjectDoc* doc = m_panes.Document();
    if (!doc)
        return 0;
    CTextPane& pane = m_panes.ActivePane();
    const TPaneSelection copy = pane.GetSelection().Normalized();
    TPaneSelection tracked = request.fresh ? copy : ToPaneSel(request.scope);
    CStringDyn before;
    // The match's sentence was just read; an empty text only makes the replacement count 0.
    (void)doc->GetPaneText(pane.GetKind(), copy.start.sentence, before);
    TDocSelection sel = ToDocSel(copy);
    doc->ReplaceSelection(pane.GetKind(), sel, request.replaceText, request.forward);
    CStringDyn after;
    // As above.
    (void)doc->GetPaneText(pane.GetKind(), copy.start.sentence, after);
    // The scope keeps its end where it was in the text: a change before
    // that end in the same sentence moves it.
    const int32_t grown = int32_t(after.Length()) - int32_t(before.Length());
    if (tracked.end.sentence == copy.end.sentence && !(tracked.end < copy.end))
        tracked.end.offset = std::max<int32_t>(0, tracked.end.offset + grown);
    result.searched = ToDocSel(tracked);
    const TPaneSelection caret = ToPaneSel(sel);
    pane.SetSelectionAndRelayout(caret, true, true);
    // Back to the window's sentence, a sentence of the document.
    (void)doc->GoTo(m_panes.CurrentSentence());
    if (doc->HasError() || Bytes(before) == Bytes(after))
        return 0;
    doc->SetModified();
    return 1;
}

