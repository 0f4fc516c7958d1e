#pragma once

#include <cstdint>

#include "model/InflectorRef.h"

// The part of the word analyser that guesses missing genders and inflection
// classes from a word's spelling, by the guess records of its language's
// inflector.
class CInflectionGuesser {
public:
    CInflectionGuesser() = default;

    // Shares the given inflector (releasing the one held) and points the
    // records at its guess records (none and 0 without an inflector).
    void SetInflector(CInflectorRef inflector);
    // Releases the inflector.
    void ReleaseInflector();

    const CInflectorRef& Inflector() const { return m_inflector; }
    const uint8_t* Records() const { return m_records; }
    uint16_t RecordCount() const { return m_recordCount; }
    int16_t Value() const { return m_value; }

private:
    int16_t m_value = 0;
    CInflectorRef m_inflector;
    const uint8_t* m_records = nullptr;
    uint16_t m_recordCount = 0;
};
