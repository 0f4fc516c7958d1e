// Records of the dictionary index files.
#include <cstring>

#include "storage/DictIndexRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFF) return 0;
    CDictIndexRecord record;
    record.SetKeyText(CStringDyn("keyword"));
    char* buffer = record.Buffer(static_cast<uint32_t>(size));
    if (buffer == nullptr) return 0;
    // With no input the data pointer may be null, which memcpy does not allow.
    if (size != 0) std::memcpy(buffer, data, size);
    // Uses the extra byte that Buffer allocates beyond the size asked for.
    buffer[size] = '\0';
    record.SetReadLength(static_cast<uint32_t>(size));
    record.AfterRead();
    // Only content that decoded without an error is encoded again.
    if (record.Status() == 0) record.BeforeWrite();
    return 0;
}
