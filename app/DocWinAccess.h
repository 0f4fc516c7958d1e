#pragma once
// How the main frame and the application reach the document windows beyond
// the document window base: the windows of the open-window list, the one
// behind an MDI child, and the project window that shows a file.

#include <vector>

#include "app/DocWin.h"
#include "core/StringDyn.h"

// What project windows add for the frame: the full path of the project file
// they show, empty for an untitled project.
class CProjectDocPath {
public:
    virtual ~CProjectDocPath() = default;
    virtual CStringDyn GetDocPath() const = 0;
};

// The document windows open now, oldest first.
std::vector<CMdiWinBase*> OpenDocWindows();
// The document window of an MDI child; null for another kind of window.
CMdiWinBase* AsDocWin(sv::MdiChildWindow* window);
// The project window that shows the file, compared without regard to case.
CMdiWinBase* FindProjectWindow(const CStringDyn& path);
