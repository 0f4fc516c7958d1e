#pragma once

#include <cstdint>

#include "core/AttrValue.h"
#include "core/StringDyn.h"
#include "model/NodePath.h"
#include "model/NodeRef.h"

class CParseNode;
class CNodeWord;
class CLiteralWordHandle;
class CWordAnalyzerRef;
class CStringList;

// The one way to hold a parse-tree node. Handles count references at the
// node; the tree links inside the nodes are handles too. A node, or a whole
// detached tree, is freed when the last handle from outside its own children
// goes. An empty handle answers every question with a neutral value.
class CNodeHandle {
public:
    CNodeHandle() = default;
    // A handle on the node (none for null), counted like any other.
    explicit CNodeHandle(CParseNode* node);
    // Copying, assigning and releasing are inline (see the end of
    // ParseNode.h): the engine does them at nearly every step.
    CNodeHandle(const CNodeHandle& other);
    CNodeHandle& operator=(const CNodeHandle& other);
    ~CNodeHandle() { Release(); }

    void Release();
    void Attach(CParseNode* node);
    bool operator==(const CNodeHandle& other) const { return m_node == other.m_node; }
    bool operator!=(const CNodeHandle& other) const { return m_node != other.m_node; }
    bool IsEmpty() const { return m_node == nullptr; }
    CParseNode* Node() const { return m_node; }
    int16_t Status() const { return m_status; }

    // Navigation.
    CNodeHandle Parent() const;
    CNodeHandle PrevSibling() const;
    CNodeHandle NextSibling() const;
    CNodeHandle FirstChild() const;
    CNodeHandle LastChild() const;
    // The node's own links to its parent, previous and next sibling and
    // first child (an empty handle for a handle without a node), inline: a
    // walk that moves a handle along one assigns it without a handle in
    // between, as it would assign Parent() and the others.
    const CNodeHandle& ParentLink() const;
    const CNodeHandle& PrevLink() const;
    const CNodeHandle& NextLink() const;
    const CNodeHandle& FirstChildLink() const;
    CNodeHandle Child(uint16_t n) const;
    CNodeHandle Root() const;
    void StepNext(const CNodeHandle& other);
    uint16_t Depth() const;
    uint16_t ChildIndex() const;
    uint16_t ChildCount() const;
    CStringDyn PositionText() const;
    // True when this node is the other node or one of its ancestors.
    bool IsAncestorOf(const CNodeHandle& other) const;

    // Editing. A node that has a parent is detached before it is linked;
    // a node is never linked under itself or one of its own descendants.
    void Unlink();
    void Detach();
    void InsertAfter(CNodeHandle node);
    void InsertBefore(CNodeHandle node);
    void PrependChild(CNodeHandle node);
    void AppendChild(CNodeHandle node);

    // Addressing.
    CNodeHandle Resolve(const CNodePath& path) const;
    CNodePath PathTo(const CNodeHandle& other) const;

    // Forwarders to the node's operations.
    uint16_t NodeType() const;
    uint16_t PunctType() const;
    CStringDyn Text() const;
    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) const;
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) const;
    // The same tests of a node the caller reaches without a handle (the
    // rule loop's cursor); a handle is taken only to follow a path.
    // A reference without steps (what most rules name) asks the node
    // itself, inline; one with steps follows them first.
    static bool TestAllOn(CParseNode* node, const CNodeRef& ref, const TAttrQuery& query);
    static bool TestAnyOn(CParseNode* node, const CNodeRef& ref, const TAttrQuery& query);
    bool AgreesWith(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) const;
    bool AgreedBy(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) const;
    bool IsParticleOf(const CNodeHandle& other, const CWordAnalyzerRef& analyzer) const;
    void CombineParticle(const CNodeRef& ref, const CStringDyn& text,
                         const CWordAnalyzerRef& analyzer,
                         const CWordAnalyzerRef& targetAnalyzer) const;
    void CombineParticleWord(const CNodeRef& ref, const CStringDyn& text,
                             const CWordAnalyzerRef& analyzer,
                             const CWordAnalyzerRef& targetAnalyzer) const;
    void Disambiguate(const CNodeRef& ref, const TAttrQuery& query) const;
    void ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) const;
    void ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query) const;
    void RaiseScore(const CNodeRef& ref, const TAttrQuery& query, uint16_t score) const;
    void SelectPrimary(const CNodeRef& ref, const CWordAnalyzerRef& targetAnalyzer) const;
    void SetPrimaryNode(const CNodeHandle& node) const;
    void AddReferent(const CNodeHandle& node) const;
    CNodeHandle GetPrimaryNode() const;
    void RemoveReferent(const CNodeHandle& node) const;
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) const;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) const;
    CAttrValue GetDictAttr(const CNodeRef& ref, uint16_t pofs, const CStringDyn& name) const;
    CNodeHandle LinkedNode() const;
    uint16_t RegisterNode(const CNodeHandle& node) const;
    CNodeHandle GetRegisteredNode(uint16_t number) const;
    CAttrValue GetSentenceAttr(uint16_t id) const;
    void SetSentenceAttr(uint16_t id, const CAttrValue& value) const;
    CLiteralWordHandle GetLexWord(const CNodeRef& ref) const;
    CStringDyn GetUnitText() const;
    CStringDyn DebugText() const;
    // A number token (asked of the node's kind: no text is built).
    bool IsNumberNode() const;
    void SwapSides() const;
    void CollectLiterals(CStringList& list, const CNodeRef& ref) const;
    void ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                          const CWordAnalyzerRef& targetAnalyzer) const;
    CNodeWord GetWord() const;
    CStringDyn ToText() const;
    // Rebuilds a node from its text form; only string nodes can be read
    // back. Any other type is reported and leaves the handle empty.
    void FromText(CStringDyn text);

private:
    // The object stream saves and restores the fields as they are.
    friend class CObjStream;
    friend class CParseNode;

    // Link fields of the nodes are set through these, keeping the counts.
    static void LinkAfter(CParseNode* node, CParseNode* added);
    static void LinkBefore(CParseNode* node, CParseNode* added);
    static void LinkFirstChild(CParseNode* node, CParseNode* added);
    // Readies a node for linking under newParent: false when either handle
    // is empty or the link would make a cycle; detaches a node that has a parent.
    bool DetachForLinking(CNodeHandle& node, const CNodeHandle& newParent) const;
    // TestAllOn and TestAnyOn of a reference with steps.
    static bool TestAllAlong(CParseNode* node, const CNodeRef& ref, const TAttrQuery& query);
    static bool TestAnyAlong(CParseNode* node, const CNodeRef& ref, const TAttrQuery& query);
    // What the release of a reference leaves to do when the node's count has
    // fallen to its link count or below: free it, or cut its children loose.
    static void ReleaseLast(CParseNode* node);

    int16_t m_status = 0;
    CParseNode* m_node = nullptr;
};

// The node class completes the inline members above.
#include "model/ParseNode.h"
