#pragma once
// The shared generation frame of the Romance target languages (Spanish,
// French, Italian, Portuguese): verb groups built through auxiliary and
// clitic steps that each language fills in, object pronouns from the
// language's pronoun table, form-key tests on dictionary words, and the
// agreement forms of non-verb words.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "langmods/GenerationVocabulary.h"
#include "langmods/LanguageModule.h"

// One row of a pronoun table.
struct TPronounRow {
    TPronounRow(uint8_t addressee, uint8_t reg, uint8_t gender, uint8_t person, const char* english,
                const char* subject, const char* direct, const char* indirect,
                const char* reflexive, const char* prepositional);
    uint8_t addressee = 0; // 0 not a form of address, 1 to one person, 2 to several
    uint8_t reg = 0;       // 1 formal, 2 familiar, 3 either
    uint8_t gender = 0;    // 0 either, 2 feminine
    uint8_t person = 0;    // 1 to 6
    CStringDyn english;
    CStringDyn subject;
    CStringDyn direct;
    CStringDyn indirect;
    CStringDyn reflexive;
    CStringDyn prepositional;
};

// One row of an auxiliary table: the verb that expresses a Modal value and
// the inflection class it is conjugated by.
struct TAuxiliaryRow {
    int32_t modal;
    const char* verb;
    uint8_t inflectionClass;
};

// The pronoun and form-key tables of a Romance language (empty for others).
const std::vector<TPronounRow>& PronounTable(int32_t language);
const std::vector<TFormKeyRow>& FormKeyTable(int32_t language);
// The form-key rows of a Romance language, ended by a row of part of
// speech 0: French and Italian share theirs, Spanish has one row more for
// mask byte 10, Portuguese its mask bytes 10 to 12.
std::vector<TFormKeyRow> BuildFormKeys(int32_t language);

class CRomanceModule : public CLanguageModule {
public:
    static constexpr uint8_t kNoClass = 255;

    CRomanceModule(CDictionaryBase* dictionaries, CTableLoader* loader, int32_t language,
                   uint16_t partsSize);

    void InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& analyzer, bool selectOnly) override;
    void InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& analyzer, bool selectOnly) override;
    bool TestVerbForms(const CLexEntryHandle& entry) override;
    bool SetMorphForm(CLexEntryHandle& entry, uint8_t pofs, uint8_t key) override;
    CStringDyn& FormGroupLabel(CStringDyn& text, uint8_t group, uint16_t index) override;
    bool HasMorphForm(const CLexEntryHandle& entry, uint8_t pofs, uint8_t key) override;

    CStringDyn AuxiliaryVerb(int32_t modal) const;
    uint8_t AuxiliaryClass(int32_t modal) const;
    // The text of a pronoun node in its case; empty without a node or row.
    CStringDyn PronounForm(const CNodeHandle& node) const;
    CStringDyn FiniteForm(const CStringDyn& root, const CPlainWordHandle& word, uint8_t tense,
                          uint8_t mood, uint8_t person, bool agree, uint8_t gender,
                          uint8_t number) const;
    CStringDyn NonFiniteForm(const CStringDyn& root, const CPlainWordHandle& word, uint8_t tense,
                             bool agree, uint8_t gender, uint8_t number) const;

protected:
    // The language's tables.
    virtual const std::vector<TAuxiliaryRow>& Auxiliaries() const = 0;
    virtual const std::vector<TPronounRow>& Pronouns() const = 0;
    virtual const std::vector<TFormKeyRow>& FormKeys() const = 0;
    // Pronoun rows chosen by register too (AddressFamiliar), and any case
    // other than the object cases giving the subject form.
    virtual bool PronounsByRegister() const { return false; }
    // Modal_GoingTo read as the future tense.
    virtual bool GoingToIsFuture() const { return true; }
    // Participles agree with the direct-object pronoun as well as the
    // subject; otherwise only with the subject, and a neuter subject has
    // the gender code 3.
    virtual bool AgreesWithObject() const { return true; }
    // The tense code of a Tense value.
    virtual uint8_t VerbTenseCode(int32_t tense) const;

    // What the steps of a verb group share.
    struct TVerbGroup {
        std::vector<CStringDyn> parts; // place 0 unused
        uint16_t count = 1;
        CPlainWordHandle word;         // the working word
        CLiteralWordHandle lexWord;    // the module's copy of the node's word
        CNodeHandle node;
        CNodeHandle root;
        CNodeHandle subject;
        CNodeHandle directObject;
        CNodeHandle indirectObject;
        uint8_t tense = 1;
        uint8_t mood = 1;
        uint8_t person = 3;
        uint8_t gender = 1;
        uint8_t number = 1;
        bool agree = false;
        int32_t Attr(uint16_t id) const;
        bool IsSet(uint16_t id) const { return Attr(id) == gen::kTrue; }
        // The Modal value of the module's copy.
        int32_t Modal() const { return Attr(gen::kModal); }
        void SetModal(int32_t modal);
        // Sets the working word's inflection class.
        void SetClass(uint8_t inflectionClass);
        // Opens part 2: parts 2 on move one place up (the last place's text
        // is dropped) and the count grows by one.
        void MakeRoom();
        // Opens part 2 for the form that the root governs, then makes the
        // verb of the given class the root.
        void Govern(const CStringDyn& governed, const CStringDyn& verb, uint8_t inflectionClass);
        // Opens part 2 for part 1 and puts the text first.
        void PutFirst(const CStringDyn& text);
    };
    void MakeRoom(TVerbGroup& group) const;
    // The language's auxiliary and modal steps, before the finite verb.
    virtual void AuxiliarySteps(TVerbGroup&) {}
    // The language's clitic, reflexive-passive and negation steps.
    virtual void CliticSteps(TVerbGroup&) {}
    // The texts of Aux and TargetWord just before they are stored.
    virtual void FinishTexts(CStringDyn&, CStringDyn&) {}
    // The mask-byte 1 form bit that the agreement node asks of the word; 0
    // when the word takes no agreement form.
    virtual uint8_t AgreementBit(const CPlainWordHandle& word, const CNodeHandle& agreement) const;
    // A modal value that is 0, Modal_Be or Modal_Have.
    static bool IsPlainModal(int32_t modal);
    static bool IsOneOf(const CStringDyn& text, std::initializer_list<const char*> texts);
    // A number node: true when it is one (left alone unless SynthOrdinal is
    // 1); its ordinal is the Word text given to the suffix maker with
    // whether the agreement node is feminine.
    bool InflectNumberNode(const CNodeHandle& node, const CNodeHandle& root,
                           CStringDyn (*ordinal)(const CStringDyn& number, bool feminine)) const;
    // The ordinal written with the masculine or feminine ordinal indicator
    // ("1\xBA", "2\xAA"), as Spanish, Italian and Portuguese write it.
    static CStringDyn IndicatorOrdinal(const CStringDyn& number, bool feminine);
    // True when the node's target word has the feature bit for the part of
    // speech.
    static bool HasFeature(const CNodeHandle& node, uint8_t pofs, int32_t bit);
    void InflectForAgreement(CStringDyn& text, const CPlainWordHandle& word,
                             const CNodeHandle& agreement) override;

private:
    uint16_t m_partsSize = 9;
};
