#pragma once
// Portuguese generation: verb groups with ser, estar, ter or haver, ir a
// and the modal verbs (ter que), participle agreement, object pronouns
// before the last verb word (se o for lhe o), the "se" passive and "não";
// other words in their gender and number forms, pronoun case and the
// ordinal indicators.

#include "langmods/RomanceModule.h"

class CPortugueseModule : public CRomanceModule {
public:
    CPortugueseModule(CDictionaryBase* dictionaries, CTableLoader* loader);

    static const std::vector<TPronounRow>& PronounRows();
    static const std::vector<TFormKeyRow>& FormKeyRows();

    // lavar-se becomes lavar.
    bool StripReflexive(CStringDyn& text) override;

protected:
    const std::vector<TAuxiliaryRow>& Auxiliaries() const override;
    const std::vector<TPronounRow>& Pronouns() const override { return PronounRows(); }
    const std::vector<TFormKeyRow>& FormKeys() const override { return FormKeyRows(); }
    bool GoingToIsFuture() const override { return false; }
    bool AgreesWithObject() const override { return false; }
    uint8_t VerbTenseCode(int32_t tense) const override;
    void AuxiliarySteps(TVerbGroup& group) override;
    void CliticSteps(TVerbGroup& group) override;
    uint8_t AgreementBit(const CPlainWordHandle& word, const CNodeHandle& agreement) const override;
};
