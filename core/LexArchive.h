#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/WinFile.h"

// A lexicon archive: one file holding a header, a directory of member names
// and offsets, and the bytes of the members back to back. The program only
// reads archives.
class CLexArchive : public CWinFile {
public:
    static constexpr int kHeaderSize = 54;
    static constexpr int kEntrySize = 24;
    static constexpr int kNameField = 15; // name characters an entry can hold
    static constexpr int kNameMax = 12;   // name characters the look-up uses
    static constexpr uint8_t kTextKey = 0xA5; // combined with the header texts

    CLexArchive();
    ~CLexArchive() override;

    // Opens the file and reads its header and directory; sets error 3 for a
    // file that is no archive or whose header or directory do not fit the
    // file, error 5 when there is no memory for the directory. The two
    // header texts come back unscrambled.
    void ReadHeader(const CStringDyn& path, CStringDyn& text1, CStringDyn& text2);

    uint16_t MemberCount() const;
    // The index of the first entry whose name equals the upper-case name
    // exactly, -1 when none does.
    int FindMember(const CStringDyn& upperName) const;
    // The offset and length of the member at an index.
    int32_t MemberOffset(int index) const;
    int32_t MemberLength(int index) const;
    // Reads up to `count` bytes at a position of the archive file without
    // moving the archive's position or touching its status: the members of
    // one archive are read by engines on several threads at once. False
    // when the system refuses the read; `read` says how many bytes came.
    bool ReadAt(int32_t position, void* buffer, uint16_t count, uint16_t& read) const;

private:
    uint8_t m_header[kHeaderSize] = {};
    std::vector<uint8_t> m_directory;
    int32_t m_fileSize = 0; // as the header was read; the last member ends there
};

// One member of an archive, read through the archive's handle at positions
// of its own.
class CArchiveFile : public CBinaryFile {
public:
    // Looks the file-name part of the path up in the archive; the object is
    // open when the member exists and closed otherwise.
    CArchiveFile(const CStringDyn& path, CLexArchive* archive, bool write, bool share, bool read);
    ~CArchiveFile() override;

    bool CanReopen() const override { return false; }
    void EnsureOpen() override {}
    void Close() override {}
    void Delete() override {}
    void Open() override {}
    // A member holds no handle, so the file layer never picks it to close.
    bool IsClosed() const override { return true; }
    // Whether the archive holds the member (the object's open mark).
    bool Found() const { return m_open; }
    void Create() override { m_error = kFileErrOpen; }

    int32_t GetHandle() const override { return -1; }
    void Seek(int32_t position) override { m_position = position; }
    int32_t Tell() override { return m_position; }
    int32_t Size() override { return m_length; }
    void Read(void* buffer, uint16_t count) override;
    void Write(const void*, uint16_t) override { m_error = kFileErrWrite; }
    void ReadSome(void* buffer, uint16_t count, uint16_t& read) override;

private:
    CLexArchive* m_archive = nullptr; // not owned
    int32_t m_offset = 0;
    int32_t m_length = 0;
};

// Adds the archive at a path (put into the base folder when bare) to the
// archives the file layer reads from. True when there is no such file or the
// archive was added; false when the file is no sound archive.
[[nodiscard]] bool AddArchive(const CStringDyn& path);

// The archives added so far, in the order of adding.
std::size_t ArchiveCount();
CLexArchive* ArchiveAt(std::size_t index);
// Forgets every archive (when the file layer is set up afresh).
void RemoveAllArchives();
