/*
 * Wraps the system's file calls in plain handles and results. OpenFile, RemoveFile, PathExists and
 * IsRegularFile take names through ResolvePath, while CreateExclusive, RegularFileMode and
 * RemoveUnlockedFile use NativeSeparators alone. Locks, reads, writes and the opens of OpenFile
 * and CreateExclusive start again when a signal interrupts them. ReadFile, WriteFile, SeekFile and
 * TellFile share the position the system keeps for the handle.
 */
#include "platform/os/File.h"

#include "platform/os/Path.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

bool OpenResult::TooManyFiles() const { return error == EMFILE || error == ENFILE; }

OpenResult OpenFile(const std::string& name, bool read, bool write, Disposition disposition) {
    OpenResult r;
    // Keeps the handle from passing to a program this process starts with exec.
    int flags = O_CLOEXEC;
    if (read && write)
        flags |= O_RDWR;
    else if (write)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (disposition == Disposition::kCreateAlways) flags |= O_CREAT | O_TRUNC;
    const std::string path = ResolvePath(name);
    if (path.empty()) {
        r.error = ENOENT;
        return r;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        r.error = errno;
        return r;
    }
    // A folder opens for reading on this system, but it is no file.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        r.error = EISDIR;
        return r;
    }
    r.handle = fd;
    return r;
}

OpenResult CreateExclusive(const std::string& path, unsigned mode) {
    OpenResult r;
    int fd;
    do {
        // The system tests for the name and creates the file in one step, so of two processes
        // racing for a name one gets EEXIST.
        fd = ::open(NativeSeparators(path).c_str(),
                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        r.error = errno;
    else
        r.handle = fd;
    return r;
}

bool TryLockFile(FileHandle h) {
    int result;
    do {
        result = ::flock(h, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool StillNamed(FileHandle h) {
    struct stat st {};
    // A removed file lives on while a handle holds it, but its link count is then 0. Another hard
    // link keeps the count above 0.
    return ::fstat(h, &st) == 0 && st.st_nlink > 0;
}

bool SetFileMode(FileHandle h, unsigned mode) {
    return ::fchmod(h, static_cast<mode_t>(mode & 07777)) == 0;
}

int RegularFileMode(const std::string& path) {
    struct stat st {};
    if (::stat(NativeSeparators(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

bool RemoveUnlockedFile(const std::string& path) {
    const std::string native = NativeSeparators(path);
    // O_NONBLOCK keeps the open from waiting when the path is a pipe without a writer, and
    // O_NOFOLLOW makes it fail on a link.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    // Filled by lstat, not stat, so that a link put at the name meanwhile shows its own inode and
    // fails the comparison.
    struct stat named {};
    // The lock is taken on the file that was opened, and the name removed
    // only while it still leads to that file.
    const bool removed = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && TryLockFile(fd) &&
                         ::lstat(native.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                         named.st_ino == opened.st_ino && ::unlink(native.c_str()) == 0;
    ::close(fd);
    return removed;
}

std::int64_t ReadFile(FileHandle h, void* buffer, std::size_t count) {
    ssize_t n;
    do {
        n = ::read(h, buffer, count);
    } while (n < 0 && errno == EINTR);
    return n;
}

std::int64_t ReadFileAt(FileHandle h, std::int64_t position, void* buffer, std::size_t count) {
    if (position < 0) return -1;
    ssize_t n;
    do {
        n = ::pread(h, buffer, count, static_cast<off_t>(position));
    } while (n < 0 && errno == EINTR);
    return n;
}

bool WriteFile(FileHandle h, const void* buffer, std::size_t count) {
    const char* p = static_cast<const char*>(buffer);
    // The system may take fewer bytes than asked: if it takes 4 of 10, the next turn writes the
    // other 6. An interrupted call wrote nothing, so it repeats unchanged. After a failure, part
    // of the data may already be in the file.
    while (count > 0) {
        ssize_t n = ::write(h, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SeekFile(FileHandle h, std::int64_t position) {
    if (position < 0) return false;
    // A position past the end succeeds too; the file grows when something is written there.
    return ::lseek(h, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position);
}

std::int64_t TellFile(FileHandle h) { return ::lseek(h, 0, SEEK_CUR); }

std::int64_t FileSize(FileHandle h) {
    struct stat st;
    if (fstat(h, &st) != 0) return -1;
    return st.st_size;
}

bool IdentifyFile(FileHandle h, FileIdentity& identity) {
    struct stat st;
    if (fstat(h, &st) != 0) return false;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    identity.size = st.st_size;
    // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2000000005.
    identity.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// Not repeated on EINTR as the calls above are: Linux has already released the descriptor by then,
// and its number may belong to another open.
bool CloseFile(FileHandle h) { return h >= 0 && ::close(h) == 0; }

bool RemoveFile(const std::string& name) {
    if (name.empty()) return false;
    return ::unlink(ResolvePath(name).c_str()) == 0;
}

bool PathExists(const std::string& name) {
    if (name.empty()) return false;
    // access follows links, so a dangling link counts as missing, as does a name in a folder the
    // process may not search.
    return ::access(ResolvePath(name).c_str(), F_OK) == 0;
}

bool IsRegularFile(const std::string& name) {
    if (name.empty()) return false;
    struct stat st;
    return ::stat(ResolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace os
