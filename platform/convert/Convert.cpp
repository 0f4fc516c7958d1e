#include "platform/convert/Convert.h"

#include "platform/convert/Checksum.h"
#include "platform/convert/Codepage.h"
#include "platform/convert/Detect.h"
#include "platform/convert/Document.h"
#include "platform/convert/FileIo.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/TextFormat.h"

#include <new>
#include <string_view>

namespace mdfconv {
namespace {

int32_t ConvertText(std::string_view bytes, const std::string& sourcePath, const std::string& destPath) {
    if (!LooksLikeText(bytes)) return MDF_UNKNOWNSOURCEFORMAT;
    Document head;
    head.name = Utf8ToCp1252(StemOf(sourcePath));
    // The head says what the text could not give (ill-formed UTF-8), so
    // it is known before the first paragraph.
    const TextDecoding decoding = DecideTextDecoding(bytes);
    if (decoding.invalid > 0) head.simplified |= kSimplifiedCharacters;
    ReplacingFile file(destPath);
    if (file.Status() != MDF_OK) return file.Status();
    MdfWriter writer(head, [&file](std::string_view piece) { file.Write(piece); });
    if (const int32_t code =
            ReadTextParagraphs(bytes, decoding, [&writer](const Paragraph& p) { writer.Add(p); });
        code != MDF_OK)
        return code;
    writer.Finish();
    return file.Commit();
}

// Puts the file at `originalPath` in place of the document's kept original:
// 0; MDF_NOTTHEORIGINAL when it is another file than the one the
// document's checksum names; MDF_PACKAGEUNUSABLE when it is no file of a
// format that keeps its original, or not of the format the document gives
// its original. Its size says nothing: a project's count may be what was
// damaged. Without a checksum (a project made before it was kept) the
// write-back judges the file by the texts of its places, where the
// document's text is its own.
int32_t UseOriginal(const std::string& originalPath, Document& doc) {
    std::string bytes;
    if (const int32_t code = ReadWholeFile(originalPath, bytes); code != MDF_OK) return code;
    if (!doc.packageChecksum.empty() && Sha256Hex(bytes) != doc.packageChecksum) return MDF_NOTTHEORIGINAL;
    const PackageFormat kept = doc.packageFormat != PackageFormat::None && IsPackageOf(doc.packageFormat, bytes)
                                   ? doc.packageFormat
                                   : PackageFormatOf(bytes, ExtensionOf(originalPath));
    if (kept == PackageFormat::None || (doc.packageFormat != PackageFormat::None && doc.packageFormat != kept))
        return MDF_PACKAGEUNUSABLE;
    doc.package = std::move(bytes);
    doc.packageFormat = kept;
    doc.packageDamaged = false;
    return MDF_OK;
}

int32_t Convert(const std::string& sourcePath, const std::string& destPath, const char* originalPath,
                int32_t& unplaced) {
    std::string bytes;
    if (const int32_t code = ReadWholeFile(sourcePath, bytes); code != MDF_OK) return code;

    Document doc;
    std::string out;
    if (LooksLikeMdf(bytes)) {
        // Export: MDF into the format the destination names.
        if (const int32_t code = ReadMdf(bytes, doc); code != MDF_OK) return code;
        // The original the user gave for the one the MDF file keeps.
        if (originalPath && *originalPath)
            if (const int32_t code = UseOriginal(originalPath, doc); code != MDF_OK) return code;
        const FileFormat target = TargetFormatOf(destPath);
        // MDF into MDF (an MDF file being imported) is copied as it stands,
        // with the tags this library does not read.
        if (target == FileFormat::Mdf) return WriteFileReplacing(destPath, bytes);
        std::string().swap(bytes); // its memory is free for the output
        WriteBackReport report;
        if (const int32_t code = WriteDocument(target, doc, out, report); code != MDF_OK) return code;
        // Paragraphs a write-back could not place, or placed after the one
        // before them because their place was taken, are said, the file
        // being written all the same: those left out first.
        if (const int32_t code = WriteFileReplacing(destPath, out); code != MDF_OK) return code;
        if (report.unplaced > 0) {
            unplaced = report.unplaced;
            return MDF_PARAGRAPHSNOTPLACED;
        }
        if (!report.repeated.empty()) {
            unplaced = static_cast<int32_t>(report.repeated.size());
            return MDF_PARAGRAPHSREPEATED;
        }
        return MDF_OK;
    } else {
        // Import: any other format into MDF. An empty file holds no
        // document of any format.
        if (bytes.empty()) return MDF_OUTOFDATA;
        const FileFormat format = DetectSourceFormat(bytes, ExtensionOf(sourcePath));
        // Plain text becomes MDF line by line: its paragraphs hold nothing
        // the header needs to know, and a document of a long text would
        // cost far more memory than its bytes.
        if (format == FileFormat::Text) return ConvertText(bytes, sourcePath, destPath);
        if (const int32_t code = ReadDocument(format, bytes, doc); code != MDF_OK) return code;
        std::string().swap(bytes); // its memory is free for the output
        // Without a title of its own the document is named after its file;
        // names on disk are UTF-8, the document's text Windows-1252.
        if (doc.name.empty()) doc.name = Utf8ToCp1252(StemOf(sourcePath));
        // The MDF text goes to the file as it is made, never held whole
        // beside the document.
        ReplacingFile file(destPath);
        if (file.Status() != MDF_OK) return file.Status();
        WriteMdf(doc, [&file](std::string_view piece) { file.Write(piece); });
        return file.Commit();
    }
    return WriteFileReplacing(destPath, out);
}

}  // namespace

int32_t ConvertFile(const char* sourcePath, const char* destPath, int32_t* unplaced, const char* originalPath) {
    int32_t count = 0;
    if (unplaced) *unplaced = 0;
    if (!sourcePath || !*sourcePath) return MDF_INPUTFILEOPENERROR;
    if (!destPath || !*destPath) return MDF_ERRORCREATINGOUTPUTFILE;
    try {
        const int32_t code = Convert(sourcePath, destPath, originalPath, count);
        if (unplaced) *unplaced = count;
        return code;
    } catch (const DocumentTooLarge&) {
        return MDF_DOCUMENTTOOLARGE;
    } catch (const std::bad_alloc&) {
        return MDF_MEMORYALLOCERROR;
    } catch (...) {
        // Nothing may cross the C boundary of the library.
        return MDF_DATAINTEGRITY;
    }
}

}  // namespace mdfconv
