#pragma once
// Italian generation: the progressive with "stare", "essere" or "avere" in
// compound tenses, participle agreement, clitic clusters before the verb or
// joined to it (glielo, dammi, farlo), "loro" after the verb, the reflexive
// passive "si" and the negation "non".

#include "langmods/RomanceModule.h"

class CItalianModule : public CRomanceModule {
public:
    CItalianModule(CDictionaryBase* dictionaries, CTableLoader* loader);

    static const std::vector<TPronounRow>& PronounRows();
    static const std::vector<TFormKeyRow>& FormKeyRows();

    // lavarsi becomes lavare.
    bool StripReflexive(CStringDyn& text) override;
    // The verb form with the clitic cluster of the indirect and direct
    // object joined to its end; with the drop flag an infinitive loses its
    // final vowel first.
    static CStringDyn AttachEnclitics(const CStringDyn& verb, const CStringDyn& indirect,
                                      const CStringDyn& direct, bool drop);

protected:
    const std::vector<TAuxiliaryRow>& Auxiliaries() const override;
    const std::vector<TPronounRow>& Pronouns() const override { return PronounRows(); }
    const std::vector<TFormKeyRow>& FormKeys() const override { return FormKeyRows(); }
    bool PronounsByRegister() const override { return true; }
    void AuxiliarySteps(TVerbGroup& group) override;
    void CliticSteps(TVerbGroup& group) override;
};
