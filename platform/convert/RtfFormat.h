#pragma once
// Rich Text Format: a small strict reader and a writer of our own. The
// reader keeps paragraphs, line breaks and tabs, bold, italic, underline,
// the font (from the font table) and its size, and the title of the
// information group; other destinations are skipped. Text is taken as
// Windows-1252 (\'hh) or Unicode (\uN, with its fallback skipped).
#include "platform/convert/Document.h"
#include "platform/convert/WriteBack.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mdfconv {

// Whether the bytes begin with "{\rtf".
bool LooksLikeRtf(std::string_view bytes);

// 0; MDF_OUTOFDATA when the file ends inside a group or an escape;
// MDF_INVALIDFILEFORMAT for a malformed control word, escape or group
// structure, nesting deeper than the reader follows, or a missing "{\rtf".
[[nodiscard]] int32_t ReadRtf(std::string_view bytes, Document& doc);
std::string WriteRtf(const Document& doc);
// Writes the document's translation into a copy of the RTF file it was
// read from (Document::package), through the one write-back (WriteBack.h).
[[nodiscard]] int32_t WriteRtfIntoPackage(const Document& doc, std::string& out, WriteBackReport& report);

}  // namespace mdfconv
