#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// A string that knows the language of its text, so that reducing it to base
// letters follows that language (German umlauts become two letters).
class CLangString : public CStringDyn {
public:
    static constexpr int32_t kGerman = 1002;

    CLangString() = default;
    CLangString(const CStringDyn& text, int32_t language) : CStringDyn(text), m_language(language) {}
    CLangString(const char* text, int32_t language) : CStringDyn(text), m_language(language) {}
    CLangString(const CLangString&) = default;
    CLangString& operator=(const CLangString&) = default;
    ~CLangString() override = default;

    int32_t Language() const { return m_language; }
    void SetLanguage(int32_t language) { m_language = language; }

    CLangString Mid(uint16_t start, uint16_t count = 0xFFFF) const;
    void StripAccents() override;

private:
    int32_t m_language = 0;
};

// a's text followed by b's, in a's language.
CLangString operator+(const CLangString& a, const CLangString& b);
