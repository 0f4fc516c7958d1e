#pragma once
// Spanish generation: "estar", "ser", "haber", "ir a" and the modal verbs
// stacked in their order, "deber de", "se" for "le"/"les" before
// "lo"/"la", clitics joined to infinitives, gerunds and affirmative
// imperatives with the written accent this needs (cómpralo, dámelo), the
// reflexive passive "se" and the negation "no".

#include "langmods/RomanceModule.h"

class CSpanishModule : public CRomanceModule {
public:
    CSpanishModule(CDictionaryBase* dictionaries, CTableLoader* loader);

    static const std::vector<TPronounRow>& PronounRows();
    static const std::vector<TFormKeyRow>& FormKeyRows();

    // lavarse becomes lavar.
    bool StripReflexive(CStringDyn& text) override;
    // The affirmative imperative with its clitics joined: the accent goes on
    // the second vowel from the end (cómpralo), or on the only vowel of a
    // word that takes two clitics (dámelo).
    static CStringDyn JoinToImperative(const CStringDyn& verb, const CStringDyn& indirect,
                                       const CStringDyn& direct);

protected:
    const std::vector<TAuxiliaryRow>& Auxiliaries() const override;
    const std::vector<TPronounRow>& Pronouns() const override { return PronounRows(); }
    const std::vector<TFormKeyRow>& FormKeys() const override { return FormKeyRows(); }
    bool GoingToIsFuture() const override { return false; }
    bool AgreesWithObject() const override { return false; }
    void AuxiliarySteps(TVerbGroup& group) override;
    void CliticSteps(TVerbGroup& group) override;
};
