/*
 * Carves malloc blocks into equal items and chains them into a free list through their own first
 * bytes; the blocks are freed only by the destructor.
 */
#include "core/FixedPool.h"

#include <cstdlib>
#include <cstring>

#include "core/AllocFault.h"

CFixedPool::~CFixedPool() {
    for (void* block : m_blocks) std::free(block);
}

void CFixedPool::Init(uint32_t itemSize, uint32_t itemsPerBlock) {
    // A free item must hold a pointer to the next one.
    m_itemSize = itemSize < sizeof(void*) ? static_cast<uint32_t>(sizeof(void*)) : itemSize;
    m_itemsPerBlock = itemsPerBlock;
    m_head = nullptr;
}

// Call it when Head is null: the new block replaces the free list, and items still on it would be
// lost until the pool is destroyed.
void* CFixedPool::Grow() {
    if (m_itemsPerBlock == 0 || qzfault::AllocationFails()) return nullptr;
    const size_t bytes = static_cast<size_t>(m_itemsPerBlock) * m_itemSize;
    auto* block = static_cast<char*>(std::malloc(bytes));
    if (!block) return nullptr;
    m_blocks.push_back(block);
    for (uint32_t i = 0; i < m_itemsPerBlock; ++i) {
        void* next = i + 1 < m_itemsPerBlock ? block + static_cast<size_t>(i + 1) * m_itemSize
                                             : nullptr;
        // Three items of 12 bytes link to offsets 12 and 24, then null; memcpy also copes with
        // items not aligned for a pointer.
        std::memcpy(block + static_cast<size_t>(i) * m_itemSize, &next, sizeof next);
    }
    m_head = block;
    return m_head;
}
