// Dictionary entry records in both forms.
#include "storage/EntryRecordFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The lowest bit of the first byte picks the form; the record proper starts at the second
    // byte.
    const EEntryRecordForm form = (data[0] & 1) ? EEntryRecordForm::Full : EEntryRecordForm::Compact;
    TEntryRecordImage image;
    // Words are settled only after a successful decode.
    if (DecodeEntryRecord(form, reinterpret_cast<const char*>(data + 1), size - 1, image))
        SettleEntryWords(form, CStringDyn("key"), 1002, image.words);
    return 0;
}
