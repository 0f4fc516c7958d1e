#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

// A file descriptor of the system; kNoFile when none is held.
using FileHandle = int;
constexpr FileHandle kNoFile = -1;

enum class Disposition {
    kOpenExisting, // the file must exist
    kCreateAlways, // a new file, or the existing one emptied
};

// What an open or create attempt gave: a handle, or the system's error
// number. A refusal because the process or the system ran out of file
// handles is told apart, since the file layer can give one back and retry.
struct OpenResult {
    FileHandle handle = kNoFile;
    int error = 0;

    bool Ok() const { return handle != kNoFile; }
    bool TooManyFiles() const;
};

// Opens a file by a name the program built (resolved with ResolvePath).
OpenResult OpenFile(const std::string& name, bool read, bool write, Disposition disposition);

// Creates a new file that must not exist yet, readable and writable by the
// owner only, or with the permission bits given less those the process's
// umask takes away; never follows an existing name.
OpenResult CreateExclusive(const std::string& path, unsigned mode = 0600);

// Takes the exclusive lock of the file's open (flock) without waiting:
// false when another open of the file holds it, in this process or another.
// The lock goes when the last handle of that open is closed, also when the
// process ends however it ends.
bool TryLockFile(FileHandle h);
// Whether the file a handle holds still has a name in a folder.
bool StillNamed(FileHandle h);
// Sets the permission bits of the file a handle holds.
bool SetFileMode(FileHandle h, unsigned mode);
// The permission bits of the regular file at a path; -1 when there is none.
int RegularFileMode(const std::string& path);
// Removes the regular file at a path unless an open of it holds its lock
// (TryLockFile); true when it was removed.
bool RemoveUnlockedFile(const std::string& path);

// Reads up to `count` bytes; the number read (0 at the end), -1 on failure.
std::int64_t ReadFile(FileHandle h, void* buffer, std::size_t count);
// Reads up to `count` bytes from a position without moving the handle's own
// position, so that threads may read one handle at once; the number read
// (0 at or past the end), -1 on failure.
std::int64_t ReadFileAt(FileHandle h, std::int64_t position, void* buffer, std::size_t count);
// Writes all `count` bytes; false when the system wrote fewer.
[[nodiscard]] bool WriteFile(FileHandle h, const void* buffer, std::size_t count);
// Moves to a position from the start; false on failure.
bool SeekFile(FileHandle h, std::int64_t position);
// The current position, -1 on failure.
std::int64_t TellFile(FileHandle h);
// The file's size without moving, -1 on failure.
std::int64_t FileSize(FileHandle h);
// What tells a file on disk from every other and from an earlier state of
// itself: its device and file number, its size and the time its content
// last changed (to the nanosecond the file system keeps).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    auto operator<=>(const FileIdentity&) const = default;
};
// The identity of the file a handle holds; false on failure.
bool IdentifyFile(FileHandle h, FileIdentity& identity);
// Gives the handle back to the system; false on failure.
bool CloseFile(FileHandle h);

// Removes a file by a name the program built; false when it could not.
bool RemoveFile(const std::string& name);
// True when the name exists on disk (files and folders alike).
bool PathExists(const std::string& name);
// True when the name is an existing regular file.
bool IsRegularFile(const std::string& name);

} // namespace os
