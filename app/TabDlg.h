#pragma once
// Tabbed dialogs: a modal dialog whose resource holds a row of plain
// controls used as tabs, a placeholder where the page area lies and the
// dialog's buttons; each tab shows one page of controls and hides the others.

#include <array>
#include <cstdint>

#include "app/DlgLayout.h"
#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"

class CTabDlgBase;

// A page of a tabbed dialog. Load fills the controls once before Arrange;
// Arrange builds the page's layout once, after the dialog's own layout.
class CTabPage : public CLayoutPage {
public:
    CTabPage(sv::Window* dialog, int16_t pageId, int itemCount) : CLayoutPage(dialog, pageId, itemCount) {}
    virtual void Load() {}
    // Writes the controls back to the data being edited.
    virtual void Apply() {}
    // The same, keeping the values as the defaults.
    virtual void ApplyDefault() {}
    // Null when the page's values are acceptable, else the control to focus.
    virtual sv::Window* Validate() { return nullptr; }
};

// A tab: a plain control of the dialog that the dialog draws itself; a
// mouse press on it selects its page, and so does Alt with the letter its
// caption marks with '~' (kept when the caption is later shown without the
// marker).
class CTabControl : public sv::Control {
public:
    CTabControl(CTabDlgBase* dialog, uint16_t resourceId);
    void SetText(const sv::String& text) override;
    // The marked letter in lower case; 0 for none.
    char Mnemonic() const { return m_mnemonic; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool on) { m_selected = on; }
    void Paint(const sv::Rectangle& rect) override;
    void MouseButtonDown(const sv::MouseEvent& event) override;

private:
    void NoteMnemonic(const sv::String& text);

    CTabDlgBase* m_dialog;
    bool m_selected = false;
    char m_mnemonic = 0;
};

class CTabDlgBase : public CModalDlgBase {
public:
    static constexpr int kMaxPages = 10;

    CTabDlgBase(sv::Window* parent, uint16_t resourceId, int layoutSize = 15,
                uint16_t placeholderId = ctl::options::kPlaceholder);

    // An eleventh and later page is ignored.
    void AddPage(CTabPage* page, CTabControl* tab);
    // An unknown tab or page does nothing.
    void SelectTab(CTabControl* tab);
    void SelectPage(CTabPage* page);
    // The page of the selected tab; the first page when none is selected;
    // -1 without pages.
    int16_t CurrentPageId() const;
    int PageCount() const { return m_pageCount; }
    CTabPage* Page(int i) const { return i >= 0 && i < m_pageCount ? m_pages[size_t(i)].page : nullptr; }
    CTabControl* Tab(int i) const { return i >= 0 && i < m_pageCount ? m_pages[size_t(i)].tab : nullptr; }

    void Paint(const sv::Rectangle& rect) override;
    void Activate() override;
    // Alt and a tab's marked letter select that tab's page.
    void KeyInput(const sv::KeyEvent& event) override;
    // The control the pages' layouts are measured from (none here).
    virtual sv::Window* GetPageReference() const { return nullptr; }
    virtual sv::Point GetPageAreaPos() const { return m_placeholder.GetPosPixel(); }
    virtual sv::Size GetPageAreaSize() const { return m_placeholder.GetSizePixel(); }

    CDlgLayout& Layout() { return m_layout; }
    sv::Window& Placeholder() { return m_placeholder; }
    const sv::String& Caption() const { return m_caption; }

protected:
    // Frames the page area and opens it under the selected tab.
    void DrawSelectedTabFrame();

private:
    struct Entry {
        CTabPage* page = nullptr;
        CTabControl* tab = nullptr;
    };

    CDlgLayout m_layout;
    sv::String m_caption;
    std::array<Entry, kMaxPages> m_pages{};
    int m_pageCount = 0;
    sv::Control m_placeholder;
};

// The tabbed dialog with its standard buttons: the save-as-default check
// box (1), Cancel (2), the save button (3, which has the focus at the start)
// and Help (4).
class TabDlgSheet : public CTabDlgBase {
public:
    TabDlgSheet(sv::Window* parent, uint16_t resourceId);

    // Validates the pages whose tabs are enabled; the first that refuses is
    // shown with its control focused and the dialog stays open. Otherwise
    // every page applies (or applies as default) and the dialog ends with 0.
    virtual void OnSave();
    virtual void Help();

    bool SaveAsDefault() const { return m_saveAsDefault != 0; }
    void SetSaveAsDefault(bool on) { m_saveAsDefault = on ? 1 : 0; }

protected:
    sv::CheckBox m_defaultBox;
    sv::CancelButton m_cancel;
    CPushButtonEx m_save;
    sv::PushButton m_help;

private:
    uint8_t m_saveAsDefault = 0;
};
