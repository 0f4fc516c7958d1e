#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// What this library knows of a language's inflector: its status, the table
// of 16-byte guess records that the inflection guesser reads, and a
// reference count kept by CInflectorRef. The table-driven inflector of the
// language modules derives from it.
class CInflectorBase {
public:
    CInflectorBase() = default;
    CInflectorBase(const CInflectorBase&) = delete;
    CInflectorBase& operator=(const CInflectorBase&) = delete;
    virtual ~CInflectorBase() = default;

    // The number of vowel groups (a vowel followed by a non-vowel) in the text.
    virtual uint16_t CountVowelGroups(const CStringDyn& text) const = 0;

    const uint8_t* GuessRecords() const { return m_guessRecords; }
    uint16_t GuessRecordCount() const { return m_guessRecordCount; }
    int16_t Status() const { return m_status; }
    void SetStatus(int16_t status) { m_status = status; }
    uint16_t RefCount() const { return m_refs; }
    void AddRef() { ++m_refs; }
    // Drops one reference; true when none is left.
    bool DropRef() { return --m_refs == 0; }

protected:
    // Points the guess records at a block the inflector owns.
    void SetGuessRecords(const uint8_t* records, uint16_t count) {
        m_guessRecords = records;
        m_guessRecordCount = count;
    }

private:
    int16_t m_status = 0;
    const uint8_t* m_guessRecords = nullptr;
    uint16_t m_guessRecordCount = 0;
    uint16_t m_refs = 0;
};

// A counted reference to an inflector; releasing the last reference
// destroys the inflector.
class CInflectorRef {
public:
    static constexpr int16_t kNoMemory = 3000;

    CInflectorRef() = default;
    // Takes an inflector just made (null: status 3000); a non-zero status of
    // the inflector moves into the handle.
    explicit CInflectorRef(CInflectorBase* inflector);
    CInflectorRef(const CInflectorRef& other);
    CInflectorRef& operator=(const CInflectorRef& other);
    virtual ~CInflectorRef() { Release(); }

    void Release();
    virtual uint16_t CountVowelGroups(const CStringDyn& text) const {
        return m_inflector ? m_inflector->CountVowelGroups(text) : 0;
    }

    int16_t Status() const { return m_status; }
    CInflectorBase* Inflector() const { return m_inflector; }

private:
    int16_t m_status = 0;
    CInflectorBase* m_inflector = nullptr;
};
