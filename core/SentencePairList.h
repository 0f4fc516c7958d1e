#pragma once
// The list in which a text travels through translation: pairs of texts
// (source, target) and a prefix text, shared by reference count and copied on
// write.

#include <cstdint>

#include "core/DynArray.h"
#include "core/StringDyn.h"

// A pair's token class as the splitter gave it; kNoTokenClass when the pair
// came without one and whoever reads it classifies the text itself.
inline constexpr int8_t kNoTokenClass = -1;

struct CSentencePair {
    CStringDyn source;
    CStringDyn target;
    int8_t tokenClass = kNoTokenClass;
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
    // The pair's token class; kNoTokenClass when it has none or for an
    // index out of range.
    int8_t TokenClass(int index) const;

    void Append(CStringDyn source, CStringDyn target, int8_t tokenClass = kNoTokenClass);
    // Replaces both texts of a pair below the count, and drops its token
    // class; nothing otherwise.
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
