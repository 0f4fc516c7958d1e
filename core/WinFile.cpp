/*
 * Wraps one system file handle and opens it when an operation needs it. Close notes the current
 * offset and EnsureOpen returns to it, so work goes on at the same place, while Open and Create
 * begin at 0. Reads, writes and seeks test m_error after EnsureOpen and do nothing when it is set;
 * none of the methods here resets it.
 */
#include "core/WinFile.h"

#include "core/AllocFault.h"

#include "core/FileSystem.h"

CWinFile::CWinFile(bool write, bool share, bool read) : CBinaryFile(write, share, read) {}

CWinFile::CWinFile(const CStringDyn& name, bool write, bool share, bool read)
    : CBinaryFile(name, write, share, read) {}

CWinFile::~CWinFile() { CWinFile::Close(); }

os::FileHandle CWinFile::OpenHandle(const CStringDyn& name, bool read, bool write, bool share,
                                    bool create) {
    // Sharing has no counterpart here: other processes may always open the file.
    (void)share;
    // A file with neither access asked for is opened for reading; write alone does not add read
    // access.
    os::OpenResult r = os::OpenFile(DiskName(name), read || !write, write,
                                    create ? os::Disposition::kCreateAlways
                                           : os::Disposition::kOpenExisting);
    m_lastError = r.error;
    return r.handle;
}

bool CWinFile::AcquireHandle(bool create) {
    m_handle = OpenHandle(m_name, m_read, m_write, m_share, create);
    // Only a shortage of handles is worth a second try. The stored error code is wrapped in an
    // OpenResult just to ask that question.
    if (m_handle == os::kNoFile && os::OpenResult{os::kNoFile, m_lastError}.TooManyFiles()) {
        CloseOldestFile();
        m_handle = OpenHandle(m_name, m_read, m_write, m_share, create);
    }
    if (m_handle == os::kNoFile) {
        m_error = kFileErrOpen;
        return false;
    }
    return true;
}

void CWinFile::Open() {
    if (m_open) return;
    if (AcquireHandle(false)) {
        m_position = 0;
        m_open = true;
    }
}

void CWinFile::Create() {
    if (m_open) return;
    if (AcquireHandle(true)) {
        m_position = 0;
        m_open = true;
    }
}

void CWinFile::EnsureOpen() {
    if (m_open) return;
    if (!AcquireHandle(false)) return;
    if (!os::SeekFile(m_handle, m_position)) {
        // A file that cannot return to its place is of no use: give the
        // handle back and stay closed, with the seek error.
        os::CloseFile(m_handle);
        m_handle = os::kNoFile;
        m_error = kFileErrSeek;
        return;
    }
    m_open = true;
}

void CWinFile::Close() {
    if (!m_open) return;
    int64_t pos = os::TellFile(m_handle);
    // The offset must be taken before the handle goes, since EnsureOpen seeks to it. If the system
    // cannot tell it, the earlier m_position stays.
    if (pos >= 0) m_position = static_cast<int32_t>(pos);
    if (m_handle >= 0) os::CloseFile(m_handle);
    m_handle = os::kNoFile;
    m_open = false;
}

void CWinFile::Delete() {
    Close();
    os::RemoveFile(DiskName(m_name));
}

void CWinFile::Seek(int32_t position) {
    EnsureOpen();
    if (m_error != kFileOk) return;
    // m_position is left alone: while the handle is open the system's offset counts, and Close
    // copies it.
    if (!os::SeekFile(m_handle, position)) m_error = kFileErrSeek;
}

int32_t CWinFile::Tell() {
    EnsureOpen();
    if (m_error != kFileOk) return -1;
    return static_cast<int32_t>(os::TellFile(m_handle));
}

int32_t CWinFile::Size() {
    EnsureOpen();
    // A file that could not be opened counts as empty, so a caller cannot tell it from one of size
    // 0 without looking at the error.
    if (m_error != kFileOk || !m_open) return 0;
    int64_t pos = os::TellFile(m_handle);
    if (pos >= 0) m_position = static_cast<int32_t>(pos);
    int64_t size = os::FileSize(m_handle);
    return size < 0 ? 0 : static_cast<int32_t>(size);
}

void CWinFile::Read(void* buffer, uint16_t count) {
    EnsureOpen();
    if (m_error != kFileOk || count == 0) return;
    int64_t n = os::ReadFile(m_handle, buffer, count);
    // Getting no bytes, as at the end of the file, is an error here, while ReadSome reports it as
    // 0 bytes read.
    if (n <= 0) m_error = kFileErrRead;
}

void CWinFile::Write(const void* buffer, uint16_t count) {
    EnsureOpen();
    if (m_error != kFileOk) return;
    // When qzfault::WriteFails answers true, the system write is skipped and the result is the
    // same error as a real failure.
    if (qzfault::WriteFails() || !os::WriteFile(m_handle, buffer, count)) m_error = kFileErrWrite;
}

void CWinFile::ReadSome(void* buffer, uint16_t count, uint16_t& read) {
    read = 0;
    EnsureOpen();
    if (m_error != kFileOk) return;
    int64_t n = os::ReadFile(m_handle, buffer, count);
    if (n < 0)
        m_error = kFileErrRead;
    else
        read = static_cast<uint16_t>(n);
}
