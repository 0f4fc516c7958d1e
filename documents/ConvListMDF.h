#pragma once

#include "documents/VmListMDF.h"

// The engine's own list documents for whole-document translation. They are
// the project documents without options and window: the engine converts a
// word-processor file into sentences, translates them and converts the
// translations back.
using CConvListDoc = CVmListBase;

// Error of the list when the conversion library answers non-zero.
constexpr std::uint16_t kConvErrConversion = 100;

class CConvListMDF : public CVmListMDF {
public:
    CConvListMDF() { SetConversionErrorCode(kConvErrConversion); }
};
