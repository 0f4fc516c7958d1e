#pragma once
// French generation: "être" or "avoir" in compound tenses, clitic pronouns
// before the verb or hyphenated after an affirmative imperative, the
// negation "ne" ... pas, elision before a vowel, the mute-h marker and the
// endings of ordinal numbers.

#include "langmods/RomanceModule.h"

class CFrenchModule : public CRomanceModule {
public:
    // The character put before a word that begins with a mute h.
    static constexpr char kMuteHMarker = '`';

    CFrenchModule(CDictionaryBase* dictionaries, CTableLoader* loader);

    static const std::vector<TPronounRow>& PronounRows();
    static const std::vector<TFormKeyRow>& FormKeyRows();
    // The elision patterns: a word, a blank and the folded first letter of
    // the next word (entry 0 is empty).
    static const std::vector<CStringDyn>& ElisionPatterns();

    void InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& analyzer, bool selectOnly) override;
    // Removes a leading "se ".
    bool StripReflexive(CStringDyn& text) override;
    // "le a" becomes "l'a", "se en" becomes "s'en": each pattern once, at
    // its first place, and only where it begins a word.
    static void Elide(CStringDyn& text);
    // Puts the mute-h marker before a text beginning with "h" unless the
    // node's word is marked for an aspirated h.
    static void MarkMuteH(CStringDyn& text, const CNodeHandle& node);
    // The ordinal of a number text: 1er or 1ère, otherwise the number and "e".
    static CStringDyn Ordinal(const CStringDyn& number, bool feminine);

protected:
    const std::vector<TAuxiliaryRow>& Auxiliaries() const override;
    const std::vector<TPronounRow>& Pronouns() const override { return PronounRows(); }
    const std::vector<TFormKeyRow>& FormKeys() const override { return FormKeyRows(); }
    void AuxiliarySteps(TVerbGroup& group) override;
    void CliticSteps(TVerbGroup& group) override;
    void FinishTexts(CStringDyn& aux, CStringDyn& target) override;
    // A German compound becomes the head and its other parts after it,
    // the nearest first, each joined by "de" ("Konfigurationsdatei",
    // "fichier de configuration"); a name follows without it ("Debian-
    // System", "syst\xE8me Debian").
    CStringDyn JoinCompound(const CNodeHandle& node, const CStringDyn& head) override;
};
