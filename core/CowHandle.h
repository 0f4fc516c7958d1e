#pragma once
// The life of a copy-on-write handle over a counted body: copying shares the
// body and the status, assigning a different body releases the old one, and
// the last release frees the body. Body has a 32-bit field refs, 1 when made
// (a body held by more than 65,535 handles must not wrap and be freed).

#include <cstdint>
#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"

template <typename Body> class TCowHandle {
public:
    TCowHandle() = default;
    TCowHandle(const TCowHandle& other) : m_status(other.m_status), m_body(other.m_body) {
        if (m_body != nullptr) ++m_body->refs;
    }
    TCowHandle& operator=(const TCowHandle& other) {
        if (m_body == other.m_body) return *this;
        Release();
        m_body = other.m_body;
        if (m_body != nullptr) ++m_body->refs;
        m_status = other.m_status;
        return *this;
    }
    ~TCowHandle() { Release(); }

    void Release() {
        static_assert(sizeof(m_body->refs) >= 4, "a 16-bit count wraps under many holders");
        if (m_body != nullptr && --m_body->refs == 0) delete m_body;
        m_body = nullptr;
    }
    bool IsNull() const { return m_body == nullptr; }
    int16_t Status() const { return m_status; }

protected:
    // Creates the body when absent (status kNoMemory when memory runs out) and
    // clones a shared one with its copy constructor; false when the handle is
    // left without a body.
    [[nodiscard]] bool MakeUniqueCopy() {
        if (m_body != nullptr && m_body->refs == 1) return true;
        Body* body = m_body ? new (qzfault::kMayFail) Body(*m_body) : new (qzfault::kMayFail) Body;
        if (m_body != nullptr) --m_body->refs;
        m_body = body;
        if (body == nullptr) {
            m_status = qzstatus::kNoMemory;
            return false;
        }
        body->refs = 1;
        return true;
    }

    int16_t m_status = 0;
    Body* m_body = nullptr;
};
