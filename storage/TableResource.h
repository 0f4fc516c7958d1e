#pragma once
// Named resources of a table ("version", "desc" and the like): what the
// owner expects when it opens a table, what it writes when it creates one,
// and afterwards the values stored in the file.

#include <cstdint>
#include <vector>

#include "core/StringDyn.h"

struct TTableResource {
    int32_t type = 0; // the owners use 66000 to 66003
    CStringDyn name;
    CStringDyn value;
    uint8_t required = 0;

    TTableResource() = default;
    TTableResource(int32_t type, const CStringDyn& name, const CStringDyn& value, uint8_t required)
        : type(type), name(name), value(value), required(required) {}
};

// A growable list of resource descriptors: it grows to the needed size plus
// 5; when memory runs out its status (and the outside status word, when
// given) becomes 3000 and the items are dropped; an index out of range reads
// a static empty descriptor.
class CTableResourceArray {
public:
    explicit CTableResourceArray(int16_t* outsideStatus = nullptr)
        : outsideStatus_(outsideStatus) {}
    CTableResourceArray(const CTableResourceArray& other);
    CTableResourceArray& operator=(const CTableResourceArray& other);

    // Drops the items and copies every item of the other list, with its status.
    void Assign(const CTableResourceArray& other);
    void Add(const TTableResource& item);
    // Stores a copy at the index, raising the count to index + 1 when needed.
    void SetAt(int index, const TTableResource& item);
    const TTableResource& GetAt(int index) const;
    // Room for n items.
    bool Reserve(int n);
    void RemoveAll();

    int Count() const { return static_cast<int>(items_.size()); }
    int Capacity() const { return static_cast<int>(items_.capacity()); }
    int16_t Status() const { return status_; }
    void SetStatus(int16_t status) { status_ = status; }

private:
    void OutOfMemory();

    int16_t status_ = 0;
    std::vector<TTableResource> items_;
    int16_t* outsideStatus_ = nullptr;
};

// The static empty descriptor and the static empty list (for the tables
// that carry no resources).
const TTableResource& EmptyTableResource();
const CTableResourceArray& EmptyTableResources();
