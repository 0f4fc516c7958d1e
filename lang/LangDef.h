#pragma once

#include "core/AttrValue.h"
#include "core/Status.h"
#include "core/StringDyn.h"

#include <cstdint>
#include <vector>

class CTextReader;

// An inflection class of a part of speech.
struct TInflectionDef {
    int32_t language = 0;
    uint8_t pofs = 0;
    int32_t inflection = 0; // 0-based within its part of speech
    int32_t formCount = 0;
    CStringDyn name;
};

// A form of an inflection class.
struct TFormDef {
    int32_t language = 0;
    uint8_t pofs = 0;
    int32_t inflection = 0;
    uint16_t form = 0; // 0-based within its inflection class
    CStringDyn name;
};

// A node attribute that a form sets on a word.
struct TFormAttr {
    int32_t language = 0;
    uint8_t pofs = 0;
    int32_t inflection = 0;
    uint16_t form = 0;
    int32_t attrId = 0;
    CAttrValue value;
};

// What GetInflectionAttrs writes to: the attribute slots of a word, which the
// engine provides over its word object.
class CInflectionAttrTarget {
public:
    static constexpr int32_t kSlots = 64;
    virtual ~CInflectionAttrTarget() = default;
    virtual void SetAttr(int32_t attrId, const CAttrValue& value) = 0;
};

// The parsed contents of one language definition file (".idf"): the
// inflection classes of each part of speech, the forms of each class, and
// the node attributes that each form sets. Lines tagged "[CODE]" are taken
// only when the code names the object's text language.
class CLangDef {
public:
    // language: Windows primary id of the source language; textLanguage:
    // Windows primary id that selects the tagged lines.
    CLangDef(int32_t language, int32_t textLanguage, const CStringDyn& fileName);

    // 0 after a good read; qzstatus::kDamaged for a missing file or a line not accepted;
    // the text reader's own code when opening reported one.
    uint16_t Status() const { return m_status; }

    int32_t InflectionCount(uint8_t pofs) const;
    CStringDyn InflectionName(uint8_t pofs, int32_t n) const;
    int32_t FormCount(uint8_t pofs, int32_t inflection) const;
    CStringDyn FormName(uint8_t pofs, int32_t inflection, int32_t n) const;
    // Empties all 64 attribute slots of the word, then sets those of the form
    // in file order, so that a later line for the same attribute wins.
    void GetInflectionAttrs(CInflectionAttrTarget& word, uint8_t pofs, int32_t inflection,
                            int32_t form) const;

    const std::vector<TInflectionDef>& Inflections() const { return m_inflections; }
    const std::vector<TFormDef>& Forms() const { return m_forms; }
    const std::vector<TFormAttr>& FormAttrs() const { return m_formAttrs; }

private:
    void Read(const CStringDyn& fileName);
    void ReadLines(CTextReader& reader);

    uint16_t m_status = 0;
    int32_t m_language;
    int32_t m_textLanguage;
    std::vector<TInflectionDef> m_inflections;
    std::vector<TFormDef> m_forms;
    std::vector<TFormAttr> m_formAttrs;
};

// When the line begins with the keyword (its first characters upper-cased),
// removes it, strips blanks from both ends of the rest, and answers true.
bool TakeKeyword(CStringDyn& line, const char* keyword);

// The tag words of the six user-interface languages: "ENGL", "FREN", "GERM",
// "ITAL", "PORT", "SPAN" for the Windows ids 9, 12, 7, 16, 22, 10; "ENGL" for
// any other id.
void InitLangDefCodes();
CStringDyn LangDefCode(int32_t windowsLanguageId);
