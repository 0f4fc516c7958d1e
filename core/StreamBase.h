#pragma once

#include <cstdint>

#include "core/Linkable.h"
#include "core/Status.h"
#include "core/StringDyn.h"

// Sticky error codes of the file objects.
enum : uint16_t {
    kFileOk = 0,
    kFileErrRead = 1,          // a read failed or read nothing
    kFileErrWrite = 2,         // a write failed
    kFileErrOpen = 3,          // cannot be opened or created; also: not an archive
    kFileErrSeek = 4,          // a seek failed
    kFileErrArchiveMemory = 5, // no memory for an archive directory, or a damaged one
};

// The abstract file: a full path, three access flags, an open state, a
// remembered position and a sticky error code. Disk files live in the
// open-file list of the file layer so that their handles can be given back.
class CStreamBase : public CLinkable {
public:
    CStreamBase(bool write, bool share, bool read);
    CStreamBase(const CStringDyn& name, bool write, bool share, bool read);
    ~CStreamBase() override;

    bool IsValid() const override { return true; }
    void Unlink() override { CLinkable::Unlink(); }
    // Whether the file can be closed behind its owner's back and reopened.
    virtual bool CanReopen() const = 0;
    virtual void EnsureOpen() { m_open = true; }
    virtual void Close() { m_open = false; }
    virtual void Delete() { Close(); }
    virtual bool IsClosed() const { return !m_open; }
    virtual void Create() { m_error = kFileErrOpen; }
    virtual void Open() { m_error = kFileErrOpen; }
    virtual bool IsWritable() const { return m_write; }

    const CStringDyn& Name() const { return m_name; }
    void SetName(const CStringDyn& name) { m_name = name; }
    bool ShareFlag() const { return m_share; }
    bool WriteFlag() const { return m_write; }
    bool ReadFlag() const { return m_read; }
    void SetShareFlag(bool on) { m_share = on; }
    void SetWriteFlag(bool on) { m_write = on; }
    void SetReadFlag(bool on) { m_read = on; }

    uint16_t Error() const { return m_error; }
    void SetError(uint16_t error) { m_error = error; }
    void ClearError() { m_error = kFileOk; }
    // Moves the error of a file this one wraps into this one, clearing it
    // there; nothing changes when that file has no error.
    void TakeErrorFrom(CStreamBase& inner);

protected:
    bool m_share;
    bool m_write;
    bool m_read;
    CStringDyn m_name;
    int32_t m_position = 0;
    bool m_open = false;
    uint16_t m_error = kFileOk;
};

// A file with random access to its bytes.
class CBinaryFile : public CStreamBase {
public:
    using CStreamBase::CStreamBase;

    bool CanReopen() const override = 0;
    void EnsureOpen() override = 0;
    void Close() override = 0;
    void Delete() override = 0;
    void Create() override = 0;

    virtual int32_t GetHandle() const = 0;
    // Moves to a position counted from the start.
    virtual void Seek(int32_t position) = 0;
    virtual int32_t Tell() = 0;
    virtual int32_t Size() = 0;
    // Reads up to count bytes; error 1 when nothing at all came.
    virtual void Read(void* buffer, uint16_t count) = 0;
    virtual void Write(const void* buffer, uint16_t count) = 0;
    // Reads up to count bytes and tells how many came (0 at the end).
    virtual void ReadSome(void* buffer, uint16_t count, uint16_t& read) = 0;
};
