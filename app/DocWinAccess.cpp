#include "app/DocWinAccess.h"

#include <algorithm>

namespace {
std::vector<CDocWinStandIn*>& OpenList() {
    static std::vector<CDocWinStandIn*> list;
    return list;
}
CDocWinStandIn* AsDocWin(sv::MdiChildWindow* w) { return dynamic_cast<CDocWinStandIn*>(w); }
constexpr uint16_t kProjectKind = 2;
} // namespace

CDocWinStandIn::CDocWinStandIn(sv::MdiWorkWindow* frame) : sv::MdiChildWindow(frame) { OpenList().push_back(this); }

CDocWinStandIn::~CDocWinStandIn() {
    auto& l = OpenList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

std::vector<sv::MdiChildWindow*> OpenDocWindows() { return {OpenList().begin(), OpenList().end()}; }

bool OfferCommand(sv::MdiChildWindow* w, uint16_t command) {
    CDocWinStandIn* d = AsDocWin(w);
    return d && d->ExecuteCommand(command);
}

void UpdateDocMenus(sv::MdiChildWindow* w) {
    if (CDocWinStandIn* d = AsDocWin(w))
        d->UpdateMenus();
}

uint16_t DocKind(sv::MdiChildWindow* w) {
    CDocWinStandIn* d = AsDocWin(w);
    return d ? d->GetKind() : 0;
}

CStringDyn DocPath(sv::MdiChildWindow* w) {
    CDocWinStandIn* d = AsDocWin(w);
    return d ? d->GetDocPath() : CStringDyn();
}

bool CloseDocWindow(sv::MdiChildWindow* w) {
    CDocWinStandIn* d = AsDocWin(w);
    if (!d)
        return true;
    if (!d->QueryClose())
        return false;
    delete d;
    return true;
}

sv::MdiChildWindow* FindProjectWindow(const CStringDyn& path) {
    if (path.IsEmpty())
        return nullptr;
    for (CDocWinStandIn* d : OpenList())
        if (d->GetKind() == kProjectKind && d->GetDocPath().Compare(path, CompareNoCase) == CompareEqual)
            return d;
    return nullptr;
}
