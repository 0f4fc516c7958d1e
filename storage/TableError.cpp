/*
 * Turns table status codes into names, fault classes and message texts, and hands the finished
 * message to a display hook. Texts come from an installed string hook or else from the built-in
 * English table, and a "%" in them gives way to the word for the kind of table. The hooks and the
 * develop mode flag live in one process-wide object that the setters fill and the message
 * functions read, so they must be set before the first message that should use them.
 */
#include "storage/TableError.h"

#include <utility>

#include "core/Status.h"
#include "platform/kit/Kit.h"

namespace {

struct Hooks {
    TableErrorBoxHook box;
    TableStringHook strings;
    bool developMode = false;
};

// Built on the first call, so a setter may run during static initialization of another file.
Hooks& GetHooks() {
    static Hooks hooks;
    return hooks;
}

// The English texts of the string resources the messages use.
struct BuiltIn {
    int id;
    const char* text;
};
constexpr BuiltIn kBuiltInStrings[] = {
    {19100, "Dictionary"},
    {19101, "Rule Set"},
    {19110, "% Database Error: "},
    {19111, "Unknown % Database error: "},
    {19112, "% Database error."},
    {19113, "Database file was not found."},
    {19114, "Bad Database file format."},
    {19115, "Cannot open Database file."},
    {19116, "Error locking/unlocking records."},
    {19117, "Bad Database resources."},
    {19118, "Database record not found."},
    {19119, "Invalid parameters used."},
    {19120, "Cannot add record."},
    {19121, "Cannot delete record."},
    {19122, "Out of memory."},
    {19123, "Database is full."},
    {19124, "Internal Database error."},
    {19125, "Reserved Dictionary Name."},
    {19126, "The disk is full: the change was not kept."},
};

// An installed hook answers for every id: the built-in texts are not tried even when it returns an
// empty string. An id that is not built in gives an empty text.
CStringDyn LoadString(int id) {
    const Hooks& hooks = GetHooks();
    if (hooks.strings) return hooks.strings(id);
    for (const BuiltIn& entry : kBuiltInStrings)
        if (entry.id == id) return CStringDyn(entry.text);
    return CStringDyn();
}

// Replaces the first "%" of the text by the word.
CStringDyn ReplaceMarker(const CStringDyn& text, const CStringDyn& word) {
    // Receives the marker's place: in "Unknown % Database error: " it is 8, so the word goes
    // between the first 8 characters and the text from 9 on.
    uint16_t pos = 0;
    if (!text.FindChar('%', pos)) return text;
    return text.Mid(0, pos) + word + text.Mid(static_cast<uint16_t>(pos + 1));
}

// The string resource of the sentence that explains each code from 2 to 49.
struct Sentence {
    int id;
    // Shorter lists are filled up with zeros, so a search for code 0 would match the first row;
    // TableErrorText asks only for codes from 2 up.
    int codes[7];
};
constexpr Sentence kSentences[] = {
    {19113, {17, 18, 25}},
    {19114, {16, 26, 27, 32, 39}},
    {19115, {7, 8, 9, 36, 37}},
    {19116, {6, 10, 11, 19, 33, 34, 35}},
    {19117, {20, 21, 23}},
    {19118, {3, 31, 40, 41}},
    {19119, {22, 24, 28, 38, 43, 45, 47}},
    {19120, {13, 44}},
    {19121, {5, 14, 42}},
    {19122, {15}},
    {19123, {46}},
    {19124, {2, 4, 12, 29, 30}},
    {19125, {48}},
    {19126, {49}},
};

int SentenceFor(int code) {
    for (const Sentence& sentence : kSentences)
        for (int listed : sentence.codes)
            if (listed == code) return sentence.id;
    return 0;
}

} // namespace

// Returns a null pointer for a code without a name, which TableErrorText uses to fall back to the
// number.
const char* TableStatusName(int code) {
    static const char* const names[] = {
        "TBL_ENDOFTABLE",
        "TBL_RECNOTFOUND",
        "TBL_STARTOFTABLE",
        "TBL_RECDELETED",
        "TBL_RECLOCKED",
        "TBL_CANT_OPEN",
        "TBL_CANT_CREATE",
        "TBL_CANT_INIT",
        "TBL_CANT_LOCK",
        "TBL_CANT_UNLOCK",
        "TBL_INDEX_FAILED",
        "TBL_CANT_ADD",
        "TBL_CANT_DELETE",
        "TBL_MEMORY",
        "TBL_BAD_VERSION",
        "TBL_NO_CTREE",
        "TBL_NO_FILES",
        "TBL_CANT_LOCK_RESOURCES",
        "TBL_RESOURCES_DISABLED",
        "TBL_RESOURCE_ALREADY_EXISTS",
        "TBL_BAD_RESOURCE_PARAMETERS",
        "TBL_BAD_RESOURCES",
        "TBL_BAD_OPEN_PARAMETERS",
        "TBL_FILE_NOT_FOUND",
        "TBL_NOT_CTREE_FILE",
        "TBL_CORRUPT_FILE",
        "TBL_BAD_READ_PARAMETERS",
        "TBL_WRITE_ERROR",
        "TBL_READ_ERROR",
        "TBL_DATA_NOT_FOUND",
        "TBL_BAD_READ_FILE",
        "TBL_INTERNAL_LOCK_ERROR",
        "TBL_DATA_WASNT_LOCKED",
        "TBL_DATA_ALREADY_LOCKED",
        "TBL_NOT_CREATED",
        "TBL_FILE_ALREADY_EXISTS",
        "TBL_BAD_CREATE_PARAMETERS",
        "TBL_BAD_SUPERFILE",
        "TBL_RECORD_NOT_FOUND",
        "TBL_KEY_TO_DELETE_NOT_FOUND",
        "TBL_RECORD_ALREADY_DELETED",
        "TBL_BAD_WRITE_PARAMETERS",
        "TBL_KEY_ALREADY_EXISTS",
        "TBL_BAD_ADDKEY_PARAMETERS",
        "TBL_INDEX_FULL",
        "TBL_BAD_DELETE_PARAMETERS",
    };
    // The place in the list is the code minus 2, so 13 gives names[11], "TBL_CANT_ADD". A name
    // added or left out would shift those after it; this count stops the build.
    static_assert(sizeof names / sizeof names[0] == 46);
    if (code == TBL_DISK_FULL) return "TBL_DISK_FULL";
    if (code < 2 || code > 47) return nullptr;
    return names[code - 2];
}

// Reduces a status to a fault of the file itself: locked, disk full, corrupt or unreadable.
// Anything else, such as a missing key, gives 0.
int16_t FileFaultOf(int status) {
    switch (status) {
    case TBL_DATA_ALREADY_LOCKED:
    case TBL_DISK_FULL:
        return static_cast<int16_t>(status);
    case TBL_CORRUPT_FILE:
    case TBL_NOT_CTREE_FILE:
    case TBL_BAD_READ_FILE:
    case TBL_BAD_VERSION:
    case TBL_BAD_RESOURCES:
    case qzstatus::kDamaged:
        return TBL_CORRUPT_FILE;
    case TBL_READ_ERROR:
    case TBL_CANT_OPEN:
    case TBL_FILE_NOT_FOUND:
        return TBL_READ_ERROR;
    default:
        break;
    }
    if (!CarriesKitError(status)) return 0;
    // The keyed store's own numbers, beyond those the table names.
    const int kitError = KitErrorOfTableCode(status);
    // Damage is tested before the range check below, which would otherwise be free to report it as
    // a plain read error.
    if (kitError == kit::CorruptFile || kitError == kit::NotKitFile) return TBL_CORRUPT_FILE;
    return kitError <= kit::NoFreeNumber ? TBL_READ_ERROR : 0;
}

void SetTableErrorBox(TableErrorBoxHook hook) {
    GetHooks().box = std::move(hook);
}
void SetTableStrings(TableStringHook hook) {
    GetHooks().strings = std::move(hook);
}
void SetTableDevelopMode(bool on) {
    GetHooks().developMode = on;
}

CStringDyn TableErrorText(int kind, int code) {
    // An empty text tells ShowTableError to show nothing.
    if (code == 0 || code == TBL_DATA_WASNT_LOCKED) return CStringDyn();
    CStringDyn word;
    if (kind == TableKindDictionary)
        word = LoadString(19100);
    else if (kind == TableKindRuleSet)
        word = LoadString(19101);

    CStringDyn number(static_cast<int32_t>(KitErrorOfTableCode(code)));
    // Develop mode shows the symbolic name: code 13 for a dictionary gives "Dictionary Database
    // Error: TBL_CANT_ADD".
    if (GetHooks().developMode) {
        CStringDyn text = ReplaceMarker(LoadString(19110), word);
        if (const char* name = TableStatusName(code)) return text + name;
        return text + ReplaceMarker(LoadString(19111), word) + number;
    }
    if (code < -1 || CarriesKitError(code)) return ReplaceMarker(LoadString(19111), word) + number;
    CStringDyn text = ReplaceMarker(LoadString(19112), word) + "\n";
    // Code 13 for a dictionary gives "Dictionary Database error.", a line break and "Cannot add
    // record." A code below 2 that gets this far keeps the first line only.
    if (code >= 2 && code <= TBL_DISK_FULL) text = text + LoadString(SentenceFor(code));
    return text;
}

// Without a box hook the message is dropped.
void ShowTableError(int kind, int code) {
    CStringDyn text = TableErrorText(kind, code);
    if (text.IsEmpty()) return;
    const Hooks& hooks = GetHooks();
    if (hooks.box) hooks.box(text);
}
