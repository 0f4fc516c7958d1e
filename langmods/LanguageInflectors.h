#pragma once
// The inflectors of the six languages. Five inflect entirely through the
// tables and add only their form counts (and, for Spanish, the change that
// moves the written accent); the German one is the base for its own
// morphology.

#include "langmods/Inflector.h"

class CEnglishInflector : public CInflector {
public:
    using CInflector::CInflector;
    uint8_t MaskByteCount(uint8_t pofs) const override;
    uint8_t FormCount(uint8_t pofs, uint8_t maskByte) const override;
};

class CSpanishInflector : public CInflector {
public:
    using CInflector::CInflector;
    // A change text that begins with a grave accent first puts the written
    // accent on the second plain vowel from the end of the word.
    void ApplyAccentChange(CLangString& word, const CLangString& ending,
                           const CLangString& change) override;
    uint8_t MaskByteCount(uint8_t pofs) const override;
    uint8_t FormCount(uint8_t pofs, uint8_t maskByte) const override;
};

class CGermanInflector : public CInflector {
public:
    using CInflector::CInflector;
    uint8_t MaskByteCount(uint8_t pofs) const override;
    // Verbs have three non-finite forms in mask byte 1.
    uint8_t FormCount(uint8_t pofs, uint8_t maskByte) const override;
};

class CFrenchInflector : public CInflector {
public:
    using CInflector::CInflector;
    uint8_t MaskByteCount(uint8_t pofs) const override;
    uint8_t FormCount(uint8_t pofs, uint8_t maskByte) const override;
};

class CItalianInflector : public CInflector {
public:
    using CInflector::CInflector;
    uint8_t MaskByteCount(uint8_t pofs) const override;
    uint8_t FormCount(uint8_t pofs, uint8_t maskByte) const override;
};

class CPortugueseInflector : public CInflector {
public:
    using CInflector::CInflector;
    uint8_t MaskByteCount(uint8_t pofs) const override;
    uint8_t FormCount(uint8_t pofs, uint8_t maskByte) const override;
};

// A new inflector for the language (an English one with language 999 for
// any identifier outside 1000 to 1005); null when memory runs out.
CInflector* CreateInflector(CTableLoader* loader, CDictionaryBase* dictionaries, int32_t language);

// A handle over a new inflector of the language: status 3000 without one,
// else the inflector's own status (3 when its tables did not load).
CInflectorRef MakeInflectorRef(CTableLoader* loader, CDictionaryBase* dictionaries,
                               int32_t language);

// The mask-byte and form counts of a language by part of speech (0 for a
// code beyond 23 or an unknown language); the table the inflectors answer from.
uint8_t LanguageMaskByteCount(int32_t language, uint8_t pofs);
uint8_t LanguageFormCount(int32_t language, uint8_t pofs);
