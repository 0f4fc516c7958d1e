#pragma once

#include <cstdint>
#include <vector>

// A pool of fixed-size items. Callers take an item by popping the head of
// the free list and give it back by pushing it on the head themselves; a free
// item holds the pointer to the next free item in its first bytes.
class CFixedPool {
public:
    CFixedPool(uint32_t itemSize, uint32_t itemsPerBlock) { Init(itemSize, itemsPerBlock); }
    CFixedPool(const CFixedPool&) = delete;
    CFixedPool& operator=(const CFixedPool&) = delete;
    // Frees the blocks: items still handed out must not outlive the pool.
    ~CFixedPool();

    void Init(uint32_t itemSize, uint32_t itemsPerBlock);
    // Adds one block whose items, in address order, become the free list;
    // answers its head, or null when the block cannot be had.
    void* Grow();

    void* Head() const { return m_head; }
    void SetHead(void* head) { m_head = head; }
    uint32_t ItemSize() const { return m_itemSize; }
    uint32_t ItemsPerBlock() const { return m_itemsPerBlock; }

private:
    uint32_t m_itemsPerBlock = 0;
    uint32_t m_itemSize = 0;
    void* m_head = nullptr;
    std::vector<void*> m_blocks;
};
