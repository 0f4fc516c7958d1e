#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Status.h"
#include "core/StringDyn.h"
#include "model/NodePath.h"

// A rule's reference to a node and to a word or unit inside it: a path from
// the current node plus selectors. A default reference addresses the current
// node itself, source side.
class CNodeRef {
public:
    enum : uint16_t { kSelectNone = 0, kSelectPrimary = 1, kSelectReferents = 2 };
    enum : int16_t { kFirst = -1, kLast = -2, kTransOfPofS = -3 };
    // Tags of the stored byte form.
    enum : uint8_t {
        kTagStart = 0x10,
        kTagStep = 0x80,
        kTagSelector = 0x81,
        kTagSide = 0x82,
        kTagPair = 0x83,
        kTagTrans = 0x84,
        kTagPofS = 0x85,
        kTagEnd = 0x86,
    };
    // Status of a reference read from a damaged byte record.

    CNodeRef() = default;

    bool operator==(const CNodeRef& other) const;
    bool operator!=(const CNodeRef& other) const { return !(*this == other); }

    // The reference as rule text, e.g. CurNode.2.Primary.Trans[First].Target.
    CStringDyn ToText() const;

    // The stored byte form: 0x10, the tagged fields, 0x86. A reference in
    // error writes nothing.
    std::vector<uint8_t> ToBytes() const;
    // Reads a stored byte form; a record that does not start with 0x10 gives
    // a default reference with status qzstatus::kDamaged and the answer false.
    bool FromBytes(const uint8_t* data, size_t size);

    // The same reference without its path, as a node that has resolved the
    // path hands it on.
    CNodeRef WithoutPath() const;

    int16_t status = 0;
    CNodePath path;
    uint16_t selector = 0;
    int16_t side = 0;
    int16_t pair = 0;
    int16_t trans = 0;
    uint8_t partOfSpeech = 0;
};
