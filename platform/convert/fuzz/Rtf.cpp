// Rich Text Format.
#include "platform/convert/RtfFormat.h"
#include "platform/convert/fuzz/FuzzDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mdfconv::Document doc;
    if (mdfconv::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size), doc) == 0)
        convfuzz::WriteEverywhere(doc);
    return 0;
}
