#pragma once

// Copies the data files of a program folder for a test that works in a copy
// of its own. A journal or log that SQLite keeps beside a file another test
// has open comes and goes while the folder is read; it is no part of the
// program's data and is left out, and a file that vanishes between listing
// and copying is passed over. So is the program itself, which the build puts
// beside its data: no test runs it from a copy, and it is the largest file of
// the folder by far (80 MB, twice that under the sanitizers), copied for
// every test that works in a copy.

#include <filesystem>
#include <functional>
#include <string>

namespace qztest {

inline bool IsTransientStoreFile(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return name.ends_with("-journal") || name.ends_with("-wal") || name.ends_with("-shm");
}

inline bool IsProgramExecutable(const std::filesystem::path& path) {
    return path.filename() == "zentrivox";
}

// Copies every regular file of `from` into `to`; `place` may put a file
// there its own way (a link, say) and answers true when it did.
inline void CopyProgramFiles(
    const std::filesystem::path& from, const std::filesystem::path& to,
    const std::function<bool(const std::filesystem::path&, const std::filesystem::path&)>& place =
        {}) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        std::error_code ec;
        if (!entry.is_regular_file(ec) || IsTransientStoreFile(entry.path()) ||
            IsProgramExecutable(entry.path()))
            continue;
        const fs::path target = to / entry.path().filename();
        if (place && place(entry.path(), target)) continue;
        if (!fs::copy_file(entry.path(), target, ec) && ec != std::errc::no_such_file_or_directory)
            throw fs::filesystem_error("cannot copy a program file", entry.path(), target, ec);
    }
}

} // namespace qztest
