#pragma once

#include <cstdint>

#include "core/StringDyn.h"
#include "lang/LanguageTable.h"
#include "model/SharedBody.h"

// What this library knows of a language's inflector: its status, the table
// of 16-byte guess records that the inflection guesser reads, and a
// reference count kept by CInflectorRef. The table-driven inflector of the
// language modules derives from it.
class CInflectorBase : public CSharedBody {
public:
    CInflectorBase() = default;
    CInflectorBase(const CInflectorBase&) = delete;
    ~CInflectorBase() override = default;

    // The number of vowel groups (a vowel followed by a non-vowel) in the text.
    virtual uint16_t CountVowelGroups(const CStringDyn& text) const = 0;
    // The language the inflector's tables are for (LangNone when none is known).
    virtual int32_t LanguageId() const { return LangNone; }
    // The n-th (from 1) form name that the tables give the part of speech;
    // empty when there is none.
    virtual void FormName(CStringDyn& name, uint8_t, uint16_t) const { name = CStringDyn(); }

    const uint8_t* GuessRecords() const { return m_guessRecords; }
    uint16_t GuessRecordCount() const { return m_guessRecordCount; }

protected:
    // Points the guess records at a block the inflector owns.
    void SetGuessRecords(const uint8_t* records, uint16_t count) {
        m_guessRecords = records;
        m_guessRecordCount = count;
    }

private:
    const uint8_t* m_guessRecords = nullptr;
    uint16_t m_guessRecordCount = 0;
};

// A counted reference to an inflector; releasing the last reference
// destroys the inflector.
class CInflectorRef : public CCountedRef<CInflectorBase> {
public:
    CInflectorRef() = default;
    // Takes an inflector just made (null: status kNoMemory); a non-zero status of
    // the inflector moves into the handle.
    explicit CInflectorRef(CInflectorBase* inflector);

    virtual uint16_t CountVowelGroups(const CStringDyn& text) const {
        return m_object ? m_object->CountVowelGroups(text) : 0;
    }
    CInflectorBase* Inflector() const { return m_object; }
    // The inflector's form name; empty without an inflector.
    void FormName(CStringDyn& name, uint8_t pofs, uint16_t n) const {
        if (m_object) m_object->FormName(name, pofs, n);
        else name = CStringDyn();
    }
};
