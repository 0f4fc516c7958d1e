#pragma once

#include "model/TransUnit.h"

// The reference-counted, copy-on-write handle through which words, compound
// units, the look-up and the rule interpreter hold a translation unit. It
// answers the unit operations by forwarding them to its unit, creates a
// simple unit on demand and unshares the unit before every change. Nothing
// derives from it: the tests the rules make through it are direct calls.
class CTransUnitHandle final : public CTransUnit {
public:
    CTransUnitHandle() = default;
    CTransUnitHandle(const CTransUnitHandle& other);
    // A new simple unit sharing the two words.
    CTransUnitHandle(const CLiteralWordHandle& source, const CLiteralWordHandle& target);
    CTransUnitHandle& operator=(const CTransUnitHandle& other);
    ~CTransUnitHandle() override { Release(); }

    void Release();
    void MakeUnique();
    CTransUnit* Body() const { return m_body; }

    // A handle is copied, never cloned.
    CTransUnit* Clone() const override { return nullptr; }
    bool IsCompound() const override { return m_body && m_body->IsCompound(); }
    int32_t PartCount() const override { return m_body ? m_body->PartCount() : 0; }
    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) const override {
        return m_body && m_body->TestAll(ref, query);
    }
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) const override {
        return m_body && m_body->TestAny(ref, query);
    }
    void Disambiguate(const CNodeRef& ref, const TAttrQuery& query) override;
    void ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) override;
    bool MorphQuery(const CNodeRef& ref, const TAttrQuery& query) override;
    CStringDyn Label() const override;
    CStringDyn DebugText() const override;
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) const override;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) override;
    CLiteralWordHandle GetWord(const CNodeRef& ref) const override;
    CStringDyn GetUnitText() const override;
    CAttrValue GetDictAttr(const CNodeRef& ref, uint8_t pofs,
                           const CStringDyn& name) const override;
    // Reaches the unit without unsharing it.
    void LookUpTarget(const CWordAnalyzerRef& analyzer) override;
    // Replaces the unit by a new simple unit with the literal words.
    void SetLiteral(const CStringDyn& sourceText, uint8_t pofs, uint16_t flags,
                    const CStringDyn& targetText, int32_t sourceLanguage,
                    int32_t targetLanguage) override;
    uint8_t GetPofS(const CNodeRef& ref) const override;
    CMorphMask GetMorphMask2(const CNodeRef& ref) const override;
    CMorphMask GetMorphMask3(const CNodeRef& ref) const override;
    // Adds a part to the compound unit that every sharing handle sees; an
    // empty handle gets a new compound unit.
    void AppendCompound(const CNodeWord& word) override;
    void SwapSides() override;
    void SetTargetRoot(const CNodeRef& ref, const CStringDyn& text,
                       const CWordAnalyzerRef& analyzer) override;
    void SetMorphMasks(const CNodeRef& ref, const CMorphMask& morph, const CMorphMask& second,
                       const CMorphMask& third) override;
    void CollectLiterals(const CNodeRef& ref, CStringList& list) const override;
    void SetTargetText(const CStringDyn& text) override;
    // Whether the Source sides agree in the masks that the two categories
    // (parts of speech; 64 and 65 wild cards) choose.
    bool AgreesWith(const CTransUnitHandle& other, uint8_t category,
                    uint8_t otherCategory) const override;
    CStringDyn FormText(const CNodeRef& ref) const override;
    int32_t PairCount(const CNodeRef& ref) const override;

    friend class CObjStream;

private:
    // The unit made private, or null when none could be made.
    CTransUnit* Unshared();
    void Adopt(CTransUnit* unit);

    CTransUnit* m_body = nullptr;
};

// The candidate units of a word.
QZ_DYN_ARRAY_CLASS(CTransUnitArray, CTransUnitHandle);
// The exclusion flags of a word's candidates.
QZ_DYN_ARRAY_CLASS(CByteArray, uint8_t);
