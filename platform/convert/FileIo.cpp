#include "platform/convert/FileIo.h"

#include "platform/convert/MdfErrors.h"
#include "platform/convert/PartialCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mdfconv {

int32_t ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENAMETOOLONG ? MDF_STG_E_INVALIDNAME : MDF_INPUTFILEOPENERROR;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return MDF_INPUTFILEOPENERROR;
    }
    // The first bytes tell the kind of file, and so its limit.
    char head[4] = {};
    ssize_t got;
    do {
        got = pread(fd, head, sizeof head, 0);
    } while (got < 0 && errno == EINTR);
    const size_t limit = MdfSourceLimitOf(head, got > 0 ? static_cast<size_t>(got) : 0);
    if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > limit) {
        close(fd);
        return MDF_DOCUMENTTOOLARGE;
    }
    // The file's size is known: its bytes are read into one block of that
    // size, not copied from block to block as the text grows (which would
    // also hold two blocks at once near the end). A file that grows while it
    // is read is still taken up to the limit.
    if (st.st_size > 0) bytes.reserve(std::min<size_t>(static_cast<size_t>(st.st_size), limit));
    const int32_t code = ReadChunks(
        [fd](char* buf, size_t size) -> long long {
            for (;;) {
                const ssize_t n = read(fd, buf, size);
                if (n >= 0 || errno != EINTR) return n;
            }
        },
        limit, MDF_READERROR, bytes);
    close(fd);
    return code;
}

namespace {

// Removes the file at `path` unless a write holds its lock: it is opened
// without following a link, locked, and unlinked only while the name still
// leads to the file that was locked.
void RemoveIfUnlocked(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {}, named {};
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && locked == 0 && lstat(path.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        (void)unlink(path.c_str());
    close(fd);
}

}  // namespace

void RemoveAbandonedCopies(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> abandoned;
    while (const dirent* entry = readdir(dir)) {
        // A copy named after the file, or the short name given when that
        // name is longer than the system takes.
        if (IsPartialCopyName(entry->d_name, name) || IsPartialCopyName(entry->d_name, ""))
            abandoned.push_back(folder + "/" + entry->d_name);
    }
    closedir(dir);
    for (const std::string& copy : abandoned) RemoveIfUnlocked(copy);
}

ReplacingFile::ReplacingFile(const std::string& path) : m_path(path) {
    // What writes here before left no partial file that stays.
    RemoveAbandonedCopies(path);
    std::random_device random;
    // The new file is named after the destination; when that name is
    // longer than the system takes, it gets a short name in the same
    // folder instead.
    bool shortName = false;
    const size_t slash = path.find_last_of('/');
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(random()));
        m_temp = shortName ? path.substr(0, slash == std::string::npos ? 0 : slash + 1) + suffix : path + suffix;
        m_fd = open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno == ENAMETOOLONG && !shortName) {
            shortName = true;
            continue;
        }
        if (m_fd < 0 && errno != EEXIST) break;
    }
    if (m_fd < 0) {
        m_code = errno == ENAMETOOLONG ? MDF_STG_E_INVALIDNAME : MDF_ERRORCREATINGOUTPUTFILE;
        return;
    }
    // The copy's lock is held from its creation until it is renamed or
    // removed: a copy of this pattern whose lock nobody holds was left by a
    // write that never ended, and the next one removes it.
    int locked;
    do {
        locked = flock(m_fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    (void)locked;  // a new file nobody else can have locked; a file system without locks still writes
    // A file that is replaced keeps its permissions.
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)fchmod(m_fd, st.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() {
    // Removed while its lock is still held.
    if (m_fd >= 0) {
        unlink(m_temp.c_str());
        close(m_fd);
    }
}

void ReplacingFile::Write(std::string_view bytes) {
    size_t done = 0;
    while (m_code == MDF_OK && done < bytes.size()) {
        const ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_code = MDF_WRITEFAILED;
            break;
        }
        done += static_cast<size_t>(n);
    }
}

int32_t ReplacingFile::Commit() {
    if (m_fd < 0) return m_code;
    int32_t code = m_code;
    if (code == MDF_OK && fsync(m_fd) != 0) code = MDF_WRITEFAILED;
    // The file is closed (a late write error shows there) before it replaces
    // the destination, while a second handle of the same opening keeps its
    // lock until it no longer bears the copy's name.
    const int lockHolder = fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (close(m_fd) != 0 && code == MDF_OK) code = MDF_WRITEFAILED;
    m_fd = -1;
    if (code == MDF_OK && rename(m_temp.c_str(), m_path.c_str()) != 0)
        code = errno == ENAMETOOLONG ? MDF_STG_E_INVALIDNAME : MDF_ERRORCREATINGOUTPUTFILE;
    if (code != MDF_OK) unlink(m_temp.c_str());
    if (lockHolder >= 0) close(lockHolder);
    m_code = code;
    return code;
}

int32_t WriteFileReplacing(const std::string& path, const std::string& bytes) {
    ReplacingFile file(path);
    file.Write(bytes);
    return file.Commit();
}

std::string ExtensionOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

std::string StemOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace mdfconv
