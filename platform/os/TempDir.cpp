#include "platform/os/TempDir.h"

#include "platform/os/Path.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace os {

namespace {

struct TempFolder {
    std::string path;
    pid_t owner = 0;

    TempFolder() {
        std::vector<std::string> bases;
        for (const char* var : {"TMPDIR", "TEMP", "TMP"}) {
            const char* v = std::getenv(var);
            if (v && *v) bases.push_back(v);
        }
        // Never the program folder: it may be read-only and shared, and
        // holds only what was installed.
        bases.push_back("/tmp");
        for (std::string base : bases) {
            base = NativeSeparators(base);
            while (base.size() > 1 && base.back() == '/') base.pop_back();
            std::string templ = base + "/qz-XXXXXX";
            // mkdtemp makes the folder with mode 0700 and a name nobody held.
            if (mkdtemp(templ.data())) {
                path = templ;
                owner = getpid();
                break;
            }
        }
    }

    ~TempFolder() {
        // Only the process that made the folder removes it.
        if (path.empty() || owner != getpid()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

std::string PrivateTempDir() {
    // Destroyed with the other statics at exit, which removes the folder.
    static TempFolder folder;
    return folder.path;
}

} // namespace os
