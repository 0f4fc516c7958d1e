#pragma once
// Find and replace in a project window. The find cycle (CFindCycle) decides
// where each search starts and stops, when to offer to go on from the other
// end of the project and what to tell the user; the window searches and
// replaces in its active pane (CProjectWin::FindText, ReplaceText).

#include <cstdint>

#include "core/StringDyn.h"
#include "project/panes/PaneSelection.h"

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
    // The search goes on from the other end of the project up to where it began.
    bool wrapping = false;
    // The next search starts a new cycle from the current selection.
    bool fresh = true;
    // The selection the search cycle began with.
    TPaneSelection scope;
    int fromAnchor = kAnchorScopeBehind;
    int toAnchor = kAnchorProjectAhead;
};

struct TFindResult {
    CStringDyn scopeWord;
    CStringDyn scopeText;
    bool found = false;
    // The search range began at the project's edge behind the direction.
    bool fromEdge = false;
    TPaneSelection searched;
    TPaneSelection match;
};

class CProjectWin;

// The search cycle of the Find dialog over the project window searched.
class CFindCycle {
public:
    // The dialog's controls as the user set them.
    TFindRequest& Controls() { return m_controls; }
    void SetTarget(CProjectWin* window);
    CProjectWin* Target() const { return m_target; }

    // Any change of text or option starts a new search cycle.
    void OptionsChanged();
    void FindNext();
    void ReplaceOne();
    void ReplaceAll();
    const TFindRequest& Request() const { return m_request; }
    int32_t ReplaceCount() const { return m_replaceCount; }

private:
    void ReadControls();
    bool Search();
    bool MsgBoxContinue(bool find, int32_t n);
    void MsgBoxComplete(bool find, int32_t n);
    void TakeScope();
    // Goes on from the project's edge behind up to where the cycle began.
    void StartWrap();
    void Remember();

    TFindRequest m_controls;
    TFindRequest m_request;
    TFindResult m_result;
    CProjectWin* m_target = nullptr;
    TPaneSelection m_savedScope;
    bool m_wrapped = false;
    int32_t m_replaceCount = 0;
    TPaneSelection m_seenSelection;
    bool m_seenSource = true;
};

// Whether position a lies before b (sentence, then offset, then placement).
bool PosBefore(const TDocPos& a, const TDocPos& b);
