#pragma once
// How the main frame and the application reach the document windows: the
// open-window list, and the operations the frame calls on a window (offer a
// command, enable the menus, its kind, the project file it shows, closing).
//
// The document window base is built elsewhere; until it is part of the
// program, `CDocWinStandIn` stands in for it with the same contract, so that
// the frame's dispatcher is complete and testable now.

#include <cstdint>
#include <vector>

#include "core/StringDyn.h"
#include "platform/sv/Mdi.h"

class CDocWinStandIn : public sv::MdiChildWindow {
public:
    explicit CDocWinStandIn(sv::MdiWorkWindow* frame);
    ~CDocWinStandIn() override;

    // 2 for project windows, 1293 dictionary, 4350 inflections, 1 others.
    virtual uint16_t GetKind() const { return 1; }
    // True when the window took the command.
    virtual bool ExecuteCommand(uint16_t command) { return false; }
    // Called whenever a popup menu opens while the window is active.
    virtual void UpdateMenus() {}
    virtual sv::Size GetMinSize() const { return {1, 1}; }
    // The project file shown (project windows), empty for an untitled one.
    virtual CStringDyn GetDocPath() const { return CStringDyn(); }
    // Asks the user as the window needs; false keeps it open.
    virtual bool QueryClose() { return true; }
};

// The document windows open now, oldest first.
std::vector<sv::MdiChildWindow*> OpenDocWindows();
// Offers a command to a window; true when the window took it.
bool OfferCommand(sv::MdiChildWindow* window, uint16_t command);
void UpdateDocMenus(sv::MdiChildWindow* window);
uint16_t DocKind(sv::MdiChildWindow* window);
CStringDyn DocPath(sv::MdiChildWindow* window);
// Closes and deletes the window unless it refuses; true when it is gone.
bool CloseDocWindow(sv::MdiChildWindow* window);
// The project window that shows the file, compared without regard to case.
sv::MdiChildWindow* FindProjectWindow(const CStringDyn& path);
