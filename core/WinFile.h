#pragma once

#include "core/StreamBase.h"

#include "platform/os/File.h"

// A disk file over a system file handle. The handle may be given back at any
// time (when the system runs short of handles); the next operation that
// needs it opens the file again and returns to the remembered position.
class CWinFile : public CBinaryFile {
public:
    CWinFile(bool write, bool share, bool read);
    CWinFile(const CStringDyn& name, bool write, bool share, bool read);
    ~CWinFile() override;

    bool CanReopen() const override { return true; }
    void EnsureOpen() override;
    void Close() override;
    void Delete() override;
    void Create() override;
    void Open() override;

    int32_t GetHandle() const override { return m_handle; }
    void Seek(int32_t position) override;
    int32_t Tell() override;
    int32_t Size() override;
    void Read(void* buffer, uint16_t count) override;
    void Write(const void* buffer, uint16_t count) override;
    void ReadSome(void* buffer, uint16_t count, uint16_t& read) override;

    // The system call alone: opens (or with create, makes or empties) the
    // named file with the given access; kNoFile on failure.
    virtual os::FileHandle OpenHandle(const CStringDyn& name, bool read, bool write, bool share,
                                      bool create);

private:
    // Opens with one retry after giving back the oldest handle when the
    // system has none left; sets error 3 on failure.
    bool AcquireHandle(bool create);

    os::FileHandle m_handle = os::kNoFile;
    int m_lastError = 0; // the system's reason for the last refused open
};
