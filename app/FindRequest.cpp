/*
 * Turns the two anchors of a find request into a text range, mirrored by search direction, and
 * reports whether the search begins at the edge of the text.
 */
#include "app/FindRequest.h"

TDocSelection FindSearchRange(const TFindRequest& request, const TDocSelection& selection,
                              const TDocPosition& first, const TDocPosition& last, bool& fromEdge) {
    // A fresh request takes the current selection as its scope; a later one keeps the scope stored
    // in the request.
    const TDocSelection& scope = request.fresh ? selection : request.scope;
    const bool fwd = request.forward;
    auto anchor = [&](int which) -> TDocPosition {
        switch (which) {
        case kAnchorProjectBehind: return fwd ? first : last;
        case kAnchorScopeBehind: return fwd ? scope.start : scope.end;
        case kAnchorScopeAhead: return fwd ? scope.end : scope.start;
        case kAnchorSelectionBehind: return fwd ? selection.start : selection.end;
        case kAnchorSelectionAhead: return fwd ? selection.end : selection.start;
        default: return fwd ? last : first;
        }
    };
    TDocSelection range;
    range.start = anchor(request.fromAnchor);
    range.end = anchor(request.toAnchor);
    // Backward, the from anchor can lie after the to anchor, for example from the selection's end
    // to the scope's start.
    range.Normalize();
    // Backward, the search starts at the edge when the selection reaches the
    // end of the text.
    fromEdge = fwd ? !(first < range.start) : !(selection.end < last);
    return range;
}
