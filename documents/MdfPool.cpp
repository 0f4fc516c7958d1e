#include "documents/MdfPool.h"

#include "core/AllocFault.h"
#include "core/FixedPool.h"

#include <array>
#include <memory>

namespace {

constexpr int kPoolCount = 7;
constexpr std::uint32_t kNodesPerBlock = 128;

// One pool per pooled class; its element size is that class's size, known at
// the first take.
struct PoolSlot {
    CFixedPool pool{sizeof(void*), kNodesPerBlock};
    bool ready = false;
};

// The pools live as long as the process: nodes may be handed back during the
// destruction of other static objects.
std::array<PoolSlot, kPoolCount>& Pools() {
    static auto* pools = new std::array<PoolSlot, kPoolCount>;
    return *pools;
}

} // namespace

void* MdfPoolTake(int pool, std::size_t size) noexcept {
    if (pool < 1 || pool > kPoolCount || qzfault::AllocationFails()) return nullptr;
    PoolSlot& slot = Pools()[pool - 1];
    if (!slot.ready) {
        slot.pool.Init(static_cast<std::uint32_t>(size < sizeof(void*) ? sizeof(void*) : size),
                       kNodesPerBlock);
        slot.ready = true;
    }
    if (size > slot.pool.ItemSize()) return nullptr;
    void* node = slot.pool.Head();
    if (!node) node = slot.pool.Grow();
    if (!node) return nullptr;
    slot.pool.SetHead(*static_cast<void**>(node));
    return node;
}

void MdfPoolGive(int pool, void* node) noexcept {
    if (!node || pool < 1 || pool > kPoolCount) return;
    CFixedPool& fixed = Pools()[pool - 1].pool;
    *static_cast<void**>(node) = fixed.Head();
    fixed.SetHead(node);
}
