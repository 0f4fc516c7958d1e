/*
 * Backs menus and accelerators with Qt. Each menu keeps its items in the same order as the actions
 * of its QMenu or QMenuBar, so one position serves both. A chosen action runs Select, which climbs
 * from a popup to its owners until a menu has a handler. Keys take another path: one event filter
 * on the application turns key presses into key codes and offers them to the installed
 * accelerators, newest first. The first Accelerator::Insert with an application present installs
 * that filter, and key claims have no effect before then.
 */
#include "platform/sv/Menu.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/sv/QtBridge.h"
#include "platform/sv/Resource.h"

namespace sv {

// Menus ----------------------------------------------------------------------

Menu::~Menu() {
    // By now the derived class has destroyed the widget and the actions with it, so only popup
    // pointers are touched. A popup that outlives this menu must lose its m_owner, which Select
    // and ~PopupMenu follow; one since given to another menu keeps its new owner.
    for (Item& it : m_items)
        if (it.popup && it.popup->m_owner == this)
            it.popup->m_owner = nullptr;
}

// Needs QtMenu(), which is pure virtual here, so the derived constructors call this once their
// widget exists. An unknown resource leaves the menu empty.
void Menu::Load() {
    if (const MenuDef* def = FindMenu(m_resourceId))
        for (const MenuItemDef& it : def->items) {
            if (it.id == 0)
                InsertSeparator();
            else
                InsertItem(it.id, it.text);
        }
}

// Separators all carry id 0, so 0 is never found; -1 stands for no such item.
int Menu::Index(uint16_t id) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == id && id != 0)
            return int(i);
    return -1;
}

void Menu::InsertItem(uint16_t id, const String& text, uint16_t pos) {
    // Ids stay unique within a menu, since Index stops at the first match; a second item with the
    // same id is dropped silently.
    if (id == 0 || Index(id) >= 0)
        return;
    // The default position 0xFFFF is cut to the end: with 3 items, at becomes 3, before is null,
    // and Qt appends the action.
    const size_t at = std::min<size_t>(pos, m_items.size());
    QWidget* menu = QtMenu();
    auto* action = new QAction(ToQLabel(text), menu);
    // The lambda holds the id, not the position, so it stays right when items are inserted or
    // removed around it. The action is also the connection's context, which ends the connection
    // with it.
    QObject::connect(action, &QAction::triggered, action, [this, id] { Shielded([this, id] { Select(id); }); });
    QAction* before = at < m_items.size() ? m_items[at].action : nullptr;
    menu->insertAction(before, action);
    m_items.insert(m_items.begin() + long(at), Item{id, nullptr, action});
}

// Has no duplicate check: separators share id 0 and can be reached by position only.
void Menu::InsertSeparator(uint16_t pos) {
    const size_t at = std::min<size_t>(pos, m_items.size());
    QWidget* menu = QtMenu();
    auto* action = new QAction(menu);
    action->setSeparator(true);
    QAction* before = at < m_items.size() ? m_items[at].action : nullptr;
    menu->insertAction(before, action);
    m_items.insert(m_items.begin() + long(at), Item{0, nullptr, action});
}

// The items behind the removed one move down by one, so positions read earlier no longer hold,
// while ids do.
void Menu::RemoveItem(uint16_t pos) {
    if (pos >= m_items.size())
        return;
    QtMenu()->removeAction(m_items[pos].action);
    delete m_items[pos].action;
    m_items.erase(m_items.begin() + pos);
}

uint16_t Menu::GetItemCount() const { return uint16_t(m_items.size()); }

uint16_t Menu::GetItemId(uint16_t pos) const { return pos < m_items.size() ? m_items[pos].id : 0; }

uint16_t Menu::GetItemPos(uint16_t id) const {
    const int i = Index(id);
    return i < 0 ? kMenuItemNotFound : uint16_t(i);
}

void Menu::EnableItem(uint16_t id, bool enable) {
    const int i = Index(id);
    if (i >= 0)
        m_items[size_t(i)].action->setEnabled(enable);
}

bool Menu::IsItemEnabled(uint16_t id) const {
    const int i = Index(id);
    return i >= 0 && m_items[size_t(i)].action->isEnabled();
}

void Menu::CheckItem(uint16_t id, bool check) {
    const int i = Index(id);
    if (i < 0)
        return;
    QAction* action = m_items[size_t(i)].action;
    // Qt shows a check mark only on a checkable action, so this comes before setChecked. An
    // unchecked item goes back to a plain one, without room for a toggle.
    action->setCheckable(check);
    action->setChecked(check);
}

bool Menu::IsItemChecked(uint16_t id) const {
    const int i = Index(id);
    return i >= 0 && m_items[size_t(i)].action->isChecked();
}

// The item's text, and after a tab the key it shows: the menu draws that
// part in its column of keys.
void Menu::ShowText(Item& item, const String& text) {
    QString label = ToQLabel(text);
    if (item.key != 0)
        label += QLatin1Char('\t') + ToQString(KeyCodeText(item.key));
    item.action->setText(label);
}

void Menu::SetItemText(uint16_t id, const String& text) {
    const int i = Index(id);
    if (i >= 0)
        ShowText(m_items[size_t(i)], text);
}

// Takes only what stands before the first tab, because ShowText puts the key behind one.
String Menu::GetItemText(uint16_t id) const {
    const int i = Index(id);
    return i < 0 ? String() : FromQLabel(m_items[size_t(i)].action->text().section(QLatin1Char('\t'), 0, 0));
}

void Menu::SetItemKey(uint16_t id, uint16_t keyCode) {
    const int i = Index(id);
    if (i < 0)
        return;
    // Starting from the bare text makes the new key replace the one shown: a label of Save, tab,
    // Ctrl+S given F2 becomes Save, tab, F2.
    const String text = GetItemText(id);
    m_items[size_t(i)].key = keyCode;
    ShowText(m_items[size_t(i)], text);
}

uint16_t Menu::GetItemKey(uint16_t id) const {
    const int i = Index(id);
    return i < 0 ? 0 : m_items[size_t(i)].key;
}

// Links both ways: the item finds the popup, and the popup's m_owner leads Select back up. Neither
// pointer owns, so the caller keeps the popup alive; its destructor undoes the link.
void Menu::SetPopupMenu(uint16_t id, PopupMenu* popup) {
    const int i = Index(id);
    if (i < 0)
        return;
    Item& it = m_items[size_t(i)];
    it.popup = popup;
    it.action->setMenu(popup ? static_cast<QMenu*>(popup->QtMenu()) : nullptr);
    if (popup)
        popup->m_owner = this;
}

PopupMenu* Menu::GetPopupMenu(uint16_t id) const {
    const int i = Index(id);
    return i < 0 ? nullptr : m_items[size_t(i)].popup;
}

// The handler receives the menu where the choice was made, not the one whose handler runs: a popup
// without a handler under a bar with one calls the bar's handler with the popup. The id is not
// checked against the items, and without any handler nothing happens.
void Menu::Select(uint16_t id) {
    for (Menu* m = this; m; m = m->m_owner)
        if (m->m_select) {
            m->m_select(this, id);
            return;
        }
}

void Menu::Activate() {
    if (m_activate)
        m_activate(this);
}

void Menu::Deactivate() {
    if (m_deactivate)
        m_deactivate(this);
}

PopupMenu::PopupMenu(uint16_t resourceId) : Menu(resourceId), m_menu(std::make_unique<QMenu>()) {
    // aboutToShow comes before the menu is on screen, so the activate handler can still enable,
    // check or rename items.
    QObject::connect(m_menu.get(), &QMenu::aboutToShow, m_menu.get(), [this] { Shielded([this] { Activate(); }); });
    QObject::connect(m_menu.get(), &QMenu::aboutToHide, m_menu.get(), [this] { Shielded([this] { Deactivate(); }); });
    Load();
}

PopupMenu::~PopupMenu() {
    // The menu whose item carries this popup forgets it.
    if (m_owner)
        for (Item& it : m_owner->m_items)
            if (it.popup == this) {
                // This runs in the destructor's body, while m_menu still exists, so the action
                // lets go of a live widget; members are destroyed only afterwards.
                it.popup = nullptr;
                it.action->setMenu(nullptr);
            }
}

QWidget* PopupMenu::QtMenu() const { return m_menu.get(); }

MenuBar::MenuBar(uint16_t resourceId) : Menu(resourceId), m_bar(new QMenuBar()) { Load(); }

MenuBar::~MenuBar() {
    // The items' popups belong to their PopupMenu objects, not to the bar.
    for (QAction* a : m_bar->actions())
        a->setMenu(nullptr);
    delete m_bar;
}

void MenuBar::Attach(WorkWindow* window) {
    QWidget* w = static_cast<Window*>(window)->Widget();
    m_bar->setParent(w);
    m_bar->setGeometry(0, 0, w->width(), m_bar->sizeHint().height());
    // Qt hides a widget when its parent changes, so the bar must be shown again after setParent.
    m_bar->show();
    m_attached = true;
}

QWidget* MenuBar::QtMenu() const { return m_bar; }

bool MenuBar::OpenPopup(uint16_t id) {
    const uint16_t pos = GetItemPos(id);
    if (pos == kMenuItemNotFound || !GetPopupMenu(id))
        return false;
    // Menu keeps its items private from MenuBar, so the action is found by the popup widget it
    // carries. Making it the active action is what drops the popup down.
    for (QAction* a : m_bar->actions())
        if (a->menu() == GetPopupMenu(id)->QtMenu()) {
            m_bar->setActiveAction(a);
            return true;
        }
    return false;
}

// Accelerators ---------------------------------------------------------------

namespace {

struct NamedKey {
    const char* name;
    uint16_t code;
};
constexpr NamedKey kNamedKeys[] = {
    {"Down", key::kDown},       {"Up", key::kUp},         {"Left", key::kLeft},
    {"Right", key::kRight},     {"Home", key::kHome},     {"End", key::kEnd},
    {"PageUp", key::kPageUp},   {"PageDown", key::kPageDown}, {"Return", key::kReturn},
    {"Escape", key::kEscape},   {"Tab", key::kTab},       {"Backspace", key::kBackspace},
    {"Space", key::kSpace},     {"Insert", key::kInsert}, {"Delete", key::kDelete},
};

bool SameText(const String& a, const char* b) {
    const String lb(b);
    // The length test comes first because std::equal gets no end for the second text and would
    // read past a shorter one.
    return a.size() == lb.size() &&
           std::equal(a.begin(), a.end(), lb.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Keyed by address: an entry left behind by a destroyed window could be found for a later window
// at the same address.
std::map<const Window*, KeyClaim>& KeyClaims() {
    static std::map<const Window*, KeyClaim> claims;
    return claims;
}

// The newest accelerator is last. The pointers do not own; each accelerator takes itself off in
// its destructor.
std::vector<Accelerator*>& Stack() {
    static std::vector<Accelerator*> stack;
    return stack;
}

// The top-level widget a key is sent to: the receiver's window, or for a
// window of the window system the widget it shows.
QWidget* KeyWindow(QObject* receiver) {
    // Qt hands a key to the QWindow first and then to a widget inside it, and an application
    // filter sees both deliveries, so both kinds of receiver occur.
    if (auto* w = qobject_cast<QWidget*>(receiver))
        return w->window();
    if (auto* window = qobject_cast<QWindow*>(receiver))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return top;
    return nullptr;
}

// Whether the widget the key goes to (the one with the focus) edits with
// the key itself: Qt asks a widget that before a shortcut takes a key, and
// the text fields answer yes for their own Copy, Paste, Undo, Select All
// and the rest.
bool FieldTakes(QObject* receiver, const QKeyEvent& key) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        widget = QApplication::focusWidget();
    if (!widget)
        return false;
    // A trial event with the same key. A key event starts out accepted, so it is ignored first and
    // a yes can come only from a receiver. The trial passes through AccelFilter as well, so a
    // window's key claim also counts as a yes.
    QKeyEvent ask(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
    ask.ignore();
    QCoreApplication::sendEvent(widget, &ask);
    return ask.isAccepted();
}

// Sees every key of the application before the window it is meant for.
// The keys of a modal dialog or message box are its own: the windows
// below it, whose accelerators these are, take no input while it runs.
class AccelFilter : public QObject {
public:
    // Returning true ends the event's delivery; false lets it go on to its receiver.
    // ShortcutOverride events go to the key claims, key presses to the accelerators, and the rest
    // pass untouched.
    bool eventFilter(QObject* receiver, QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride)
            return Claim(receiver, static_cast<QKeyEvent*>(e));
        if (e->type() != QEvent::KeyPress)
            return false;
        QWidget* top = KeyWindow(receiver);
        if (top != nullptr && top->isModal())
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        bool taken = false;
        // An accelerator whose command failed has taken its key all the same.
        if (!Shielded([&] { taken = Accelerator::Dispatch(ToKeyEvent(key), top, FieldTakes(receiver, *key)); }))
            taken = true;
        return taken;
    }

private:
    // Before a shortcut of the window system takes a key (a menu bar's
    // Alt+letter), the widget with the focus is asked whether it takes the
    // key itself: the window it belongs to, or one that window stands in,
    // may claim it, and the key then goes on as a key press.
    static bool Claim(QObject* receiver, QKeyEvent* key) {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget)
            return false;
        const KeyEvent event = ToKeyEvent(key);
        for (Window* w = OwnerOf(widget); w; w = w->GetParent()) {
            const auto claim = KeyClaims().find(w);
            if (claim != KeyClaims().end() && claim->second(event)) {
                // An accepted ShortcutOverride makes Qt leave its shortcuts alone and send the key
                // as a KeyPress, which comes back through eventFilter and reaches Dispatch.
                key->accept();
                return true;
            }
        }
        return false;
    }
};

// Tried at each Insert, since nothing can be installed before the application exists. The static
// pointer keeps it to one filter; a second would offer the same key to the stack again.
void EnsureFilter() {
    static AccelFilter* filter = nullptr;
    if (!filter && QApplication::instance()) {
        filter = new AccelFilter; // lives as long as the application
        QApplication::instance()->installEventFilter(filter);
    }
}

} // namespace

// Strips modifiers from the front, then looks up what is left. Ctrl+Shift+F5 collects kMod1 and
// kShift, leaves F5, and gives kF1 + 4 with both modifier bits. An unknown modifier makes the
// whole name unknown.
uint16_t KeyCodeFromName(const String& fullName) {
    uint16_t mods = 0;
    String name = fullName;
    for (;;) {
        const size_t plus = name.find('+');
        // A plus at the very end is not a separator: Ctrl++ leaves "+" as the key name, which
        // matches nothing below and gives 0.
        if (plus == String::npos || plus + 1 == name.size())
            break;
        const String mod = name.substr(0, plus);
        if (SameText(mod, "Ctrl"))
            mods |= key::kMod1;
        else if (SameText(mod, "Shift"))
            mods |= key::kShift;
        else if (SameText(mod, "Alt"))
            mods |= key::kMod2;
        else
            return 0;
        name = name.substr(plus + 1);
    }
    uint16_t code = 0;
    // Relies on the letter codes being consecutive: c or C gives kA + 2.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        code = uint16_t(key::kA + (std::toupper(static_cast<unsigned char>(name[0])) - 'A'));
    else if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        code = uint16_t(key::k0 + (name[0] - '0'));
    else if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f') && std::isdigit(static_cast<unsigned char>(name[1]))) {
        const int n = std::atoi(name.c_str() + 1);
        // F12 gives kF1 + 11; F0 and F25 leave the code at 0.
        if (n >= 1 && n <= 24)
            code = uint16_t(key::kF1 + n - 1);
    } else {
        for (const NamedKey& k : kNamedKeys)
            if (SameText(name, k.name))
                code = k.code;
    }
    // Modifiers without a known key are not a code, so Ctrl+Foo gives 0 rather than the bare
    // modifier bit.
    return code == 0 ? 0 : uint16_t(code | mods);
}

namespace {

struct TStandardKey {
    const char* name;
    QKeySequence::StandardKey key;
};
constexpr TStandardKey kStandardKeys[] = {
    {"New", QKeySequence::New},         {"Open", QKeySequence::Open},
    {"Save", QKeySequence::Save},       {"SaveAs", QKeySequence::SaveAs},
    {"Print", QKeySequence::Print},     {"Close", QKeySequence::Close},
    {"Quit", QKeySequence::Quit},       {"Undo", QKeySequence::Undo},
    {"Cut", QKeySequence::Cut},         {"Copy", QKeySequence::Copy},
    {"Paste", QKeySequence::Paste},     {"SelectAll", QKeySequence::SelectAll},
    {"Find", QKeySequence::Find},       {"FindNext", QKeySequence::FindNext},
    {"Replace", QKeySequence::Replace},
};

// Compares exactly: "copy" is not found, whereas key names in KeyCodeFromName match in either
// case.
const TStandardKey* FindStandardKey(const String& name) {
    for (const TStandardKey& k : kStandardKeys)
        if (name == k.name)
            return &k;
    return nullptr;
}

} // namespace

String KeyCodeText(uint16_t code) {
    const QKeyCombination k = ToQtKey(code);
    // Key 0 means the code has no Qt key, and the text is then empty.
    if (k.key() == Qt::Key(0))
        return String();
    return FromQString(QKeySequence(k).toString(QKeySequence::NativeText));
}

bool IsStandardKeyName(const String& name) { return FindStandardKey(name) != nullptr; }

std::vector<uint16_t> StandardKeyCodes(const String& name) {
    std::vector<uint16_t> codes;
    const TStandardKey* standard = FindStandardKey(name);
    if (!standard)
        return codes;
    for (const QKeySequence& sequence : QKeySequence::keyBindings(standard->key)) {
        if (sequence.count() != 1)
            continue; // a key after another: the codes carry one key
        const QKeyCombination k = sequence[0];
        // A binding with a modifier outside these three is skipped whole. Dropping just the
        // modifier would bind another key: Meta+C would turn into plain C.
        const Qt::KeyboardModifiers extra =
            k.keyboardModifiers() & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (extra != Qt::NoModifier)
            continue;
        // Goes through the same conversion as a real key press, so the code equals the one Handle
        // later compares.
        const QKeyEvent event(QEvent::KeyPress, int(k.key()), k.keyboardModifiers());
        const uint16_t code = ToKeyEvent(&event).GetFullCode();
        // Two bindings can end in the same code, which is kept once; a code without a key part
        // could not be told from bare modifiers.
        if ((code & key::kCodeMask) != 0 && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

// One standard name can add several keys, all with the same item id.
Accelerator::Accelerator(uint16_t resourceId) {
    if (const AccelDef* def = FindAccel(resourceId))
        for (const AccelKeyDef& k : def->keys) {
            if (k.standard.empty())
                InsertItem(k.id, k.keyCode);
            else
                for (uint16_t code : StandardKeyCodes(k.standard))
                    InsertItem(k.id, code);
        }
}

Accelerator::~Accelerator() { Remove(this); }

// Duplicates are kept, but Handle stops at the first match, so the earlier binding of a key wins.
void Accelerator::InsertItem(uint16_t id, uint16_t keyCode) { m_keys.push_back(Key{keyCode, id}); }

void Accelerator::RemoveKey(uint16_t keyCode) {
    std::erase_if(m_keys, [keyCode](const Key& k) { return k.code == keyCode; });
}

// Compares the full code, modifiers included, so Ctrl+Shift+S does not match Ctrl+S. A matching
// key counts as taken even when no handler is set.
bool Accelerator::Handle(const KeyEvent& event) {
    for (const Key& k : m_keys)
        if (k.code == event.GetFullCode()) {
            if (m_select)
                m_select(this, k.id);
            return true;
        }
    return false;
}

void SetKeyClaim(const Window* window, KeyClaim claim) {
    if (claim)
        KeyClaims()[window] = std::move(claim);
    else
        KeyClaims().erase(window);
}

// Removing first keeps an accelerator on the stack once; inserting it again moves it to the top.
void Accelerator::Insert(Accelerator* accel) {
    EnsureFilter();
    Remove(accel);
    Stack().push_back(accel);
}

void Accelerator::Remove(Accelerator* accel) {
    auto& s = Stack();
    s.erase(std::remove(s.begin(), s.end(), accel), s.end());
}

bool Accelerator::Dispatch(const KeyEvent& event, QWidget* target, bool fieldTakes) {
    // A handler may install or remove accelerators: the stack is walked on a copy.
    const std::vector<Accelerator*> s = Stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        const Accelerator* a = *it;
        if (a->m_yieldsToFields && fieldTakes)
            continue;
        // The restriction compares top-level widgets, so a key for anything in the same top-level
        // window passes. It applies only when both sides are known: with a null target or no
        // widget the accelerator is still offered the key.
        if (a->m_window && target && a->m_window->Widget() && target != a->m_window->Widget()->window())
            continue;
        if ((*it)->Handle(event))
            return true;
    }
    return false;
}

} // namespace sv
