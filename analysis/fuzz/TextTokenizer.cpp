// The tokenizer, over plain text and over text with markup.
#include "analysis/TextTokenizer.h"
#include "core/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    CStringDyn text;
    if (!qzfuzz::AsString(data + 1, size - 1, text)) return 0;
    CTextTokenizer tokenizer(&text, (data[0] & 1) != 0);
    CStringDyn markup, token;
    short kind = 0;
    for (int steps = 0; steps < 200000 && tokenizer.Next(markup, token, kind); ++steps) {
    }
    return 0;
}
