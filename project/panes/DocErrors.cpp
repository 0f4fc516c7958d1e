/*
 * Turns the status codes of document conversion and of project files into messages for the user,
 * and builds the notes on what a conversion simplified. Each code is looked up in a table that
 * gives a string resource, limits are filled in where the string names them, and the result
 * carries the channel it is to be shown on. Building a message is kept apart from showing it: the
 * Show functions call the builders and then open the box or write the output. The only shared
 * state is the command line pointer, which selects the developer form of conversion errors.
 */
#include "project/panes/DocErrors.h"

#include "app/CmdLine.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "core/OutputMessage.h"
#include "documents/DocStructure.h"
#include "documents/VmListBase.h"
#include "platform/convert/MdfErrors.h"

#include <string>


namespace {

struct TConversionCode {
    int16_t code;
    const char* name; // null: the code has no name
    uint16_t message;
};

// Codes 1 to 3 are non-fatal, 500 to 577 fatal.
constexpr TConversionCode kConversionCodes[] = {
    {1, "MDF_TOOMANYGRAPHICS", str::kTooManyEmbeddedGraphics},
    {2, "MDF_PARAGRAPHSNOTPLACED", str::kConvParagraphsNotPlaced},
    {3, "MDF_PARAGRAPHSREPEATED", str::kConvParagraphsRepeated},
    {500, "MDF_OUTOFDATA", str::kUnexpectedEndOfFile},
    {501, "MDF_MEMORYALLOCERROR", str::kOutOfMemory},
    {502, "MDF_INVALIDFILEFORMAT", str::kUnexpectedFormatCode},
    {503, "MDF_DATAINTEGRITY", str::kDataIntegrity},
    {504, "MDF_FILEOPENFAILED", str::kCannotOpenInput},
    {505, "MDF_ENCRYPTEDFILE", str::kEncryptedFile},
    {506, "MDF_COMPLEXFILE", str::kComplexFile},
    {507, "MDF_UNKNOWNSOURCEFORMAT", str::kUnrecognizedInput},
    {508, "MDF_WRITEFAILED", str::kWriteError},
    {509, "MDF_SEEKERROR", str::kReadError},
    {510, "MDF_BADMDFFORMAT", str::kDamagedDocumentText},
    {511, "MDF_READERROR", str::kReadError},
    {512, nullptr, str::kConvUnknown},
    {513, "MDF_INPUTFILEOPENERROR", str::kCannotOpenInput},
    {514, "MDF_OLE_CANTALLOCBUFFER", str::kOutOfMemory},
    {515, "MDF_OLE_CANTGETENUM", str::kSectionMissing},
    {516, "MDF_OLE_CANTGETNEXTENUM", str::kSectionMissing},
    {517, "MDF_OLE_CANTINITLIB", str::kInternalError},
    {518, "MDF_OLE_CANTOPENSTG", str::kCannotOpenInput},
    {519, "MDF_OLE_CANTOPENSTREAM", str::kCannotOpenInput},
    {520, "MDF_OLE_CREATE", str::kCannotCreateFile},
    {521, "MDF_OLE_EMPTYSTREAM", str::kSectionMissing},
    {522, "MDF_OLE_MEMORY", str::kOutOfMemory},
    {523, "MDF_OLE_NOTOLESTG", str::kUnexpectedFormatCode},
    {524, "MDF_OLE_SEEK", str::kReadError},
    {525, "MDF_OLE_STREAMREADFAILED", str::kReadError},
    {526, "MDF_OLE_STREAMWRITEFAILED", str::kWriteError},
    {527, "MDF_OLE_WR_DATA", str::kWriteError},
    {528, "MDF_STG_E_ABNORMALAPIEXIT", str::kInternalError},
    {529, "MDF_STG_E_ACCESSDENIED", str::kLockingError},
    {530, "MDF_STG_E_CANTSAVE", str::kCannotCreateFile},
    {531, "MDF_STG_E_DISKISWRITEPROTECTED", str::kDiskWriteProtected},
    {532, "MDF_STG_E_EXTANTMARSHALLINGS", str::kInternalError},
    {533, "MDF_STG_E_FILEALREADYEXISTS", str::kInternalError},
    {534, "MDF_STG_E_FILENOTFOUND", str::kInternalError},
    {535, "MDF_STG_E_INSUFFICIENTMEMORY", str::kOutOfMemory},
    {536, "MDF_STG_E_INUSE", str::kLockingError},
    {537, "MDF_STG_E_INVALIDFLAG", str::kInternalError},
    {538, "MDF_STG_E_INVALIDFUNCTION", str::kInternalError},
    {539, "MDF_STG_E_INVALIDHANDLE", str::kInternalError},
    {540, "MDF_STG_E_INVALIDHEADER", str::kInternalError},
    {541, "MDF_STG_E_INVALIDNAME", str::kPathTooLong},
    {542, "MDF_STG_E_INVALIDPARAMETER", str::kInternalError},
    {543, "MDF_STG_E_INVALIDPOINTER", str::kInternalError},
    {544, "MDF_STG_E_LOCKVIOLATION", str::kLockingError},
    {545, "MDF_STG_E_MEDIUMFULL", str::kDiskFull},
    {546, "MDF_STG_E_NOMOREFILES", str::kNoFileHandles},
    {547, "MDF_STG_E_NOTCURRENT", str::kInternalError},
    {548, "MDF_STG_E_NOTFILEBASEDSTORAGE", str::kInternalError},
    {549, "MDF_STG_E_OLDDLL", str::kInternalError},
    {550, "MDF_STG_E_OLDFORMAT", str::kInternalError},
    {551, "MDF_STG_E_PATHNOTFOUND", str::kInternalError},
    {552, "MDF_STG_E_READFAULT", str::kReadError},
    {553, "MDF_STG_E_REVERTED", str::kInternalError},
    {554, "MDF_STG_E_SEEKERROR", str::kReadError},
    {555, "MDF_STG_E_SHAREREQUIRED", str::kNetworkSharingRequired},
    {556, "MDF_STG_E_SHAREVIOLATION", str::kLockingError},
    {557, "MDF_STG_E_TOOMANYOPENFILES", str::kNoFileHandles},
    {558, "MDF_STG_E_UNIMPLEMENTEDFUNCTION", str::kInternalError},
    {559, "MDF_STG_E_UNKNOWN", str::kInternalError},
    {560, "MDF_STG_E_WRITEFAULT", str::kWriteError},
    {561, "MDF_STG_S_CONVERTED", str::kInternalError},
    {562, "MDF_DLLNOTFOUND", str::kConverterMissing},
    {563, "MDF_ERRORLOADINGDLL", str::kConverterMissing},
    {564, "MDF_INCORRECTDLLLOADED", str::kConverterMissing},
    {565, "MDF_WFWTABLE", str::kWordFileWithTable},
    {566, "MDF_WORDPADNOTSUPPORTED", str::kWordPadWord6},
    {567, "MDF_EMBEDDEDOBJECTS", str::kWordPicturesIgnored},
    {568, "MDF_ERRORCREATINGOUTPUTFILE", str::kCannotCreateFile},
    {569, "MDF_DOCUMENTTOOLARGE", str::kConvTooLarge},
    {570, "MDF_NESTEDTOODEEP", str::kConvTooDeep},
    {571, "MDF_PACKAGEUNUSABLE", str::kConvPackageUnusable},
    {572, "MDF_NOTTHEORIGINAL", str::kConvNotTheOriginal},
    {574, "MDF_ENTITYLIMIT", str::kEntityLimit},
    {575, "MDF_DAMAGEDPART", str::kDamagedPart},
    {576, "MDF_UNKNOWNCOMPRESSION", str::kUnknownCompression},
    {577, "MDF_NOMAINPART", str::kNoMainPart},
};

// A linear search, so the order of the table does not matter. The codes have gaps: 4 and 573, for
// instance, give null, and callers must handle that.
const TConversionCode* FindConversionCode(int16_t code) {
    for (const TConversionCode& c : kConversionCodes)
        if (c.code == code)
            return &c;
    return nullptr;
}

// Decides both the opening words of a conversion message and its channel, so a new non-fatal code
// outside 1 to 3 needs a change here as well as a table entry.
bool IsNonFatal(int16_t code) { return code >= 1 && code <= 3; }

// Project-file status to its message; 9 and the codes missing here have none.
constexpr struct {
    int16_t code;
    uint16_t message;
} kProjectFileCodes[] = {
    {1, str::kFileOpenError},
    {2, str::kFileWriteError},
    {3, str::kFileReadError},
    {4, str::kMemoryLowProject},
    {5, str::kNotProjectFile},
    {6, str::kFileCreationError},
    {7, str::kWordProcessorError},
    {8, str::kProjectFileError},
    {10, str::kClipboardTooLargeToPaste},
    {11, str::kSentenceTooLong},
    {12, str::kTranslationTooLong},
    {kDocErrTooManyRecords, str::kTooManyRecords},
    {kDocErrTooLarge, str::kFileTooLarge},
    {kDocErrLineTooLong, str::kProjectTextTooLong},
};

// A string resource with its "%" replaced by the code.
CStringDyn WithCode(uint16_t stringId, int16_t code) {
    // Works on its own copy of the resource text, and the code goes in as a decimal number.
    CStringDyn text = ResText(stringId);
    ReplacePlaceholderDyn(text, CStringDyn(code));
    return text;
}

// Byte limits are divided by this in whole numbers, so a limit that is not a multiple of a
// megabyte is shown rounded down.
constexpr std::size_t kMegabyte = std::size_t(1) << 20;

// The messages that name a limit, with the limit filled in.
CStringDyn LimitText(uint16_t stringId) {
    // Serves both tables. The numbers come from the constants that set the limits, so the text
    // follows when a limit changes. A string that names a new limit needs a case here, since the
    // default returns the resource with nothing filled in.
    switch (stringId) {
    case str::kConvTooLarge:
        return ResTextWithNumbers(stringId, {kMdfMaxPackageBytes / kMegabyte, kMdfMaxSourceBytes / kMegabyte,
                                             kMdfMaxPartBytes / kMegabyte, kMdfMaxParagraphs, kMdfMaxElements});
    case str::kConvTooDeep:
        return ResTextWithNumbers(stringId, {kMdfMaxDepth});
    case str::kTooManyRecords:
        return ResTextWithNumbers(stringId, {std::size_t(CVmListBase::kMaxRecords)});
    case str::kFileTooLarge:
        return ResTextWithNumbers(stringId, {kMdfMaxPackageBytes / kMegabyte, kMdfMaxSourceBytes / kMegabyte});
    case str::kProjectTextTooLong:
        return ResTextWithNumbers(stringId, {std::size_t(CStringDyn::MaxLength)});
    default:
        return ResText(stringId);
    }
}

// Hands out a reference to the pointer, so SetErrorCommandLine can assign through it. It is null
// until then.
const CCmdLine*& ErrorCommandLine() {
    static const CCmdLine* cmdLine = nullptr;
    return cmdLine;
}

bool IsDevelopRun() {
    const CCmdLine* cmdLine = ErrorCommandLine();
    // Without a command line set the answer is false and errors take the user's form.
    return cmdLine && cmdLine->HasEntry(CCmdLine::kEntryDevelop);
}

void Show(const TErrorMessage& message) {
    // A message on channel kNone is dropped without a sign, which is how code 0 can pass through
    // the Show functions.
    switch (message.channel) {
    case TErrorChannel::kNone:
        break;
    case TErrorChannel::kOutputError:
        OutputError(message.text.c_str());
        break;
    case TErrorChannel::kErrorBox:
        ShowErrorText(message.text);
        break;
    }
}

} // namespace

const char* ConversionCodeName(int16_t code) {
    // Null has two causes: the code is not in the table, or it is there without a name, as 512 is.
    const TConversionCode* c = FindConversionCode(code);
    return c ? c->name : nullptr;
}

// A file's name without its folder.
static CStringDyn NameWithoutFolder(const CStringDyn& path) {
    const std::string bytes(path.Data(), path.Length());
    // Both kinds of slash count on every platform, so "docs/a.doc" and "docs\a.doc" both give
    // "a.doc". A path without a slash comes back whole, and one that ends in a slash gives an
    // empty name.
    const size_t slash = bytes.find_last_of("/\\");
    return CStringDyn(slash == std::string::npos ? bytes.c_str() : bytes.c_str() + slash + 1);
}

// Code 0 returns the message as constructed. A known code gets one of two forms: the developer's
// with the symbolic name of the code, or the user's with an opening, the file name if there is
// one, and the explanation from the table.
TErrorMessage ConversionErrorMessage(int16_t code, bool develop, const CStringDyn& fileName) {
    TErrorMessage m;
    if (code == 0)
        return m;
    const TConversionCode* known = FindConversionCode(code);
    if (!known) {
        // A code the table does not know: the general message with the code,
        // in an error box, in either form.
        m.text = WithCode(str::kConvGeneral, code);
        // Set here because the return below skips the choice of channel at the end; an unknown
        // code is treated like a fatal one.
        m.channel = TErrorChannel::kErrorBox;
        return m;
    }
    if (develop) {
        m.text = ResText(str::kConvDevelop);
        // Code 512 has a null name, which must not reach the string constructor, so the text for
        // an unknown error stands in. The developer form leaves out the file name and the limits.
        m.text += known->name ? CStringDyn(known->name) : ResText(str::kConvUnknown);
    } else {
        m.text = ResText(IsNonFatal(code) ? str::kConvNonFatal : str::kConvFatal);
        // The file sentence is optional, so callers that have no name pass an empty string. Only
        // the last part of the path is put into the text.
        if (!fileName.IsEmpty()) {
            CStringDyn named = ResText(str::kConvFileNamed);
            ReplacePlaceholderDyn(named, NameWithoutFolder(fileName));
            m.text += named;
        }
        m.text += LimitText(known->message);
    }
    // Code 2, for instance, goes to the output as a passing note, while 508 opens an error box.
    m.channel = IsNonFatal(code) ? TErrorChannel::kOutputError : TErrorChannel::kErrorBox;
    return m;
}

TErrorMessage ProjectFileErrorMessage(int16_t code) {
    TErrorMessage m;
    if (code == 0)
        return m;
    // Set before the search, so a code found in the table and one that falls through to the
    // general text both open an error box.
    m.channel = TErrorChannel::kErrorBox;
    for (const auto& c : kProjectFileCodes)
        if (c.code == code) {
            // Through LimitText rather than ResText, because the entries for too many records, too
            // large a file and too long a text name a limit.
            m.text = LimitText(c.message);
            return m;
        }
    // Code 9 ends here, for example, and the user sees the general text with the number 9.
    m.text = WithCode(str::kProjectGeneral, code);
    return m;
}

// Only the pointer is kept, so the command line must outlive every later conversion error, or be
// replaced by null first.
void SetErrorCommandLine(const CCmdLine* cmdLine) { ErrorCommandLine() = cmdLine; }

// Names the kinds set in bits 0 to 10, separated by commas; higher bits are ignored, and an empty
// result means there is nothing to list.
CStringDyn SimplifiedKinds(uint16_t bits) {
    CStringDyn list;
    for (uint16_t kind = 0; kind < 11; ++kind) {
        // Tracked changes have a message of their own.
        if (!(bits & (1u << kind)) || (1u << kind) == kStructChanges)
            continue;
        if (!list.IsEmpty())
            list += CStringDyn(", ");
        // The bit number is the offset from the first string, so the string resources must stay
        // consecutive and in the order of the bits. Bit 2 takes the string two after
        // kSimplifiedHeadings.
        list += ResText(uint16_t(str::kSimplifiedHeadings + kind));
    }
    return list;
}

// Puts up to five sentences together, one to a line: the list of kinds, one for each of the three
// special bits, and the unread parts.
CStringDyn SimplifiedMessage(uint16_t bits, bool exported, const CStringDyn& unreadParts) {
    const CStringDyn kinds = SimplifiedKinds(bits);
    CStringDyn text;
    // Without this test, bits that hold only tracked changes would produce an opening sentence
    // with an empty list.
    if (!kinds.IsEmpty()) {
        text = ResText(exported ? str::kSimplifiedExport : str::kSimplifiedImport);
        ReplacePlaceholderDyn(text, kinds);
    }
    // Tracked changes and drawings left out are no structure kept as text:
    // a sentence of their own each.
    const struct {
        uint16_t bit;
        uint16_t message;
    } sentences[] = {{kStructChanges, str::kSimplifiedChanges},
                     {kStructDrawings, str::kSimplifiedDrawings},
                     {kStructPage, str::kSimplifiedPage}};
    for (const auto& s : sentences) {
        if (!(bits & s.bit))
            continue;
        // The line break goes in front of a sentence and only when text precedes it, so the result
        // neither starts nor ends with an empty line, whichever sentences are left out.
        if (!text.IsEmpty())
            text += CStringDyn("\n");
        text += ResText(s.message);
    }
    // Does not depend on the bits: with bits 0 and some unread parts this sentence is the whole
    // message.
    if (!unreadParts.IsEmpty()) {
        if (!text.IsEmpty())
            text += CStringDyn("\n");
        CStringDyn unread = ResText(str::kUnreadParts);
        ReplacePlaceholderDyn(unread, unreadParts);
        text += unread;
    }
    return text;
}

void ShowSimplified(uint16_t bits, bool exported, const CStringDyn& unreadParts) {
    // An empty text means that nothing was simplified or left unread, and then no box appears.
    const CStringDyn text = SimplifiedMessage(bits, exported, unreadParts);
    if (!text.IsEmpty())
        ShowInfoText(text);
}

void ShowConversionError(int16_t code, const CStringDyn& fileName) {
    // The developer switch is read at each call, so a command line set later affects the next
    // error.
    Show(ConversionErrorMessage(code, IsDevelopRun(), fileName));
}

void ShowProjectFileError(int16_t code) { Show(ProjectFileErrorMessage(code)); }

void ShowProjectLimitError(int16_t status) {
    // Any status other than 1 and 2 shows nothing, so callers can pass a success code straight in.
    if (status == 1)
        ShowError(str::kLimitMemory);
    else if (status == 2)
        ShowError(str::kLimitSize);
}
