#pragma once
// OpenDocument text (.odt): content.xml for the text and its automatic
// styles, styles.xml for the named styles, meta.xml for the title.
#include "platform/convert/Document.h"
#include "platform/convert/WriteBack.h"
#include "platform/convert/ZipArchive.h"

#include <cstdint>
#include <string>

namespace mdfconv {

// Whether an opened archive holds an OpenDocument text.
bool IsOdtArchive(const PartSource& zip);

// 0 or an MDF code: the archive's (ZipReader::Read), MDF_INVALIDFILEFORMAT
// for XML that is not well formed or has no document body.
[[nodiscard]] int32_t ReadOdt(const PartSource& zip, Document& doc);
// The whole .odt file: 0 or MDF_WRITEFAILED.
[[nodiscard]] int32_t WriteOdt(const Document& doc, std::string& out);
// A copy of the .odt the document was read from (doc.package), with the
// text of each paragraph that has an anchor written back into its place;
// every other byte of the file stays as it was (WriteBack). 0 with what
// could not be placed in `report`; MDF_PACKAGEUNUSABLE when the kept file
// is damaged or cannot be used, nothing being written.
[[nodiscard]] int32_t WriteOdtIntoPackage(const Document& doc, std::string& out, WriteBackReport& report);

}  // namespace mdfconv
