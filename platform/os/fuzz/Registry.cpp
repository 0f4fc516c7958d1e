// The settings file: any bytes as its text, read back through both ways of
// asking for a key (the second with the buffer size the translator
// registry passes, and with one too small).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/os/Registry.h"

namespace {

// The input as the settings file: an in-memory file, refilled in place,
// which QZ_REGISTRY_FILE names.
void UseAsSettingsFile(const uint8_t* data, size_t size) {
    static const int fd = [] {
        const int made = memfd_create("registry", 0);
        if (made < 0) std::abort();
        const std::string path = "/proc/self/fd/" + std::to_string(made);
        if (setenv("QZ_REGISTRY_FILE", path.c_str(), 1) != 0) std::abort();
        return made;
    }();
    if (ftruncate(fd, 0) != 0) std::abort();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseAsSettingsFile(data, size);
    for (const char* key : {"VAZOR\\Servers\\Engine\\Path", "a", "\\\\", ""}) {
        (void)os::RegistryQueryValue(key);
        char buffer[256];
        long room = sizeof buffer;
        (void)os::RegistryQueryValue(key, buffer, &room);
        char small[4];
        room = sizeof small;
        (void)os::RegistryQueryValue(key, small, &room);
    }
    return 0;
}
