/*
 * Hands the compiled-in file table to the window layer, one text file at a time. LoadUiResources
 * reaches RegisterEmbeddedResources through LoadAll, which passes ReadEmbedded along so that other
 * files of the same table can be fetched by name during registration. The outcome is kept in a
 * static, so success or failure is settled by the first call.
 */
#include "app/UiResources.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/sv/Resource.h"

extern const TEmbeddedFile kUiResourceFiles[];
extern const std::size_t kUiResourceFilesCount;

namespace {
std::optional<std::string> ReadEmbedded(std::string_view name) {
    return FindEmbeddedFile(kUiResourceFiles, kUiResourceFilesCount, name);
}

struct LoadResult {
    bool ok = true;
    std::string error;
};

LoadResult LoadAll() {
    LoadResult r;
    r.ok = RegisterEmbeddedResources(kUiResourceFiles, kUiResourceFilesCount, ReadEmbedded, &r.error);
    return r;
}
} // namespace

std::optional<std::string> FindEmbeddedFile(const TEmbeddedFile* files, std::size_t count, std::string_view name) {
    for (std::size_t i = 0; i < count; ++i)
        if (name == files[i].name)
            return std::string(files[i].text);
    return std::nullopt;
}

bool RegisterEmbeddedResources(const TEmbeddedFile* files, std::size_t count,
                               std::optional<std::string> (*reader)(std::string_view), std::string* error) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view name = files[i].name;
        // The length test must come first: for a three-letter name, size() - 4 would wrap around
        // and substr would throw.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".txt")
            continue;
        std::string why;
        if (!sv::RegisterResources(files[i].text, reader, &why)) {
            if (error)
                *error = std::string(name) + ", " + why;
            return false;
        }
    }
    return true;
}

bool LoadUiResources(std::string* error) {
    // Initialised once, even when threads race to the first call; a failed load is not retried,
    // and later callers get the same error text.
    static const LoadResult result = LoadAll();
    if (error)
        *error = result.error;
    return result.ok;
}
