#pragma once
// English generation: whole verb groups (auxiliaries, participles,
// do-support, negation and its contractions, person and tense) and the
// forms of other target words (plurals, possessives, comparison, pronoun
// case, ordinal numbers). Every form comes from the English inflector.

#include "langmods/LanguageModule.h"

class CEnglishModule : public CLanguageModule {
public:
    static constexpr uint8_t kNoClass = 255;

    CEnglishModule(CDictionaryBase* dictionaries, CTableLoader* loader);

    void InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& analyzer, bool selectOnly) override;
    void InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& analyzer, bool selectOnly) override;
    // Removes the first " oneself".
    bool StripReflexive(CStringDyn& text) override;
    bool IsEnglishModule() const override { return true; }

    static CStringDyn AuxiliaryVerb(int32_t modal);
    static uint8_t AuxiliaryClass(int32_t modal);
    static CStringDyn ContractNegation(const CStringDyn& text);
    // The ordinal of a number text: 1st, 2nd, 3rd, 4th, and th for numbers
    // ending in 11, 12 and 13.
    static CStringDyn Ordinal(const CStringDyn& number);

protected:
    void InflectForAgreement(CStringDyn& text, const CPlainWordHandle& word,
                             const CNodeHandle& agreement) override;
    // A German compound becomes an English one: its parts before the head,
    // then the head, apart ("Konfigurationsdatei", "configuration file").
    CStringDyn JoinCompound(const CNodeHandle& node, const CStringDyn& head) override;

private:
    static constexpr int kGroupSize = 10;
    CStringDyn NonFiniteForm(const CStringDyn& text, const CPlainWordHandle& word, uint8_t code);
    CStringDyn FiniteForm(const CStringDyn& root, const CPlainWordHandle& word, uint8_t tense,
                          uint8_t mood, uint8_t person);
    static void MakeRoom(CStringDyn (&group)[kGroupSize], uint16_t& count);
};
