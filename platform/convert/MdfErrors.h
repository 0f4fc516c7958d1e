#pragma once
// The answers of the document conversion library (libmdfslt.so, entry point
// MDFConvert) and the status codes of the MDF model, which share one
// numbering. 0 is a complete conversion, 1 to 3 are warnings (the
// destination is written), 500 to 577 are errors (the destination is not
// written). Callers word them by number; the names are for the code.
#include <cstddef>
#include <cstdint>

inline constexpr std::uint16_t MDF_OK = 0;
inline constexpr std::uint16_t MDF_TOOMANYGRAPHICS = 1;
// The translation was written into the original file, but some of the
// document's paragraphs name no place in it (the project holds another
// file's paragraphs) and are not in the file.
inline constexpr std::uint16_t MDF_PARAGRAPHSNOTPLACED = 2;
// The translation was written into the original file, but some of the
// document's paragraphs name a place in it that an earlier paragraph names
// too: each is in the file after the paragraph before it.
inline constexpr std::uint16_t MDF_PARAGRAPHSREPEATED = 3;
inline constexpr std::uint16_t MDF_OUTOFDATA = 500;
inline constexpr std::uint16_t MDF_MEMORYALLOCERROR = 501;
inline constexpr std::uint16_t MDF_INVALIDFILEFORMAT = 502;
inline constexpr std::uint16_t MDF_DATAINTEGRITY = 503;
inline constexpr std::uint16_t MDF_FILEOPENFAILED = 504;
inline constexpr std::uint16_t MDF_ENCRYPTEDFILE = 505;
inline constexpr std::uint16_t MDF_COMPLEXFILE = 506;
inline constexpr std::uint16_t MDF_UNKNOWNSOURCEFORMAT = 507;
inline constexpr std::uint16_t MDF_WRITEFAILED = 508;
inline constexpr std::uint16_t MDF_SEEKERROR = 509;
inline constexpr std::uint16_t MDF_BADMDFFORMAT = 510;
inline constexpr std::uint16_t MDF_READERROR = 511;
inline constexpr std::uint16_t MDF_INPUTFILEOPENERROR = 513;
inline constexpr std::uint16_t MDF_OLE_CANTALLOCBUFFER = 514;
inline constexpr std::uint16_t MDF_OLE_CANTGETENUM = 515;
inline constexpr std::uint16_t MDF_OLE_CANTGETNEXTENUM = 516;
inline constexpr std::uint16_t MDF_OLE_CANTINITLIB = 517;
inline constexpr std::uint16_t MDF_OLE_CANTOPENSTG = 518;
inline constexpr std::uint16_t MDF_OLE_CANTOPENSTREAM = 519;
inline constexpr std::uint16_t MDF_OLE_CREATE = 520;
inline constexpr std::uint16_t MDF_OLE_EMPTYSTREAM = 521;
inline constexpr std::uint16_t MDF_OLE_MEMORY = 522;
inline constexpr std::uint16_t MDF_OLE_NOTOLESTG = 523;
inline constexpr std::uint16_t MDF_OLE_SEEK = 524;
inline constexpr std::uint16_t MDF_OLE_STREAMREADFAILED = 525;
inline constexpr std::uint16_t MDF_OLE_STREAMWRITEFAILED = 526;
inline constexpr std::uint16_t MDF_OLE_WR_DATA = 527;
inline constexpr std::uint16_t MDF_STG_E_ABNORMALAPIEXIT = 528;
inline constexpr std::uint16_t MDF_STG_E_ACCESSDENIED = 529;
inline constexpr std::uint16_t MDF_STG_E_CANTSAVE = 530;
inline constexpr std::uint16_t MDF_STG_E_DISKISWRITEPROTECTED = 531;
inline constexpr std::uint16_t MDF_STG_E_EXTANTMARSHALLINGS = 532;
inline constexpr std::uint16_t MDF_STG_E_FILEALREADYEXISTS = 533;
inline constexpr std::uint16_t MDF_STG_E_FILENOTFOUND = 534;
inline constexpr std::uint16_t MDF_STG_E_INSUFFICIENTMEMORY = 535;
inline constexpr std::uint16_t MDF_STG_E_INUSE = 536;
inline constexpr std::uint16_t MDF_STG_E_INVALIDFLAG = 537;
inline constexpr std::uint16_t MDF_STG_E_INVALIDFUNCTION = 538;
inline constexpr std::uint16_t MDF_STG_E_INVALIDHANDLE = 539;
inline constexpr std::uint16_t MDF_STG_E_INVALIDHEADER = 540;
inline constexpr std::uint16_t MDF_STG_E_INVALIDNAME = 541;
inline constexpr std::uint16_t MDF_STG_E_INVALIDPARAMETER = 542;
inline constexpr std::uint16_t MDF_STG_E_INVALIDPOINTER = 543;
inline constexpr std::uint16_t MDF_STG_E_LOCKVIOLATION = 544;
inline constexpr std::uint16_t MDF_STG_E_MEDIUMFULL = 545;
inline constexpr std::uint16_t MDF_STG_E_NOMOREFILES = 546;
inline constexpr std::uint16_t MDF_STG_E_NOTCURRENT = 547;
inline constexpr std::uint16_t MDF_STG_E_NOTFILEBASEDSTORAGE = 548;
inline constexpr std::uint16_t MDF_STG_E_OLDDLL = 549;
inline constexpr std::uint16_t MDF_STG_E_OLDFORMAT = 550;
inline constexpr std::uint16_t MDF_STG_E_PATHNOTFOUND = 551;
inline constexpr std::uint16_t MDF_STG_E_READFAULT = 552;
inline constexpr std::uint16_t MDF_STG_E_REVERTED = 553;
inline constexpr std::uint16_t MDF_STG_E_SEEKERROR = 554;
inline constexpr std::uint16_t MDF_STG_E_SHAREREQUIRED = 555;
inline constexpr std::uint16_t MDF_STG_E_SHAREVIOLATION = 556;
inline constexpr std::uint16_t MDF_STG_E_TOOMANYOPENFILES = 557;
inline constexpr std::uint16_t MDF_STG_E_UNIMPLEMENTEDFUNCTION = 558;
inline constexpr std::uint16_t MDF_STG_E_UNKNOWN = 559;
inline constexpr std::uint16_t MDF_STG_E_WRITEFAULT = 560;
inline constexpr std::uint16_t MDF_STG_S_CONVERTED = 561;
inline constexpr std::uint16_t MDF_DLLNOTFOUND = 562;
inline constexpr std::uint16_t MDF_ERRORLOADINGDLL = 563;
inline constexpr std::uint16_t MDF_INCORRECTDLLLOADED = 564;
inline constexpr std::uint16_t MDF_WFWTABLE = 565;
inline constexpr std::uint16_t MDF_WORDPADNOTSUPPORTED = 566;
inline constexpr std::uint16_t MDF_EMBEDDEDOBJECTS = 567;
inline constexpr std::uint16_t MDF_ERRORCREATINGOUTPUTFILE = 568;
// A document past one of the library's limits: a file larger than
// its kind takes (MdfSourceLimitOf), a packed part that unpacks to more than
// kMdfMaxPartBytes, more than kMdfMaxParagraphs paragraphs or more than
// kMdfMaxElements elements of markup.
inline constexpr std::uint16_t MDF_DOCUMENTTOOLARGE = 569;
// An XML document (.docx, .odt) whose elements are nested deeper than
// kMdfMaxDepth levels.
inline constexpr std::uint16_t MDF_NESTEDTOODEEP = 570;
// A save in the format of the original file a document keeps, when that
// original is damaged (it did not come through the project whole) or is
// not a file the format's walk can use: no file is written, rather than a
// new one rebuilt from the text without what only the original held.
inline constexpr std::uint16_t MDF_PACKAGEUNUSABLE = 571;
// A save into an original that is not the document's own: the file on disk
// offered in place of the kept one has another checksum than the one the
// document gives, or the document's text is not that of the places it
// names in the original (most paragraphs differ, or none has a place
// there). Nothing is written.
inline constexpr std::uint16_t MDF_NOTTHEORIGINAL = 572;
// An XML document (.docx, .odt) whose entities expand far past the
// document's size (an entity bomb, libxml2's limit) or refer to themselves.
// A web page never expands declared entities, as browsers read pages.
inline constexpr std::uint16_t MDF_ENTITYLIMIT = 574;
// A part of a packed document (.docx, .odt) that cannot be unpacked: its
// data is damaged, its checksum wrong, the directory gives it a size its
// packed data cannot hold, or its local header is not where the directory
// says.
inline constexpr std::uint16_t MDF_DAMAGEDPART = 575;
// A part of a packed document packed by a method the library does not
// unpack (only stored and deflated parts are read).
inline constexpr std::uint16_t MDF_UNKNOWNCOMPRESSION = 576;
// A packed document without the part that holds its text (content.xml of
// an OpenDocument text, word/document.xml of a Word file).
inline constexpr std::uint16_t MDF_NOMAINPART = 577;

// The largest file of text, RTF or HTML the library imports (64 MiB): it is
// read whole into memory, and a text of that size is far beyond any
// word-processor file.
inline constexpr std::size_t kMdfMaxSourceBytes = std::size_t(64) << 20;
// The largest packed document (.docx, .odt) the library imports (256 MiB):
// documents with many pictures are large. The file is held in memory and
// travels through the project whole, as base64 text, so that a translation
// saved in its format is written into it; every document it imports can be
// saved so.
inline constexpr std::size_t kMdfMaxPackageBytes = std::size_t(256) << 20;
// The largest MDF file the library reads: the program's own (the document
// an export writes, an MDF file imported), whose markup takes up to four
// times a source's size and which carries the original package as base64.
inline constexpr std::size_t kMdfMaxMdfBytes = 4 * kMdfMaxSourceBytes + (kMdfMaxPackageBytes + 2) / 3 * 4;

// The limit of a file by its first bytes: an MDF file, a packed document
// (a zip archive), or any other source.
inline std::size_t MdfSourceLimitOf(const char* head, std::size_t size) {
    if (size >= 4 && head[0] == '<' && head[1] == 'd' && head[2] == 'x' && (head[3] == '0' || head[3] == '1'))
        return kMdfMaxMdfBytes;
    if (size >= 4 && head[0] == 'P' && head[1] == 'K' &&
        ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6)))
        return kMdfMaxPackageBytes;
    return kMdfMaxSourceBytes;
}
// The largest part of a packed document (.docx, .odt) once unpacked.
inline constexpr std::size_t kMdfMaxPartBytes = std::size_t(32) << 20;
// The most paragraphs an imported document holds: each becomes at least one
// sentence of a project, and a project holds no more sentences than this.
// Ordinary prose takes 45 to 55 bytes a sentence, so a text of
// kMdfMaxSourceBytes makes about 1.4 million sentences: a file within the
// size limit is not refused for its sentences. It still bounds what a
// small packed file of empty paragraphs can expand to.
inline constexpr std::size_t kMdfMaxParagraphs = 2000000;
// The most elements of markup an imported XML or HTML document holds. Each
// costs time, and memory while the document is read (an HTML document is
// held whole, the body of an .odt or .docx a piece at a time), and a packed
// file of a few kilobytes can unpack to millions of them; a book of a
// thousand pages has well under a million.
inline constexpr std::size_t kMdfMaxElements = 2000000;

// The deepest nesting of elements an XML document (.docx, .odt) may have,
// its root being level 1; .rtf groups are held to the same depth. The XML
// parser builds no tree deeper than 256 levels, so a document nested deeper
// cannot be read whole: it is refused with MDF_NESTEDTOODEEP, before the
// parser would stop on its own. Text
// nested deeper than the readers follow (kMaxNesting of Document.h) but
// within this depth is kept as plain text. HTML has no such limit: its
// parser reads nesting of any depth.
inline constexpr std::size_t kMdfMaxDepth = 255;
