// OpenDocument text: the container and the XML of its parts.
#include "platform/convert/OdtFormat.h"
#include "platform/convert/fuzz/FuzzArchive.h"
#include "platform/convert/fuzz/FuzzDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const convfuzz::FuzzParts parts(data, size, {"content.xml", "styles.xml", "meta.xml"});
    mdfconv::Document doc;
    if (!parts.Usable() || mdfconv::ReadOdt(parts, doc) != 0) return 0;
    convfuzz::WriteEverywhere(doc);
    // An archive is also written back into a copy of itself, which walks
    // its paragraphs, pieces and styles a second time.
    if (size > 2 && data[0] == 'P' && data[1] == 'K') {
        doc.package.assign(reinterpret_cast<const char*>(data), size);
        doc.packageFormat = mdfconv::PackageFormat::Odt;
        std::string out;
        mdfconv::WriteBackReport report;
        (void)mdfconv::WriteOdtIntoPackage(doc, out, report);
    }
    return 0;
}
