#pragma once
// Reference-counted, copy-on-write byte blocks over a pooled allocator.
//
// Copying a CBlockDyn shares its block; the first change to a shared block
// gives the changing object a private copy. Blocks of up to 28 and up to 124
// bytes are kept on two free lists for reuse, larger ones are rounded up to a
// multiple of 128 bytes. When the heap fails, a 32,768-byte emergency pool
// serves the requests until every block taken from it has been released.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "core/OutputMessage.h"
#include "core/SoftCheck.h"
#include "core/Status.h"

// The header in front of every block's data: 8 bytes, then capacity bytes of
// data. While a block waits on a free list its first data bytes hold the
// address of the next free block.
//
// The reference count takes 32 bits: a common text copied into many records
// shares one block, and a 16-bit count would wrap and free the block while it
// is still held. The header stays 2-byte aligned (blocks from the emergency
// pool start on even addresses only), so the count is kept as bytes and read
// through Refs and SetRefs.
struct TBlockHeader {
    unsigned char refBytes[4]; // reference count
    uint16_t capacity;         // bytes of data room
    uint16_t length;           // bytes in use
    char* Bytes() { return reinterpret_cast<char*>(this + 1); }

    uint32_t Refs() const {
        uint32_t refs;
        std::memcpy(&refs, refBytes, sizeof refs);
        return refs;
    }
    void SetRefs(uint32_t refs) { std::memcpy(refBytes, &refs, sizeof refs); }
    // The count of a permanent block (CBlockDyn::MakePermanent): copies and
    // releases leave it as it is, so that threads may share the block as
    // long as none writes to it, and the block is never freed.
    static constexpr uint32_t kPermanent = 0xFFFFFFFFu;
    void AddRef() {
        const uint32_t refs = Refs();
        if (refs != kPermanent)
            SetRefs(refs + 1);
    }
    // Drops one reference; true when none is left.
    bool DropRef() {
        const uint32_t refs = Refs();
        if (refs == kPermanent)
            return false;
        SetRefs(refs - 1);
        return refs == 1;
    }
};
static_assert(sizeof(TBlockHeader) == 8);
static_assert(alignof(TBlockHeader) == 2);

// Gives a block whose last reference is gone back to its free list, the pool
// or the heap.
void FreeBlock(TBlockHeader* block);
// Drops one reference; the block goes back to its free list, the pool or the
// heap when the last one is gone. A null block is ignored. Inline, since
// every copy of a string that goes out of scope comes here.
inline void ReleaseBlock(TBlockHeader* block) {
    if (block && block->DropRef())
        FreeBlock(block);
}

// The largest data room a block can have (511 x 128).
constexpr std::size_t BlockMaxCapacity = 65408;

// What a block request that the failure handler returned from throws: a
// std::bad_alloc that keeps the handler's kind (0 memory, 1 the largest
// capacity passed), so that whoever catches it can say which.
class CBlockFailure : public std::bad_alloc {
public:
    explicit CBlockFailure(int kind) : m_kind(kind) {}
    int Kind() const { return m_kind; }
    const char* what() const noexcept override;

private:
    int m_kind;
};

class CBlockDyn {
public:
    CBlockDyn() = default;
    // Copies, moves and destruction run for every string the engine passes
    // around, so they are inline: only the last release of a block calls out.
    CBlockDyn(const CBlockDyn& other) : m_block(other.m_block) {
        if (m_block)
            m_block->AddRef();
    }
    CBlockDyn(CBlockDyn&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    // A block holding a copy of n bytes; a count of 0 still makes a block.
    CBlockDyn(const void* source, std::size_t n);
    // A block of n copies of the fill byte.
    CBlockDyn(char fill, std::size_t n);
    virtual ~CBlockDyn() { ReleaseBlock(m_block); }

    CBlockDyn& operator=(const CBlockDyn& other) {
        TBlockHeader* const old = m_block;
        if (old == other.m_block)
            return *this;
        m_block = other.m_block;
        if (m_block)
            m_block->AddRef();
        ReleaseBlock(old);
        return *this;
    }
    CBlockDyn& operator=(CBlockDyn&& other) noexcept {
        if (this != &other) {
            TBlockHeader* const old = m_block;
            m_block = other.m_block;
            other.m_block = nullptr;
            ReleaseBlock(old);
        }
        return *this;
    }

    // The first data byte; an empty object reads as an empty NUL-terminated text.
    // Read on every character access, so kept inline.
    const char* Data() const { return m_block ? m_block->Bytes() : EmptyData(); }
    // Writable data: the block is made private first when it is shared. Room
    // beyond Length comes from Reserve.
    char* Buffer();

    virtual void OnChange();
    // After it the object owns an unshared block with room for at least n bytes.
    virtual void Reserve(std::size_t n);
    virtual uint16_t Length() const { return m_block ? m_block->length : 0; }
    virtual uint16_t Capacity() const;

    void AppendByte(unsigned char b);
    void Append(const CBlockDyn& other);
    // Removes count bytes at pos, clipped to the end (0xFFFF removes the rest).
    void Delete(uint16_t pos, uint16_t count);
    // Inserts the other's bytes at pos (pos must not exceed Length).
    void Insert(uint16_t pos, const CBlockDyn& other);
    CBlockDyn Mid(uint16_t pos, uint16_t count) const;

    // True while this object shares its block with another one.
    bool IsShared() const { return m_block && m_block->Refs() > 1; }
    // Makes the block permanent: from now on copying the object or
    // releasing a copy changes no count, a change to any holder gives that
    // holder a private copy, and the block lives to the end of the process.
    // For the texts of tables that are filled once and then read from
    // several threads. Call it before other threads can see the object.
    void MakePermanent();
    bool HasBlock() const { return m_block != nullptr; }

    // The failure handler: kind 0 memory allocation failure, kind 1 exceeded
    // character limit. It returns, so that the request throws a
    // CBlockFailure of that kind: the operation that made the request is
    // abandoned and the process goes on. Nothing is shown here, since the
    // program may be half-way through a change; whoever catches the failure
    // reports it with Report once the change is undone.
    static void Fail(int kind);
    // Shows what a caught failure was, through OutputMessage: "ERROR in
    // CBlockDyn object: " and "exceeded character limit" (kind 1) or "memory
    // allocation failure" (kind 0, and any other failed allocation).
    static void Report(const std::bad_alloc& failure);
    // The text Report shows.
    static std::string ReportText(const std::bad_alloc& failure);
    // The status an operation answers for a caught failure:
    // qzstatus::kLimitExceeded for the string limit, qzstatus::kNoMemory
    // otherwise.
    static int16_t FailureStatus(const std::bad_alloc& failure);
    static void FreePools();

protected:
    // The static NUL that an object without block reads as its data.
    static char* EmptyData();
    // Sets the length field of the block, which must exist.
    void SetBlockLength(uint16_t n) {
        if (QZ_CHECK(m_block != nullptr)) m_block->length = n;
    }
    void ReleaseOwnBlock();

    TBlockHeader* m_block = nullptr;
};

// --- the allocator -----------------------------------------------------------

// A block with room for at least n bytes and reference count 1; its length is
// set by the caller.
TBlockHeader* AllocBlock(std::size_t n);
// Gives every block on both free lists back to the heap.
void FreePools();
// Creates the emergency pool and the static one-byte block (done on first use).
void InitBlockStatics();

// Set while the emergency pool serves the requests; long-running loops stop
// and warn the user when they see it. Written only under the pool's lock,
// read by any thread without it.
extern std::atomic<unsigned char> ReservePoolInUse;

using TBlockFailHandler = void (*)(int kind);
// Called when a block cannot be had (kind 0) or would exceed the largest
// capacity (kind 1). Initially CBlockDyn::Fail. A handler that returns makes
// the request throw CBlockFailure (a std::bad_alloc) of that kind.
extern TBlockFailHandler BlockFailHandler;

// Where blocks come from before the emergency pool; replaceable so that the
// emergency path can be exercised.
using TBlockHeapAlloc = void* (*)(std::size_t bytes);
extern TBlockHeapAlloc BlockHeapAlloc;

// The emergency pool: pieces laid end to end, each with a 6-byte header
// {size including the header, offset of the piece before it (0xFFFF for the
// first), free flag}.
class CReservePool {
public:
    CReservePool() = default;
    CReservePool(const CReservePool&) = delete;
    CReservePool& operator=(const CReservePool&) = delete;
    ~CReservePool();

    // Takes size bytes from the heap as one free piece.
    [[nodiscard]] bool Init(uint16_t size);
    // Room for n bytes, or null.
    void* Alloc(std::size_t n);
    bool Owns(const void* p) const;
    void Free(void* p);
    bool IsUnused() const;
    uint16_t Size() const { return m_size; }
    // Gives the memory back to the heap.
    void Release();

private:
    uint16_t PieceSize(uint32_t at) const;
    uint16_t PieceLink(uint32_t at) const;
    bool PieceFree(uint32_t at) const;
    void SetPiece(uint32_t at, uint16_t size, uint16_t link, bool isFree);
    void SetLink(uint32_t at, uint16_t link);

    unsigned char* m_memory = nullptr;
    uint16_t m_size = 0;
};

// The one emergency pool of the process.
CReservePool& ReservePool();
