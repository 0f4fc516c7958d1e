#pragma once

#include <cstdint>

#include "core/DynArray.h"
#include "core/NamedAttrList.h"
#include "core/StringDyn.h"

// One root-word record of a dictionary, as a look-up returns it and the
// dictionary editor shows and edits it.
class CEntryRecordBody {
public:
    // A copy of every field but the reference count (which the caller
    // sets); null when memory runs out.
    CEntryRecordBody* Clone() const;
    // Empties the texts and the attributes, zeroes the numbers and sets the
    // marker to "*": the state a body is made in.
    void Clear();

    int16_t status = 0;
    CStringDyn root;
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    CNamedAttrList attrs;
    CStringDyn inflection;
    CStringDyn extra;
    CStringDyn note;
    char marker = '*';
    CStringDyn fileText;
    int32_t value = 0;
    uint32_t refs = 0;
};

// Copy-on-write handle of an entry record; without a body it answers empty
// texts and zeros.
class CEntryRecord {
public:
    CEntryRecord() = default;
    CEntryRecord(const CEntryRecord& other);
    CEntryRecord& operator=(const CEntryRecord& other);
    ~CEntryRecord();

    // The record for reading; null without a body.
    const CEntryRecordBody* Body() const { return m_body; }
    // The record for a change: made when absent, cloned when shared; null
    // (and status kNoMemory) when memory runs out.
    CEntryRecordBody* Edit();
    int16_t Status() const { return m_status; }
    uint32_t RefCount() const { return m_body ? m_body->refs : 0; }

    // Setters: each makes the body the handle's own first (a new cleared
    // body without one, a clone of a shared one); when memory runs out the
    // status becomes kNoMemory, nothing changes and the answer is false.
    bool SetWord(const CStringDyn& word);
    bool SetAttributes(CNamedAttrList attrs);
    bool SetText1(const CStringDyn& text);
    bool SetText2(const CStringDyn& text);
    bool SetText3(const CStringDyn& text);
    bool SetText4(const CStringDyn& text);

    // Copies of the root word, the attribute list and the four further texts
    // (the inflection text, the extra text, the note and the file text);
    // empty without a body.
    CStringDyn GetWord() const { return m_body ? m_body->root : CStringDyn(); }
    CNamedAttrList Attributes() const { return m_body ? m_body->attrs : CNamedAttrList(); }
    CStringDyn Text1() const { return m_body ? m_body->inflection : CStringDyn(); }
    CStringDyn Text2() const { return m_body ? m_body->extra : CStringDyn(); }
    CStringDyn Text3() const { return m_body ? m_body->note : CStringDyn(); }
    CStringDyn Text4() const { return m_body ? m_body->fileText : CStringDyn(); }

    // The static empty handle.
    static const CEntryRecord& Empty();

private:
    void Release();

    int16_t m_status = 0;
    CEntryRecordBody* m_body = nullptr;
};

QZ_DYN_ARRAY_CLASS(CEntryRecordArray, CEntryRecord);

// The root-word records of one look-up, with its language pair.
struct CEntryRecordSet {
    CEntryRecordSet() = default;
    CEntryRecordSet(int32_t source, int32_t target) : source(source), target(target) {}

    int16_t status = 0;
    int32_t source = 0;
    int32_t target = 0;
    int32_t number = 0;
    CEntryRecordArray records;
};
