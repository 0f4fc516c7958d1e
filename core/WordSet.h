#pragma once

#include <cstdint>

#include "core/StringDyn.h"
#include "core/StringHashMap.h"

// A set of words with an integer tag; read from and written as "a|b|c".
class CWordSet {
public:
    explicit CWordSet(int32_t tag);
    virtual ~CWordSet() = default;
    virtual bool Contains(const CStringDyn& word) const;

    void Add(const CStringDyn& word);
    void Remove(const CStringDyn& word);
    void Clear();
    void AddList(const CStringDyn& text);
    // Adds every word of another set, one at a time (their joined text may be
    // longer than a string can hold).
    void AddAll(const CWordSet& other);
    CStringDyn ToText() const;
    // The stored words in stored order (a removed word leaves an empty place).
    CStringArray Words() const { return m_words.Words(); }

    int32_t Tag() const { return m_tag; }
    int16_t Status() const { return m_status; }

    // The empty set (tag 999) answered where no dictionary set has words of
    // its own; each thread has its own.
    static CWordSet& Global();

private:
    int16_t m_status = 0;
    int32_t m_tag;
    CStringHashRef m_words;
};
