/*
 * Packs items into one byte stream that runs from position 0 to m_top. The window holds the m_fill
 * bytes from m_windowBase on, and what lies below the base is in the backing store, which
 * CTempFileStack supplies as a file. Pushes fill the window, and Flush writes it out when the next
 * item does not fit. Pops let TopItem read the trailer and reload lower bytes, then use CopyOut
 * and RemoveTop. While an error stands, pushes and pops do nothing to the stream.
 */
#include "core/SpillStack.h"

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/StreamBase.h"
#include "platform/os/File.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr uint16_t kNoRoom = 4;

// The low byte goes first whatever the machine's byte order: 300 becomes 0x2C, 0x01.
void PutTrailer(uint8_t* p, uint16_t value) {
    p[0] = uint8_t(value & 0xFF);
    p[1] = uint8_t(value >> 8);
}

uint16_t GetTrailer(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

} // namespace

CSpillStack::CSpillStack(uint16_t windowSize)
    : m_windowSize(windowSize < kMinWindow ? kMinWindow : windowSize) {
    m_window.reset(new (qzfault::kMayFail) uint8_t[m_windowSize]);
    if (!m_window) m_error = kNoRoom;
}

CSpillStack::~CSpillStack() = default;

// An error that stands is kept; only TakeError or SetError changes it.
void CSpillStack::Reset() {
    m_windowBase = 0;
    m_top = 0;
    m_fill = 0;
}

void CSpillStack::Flush() {
    if (m_fill > 0) WriteBlock(m_window.get(), m_windowBase, m_fill);
    m_windowBase = m_top;
    m_fill = 0;
}

// Makes room at the window's start for the bytes just below the base. With a window of 49152, base
// 60000 and fill 1000, move is 48152, the base drops to 11848 and the window is full.
void CSpillStack::ReloadBelow() {
    uint32_t move = std::min<uint32_t>(m_windowSize - m_fill, m_windowBase);
    if (move == 0) return;
    // The held bytes may not be in the backing store yet, so they are moved up and not read again.
    // The two ranges can overlap, hence memmove.
    std::memmove(m_window.get() + move, m_window.get(), m_fill);
    m_windowBase -= move;
    m_fill += move;
    ReadBlock(m_window.get(), m_windowBase, move);
}

void CSpillStack::Store(const void* bytes, uint32_t count) {
    if (count > 0) std::memcpy(m_window.get() + m_fill, bytes, count);
    m_fill += count;
    m_top += count;
}

void CSpillStack::PushString(const CStringDyn& text) {
    if (m_error || !m_window) return;
    uint32_t chars = text.Length();
    if (m_fill + chars + 3 + 2 > m_windowSize) Flush();
    if (chars + 3 + 2 > m_windowSize) {
        m_error = kNoRoom;
        chars = std::min<uint32_t>(chars, m_windowSize - 3u);
    }
    uint8_t tail[3] = {0, 0, 0};
    // The text "abc" takes six bytes: its characters, a 0, then the trailer 4, 0.
    PutTrailer(tail + 1, uint16_t(chars + 1));
    Store(text.Data(), chars);
    Store(tail, 3);
}

void CSpillStack::PushBytes(const void* bytes, uint16_t count) {
    if (m_error || !m_window) return;
    // A null source still pushes an empty item of two trailer bytes, so that pushes and pops stay
    // matched.
    if (!bytes) count = 0;
    uint8_t trailer[2];
    PutTrailer(trailer, count);
    uint32_t size = uint32_t(count) + 2;
    if (size >= m_windowSize) {
        // Too large for the window: write it past the window's bytes
        // directly, and start an empty window above it.
        Flush();
        WriteBlock(static_cast<const uint8_t*>(bytes), m_top, count);
        WriteBlock(trailer, m_top + count, 2);
        m_top += size;
        // These bytes never were in the window, so the base must pass them; otherwise TopItem
        // would compute a fill the window does not hold.
        m_windowBase = m_top;
        return;
    }
    if (m_fill + size > m_windowSize) Flush();
    Store(bytes, count);
    Store(trailer, 2);
}

bool CSpillStack::TopItem(uint32_t& start, uint16_t& length) {
    if (m_error || !m_window || m_top == 0) return false;
    m_fill = m_top - m_windowBase;
    // After a flush or a large item the window is empty, and the trailer has to come back from the
    // backing store first.
    if (m_fill < 2) ReloadBelow();
    if (m_error) return false;
    length = GetTrailer(m_window.get() + m_fill - 2);
    if (uint32_t(length) + 2 > m_top) {
        // A trailer that reaches below the stream's start: damaged store.
        m_error = kNoRoom;
        return false;
    }
    start = m_top - 2 - length;
    // An item larger than the window can still start below the base after this; CopyOut reads that
    // part from the backing store.
    if (start < m_windowBase) ReloadBelow();
    return m_error == 0;
}

void CSpillStack::CopyOut(uint32_t position, uint32_t count, uint8_t* memory) {
    if (count == 0) return;
    // With the base at 120, position 100 and count 50 take 20 bytes from the backing store and 30
    // from the window.
    if (position < m_windowBase) {
        uint32_t below = std::min(count, m_windowBase - position);
        ReadBlock(memory, position, below);
        position += below;
        memory += below;
        count -= below;
    }
    if (count > 0) std::memcpy(memory, m_window.get() + (position - m_windowBase), count);
}

void CSpillStack::PopString(CStringDyn& text) {
    text = CStringDyn();
    uint32_t start;
    uint16_t length;
    if (!TopItem(start, length)) return;
    // A record's texts are mostly short or empty (an empty paragraph's):
    // those are read through the stack, and an empty one takes no memory.
    char small[256];
    std::unique_ptr<char[]> large;
    char* chars = small;
    // One byte more than the item is needed for the terminator: length 255 still fits in small,
    // 256 goes to the heap.
    if (size_t(length) + 1 > sizeof small) {
        large.reset(new char[size_t(length) + 1]);
        chars = large.get();
    }
    CopyOut(start, length, reinterpret_cast<uint8_t*>(chars));
    chars[length] = 0;
    // After a failed read the item stays on the stack and the text stays empty.
    if (m_error) return;
    text = CStringDyn::FromBytes(chars, length);
    RemoveTop(start);
}

void CSpillStack::RemoveTop(uint32_t start) {
    m_top = start;
    // An item that began below the base leaves an empty window at the new top; the bytes beneath
    // are already in the backing store.
    if (m_top < m_windowBase) m_windowBase = m_top;
    m_fill = m_top - m_windowBase;
}

uint16_t CSpillStack::PopBytes(void* buffer, uint16_t maximum) {
    // A pop that fails leaves the buffer reading as an empty string.
    if (buffer && maximum > 0) static_cast<uint8_t*>(buffer)[0] = 0;
    uint32_t start;
    uint16_t length;
    if (!TopItem(start, length)) return 0;
    uint16_t copied = buffer ? std::min(length, maximum) : 0;
    CopyOut(start, copied, static_cast<uint8_t*>(buffer));
    if (m_error) return 0;
    RemoveTop(start);
    return copied;
}

// The file is made exclusively (a new file, owner-only) in the private
// temporary folder, so that no existing file is ever opened or emptied, and
// then opened for reading and writing through the file layer.
CTempFileStack::CTempFileStack(uint16_t windowSize, const CStringDyn& fileName)
    : CSpillStack(windowSize) {
    if (Error() != 0) return;
    CStringDyn path = fileName;
    MakeFilePath(kDirTemp, path);
    os::OpenResult made = os::CreateExclusive(DiskName(path));
    if (!made.Ok()) {
        SetError(kNoRoom);
        return;
    }
    os::CloseFile(made.handle);
    m_file = OpenFileRW(kDirTemp, fileName);
    if (!m_file) {
        SetError(kNoRoom);
        return;
    }
    TakeFileError();
}

CTempFileStack::~CTempFileStack() {
    // Without m_file nothing is deleted, which keeps a file that already existed under this name.
    if (m_file) m_file->Delete();
}

// Moves the file's error to the stack, where it blocks further transfers, and clears it in the
// file so that it is not taken twice.
void CTempFileStack::TakeFileError() {
    if (m_file && m_file->Error() != 0) {
        SetError(m_file->Error());
        m_file->ClearError();
    }
}

void CTempFileStack::ReadBlock(uint8_t* memory, uint32_t position, uint32_t count) {
    if (Error() != 0 || !m_file) return;
    m_file->Seek(int32_t(position));
    while (count > 0 && m_file->Error() == 0) {
        // Each piece must fit the 16-bit count: 0xC000 bytes go as 0x8000 and then 0x4000.
        uint16_t piece = uint16_t(std::min<uint32_t>(count, 0x8000));
        m_file->Read(memory, piece);
        memory += piece;
        count -= piece;
    }
    TakeFileError();
}

void CTempFileStack::WriteBlock(const uint8_t* memory, uint32_t position, uint32_t count) {
    if (Error() != 0 || !m_file) return;
    m_file->Seek(int32_t(position));
    while (count > 0 && m_file->Error() == 0) {
        uint16_t piece = uint16_t(std::min<uint32_t>(count, 0x8000));
        m_file->Write(memory, piece);
        memory += piece;
        count -= piece;
    }
    TakeFileError();
}
