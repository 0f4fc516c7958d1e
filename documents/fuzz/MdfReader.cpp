// MDF documents: header tags, font and style tables, body tokens.
#include "core/fuzz/FuzzInput.h"
#include "documents/MdfReader.h"
#include "documents/MdfSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CStringDyn text;
    if (!qzfuzz::AsString(data, size, text)) return 0;
    CMdfTextSource source{text};
    CMdfReader reader(CStringDyn("unused.mdf"), true);
    if (!reader.AttachSource(&source) || !reader.Rewind()) return 0;
    CMdfTag tag;
    // One count bounds both loops, so an input with endless tags or tokens still ends. Header tags
    // use it up first: after 100,000 of them the second loop stops at its first token.
    int steps = 0;
    while (reader.NextHeaderTag(tag) && ++steps < 100000) {
    }
    while (reader.NextBodyToken() && ++steps < 100000) {
        (void)reader.TokenTags().GetText();
    }
    return 0;
}
