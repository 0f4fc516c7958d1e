// The text form of word records.
#include "core/WordRecord.h"
#include "core/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CStringDyn text;
    if (!qzfuzz::AsString(data, size, text)) return 0;
    CWordRecord record;
    record.FromText(text);
    // Writes back only what was read with status 0, from text of at most 7999 characters.
    if (record.Status() == 0 && text.Length() < 8000) (void)record.ToText();
    return 0;
}
