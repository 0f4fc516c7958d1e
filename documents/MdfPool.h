#pragma once

#include <cstddef>
#include <new>

#include "core/AllocFault.h"

// The small objects of the MDF model (values, tag bodies, tag-list bodies) come
// from fixed-size pools that grow by blocks of 128 nodes and never give a block
// back; a node is a pop from a free list. Each pooled class derives from
// CMdfPooled<itself>, which gives it a pool of its own element size.

// Takes a node from the pool of `size`-byte nodes numbered `pool` (1 to 7); null
// when no further block can be had.
void* MdfPoolTake(int pool, std::size_t size) noexcept;
// Returns a node to the free list of its pool.
void MdfPoolGive(int pool, void* node) noexcept;

template <class T, int Pool> class CMdfPooled {
public:
    static void* operator new(std::size_t size) {
        void* node = MdfPoolTake(Pool, size);
        if (!node) throw std::bad_alloc();
        return node;
    }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return MdfPoolTake(Pool, size);
    }
    static void* operator new(std::size_t size, const qzfault::TMayFail&) noexcept {
        return MdfPoolTake(Pool, size);
    }
    static void operator delete(void* node, const qzfault::TMayFail&) noexcept {
        MdfPoolGive(Pool, node);
    }
    static void operator delete(void* node) noexcept { MdfPoolGive(Pool, node); }
    static void operator delete(void* node, const std::nothrow_t&) noexcept {
        MdfPoolGive(Pool, node);
    }
};

// Sharing of a pooled body by the handles of the model: the body counts its
// handles in m_refs and goes back to its pool with the last one.
template <class Body> void MdfReleaseBody(Body*& body) noexcept {
    static_assert(sizeof(body->m_refs) >= 4, "a 16-bit count wraps under many holders");
    if (body && --body->m_refs == 0) delete body;
    body = nullptr;
}

// Makes `body` share `other` (which may be the same body).
template <class Body> void MdfShareBody(Body*& body, Body* other) noexcept {
    if (other) ++other->m_refs;
    MdfReleaseBody(body);
    body = other;
}

// Pool numbers, in the order the pools are set up.
enum {
    kMdfPoolUInt = 1,
    kMdfPoolInt = 2,
    kMdfPoolString = 3,
    kMdfPoolEscString = 4,
    kMdfPoolBool = 5,
    kMdfPoolTagBody = 6,
    kMdfPoolTagListBody = 7,
};
