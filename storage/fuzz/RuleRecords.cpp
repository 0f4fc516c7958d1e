// The records of rules files: groups, rule sets, compiled code, key lists.
#include <cstring>
#include <memory>

#include "storage/RuleRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0xFFFF) return 0;
    std::unique_ptr<CTableRecord> record;
    // The low two bits of the first byte pick the record class: a byte of 6 gives 2, the compiled
    // code record.
    switch (data[0] & 3) {
    case 0: record = std::make_unique<CRuleGroupRecord>(); break;
    case 1: record = std::make_unique<CRuleSetRecord>(); break;
    case 2: record = std::make_unique<CRuleCodeRecord>(); break;
    default: record = std::make_unique<CKeyListRecord>(); break;
    }
    // The selecting byte is not part of the record, so a one-byte input tests an empty record.
    const size_t n = size - 1;
    char* buffer = record->Buffer(static_cast<uint32_t>(n));
    if (buffer == nullptr) return 0;
    if (n != 0) std::memcpy(buffer, data + 1, n);
    buffer[n] = '\0';
    record->SetReadLength(static_cast<uint32_t>(n));
    record->AfterRead();
    // Encoding runs only on content that was decoded with status 0.
    if (record->Status() == 0) record->BeforeWrite();
    return 0;
}
