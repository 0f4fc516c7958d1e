/*
 * Turns the readable resource text into tables that the rest of the program looks up by number.
 * RegisterResources cuts the text into lines and SplitLine cuts a line into words; one-line
 * definitions are stored at once, while dialogs, menus and accelerator tables are gathered until
 * their "end" line and stored then. One store, shared by all functions here, holds a map for each
 * sort of definition. The Find functions return pointers into those maps, so registration has to
 * come first, and a pointer must not be kept across ClearResources.
 */
#include "platform/sv/Resource.h"

#include <map>

#include "platform/sv/Menu.h"
#include "platform/sv/Text.h"

namespace sv {

namespace {

// Each sort of definition has its own map, so a dialog and a string may share a number. A std::map
// does not move its entries when others are added, which keeps pointers from the Find functions
// valid while more text is registered.
struct ResourceStore {
    std::map<uint16_t, DialogDef> dialogs;
    std::map<uint16_t, String> strings;
    std::map<uint16_t, MenuDef> menus;
    std::map<uint16_t, AccelDef> accels;
    std::map<uint16_t, PictureDef> bitmaps;
    std::map<uint16_t, PictureDef> pointers;
};

// The store is built on the first call, so it exists whichever function here is used first.
ResourceStore& Store() {
    static ResourceStore store;
    return store;
}

struct KindName {
    std::string_view name;
    ControlKind kind;
};
// The words that may begin a control line in a dialog. "end" is tested before this table is
// searched, so it must not become the name of a kind.
constexpr KindName kKinds[] = {
    {"button", ControlKind::kPushButton}, {"ok", ControlKind::kOkButton},
    {"cancel", ControlKind::kCancelButton}, {"help", ControlKind::kHelpButton},
    {"check", ControlKind::kCheckBox}, {"radio", ControlKind::kRadioButton},
    {"text", ControlKind::kFixedText}, {"group", ControlKind::kGroupBox},
    {"edit", ControlKind::kEdit}, {"listbox", ControlKind::kListBox},
    {"combobox", ControlKind::kComboBox}, {"hscroll", ControlKind::kHScrollBar},
    {"vscroll", ControlKind::kVScrollBar}, {"control", ControlKind::kControl},
};

// Splits a line into words; a quoted text is one word (without its quotes,
// escapes resolved) and is marked as quoted.
struct Word {
    std::string text;
    // Tells the text "12" from the number 12: ToNumber refuses quoted words, and the places that
    // expect a text demand them.
    bool quoted = false;
};

// Appends the words of the line to `words`; a blank line adds none. For example, ok 1 "Say \"hi\""
// gives ok, 1 and the quoted word Say "hi". The only failure is a quote still open at the end of
// the line.
bool SplitLine(std::string_view line, std::vector<Word>& words) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a blank because lines are cut at '\n' alone; otherwise it
        // would stick to the last word of texts with CR LF line ends.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Word w;
        if (c == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    // The character after a backslash is taken as it stands, so \" does not close
                    // the text; only n has a meaning of its own.
                    d = line[i++];
                    if (d == 'n')
                        d = '\n';
                }
                w.text += d;
            }
            if (!closed)
                return false;
        } else {
            // A quote inside an unquoted word is an ordinary character, since quoting is
            // recognised only where a word begins.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w.text += line[i++];
        }
        words.push_back(std::move(w));
    }
    return true;
}

// Reads a decimal number with an optional minus sign and checks it against lo and hi, both
// included. v is written before the range check, so it may be used only when the answer is true:
// "65536" with hi 65535 sets v and still answers false.
bool ToNumber(const Word& w, int32_t& v, int32_t lo, int32_t hi) {
    // Seven characters give at most 9999999, so the sum below cannot overflow an int32_t.
    if (w.quoted || w.text.empty() || w.text.size() > 7)
        return false;
    std::size_t i = 0;
    const bool neg = w.text[0] == '-';
    if (neg)
        i = 1;
    // A lone "-" has no digits and is no number.
    if (i == w.text.size())
        return false;
    int32_t n = 0;
    for (; i < w.text.size(); ++i) {
        if (w.text[i] < '0' || w.text[i] > '9')
            return false;
        n = n * 10 + (w.text[i] - '0');
    }
    v = neg ? -n : n;
    return v >= lo && v <= hi;
}

// Leaves `id` as it was when the word is not a number from 0 to 65535.
bool ToId(const Word& w, uint16_t& id) {
    int32_t v = 0;
    if (!ToNumber(w, v, 0, 65535))
        return false;
    id = static_cast<uint16_t>(v);
    return true;
}

// Handles both picture lines: a bitmap has three words, a pointer five, the last two being its hot
// spot. The entry is stored only after every check has passed, so a failed line leaves an earlier
// picture of that number in place. Without a reader any picture line fails.
bool ReadPicture(const std::vector<Word>& words, ResourceFileReader reader, bool pointer,
                 std::map<uint16_t, PictureDef>& into) {
    uint16_t id = 0;
    if (words.size() != (pointer ? 5u : 3u) || !ToId(words[1], id) || !reader)
        return false;
    PictureDef def;
    if (pointer && (!ToNumber(words[3], def.hotSpot.x, 0, 255) || !ToNumber(words[4], def.hotSpot.y, 0, 255)))
        return false;
    std::optional<std::string> xpm = reader(words[2].text);
    if (!xpm)
        return false;
    def.xpm = std::move(*xpm);
    into[id] = std::move(def);
    return true;
}

} // namespace

// At most one of `open`, `openMenu` and `openAccel` is set at a time; it points at the matching
// pending definition and decides how the next line is read. Reading stops at the first bad line:
// definitions completed before it stay in the store, and the block being gathered is dropped. A
// number registered again replaces the earlier definition.
bool RegisterResources(std::string_view text, ResourceFileReader reader, std::string* error) {
    ResourceStore& store = Store();
    DialogDef* open = nullptr;
    DialogDef pending;
    MenuDef* openMenu = nullptr;
    MenuDef pendingMenu;
    AccelDef* openAccel = nullptr;
    AccelDef pendingAccel;
    int lineNo = 0;
    // Answers false itself, so that an error can be reported and returned in one statement;
    // `error` may be null.
    auto fail = [&](std::string_view why) {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + std::string(why);
        return false;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a line break: `end` is then npos, the line is the whole rest and
        // the loop ends after it.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        std::vector<Word> words;
        if (!SplitLine(line, words))
            return fail("unclosed quote");
        // An unquoted word has at least one character, so its first may be read; a quoted one can
        // be empty and is ruled out before that. Comment and blank lines are skipped inside blocks
        // too.
        if (words.empty() || (!words[0].quoted && words[0].text[0] == '#'))
            continue;
        const std::string& head = words[0].text;
        if (openMenu) {
            if (head == "end" && words.size() == 1) {
                store.menus[pendingMenu.id] = std::move(pendingMenu);
                // A fresh definition keeps the items of this menu out of the next one.
                pendingMenu = MenuDef();
                openMenu = nullptr;
            } else if (head == "separator" && words.size() == 1) {
                openMenu->items.push_back(MenuItemDef());
            } else {
                MenuItemDef item;
                // Number 0 is refused because an item with id 0 stands for a separator.
                if (head != "item" || words.size() != 3 || !ToId(words[1], item.id) || item.id == 0 ||
                    !words[2].quoted)
                    return fail("bad menu line");
                item.text = AnsiFromUtf8(words[2].text);
                openMenu->items.push_back(std::move(item));
            }
            continue;
        }
        if (openAccel) {
            if (head == "end" && words.size() == 1) {
                store.accels[pendingAccel.id] = std::move(pendingAccel);
                pendingAccel = AccelDef();
                openAccel = nullptr;
                continue;
            }
            AccelKeyDef k;
            if ((head != "key" && head != "standard") || words.size() != 3 || !ToId(words[2], k.id))
                return fail("bad accelerator line");
            if (head == "standard") {
                // Checking the name here lets a misspelt one be reported with its line.
                if (!IsStandardKeyName(words[1].text))
                    return fail("unknown standard key " + words[1].text);
                k.standard = words[1].text;
                openAccel->keys.push_back(k);
                continue;
            }
            k.keyCode = KeyCodeFromName(words[1].text);
            if (k.keyCode == 0)
                return fail("unknown key " + words[1].text);
            openAccel->keys.push_back(k);
            continue;
        }
        if (open) {
            if (head == "end" && words.size() == 1) {
                store.dialogs[pending.id] = std::move(pending);
                pending = DialogDef();
                open = nullptr;
                continue;
            }
            const KindName* kind = nullptr;
            for (const KindName& k : kKinds)
                if (k.name == head)
                    kind = &k;
            ControlDef c;
            // Two words give kind and number, three add the text, seven add the geometry. A
            // control with geometry but no text therefore needs an empty one: edit 10 "" 5 5 100
            // 20.
            if (!kind || (words.size() != 2 && words.size() != 3 && words.size() != 7) || !ToId(words[1], c.id))
                return fail("bad control line");
            c.kind = kind->kind;
            if (words.size() >= 3) {
                if (!words[2].quoted)
                    return fail("control text must be quoted");
                c.text = AnsiFromUtf8(words[2].text);
            }
            if (words.size() == 7) {
                int32_t v[4];
                // The first two values, x and y, may be negative; width and height start at 0.
                for (int k = 0; k < 4; ++k)
                    if (!ToNumber(words[3 + k], v[k], k < 2 ? -4096 : 0, 4096))
                        return fail("bad control geometry");
                c.rect = Rectangle(Point{v[0], v[1]}, Size{v[2], v[3]});
            }
            open->controls.push_back(std::move(c));
            continue;
        }
        if (head == "string") {
            uint16_t id = 0;
            if (words.size() != 3 || !ToId(words[1], id) || !words[2].quoted)
                return fail("bad string line");
            store.strings[id] = AnsiFromUtf8(words[2].text);
        } else if (head == "dialog") {
            int32_t w = 0;
            int32_t h = 0;
            if (words.size() != 5 || !ToId(words[1], pending.id) || !words[2].quoted ||
                !ToNumber(words[3], w, 0, 4096) || !ToNumber(words[4], h, 0, 4096))
                return fail("bad dialog line");
            pending.title = AnsiFromUtf8(words[2].text);
            pending.size = {w, h};
            open = &pending;
        } else if (head == "menu" || head == "accel") {
            uint16_t id = 0;
            if (words.size() != 2 || !ToId(words[1], id))
                return fail("bad menu or accelerator line");
            if (head == "menu") {
                pendingMenu.id = id;
                openMenu = &pendingMenu;
            } else {
                pendingAccel.id = id;
                openAccel = &pendingAccel;
            }
        } else if (head == "bitmap") {
            if (!ReadPicture(words, reader, false, store.bitmaps))
                return fail("bad bitmap line");
        } else if (head == "pointer") {
            if (!ReadPicture(words, reader, true, store.pointers))
                return fail("bad pointer line");
        } else {
            return fail("unknown definition");
        }
    }
    // The text ran out inside a block. The message carries the number of the last line, not of the
    // line that opened the block.
    if (open || openMenu || openAccel)
        return fail("definition without end");
    return true;
}

// Frees every entry, so pointers got from the Find functions dangle afterwards.
void ClearResources() { Store() = ResourceStore(); }

// Null for an unknown number. Registering the number again overwrites the entry in place, so a
// pointer already held then shows the new definition.
const DialogDef* FindDialog(uint16_t id) {
    auto it = Store().dialogs.find(id);
    return it == Store().dialogs.end() ? nullptr : &it->second;
}

// Null when either the dialog or the control is unknown. Control numbers are not checked for
// duplicates on reading; the first in the order of the text wins.
const ControlDef* FindControl(uint16_t dialogId, uint16_t controlId) {
    const DialogDef* d = FindDialog(dialogId);
    if (!d)
        return nullptr;
    for (const ControlDef& c : d->controls)
        if (c.id == controlId)
            return &c;
    return nullptr;
}

// Returns a copy, unlike the Find functions. A missing string and one defined as "" look the same
// here; HasResString tells them apart.
String ResString(uint16_t id) {
    auto it = Store().strings.find(id);
    return it == Store().strings.end() ? String() : it->second;
}

bool HasResString(uint16_t id) { return Store().strings.count(id) != 0; }

const MenuDef* FindMenu(uint16_t id) {
    auto it = Store().menus.find(id);
    return it == Store().menus.end() ? nullptr : &it->second;
}

const AccelDef* FindAccel(uint16_t id) {
    auto it = Store().accels.find(id);
    return it == Store().accels.end() ? nullptr : &it->second;
}

const PictureDef* FindBitmap(uint16_t id) {
    auto it = Store().bitmaps.find(id);
    return it == Store().bitmaps.end() ? nullptr : &it->second;
}

const PictureDef* FindPointer(uint16_t id) {
    auto it = Store().pointers.find(id);
    return it == Store().pointers.end() ? nullptr : &it->second;
}

} // namespace sv
