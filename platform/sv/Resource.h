#pragma once
// The program's resources: dialog, string, bitmap and pointer definitions
// read from readable text compiled into the program. The program hands the
// texts over once at start-up (Register); windows made from a resource number
// look their definition up here.
//
// Text form, one definition per line, "#" starts a comment line:
//   string <id> "<text>"
//   dialog <id> "<title>" <width> <height>
//     <kind> <id> "<text>" [<x> <y> <width> <height>]    (any number)
//   end
//   bitmap <id> <file>.xpm
//   pointer <id> <file>.xpm <hot x> <hot y>
//   menu <id> ... end, accel <id> ... end (see Menu.h)
// Kinds: button, ok, cancel, help, check, radio, text, group, edit,
// listbox, combobox, hscroll, vscroll, control. Texts are UTF-8 between
// double quotes (\" and \\ escaped, \n a line break); "~" marks the mnemonic letter. The
// geometry of a control is a first guess only: the program's layout code
// places the controls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sv/Types.h"

namespace sv {

enum class ControlKind {
    kPushButton, kOkButton, kCancelButton, kHelpButton, kCheckBox, kRadioButton, kFixedText,
    kGroupBox, kEdit, kListBox, kComboBox, kHScrollBar, kVScrollBar, kControl,
};

struct ControlDef {
    ControlKind kind = ControlKind::kControl;
    uint16_t id = 0;
    String text; // Windows-1252
    Rectangle rect;
};

struct DialogDef {
    uint16_t id = 0;
    String title;
    Size size;
    std::vector<ControlDef> controls;
};

struct MenuItemDef {
    uint16_t id = 0; // 0 for a separator
    String text;
};

struct MenuDef {
    uint16_t id = 0;
    std::vector<MenuItemDef> items;
};

struct AccelKeyDef {
    uint16_t keyCode = 0;
    uint16_t id = 0;
    // A standard key of the platform by name ("Copy"), whose keys the
    // accelerator asks of the platform when it is made; keyCode is 0 then.
    std::string standard;
};

struct AccelDef {
    uint16_t id = 0;
    std::vector<AccelKeyDef> keys;
};

struct PictureDef {
    std::string xpm; // the picture's XPM text
    Point hotSpot;
};

// Reads resource text; a line that does not parse is an error: Register
// answers false and names the line. Files referenced by bitmap and pointer
// lines are asked of the file reader (the program gives the compiled-in files).
using ResourceFileReader = std::optional<std::string> (*)(std::string_view name);
bool RegisterResources(std::string_view text, ResourceFileReader reader, std::string* error = nullptr);
// Forgets every resource (tests).
void ClearResources();

const DialogDef* FindDialog(uint16_t id);
const ControlDef* FindControl(uint16_t dialogId, uint16_t controlId);
// The string resource of that number, empty when there is none.
String ResString(uint16_t id);
bool HasResString(uint16_t id);
const MenuDef* FindMenu(uint16_t id);
const AccelDef* FindAccel(uint16_t id);
const PictureDef* FindBitmap(uint16_t id);
const PictureDef* FindPointer(uint16_t id);

} // namespace sv
