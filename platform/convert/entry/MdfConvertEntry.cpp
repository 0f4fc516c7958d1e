// The exported functions of libmdfslt.so.
#include "platform/convert/Convert.h"

#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t MDFConvert(const char* src, const char* dst) {
    return mdfconv::ConvertFile(src, dst);
}

// MDFConvert, also giving the number of paragraphs an export into the
// original file could not place (with MDF_PARAGRAPHSNOTPLACED) or placed
// after the paragraph before them (with MDF_PARAGRAPHSREPEATED), and taking
// the original file on disk (or null) for one the MDF file keeps damaged or
// another document's.
extern "C" __attribute__((visibility("default"))) int32_t MDFConvertInto(const char* src, const char* dst,
                                                                       const char* original, int32_t* unplaced) {
    return mdfconv::ConvertFile(src, dst, unplaced, original);
}
