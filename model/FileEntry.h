#pragma once

#include "model/LexEntry.h"

// A lexical entry as the dictionary files read and write it: the words of
// the file records, with operations that copy, remove and renew them.
class CFileEntry : public CLexEntry {
public:
    CFileEntry() = default;
    CFileEntry(int32_t value, int32_t sourceLanguage, int32_t targetLanguage)
        : CLexEntry(sourceLanguage, targetLanguage), m_value(value) {
        Reset();
    }
    ~CFileEntry() override = default;

    CLexEntryBody* Clone() const override;
    void Reset() override { Clear(); }
    void CopyWordsFrom(const CLexEntryBody& other) override;
    void CopyWordsTo(CLexEntryBody& other) const override;
    void RemoveWord(uint16_t i) override;
    void NewFileWord(uint16_t i) override;

    int32_t Value() const { return m_value; }

protected:
    CFileEntry(const CFileEntry& other) = default;

private:
    int32_t m_value = 1;
};
