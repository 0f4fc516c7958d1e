#pragma once
// The input of the container fuzz targets: an archive as it stands when it
// begins like one, else XML parts put into a fresh archive (the parts split
// at a line "--"), so that the XML readers get well-formed containers.
#include "platform/convert/ZipArchive.h"

#include <string>
#include <string_view>
#include <vector>

namespace convfuzz {

inline std::string ArchiveOf(const uint8_t* data, size_t size, const std::vector<const char*>& partNames) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    if (in.substr(0, 2) == "PK") return std::string(in);
    mdfconv::ZipWriter zip;
    for (const char* name : partNames) {
        const size_t cut = in.find("\n--\n");
        const std::string_view part = in.substr(0, cut);
        zip.Add(name, std::string(part), true);  // stored: cheap to pack
        if (cut == std::string_view::npos) break;
        in.remove_prefix(cut + 4);
    }
    std::string out;
    (void)zip.Finish(out);
    return out;
}

}  // namespace convfuzz
