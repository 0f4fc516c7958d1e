#include "storage/TableError.h"

#include <utility>

namespace {

struct Hooks {
    TableErrorBoxHook box;
    TableStringHook strings;
    bool developMode = false;
};

Hooks& GetHooks() {
    static Hooks hooks;
    return hooks;
}

// The English texts of the string resources the messages use.
const char* BuiltInString(int id) {
    switch (id) {
    case 19100: return "Dictionary";
    case 19101: return "Rule Set";
    case 19110: return "% Database Error: ";
    case 19111: return "Unknown % Database error: ";
    case 19112: return "% Database error.";
    case 19113: return "Database file was not found.";
    case 19114: return "Bad Database file format.";
    case 19115: return "Cannot open Database file.";
    case 19116: return "Error locking/unlocking records.";
    case 19117: return "Bad Database resources.";
    case 19118: return "Database record not found.";
    case 19119: return "Invalid parameters used.";
    case 19120: return "Cannot add record.";
    case 19121: return "Cannot delete record.";
    case 19122: return "Out of memory.";
    case 19123: return "Database is full.";
    case 19124: return "Internal Database error.";
    case 19125: return "Reserved Dictionary Name.";
    default: return "";
    }
}

CStringDyn LoadString(int id) {
    const Hooks& hooks = GetHooks();
    if (hooks.strings) return hooks.strings(id);
    return CStringDyn(BuiltInString(id));
}

// Replaces the first "%" of the text by the word.
CStringDyn ReplaceMarker(const CStringDyn& text, const CStringDyn& word) {
    uint16_t pos = 0;
    if (!text.FindChar('%', pos)) return text;
    return text.Mid(0, pos) + word + text.Mid(static_cast<uint16_t>(pos + 1));
}

// The string resource of the sentence that explains a code from 2 to 48.
int SentenceFor(int code) {
    switch (code) {
    case 17: case 18: case 25: return 19113;
    case 16: case 26: case 27: case 32: case 39: return 19114;
    case 7: case 8: case 9: case 36: case 37: return 19115;
    case 6: case 10: case 11: case 19: case 33: case 34: case 35: return 19116;
    case 20: case 21: case 23: return 19117;
    case 3: case 31: case 40: case 41: return 19118;
    case 22: case 24: case 28: case 38: case 43: case 45: case 47: return 19119;
    case 13: case 44: return 19120;
    case 5: case 14: case 42: return 19121;
    case 15: return 19122;
    case 46: return 19123;
    case 2: case 4: case 12: case 29: case 30: return 19124;
    case 48: return 19125;
    default: return 0;
    }
}

} // namespace

const char* TableStatusName(int code) {
    static const char* const names[] = {
        "TBL_ENDOFTABLE", "TBL_RECNOTFOUND", "TBL_STARTOFTABLE", "TBL_RECDELETED",
        "TBL_RECLOCKED", "TBL_CANT_OPEN", "TBL_CANT_CREATE", "TBL_CANT_INIT", "TBL_CANT_LOCK",
        "TBL_CANT_UNLOCK", "TBL_INDEX_FAILED", "TBL_CANT_ADD", "TBL_CANT_DELETE", "TBL_MEMORY",
        "TBL_BAD_VERSION", "TBL_NO_CTREE", "TBL_NO_FILES", "TBL_CANT_LOCK_RESOURCES",
        "TBL_RESOURCES_DISABLED", "TBL_RESOURCE_ALREADY_EXISTS", "TBL_BAD_RESOURCE_PARAMETERS",
        "TBL_BAD_RESOURCES", "TBL_BAD_OPEN_PARAMETERS", "TBL_FILE_NOT_FOUND",
        "TBL_NOT_CTREE_FILE", "TBL_CORRUPT_FILE", "TBL_BAD_READ_PARAMETERS", "TBL_WRITE_ERROR",
        "TBL_READ_ERROR", "TBL_DATA_NOT_FOUND", "TBL_BAD_READ_FILE", "TBL_INTERNAL_LOCK_ERROR",
        "TBL_DATA_WASNT_LOCKED", "TBL_DATA_ALREADY_LOCKED", "TBL_NOT_CREATED",
        "TBL_FILE_ALREADY_EXISTS", "TBL_BAD_CREATE_PARAMETERS", "TBL_BAD_SUPERFILE",
        "TBL_RECORD_NOT_FOUND", "TBL_KEY_TO_DELETE_NOT_FOUND", "TBL_RECORD_ALREADY_DELETED",
        "TBL_BAD_WRITE_PARAMETERS", "TBL_KEY_ALREADY_EXISTS", "TBL_BAD_ADDKEY_PARAMETERS",
        "TBL_INDEX_FULL", "TBL_BAD_DELETE_PARAMETERS",
    };
    static_assert(sizeof names / sizeof names[0] == 46);
    if (code < 2 || code > 47) return nullptr;
    return names[code - 2];
}

void SetTableErrorBox(TableErrorBoxHook hook) { GetHooks().box = std::move(hook); }
void SetTableStrings(TableStringHook hook) { GetHooks().strings = std::move(hook); }
void SetTableDevelopMode(bool on) { GetHooks().developMode = on; }

CStringDyn TableErrorText(int kind, int code) {
    if (code == 0 || code == TBL_DATA_WASNT_LOCKED) return CStringDyn();
    CStringDyn word;
    if (kind == TableKindDictionary)
        word = LoadString(19100);
    else if (kind == TableKindRuleSet)
        word = LoadString(19101);

    CStringDyn number(static_cast<int32_t>(code - 100));
    if (GetHooks().developMode) {
        CStringDyn text = ReplaceMarker(LoadString(19110), word);
        if (const char* name = TableStatusName(code)) return text + name;
        return text + ReplaceMarker(LoadString(19111), word) + number;
    }
    if (code < -1 || code > 100) return ReplaceMarker(LoadString(19111), word) + number;
    CStringDyn text = ReplaceMarker(LoadString(19112), word) + "\n";
    if (code >= 2 && code <= 48) text = text + LoadString(SentenceFor(code));
    return text;
}

void ShowTableError(int kind, int code) {
    CStringDyn text = TableErrorText(kind, code);
    if (text.IsEmpty()) return;
    const Hooks& hooks = GetHooks();
    if (hooks.box) hooks.box(text);
}
