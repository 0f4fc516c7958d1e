#pragma once
// The German language module: the verb group of a verb node (finite verb,
// the auxiliaries "haben", "sein" and "werden", modal verbs, participles,
// the separable prefix, "zu" and "nicht") handed back by verb order in the
// node's auxiliary attributes, the declined forms of nouns, adjectives,
// articles and pronouns by case, gender, number and strength, and the
// German form table and labels of the dictionary tools.

#include <array>
#include <cstdint>

#include "langmods/LanguageModule.h"

class CGermanModule : public CLanguageModule {
public:
    static constexpr uint8_t kNoClass = 255;

    CGermanModule(CDictionaryBase* dictionaries, CTableLoader* loader);

    void InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& analyzer, bool selectOnly) override;
    void InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& analyzer, bool selectOnly) override;
    // Removes a leading "sich ".
    bool StripReflexive(CStringDyn& text) override;
    bool SetMorphForm(CLexEntryHandle& entry, uint8_t pofs, uint8_t key) override;
    CStringDyn& FormGroupLabel(CStringDyn& text, uint8_t group, uint16_t index) override;
    CStringDyn& FormLabel(CStringDyn& text, uint8_t group, uint8_t flag, uint8_t kind) override;
    bool HasMorphForm(const CLexEntryHandle& entry, uint8_t pofs, uint8_t key) override;

    // The infinitive and inflection class of the verb that expresses a
    // Modal value; empty and kNoClass for a value without one.
    static CStringDyn AuxiliaryVerb(int32_t modal);
    static uint8_t AuxiliaryClass(int32_t modal);
    // The finite form by tense code, mood code (1 indicative, 2 subjunctive,
    // 3 imperative, 4 negative imperative) and person code 1 to 6, with a
    // separable prefix behind a blank; empty for a word without class.
    CStringDyn FiniteForm(const CStringDyn& root, const CPlainWordHandle& word, uint8_t tense,
                          uint8_t mood, uint8_t person) const;
    // The present participle (tense code 29) or past participle, whole.
    CStringDyn NonFiniteForm(const CStringDyn& root, const CPlainWordHandle& word,
                             uint8_t tense) const;

    // The texts of a verb group: place 1 the current verb, places 2 to
    // count the rest, nearest to the finite verb first; place 0 unused.
    using TParts = std::array<CStringDyn, 9>;
    // Moves places 2 to 7 one place up and counts one more place.
    static void MakeRoom(TParts& parts, uint16_t& count);

protected:
    void InflectForAgreement(CStringDyn& text, const CPlainWordHandle& word,
                             const CNodeHandle& agreement) override;

private:
    // The word node of the InflectWord call under way: words marked to agree
    // with its root take its case, strength and degree.
    CNodeHandle m_wordNode;
};
