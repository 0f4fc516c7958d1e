#pragma once
// The inflectors of the six languages. Five inflect entirely through the
// tables and add only their form counts (and, for Spanish, the change that
// moves the written accent); the German one is the base for its own
// morphology.

#include <string>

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

// Also the inflector of unknown languages (LangNone), with the English counts.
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

// German morphology on top of the tables: the ge- prefix of past
// participles, separable verb prefixes (handed back to the caller apart from
// the finite forms), stem-vowel umlauts, and the markers "G" (ge- prefix),
// '"' (umlaut) and "A" (adjective ending) in the change texts. Verbs have
// three non-finite forms in mask byte 1.
class CGermanInflector : public CCountedInflector<CInflector::kGerman> {
public:
    // Lexical features of verbs that the German forms depend on.
    static constexpr uint32_t kSeparable = 64;
    static constexpr uint32_t kSupressGE = 256;
    static constexpr uint32_t kForceGE = 512;

    CGermanInflector(CTableLoader* loader, CDictionaryBase* dictionaries, int32_t language);

    CLangString ApplyChange(const CLangString& word, const CLangString& ending,
                            const CLangString& change) override;
    void GenerateForm(CStringDyn& form, const CWordHandle& word, uint8_t maskByte,
                      uint8_t formBit, bool& found, CStringDyn& extra) override;
    uint16_t FindEnding(const TChangeRule& rule, const CStringDyn& word, bool firstHalf) override;
    bool UndoChange(CStringDyn& word, const CStringDyn& form, const TChangeRule& rule) override;
    bool RecordFits(uint16_t ruleNumber, const CStringDyn& word, const TChangeRule& rule) override;
    bool SetEntryMasks(CLexEntryHandle& entry, uint16_t index) override;
    // Adjective senses for a declined participle (lachende, gebrochenen)
    // that the dictionary holds only as a form of its verb.
    [[nodiscard]] bool AddDerivedSenses(CStringDyn& word, CLexEntryHandle& entry,
                                        bool& answer) override;
    uint16_t CountVowelGroups(const CStringDyn& text) const override;

protected:
    bool FormGives(const CStringDyn& text, const CStringDyn& form,
                   const CStringDyn& extra) const override;
    // Adjective endings and the ge- of participles come off before a rule
    // is undone.
    bool PrepareRuleUndo(const TChangeRule& rule, std::string& word, std::string& ruleText,
                         bool& prefixRemoved) override;
    bool PreparesRuleUndo() const override { return true; }

public:
    // Whether the past participle of the verb (its base text and the stem
    // without a separable prefix) takes ge-.
    bool NeedsGePrefix(const CStringDyn& base, const CStringDyn& stem) const;
    // Umlauts the first umlautable vowel among the last n characters (the
    // whole word when n is outside the word); when n is 0, the vowel of the
    // last stressed syllable (Umstand, Umst\xE4nde), if it takes one.
    static void ApplyUmlaut(CStringDyn& word, int32_t n);
    // Position of the vowel that an umlaut changes in the word's last
    // stressed syllable, npos when that syllable takes none (Tier, Schein).
    static std::size_t StressedVowel(const std::string& word);
    // Position of the last umlauted vowel, kNone when there is none.
    static uint16_t LastUmlautPosition(const CStringDyn& word);
    // Position of the vowel of the last umlaut a folded key writes as two
    // letters ("A" of "AE"), kNone when there is none.
    static uint16_t LastFoldedUmlaut(const CStringDyn& word);
    static char PlainVowel(char c);
    // The longest separable prefix the word begins with; empty when none.
    CLangString GuessSeparablePrefix(const CStringDyn& word) const;

    // The adjective ending masks: -e, -er, -em, -en, -es.
    const CMorphMask& EndingMask(int n) const { return m_endingMasks[n]; }

private:
    CMorphMask m_endingMasks[5];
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

// A new inflector for the language (an English one with language LangNone for
// any identifier outside 1000 to 1005); null when memory runs out.
CInflector* CreateInflector(CTableLoader* loader, CDictionaryBase* dictionaries, int32_t language);

// A handle over a new inflector of the language: status kNoMemory without one,
// else the inflector's own status (3 when its tables did not load).
CInflectorRef MakeInflectorRef(CTableLoader* loader, CDictionaryBase* dictionaries,
                               int32_t language);
