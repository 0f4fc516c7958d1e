#pragma once

#include <string>

namespace os {

// A shared library of the program's own, loaded at run time.
using ModuleHandle = void*;

// Loads the library at an absolute path (a relative name is refused, so the
// system's search path never picks a library); null on failure, with the
// reason in `error` when given.
ModuleHandle LoadModule(const std::string& absolutePath, std::string* error = nullptr);
// The address of an exported name, null when absent.
void* ModuleSymbol(ModuleHandle module, const char* name);
void UnloadModule(ModuleHandle module);

} // namespace os
