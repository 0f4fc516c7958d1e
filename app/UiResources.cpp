#include "app/UiResources.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/sv/Resource.h"

struct TEmbeddedFile {
    const char* name;
    const char* text;
};
extern const TEmbeddedFile kUiResourceFiles[];
extern const std::size_t kUiResourceFilesCount;

namespace {
std::optional<std::string> ReadEmbedded(std::string_view name) {
    for (std::size_t i = 0; i < kUiResourceFilesCount; ++i)
        if (name == kUiResourceFiles[i].name)
            return std::string(kUiResourceFiles[i].text);
    return std::nullopt;
}

struct LoadResult {
    bool ok = true;
    std::string error;
};

LoadResult LoadAll() {
    LoadResult r;
    for (std::size_t i = 0; i < kUiResourceFilesCount && r.ok; ++i) {
        const std::string_view name = kUiResourceFiles[i].name;
        if (name.size() < 4 || name.substr(name.size() - 4) != ".txt")
            continue;
        r.ok = sv::RegisterResources(kUiResourceFiles[i].text, ReadEmbedded, &r.error);
        if (!r.ok)
            r.error = std::string(name) + ", " + r.error;
    }
    return r;
}
} // namespace

bool LoadUiResources(std::string* error) {
    static const LoadResult result = LoadAll();
    if (error)
        *error = result.error;
    return result.ok;
}
