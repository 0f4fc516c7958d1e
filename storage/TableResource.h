#pragma once
// Named resources of a table ("version", "desc" and the like): what the
// owner expects when it opens a table, what it writes when it creates one,
// and afterwards the values stored in the file.

#include <cstdint>

#include "core/DynArray.h"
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

// The resource descriptors of a table: a growable array of the CDynArray
// family (an index out of range reads the static empty descriptor).
class CTableResourceArray : public CDynArray<TTableResource> {
public:
    using CDynArray<TTableResource>::CDynArray;
    using CDynArray<TTableResource>::operator=;
    // Drops the items and copies every item of the other list, with its status.
    void Assign(const CTableResourceArray& other) { *this = other; }
};

// The static empty descriptor and the static empty list (for the tables
// that carry no resources).
const TTableResource& EmptyTableResource();
const CTableResourceArray& EmptyTableResources();
