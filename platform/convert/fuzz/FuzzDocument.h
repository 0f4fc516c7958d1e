#pragma once
// Shared steps of the conversion library's fuzz targets: a document that was
// read is written as MDF and read back, and written as text, RTF and HTML,
// so the writers see whatever the readers let through; a file of a format
// that is written back into itself is checked for the two properties of
// the write-back.
#include "platform/convert/Detect.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/tests/KnownFailures.h"
#include "platform/convert/tests/WriteBackProperties.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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

// The two properties of the write-back (platform/convert/tests/
// WriteBackProperties.h) on a file of the format: a failure stops the run
// with what differs, unless the format is known not to keep the property
// yet (platform/convert/tests/KnownFailures.h).
inline void CheckWriteBack(mdfconv::FileFormat format, const std::string& bytes) {
    const convtest::WriteBackFindings found = convtest::CheckWriteBack(format, bytes);
    const struct {
        convtest::Property property;
        const char* what;
        const std::string& fault;
    } checks[] = {
        {convtest::Property::Untranslated, "an export with nothing translated is not the original", found.untranslated},
        {convtest::Property::Translated, "a translated export differs outside its text", found.translated}};
    for (const auto& c : checks) {
        if (c.fault.empty() || !convtest::FuzzStopsAt(format, c.property)) continue;
        std::fprintf(stderr, "%s: %s\n", c.what, c.fault.c_str());
        std::abort();
    }
}

}  // namespace convfuzz
