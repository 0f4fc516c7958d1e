#pragma once
// Shared step of the conversion library's fuzz targets: a document that was
// read is written as MDF and read back, and written as text, RTF and HTML,
// so the writers see whatever the readers let through.
#include "platform/convert/Detect.h"
#include "platform/convert/MdfFormat.h"

#include <cstdlib>

namespace convfuzz {

inline void WriteEverywhere(const mdfconv::Document& doc) {
    mdfconv::Document back;
    if (mdfconv::ReadMdf(mdfconv::WriteMdf(doc), back) != 0) std::abort();  // our own MDF must read back
    std::string out;
    // The container formats are left out: packing an archive per run costs
    // more than the reading being fuzzed, and their XML escaping is the
    // HTML writer's.
    for (auto format : {mdfconv::FileFormat::Text, mdfconv::FileFormat::Rtf, mdfconv::FileFormat::Html}) {
        (void)mdfconv::WriteDocument(format, back, out);
    }
}

}  // namespace convfuzz
