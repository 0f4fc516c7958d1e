#pragma once
// The inflectors of the six languages. Five inflect entirely through the
// tables and add only their form counts (and, for Spanish, the change that
// moves the written accent); the German one is the base for its own
// morphology.

#include "langmods/Inflector.h"

// The mask-byte and form counts of a language by part of speech (and, for
// German verbs, mask byte); 0 for a code beyond 23 or an unknown language.
// The table every inflector answers from.
uint8_t LanguageMaskByteCount(int32_t language, uint8_t pofs);
uint8_t LanguageFormCount(int32_t language, uint8_t pofs, uint8_t maskByte);

// An inflector that answers the form counts of one language.
template <int32_t kCountLanguage> class CCountedInflector : public CInflector {
public:
    using CInflector::CInflector;
    uint8_t MaskByteCount(uint8_t pofs) const override {
        return LanguageMaskByteCount(kCountLanguage, pofs);
    }
    uint8_t FormCount(uint8_t pofs, uint8_t maskByte) const override {
        return LanguageFormCount(kCountLanguage, pofs, maskByte);
    }
};

// Also the inflector of unknown languages (999), with the English counts.
class CEnglishInflector : public CCountedInflector<CInflector::kEnglish> {
public:
    using CCountedInflector::CCountedInflector;
};

class CSpanishInflector : public CCountedInflector<CInflector::kSpanish> {
public:
    using CCountedInflector::CCountedInflector;
    // A change text that begins with a grave accent first puts the written
    // accent on the second plain vowel from the end of the word.
    void ApplyAccentChange(CLangString& word, const CLangString& ending,
                           const CLangString& change) override;
};

// Verbs have three non-finite forms in mask byte 1.
class CGermanInflector : public CCountedInflector<CInflector::kGerman> {
public:
    using CCountedInflector::CCountedInflector;
};

class CFrenchInflector : public CCountedInflector<CInflector::kFrench> {
public:
    using CCountedInflector::CCountedInflector;
};

class CItalianInflector : public CCountedInflector<CInflector::kItalian> {
public:
    using CCountedInflector::CCountedInflector;
};

// A change that moves the written accent has no effect, as in the base.
class CPortugueseInflector : public CCountedInflector<CInflector::kPortuguese> {
public:
    using CCountedInflector::CCountedInflector;
};

// A new inflector for the language (an English one with language 999 for
// any identifier outside 1000 to 1005); null when memory runs out.
CInflector* CreateInflector(CTableLoader* loader, CDictionaryBase* dictionaries, int32_t language);

// A handle over a new inflector of the language: status 3000 without one,
// else the inflector's own status (3 when its tables did not load).
CInflectorRef MakeInflectorRef(CTableLoader* loader, CDictionaryBase* dictionaries,
                               int32_t language);
