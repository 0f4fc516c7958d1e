// HTML pages.
#include "platform/convert/HtmlFormat.h"
#include "platform/convert/fuzz/FuzzDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mdfconv::Document doc;
    if (mdfconv::ReadHtml(std::string_view(reinterpret_cast<const char*>(data), size), doc) == 0)
        convfuzz::WriteEverywhere(doc);
    return 0;
}
