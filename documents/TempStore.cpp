/*
 * Keeps the chunks of several streams in one temporary data file, with a second file that lists
 * them in the order written. Write adds an index entry and then the bytes; Read, ChunkLeft and
 * Advance all find their place through Current, which walks the index to the stream's next entry.
 * The first failure stays in the store's status, and ValidStream then refuses further work. The
 * functions at the top name and create the files.
 */
#include "documents/TempStore.h"

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/StreamBase.h"
#include "documents/MdfText.h"
#include "documents/MdfValue.h"
#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "platform/os/TempDir.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* kLastResortName = "xxxxyyyy.zzz";

bool HoldsFolder(const CStringDyn& name) {
    const char* p = MdfChars(name);
    return std::strchr(p, '\\') || std::strchr(p, '/') || std::strchr(p, ':');
}

// Takes a file's error into a status and clears it in the file.
bool FileFailed(CBinaryFile& file, std::uint16_t& status) {
    if (!file.Error()) return false;
    status = file.Error();
    file.ClearError();
    return true;
}

// Creates a new file under the first free name of the unique-name scheme.
// Names are created exclusively, so a name taken between the test and the
// creation is passed over; the fixed last-resort name, which lies outside the
// private folder, is never used.
std::unique_ptr<CBinaryFile> CreateUniqueFile(const CStringDyn& prefix, CStringDyn& name) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = MakeTempName(prefix);
        if (name.Compare(CStringDyn(kLastResortName), 0) == 3) break;
        const os::OpenResult created = os::CreateExclusive(DiskName(name));
        if (!created.Ok()) {
            // A name that exists by now was taken after MakeTempName looked, so another is tried;
            // a different failure ends the search.
            if (os::PathExists(DiskName(name))) continue;
            break;
        }
        os::CloseFile(created.handle);
        return OpenFileRW(kDirNone, name);
    }
    // An empty name tells the destructors that there is no file to delete.
    name = CStringDyn();
    return nullptr;
}

// Low byte first, whatever the machine's order: hex 1234 is stored as 34, 12.
void PutU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void PutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint16_t GetU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t GetU32(const unsigned char* p) {
    // Widened before the shift, as a byte of 128 or more moved up by 24 does not fit a signed int.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

} // namespace

CStringDyn PrivateTempPath(const CStringDyn& name) {
    const std::string folder = os::PrivateTempDir();
    if (folder.empty()) return CStringDyn();
    return FromDiskName(folder + "/") + name;
}

std::unique_ptr<CBinaryFile> CreatePrivateTempFile(const CStringDyn& name, bool replace) {
    if (name.Length() == 0) return nullptr;
    const CStringDyn path = HoldsFolder(name) ? name : PrivateTempPath(name);
    if (path.Length() == 0) return nullptr;
    if (replace) os::RemoveFile(DiskName(path));
    // Exclusive creation fails on a name in use, so without `replace` an existing file stays
    // untouched and the result is null.
    const os::OpenResult created = os::CreateExclusive(DiskName(path));
    if (!created.Ok()) return nullptr;
    os::CloseFile(created.handle);
    return OpenFileRW(kDirNone, path);
}

// Tries the numbers 0 to 999 with the first extension, then with the second, 2000 names in all. It
// only looks and creates nothing, so the caller still has to claim the name.
CStringDyn MakeTempName(const CStringDyn& prefix) {
    for (const char* extension : {".$$$", ".$$1"}) {
        for (int n = 0; n <= 999; ++n) {
            const std::string candidate =
                std::string(MdfChars(prefix)) + std::to_string(n) + extension;
            const CStringDyn name(candidate.c_str());
            if (!FileExistsIn(kDirTemp, name)) return name;
        }
    }
    return CStringDyn(kLastResortName);
}

// ---------------------------------------------------------------------------
// The chunk index: 8-byte entries in a file, one page of 64 entries in memory.

class CTempStore::CChunkIndex {
public:
    static constexpr std::uint32_t kPageEntries = 64;
    static constexpr std::uint32_t kEntrySize = 8;

    CChunkIndex() {
        m_file = CreateUniqueFile(PrivateTempPath(CStringDyn("SIDX")), m_name);
        if (!m_file)
            m_status = MDF_ERRORCREATINGOUTPUTFILE;
        else
            FileFailed(*m_file, m_status);
        m_current.fill(0);
    }
    ~CChunkIndex() {
        m_file.reset();
        if (m_name.Length()) DeleteFileIn(kDirNone, m_name);
    }

    std::uint16_t Status() const { return m_status; }
    std::uint32_t Count() const { return m_count; }
    const CStringDyn& Name() const { return m_name; }
    std::uint32_t& CurrentOf(std::uint16_t stream) { return m_current[stream]; }

    bool Get(std::uint32_t n, Entry& entry) {
        if (m_status || n >= m_count || !Reach(n)) return false;
        const unsigned char* p = m_page + kEntrySize * (n - m_first);
        entry.stream = GetU16(p);
        entry.length = GetU16(p + 2);
        entry.offset = GetU32(p + 4);
        return true;
    }

    bool Add(const Entry& entry) {
        // m_count is the first free entry. When it lies past the page, Reach saves the page if it
        // changed and starts a new one there.
        if (m_status || !Reach(m_count)) return false;
        unsigned char* p = m_page + kEntrySize * (m_count - m_first);
        PutU16(p, entry.stream);
        PutU16(p + 2, entry.length);
        PutU32(p + 4, entry.offset);
        m_changed = true;
        ++m_count;
        return true;
    }

private:
    // Makes entry n part of the page in memory, writing a changed page back first.
    bool Reach(std::uint32_t n) {
        if (n >= m_first && n < m_first + kPageEntries) return true;
        if (m_changed) {
            m_file->Seek(static_cast<std::int32_t>(kEntrySize * m_first));
            m_file->Write(m_page, sizeof m_page);
            if (FileFailed(*m_file, m_status)) return false;
            m_changed = false;
        }
        std::memset(m_page, 0, sizeof m_page);
        // A page starts at the entry asked for, not at a multiple of 64: entry 70 loads 70 to 133,
        // from byte 560. Near the end of the file fewer bytes come in and the cleared rest stays
        // zero.
        m_file->Seek(static_cast<std::int32_t>(kEntrySize * n));
        std::uint16_t read = 0;
        m_file->ReadSome(m_page, sizeof m_page, read);
        m_first = n;
        return !FileFailed(*m_file, m_status);
    }

    std::uint16_t m_status = 0;
    CStringDyn m_name;
    std::unique_ptr<CBinaryFile> m_file;
    unsigned char m_page[kPageEntries * kEntrySize] = {};
    std::uint32_t m_first = 0;
    std::uint32_t m_count = 0;
    bool m_changed = false;
    std::array<std::uint32_t, kMaxStreams> m_current{};
};

// ---------------------------------------------------------------------------

CTempStore::CTempStore() {
    // This form of new may give null, which the test below turns into a status.
    m_index.reset(new (qzfault::kMayFail) CChunkIndex);
    if (!m_index) {
        m_status = MDF_MEMORYALLOCERROR;
        return;
    }
    if (m_index->Status()) {
        m_status = m_index->Status();
        return;
    }
    m_data = CreateUniqueFile(PrivateTempPath(CStringDyn("SIDX")), m_dataName);
    if (!m_data)
        m_status = MDF_ERRORCREATINGOUTPUTFILE;
    else
        FileFailed(*m_data, m_status);
}

CTempStore::~CTempStore() {
    m_data.reset();
    if (m_dataName.Length()) DeleteFileIn(kDirNone, m_dataName);
    m_index.reset();
}

CStringDyn CTempStore::IndexFileName() const {
    return m_index ? m_index->Name() : CStringDyn();
}

std::uint16_t CTempStore::NewStream() {
    if (m_streams >= kMaxStreams) return kNoStream;
    return m_streams++;
}

bool CTempStore::ValidStream(std::uint16_t stream) const {
    return m_status == 0 && m_index && stream < m_streams;
}

bool CTempStore::Write(std::uint16_t stream, std::uint16_t length, const void* bytes) {
    if (!ValidStream(stream) || !m_data || !bytes || length == 0) return false;
    // The entry goes in before its bytes; if writing those fails, the status set below keeps the
    // entry from being read. Writes of 100 and 50 bytes get the offsets 0 and 100.
    if (!m_index->Add(Entry{stream, length, m_writePos})) {
        m_status = m_index->Status();
        return false;
    }
    // Reads move the file position, so each write seeks to the end of the data again.
    m_data->Seek(static_cast<std::int32_t>(m_writePos));
    m_data->Write(bytes, length);
    if (FileFailed(*m_data, m_status)) return false;
    m_writePos += length;
    return true;
}

// Walks from the stream's current entry to the first entry of that stream.
bool CTempStore::Current(std::uint16_t stream, Entry& entry) {
    if (!ValidStream(stream)) return false;
    // Being a reference, it remembers the walk, so other streams' entries are not passed again
    // until a rewind. At the end it rests on Count, where a chunk written later will be found.
    std::uint32_t& n = m_index->CurrentOf(stream);
    for (; n < m_index->Count(); ++n) {
        if (!m_index->Get(n, entry)) {
            m_status = m_index->Status();
            return false;
        }
        if (entry.stream == stream) return true;
    }
    return false;
}

void CTempStore::RewindStream(std::uint16_t stream) {
    if (!ValidStream(stream)) return;
    m_readOffset[stream] = 0;
    // Entry 0 may belong to another stream; Current then moves on to this stream's first.
    m_index->CurrentOf(stream) = 0;
    Entry entry;
    Current(stream, entry);
}

bool CTempStore::Read(std::uint16_t stream, void* buffer, std::uint16_t maximum) {
    Entry entry;
    if (!buffer || !Current(stream, entry) || !m_data) return false;
    // A read stays inside one chunk: with 30 of 100 bytes passed, a maximum of 200 gives 70. The
    // position stays put until Advance is called.
    const std::uint16_t count =
        std::min<std::uint16_t>(maximum, entry.length - m_readOffset[stream]);
    if (count == 0) return true;
    m_data->Seek(static_cast<std::int32_t>(entry.offset + m_readOffset[stream]));
    m_data->Read(buffer, count);
    return !FileFailed(*m_data, m_status);
}

std::uint16_t CTempStore::ChunkLeft(std::uint16_t stream) {
    Entry entry;
    // Write refuses empty chunks and Advance keeps the offset below the length, so 0 means no
    // chunk is left or the store failed.
    if (!Current(stream, entry)) return 0;
    return static_cast<std::uint16_t>(entry.length - m_readOffset[stream]);
}

bool CTempStore::Advance(std::uint16_t stream, std::uint16_t n) {
    if (!ValidStream(stream)) return false;
    const std::uint16_t left = ChunkLeft(stream);
    // Zero, or a count that reaches the chunk's end, moves on to the stream's next chunk; any
    // excess is not carried into it.
    if (n != 0 && n < left) {
        m_readOffset[stream] = static_cast<std::uint16_t>(m_readOffset[stream] + n);
        return true;
    }
    m_readOffset[stream] = 0;
    std::uint32_t& current = m_index->CurrentOf(stream);
    // ChunkLeft has already put current on this stream's own entry, so one step leaves it. At
    // Count no step is taken, or a chunk added later would be missed.
    if (current < m_index->Count()) ++current;
    Entry entry;
    return Current(stream, entry);
}
