#pragma once
// What the Find dialog asks of a document window and what the window tells
// it back: the request of one search (text, options, where the search range
// starts and stops) and its result (found, the match, the scope searched and
// the words the dialog's messages name the text by). Every window that can
// be searched reads the request the same way (FindSearchRange).

#include <cstdint>

#include "core/StringDyn.h"
#include "documents/DocSelection.h"

// Where a search range starts or ends, read in the search direction.
enum EFindAnchor : int {
    kAnchorProjectBehind = 0,
    kAnchorScopeBehind = 1,
    kAnchorScopeAhead = 2,
    kAnchorSelectionBehind = 3,
    kAnchorSelectionAhead = 4,
    kAnchorProjectAhead = 5,
};

struct TFindRequest {
    CStringDyn findText;
    CStringDyn replaceText;
    bool matchCase = false;
    bool wholeWords = false;
    bool forward = true;
    bool selectionOnly = false;
    // The search goes on from the other end of the text up to where it began.
    bool wrapping = false;
    // The next search starts a new cycle from the current selection.
    bool fresh = true;
    // The selection the search cycle began with.
    TDocSelection scope;
    int fromAnchor = kAnchorScopeBehind;
    int toAnchor = kAnchorProjectAhead;
};

struct TFindResult {
    // How the dialog's messages name the text searched: a word for "the end
    // of the project ..." and a sentence start for "... has been searched".
    CStringDyn scopeWord;
    CStringDyn scopeText;
    bool found = false;
    // The search range began at the text's edge behind the direction.
    bool fromEdge = false;
    TDocSelection searched;
    TDocSelection match;
};

// The range a request searches in a text from `first` to `last`, with the
// window's ordered selection: from the request's from anchor to its to
// anchor, ordered. `fromEdge` tells whether nothing of the text lies behind
// the search in its direction.
TDocSelection FindSearchRange(const TFindRequest& request, const TDocSelection& selection,
                              const TDocPosition& first, const TDocPosition& last, bool& fromEdge);
