// The text forms of translation records and, within them, of referent
// tables, contract maps and word records.
#include "core/fuzz/FuzzInput.h"
#include "model/TranslationRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CStringDyn text;
    if (!qzfuzz::AsString(data, size, text)) return 0;
    CTranslationRecord record;
    record.FromText(text);
    // Whatever was accepted must write back.
    if (!record.IsNull()) (void)record.ToText();
    return 0;
}
