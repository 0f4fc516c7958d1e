#pragma once
// The growable arrays: a status word, an item block, a count and a capacity.
// Small ones grow to the needed size plus 5 and full ones double, answer a
// static empty item for an index out of range, and when memory runs out set
// status qzstatus::kNoMemory (also in an outside status word, when the owner
// gave one) and drop their items.
//
// CDynArray<T> is the common pattern; each array of the system is a class of
// its own deriving from it (CStringArray, CShortArray, ...), so that it can be
// declared ahead and extended.

#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#include "core/AllocFault.h"
#include "core/Status.h"
#include "core/StringDyn.h"

template <typename T> class CDynArray {
public:
    CDynArray() = default;
    explicit CDynArray(uint16_t* outsideStatus) : m_outsideStatus(outsideStatus) {}
    // Takes the source's outside status word, then copies as operator=.
    CDynArray(const CDynArray& other) : m_outsideStatus(other.m_outsideStatus) { *this = other; }
    CDynArray(CDynArray&& other) noexcept
        : m_status(other.m_status), m_items(other.m_items), m_count(other.m_count),
          m_capacity(other.m_capacity), m_outsideStatus(other.m_outsideStatus) {
        other.m_items = nullptr;
        other.m_count = other.m_capacity = 0;
    }
    ~CDynArray() { RemoveAll(); }

    // Copies every item and the other's status; the outside status word stays.
    CDynArray& operator=(const CDynArray& other) {
        if (this == &other)
            return *this;
        RemoveAll();
        if (other.m_count == 0) {
            m_status = other.m_status;
            return *this;
        }
        if (Reserve(other.m_count)) {
            for (uint32_t i = 0; i < other.m_count; ++i)
                m_items[i] = other.m_items[i];
            m_count = other.m_count;
            m_status = other.m_status;
        }
        return *this;
    }
    CDynArray& operator=(CDynArray&& other) noexcept {
        if (this != &other) {
            RemoveAll();
            m_status = other.m_status;
            std::swap(m_items, other.m_items);
            std::swap(m_count, other.m_count);
            std::swap(m_capacity, other.m_capacity);
        }
        return *this;
    }

    // Destroys the items and frees the block; the status stays.
    void RemoveAll() {
        delete[] m_items;
        m_items = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    // True when the array can hold an item at index n.
    [[nodiscard]] bool Reserve(uint32_t n) {
        if (m_items && n < m_capacity)
            return true;
        if (m_status != 0)
            return false; // an array that ran out of memory grows no more
        const uint64_t wanted = uint64_t(n) + 5;
        T* fresh = wanted <= std::numeric_limits<uint32_t>::max() ? Allocate(wanted) : nullptr;
        if (!fresh) {
            SetOutOfMemory();
            return false;
        }
        for (uint32_t i = 0; i < m_count; ++i)
            fresh[i] = std::move(m_items[i]);
        delete[] m_items;
        m_items = fresh;
        m_capacity = static_cast<uint32_t>(wanted);
        return true;
    }

    // Adds at the end. Below five items the block grows to the needed size
    // plus 5; a full block of more grows to twice the count, so that filling
    // an array item by item takes linear time.
    void Add(const T& item) { AddGrowing(item); }

    // The same as Add (the name older callers use).
    void AddGrowing(const T& item) {
        uint32_t n = m_count + 1;
        if (!(m_items && n < m_capacity) && m_count >= 5)
            n = m_count <= std::numeric_limits<uint32_t>::max() / 2 ? 2 * m_count : n;
        if (!Reserve(n))
            return;
        m_items[m_count++] = item;
    }

    // Moves items i and above up by one; i must not exceed the count.
    void InsertAt(uint32_t i, const T& item) {
        if (i > m_count)
            i = m_count;
        T copy(item); // the item may live in this array
        if (!Reserve(m_count + 1))
            return;
        for (uint32_t k = m_count; k > i; --k)
            m_items[k] = std::move(m_items[k - 1]);
        m_items[i] = std::move(copy);
        ++m_count;
    }

    // Stores at i; the count grows to i + 1 when i is not below it (items
    // skipped over stay empty).
    void SetAt(uint32_t i, const T& item) {
        T copy(item);
        if (!Reserve(i))
            return;
        m_items[i] = std::move(copy);
        if (i >= m_count)
            m_count = i + 1;
    }

    // Moves the later items down; an index at or beyond the count removes the
    // last item.
    void RemoveAt(uint32_t i) {
        if (m_count == 0)
            return;
        if (i >= m_count)
            i = m_count - 1;
        for (uint32_t k = i; k + 1 < m_count; ++k)
            m_items[k] = std::move(m_items[k + 1]);
        --m_count;
        m_items[m_count] = T();
    }

    // Item i, or the static empty item when i is not below the count.
    const T& GetAt(uint32_t i) const { return i < m_count ? m_items[i] : EmptyItem(); }
    T& GetAt(uint32_t i) { return i < m_count ? m_items[i] : EmptyItem(); }

    uint32_t GetCount() const { return m_count; }
    uint32_t Count() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }
    uint16_t GetStatus() const { return m_status; }
    void SetStatus(uint16_t status) { m_status = status; }
    uint16_t* OutsideStatus() const { return m_outsideStatus; }
    void SetOutsideStatus(uint16_t* outsideStatus) { m_outsideStatus = outsideStatus; }

    // The static empty item of the class, one per thread: engines translate
    // on several threads at once, and a caller may write through the item.
    // It is made empty again each time it is answered, so that whatever a
    // caller wrote through it reaches no later caller.
    static T& EmptyItem() {
        static thread_local T empty{};
        empty = T();
        return empty;
    }

    // Makes the array exactly n items long (count = capacity = n, no block for
    // 0), keeping the first items; status kNoMemory when the memory is missing.
    void SetSize(uint32_t n) {
        if (n == 0) {
            RemoveAll();
            return;
        }
        T* fresh = Allocate(n);
        if (!fresh) {
            SetOutOfMemory();
            return;
        }
        for (uint32_t i = 0; i < m_count && i < n; ++i)
            fresh[i] = std::move(m_items[i]);
        delete[] m_items;
        m_items = fresh;
        m_count = m_capacity = n;
    }

protected:
    // A block of n default items, or null when memory runs out.
    static T* Allocate(uint64_t n) {
        if (qzfault::AllocationFails()) return nullptr;
        try {
            return new T[n]();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    void SetOutOfMemory() {
        m_status = qzstatus::kNoMemory;
        if (m_outsideStatus)
            *m_outsideStatus = qzstatus::kNoMemory;
        RemoveAll();
    }

    uint16_t m_status = 0;
    T* m_items = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    uint16_t* m_outsideStatus = nullptr;
};

// A member of the family: a class of its own over CDynArray<T>.
#define QZ_DYN_ARRAY_CLASS(Name, Item)                                                             \
    class Name : public CDynArray<Item> {                                                          \
    public:                                                                                        \
        using CDynArray<Item>::CDynArray;                                                          \
        using CDynArray<Item>::operator=;                                                          \
    }

// Indexes; 0xFFFF means none.
QZ_DYN_ARRAY_CLASS(CShortArray, uint16_t);
// Signed 16-bit scores.
QZ_DYN_ARRAY_CLASS(CInt16Array, int16_t);
QZ_DYN_ARRAY_CLASS(CLongArray, int32_t);
QZ_DYN_ARRAY_CLASS(CIntArray, int32_t);
QZ_DYN_ARRAY_CLASS(CStringArray, CStringDyn);

struct TIntPair {
    int32_t first = 0;
    int32_t second = 0;
};
QZ_DYN_ARRAY_CLASS(CIntPairArray, TIntPair);

// An order number, two tags and a text.
struct TTaggedText {
    uint16_t order = 0;
    uint8_t tag1 = 0;
    uint8_t tag2 = 0;
    CStringDyn text;
};

class CTaggedTextArray : public CDynArray<TTaggedText> {
public:
    using CDynArray<TTaggedText>::CDynArray;
    using CDynArray<TTaggedText>::operator=;
    // A new array with this array's items followed by the other's.
    CTaggedTextArray Concat(const CTaggedTextArray& other) const {
        CTaggedTextArray result(*this);
        for (uint32_t i = 0; i < other.GetCount(); ++i)
            result.Add(other.GetAt(i));
        return result;
    }
};

// An order number, two tags and two texts.
struct TTaggedTextPair {
    uint16_t order = 0;
    uint8_t tag1 = 0;
    uint8_t tag2 = 0;
    CStringDyn first;
    CStringDyn second;
};
QZ_DYN_ARRAY_CLASS(CTaggedTextPairArray, TTaggedTextPair);

// A light list of strings without status, optionally without duplicates.
class CStringList {
public:
    explicit CStringList(bool noDuplicates = false) : m_noDuplicates(noDuplicates) {}
    CStringList(const CStringList& other);
    CStringList& operator=(const CStringList& other);
    ~CStringList() { RemoveAll(); }

    void RemoveAll();
    void Reserve(uint16_t n);
    // Appends a copy; with the no-duplicates flag an equal string is not added.
    void Add(const CStringDyn& s);
    // An item compares equal to s (mode 0).
    bool Contains(const CStringDyn& s) const;
    uint16_t Count() const { return m_count; }
    // A copy of item i, or an empty string out of range.
    CStringDyn GetAt(uint16_t i) const { return i < m_count ? m_items[i] : CStringDyn(); }

private:
    CStringDyn* m_items = nullptr;
    uint16_t m_count = 0;
    uint16_t m_capacity = 0;
    bool m_noDuplicates = false;
};
