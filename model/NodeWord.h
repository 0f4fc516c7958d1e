#pragma once

#include <cstdint>

#include "core/AttrValue.h"
#include "core/BitSet.h"
#include "core/DynArray.h"
#include "core/Status.h"
#include "core/StringDyn.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeRef.h"
#include "model/WordAnalyzerRef.h"

class CNodeWordBody;
class CObjStream;
class CTransUnitHandle;

// A source word as the parse tree holds it: its candidate translation units,
// an exclusion flag and a score per candidate, and the chosen primary unit.
// A copy-on-write handle over a shared body; without a body every operation
// answers its default and changes nothing. References address candidates by
// their translation index: t >= 1 candidate t, 0 every candidate, -1 the
// first, -2 the last, -3 those of the reference's part of speech.
class CNodeWord {
public:
    static constexpr uint16_t kNoPrimary = 0xFFFF;

    CNodeWord() = default;
    CNodeWord(const CNodeWord& other);
    CNodeWord& operator=(const CNodeWord& other);
    ~CNodeWord() { Release(); }

    void MakeUnique();
    void Release();
    int16_t Status() const { return m_status; }
    bool IsEmpty() const { return m_body == nullptr; }

    void AddPair(const CTransUnitHandle& unit);
    void SetLiteral(const CStringDyn& sourceText, uint8_t pofs, uint16_t flags,
                    const CStringDyn& targetText, int32_t sourceLanguage, int32_t targetLanguage);
    int32_t PairCount(const CNodeRef& ref) const;
    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) const;
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) const;
    bool AgreesWith(const CNodeWord& other, uint8_t category, uint8_t otherCategory) const;
    void Disambiguate(const CNodeRef& ref, const TAttrQuery& query);
    void ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query);
    void ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query);
    void RaiseScore(const CNodeRef& ref, const TAttrQuery& query, int16_t score);
    void SelectPrimary(const CNodeRef& ref, const CWordAnalyzerRef& analyzer);
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) const;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value);
    CAttrValue GetDictAttr(const CNodeRef& ref, uint8_t pofs, const CStringDyn& name) const;
    CLiteralWordHandle GetLexWord(const CNodeRef& ref) const;
    CStringDyn GetUnitText() const;
    CStringDyn FormText(const CNodeRef& ref) const;
    void CollectLiterals(const CNodeRef& ref, CStringList& list) const;
    void SwapSides();
    void ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                          const CWordAnalyzerRef& analyzer);
    void SetMorphMasks(const CNodeRef& ref, const CMorphMask& morph, const CMorphMask& second,
                       const CMorphMask& third);
    bool IsCompoundWord() const;
    CStringDyn DebugText() const;


    // Reading the candidates: count, unit i, exclusion flag, score, primary.
    uint32_t CandidateCount() const;
    const CTransUnitHandle& Candidate(uint32_t i) const;
    bool IsExcluded(uint32_t i) const;
    int16_t Score(uint32_t i) const;
    uint16_t Primary() const;

    friend class CObjStream;

private:
    // The body made private, or null when there is none to change.
    CNodeWordBody* Unshared();

    int16_t m_status = 0;
    CNodeWordBody* m_body = nullptr;
};

// The parts of a compound unit and the word lists of the look-up.
class CNodeWordArray : public CDynArray<CNodeWord> {
public:
    using CDynArray<CNodeWord>::CDynArray;
    using CDynArray<CNodeWord>::operator=;
    // Items after i move down one place; an index at or beyond the last item
    // just drops the count.
    void RemoveAt(uint32_t i);
};
