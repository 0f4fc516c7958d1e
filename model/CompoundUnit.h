#pragma once

#include "model/NodeWord.h"
#include "model/TransUnit.h"

// A unit made of parts, each a word with candidate units of its own, with
// the numbers (1-based, 0 none) of the source and target head parts.
class CCompoundUnit : public CTransUnit {
public:
    // Kinds: 0 new, 1 built part by part, 4 given a target text; 2 and 3 come
    // only from saved trees.
    enum : int32_t { kNew = 0, kBuilt = 1, kStored2 = 2, kStored3 = 3, kTargetText = 4 };

    CCompoundUnit() = default;
    ~CCompoundUnit() override = default;

    CTransUnit* Clone() const override;
    int32_t Kind() const override { return 2; }
    bool IsCompound() const override { return true; }
    int32_t PartCount() const override { return static_cast<int32_t>(m_parts.GetCount()); }
    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) const override;
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) const override;
    void Disambiguate(const CNodeRef& ref, const TAttrQuery& query) override;
    void ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) override;
    bool MorphQuery(const CNodeRef& ref, const TAttrQuery& query) override;
    CStringDyn Label() const override { return CStringDyn(); }
    CStringDyn DebugText() const override;
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) const override;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) override;
    CLiteralWordHandle GetWord(const CNodeRef& ref) const override;
    CStringDyn GetUnitText() const override;
    CAttrValue GetDictAttr(const CNodeRef& ref, uint8_t pofs,
                           const CStringDyn& name) const override;
    void LookUpTarget(const CWordAnalyzerRef& analyzer) override;
    void SetLiteral(const CStringDyn&, uint8_t, uint16_t, const CStringDyn&, int32_t,
                    int32_t) override {}
    uint8_t GetPofS(const CNodeRef& ref) const override;
    CMorphMask GetMorphMask2(const CNodeRef& ref) const override;
    CMorphMask GetMorphMask3(const CNodeRef& ref) const override;
    void AppendCompound(const CNodeWord& word) override;
    void SwapSides() override {}
    void SetTargetRoot(const CNodeRef&, const CStringDyn&, const CWordAnalyzerRef&) override {}
    void SetMorphMasks(const CNodeRef& ref, const CMorphMask& morph, const CMorphMask& second,
                       const CMorphMask& third) override;
    void SetTargetText(const CStringDyn& text) override;
    bool AgreesWith(const CTransUnitHandle& unit, uint8_t category,
                    uint8_t otherCategory) const override;
    CStringDyn FormText(const CNodeRef& ref) const override;
    int32_t PairCount(const CNodeRef& ref) const override;

    int32_t CompoundKind() const { return m_kind; }
    void SetCompoundKind(int32_t kind) { m_kind = kind; }
    uint16_t SourceHead() const { return m_sourceHead; }
    uint16_t TargetHead() const { return m_targetHead; }
    void SetHeads(uint16_t source, uint16_t target) {
        m_sourceHead = source;
        m_targetHead = target;
    }
    const CNodeWordArray& Parts() const { return m_parts; }

protected:
    CCompoundUnit(const CCompoundUnit& other) = default;

    friend class CObjStream;

private:
    bool IsActive() const;
    // The part the tests address; null when the reference addresses none.
    const CNodeWord* TestedPart(const CNodeRef& ref) const;
    // The part Disambiguate and ExcludeAttr address; null for none.
    CNodeWord* NarrowedPart(const CNodeRef& ref);
    // Part n (1-based), or null beyond the parts.
    CNodeWord* Part(uint32_t n) const;
    CNodeWord* LastPart() const { return Part(m_parts.GetCount()); }

    int32_t m_kind = kNew;
    CNodeWordArray m_parts;
    uint16_t m_sourceHead = 0;
    uint16_t m_targetHead = 0;
};

// The target text of a part of a compound other than its head: the part's
// root with the words its dictionary reading puts before and after it.
CStringDyn CompoundPartText(const CLiteralWordHandle& word);
