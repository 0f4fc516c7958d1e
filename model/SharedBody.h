#pragma once

#include <cstdint>

#include "core/Status.h"

// The status and reference count of a body shared among handles.
class CSharedBody {
public:
    CSharedBody() = default;
    CSharedBody& operator=(const CSharedBody&) = delete;
    virtual ~CSharedBody() = default;

    int16_t Status() const { return m_status; }
    void SetStatus(int16_t status) { m_status = status; }
    uint32_t RefCount() const { return m_refs; }
    void SetRefCount(uint32_t refs) { m_refs = refs; }
    void AddRef() { ++m_refs; }
    // Drops one reference; true when none is left.
    bool DropRef() { return --m_refs == 0; }

protected:
    // Copies keep the status; the handle that takes a copy sets its count.
    CSharedBody(const CSharedBody& other) : m_status(other.m_status) {}

    int16_t m_status = 0;

private:
    // Wider than 16 bits: a body shared by many handles must not wrap to 0
    // and be freed while still held.
    uint32_t m_refs = 0;
};

// Makes a handle's body private to it: creates one (by create) when there is
// none, clones a shared one. When memory runs out the status becomes kNoMemory and
// the handle is left without a body.
template <typename Body, typename Create>
void MakeBodyUnique(Body*& body, int16_t& status, Create create) {
    if (!body) {
        body = create();
        if (body)
            body->SetRefCount(1);
        else
            status = qzstatus::kNoMemory;
        return;
    }
    if (body->RefCount() <= 1)
        return;
    Body* clone = body->Clone();
    if (clone)
        clone->SetRefCount(1);
    else
        status = qzstatus::kNoMemory;
    body->DropRef();
    body = clone;
}

// A counted reference to an object that is destroyed with its last reference.
template <typename T> class CCountedRef {
public:
    CCountedRef() = default;
    explicit CCountedRef(T* object) : m_object(object) {
        if (m_object)
            m_object->AddRef();
    }
    CCountedRef(const CCountedRef& other) : m_status(other.m_status), m_object(other.m_object) {
        if (m_object)
            m_object->AddRef();
    }
    CCountedRef& operator=(const CCountedRef& other) {
        if (other.m_object)
            other.m_object->AddRef();
        Release();
        m_object = other.m_object;
        m_status = other.m_status;
        return *this;
    }
    virtual ~CCountedRef() { Release(); }

    void Release() {
        if (m_object && m_object->DropRef())
            delete m_object;
        m_object = nullptr;
    }
    int16_t Status() const { return m_status; }

protected:
    int16_t m_status = 0;
    T* m_object = nullptr;
};
