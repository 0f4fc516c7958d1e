#pragma once

#include <cstdint>

#include "model/PlainWord.h"

// A reading of a lexical entry: a plain word with what the dictionaries store
// beyond it (removal mark, inflection text, dictionary text and byte, integer
// list, note and tagged texts).
class CDictWord : public CPlainWord {
public:
    CDictWord() = default;
    // Text and root both become the text; language LangNone, value -1.
    CDictWord(const CStringDyn& text, uint8_t pofs, uint8_t formCode, const CMorphMask& morph,
              const CFeatureSet& features, const CStringDyn& inflection,
              const CStringDyn& extraText, const CStringDyn& note);
    CDictWord& operator=(const CDictWord&) = delete;
    ~CDictWord() override = default;

    CWordBody* Clone() const override;

    uint8_t DictFlag() const override { return m_removal; }
    CStringDyn InflectionText() const override { return m_inflection; }
    CStringDyn DictText() const override { return m_dictText; }
    void SetDictText(const CStringDyn& text) override { m_dictText = text; }
    uint8_t DictByte() const override { return m_dictByte; }
    CNamedAttrList DictAttributes() const override { return m_attributes; }
    CIntArray DictIntList() const override { return m_intList; }
    CTaggedTextArray& DictAttrListRef() override { return m_tagged; }
    CStringDyn DictNote() const override { return m_note; }
    void SetDictFlag(uint8_t flag) override { m_removal = flag; }
    void SetDictByte(uint8_t value) override { m_dictByte = value; }

    // Replaced by the entry that holds the word (after unsharing it).
    void SetInflectionText(const CStringDyn& text) { m_inflection = text; }

protected:
    CDictWord(const CDictWord& other) = default;

private:
    uint8_t m_removal = 0;
    CStringDyn m_inflection;
    CStringDyn m_dictText;
    uint8_t m_dictByte = 0;
    CIntArray m_intList;
    CStringDyn m_note;
    CTaggedTextArray m_tagged;
};

// A dictionary word with the fields of one record of a dictionary file.
class CEntryWord : public CDictWord {
public:
    CEntryWord() = default;
    CEntryWord(const CStringDyn& text, uint8_t pofs, uint8_t formCode, const CMorphMask& morph,
               const CFeatureSet& features, const CStringDyn& inflection,
               const CStringDyn& extraText, const CStringDyn& note)
        : CDictWord(text, pofs, formCode, morph, features, inflection, extraText, note) {}
    CEntryWord& operator=(const CEntryWord&) = delete;
    ~CEntryWord() override = default;

    CWordBody* Clone() const override;

    char CodeA() const override { return m_codeA; }
    char CodeB() const override { return m_codeB; }
    int16_t FileShort() const override { return m_fileShort; }
    CStringDyn FileText() const override { return m_fileText; }
    int32_t FileValue() const override { return m_fileValue; }
    void SetCodeA(char code) override { m_codeA = code; }
    void SetCodeB(char code) override { m_codeB = code; }
    void SetFileShort(int16_t value) override { m_fileShort = value; }
    void SetFileText(const CStringDyn& text) override { m_fileText = text; }
    void SetFileValue(int32_t value) override { m_fileValue = value; }

protected:
    CEntryWord(const CEntryWord& other) = default;

private:
    // A new word of a file record: code A "*", code B "1".
    char m_codeA = '*';
    char m_codeB = '1';
    int16_t m_fileShort = 0;
    CStringDyn m_fileText;
    int32_t m_fileValue = 0;
};
