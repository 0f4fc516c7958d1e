#pragma once

#include "core/StringDyn.h"

#include <cstdint>
#include <memory>

class CBinaryFile;

// A stack of byte items whose top part lives in a memory window and whose
// lower part is spilled to a backing store at the same stream positions.
// Every item ends in a 2-byte little-endian length trailer so that it can be
// popped from the top: a string item is its characters, a NUL and the trailer
// (characters + 1); a byte item is its bytes and the trailer (their number).
class CSpillStack {
public:
    static constexpr uint16_t kMinWindow = 0xC000;

    explicit CSpillStack(uint16_t windowSize);
    virtual ~CSpillStack();
    CSpillStack(const CSpillStack&) = delete;
    CSpillStack& operator=(const CSpillStack&) = delete;

    // Empties the stack; the backing store keeps its bytes.
    void Reset();

    // A string longer than the window less 3 is cut to fit, with error 4.
    void PushString(const CStringDyn& text);
    // An item as large as the window or larger goes straight to the backing
    // store, so that it pops back whole like any other.
    void PushBytes(const void* bytes, uint16_t count);
    void PopString(CStringDyn& text);
    // Copies at most `maximum` bytes of the top item and removes all of it;
    // answers the number of bytes copied.
    uint16_t PopBytes(void* buffer, uint16_t maximum);

    // 0 none; 4 no window, no backing store, or a string cut to fit; the
    // backing store's own errors (1 read, 2 write, 3 open, 4 seek).
    uint16_t Error() const { return m_error; }
    void SetError(uint16_t code) { m_error = code; }
    uint16_t TakeError() {
        uint16_t e = m_error;
        m_error = 0;
        return e;
    }
    // Number of bytes on the stack.
    uint32_t Top() const { return m_top; }
    uint16_t WindowSize() const { return m_windowSize; }

protected:
    // Transfers between memory and the backing store at a stream position.
    virtual void ReadBlock(uint8_t* memory, uint32_t position, uint32_t count) = 0;
    virtual void WriteBlock(const uint8_t* memory, uint32_t position, uint32_t count) = 0;

private:
    void Flush();
    void ReloadBelow();
    // Locates the top item: its start and its length without the trailer.
    bool TopItem(uint32_t& start, uint16_t& length);
    // Copies stream bytes [position, position + count) to memory, from the
    // backing store below the window and from the window above its base.
    void CopyOut(uint32_t position, uint32_t count, uint8_t* memory);
    void Store(const void* bytes, uint32_t count);
    // The top item, which starts at `start`, leaves the stack.
    void RemoveTop(uint32_t start);

    uint16_t m_error = 0;
    std::unique_ptr<uint8_t[]> m_window;
    uint16_t m_windowSize;
    uint32_t m_windowBase = 0;
    uint32_t m_top = 0;
    uint32_t m_fill = 0;
};

// A spill stack whose backing store is a temporary file in the process's
// private temporary folder; the file is removed with the stack. A name
// whose file already exists gives error 4, and that file is left alone.
class CTempFileStack : public CSpillStack {
public:
    CTempFileStack(uint16_t windowSize, const CStringDyn& fileName);
    ~CTempFileStack() override;

protected:
    void ReadBlock(uint8_t* memory, uint32_t position, uint32_t count) override;
    void WriteBlock(const uint8_t* memory, uint32_t position, uint32_t count) override;

private:
    void TakeFileError();

    std::unique_ptr<CBinaryFile> m_file;
};
