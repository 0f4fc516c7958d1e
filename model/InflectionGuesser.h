#pragma once

#include <cstdint>

#include "model/InflectorRef.h"

class CLexEntryHandle;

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

    // Fills the missing genders and inflection classes of the entry's words
    // (words with a note are left alone); answers true.
    bool FillSenseDefaults(CLexEntryHandle& entry) const;
    // The class the first fitting guess record gives the word; 255 when none fits.
    uint8_t GuessClass(const CStringDyn& word, uint8_t pofs, uint32_t features) const;
    // The gender the noun's ending suggests, added to the features of the
    // entry's word i: feminine (4096) or masculine (2048).
    void GuessGender(CLexEntryHandle& entry, uint8_t i, int32_t language) const;
    // Pattern "!text" (exactly), "-mask" or "=mask" ("@c" consonant, "@v"
    // vowel, "@l" any letter) against the final characters.
    static bool MatchRulePattern(const CStringDyn& tail, const CStringDyn& pattern);
    // Whether the whole word has one of the consonant-vowel shapes of the
    // inflector's language.
    bool MatchesShape(const CStringDyn& word) const;
    // Whether the word has one of the features that the condition letters
    // before ":" in the rule text name.
    static bool FeaturesFit(uint8_t pofs, uint32_t features, const CStringDyn& text);
    uint16_t VowelGroupCount(const CStringDyn& text) const;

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
