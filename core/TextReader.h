#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/StreamBase.h"

// A buffered reader and writer of bytes, characters and lines over a binary
// file that it opens on demand. Lines end at CR (mode 0), at LF (mode 1) or
// at CR-LF (mode 2, the default); in mode 2 an LF written goes out as CR-LF
// and every CR read is dropped.
class CTextReader : public CStreamBase {
public:
    enum : int32_t { kModeCR = 0, kModeLF = 1, kModeCRLF = 2 };
    static constexpr uint16_t kNoChar = 0xFFFF;
    static constexpr int32_t kWindowSize = 4096;
    // ReadLine into a CStringDyn gives a longer line in pieces of about
    // this length; into a std::string it gives the whole line.
    static constexpr uint16_t kLinePiece = 30000;

    CTextReader(const CStringDyn& name, bool write, bool share, bool read);
    ~CTextReader() override;

    bool CanReopen() const override { return false; }
    void EnsureOpen() override;
    void Close() override;
    void Delete() override;
    void Create() override;
    void Open() override { EnsureOpen(); }

    void OpenHold() { EnsureOpen(); }
    void CloseRelease() { Close(); }
    bool IsEof() const { return m_eof; }
    void Seek(int32_t position);
    int32_t Tell() const { return m_position; }
    void ReadLine(CStringDyn& line);
    // The whole line, whatever its length (a NUL ends it, as a line end).
    void ReadLine(std::string& line);
    uint16_t Read(void* buffer, uint16_t count);
    void WriteNewline() { PutChar('\n'); }
    void WriteLine(const CStringDyn& line);
    uint16_t PutByte(uint8_t byte) { return PutChar(byte); }
    void WriteString(const CStringDyn& text);
    uint16_t Write(const void* buffer, uint16_t count);
    uint16_t PutChar(uint16_t ch);
    uint16_t PutRaw(uint16_t ch);
    uint16_t GetChar();
    // 'b' gives mode 1, 'm' mode 0, any other letter mode 2.
    void SetMode(char letter);
    int32_t Mode() const { return m_mode; }

private:
    // Makes the bytes [position, position + n) available; null when it
    // cannot, otherwise a pointer to them with n cut to what exists.
    const uint8_t* Window(int32_t position, int32_t& n);
    void WriteBack();
    // Reads a line into `text`, stopping after the window in which the
    // line reaches `piece` bytes.
    void ReadLineBytes(std::string& text, std::size_t piece);

    bool m_eof = true;
    int32_t m_mode = kModeCRLF;
    std::unique_ptr<uint8_t[]> m_buffer;
    int32_t m_windowStart = 0;
    int32_t m_windowCount = 0;
    std::unique_ptr<class CBinaryFile> m_file;
    bool m_dirty = false;
};
