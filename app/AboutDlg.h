#pragma once
// The About box: a tabbed dialog with a Version page (the program's name,
// version and pictures) and a Copyrights page (the copyright lines, the
// dictionary credit and the user-interface library). Its title is the
// frame's title.

#include <cstdint>

#include "app/SmallControls.h"
#include "app/TabDlg.h"
#include "platform/sv/Controls.h"

class CAboutDlg;

// A page of the About box: its controls stacked in the page area.
class CAboutPage : public CTabPage {
public:
    CAboutPage(CAboutDlg* dialog, int16_t pageId, std::initializer_list<sv::Window*> controls);
    void Arrange() override;

private:
    CAboutDlg* m_about;
    std::vector<sv::Window*> m_controls;
};

class CAboutDlg : public CTabDlgBase {
public:
    static constexpr int16_t kVersionPage = 0;
    static constexpr int16_t kCopyrightsPage = 1;

    CAboutDlg(sv::Window* parent, uint16_t resourceId, const sv::String& title);

    CTabControl& VersionTab() { return m_versionTab; }
    CTabControl& CopyrightsTab() { return m_copyrightsTab; }
    sv::PushButton& OkButton() { return m_ok; }
    sv::FixedText& VersionText() { return m_version; }
    sv::FixedText& CopyrightLine(int i) { return i == 0 ? m_copyright1 : i == 1 ? m_copyright2 : m_copyright3; }
    CAboutPage& VersionPage() { return m_versionPage; }
    CAboutPage& CopyrightsPage() { return m_copyrightsPage; }
    // How many times a page was laid out (pages are built once).
    int ArrangeCount() const { return m_arranged; }
    void NoteArranged() { ++m_arranged; }

private:
    sv::PushButton m_ok;
    sv::FixedText m_copyright1;
    sv::FixedText m_copyright2;
    sv::FixedText m_copyright3;
    sv::FixedText m_credit;
    sv::FixedText m_version;
    sv::FixedText m_toolkit;
    sv::FixedText m_name;
    CBitmapControl m_logo;
    CBitmapControl m_globe;
    CTabControl m_versionTab;
    CTabControl m_copyrightsTab;
    CAboutPage m_versionPage;
    CAboutPage m_copyrightsPage;
    int m_arranged = 0;
};
