#pragma once
// The list in which a text travels through translation: pairs of texts
// (source, target) and a prefix text, shared by reference count and copied on
// write.

#include <cstdint>

#include "core/DynArray.h"
#include "core/StringDyn.h"

struct CSentencePair {
    CStringDyn source;
    CStringDyn target;
};

QZ_DYN_ARRAY_CLASS(CSentencePairArray, CSentencePair);

class CSentencePairList {
public:
    CSentencePairList() = default;
    CSentencePairList(const CSentencePairList& other);
    CSentencePairList& operator=(const CSentencePairList& other);
    ~CSentencePairList();

    int Count() const;
    // Copies of the pair's texts; empty for an index out of range.
    CStringDyn Source(int index) const;
    CStringDyn Target(int index) const;
    CStringDyn Prefix() const;

    void Append(CStringDyn source, CStringDyn target);
    // Replaces both texts of a pair below the count; nothing otherwise.
    void SetPair(uint16_t index, CStringDyn source, CStringDyn target);
    void SetPrefix(CStringDyn text);

    uint16_t Status() const { return m_status; }

private:
    struct Body;
    [[nodiscard]] bool MakeUnique();
    void Release();

    uint16_t m_status = 0;
    Body* m_body = nullptr;
};
