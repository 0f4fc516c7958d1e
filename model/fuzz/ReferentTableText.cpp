// The text form of referent tables.
#include "core/fuzz/FuzzInput.h"
#include "model/ReferentTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CStringDyn text;
    if (!qzfuzz::AsString(data, size, text)) return 0;
    CReferentTable table;
    table.FromText(text);
    // The table is written back only for texts shorter than 8000 characters, and the written text
    // is discarded.
    if (text.Length() < 8000) (void)table.ToText();
    return 0;
}
