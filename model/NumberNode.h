#pragma once

#include <cstdint>

#include "core/AttrTable.h"
#include "core/BitSet.h"
#include "core/StringDyn.h"
#include "model/ParseNode.h"

// A number token. It answers node type 50 like a word, tests as a
// quantifier (part of speech 20) and agrees with other nodes through the
// forms its number allows.
class CNumberNode : public CParseNode {
public:
    enum : uint16_t { kAttrSynthOrdinal = 62, kAttrSynthHour = 63 };

    // Computes the masks and the ordinal and hour flags from the text (an
    // ordinal ending is removed) and fills the attributes.
    CNumberNode(const CStringDyn& text, int32_t language);
    ~CNumberNode() override = default;

    uint8_t StreamClass() const override { return kStreamNumber; }
    uint16_t NodeType() const override { return kNodeWord; }
    CStringDyn Text() const override;
    CStringDyn DebugText() override;
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) override;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) override;
    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) override;
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) override;
    void ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query) override;
    bool AgreesWith(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) override;
    bool AgreedBy(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) override;
    void RemoveReferent(const CNodeHandle&) override {}

    const CStringDyn& Digits() const { return m_digits; }
    int32_t Language() const { return m_language; }

private:
    friend class CObjStream;

    CStringDyn m_digits;
    CAttrTable m_source;
    CAttrTable m_target;
    CMorphMask m_langMask{0};
    CMorphMask m_commonMask{0};
    CMorphMask m_pofsMask{0};
    int32_t m_language;
};
