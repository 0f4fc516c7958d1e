/*
 * Reads and writes a file through one window of 4096 bytes in memory. Both directions share
 * m_position; Window moves the window to cover a position and writes changed bytes back first, so
 * a byte put can be read again before it reaches the file. Line and character calls treat line
 * ends by mode, while Read copies raw bytes. The file is opened at the first use, and once m_error
 * is set the reading and writing calls give up early.
 */
#include "core/TextReader.h"

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/Status.h"

#include "platform/os/File.h"

#include <cstring>
#include <new>
#include <string>

CTextReader::CTextReader(const CStringDyn& name, bool write, bool share, bool read)
    : CStreamBase(name, write, share, read) {}

// Changed bytes may still sit in the window. They are written in the destructor body, while m_file
// and m_buffer still exist.
CTextReader::~CTextReader() { WriteBack(); }

void CTextReader::SetMode(char letter) {
    m_mode = letter == 'b' ? kModeLF : letter == 'm' ? kModeCR : kModeCRLF;
}

void CTextReader::EnsureOpen() {
    if (m_open) return;
    if (!m_file) {
        // m_write decides first: without it the file is opened for reading, whatever m_share says.
        if (!m_write)
            m_file = OpenFileRead(kDirApp, m_name);
        else if (!m_share)
            m_file = OpenFileUnshared(kDirApp, m_name);
        else
            m_file = OpenFileRW(kDirApp, m_name);
        if (!m_file) {
            m_error = kFileErrOpen;
            return;
        }
        m_file->Seek(m_position);
        TakeErrorFrom(*m_file);
    } else {
        // Close keeps the file object, so a later use only asks it to be open again.
        m_file->EnsureOpen();
        TakeErrorFrom(*m_file);
    }
    m_open = true;
    m_eof = false;
}

void CTextReader::Close() {
    WriteBack();
    m_open = false;
}

void CTextReader::Create() {
    // Once a file object exists, even after Close, this does nothing, so the file behind it is not
    // emptied.
    if (m_open || m_file) return;
    m_file = CreateFileRW(kDirApp, m_name);
    if (!m_file) {
        m_error = kFileErrOpen;
        return;
    }
    TakeErrorFrom(*m_file);
    if (m_error == kFileOk) m_open = true;
}

void CTextReader::Delete() {
    WriteBack();
    if (m_file)
        m_file->Delete();
    else
        os::RemoveFile(DiskName(m_name));
}

void CTextReader::Seek(int32_t position) {
    if (m_error != kFileOk) return;
    // Only the position is noted; the window moves when the next read or write needs it.
    m_position = position;
    m_eof = false;
}

const uint8_t* CTextReader::Window(int32_t position, int32_t& n) {
    if (!m_buffer) {
        m_buffer.reset(new (qzfault::kMayFail) uint8_t[kWindowSize]);
        if (!m_buffer) {
            m_error = qzstatus::kNoMemory;
            return nullptr;
        }
    }
    if (!m_file) return nullptr;
    // The whole range must lie in the window. With a window of 4096 bytes starting at 4096, 80
    // bytes at 8000 end at 8080 and come from memory, while 80 bytes at 8150 end at 8230 and cause
    // a reload from 8150.
    if (position >= m_windowStart && position + n <= m_windowStart + m_windowCount)
        return m_buffer.get() + (position - m_windowStart);
    if (n > kWindowSize) return nullptr;
    // This has to come before the buffer is refilled, while m_windowStart and m_windowCount still
    // describe the changed bytes.
    WriteBack();
    m_file->Seek(position);
    uint16_t got = 0;
    // At or past the end there is nothing to read; an archive member would
    // take the attempt for a read error.
    if (m_file->Error() == kFileOk && position < m_file->Size())
        m_file->ReadSome(m_buffer.get(), kWindowSize, got);
    m_windowStart = position;
    m_windowCount = got;
    m_dirty = false;
    // At the end of the file n becomes 0 while the pointer is not null, so callers must test both.
    if (n > got) n = got;
    TakeErrorFrom(*m_file);
    return m_buffer.get();
}

void CTextReader::WriteBack() {
    if (m_file && m_buffer && m_dirty && m_windowCount != 0) {
        m_file->Seek(m_windowStart);
        // The count is at most kWindowSize, 4096, so the cast to 16 bits loses nothing.
        m_file->Write(m_buffer.get(), static_cast<uint16_t>(m_windowCount));
        TakeErrorFrom(*m_file);
    }
    m_dirty = false;
}

void CTextReader::ReadLine(CStringDyn& line) {
    std::string text;
    ReadLineBytes(text, kLinePiece);
    // A zero byte ends a line and is not stored, so c_str() carries the whole text.
    line = CStringDyn(text.c_str());
}

void CTextReader::ReadLine(std::string& line) { ReadLineBytes(line, std::string::npos); }

void CTextReader::ReadLineBytes(std::string& text, std::size_t piece) {
    text.clear();
    if (m_error != kFileOk) return;
    EnsureOpen();
    while (true) {
        int32_t n = 80;
        const uint8_t* p = Window(m_position, n);
        // A last line without a line end is returned with m_eof set. After a last line that has
        // one, m_eof is set only by the next call, which gives an empty text.
        if (!p || n == 0 || m_error != kFileOk) {
            m_eof = true;
            break;
        }
        int32_t i = 0;
        bool ended = false;
        bool endedAtCR = false;
        for (; i < n && !ended; ++i) {
            uint8_t c = p[i];
            if (c == 0) {
                ended = true;
            } else if (c == '\n') {
                // Text files written on this system end their lines with LF
                // alone, so the text mode takes CR-LF, LF and CR as line ends.
                if (m_mode == kModeCRLF || m_mode == kModeLF)
                    ended = true;
                else
                    text += '\n';
            } else if (c == '\r') {
                if (m_mode == kModeCRLF)
                    endedAtCR = ended = true;
                else if (m_mode == kModeCR)
                    ended = true;
                else
                    text += '\r';
            } else {
                text += static_cast<char>(c);
            }
        }
        // The loop raises i once more after the ending byte, so the position moves past it: "ab"
        // and LF give i = 3.
        m_position += i;
        if (endedAtCR) {
            // The LF of a CR-LF pair belongs to the line the CR ended.
            int32_t k = 1;
            // This call may refill the buffer that p points into, so p must not be used after it.
            // It also finds an LF that lies just beyond the old window.
            const uint8_t* q = Window(m_position, k);
            if (q && k > 0 && *q == '\n') ++m_position;
        }
        // The length is tested once per chunk of up to 80 bytes, so a piece limited to 30000 can
        // reach 30079.
        if (ended || text.size() >= piece) break;
    }
}

uint16_t CTextReader::GetChar() {
    if (m_error != kFileOk) {
        // A reader in error has nothing more to give: it stays at its end, so
        // that a loop waiting for the end stops.
        m_eof = true;
        return kNoChar;
    }
    EnsureOpen();
    while (true) {
        int32_t n = 1;
        const uint8_t* p = Window(m_position, n);
        if (!p || n == 0) {
            m_eof = true;
            return kNoChar;
        }
        uint8_t c = *p;
        ++m_position;
        if (m_mode == kModeCRLF && c == '\r') continue;
        // Bytes come back as 0 to 255, so kNoChar, 0xFFFF, cannot be mistaken for one.
        return c;
    }
}

uint16_t CTextReader::PutRaw(uint16_t ch) {
    if (m_error != kFileOk) return ch;
    EnsureOpen();
    // The position may lie past the valid bytes as long as it is inside the window's full size.
    // Bytes appended in order thus fill one window without a reload for each.
    if (!m_buffer || m_position < m_windowStart || m_position >= m_windowStart + kWindowSize) {
        int32_t n = 1;
        if (!Window(m_position, n)) return kNoChar;
    }
    if (m_error != kFileOk) return kNoChar;
    int32_t at = m_position - m_windowStart;
    // Bytes skipped over by a seek past the valid part are written as zeros.
    if (at > m_windowCount) std::memset(m_buffer.get() + m_windowCount, 0, at - m_windowCount);
    m_buffer[at] = static_cast<uint8_t>(ch);
    ++m_position;
    m_dirty = true;
    // With 10 valid bytes and at = 15, bytes 10 to 14 have become zero and the count becomes 16.
    if (at + 1 > m_windowCount) m_windowCount = at + 1;
    return ch;
}

uint16_t CTextReader::PutChar(uint16_t ch) {
    if (m_mode == kModeCRLF && ch == '\n') PutRaw('\r');
    PutRaw(ch);
    return ch;
}

uint16_t CTextReader::Write(const void* buffer, uint16_t count) {
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    for (uint16_t i = 0; i < count; ++i) PutChar(p[i]);
    // The count is of bytes given, not stored: in mode 2, "a" and LF return 2 while three bytes go
    // out. Bytes still in the window can fail later, when they are written back.
    return m_error != kFileOk ? kNoChar : count;
}

void CTextReader::WriteString(const CStringDyn& text) { Write(text.Data(), text.Length()); }

void CTextReader::WriteLine(const CStringDyn& line) {
    WriteString(line);
    WriteNewline();
}

uint16_t CTextReader::Read(void* buffer, uint16_t count) {
    if (!buffer || count == 0 || m_error != kFileOk) return 0;
    EnsureOpen();
    if (!m_file) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint16_t total = 0;
    uint16_t left = count;
    // Window refuses more than 4096 bytes at once, so 10000 bytes are read as 4096, 4096 and, by
    // the loop below, 1808.
    while (left > kWindowSize) {
        uint16_t got = Read(out + total, kWindowSize);
        total += got;
        left -= got;
        if (got < kWindowSize || m_error != kFileOk) return total;
    }
    while (left > 0) {
        int32_t n = left;
        const uint8_t* p = Window(m_position, n);
        // m_eof is set only when bytes are still wanted and none are left; a request ending
        // exactly at the last byte leaves it unset.
        if (!p || n == 0) {
            m_eof = true;
            return total;
        }
        std::memcpy(out + total, p, n);
        total += n;
        left -= n;
        m_position += n;
    }
    return total;
}
