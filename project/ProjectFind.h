#pragma once
// Find and Replace in a project: the search and the replacement in the
// active pane's text, as the find cycle (project/FindReplace.h) asks for
// them through the window. Works on the document and panes of
// CProjectPanes, so a test can search without a project window.

#include <cstdint>

#include "app/FindRequest.h"
#include "project/ProjectPanes.h"

class CProjectFind {
public:
    explicit CProjectFind(CProjectPanes& panes) : m_panes(panes) {}

    // Searches the request's range of the active pane; true when found,
    // the match selected.
    bool Find(TFindRequest& request, TFindResult& result);
    // Replaces the active pane's selection by the request's replace text;
    // the number of replacements made: 0 when the text did not change.
    int32_t Replace(TFindRequest& request, TFindResult& result);

private:
    CProjectPanes& m_panes;
};
