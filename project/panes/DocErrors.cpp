#include "project/panes/DocErrors.h"

#include "app/CmdLine.h"
#include "app/Messages.h"
#include "core/OutputMessage.h"
#include "documents/VmListBase.h"
#include "platform/convert/MdfErrors.h"


namespace {

struct TConversionCode {
    int16_t code;
    const char* name; // null: the code has no name
    uint16_t message;
};

// Codes 1 and 2 are non-fatal, 500 to 570 fatal.
constexpr TConversionCode kConversionCodes[] = {
    {1, "MDF_TOOMANYGRAPHICS", 19010},
    {2, nullptr, 19003},
    {500, "MDF_OUTOFDATA", 19040},
    {501, "MDF_MEMORYALLOCERROR", 19020},
    {502, "MDF_INVALIDFILEFORMAT", 19041},
    {503, "MDF_DATAINTEGRITY", 19042},
    {504, "MDF_FILEOPENFAILED", 19050},
    {505, "MDF_ENCRYPTEDFILE", 19043},
    {506, "MDF_COMPLEXFILE", 19044},
    {507, "MDF_UNKNOWNSOURCEFORMAT", 19045},
    {508, "MDF_WRITEFAILED", 19051},
    {509, "MDF_SEEKERROR", 19052},
    {510, "MDF_BADMDFFORMAT", 19030},
    {511, "MDF_READERROR", 19052},
    {512, nullptr, 19003},
    {513, "MDF_INPUTFILEOPENERROR", 19050},
    {514, "MDF_OLE_CANTALLOCBUFFER", 19020},
    {515, "MDF_OLE_CANTGETENUM", 19054},
    {516, "MDF_OLE_CANTGETNEXTENUM", 19054},
    {517, "MDF_OLE_CANTINITLIB", 19030},
    {518, "MDF_OLE_CANTOPENSTG", 19050},
    {519, "MDF_OLE_CANTOPENSTREAM", 19050},
    {520, "MDF_OLE_CREATE", 19056},
    {521, "MDF_OLE_EMPTYSTREAM", 19054},
    {522, "MDF_OLE_MEMORY", 19020},
    {523, "MDF_OLE_NOTOLESTG", 19041},
    {524, "MDF_OLE_SEEK", 19052},
    {525, "MDF_OLE_STREAMREADFAILED", 19052},
    {526, "MDF_OLE_STREAMWRITEFAILED", 19051},
    {527, "MDF_OLE_WR_DATA", 19051},
    {528, "MDF_STG_E_ABNORMALAPIEXIT", 19030},
    {529, "MDF_STG_E_ACCESSDENIED", 19053},
    {530, "MDF_STG_E_CANTSAVE", 19056},
    {531, "MDF_STG_E_DISKISWRITEPROTECTED", 19055},
    {532, "MDF_STG_E_EXTANTMARSHALLINGS", 19030},
    {533, "MDF_STG_E_FILEALREADYEXISTS", 19030},
    {534, "MDF_STG_E_FILENOTFOUND", 19030},
    {535, "MDF_STG_E_INSUFFICIENTMEMORY", 19020},
    {536, "MDF_STG_E_INUSE", 19053},
    {537, "MDF_STG_E_INVALIDFLAG", 19030},
    {538, "MDF_STG_E_INVALIDFUNCTION", 19030},
    {539, "MDF_STG_E_INVALIDHANDLE", 19030},
    {540, "MDF_STG_E_INVALIDHEADER", 19030},
    {541, "MDF_STG_E_INVALIDNAME", kStrPathTooLong},
    {542, "MDF_STG_E_INVALIDPARAMETER", 19030},
    {543, "MDF_STG_E_INVALIDPOINTER", 19030},
    {544, "MDF_STG_E_LOCKVIOLATION", 19053},
    {545, "MDF_STG_E_MEDIUMFULL", 19057},
    {546, "MDF_STG_E_NOMOREFILES", 19058},
    {547, "MDF_STG_E_NOTCURRENT", 19030},
    {548, "MDF_STG_E_NOTFILEBASEDSTORAGE", 19030},
    {549, "MDF_STG_E_OLDDLL", 19030},
    {550, "MDF_STG_E_OLDFORMAT", 19030},
    {551, "MDF_STG_E_PATHNOTFOUND", 19030},
    {552, "MDF_STG_E_READFAULT", 19052},
    {553, "MDF_STG_E_REVERTED", 19030},
    {554, "MDF_STG_E_SEEKERROR", 19052},
    {555, "MDF_STG_E_SHAREREQUIRED", 19059},
    {556, "MDF_STG_E_SHAREVIOLATION", 19053},
    {557, "MDF_STG_E_TOOMANYOPENFILES", 19058},
    {558, "MDF_STG_E_UNIMPLEMENTEDFUNCTION", 19030},
    {559, "MDF_STG_E_UNKNOWN", 19030},
    {560, "MDF_STG_E_WRITEFAULT", 19051},
    {561, "MDF_STG_S_CONVERTED", 19030},
    {562, "MDF_DLLNOTFOUND", 19060},
    {563, "MDF_ERRORLOADINGDLL", 19060},
    {564, "MDF_INCORRECTDLLLOADED", 19060},
    {565, "MDF_WFWTABLE", 19046},
    {566, "MDF_WORDPADNOTSUPPORTED", 19047},
    {567, "MDF_EMBEDDEDOBJECTS", 19048},
    {568, "MDF_ERRORCREATINGOUTPUTFILE", 19056},
    {569, "MDF_DOCUMENTTOOLARGE", kStrConvTooLarge},
    {570, "MDF_NESTEDTOODEEP", kStrConvTooDeep},
};

const TConversionCode* FindConversionCode(int16_t code) {
    for (const TConversionCode& c : kConversionCodes)
        if (c.code == code)
            return &c;
    return nullptr;
}

bool IsNonFatal(int16_t code) { return code == 1 || code == 2; }

// Project-file status to its message; 9 and the codes missing here have none.
constexpr struct {
    int16_t code;
    uint16_t message;
} kProjectFileCodes[] = {
    {1, 15292}, {2, 15293}, {3, 15294}, {4, 15295},  {5, 15296},  {6, 15297},
    {7, 15298}, {8, 15300}, {10, 15308}, {11, 15309}, {12, 15310},
    {kDocErrTooManyRecords, kStrTooManyRecords}, {kDocErrTooLarge, kStrFileTooLarge},
};

// A string resource with its "%" replaced by the code.
CStringDyn WithCode(uint16_t stringId, int16_t code) {
    CStringDyn text = ResText(stringId);
    ReplacePlaceholderDyn(text, CStringDyn(code));
    return text;
}

constexpr std::size_t kMegabyte = std::size_t(1) << 20;

// The messages that name a limit, with the limit filled in.
CStringDyn LimitText(uint16_t stringId) {
    switch (stringId) {
    case kStrConvTooLarge:
        return ResTextWithNumbers(stringId, {kMdfMaxSourceBytes / kMegabyte, kMdfMaxPartBytes / kMegabyte,
                                      kMdfMaxParagraphs, kMdfMaxElements});
    case kStrConvTooDeep:
        return ResTextWithNumbers(stringId, {kMdfMaxDepth});
    case kStrTooManyRecords:
        return ResTextWithNumbers(stringId, {std::size_t(CVmListBase::kMaxRecords)});
    case kStrFileTooLarge:
        return ResTextWithNumbers(stringId, {kMdfMaxSourceBytes / kMegabyte});
    default:
        return ResText(stringId);
    }
}

const CCmdLine*& ErrorCommandLine() {
    static const CCmdLine* cmdLine = nullptr;
    return cmdLine;
}

bool IsDevelopRun() {
    const CCmdLine* cmdLine = ErrorCommandLine();
    return cmdLine && cmdLine->HasEntry(CCmdLine::kEntryDevelop);
}

void Show(const TErrorMessage& message) {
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
    const TConversionCode* c = FindConversionCode(code);
    return c ? c->name : nullptr;
}

TErrorMessage ConversionErrorMessage(int16_t code, bool develop) {
    TErrorMessage m;
    if (code == 0)
        return m;
    const TConversionCode* known = FindConversionCode(code);
    if (!known) {
        // A code the table does not know: the general message with the code,
        // in an error box, in either form.
        m.text = WithCode(kStrConvGeneral, code);
        m.channel = TErrorChannel::kErrorBox;
        return m;
    }
    if (develop) {
        m.text = ResText(kStrConvDevelop);
        m.text += known->name ? CStringDyn(known->name) : ResText(kStrConvUnknown);
    } else {
        m.text = ResText(IsNonFatal(code) ? kStrConvNonFatal : kStrConvFatal);
        m.text += LimitText(known->message);
    }
    m.channel = IsNonFatal(code) ? TErrorChannel::kOutputError : TErrorChannel::kErrorBox;
    return m;
}

TErrorMessage ProjectFileErrorMessage(int16_t code) {
    TErrorMessage m;
    if (code == 0)
        return m;
    m.channel = TErrorChannel::kErrorBox;
    for (const auto& c : kProjectFileCodes)
        if (c.code == code) {
            m.text = LimitText(c.message);
            return m;
        }
    m.text = WithCode(kStrProjectGeneral, code);
    return m;
}

void SetErrorCommandLine(const CCmdLine* cmdLine) { ErrorCommandLine() = cmdLine; }

CStringDyn SimplifiedKinds(uint16_t bits) {
    CStringDyn list;
    for (uint16_t kind = 0; kind < 9; ++kind) {
        if (!(bits & (1u << kind)))
            continue;
        if (!list.IsEmpty())
            list += CStringDyn(", ");
        list += ResText(uint16_t(kStrSimplifiedFirstKind + kind));
    }
    return list;
}

CStringDyn SimplifiedMessage(uint16_t bits, bool exported) {
    const CStringDyn kinds = SimplifiedKinds(bits);
    if (kinds.IsEmpty())
        return kinds;
    CStringDyn text = ResText(exported ? kStrSimplifiedExport : kStrSimplifiedImport);
    ReplacePlaceholderDyn(text, kinds);
    return text;
}

void ShowSimplified(uint16_t bits, bool exported) {
    const CStringDyn text = SimplifiedMessage(bits, exported);
    if (!text.IsEmpty())
        ShowInfoText(text);
}

void ShowConversionError(int16_t code) { Show(ConversionErrorMessage(code, IsDevelopRun())); }

void ShowProjectFileError(int16_t code) { Show(ProjectFileErrorMessage(code)); }

void ShowProjectLimitError(int16_t status) {
    if (status == 1)
        ShowError(kStrLimitMemory);
    else if (status == 2)
        ShowError(kStrLimitSize);
}
