// OpenDocument text: the container and the XML of its parts, and the
// write-back into the archive.
#include "platform/convert/OdtFormat.h"
#include "platform/convert/fuzz/FuzzArchive.h"
#include "platform/convert/fuzz/FuzzDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const convfuzz::FuzzParts parts(data, size, {"content.xml", "styles.xml", "meta.xml"});
    mdfconv::Document doc;
    if (!parts.Usable() || mdfconv::ReadOdt(parts, doc) != 0) return 0;
    convfuzz::WriteEverywhere(doc);
    convfuzz::CheckWriteBack(mdfconv::FileFormat::Odt, parts.Archive());
    return 0;
}
