/*
 * Reads archives that pack several files into one, and presents a single member as a file of its
 * own. AddArchive has ReadHeader check the header and load the directory, then keeps the archive
 * in a process-wide list. A CArchiveFile looks its name up in that directory, takes the member's
 * offset and length, and turns its own position into an archive position for ReadAt. Archives must
 * therefore outlive the member files built on them.
 */
#include "core/LexArchive.h"

#include "core/FileSystem.h"

#include "platform/os/File.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

const char kVersion[] = "V2.01";
// The header fields follow one another: the first text takes bytes 0 to 35 and the second 36 to
// 45, each led by a length byte. The version has its length byte at 46 and its characters at 47 to
// 51, and the member count takes 52 and 53.
constexpr int kVersionAt = 46;
constexpr int kCountAt = 52;
constexpr int kText1At = 0, kText1Max = 35;
constexpr int kText2At = 36, kText2Max = 9;
constexpr int kOffsetInEntry = 16;

// The list owns the archives through pointers, so an address from ArchiveAt stays good when the
// list grows.
std::vector<std::unique_ptr<CLexArchive>>& Archives() {
    static std::vector<std::unique_ptr<CLexArchive>> archives;
    return archives;
}

int32_t ReadLE32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift, so a high top byte does not run into a
    // sign bit. Bytes 10 27 00 00 (hex) give 10000.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// Unscrambles a length-prefixed header text in place and gives it back.
CStringDyn UnscrambleText(uint8_t* field, int maxLength) {
    int len = field[0] > maxLength ? maxLength : field[0];
    std::string text;
    for (int i = 1; i <= len; ++i) {
        // XOR undoes itself, so a second pass over the same buffer would scramble the text again.
        field[i] ^= CLexArchive::kTextKey;
        if (field[i] == 0) break;
        text += static_cast<char>(field[i]);
    }
    return CStringDyn(text.c_str());
}

} // namespace

CLexArchive::CLexArchive() : CWinFile(false, true, true) {}

CLexArchive::~CLexArchive() = default;

uint16_t CLexArchive::MemberCount() const {
    return static_cast<uint16_t>(m_directory.size() / kEntrySize);
}

void CLexArchive::ReadHeader(const CStringDyn& path, CStringDyn& text1, CStringDyn& text2) {
    SetWriteFlag(false);
    SetName(path);
    SetShareFlag(true);
    Open();
    if (Error() != kFileOk) return;

    // The header and the directory must lie inside the file; nothing stored
    // in them is trusted before it is checked against the file's size.
    const int64_t fileSize = Size();
    m_fileSize = static_cast<int32_t>(fileSize);
    if (fileSize < kHeaderSize) {
        SetError(kFileErrOpen);
        return;
    }
    Seek(0);
    Read(m_header, kHeaderSize);
    if (Error() != kFileOk) return;
    if (m_header[kVersionAt] != 5 ||
        std::memcmp(m_header + kVersionAt + 1, kVersion, 5) != 0) {
        SetError(kFileErrOpen);
        return;
    }
    const uint32_t count = m_header[kCountAt] | m_header[kCountAt + 1] << 8;
    // Worked out in 64 bits and compared with the file size before anything is allocated, so a
    // false count cannot ask for more than the file holds.
    const int64_t dirBytes = static_cast<int64_t>(count) * kEntrySize;
    if (kHeaderSize + dirBytes > fileSize) {
        SetError(kFileErrOpen);
        return;
    }
    try {
        m_directory.assign(static_cast<size_t>(dirBytes), 0);
    } catch (const std::bad_alloc&) {
        SetError(kFileErrArchiveMemory);
        m_directory.clear();
    }
    if (Error() == kFileOk && dirBytes > 0) {
        // Read the whole directory, however many reads its size takes.
        size_t done = 0;
        while (done < m_directory.size() && Error() == kFileOk) {
            size_t chunk = m_directory.size() - done;
            if (chunk > 0xFFFF) chunk = 0xFFFF;
            uint16_t got = 0;
            ReadSome(m_directory.data() + done, static_cast<uint16_t>(chunk), got);
            // An empty read ends the loop, which would otherwise spin without progress; the size
            // test below then turns the short directory into a read error.
            if (got == 0) break;
            done += got;
        }
        if (done != m_directory.size() && Error() == kFileOk) SetError(kFileErrRead);
    }
    if (Error() == kFileOk) {
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t* entry = m_directory.data() + static_cast<size_t>(i) * kEntrySize;
            int32_t offset = ReadLE32(entry + kOffsetInEntry);
            // An offset equal to the file size passes: it is a member of length 0 at the very end.
            if (offset < 0 || offset > fileSize) {
                SetError(kFileErrOpen);
                break;
            }
            int len = entry[0] > kNameField ? kNameField : entry[0];
            if (len > kNameMax) len = kNameMax;
            std::string name(reinterpret_cast<char*>(entry + 1), static_cast<size_t>(len));
            name = name.c_str(); // a NUL ends the name
            CStringDyn upper(name.c_str());
            upper.ToUpper();
            // The length is stored again because a NUL may have cut the name short. FindMember
            // relies on this length and on the upper-case bytes written here.
            entry[0] = static_cast<uint8_t>(upper.Length());
            std::memcpy(entry + 1, upper.Data(), upper.Length());
        }
    }
    // A failed archive keeps no directory, so MemberCount is 0 and no lookup can match.
    if (Error() != kFileOk) m_directory.clear();
    text1 = UnscrambleText(m_header + kText1At, kText1Max);
    text2 = UnscrambleText(m_header + kText2At, kText2Max);
}

int CLexArchive::FindMember(const CStringDyn& upperName) const {
    const uint16_t count = MemberCount();
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = m_directory.data() + static_cast<size_t>(i) * kEntrySize;
        if (entry[0] == upperName.Length() &&
            std::memcmp(entry + 1, upperName.Data(), entry[0]) == 0)
            return i;
    }
    return -1;
}

int32_t CLexArchive::MemberOffset(int index) const {
    if (index < 0 || index >= MemberCount()) return 0;
    return ReadLE32(m_directory.data() + static_cast<size_t>(index) * kEntrySize + kOffsetInEntry);
}

// A member's length is the distance to the nearest greater offset, or to the end of the file for
// the last one. The entries need not be in order: with offsets 500, 200 and 900 in a file of 1000
// bytes, the lengths are 400, 300 and 100.
int32_t CLexArchive::MemberLength(int index) const {
    if (index < 0 || index >= MemberCount()) return 0;
    const int32_t offset = MemberOffset(index);
    int32_t next = 999999999; // no greater offset yet
    for (int i = 0; i < MemberCount(); ++i) {
        int32_t o = MemberOffset(i);
        if (o > offset && o < next) next = o;
    }
    if (next == 999999999) next = m_fileSize;
    return next > offset ? next - offset : 0;
}

bool CLexArchive::ReadAt(int32_t position, void* buffer, uint16_t count, uint16_t& read) const {
    read = 0;
    if (GetHandle() == os::kNoFile || position < 0) return false;
    // The position goes with the call, so member files that share this handle each keep their own
    // place.
    const int64_t n = os::ReadFileAt(GetHandle(), position, buffer, count);
    if (n < 0) return false;
    read = static_cast<uint16_t>(n);
    return true;
}

CArchiveFile::CArchiveFile(const CStringDyn& path, CLexArchive* archive, bool write, bool share,
                           bool read)
    : CBinaryFile(path, write, share, read), m_archive(archive) {
    if (!archive) return;
    CStringDyn file = PathFileName(path);
    file.ToUpper();
    int index = archive->FindMember(file);
    if (index < 0) return;
    m_offset = archive->MemberOffset(index);
    m_length = archive->MemberLength(index);
    // Reached only when the name was found; without a match the offset and length are not set from
    // the archive.
    m_open = true;
}

CArchiveFile::~CArchiveFile() = default;

void CArchiveFile::ReadSome(void* buffer, uint16_t count, uint16_t& read) {
    read = 0;
    // A position before the member would read the archive's other bytes.
    if (!m_archive || m_position < 0 || m_position >= m_length) {
        m_error = kFileErrRead;
        return;
    }
    int32_t left = m_length - m_position;
    // Cuts the request at the member's end, so the next member's bytes stay out: at position 90 of
    // 100, a request for 20 reads 10.
    uint16_t n = count > left ? static_cast<uint16_t>(left) : count;
    if (!m_archive->ReadAt(m_offset + m_position, buffer, n, read)) m_error = kFileErrRead;
    m_position += read;
}

void CArchiveFile::Read(void* buffer, uint16_t count) {
    uint16_t got = 0;
    ReadSome(buffer, count, got);
    // Unlike ReadSome, a short read is an error here, though the bytes that were there are already
    // in the buffer.
    if (got < count) m_error = kFileErrRead;
}

bool AddArchive(const CStringDyn& path) {
    CStringDyn full = path;
    MakeFilePath(kDirBase, full);
    // No regular file at this path still answers true with nothing added; compare ArchiveCount
    // before and after to learn whether one was taken.
    if (!os::IsRegularFile(DiskName(full))) return true;
    auto archive = std::make_unique<CLexArchive>();
    archive->SetShareFlag(true);
    CStringDyn text1, text2;
    archive->ReadHeader(full, text1, text2);
    archive->Open();
    if (archive->Error() != kFileOk) return false;
    // Archives stay in the order they were added, and searches that walk ArchiveAt upwards meet
    // the earliest first.
    Archives().push_back(std::move(archive));
    return true;
}

std::size_t ArchiveCount() { return Archives().size(); }

CLexArchive* ArchiveAt(std::size_t index) {
    return index < Archives().size() ? Archives()[index].get() : nullptr;
}

// Destroys the archives, so pointers from ArchiveAt and member files still open on them must not
// be used afterwards.
void RemoveAllArchives() { Archives().clear(); }
