// The exported functions of libmdfslt.so.
#include "platform/convert/Convert.h"

#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t MDFConvert(const char* src, const char* dst) {
    return mdfconv::ConvertFile(src, dst);
}

// MDFConvert, also giving the number of paragraphs an export into the
// original file could not place (with MDF_PARAGRAPHSNOTPLACED).
extern "C" __attribute__((visibility("default"))) int32_t MDFConvertCounted(const char* src, const char* dst,
                                                                          int32_t* unplaced) {
    return mdfconv::ConvertFile(src, dst, unplaced);
}
