/*
 * Looks up document windows through the open-window list and run-time casts, so callers need no
 * concrete window class.
 */
#include "app/DocWinAccess.h"

#include "app/OptionsWindow.h"

std::vector<CMdiWinBase*> OpenDocWindows() {
    std::vector<CMdiWinBase*> out;
    for (int i = 0; i < COpenWinList::Count(); ++i)
        out.push_back(COpenWinList::At(i));
    return out;
}

CMdiWinBase* AsDocWin(sv::MdiChildWindow* window) { return dynamic_cast<CMdiWinBase*>(window); }

CMdiWinBase* FindProjectWindow(const CStringDyn& path) {
    // Untitled projects have an empty path, so an empty argument would otherwise match one of
    // them.
    if (path.IsEmpty())
        return nullptr;
    for (CMdiWinBase* w : OpenDocWindows()) {
        // A cast across to an unrelated base; it gives null for windows without a path.
        const auto* project = dynamic_cast<const CProjectDocPath*>(w);
        if (w->GetKind() == COptionsWindow::kProjectKind && project &&
            project->GetDocPath().Compare(path, CompareNoCase) == CompareEqual)
            return w;
    }
    return nullptr;
}
