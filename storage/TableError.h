#pragma once
// The status codes of the table layer and the message box that reports
// them to the user.

#include <cstdint>
#include <functional>

#include "core/StringDyn.h"

// TBL_ status codes; 0 is success. Codes above kTableKitBase are the keyed
// store's own error number plus kTableKitBase.
constexpr int16_t TBL_OK = 0;
constexpr int16_t TBL_ENDOFTABLE = 2;
constexpr int16_t TBL_RECNOTFOUND = 3;
constexpr int16_t TBL_STARTOFTABLE = 4;
constexpr int16_t TBL_RECDELETED = 5;
constexpr int16_t TBL_RECLOCKED = 6;
constexpr int16_t TBL_CANT_OPEN = 7;
constexpr int16_t TBL_CANT_CREATE = 8;
constexpr int16_t TBL_CANT_INIT = 9;
constexpr int16_t TBL_CANT_LOCK = 10;
constexpr int16_t TBL_CANT_UNLOCK = 11;
constexpr int16_t TBL_INDEX_FAILED = 12;
constexpr int16_t TBL_CANT_ADD = 13;
constexpr int16_t TBL_CANT_DELETE = 14;
constexpr int16_t TBL_MEMORY = 15;
constexpr int16_t TBL_BAD_VERSION = 16;
constexpr int16_t TBL_NO_CTREE = 17;
constexpr int16_t TBL_NO_FILES = 18;
constexpr int16_t TBL_CANT_LOCK_RESOURCES = 19;
constexpr int16_t TBL_RESOURCES_DISABLED = 20;
constexpr int16_t TBL_RESOURCE_ALREADY_EXISTS = 21;
constexpr int16_t TBL_BAD_RESOURCE_PARAMETERS = 22;
constexpr int16_t TBL_BAD_RESOURCES = 23;
constexpr int16_t TBL_BAD_OPEN_PARAMETERS = 24;
constexpr int16_t TBL_FILE_NOT_FOUND = 25;
constexpr int16_t TBL_NOT_CTREE_FILE = 26;
constexpr int16_t TBL_CORRUPT_FILE = 27;
constexpr int16_t TBL_BAD_READ_PARAMETERS = 28;
constexpr int16_t TBL_WRITE_ERROR = 29;
constexpr int16_t TBL_READ_ERROR = 30;
constexpr int16_t TBL_DATA_NOT_FOUND = 31;
constexpr int16_t TBL_BAD_READ_FILE = 32;
constexpr int16_t TBL_INTERNAL_LOCK_ERROR = 33;
constexpr int16_t TBL_DATA_WASNT_LOCKED = 34;
constexpr int16_t TBL_DATA_ALREADY_LOCKED = 35;
constexpr int16_t TBL_NOT_CREATED = 36;
constexpr int16_t TBL_FILE_ALREADY_EXISTS = 37;
constexpr int16_t TBL_BAD_CREATE_PARAMETERS = 38;
constexpr int16_t TBL_BAD_SUPERFILE = 39;
constexpr int16_t TBL_RECORD_NOT_FOUND = 40;
constexpr int16_t TBL_KEY_TO_DELETE_NOT_FOUND = 41;
constexpr int16_t TBL_RECORD_ALREADY_DELETED = 42;
constexpr int16_t TBL_BAD_WRITE_PARAMETERS = 43;
constexpr int16_t TBL_KEY_ALREADY_EXISTS = 44;
constexpr int16_t TBL_BAD_ADDKEY_PARAMETERS = 45;
constexpr int16_t TBL_INDEX_FULL = 46;
constexpr int16_t TBL_BAD_DELETE_PARAMETERS = 47;
// No TBL_ name: a dictionary name that the program keeps for itself.
constexpr int16_t TBL_RESERVED_NAME = 48;
// The disk (or the file size the process may write) has no room left; the
// change that met it was not kept.
constexpr int16_t TBL_DISK_FULL = 49;

// The keyed store's error numbers (platform/kit/Kit.h) that the table has
// no code of its own for reach callers and messages as the number plus this
// base. The table adds it where a result of the store becomes a status
// (Table.cpp); everything that reads such a code takes it off here.
constexpr int16_t kTableKitBase = 100;
// The table code that carries a keyed-store error number.
constexpr int16_t TableCodeOfKit(int kitError) {
    return static_cast<int16_t>(kitError + kTableKitBase);
}
// Whether a table code carries a keyed-store error number.
constexpr bool CarriesKitError(int code) { return code > kTableKitBase; }
// The keyed-store number a table code carries (meaningful where
// CarriesKitError holds).
constexpr int KitErrorOfTableCode(int code) { return code - kTableKitBase; }

// What a status of a dictionary's or rules store's file says of the file,
// as a table code: TBL_DATA_ALREADY_LOCKED (another process holds it),
// TBL_CORRUPT_FILE (damaged), TBL_READ_ERROR (it cannot be read) or
// TBL_DISK_FULL; 0 when the status is not the file's (memory, a limit, an
// argument, a key not found). It reads the table's codes, the keyed-store
// numbers they carry and the shared statuses of core/Status.h; the other
// readers translate their own codes into table codes first.
int16_t FileFaultOf(int status);

// The name of a code from 2 to 47 ("TBL_ENDOFTABLE"); null for any other.
const char* TableStatusName(int code);

// What the table messages need of the user interface. The application
// installs its error box, its string resources and its development mode;
// without them the messages go nowhere and the built-in English texts are
// used.
using TableErrorBoxHook = std::function<void(const CStringDyn& text)>;
using TableStringHook = std::function<CStringDyn(int id)>;
void SetTableErrorBox(TableErrorBoxHook hook);
void SetTableStrings(TableStringHook hook);
void SetTableDevelopMode(bool on);

// Kinds of object named in the messages.
constexpr int TableKindDictionary = 0;
constexpr int TableKindRuleSet = 19101;

// The text ShowTableError shows for a code; empty when it shows nothing.
CStringDyn TableErrorText(int kind, int code);
// Shows one error box for a table status code; nothing for 0 and 34.
void ShowTableError(int kind, int code);
