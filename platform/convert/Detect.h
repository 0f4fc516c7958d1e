#pragma once
// Which format a file is in, and the readers and writers by format.
#include "platform/convert/Document.h"
#include "platform/convert/WriteBack.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mdfconv {

enum class FileFormat { Unknown, Text, Rtf, Html, Odt, Docx, Mdf };

// The format of a source file, from its content first and its extension
// (lower case, no dot) where the content leaves the choice open; Unknown
// for a .docx or .odt that is no zip container.
FileFormat DetectSourceFormat(std::string_view bytes, const std::string& extension);

// The format an export writes, from the destination's extension: txt, rtf,
// htm/html, odt, docx; MDF for any other name (an MDF file converted to
// MDF, as when an MDF file is imported).
FileFormat TargetFormatOf(const std::string& destPath);

// Whether the bytes can be an original kept in that format: a zip container
// holding the part of its text for .docx and .odt, an RTF file for RTF,
// and for a web page anything but those.
bool IsPackageOf(PackageFormat format, std::string_view bytes);
// The format in which a document read from the bytes keeps them as its
// original (a container by the parts it holds, the extension deciding only
// when it holds both); None for a file that keeps none.
PackageFormat PackageFormatOf(std::string_view bytes, const std::string& extension);

// Reads the bytes in the given format: 0 or an MDF error code, the document
// then being empty.
[[nodiscard]] int32_t ReadDocument(FileFormat format, std::string_view bytes, Document& doc);
// Writes the document in the given format into `out`: 0 or an error code.
// A document that keeps the file it was read from (Document::package) and
// is written in that file's format is written into a copy of it.
[[nodiscard]] int32_t WriteDocument(FileFormat format, const Document& doc, std::string& out);
// The same, saying in `report` what a write-back into the kept file could
// not place (WriteBack.h); MDF_PACKAGEUNUSABLE when the kept file of the
// format written is damaged or cannot be used, no file being written then.
[[nodiscard]] int32_t WriteDocument(FileFormat format, const Document& doc, std::string& out,
                                    WriteBackReport& report);

}  // namespace mdfconv
