// Rich Text Format: read, written everywhere, checked for the two
// properties of the write-back, and written back into itself with its text
// reversed: a file the reader took gives a file the reader takes.
#include "platform/convert/MdfErrors.h"
#include "platform/convert/RtfFormat.h"
#include "platform/convert/fuzz/FuzzDocument.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mdfconv::Document doc;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (mdfconv::ReadRtf(bytes, doc) != 0) return 0;
    convfuzz::WriteEverywhere(doc);
    convfuzz::CheckWriteBack(mdfconv::FileFormat::Rtf, bytes);
    doc.package = bytes;
    doc.packageFormat = mdfconv::PackageFormat::Rtf;
    for (mdfconv::Paragraph& p : doc.paragraphs) {
        for (mdfconv::Run& r : p.runs) r.text.assign(r.text.rbegin(), r.text.rend());
    }
    std::string out;
    mdfconv::WriteBackReport report;
    if (mdfconv::WriteRtfIntoPackage(doc, out, report) == MDF_PACKAGEUNUSABLE) std::abort();
    return 0;
}
