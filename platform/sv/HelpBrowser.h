#pragma once
// The program's help window: a top-level window that shows HTML pages from
// the program folder, follows their links and keeps a history of the pages
// visited.

#include "platform/sv/Window.h"

namespace sv {

class HelpBrowser : public Window {
public:
    explicit HelpBrowser(Window* parent = nullptr);
    ~HelpBrowser() override;

    // Shows the page (a file name as the program holds it) at the anchor (none when
    // empty) and brings the window to the front. False, showing nothing new,
    // when the page cannot be read.
    bool ShowPage(const String& path, const String& anchor);
    // The page shown now and its anchor (empty before the first page).
    String GetPagePath() const;
    String GetAnchor() const;
    // The title of the page shown (its <title>).
    String GetPageTitle() const;
    // Follows a link of the page shown as a click would (a page name
    // relative to the page, with an optional "#anchor").
    void FollowLink(const String& link);
    void Back();
};

} // namespace sv
