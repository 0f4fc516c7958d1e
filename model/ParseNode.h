#pragma once

#include <cstdint>

#include "core/AttrValue.h"
#include "core/StringDyn.h"
#include "model/NodeHandle.h"
#include "model/NodeRef.h"

class CNodeWord;
class CLiteralWordHandle;
class CWordAnalyzerRef;
class CStringList;

// Node type codes.
enum : uint16_t {
    kNodeBase = 0,
    kNodeWord = 50,
    kNodePunct = 52,
    kNodeStart = 53,
    kNodeEnd = 54,
    kNodeRoot = 55,
    kNodeString = 56,
    kNodeAux = 57,
    kNodeFirstPhrase = 100,
    kNodeLastPhrase = 153,
};

// Object-stream class codes of the node kinds.
enum : uint8_t {
    kStreamBase = 0,
    kStreamWord = 1,
    kStreamPhrase = 2,
    kStreamPunct = 3,
    kStreamString = 4,
    kStreamAux = 5,
    kStreamNumber = 6,
    kStreamRoot = 7,
    kStreamBoundary = 8,
};

// Base of every parse-tree node. The tree links are counted handles; the
// reference count counts every handle on the node, the link count its
// children (whose parent links are among those references). Nodes are made
// by the node factories and owned only through CNodeHandle.
// References passed to the operations have had their path resolved already:
// only their selectors remain to be read.
class CParseNode {
public:
    CParseNode() = default;
    CParseNode(const CParseNode&) = delete;
    CParseNode& operator=(const CParseNode&) = delete;

    virtual uint8_t StreamClass() const { return kStreamBase; }
    virtual ~CParseNode();
    virtual uint16_t NodeType() const { return kNodeBase; }
    virtual uint16_t PunctType() const { return 0; }
    virtual CStringDyn Text() const { return CStringDyn(); }
    virtual bool TestAll(const CNodeRef& ref, const TAttrQuery& query);
    virtual bool TestAny(const CNodeRef& ref, const TAttrQuery& query);
    virtual bool AgreesWith(const CNodeHandle& other, uint16_t category, uint16_t otherCategory);
    virtual bool AgreedBy(const CNodeHandle& other, uint16_t category, uint16_t otherCategory);
    virtual bool IsParticleOf(const CNodeHandle& other, const CWordAnalyzerRef& analyzer);
    virtual void CombineParticle(const CNodeRef& ref, const CStringDyn& text,
                                 const CWordAnalyzerRef& analyzer,
                                 const CWordAnalyzerRef& targetAnalyzer);
    virtual void Disambiguate(const CNodeRef& ref, const TAttrQuery& query);
    virtual void ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query);
    virtual void ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query);
    virtual void RaiseScore(const CNodeRef& ref, const TAttrQuery& query, uint16_t score);
    virtual void SelectPrimary(const CNodeRef& ref, const CWordAnalyzerRef& targetAnalyzer);
    virtual void SetPrimaryNode(const CNodeHandle& node);
    virtual void AddReferent(const CNodeHandle& node);
    virtual CNodeHandle GetPrimaryNode();
    virtual void RemoveReferent(const CNodeHandle& node);
    virtual CAttrValue GetAttr(const CNodeRef& ref, uint16_t id);
    virtual void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value);
    virtual CAttrValue GetDictAttr(const CNodeRef& ref, uint16_t pofs, const CStringDyn& name);
    virtual CNodeHandle GetLinkedNode();
    virtual uint16_t RegisterNode(const CNodeHandle& node);
    virtual CNodeHandle GetRegisteredNode(uint16_t number);
    virtual CAttrValue GetSentenceAttr(uint16_t id);
    virtual void SetSentenceAttr(uint16_t id, const CAttrValue& value);
    virtual CLiteralWordHandle GetLexWord(const CNodeRef& ref);
    virtual CStringDyn GetUnitText() { return CStringDyn(); }
    virtual CStringDyn DebugText() { return CStringDyn(); }
    virtual void SwapSides() {}
    // Visits the children in order.
    virtual void CollectLiterals(CStringList& list, const CNodeRef& ref);
    virtual void ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                                  const CWordAnalyzerRef& targetAnalyzer);
    virtual CNodeWord GetWord();
    // One length-tagged field holding the node type in decimal.
    virtual CStringDyn ToText();
    virtual void FromText(const CStringDyn& text);

    int16_t Status() const { return m_status; }
    // The linked nodes themselves, for walks that hold no reference of
    // their own while the tree stays as it is.
    CParseNode* ParentNode() const { return m_parent.Node(); }
    CParseNode* NextNode() const { return m_next.Node(); }
    CParseNode* FirstChildNode() const { return m_firstChild.Node(); }
    uint32_t ReferenceCount() const { return m_refs; }
    uint16_t LinkCount() const { return m_links; }
    // Whether the node is a word node (CWordNode, from which no class
    // derives): the rule interpreter asks such a node's word directly
    // rather than through the node's virtual test. Only the word node's
    // constructors set it.
    bool IsWordNode() const { return m_wordNode; }
    // The most children a node holds: the count is stored in 16 bits.
    static constexpr uint16_t kMaxChildren = 0xFFFF;

protected:
    friend class CNodeHandle;
    friend class CObjStream;

    int16_t m_status = 0;
    bool m_wordNode = false;
    // Handles, child links and registry entries all count here, so the
    // count is wider than the child count it includes.
    uint32_t m_refs = 0;
    uint16_t m_links = 0;
    CNodeHandle m_parent;
    CNodeHandle m_prev;
    CNodeHandle m_next;
    CNodeHandle m_firstChild;
};

// ------------------------------------------------ CNodeHandle's inline members

inline CNodeHandle::CNodeHandle(CParseNode* node) : m_node(node) {
    if (m_node != nullptr)
        ++m_node->m_refs;
}

inline CNodeHandle::CNodeHandle(const CNodeHandle& other)
    : m_status(other.m_status), m_node(other.m_node) {
    if (m_node != nullptr)
        ++m_node->m_refs;
}

inline CNodeHandle& CNodeHandle::operator=(const CNodeHandle& other) {
    if (m_node == other.m_node)
        return *this;
    CParseNode* node = other.m_node;
    const int16_t status = other.m_status;
    if (node != nullptr)
        ++node->m_refs;
    Release();
    m_node = node;
    m_status = status;
    return *this;
}

inline void CNodeHandle::Release() {
    CParseNode* node = m_node;
    if (node == nullptr)
        return;
    m_node = nullptr;
    // No soft check of the count here: this runs for every handle the
    // engine lets go. Unlink checks the link count that the reference count
    // mirrors.
    if (--node->m_refs > node->m_links)
        return;
    ReleaseLast(node);
}

namespace nodelinks {
// The link a handle without a node answers; never written.
inline const CNodeHandle& None() {
    static const CNodeHandle none;
    return none;
}
}  // namespace nodelinks

inline const CNodeHandle& CNodeHandle::ParentLink() const {
    return m_node != nullptr ? m_node->m_parent : nodelinks::None();
}

inline const CNodeHandle& CNodeHandle::PrevLink() const {
    return m_node != nullptr ? m_node->m_prev : nodelinks::None();
}

inline const CNodeHandle& CNodeHandle::NextLink() const {
    return m_node != nullptr ? m_node->m_next : nodelinks::None();
}

inline const CNodeHandle& CNodeHandle::FirstChildLink() const {
    return m_node != nullptr ? m_node->m_firstChild : nodelinks::None();
}

inline bool CNodeHandle::TestAllOn(CParseNode* node, const CNodeRef& ref,
                                   const TAttrQuery& query) {
    if (node == nullptr)
        return false;
    return ref.path.Count() == 0 ? node->TestAll(ref, query) : TestAllAlong(node, ref, query);
}

inline bool CNodeHandle::TestAnyOn(CParseNode* node, const CNodeRef& ref,
                                   const TAttrQuery& query) {
    if (node == nullptr)
        return false;
    return ref.path.Count() == 0 ? node->TestAny(ref, query) : TestAnyAlong(node, ref, query);
}
