#include "documents/MdfConvertFile.h"

#include "core/FileSystem.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

using MdfConvertEntry = int32_t (*)(const char*, const char*);
using MdfConvertIntoEntry = int32_t (*)(const char*, const char*, const char*, int32_t*);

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

// Loads the library, calls its entry point `name` through `call` and
// releases it. Only an absolute path is loaded, so the system's search path
// never picks a library of the same name elsewhere.
template <class Entry, class Call>
int32_t WithEntry(const char* name, const Call& call) {
    const std::string library = LibraryPath();
    os::ModuleHandle module = library.empty() ? nullptr : os::LoadModule(library);
    if (!module) return MDF_ERRORLOADINGDLL;
    auto entry = reinterpret_cast<Entry>(os::ModuleSymbol(module, name));
    if (!entry) {
        os::UnloadModule(module);
        return MDF_INCORRECTDLLLOADED;
    }
    const int32_t answer = call(entry);
    os::UnloadModule(module);
    return answer;
}

}  // namespace

int32_t MdfConvertFile(const char* sourcePath, const char* destPath) {
    // Paths go to the library whole, at any length: the system says which
    // it cannot take (MDF_STG_E_INVALIDNAME), and a path is never cut,
    // since a cut path would name another file.
    if (!Usable(sourcePath)) return MDF_INPUTFILEOPENERROR;
    if (!Usable(destPath)) return MDF_ERRORCREATINGOUTPUTFILE;
    return WithEntry<MdfConvertEntry>("MDFConvert",
                                      [&](MdfConvertEntry entry) { return entry(sourcePath, destPath); });
}

int32_t MdfConvertFile(const CStringDyn& sourcePath, const CStringDyn& destPath) {
    return MdfConvertFile(DiskName(sourcePath).c_str(), DiskName(destPath).c_str());
}

int32_t MdfExportFile(const CStringDyn& sourcePath, const CStringDyn& destPath, const CStringDyn& originalPath,
                      int32_t& unplaced) {
    unplaced = 0;
    const std::string source = DiskName(sourcePath), dest = DiskName(destPath);
    const std::string original = originalPath.IsEmpty() ? std::string() : DiskName(originalPath);
    if (!Usable(source.c_str())) return MDF_INPUTFILEOPENERROR;
    if (!Usable(dest.c_str())) return MDF_ERRORCREATINGOUTPUTFILE;
    return WithEntry<MdfConvertIntoEntry>("MDFConvertInto", [&](MdfConvertIntoEntry entry) {
        return entry(source.c_str(), dest.c_str(), original.empty() ? nullptr : original.c_str(), &unplaced);
    });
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
