#include "platform/convert/Detect.h"

#include "platform/convert/DocxFormat.h"
#include "platform/convert/FileIo.h"
#include "platform/convert/HtmlFormat.h"
#include "platform/convert/HtmlPage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/OdtFormat.h"
#include "platform/convert/RtfFormat.h"
#include "platform/convert/TextFormat.h"
#include "platform/convert/ZipArchive.h"

#include <algorithm>

namespace mdfconv {
namespace {

bool LooksLikeZip(std::string_view bytes) {
    return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) ||
           bytes.substr(0, 4) == std::string_view("PK\x05\x06", 4);
}

// Whether an OpenDocument package was saved with a password: its manifest
// gives the encryption of its entries, which no reader can take without it.
bool HasEncryptedEntries(const ZipReader& zip) {
    std::string manifest;
    return zip.Has("META-INF/manifest.xml") && zip.Read("META-INF/manifest.xml", manifest) == MDF_OK &&
           manifest.find("encryption-data") != std::string::npos;
}

// Whether the bytes are an Office file saved with a password: a compound
// file (not a zip) holding the encrypted package, whose stream name the
// directory writes in UTF-16.
bool IsEncryptedPackage(std::string_view bytes) {
    static constexpr std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    static constexpr std::string_view kStream("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    return bytes.substr(0, 8) == kCompoundFile && bytes.find(kStream) != std::string_view::npos;
}

// The format of a container by the parts it holds, the extension deciding
// only when it holds both; None for one of neither.
PackageFormat ContainerFormat(const ZipReader& zip, FileFormat format) {
    const bool odt = IsOdtArchive(zip);
    const bool docx = IsDocxArchive(zip);
    if (odt && (!docx || format != FileFormat::Docx)) return PackageFormat::Odt;
    return docx ? PackageFormat::Docx : PackageFormat::None;
}

// A zip container: .odt or .docx by the parts it holds, the extension
// deciding only when it holds both.
int32_t ReadContainer(FileFormat format, std::string_view bytes, Document& doc) {
    ZipReader zip;
    if (const int32_t code = zip.Open(bytes); code != MDF_OK) return code;
    if (HasEncryptedEntries(zip)) return MDF_ENCRYPTEDFILE;
    const PackageFormat kept = ContainerFormat(zip, format);
    int32_t code = MDF_UNKNOWNSOURCEFORMAT;
    if (kept == PackageFormat::Odt) {
        code = ReadOdt(zip, doc);
    } else if (kept == PackageFormat::Docx) {
        code = ReadDocx(zip, doc);
    } else if (zip.Has("[Content_Types].xml")) {
        // An Office package that lacks the part of its text.
        code = MDF_NOMAINPART;
    }
    // The document keeps its file, so that a translation saved in the same
    // format is written into a copy of it.
    if (code == MDF_OK && kept != PackageFormat::None) {
        doc.package.assign(bytes);
        doc.packageFormat = kept;
    }
    return code;
}

// Whether a document goes back into a copy of the file it was read from. A
// document whose kept file came damaged goes there too when the file was of
// the format written (or its format is not known: any format that keeps its
// original may be its), so that the write-back says it cannot be made
// rather than a new file standing in for it.
bool WritesIntoPackage(FileFormat format, const Document& doc) {
    if (doc.package.empty() && !doc.packageDamaged) return false;
    if (doc.packageDamaged && doc.packageFormat == PackageFormat::None)
        return format == FileFormat::Docx || format == FileFormat::Odt || format == FileFormat::Rtf ||
               format == FileFormat::Html;
    return (format == FileFormat::Docx && doc.packageFormat == PackageFormat::Docx) ||
           (format == FileFormat::Odt && doc.packageFormat == PackageFormat::Odt) ||
           (format == FileFormat::Rtf && doc.packageFormat == PackageFormat::Rtf) ||
           (format == FileFormat::Html && doc.packageFormat == PackageFormat::Html);
}

// A page's attribute texts and title have a place only in the page itself:
// a document written otherwise leaves them out.
bool HoldsPageOnlyText(const Document& doc) {
    return doc.packageFormat == PackageFormat::Html &&
           std::any_of(doc.paragraphs.begin(), doc.paragraphs.end(),
                       [](const Paragraph& p) { return IsPageOnlyAnchor(p.anchor); });
}

// Whether the first characters of a page are text: a page that starts
// with markup may hold a few control characters (a stray NUL) and still be
// a page; a file of binary data is full of them. (The escape character
// shifts the sets of ISO-2022.)
bool MostlyText(std::string_view head) {
    const std::size_t controls = static_cast<std::size_t>(std::count_if(head.begin(), head.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && u != 0x1A && u != 0x1B;
    }));
    const std::size_t first = head.find_first_not_of(" \t\r\n\f");
    const bool markup = first != std::string_view::npos && head[first] == '<';
    return !head.empty() && (controls * 100 <= head.size() || (markup && controls <= 8));
}

}  // namespace

FileFormat DetectSourceFormat(std::string_view bytes, const std::string& extension) {
    if (LooksLikeMdf(bytes)) return FileFormat::Mdf;
    if (LooksLikeRtf(bytes)) return FileFormat::Rtf;
    if (LooksLikeZip(bytes)) return extension == "docx" ? FileFormat::Docx : FileFormat::Odt;
    // A name that promises a container: an archive whose first local
    // header is damaged still ends as one, and its reading says what is
    // wrong with it; bytes that are no archive are no document of that
    // kind, rather than text.
    if (extension == "docx" || extension == "odt")
        return !EndsLikeArchive(bytes)  ? FileFormat::Unknown
               : extension == "docx"    ? FileFormat::Docx
                                        : FileFormat::Odt;
    // A web page by its name or by its markup, in whichever character set
    // it is written (UTF-16 too).
    const std::string head = PageHead(bytes, 4096);
    const bool pageName = extension == "htm" || extension == "html" || extension == "xhtml";
    if (MostlyText(head) && (pageName || (extension != "txt" && LooksLikeHtml(head)))) return FileFormat::Html;
    if (!LooksLikeText(bytes)) return FileFormat::Unknown;
    return FileFormat::Text;
}

bool IsPackageOf(PackageFormat format, std::string_view bytes) {
    switch (format) {
    case PackageFormat::Docx:
    case PackageFormat::Odt: {
        ZipReader zip;
        if (!LooksLikeZip(bytes) || zip.Open(bytes) != MDF_OK) return false;
        return format == PackageFormat::Docx ? IsDocxArchive(zip) : IsOdtArchive(zip);
    }
    case PackageFormat::Rtf: return LooksLikeRtf(bytes);
    case PackageFormat::Html: return !LooksLikeRtf(bytes) && !LooksLikeZip(bytes);
    case PackageFormat::None: break;
    }
    return false;
}

PackageFormat PackageFormatOf(std::string_view bytes, const std::string& extension) {
    switch (DetectSourceFormat(bytes, extension)) {
    case FileFormat::Rtf: return PackageFormat::Rtf;
    case FileFormat::Html: return PackageFormat::Html;
    case FileFormat::Odt:
    case FileFormat::Docx: {
        ZipReader zip;
        if (zip.Open(bytes) != MDF_OK) return PackageFormat::None;
        return ContainerFormat(zip, extension == "docx" ? FileFormat::Docx : FileFormat::Odt);
    }
    case FileFormat::Text:
    case FileFormat::Mdf:
    case FileFormat::Unknown: break;
    }
    return PackageFormat::None;
}

FileFormat TargetFormatOf(const std::string& destPath) {
    const std::string ext = ExtensionOf(destPath);
    if (ext == "txt") return FileFormat::Text;
    if (ext == "rtf") return FileFormat::Rtf;
    if (ext == "htm" || ext == "html") return FileFormat::Html;
    if (ext == "odt") return FileFormat::Odt;
    if (ext == "docx") return FileFormat::Docx;
    return FileFormat::Mdf;
}

int32_t ReadDocument(FileFormat format, std::string_view bytes, Document& doc) {
    int32_t code = MDF_UNKNOWNSOURCEFORMAT;
    switch (format) {
    case FileFormat::Text: code = ReadText(bytes, doc); break;
    case FileFormat::Rtf:
        code = ReadRtf(bytes, doc);
        // The document keeps its file, as an office package does.
        if (code == MDF_OK) {
            doc.package.assign(bytes);
            doc.packageFormat = PackageFormat::Rtf;
        }
        break;
    case FileFormat::Html: code = ReadHtml(bytes, doc); break;
    case FileFormat::Odt:
    case FileFormat::Docx: code = ReadContainer(format, bytes, doc); break;
    case FileFormat::Mdf: code = ReadMdf(bytes, doc); break;
    case FileFormat::Unknown:
        if (IsEncryptedPackage(bytes)) code = MDF_ENCRYPTEDFILE;
        break;
    }
    if (code != MDF_OK) doc = Document{};
    return code;
}

int32_t WriteDocument(FileFormat format, const Document& doc, std::string& out) {
    WriteBackReport report;
    return WriteDocument(format, doc, out, report);
}

int32_t WriteDocument(FileFormat format, const Document& doc, std::string& out, WriteBackReport& report) {
    out.clear();
    report = WriteBackReport{};
    if (!WritesIntoPackage(format, doc) && HoldsPageOnlyText(doc)) {
        Document text = doc;
        std::erase_if(text.paragraphs, [](const Paragraph& p) { return IsPageOnlyAnchor(p.anchor); });
        return WriteDocument(format, text, out, report);
    }
    const bool back = WritesIntoPackage(format, doc);
    switch (format) {
    case FileFormat::Text: out = WriteText(doc); return MDF_OK;
    case FileFormat::Rtf:
        if (back) return WriteRtfIntoPackage(doc, out, report);
        out = WriteRtf(doc);
        return MDF_OK;
    case FileFormat::Html: return back ? WriteHtmlIntoPage(doc, out, report) : (out = WriteHtml(doc), MDF_OK);
    case FileFormat::Odt: return back ? WriteOdtIntoPackage(doc, out, report) : WriteOdt(doc, out);
    case FileFormat::Docx:
        // A damaged file of unknown format is said as such by either walk.
        return back && doc.packageFormat != PackageFormat::Odt ? WriteDocxIntoPackage(doc, out, report)
               : back                                           ? WriteOdtIntoPackage(doc, out, report)
                                                                : WriteDocx(doc, out);
    case FileFormat::Mdf:
    case FileFormat::Unknown: break;
    }
    out = WriteMdf(doc);
    return MDF_OK;
}

}  // namespace mdfconv
