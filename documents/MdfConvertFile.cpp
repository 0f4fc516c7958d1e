#include "documents/MdfConvertFile.h"

#include "core/FileSystem.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

using MdfConvertEntry = int32_t (*)(const char*, const char*);

std::string& LibraryOverride() {
    static std::string path;
    return path;
}

std::string LibraryPath() {
    if (!LibraryOverride().empty()) return LibraryOverride();
    const std::string dir = os::ProgramDir();
    if (dir.empty()) return {};
    return dir + "/" + kMdfConvertLibrary;
}

bool Usable(const char* path) { return path && path[0] != '\0'; }

}  // namespace

int32_t MdfConvertFile(const char* sourcePath, const char* destPath) {
    // Paths go to the library whole, at any length: the system says which
    // it cannot take (MDF_STG_E_INVALIDNAME), and a path is never cut,
    // since a cut path would name another file.
    if (!Usable(sourcePath)) return MDF_INPUTFILEOPENERROR;
    if (!Usable(destPath)) return MDF_ERRORCREATINGOUTPUTFILE;

    const std::string library = LibraryPath();
    // Only an absolute path is loaded, so the system's search path never
    // picks a library of the same name elsewhere.
    os::ModuleHandle module = library.empty() ? nullptr : os::LoadModule(library);
    if (!module) return MDF_ERRORLOADINGDLL;
    auto entry = reinterpret_cast<MdfConvertEntry>(os::ModuleSymbol(module, "MDFConvert"));
    if (!entry) {
        os::UnloadModule(module);
        return MDF_INCORRECTDLLLOADED;
    }
    const int32_t answer = entry(sourcePath, destPath);
    os::UnloadModule(module);
    return answer;
}

int32_t MdfConvertFile(const CStringDyn& sourcePath, const CStringDyn& destPath) {
    return MdfConvertFile(DiskName(sourcePath).c_str(), DiskName(destPath).c_str());
}

bool MdfSourceTooLarge(const CStringDyn& sourcePath) {
    const std::string path(sourcePath.c_str());
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    char head[4] = {};
    std::ifstream file(path, std::ios::binary);
    file.read(head, sizeof head);
    return size > MdfSourceLimitOf(head, static_cast<std::size_t>(file.gcount()));
}

void SetMdfConvertLibraryForTest(const std::string& absolutePath) { LibraryOverride() = absolutePath; }
