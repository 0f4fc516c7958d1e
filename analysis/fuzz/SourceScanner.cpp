// Phrase patterns as dictionaries bring them: the first byte picks the
// language and the part of speech of the owning word, the rest is the
// pattern; both sides are read out, and the record is read again.
#include "analysis/SourceScanner.h"
#include "core/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    CStringDyn text;
    if (!qzfuzz::AsString(data + 1, size - 1, text)) return 0;
    static const uint8_t kPofS[] = {1, 3, 6, 11};
    const int32_t language = (data[0] & 1) != 0 ? 1003 : 1000;
    const uint8_t pofs = kPofS[(data[0] >> 1) & 3];
    CSourceScanner record(language, "key", pofs, 0, text, CNodeWord());
    for (int round = 0; round < 2; ++round) {
        for (uint8_t i = 0; i < record.LeftCount() && record.NextToken(); ++i) {
        }
        for (uint8_t i = 0; i < record.RightCount() && record.NextRightToken(); ++i) {
        }
        (void)record.Init(record.KeyText(), record.PofS(), record.FormCode(), record.Text());
    }
    return 0;
}
