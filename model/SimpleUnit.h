#pragma once

#include "model/LiteralWord.h"
#include "model/TransUnit.h"

// A unit of one Source and one Target word.
class CSimpleUnit final : public CTransUnit {
public:
    CSimpleUnit() { MarkSimple(); }
    // Shares both words' bodies and copies their statuses.
    CSimpleUnit(const CLiteralWordHandle& source, const CLiteralWordHandle& target)
        : m_source(source), m_target(target) {
        MarkSimple();
    }
    ~CSimpleUnit() override = default;

    CTransUnit* Clone() const override;
    int32_t Kind() const override { return 1; }
    bool IsCompound() const override { return false; }
    int32_t PartCount() const override { return 0; }
    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) const override;
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) const override;
    void Disambiguate(const CNodeRef&, const TAttrQuery&) override {}
    void ExcludeAttr(const CNodeRef&, const TAttrQuery&) override {}
    bool MorphQuery(const CNodeRef& ref, const TAttrQuery& query) override;
    CStringDyn Label() const override { return CStringDyn(); }
    CStringDyn DebugText() const override;
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) const override;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) override;
    CLiteralWordHandle GetWord(const CNodeRef& ref) const override { return Side(ref); }
    CAttrValue GetDictAttr(const CNodeRef& ref, uint8_t pofs,
                           const CStringDyn& name) const override;
    // Turns the Target word's root, as the dictionary gave it, into the target
    // word with its reading, preceding and trailing words and reflexive mark.
    void LookUpTarget(const CWordAnalyzerRef& analyzer) override;
    void SetLiteral(const CStringDyn& sourceText, uint8_t pofs, uint16_t flags,
                    const CStringDyn& targetText, int32_t sourceLanguage,
                    int32_t targetLanguage) override;
    uint8_t GetPofS(const CNodeRef& ref) const override { return Side(ref).PofS(); }
    CMorphMask GetMorphMask2(const CNodeRef& ref) const override { return Side(ref).MorphMask2(); }
    CMorphMask GetMorphMask3(const CNodeRef& ref) const override { return Side(ref).MorphMask3(); }
    void SwapSides() override;
    void SetTargetRoot(const CNodeRef& ref, const CStringDyn& text,
                       const CWordAnalyzerRef& analyzer) override;
    void SetMorphMasks(const CNodeRef& ref, const CMorphMask& morph, const CMorphMask& second,
                       const CMorphMask& third) override;
    void CollectLiterals(const CNodeRef& ref, CStringList& list) const override;
    CStringDyn FormText(const CNodeRef& ref) const override;

    // The test of TestAll and TestAny (one word a side, so both are the
    // same) as a direct call: a literal word, the usual body, is asked
    // without going through the handle and the body's virtual test.
    [[gnu::always_inline]] bool TestHere(const CNodeRef& ref, const TAttrQuery& query) const {
        CWordBody* body = Side(ref).Body();
        if (body != nullptr && body->IsLiteral())
            return static_cast<CLiteralWord*>(body)->TestHere(query);
        return OtherWordPasses(body, query);
    }
    // The same test of any other word body (or none), through its virtual test.
    [[gnu::noinline]] static bool OtherWordPasses(CWordBody* body, const TAttrQuery& query) {
        return body != nullptr && body->Test(query);
    }

    // GetAttr as a direct call: a literal word's table is read in place
    // rather than through the handle's copy of it.
    [[gnu::always_inline]] CAttrValue AttrHere(const CNodeRef& ref, uint16_t id) const {
        const CWordBody* body = Side(ref).Body();
        if (body != nullptr && body->IsLiteral())
            return static_cast<const CLiteralWord*>(body)->Table().Get(id);
        return Side(ref).AttrTable().Get(id);
    }

    // The body of the word on the reference's side (null when none).
    const CWordBody* SideBody(const CNodeRef& ref) const { return Side(ref).Body(); }
    const CLiteralWordHandle& Source() const { return m_source; }
    const CLiteralWordHandle& Target() const { return m_target; }

protected:
    CSimpleUnit(const CSimpleUnit& other)
        : CTransUnit(other), m_source(other.m_source), m_target(other.m_target) {
        MarkSimple();
    }

    friend class CObjStream;

private:
    // The side a reference names: any side but 0 is the Target ...
    const CLiteralWordHandle& Side(const CNodeRef& ref) const {
        return ref.side == 0 ? m_source : m_target;
    }
    CLiteralWordHandle& Side(const CNodeRef& ref) { return ref.side == 0 ? m_source : m_target; }
    // ... except for the operations that take the Target only for side 1.
    const CLiteralWordHandle& StrictSide(const CNodeRef& ref) const;

    CLiteralWordHandle m_source;
    CLiteralWordHandle m_target;
};
