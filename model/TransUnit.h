#pragma once

#include <cstdint>

#include "core/AttrValue.h"
#include "core/BitSet.h"
#include "core/DynArray.h"
#include "core/StringDyn.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeRef.h"
#include "model/SharedBody.h"
#include "model/WordAnalyzerRef.h"

class CNodeWord;
class CTransUnitHandle;

// Node attribute ids and value codes that translation units use.
enum : uint16_t {
    kAttrTargetWord = 1,
    kAttrMorphologyDone = 9,
    kAttrTrailingWords = 40,
    kAttrModal2 = 52,
    kAttrVerbReflexive = 56,
    kAttrPrecedingWords = 57,
};
enum : int32_t { kValueTrue = 1008, kValueFalse = 1009 };

// What a source word can become: a simple unit (one Source and one Target
// word) or a compound unit (a list of parts, each a word with candidate units
// of its own). A node reference's side chooses the Source (0) or the Target
// word; its part index a part of a compound.
class CTransUnit : public CSharedBody {
public:
    CTransUnit() = default;
    ~CTransUnit() override = default;

    // A new unit with the same contents and status, or null.
    virtual CTransUnit* Clone() const = 0;
    // 0 for the handle, 1 simple, 2 compound.
    virtual int32_t Kind() const { return 0; }
    virtual bool IsCompound() const = 0;
    virtual int32_t PartCount() const = 0;
    virtual bool TestAll(const CNodeRef& ref, const TAttrQuery& query) const = 0;
    virtual bool TestAny(const CNodeRef& ref, const TAttrQuery& query) const = 0;
    virtual void Disambiguate(const CNodeRef& ref, const TAttrQuery& query) = 0;
    virtual void ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) = 0;
    virtual bool MorphQuery(const CNodeRef& ref, const TAttrQuery& query) = 0;
    virtual CStringDyn Label() const = 0;
    virtual CStringDyn DebugText() const = 0;
    virtual CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) const = 0;
    virtual void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) = 0;
    virtual CLiteralWordHandle GetWord(const CNodeRef& ref) const = 0;
    virtual CStringDyn GetUnitText() const { return CStringDyn(); }
    virtual CAttrValue GetDictAttr(const CNodeRef& ref, uint8_t pofs,
                                   const CStringDyn& name) const = 0;
    virtual void LookUpTarget(const CWordAnalyzerRef& analyzer) = 0;
    virtual void SetLiteral(const CStringDyn& sourceText, uint8_t pofs, uint16_t flags,
                            const CStringDyn& targetText, int32_t sourceLanguage,
                            int32_t targetLanguage) = 0;
    virtual uint8_t GetPofS(const CNodeRef& ref) const = 0;
    virtual CMorphMask GetMorphMask2(const CNodeRef& ref) const = 0;
    virtual CMorphMask GetMorphMask3(const CNodeRef& ref) const = 0;
    virtual void AppendCompound(const CNodeWord& word);
    virtual void SwapSides() = 0;
    virtual void SetTargetRoot(const CNodeRef& ref, const CStringDyn& text,
                               const CWordAnalyzerRef& analyzer) = 0;
    virtual void SetMorphMasks(const CNodeRef& ref, const CMorphMask& morph,
                               const CMorphMask& second, const CMorphMask& third) = 0;
    virtual void CollectLiterals(const CNodeRef&, CStringList&) const {}
    virtual void SetTargetText(const CStringDyn&) {}
    virtual bool AgreesWith(const CTransUnitHandle&, uint8_t, uint8_t) const { return false; }
    virtual CStringDyn FormText(const CNodeRef& ref) const = 0;
    virtual int32_t PairCount(const CNodeRef&) const { return 1; }

    // Whether the unit is a simple unit (CSimpleUnit, from which no class
    // derives): the attribute tests of a word ask such a unit directly, and
    // a tag costs less than a look at the type information.
    bool IsSimple() const { return m_simple; }

protected:
    // The simple tag is not copied: only the simple unit's constructors set
    // it, so that it always tells the unit's own type.
    CTransUnit(const CTransUnit& other) : CSharedBody(other) {}
    void MarkSimple() { m_simple = true; }

private:
    bool m_simple = false;
};
