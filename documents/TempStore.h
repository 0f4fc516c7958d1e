#pragma once

#include "core/StringDyn.h"

#include <array>
#include <cstdint>
#include <memory>

class CBinaryFile;

// A unique name for a temporary file: the prefix (which holds the temporary
// folder) followed by the first number from 0 to 999 that gives a free name
// with ".$$$", then with ".$$1"; "xxxxyyyy.zzz" when all are taken.
CStringDyn MakeTempName(const CStringDyn& prefix);

// The full name of a file in the private temporary folder of the process.
CStringDyn PrivateTempPath(const CStringDyn& name);

// Creates a new file in the private temporary folder, exclusively, and opens
// it for reading and writing; null when it cannot. With `replace`, a file of
// that name left there earlier by this process is removed first.
std::unique_ptr<CBinaryFile> CreatePrivateTempFile(const CStringDyn& name, bool replace);

// Numbered streams of byte chunks kept in two temporary files: a data file with
// the chunks back to back and an index file of 8-byte entries {stream, length,
// offset}. Both files are created in the process's temporary folder and
// deleted with the store.
class CTempStore {
public:
    static constexpr std::uint16_t kMaxStreams = 32;
    static constexpr std::uint16_t kNoStream = 0xFFFF;

    CTempStore();
    ~CTempStore();
    CTempStore(const CTempStore&) = delete;
    CTempStore& operator=(const CTempStore&) = delete;

    std::uint16_t Status() const { return m_status; }
    // The next stream number; kNoStream once all streams are handed out.
    std::uint16_t NewStream();
    // Appends one chunk to a stream.
    [[nodiscard]] bool Write(std::uint16_t stream, std::uint16_t length, const void* bytes);
    void RewindStream(std::uint16_t stream);
    // Copies up to `maximum` bytes of the current chunk from the read offset on.
    [[nodiscard]] bool Read(std::uint16_t stream, void* buffer, std::uint16_t maximum);
    std::uint16_t ChunkLeft(std::uint16_t stream);
    // Moves on by n bytes within the chunk, or to the stream's next chunk.
    bool Advance(std::uint16_t stream, std::uint16_t n);

    CStringDyn IndexFileName() const;
    CStringDyn DataFileName() const { return m_dataName; }

private:
    struct Entry {
        std::uint16_t stream = 0;
        std::uint16_t length = 0;
        std::uint32_t offset = 0;
    };
    class CChunkIndex;

    bool ValidStream(std::uint16_t stream) const;
    // The stream's current entry, false when it has none.
    bool Current(std::uint16_t stream, Entry& entry);
    void TakeFileError(CBinaryFile& file);

    std::uint16_t m_status = 0;
    std::uint32_t m_writePos = 0;
    std::unique_ptr<CChunkIndex> m_index;
    std::array<std::uint16_t, kMaxStreams> m_readOffset{};
    CStringDyn m_dataName;
    std::unique_ptr<CBinaryFile> m_data;
    std::uint16_t m_streams = 0;
};
