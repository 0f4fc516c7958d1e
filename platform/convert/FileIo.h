#pragma once
// Whole-file reading and the all-or-nothing writing of the converted file.
#include <cstdint>
#include <string>

namespace mdfconv {

// The largest source file the library takes (64 MiB): a document of that
// size is far beyond any word-processor file, and it is held in memory.
inline constexpr size_t kMaxSourceBytes = 64u << 20;

// Reads a whole file: 0, MDF_INPUTFILEOPENERROR when it cannot be opened (or
// is not a regular file), MDF_READERROR on a read error,
// MDF_MEMORYALLOCERROR when it is larger than kMaxSourceBytes.
int32_t ReadWholeFile(const std::string& path, std::string& bytes);

// Writes the bytes to a new file beside `path` and renames it over `path`,
// so that the destination is either left as it was or holds all the bytes:
// 0, MDF_ERRORCREATINGOUTPUTFILE when the file cannot be created or put in
// place, MDF_WRITEFAILED when writing fails.
int32_t WriteFileReplacing(const std::string& path, const std::string& bytes);

// The file's extension in lower case, without the dot; empty when none.
std::string ExtensionOf(const std::string& path);
// The file's name without its folder and extension.
std::string StemOf(const std::string& path);

}  // namespace mdfconv
