/*
 * Loads libraries through the dynamic linker: a handle from LoadModule serves ModuleSymbol until
 * UnloadModule gives it back.
 */
#include "platform/os/Module.h"

#include "platform/os/Path.h"

#include <dlfcn.h>

namespace os {

ModuleHandle LoadModule(const std::string& absolutePath, std::string* error) {
    std::string path = NativeSeparators(absolutePath);
    if (path.empty() || path[0] != '/') {
        if (error) *error = "not an absolute path: " + absolutePath;
        return nullptr;
    }
    path = ResolvePath(path);
    // RTLD_NOW makes an unresolved function fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's symbols from libraries loaded afterwards.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h && error) {
        const char* why = dlerror();
        *error = why ? why : "cannot load " + path;
    }
    return h;
}

void* ModuleSymbol(ModuleHandle module, const char* name) {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
}

void UnloadModule(ModuleHandle module) {
    if (module) dlclose(module);
}

} // namespace os
