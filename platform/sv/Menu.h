#pragma once
// Menus and accelerators from the program's resources, and the application's
// accelerator stack: keys are matched against the accelerators installed,
// newest first, before any window sees them.
//
// Resource text (see Resource.h for the rest):
//   menu <id>
//     item <id> "<text>"
//     separator
//   end
//   accel <id>
//     key <key> <id>          keys such as F6, Ctrl+X, Shift+Tab, Alt+Return
//     standard <name> <id>    the platform's keys of a standard command
//                             (Copy, Save ...: see IsStandardKeyName)
//   end

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sv/Types.h"

class QAction;
class QMenu;
class QWidget;
class QMenuBar;

namespace sv {

class Window;
class WorkWindow;

inline constexpr uint16_t kMenuItemNotFound = 0xFFFF;

// A list of items; items may carry a popup of their own. The menu bar and
// the popup menus share it.
class Menu {
public:
    using ItemHandler = std::function<void(Menu* menu, uint16_t itemId)>;
    using MenuHandler = std::function<void(Menu* menu)>;

    virtual ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    uint16_t GetResourceId() const { return m_resourceId; }
    void InsertItem(uint16_t id, const String& text, uint16_t pos = 0xFFFF);
    void InsertSeparator(uint16_t pos = 0xFFFF);
    void RemoveItem(uint16_t pos);
    uint16_t GetItemCount() const;
    // 0 for a separator.
    uint16_t GetItemId(uint16_t pos) const;
    uint16_t GetItemPos(uint16_t id) const;
    void EnableItem(uint16_t id, bool enable = true);
    bool IsItemEnabled(uint16_t id) const;
    // A check mark in front of the item.
    void CheckItem(uint16_t id, bool check = true);
    bool IsItemChecked(uint16_t id) const;
    void SetItemText(uint16_t id, const String& text);
    String GetItemText(uint16_t id) const;
    // The key shown beside the item (0 for none). Showing it does not make
    // the key give the command: an accelerator does that.
    void SetItemKey(uint16_t id, uint16_t keyCode);
    uint16_t GetItemKey(uint16_t id) const;
    void SetPopupMenu(uint16_t id, class PopupMenu* popup);
    class PopupMenu* GetPopupMenu(uint16_t id) const;

    // The user chose an item (of this menu or of a popup below it that has
    // no handler of its own).
    void SetSelectHdl(ItemHandler h) { m_select = std::move(h); }
    // The menu opens or closes.
    void SetActivateHdl(MenuHandler h) { m_activate = std::move(h); }
    void SetDeactivateHdl(MenuHandler h) { m_deactivate = std::move(h); }
    // As the user would: runs the select handler for the item.
    void Select(uint16_t id);
    void Activate();
    void Deactivate();

    // For the window layer itself.
    virtual QWidget* QtMenu() const = 0;

protected:
    explicit Menu(uint16_t resourceId) : m_resourceId(resourceId) {}
    // Fills the menu from its resource.
    void Load();

private:
    struct Item {
        uint16_t id = 0;
        class PopupMenu* popup = nullptr;
        QAction* action = nullptr;
        uint16_t key = 0;
    };
    int Index(uint16_t id) const;
    void ShowText(Item& item, const String& text);

    uint16_t m_resourceId;
    std::vector<Item> m_items;
    ItemHandler m_select;
    MenuHandler m_activate;
    MenuHandler m_deactivate;
    Menu* m_owner = nullptr; // the menu whose item carries this one

    friend class PopupMenu;
};

class PopupMenu : public Menu {
public:
    explicit PopupMenu(uint16_t resourceId = 0);
    ~PopupMenu() override;
    QWidget* QtMenu() const override;

private:
    std::unique_ptr<QMenu> m_menu;
};

class MenuBar : public Menu {
public:
    explicit MenuBar(uint16_t resourceId = 0);
    ~MenuBar() override;
    // Installs the bar on the window (replacing its bar).
    void Attach(WorkWindow* window);
    // Drops the popup of the item down, as a click on it would (false when
    // the item has no popup).
    bool OpenPopup(uint16_t id);
    QWidget* QtMenu() const override;

private:
    QMenuBar* m_bar; // owned by the window once attached
    bool m_attached = false;
};

// Parses "Ctrl+X", "F6", "Shift+Tab", "Return", "Delete", "Page Up" style
// names; 0 when the name is unknown.
uint16_t KeyCodeFromName(const String& name);
// A key as the platform names it beside a menu item ("Ctrl+S").
String KeyCodeText(uint16_t code);

// The platform's standard commands whose keys a desktop program shares:
// New, Open, Save, SaveAs, Print, Close, Quit, Undo, Cut, Copy, Paste,
// SelectAll, Find, FindNext, Replace.
bool IsStandardKeyName(const String& name);
// The keys the platform gives a standard command, the one it shows first;
// keys the class library's codes cannot carry are left out. Needs the
// application (the platform's key scheme).
std::vector<uint16_t> StandardKeyCodes(const String& name);

// Whether a window takes a key itself before a shortcut of the window
// system does (a menu bar's Alt+letter, which reaches every window inside
// the frame). Before a key goes to the widget with the focus, the claim of
// the window it belongs to, and of each window that one stands in, is
// asked; a claimed key then goes on as a key press (to the accelerators
// and the window's KeyInput). One claim a window; an empty one removes it,
// as the window must when it goes.
using KeyClaim = std::function<bool(const KeyEvent& event)>;
void SetKeyClaim(const Window* window, KeyClaim claim);

class Accelerator {
public:
    using Handler = std::function<void(Accelerator* accel, uint16_t itemId)>;

    // The accelerator of the resource (no keys when there is none).
    explicit Accelerator(uint16_t resourceId = 0);
    ~Accelerator();
    Accelerator(const Accelerator&) = delete;
    Accelerator& operator=(const Accelerator&) = delete;

    void InsertItem(uint16_t id, uint16_t keyCode);
    // Drops every binding of the key.
    void RemoveKey(uint16_t keyCode);
    uint16_t GetItemCount() const { return uint16_t(m_keys.size()); }
    uint16_t GetKeyCode(uint16_t pos) const { return pos < m_keys.size() ? m_keys[pos].code : 0; }
    uint16_t GetItemId(uint16_t pos) const { return pos < m_keys.size() ? m_keys[pos].id : 0; }
    // Keys count only when they go to that window or a window inside it
    // (null: any window).
    void SetWindow(Window* window) { m_window = window; }
    // A text field with the focus keeps the keys it edits with (its own
    // Copy, Paste, Undo, Select All): the accelerator lets them pass.
    void SetYieldsToFields(bool yields) { m_yieldsToFields = yields; }
    void SetSelectHdl(Handler h) { m_select = std::move(h); }
    // Answers whether the key belongs to this accelerator (and runs the handler).
    bool Handle(const KeyEvent& event);

    // The application's accelerator stack.
    static void Insert(Accelerator* accel);
    static void Remove(Accelerator* accel);
    // Offers a key to the installed accelerators, newest first. `target`
    // is the top-level widget the key goes to (null: unknown), `fieldTakes`
    // whether the text field with the focus edits with the key.
    static bool Dispatch(const KeyEvent& event, QWidget* target = nullptr, bool fieldTakes = false);

private:
    struct Key {
        uint16_t code;
        uint16_t id;
    };
    std::vector<Key> m_keys;
    Handler m_select;
    Window* m_window = nullptr;
    bool m_yieldsToFields = false;
};

} // namespace sv
