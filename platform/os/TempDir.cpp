#include "platform/os/TempDir.h"

#include "platform/os/Path.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

constexpr char kPrefix[] = "qz-";
constexpr std::size_t kRandomLength = 6; // what mkdtemp puts for "XXXXXX"
// The file in the folder whose lock the owning process holds as long as it
// lives; the kernel lets go of the lock when the process ends, however it
// ends, so a folder whose lock can be had has no owner. A lock belongs to
// the open file, not to a process number that the system may give again.
constexpr char kLockFile[] = "owner.lock";
// The lock file before it is locked: a process that looks at the folder
// meanwhile finds no lock file and leaves the folder alone.
constexpr char kNewLockFile[] = "owner.new";

// The folders to make the private folder in, in order of preference.
std::vector<std::string> Bases() {
    std::vector<std::string> bases;
    for (const char* var : {"TMPDIR", "TEMP", "TMP"}) {
        const char* v = std::getenv(var);
        if (v && *v) bases.push_back(v);
    }
    // Never the program folder: it may be read-only and shared, and holds
    // only what was installed.
    bases.push_back("/tmp");
    for (std::string& base : bases) {
        base = NativeSeparators(base);
        while (base.size() > 1 && base.back() == '/') base.pop_back();
    }
    return bases;
}

// Whether a name is one that mkdtemp gives for "qz-XXXXXX".
bool IsFolderName(const char* name) {
    const std::size_t prefix = sizeof kPrefix - 1;
    if (std::strncmp(name, kPrefix, prefix) != 0 || std::strlen(name) != prefix + kRandomLength)
        return false;
    for (const char* c = name + prefix; *c; ++c) {
        const bool letterOrDigit = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                                   (*c >= '0' && *c <= '9');
        if (!letterOrDigit) return false;
    }
    return true;
}

// Makes the lock file of a new folder and locks it; the descriptor stays
// open (and the lock held) for the life of the process, and no program
// this process starts inherits it.
int LockFolder(const std::string& folder) {
    const std::string fresh = folder + "/" + kNewLockFile;
    const int fd = open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        rename(fresh.c_str(), (folder + "/" + kLockFile).c_str()) != 0) {
        close(fd);
        unlink(fresh.c_str());
        return -1;
    }
    return fd;
}

struct TempFolder {
    std::string path;
    pid_t owner = 0;
    int lock = -1;

    TempFolder() {
        for (const std::string& base : Bases()) {
            std::string templ = base + "/" + kPrefix + "XXXXXX";
            // mkdtemp makes the folder with mode 0700 and a name nobody held.
            if (mkdtemp(templ.data())) {
                path = templ;
                owner = getpid();
                // Without its lock the folder still serves; only a later
                // process cannot tell that it is abandoned.
                lock = LockFolder(path);
                break;
            }
        }
    }

    ~TempFolder() {
        // Only the process that made the folder removes it (a copy of this
        // process made by fork shares the lock and leaves both alone).
        if (path.empty() || owner != getpid()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        if (lock >= 0) close(lock);
    }
};

TempFolder& Folder() {
    // Destroyed with the other statics at exit, which removes the folder.
    static TempFolder folder;
    return folder;
}

// Whether the folder entry `name` of the open base folder is an abandoned
// folder of ours; when it is, its lock is held (the descriptor in `lock`)
// so that no other process starting now takes it for its own to remove.
bool TakeAbandoned(int base, const char* name, int& lock) {
    lock = -1;
    struct stat st {};
    if (fstatat(base, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != geteuid())
        return false;
    const int folder = openat(base, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return false;
    struct stat opened {};
    const bool same = fstat(folder, &opened) == 0 && opened.st_dev == st.st_dev &&
                      opened.st_ino == st.st_ino && opened.st_uid == geteuid();
    const int fd = same ? openat(folder, kLockFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
    close(folder);
    if (fd < 0) return false;
    struct stat file {};
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    lock = fd;
    return true;
}

} // namespace

std::string PrivateTempDir() { return Folder().path; }

std::vector<std::string> RemoveAbandonedTempDirsIn(const std::string& base) {
    const std::string own = Folder().path;
    std::vector<std::string> removed;
    const int baseFd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (baseFd < 0) return removed;
    std::vector<std::string> names;
    if (DIR* listing = fdopendir(dup(baseFd))) {
        while (const dirent* entry = readdir(listing))
            if (IsFolderName(entry->d_name)) names.emplace_back(entry->d_name);
        closedir(listing);
    }
    for (const std::string& name : names) {
        const std::string path = base + "/" + name;
        int lock = -1;
        if (path == own || !TakeAbandoned(baseFd, name.c_str(), lock)) continue;
        // remove_all removes the links it finds inside, never what they
        // lead to.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        close(lock);
        if (!ec) removed.push_back(path);
    }
    close(baseFd);
    return removed;
}

std::vector<std::string> RemoveAbandonedTempDirs() {
    std::vector<std::string> removed;
    std::set<std::string> seen;
    for (const std::string& base : Bases()) {
        if (!seen.insert(base).second) continue;
        for (std::string& path : RemoveAbandonedTempDirsIn(base)) removed.push_back(std::move(path));
    }
    return removed;
}

} // namespace os
