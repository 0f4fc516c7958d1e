// MDF files, the source of every export.
#include "platform/convert/fuzz/FuzzDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mdfconv::Document doc;
    if (mdfconv::ReadMdf(std::string_view(reinterpret_cast<const char*>(data), size), doc) == 0)
        convfuzz::WriteEverywhere(doc);
    return 0;
}
