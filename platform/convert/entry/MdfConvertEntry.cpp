// The one exported function of libmdfslt.so.
#include "platform/convert/Convert.h"

#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t MDFConvert(const char* src, const char* dst) {
    return mdfconv::ConvertFile(src, dst);
}
