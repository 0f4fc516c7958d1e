// Plain text in UTF-8 or Windows-1252.
#include "platform/convert/TextFormat.h"
#include "platform/convert/fuzz/FuzzDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mdfconv::Document doc;
    // The view borrows the fuzzer's buffer without copying it; input the reader refuses goes no
    // further than this.
    if (mdfconv::ReadText(std::string_view(reinterpret_cast<const char*>(data), size), doc) == 0)
        convfuzz::WriteEverywhere(doc);
    return 0;
}
