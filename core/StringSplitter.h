#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// Returns the n-th run of characters that are not delimiters.
class CFieldSplitter {
public:
    void Set(const CStringDyn& text, const CStringDyn& delimiters);
    CStringDyn Field(uint16_t n) const;

private:
    bool IsDelimiter(uint8_t c) const;

    CStringDyn m_text;
    CStringDyn m_delimiters;
};

// Cuts a text into the tokens between delimiters, one after another; two
// delimiters in a row give an empty token.
class CStringSplitter {
public:
    void Set(const CStringDyn& text, const CStringDyn& delimiters);
    bool Next(CStringDyn& token);
    char DelimiterAt() const;

private:
    bool IsDelimiter(uint8_t c) const;

    CStringDyn m_text;
    CStringDyn m_delimiters;
    // The position is kept in 16 bits so that texts of any length split to the end.
    uint16_t m_position = 0;
};
