#pragma once

#include <cstdint>

#include "core/BitSet.h"
#include "core/StringDyn.h"
#include "lang/LanguageTable.h"

// One entry of a form list: the form code, the byte of the mask vector it
// tests and the bits of that byte. Byte index 255 tests every byte from 1 to
// the vector's last; the pair 254/254 marks a form that always fits.
struct TFormEntry {
    uint8_t form;
    uint8_t byteIndex;
    uint8_t mask;
};

constexpr uint8_t kFormAnyByte = 255;
constexpr uint8_t kFormAlways = 254;

// Number of part-of-speech slots of a form table; codes at or above it have
// no list in any language.
constexpr uint8_t kFormTablePofSCount = 32;

// The lists of one language that tie the rule language's form codes (0 to
// 68) to the bits of the morph, agreement and person masks.
class CLangFormTable {
public:
    CLangFormTable() = default;

    // Forgets every list, stores the language and sets the lists of that
    // language; any language other than 1000 to 1005 keeps no list at all.
    void Init(int32_t language);

    int16_t Language() const { return m_language; }

    // The form list of a part of speech (ended by an entry with form and byte
    // index 0), or null when the language has none or the code is out of range.
    const TFormEntry* PofSList(uint8_t pofs) const;
    // The agreement-mask list of the language (null for the neutral table).
    const TFormEntry* LangList() const;
    // The person-mask list shared by every language (null for the neutral table).
    const TFormEntry* CommonList() const;

    bool FormFits(uint8_t pofs, uint8_t form, CMaskVector mask) const;
    bool LangFormFits(uint8_t form, CMaskVector mask) const;
    bool CommonFormFits(uint8_t form, CMaskVector mask) const;

    // Clears the form's bits; true when no bit of the vector is left set.
    // Without a list for the part of speech nothing changes and the answer is false.
    bool ClearPofSForm(uint8_t pofs, uint8_t form, CMaskVector& mask) const;
    void ClearLangForm(uint8_t form, CMaskVector& mask) const;
    void ClearCommonForm(uint8_t form, CMaskVector& mask) const;

    // Turn a morph mask, in place, into the agreement or the person mask.
    void AgreementMask(uint8_t pofs, CMaskVector& mask, const CFeatureSet& features) const;
    void PersonMask(uint8_t pofs, CMaskVector& mask, const CFeatureSet& features) const;

    // Fills the morph mask of an English verb form from the stored verb mask
    // in byte 1 (or from the form itself when the root is "be").
    void ClassifyEnglishVerb(CMaskVector& mask, const CStringDyn& root,
                             const CStringDyn& form) const;

    // The names of the forms the vector fits, joined by ", ".
    CStringDyn FormNames(uint8_t pofs, const CMaskVector& mask) const;

private:
    const TFormEntry* m_lists[kFormTablePofSCount] = {};
    int16_t m_language = LangNone;
};

// Builds the seven tables (done on first use as well).
void InitLangFormTables();
// The table of a language 1000 to 1005, or the neutral table for any other value.
const CLangFormTable& GetLangFormTable(int32_t language);

// One row of the form names: language, part of speech, form and its name.
struct TFormName {
    int16_t language;
    int16_t pofs;
    int16_t form;
    const char* text;
};
// The rows in output order; the count excludes the end row of language 0.
const TFormName* FormNameTable();
int FormNameCount();

// The operations of a table on a mask vector, each on the table of the language.
bool FitsPofSForm(const CMaskVector& mask, uint8_t pofs, uint8_t form, int32_t language);
bool FitsLangForm(const CMaskVector& mask, uint8_t form, int32_t language);
bool FitsCommonForm(const CMaskVector& mask, uint8_t form, int32_t language);
bool ClearPofSForm(CMaskVector& mask, uint8_t pofs, uint8_t form, int32_t language);
void ClearLangForm(CMaskVector& mask, uint8_t form, int32_t language);
void ClearCommonForm(CMaskVector& mask, uint8_t form, int32_t language);
void MakeAgreementMask(CMaskVector& mask, int32_t language, uint8_t pofs,
                       const CFeatureSet& features);
void MakePersonMask(CMaskVector& mask, int32_t language, uint8_t pofs, const CFeatureSet& features);
void ClassifyEnglishVerb(CMaskVector& mask, const CStringDyn& root, const CStringDyn& form);
CStringDyn FormNames(const CMaskVector& mask, uint8_t pofs, int32_t language);

// The morph mask of a word of that part of speech when nothing narrows its forms.
CMorphMask DefaultMorphMask(int32_t language, uint8_t pofs);

// True when every character is a digit 0 to 9 (also for the empty text).
bool IsDigitText(const CStringDyn& text);
