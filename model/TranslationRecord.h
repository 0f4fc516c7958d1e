#pragma once

#include <cstdint>

#include "core/ContractMap.h"
#include "core/CowHandle.h"
#include "core/StringDyn.h"
#include "core/WordRecord.h"
#include "model/ReferentTable.h"

// The shared fields of a translation record.
struct TTranslationRecordBody {
    TTranslationRecordBody() = default;
    TTranslationRecordBody(const TTranslationRecordBody&) = delete;
    TTranslationRecordBody& operator=(const TTranslationRecordBody&) = delete;
    ~TTranslationRecordBody() { delete[] records; }
    // Makes room for n entries; false (status kNoMemory, no array) when the
    // array cannot be allocated.
    [[nodiscard]] bool Grow(uint32_t n);

    int16_t status = 0;
    uint32_t refs = 1;
    CReferentTable start;
    CReferentTable end;
    CContractMap map1;
    CContractMap map2;
    CWordRecord* records = nullptr;
    uint16_t count = 0;
    uint16_t capacity = 0;
};

// What one translation of a text leaves behind besides the translated text:
// the referent tables before and after it, the contract maps of both sentence
// passes and one word record per source word. A copy-on-write handle over a
// counted body; projects keep it as one text line per sentence.
class CTranslationRecord : public TCowHandle<TTranslationRecordBody> {
public:
    // The body's own status (memory ran out growing the word records).
    int16_t BodyStatus() const { return m_body ? m_body->status : 0; }

    CReferentTable StartReferents() const;
    CReferentTable EndReferents() const;
    void SetStartReferents(const CReferentTable& table);
    void SetEndReferents(const CReferentTable& table);
    CContractMap ContractMap1() const;
    CContractMap ContractMap2() const;
    void SetContractMap1(const CContractMap& map);
    void SetContractMap2(const CContractMap& map);

    uint16_t WordRecordCount() const { return m_body ? m_body->count : 0; }
    uint16_t WordRecordCapacity() const { return m_body ? m_body->capacity : 0; }
    CWordRecord WordRecord(int index) const;
    void SetWordRecord(uint16_t index, const CWordRecord& record);

    CStringDyn ToText() const;
    void FromText(CStringDyn line);
    // Creates the body when absent, clones it when shared; false when the
    // handle is left without a body.
    [[nodiscard]] bool MakeUnique();
};
