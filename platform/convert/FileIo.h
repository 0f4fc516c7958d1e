#pragma once
// Whole-file reading and the all-or-nothing writing of the converted file.
#include "platform/convert/MdfErrors.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mdfconv {

// The largest source file the library takes (64 MiB): a document of that
// size is far beyond any word-processor file, and it is held in memory.
inline constexpr size_t kMaxSourceBytes = kMdfMaxSourceBytes;

// Appends the chunks `read(buffer, size)` gives (their length, 0 at the
// end, negative on an error) to `out`: 0; `readError` on an error;
// MDF_DOCUMENTTOOLARGE when they pass `limit` bytes. `out` is emptied on
// failure.
template <class ReadFn>
[[nodiscard]] int32_t ReadChunks(ReadFn read, uint64_t limit, int32_t readError, std::string& out) {
    char buf[65536];
    for (;;) {
        const long long n = read(buf, sizeof buf);
        if (n == 0) return 0;
        if (n < 0 || out.size() + static_cast<uint64_t>(n) > limit) {
            out.clear();
            return n < 0 ? readError : MDF_DOCUMENTTOOLARGE;
        }
        out.append(buf, static_cast<size_t>(n));
    }
}

// Reads a whole file: 0, MDF_INPUTFILEOPENERROR when it cannot be opened (or
// is not a regular file), MDF_STG_E_INVALIDNAME when the system refuses its
// path as too long, MDF_READERROR on a read error, MDF_DOCUMENTTOOLARGE when
// it is larger than its kind takes (MdfSourceLimitOf of its first bytes).
[[nodiscard]] int32_t ReadWholeFile(const std::string& path, std::string& bytes);

// A file written in pieces that replaces `path` only when complete: it is
// written as a new file beside `path` ("<name>.<8 hex digits>~") and renamed
// over it by Commit (a file replaced keeps its permissions); one never
// committed is removed. The new file's lock (flock) is held from its
// creation until it is renamed or removed, so that a copy whose lock nobody
// holds was left by a write that never ended (the process killed): each
// new one removes such copies of the same destination first.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // 0, or the first failure: MDF_ERRORCREATINGOUTPUTFILE when the file
    // cannot be created (MDF_STG_E_INVALIDNAME when the system refuses the
    // path as too long), MDF_WRITEFAILED when a write failed. Writes after
    // a failure are ignored.
    int32_t Status() const { return m_code; }
    void Write(std::string_view bytes);
    // Puts the file in place: 0, the first failure, or
    // MDF_ERRORCREATINGOUTPUTFILE (MDF_STG_E_INVALIDNAME for a path too
    // long) when it cannot be put in place.
    [[nodiscard]] int32_t Commit();

private:
    std::string m_path;
    std::string m_temp;
    int m_fd = -1;
    int32_t m_code = 0;
};

// Writes the bytes to a new file beside `path` and renames it over `path`,
// so that the destination is either left as it was or holds all the bytes
// (a file replaced keeps its permissions):
// 0, MDF_ERRORCREATINGOUTPUTFILE when the file cannot be created or put in
// place, MDF_WRITEFAILED when writing fails.
[[nodiscard]] int32_t WriteFileReplacing(const std::string& path, const std::string& bytes);

// Removes the partial copies of `path` beside it (platform/convert/
// PartialCopy.h; those of the short name too) whose lock no write holds, in
// this process or another.
void RemoveAbandonedCopies(const std::string& path);

// The file's extension in lower case, without the dot; empty when none.
std::string ExtensionOf(const std::string& path);
// The file's name without its folder and extension.
std::string StemOf(const std::string& path);

}  // namespace mdfconv
