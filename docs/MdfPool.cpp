#include "docs/MdfPool.h"

#include "core/FixedPool.h"

#include <array>

namespace {

constexpr int kPoolCount = 7;
constexpr unsigned kNodesPerBlock = 128;

// The seven pools, set up on first use. A pool's element size is the size of
// the one class it serves, known at the first take.
struct PoolSlot {
    CFixedPool pool{4, kNodesPerBlock};
    bool ready = false;
};

std::array<PoolSlot, kPoolCount>& Pools() {
    static std::array<PoolSlot, kPoolCount> pools;
    return pools;
}

} // namespace

void* MdfPoolTake(int pool, std::size_t size) noexcept {
    if (pool < 1 || pool > kPoolCount) return nullptr;
    PoolSlot& slot = Pools()[pool - 1];
    if (!slot.ready) {
        slot.pool.Init(static_cast<unsigned>(size), kNodesPerBlock);
        slot.ready = true;
    }
    return slot.pool.Take();
}

void MdfPoolGive(int pool, void* node) noexcept {
    if (!node || pool < 1 || pool > kPoolCount) return;
    Pools()[pool - 1].pool.Give(node);
}
