#pragma once

#include <cstdint>

#include "model/NodeWord.h"
#include "model/ParseNode.h"

// A source word with its candidate translation units. Tests, exclusions,
// scores and attribute requests go to the word; the node composes the
// word's target text from its attributes.
class CWordNode final : public CParseNode {
public:
    CWordNode() { m_wordNode = true; }
    explicit CWordNode(const CNodeWord& word) : m_word(word) { m_wordNode = true; }
    ~CWordNode() override = default;

    uint8_t StreamClass() const override { return kStreamWord; }
    uint16_t NodeType() const override { return kNodeWord; }
    // The target text: TargetWord unless hidden, trailing words, capitals.
    CStringDyn Text() const override;
    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) override;
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) override;
    // Only another word node can agree with a word.
    bool AgreesWith(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) override;
    bool AgreedBy(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) override;
    // Whether this node is a particle that joins the verb node in front of it.
    bool IsParticleOf(const CNodeHandle& other, const CWordAnalyzerRef& analyzer) override;
    void CombineParticle(const CNodeRef& ref, const CStringDyn& text,
                         const CWordAnalyzerRef& analyzer,
                         const CWordAnalyzerRef& targetAnalyzer) override;
    void Disambiguate(const CNodeRef& ref, const TAttrQuery& query) override;
    void ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) override;
    void ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query) override;
    void RaiseScore(const CNodeRef& ref, const TAttrQuery& query, uint16_t score) override;
    void SelectPrimary(const CNodeRef& ref, const CWordAnalyzerRef& targetAnalyzer) override;
    void RemoveReferent(const CNodeHandle&) override {}
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) override;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) override;
    CAttrValue GetDictAttr(const CNodeRef& ref, uint16_t pofs, const CStringDyn& name) override;
    CLiteralWordHandle GetLexWord(const CNodeRef& ref) override;
    CStringDyn GetUnitText() override;
    CStringDyn DebugText() override;
    void SwapSides() override;
    // The word's literals only; the children are not visited.
    void CollectLiterals(CStringList& list, const CNodeRef& ref) override;
    void ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                          const CWordAnalyzerRef& targetAnalyzer) override;
    CNodeWord GetWord() override { return m_word; }
    // The word itself, without a copy of the handle.
    const CNodeWord& Word() const { return m_word; }

private:
    friend class CObjStream;

    CNodeWord m_word;
};

// The target text of a node built from its attributes as a word node builds
// it (TargetWord unless Hidden, TrailingWords, Capitalized, AllCaps).
CStringDyn ComposeTargetText(CParseNode& node);
