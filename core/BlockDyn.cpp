#include "core/BlockDyn.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

std::atomic<unsigned char> ReservePoolInUse{0};
TBlockFailHandler BlockFailHandler = &CBlockDyn::Fail;
TBlockHeapAlloc BlockHeapAlloc = &std::malloc;

namespace {

constexpr std::size_t kSmallSize = 28;
constexpr std::size_t kMediumSize = 124;
constexpr std::size_t kGranule = 128;
constexpr uint16_t kReservePoolSize = 32768;
constexpr std::size_t kPieceHeader = 6;
constexpr uint16_t kNoPiece = 0xFFFF;

// The allocator's global state: the reserve pool that serves when the heap
// has no memory left. It is built on first use and never destroyed, since
// strings held by other static objects may be released at any point of the
// exit; an exit routine gives the memory back as far as that is safe.
struct BlockStatics {
    CReservePool pool;
    // The pool is rarely used (the heap failed); its lists are guarded.
    std::mutex poolLock;

    static void FreeList(TBlockHeader*& head);
};

// Released small and medium blocks wait for reuse on lists of the thread
// that released them: threads that translate side by side take and give
// back blocks without meeting. The lists are plain thread-local pointers,
// which stay usable to the thread's very end; when the thread ends they are
// given back and later releases go straight to the heap.
thread_local TBlockHeader* t_smallFree = nullptr;
thread_local TBlockHeader* t_mediumFree = nullptr;
thread_local bool t_listsClosed = false;

struct ThreadListsExit {
    ~ThreadListsExit() {
        BlockStatics::FreeList(t_smallFree);
        BlockStatics::FreeList(t_mediumFree);
        t_listsClosed = true;
    }
};

// Makes sure the thread's lists are given back when it ends.
void WatchThreadLists() {
    static thread_local ThreadListsExit atThreadExit;
    (void)atThreadExit;
}

struct BlockStaticsExit {
    ~BlockStaticsExit();
};

BlockStatics& Statics() {
    alignas(BlockStatics) static unsigned char storage[sizeof(BlockStatics)];
    static BlockStatics* statics = [] {
        auto* st = new (storage) BlockStatics();
        // Without the reserve the blocks come from the heap alone: an empty
        // pool hands out nothing and owns nothing.
        (void)st->pool.Init(kReservePoolSize);
        return st;
    }();
    static BlockStaticsExit atExit;
    return *statics;
}

BlockStaticsExit::~BlockStaticsExit() {
    BlockStatics& st = Statics();
    // The main thread's lists went with its thread-local objects, before
    // the static ones.
    BlockStatics::FreeList(t_smallFree);
    BlockStatics::FreeList(t_mediumFree);
    t_listsClosed = true;
    std::lock_guard<std::mutex> lock(st.poolLock);
    if (st.pool.IsUnused())
        st.pool.Release();
}

TBlockHeader* NextFree(TBlockHeader* block) {
    TBlockHeader* next;
    std::memcpy(&next, block->Bytes(), sizeof next);
    return next;
}

void SetNextFree(TBlockHeader* block, TBlockHeader* next) {
    std::memcpy(block->Bytes(), &next, sizeof next);
}

void BlockStatics::FreeList(TBlockHeader*& head) {
    while (head) {
        TBlockHeader* next = NextFree(head);
        std::free(head);
        head = next;
    }
}

// The one-byte block of a thread: a single NUL that an empty object reads as
// data. Buffer hands it out writable and puts the NUL back each time, so
// each thread has its own.
thread_local char gEmptyData[1] = {0};

[[noreturn]] void FailAndThrow(int kind) {
    BlockFailHandler(kind);
    throw CBlockFailure(kind);
}

TBlockHeader* InitHeader(void* memory, std::size_t size) {
    auto* block = static_cast<TBlockHeader*>(memory);
    block->SetRefs(1);
    block->capacity = static_cast<uint16_t>(size);
    block->length = 0;
    return block;
}

} // namespace

// --- allocator -----------------------------------------------------------------

void InitBlockStatics() { Statics(); }

CReservePool& ReservePool() { return Statics().pool; }

TBlockHeader* AllocBlock(std::size_t n) {
    BlockStatics& st = Statics();
    if (n > BlockMaxCapacity)
        FailAndThrow(1);
    std::size_t size;
    TBlockHeader** list = nullptr;
    if (n <= kSmallSize) {
        list = &t_smallFree;
        size = kSmallSize;
    } else if (n <= kMediumSize) {
        list = &t_mediumFree;
        size = kMediumSize;
    } else {
        size = (n + kGranule - 1) / kGranule * kGranule;
    }
    if (list && *list) {
        TBlockHeader* block = *list;
        *list = NextFree(block);
        block->SetRefs(1);
        return block;
    }
    // The mark is only a hint out here (another thread may change it right
    // after): what the pool holds is decided under its lock.
    if (!ReservePoolInUse.load(std::memory_order_relaxed)) {
        if (void* memory = BlockHeapAlloc(size + sizeof(TBlockHeader)))
            return InitHeader(memory, size);
    }
    void* memory = nullptr;
    {
        std::lock_guard<std::mutex> lock(st.poolLock);
        memory = st.pool.Alloc(size + sizeof(TBlockHeader));
        // The pool serves until every block it gave is back. A request it
        // cannot serve while it holds no block (one larger than the whole
        // pool) leaves nothing to give back: marking it in use then would
        // make the next requests skip the heap, which may well serve them,
        // until some block of the pool had come and gone.
        ReservePoolInUse.store(memory || !st.pool.IsUnused() ? 1 : 0, std::memory_order_relaxed);
    }
    if (memory)
        return InitHeader(memory, size);
    FailAndThrow(0);
}

void FreeBlock(TBlockHeader* block) {
    BlockStatics& st = Statics();
    // The pool's place in memory never changes: asking whether it owns a
    // block needs no lock.
    if (st.pool.Owns(block)) {
        std::lock_guard<std::mutex> lock(st.poolLock);
        st.pool.Free(block);
        if (st.pool.IsUnused())
            ReservePoolInUse.store(0, std::memory_order_relaxed);
        return;
    }
    if (!t_listsClosed) {
        if (block->capacity == kSmallSize) {
            if (!t_smallFree)
                WatchThreadLists();
            SetNextFree(block, t_smallFree);
            t_smallFree = block;
            return;
        }
        if (block->capacity == kMediumSize) {
            if (!t_mediumFree)
                WatchThreadLists();
            SetNextFree(block, t_mediumFree);
            t_mediumFree = block;
            return;
        }
    }
    std::free(block);
}

namespace {

// Every permanent block, so that they stay reachable to the end of the
// process (a leak check at exit sees them held). Never destroyed.
std::vector<TBlockHeader*>& PermanentBlocks() {
    static auto* blocks = new std::vector<TBlockHeader*>();
    return *blocks;
}

std::mutex& PermanentLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

} // namespace

void CBlockDyn::MakePermanent() {
    if (!m_block || m_block->Refs() == TBlockHeader::kPermanent)
        return;
    // A block of the emergency pool goes back to it, which serves again
    // only once every block it gave is back; a permanent one is taken from
    // the heap.
    if (Statics().pool.Owns(m_block)) {
        void* memory = BlockHeapAlloc(m_block->capacity + sizeof(TBlockHeader));
        if (!memory)
            FailAndThrow(0);
        TBlockHeader* fresh = InitHeader(memory, m_block->capacity);
        std::memcpy(fresh->Bytes(), m_block->Bytes(), m_block->capacity);
        fresh->length = m_block->length;
        ReleaseBlock(m_block);
        m_block = fresh;
    }
    {
        std::lock_guard<std::mutex> lock(PermanentLock());
        PermanentBlocks().push_back(m_block);
    }
    m_block->SetRefs(TBlockHeader::kPermanent);
}

void FreePools() {
    BlockStatics::FreeList(t_smallFree);
    BlockStatics::FreeList(t_mediumFree);
}

// --- CBlockDyn -------------------------------------------------------------------

CBlockDyn::CBlockDyn(const void* source, std::size_t n) {
    if (!source)
        FailAndThrow(0);
    m_block = AllocBlock(n);
    if (n)
        std::memcpy(m_block->Bytes(), source, n);
    m_block->length = static_cast<uint16_t>(n);
}

CBlockDyn::CBlockDyn(char fill, std::size_t n) {
    m_block = AllocBlock(n);
    if (n)
        std::memset(m_block->Bytes(), fill, n);
    m_block->length = static_cast<uint16_t>(n);
}

void CBlockDyn::ReleaseOwnBlock() {
    ReleaseBlock(m_block);
    m_block = nullptr;
}

char* CBlockDyn::EmptyData() { return gEmptyData; }

char* CBlockDyn::Buffer() {
    if (IsShared())
        Reserve(Length());
    if (!m_block) {
        gEmptyData[0] = 0;
        return gEmptyData;
    }
    return m_block->Bytes();
}

void CBlockDyn::OnChange() {}


uint16_t CBlockDyn::Capacity() const { return m_block ? m_block->capacity : 0; }

void CBlockDyn::Reserve(std::size_t n) {
    if (!m_block) {
        m_block = AllocBlock(n);
        m_block->length = 0;
        return;
    }
    if (m_block->Refs() == 1 && m_block->capacity >= n)
        return;
    TBlockHeader* fresh = AllocBlock(std::max<std::size_t>(n, m_block->capacity));
    std::memcpy(fresh->Bytes(), m_block->Bytes(), m_block->capacity);
    fresh->length = m_block->length;
    ReleaseBlock(m_block);
    m_block = fresh;
}

void CBlockDyn::AppendByte(unsigned char b) {
    uint16_t len = Length();
    Reserve(std::size_t(len) + 1);
    m_block->Bytes()[len] = static_cast<char>(b);
    ++m_block->length;
}

void CBlockDyn::Append(const CBlockDyn& other) {
    const uint16_t add = other.Length(); // measured through the other's own class
    const CBlockDyn keep(other);         // the other may be this object
    const uint16_t len = Length();
    Reserve(std::size_t(len) + add);
    if (add)
        std::memcpy(m_block->Bytes() + len, keep.Data(), add);
    m_block->length = static_cast<uint16_t>(m_block->length + add);
}

void CBlockDyn::Delete(uint16_t pos, uint16_t count) {
    uint16_t len = Length();
    if (!m_block || pos >= len)
        return;
    Reserve(len);
    count = static_cast<uint16_t>(std::min<unsigned>(count, len - pos));
    char* bytes = m_block->Bytes();
    std::memmove(bytes + pos, bytes + pos + count, m_block->length - pos - count);
    m_block->length = static_cast<uint16_t>(m_block->length - count);
    OnChange();
}

void CBlockDyn::Insert(uint16_t pos, const CBlockDyn& other) {
    const uint16_t add = other.Length(); // measured through the other's own class
    const CBlockDyn keep(other);         // the other may be this object
    const uint16_t len = Length();
    if (pos > len)
        pos = len;
    Reserve(std::size_t(len) + add);
    char* bytes = m_block->Bytes();
    if (pos < len)
        std::memmove(bytes + pos + add, bytes + pos, len - pos);
    if (add)
        std::memcpy(bytes + pos, keep.Data(), add);
    m_block->length = static_cast<uint16_t>(m_block->length + add);
}

CBlockDyn CBlockDyn::Mid(uint16_t pos, uint16_t count) const {
    uint16_t len = Length();
    if (pos >= len)
        return CBlockDyn();
    count = static_cast<uint16_t>(std::min<unsigned>(count, len - pos));
    if (count == 0)
        return CBlockDyn();
    return CBlockDyn(Data() + pos, count);
}

const char* CBlockFailure::what() const noexcept {
    return m_kind == 1 ? "exceeded character limit" : "memory allocation failure";
}

void CBlockDyn::Fail(int) {}

std::string CBlockDyn::ReportText(const std::bad_alloc& failure) {
    const auto* block = dynamic_cast<const CBlockFailure*>(&failure);
    return std::string("ERROR in CBlockDyn object: ") +
           (block && block->Kind() == 1 ? "exceeded character limit"
                                        : "memory allocation failure");
}

int16_t CBlockDyn::FailureStatus(const std::bad_alloc& failure) {
    const auto* block = dynamic_cast<const CBlockFailure*>(&failure);
    return block && block->Kind() == 1 ? qzstatus::kLimitExceeded : qzstatus::kNoMemory;
}

void CBlockDyn::Report(const std::bad_alloc& failure) {
    OutputMessage(ReportText(failure).c_str());
}

void CBlockDyn::FreePools() { ::FreePools(); }

// --- CReservePool -----------------------------------------------------------------

CReservePool::~CReservePool() { Release(); }

void CReservePool::Release() {
    std::free(m_memory);
    m_memory = nullptr;
    m_size = 0;
}

bool CReservePool::Init(uint16_t size) {
    std::free(m_memory);
    m_memory = static_cast<unsigned char*>(std::malloc(size));
    m_size = m_memory ? size : 0;
    if (m_memory)
        SetPiece(0, size, kNoPiece, true);
    return m_memory != nullptr;
}

uint16_t CReservePool::PieceSize(uint32_t at) const {
    uint16_t v;
    std::memcpy(&v, m_memory + at, 2);
    return v;
}

uint16_t CReservePool::PieceLink(uint32_t at) const {
    uint16_t v;
    std::memcpy(&v, m_memory + at + 2, 2);
    return v;
}

bool CReservePool::PieceFree(uint32_t at) const { return m_memory[at + 4] == 1; }

void CReservePool::SetPiece(uint32_t at, uint16_t size, uint16_t link, bool isFree) {
    std::memcpy(m_memory + at, &size, 2);
    std::memcpy(m_memory + at + 2, &link, 2);
    m_memory[at + 4] = isFree ? 1 : 0;
    m_memory[at + 5] = 0;
}

void CReservePool::SetLink(uint32_t at, uint16_t link) { std::memcpy(m_memory + at + 2, &link, 2); }

void* CReservePool::Alloc(std::size_t n) {
    if (!m_memory)
        return nullptr;
    uint32_t at = 0;
    while (at < m_size) {
        uint16_t size = PieceSize(at);
        if (size == 0)
            return nullptr; // damaged chain; never loop forever
        // An exact or nearly exact fit is passed over, so that the rest is
        // always big enough to be a piece of its own.
        if (PieceFree(at) && size >= n + kPieceHeader && size > n + 20) {
            auto used = static_cast<uint16_t>(n + kPieceHeader);
            uint32_t rest = at + used;
            SetPiece(at, used, PieceLink(at), false);
            SetPiece(rest, static_cast<uint16_t>(size - used), static_cast<uint16_t>(at), true);
            uint32_t after = rest + PieceSize(rest);
            if (after < m_size)
                SetLink(after, static_cast<uint16_t>(rest));
            return m_memory + at + kPieceHeader;
        }
        at += size;
    }
    return nullptr;
}

bool CReservePool::Owns(const void* p) const {
    auto* b = static_cast<const unsigned char*>(p);
    return m_memory && b >= m_memory && b < m_memory + m_size;
}

void CReservePool::Free(void* p) {
    if (!p || !Owns(p))
        return;
    uint32_t at = static_cast<uint32_t>(static_cast<unsigned char*>(p) - m_memory) - kPieceHeader;
    m_memory[at + 4] = 1;
    uint32_t next = at + PieceSize(at);
    if (next < m_size && PieceFree(next)) {
        SetPiece(at, static_cast<uint16_t>(PieceSize(at) + PieceSize(next)), PieceLink(at), true);
        uint32_t after = at + PieceSize(at);
        if (after < m_size)
            SetLink(after, static_cast<uint16_t>(at));
    }
    uint16_t prev = PieceLink(at);
    if (prev != kNoPiece && PieceFree(prev)) {
        SetPiece(prev, static_cast<uint16_t>(PieceSize(prev) + PieceSize(at)), PieceLink(prev),
                 true);
        uint32_t after = prev + PieceSize(prev);
        if (after < m_size)
            SetLink(after, prev);
    }
}

bool CReservePool::IsUnused() const {
    uint32_t at = 0;
    while (at < m_size) {
        uint16_t size = PieceSize(at);
        if (size == 0 || !PieceFree(at))
            return false;
        at += size;
    }
    return true;
}
