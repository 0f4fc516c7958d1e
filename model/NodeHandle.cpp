/*
 * Holds parse trees together through counted handles and gives access to their nodes. A node
 * refers to its parent, siblings and first child by handle, so its count includes one reference
 * from each child, and freeing a tree rests on comparing that count with the number of children.
 * Edits first check and detach the node, then set the links in both directions. Resolve follows a
 * path of steps, and OnTarget uses it to run an operation on the node found; other calls go
 * straight to the node held. Queries on an empty handle give a neutral value.
 */
#include "model/NodeHandle.h"

#include <cstdio>
#include <new>

#include "core/AllocFault.h"
#include "core/OutputMessage.h"
#include "core/SoftCheck.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "model/StringNode.h"
#include "model/WordAnalyzerRef.h"

namespace {

// A chain of primary nodes longer than this is taken for a loop.
constexpr int kMaxPrimaryChain = 256;

// Attributes CWFirstSingular .. CWThirdPlural, tried for agreement category 66.
constexpr uint16_t kCategoryPersonNumber = 66;
constexpr uint16_t kFirstPersonNumberAttr = 34;
constexpr uint16_t kLastPersonNumberAttr = 39;
constexpr int32_t kValueTrue = 1008;

} // namespace

// ---------------------------------------------------------------- life cycle

void CNodeHandle::Attach(CParseNode* node) {
    // The new reference is counted before the old one is dropped; attaching the node already held
    // could otherwise free it in between.
    if (node != nullptr)
        ++node->m_refs;
    Release();
    m_node = node;
}

// A count of zero frees the node. Otherwise each child holds one reference through m_parent, so a
// count equal to m_links means that only the children are left: with three children and one
// outside handle the count is 4, and it falls to 3 when that handle goes. A node still linked
// under a parent has a further reference, from its previous sibling or the parent's m_firstChild,
// and so does not get past the comparison.
void CNodeHandle::ReleaseLast(CParseNode* node) {
    if (node->m_refs == 0) {
        delete node;
        return;
    }
    if (node->m_refs != node->m_links)
        return;
    // Only the node's own children still refer to it: cut them loose. The
    // last parent link released frees the node; children nobody else holds
    // are freed when the local handles leave them.
    CNodeHandle child = node->m_firstChild;
    node->m_firstChild.Release();
    // m_links keeps its value while the children let go. With three children the count runs 2, 1,
    // 0 against 3, so the two counts do not match again and the node is deleted only at 0. That
    // happens inside the last turn, so node must not be used in the loop or after it.
    while (!child.IsEmpty()) {
        CNodeHandle next = child.m_node->m_next;
        child.m_node->m_parent.Release();
        // Neighbours hold each other through m_next and m_prev. Both directions have to be cut, or
        // the pair would keep each other's counts above zero for good.
        child.m_node->m_next.Release();
        if (!next.IsEmpty())
            next.m_node->m_prev.Release();
        child = next;
    }
}

// ---------------------------------------------------------------- navigation

CNodeHandle CNodeHandle::Parent() const { return m_node ? m_node->m_parent : CNodeHandle(); }

CNodeHandle CNodeHandle::PrevSibling() const { return m_node ? m_node->m_prev : CNodeHandle(); }

CNodeHandle CNodeHandle::NextSibling() const { return m_node ? m_node->m_next : CNodeHandle(); }

CNodeHandle CNodeHandle::FirstChild() const {
    return m_node ? m_node->m_firstChild : CNodeHandle();
}

// Walks the whole sibling chain, since a node keeps a handle only to its first child.
CNodeHandle CNodeHandle::LastChild() const {
    CNodeHandle child = FirstChild();
    while (!child.IsEmpty() && !child.m_node->m_next.IsEmpty())
        child = child.m_node->m_next;
    return child;
}

// Children are numbered from 1, as in ChildIndex: n = 3 moves on twice from the first child. A
// number past the end gives an empty handle, and 0 gives the first child just as 1 does.
CNodeHandle CNodeHandle::Child(uint16_t n) const {
    CNodeHandle child = FirstChild();
    for (uint16_t i = 1; i < n && !child.IsEmpty(); ++i)
        child = child.m_node->m_next;
    return child;
}

CNodeHandle CNodeHandle::Root() const {
    CNodeHandle node = *this;
    while (!node.IsEmpty() && !node.m_node->m_parent.IsEmpty())
        node = node.m_node->m_parent;
    return node;
}

void CNodeHandle::StepNext(const CNodeHandle& other) {
    // The step changes only the node; the handle's own status is put back after the assignment.
    const int16_t status = m_status;
    *this = other.NextSibling();
    m_status = status;
}

// Counts the parent links above the node: 0 for a root, a detached node or an empty handle. The
// walk uses bare pointers, as the tree itself keeps the ancestors alive.
uint16_t CNodeHandle::Depth() const {
    uint16_t depth = 0;
    for (CParseNode* node = m_node; node != nullptr && !node->m_parent.IsEmpty();
         node = node->m_parent.m_node)
        ++depth;
    return depth;
}

// Counts from 1 by walking back over the previous siblings; 0 is left to mean that there is no
// parent.
uint16_t CNodeHandle::ChildIndex() const {
    if (m_node == nullptr || m_node->m_parent.IsEmpty())
        return 0;
    uint16_t index = 1;
    for (CParseNode* node = m_node->m_prev.m_node; node != nullptr; node = node->m_prev.m_node)
        ++index;
    return index;
}

// m_links is kept up to date by the link methods and Unlink, so nothing is walked.
uint16_t CNodeHandle::ChildCount() const { return m_node ? m_node->m_links : 0; }

// Builds the text from the node upwards, each step going in front. For the third child of the
// root's second child, "3" comes first, then "2." is put before it, giving "2.3". The root adds
// nothing, so its own text is empty.
CStringDyn CNodeHandle::PositionText() const {
    CStringDyn text;
    for (CNodeHandle node = *this; !node.IsEmpty() && !node.Parent().IsEmpty();
         node = node.Parent()) {
        // Enough for the largest 16-bit index, 65535, and the closing zero.
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%u", unsigned(node.ChildIndex()));
        CStringDyn step(buffer);
        if (text.Length() > 0)
            step.AppendChar('.');
        text = step + text;
    }
    return text;
}

// The walk starts at the other node itself, so a node counts as its own ancestor. DetachForLinking
// relies on this to refuse linking a node under itself.
bool CNodeHandle::IsAncestorOf(const CNodeHandle& other) const {
    if (m_node == nullptr)
        return false;
    for (CParseNode* node = other.m_node; node != nullptr; node = node->m_parent.m_node)
        if (node == m_node)
            return true;
    return false;
}

// ---------------------------------------------------------------- editing

void CNodeHandle::Unlink() {
    // Siblings are linked only under a common parent, so a node without a parent has nothing to
    // undo.
    if (m_node == nullptr || m_node->m_parent.IsEmpty())
        return;
    CParseNode* node = m_node;
    const CNodeHandle parent = node->m_parent; // keeps the parent while it changes
    node->m_parent.Release();
    // The node was one of the parent's children, counted when linked.
    if (QZ_CHECK(parent.m_node->m_links > 0))
        --parent.m_node->m_links;
    // When the first child leaves, its next sibling takes that place, or none if it was the only
    // child.
    if (parent.m_node->m_firstChild == *this)
        parent.m_node->m_firstChild = node->m_next;
    const CNodeHandle prev = node->m_prev;
    const CNodeHandle next = node->m_next;
    if (!prev.IsEmpty())
        prev.m_node->m_next = next;
    if (!next.IsEmpty())
        next.m_node->m_prev = prev;
    node->m_prev.Release();
    node->m_next.Release();
}

// Takes the node out of the tree and also has every former ancestor up to the root drop it as a
// referent; Unlink alone changes just the tree links. The parent is fetched first because Unlink
// clears it.
void CNodeHandle::Detach() {
    if (m_node == nullptr)
        return;
    CNodeHandle ancestor = Parent();
    Unlink();
    for (; !ancestor.IsEmpty(); ancestor = ancestor.Parent())
        ancestor.m_node->RemoveReferent(*this);
}

// The node must have a parent, and the added node must already be detached: its old links are
// overwritten here without mending its former neighbours.
void CNodeHandle::LinkAfter(CParseNode* node, CParseNode* added) {
    CParseNode* parent = node->m_parent.m_node;
    ++parent->m_links;
    // The added node takes over the next sibling before node->m_next is changed. That reference
    // keeps the rest of the chain alive when the old one is dropped.
    added->m_next = node->m_next;
    added->m_parent = node->m_parent;
    added->m_prev.Attach(node);
    node->m_next.Attach(added);
    if (!added->m_next.IsEmpty())
        added->m_next.m_node->m_prev.Attach(added);
}

void CNodeHandle::LinkBefore(CParseNode* node, CParseNode* added) {
    CParseNode* parent = node->m_parent.m_node;
    ++parent->m_links;
    added->m_next.Attach(node);
    added->m_parent = node->m_parent;
    // Copied before node->m_prev is overwritten. If it is empty, the node was the first child, and
    // the parent's m_firstChild has to move to the added node.
    added->m_prev = node->m_prev;
    node->m_prev.Attach(added);
    if (!added->m_prev.IsEmpty())
        added->m_prev.m_node->m_next.Attach(added);
    else
        parent->m_firstChild.Attach(added);
}

// Only for a node without children: replacing m_firstChild would cut off a chain already there.
// PrependChild and AppendChild test for that first.
void CNodeHandle::LinkFirstChild(CParseNode* node, CParseNode* added) {
    ++node->m_links;
    node->m_firstChild.Attach(added);
    added->m_parent.Attach(node);
    added->m_prev.Release();
    added->m_next.Release();
}

// Checks first and detaches last, so a refused node stays where it was. A move within the same
// parent is allowed even at the child limit, because detaching frees the place that the link then
// takes.
bool CNodeHandle::DetachForLinking(CNodeHandle& node, const CNodeHandle& newParent) const {
    if (m_node == nullptr || node.m_node == nullptr)
        return false;
    // A node is never linked under itself or one of its own descendants:
    // that would make a cycle that no rule could undo.
    if (node.IsAncestorOf(newParent))
        return false;
    // A node that holds as many children as its count can tell takes no
    // more (a runaway rule adding nodes stops growing the tree here).
    if (!newParent.IsEmpty() && newParent.m_node->m_links >= CParseNode::kMaxChildren &&
        node.Parent() != newParent)
        return false;
    // This also runs for a move under the same parent, so the ancestors drop the node as a
    // referent then too.
    if (!node.Parent().IsEmpty())
        node.Detach();
    return true;
}

// The parameter is a handle of its own, which keeps the node alive between being detached and
// being linked again. If this node has no parent there is no place beside it: the other node is
// still taken out of its tree and stays detached.
void CNodeHandle::InsertAfter(CNodeHandle node) {
    const CNodeHandle parent = Parent();
    // Without the first test a node inserted after itself would be detached, and LinkAfter would
    // then find no parent to link under.
    if (node == *this || !DetachForLinking(node, parent))
        return;
    if (!parent.IsEmpty())
        LinkAfter(m_node, node.m_node);
}

// Follows the same rules as InsertAfter, including what happens when this node has no parent.
void CNodeHandle::InsertBefore(CNodeHandle node) {
    const CNodeHandle parent = Parent();
    if (node == *this || !DetachForLinking(node, parent))
        return;
    if (!parent.IsEmpty())
        LinkBefore(m_node, node.m_node);
}

void CNodeHandle::PrependChild(CNodeHandle node) {
    if (!DetachForLinking(node, *this))
        return;
    // Asked only after the detaching, since the node may itself have been the first child. If it
    // was the only one, no children are left and LinkFirstChild is the right call.
    if (!m_node->m_firstChild.IsEmpty())
        LinkBefore(m_node->m_firstChild.m_node, node.m_node);
    else
        LinkFirstChild(m_node, node.m_node);
}

void CNodeHandle::AppendChild(CNodeHandle node) {
    if (!DetachForLinking(node, *this))
        return;
    // As in PrependChild, the children are looked at after the detaching. Finding the last one
    // walks the chain, so the cost of an append grows with the number of children.
    if (!m_node->m_firstChild.IsEmpty())
        LinkAfter(LastChild().m_node, node.m_node);
    else
        LinkFirstChild(m_node, node.m_node);
}

// ---------------------------------------------------------------- addressing

namespace {

CNodeHandle FirstChildOfType(const CNodeHandle& node, uint16_t type) {
    for (CNodeHandle child = node.FirstChild(); !child.IsEmpty(); child = child.NextSibling())
        if (child.NodeType() == type)
            return child;
    return CNodeHandle();
}

} // namespace

// Each step starts from the node the step before reached, and the walk ends as soon as one leads
// nowhere. A path without steps gives this node itself.
CNodeHandle CNodeHandle::Resolve(const CNodePath& path) const {
    CNodeHandle current = *this;
    for (uint16_t i = 0; i < path.Count() && !current.IsEmpty(); ++i) {
        const uint8_t type = path.StepTypeArg(i);
        switch (path.StepKind(i)) {
        case CNodePath::kStepChild:
            current = current.Child(path.StepNumberArg(i));
            break;
        case CNodePath::kStepChildOfType:
            current = FirstChildOfType(current, type);
            break;
        case CNodePath::kStepParent:
            current = current.Parent();
            break;
        case CNodePath::kStepParentNotRoot:
            // Like a plain step up, but arriving at the root counts as finding nothing.
            current = current.Parent();
            if (current.NodeType() == kNodeRoot)
                current.Release();
            break;
        case CNodePath::kStepPrimaryChild: {
            CNodeHandle owner = current;
            CNodeHandle found;
            // Looks for a child of the type under the current node, then under its primary node,
            // then under that one's, until one is found or the chain ends. The limit on n stops
            // the search if the primary nodes form a loop.
            for (int n = 0; n < kMaxPrimaryChain && !owner.IsEmpty() && found.IsEmpty(); ++n) {
                found = FirstChildOfType(owner, type);
                if (found.IsEmpty())
                    owner = owner.GetPrimaryNode();
            }
            current = found;
            break;
        }
        default:
            // A step of unknown kind addresses nothing.
            current.Release();
            break;
        }
    }
    return current;
}

// The deeper side is brought up first, then both sides go up together until they meet. From the
// node at "1.2" to the one at "2.3" the path is parent, parent, child 2, child 3. Both nodes must
// be in the same tree; otherwise the path steps above the root and resolves to nothing.
CNodePath CNodeHandle::PathTo(const CNodeHandle& other) const {
    // The same node needs no steps; an empty handle on either side gives the same empty path.
    if (m_node == nullptr || other.m_node == nullptr || *this == other)
        return CNodePath();
    const uint16_t depth = Depth();
    const uint16_t otherDepth = other.Depth();
    CNodePath path;
    if (otherDepth < depth) {
        path = Parent().PathTo(other);
        path.Prepend(CNodePath::kStepParent, 0, 0);
    } else if (otherDepth > depth) {
        path = PathTo(other.Parent());
        path.Append(CNodePath::kStepChild, 0, static_cast<uint8_t>(other.ChildIndex()));
    } else {
        path = Parent().PathTo(other.Parent());
        path.Prepend(CNodePath::kStepParent, 0, 0);
        path.Append(CNodePath::kStepChild, 0, static_cast<uint8_t>(other.ChildIndex()));
    }
    return path;
}

namespace {

// Runs the operation on the node the reference's path leads to from the
// handle's node, handing it the reference without its path; answers the
// fallback when there is no such node. A reference without steps (what
// most rules name) leads to the handle's own node: the operation then runs
// on it directly, and the reference goes on as it is, its path already
// empty.
template <typename R, typename Op>
R OnTarget(CParseNode* node, const CNodeRef& ref, R fallback, Op op) {
    if (node == nullptr)
        return fallback;
    if (ref.path.Count() == 0)
        return op(*node, ref);
    // The handle keeps the node found alive while the operation runs on it.
    const CNodeHandle target = CNodeHandle(node).Resolve(ref.path);
    return target.IsEmpty() ? fallback : op(*target.Node(), ref.WithoutPath());
}

template <typename R, typename Op>
R OnTarget(const CNodeHandle& self, const CNodeRef& ref, R fallback, Op op) {
    return OnTarget(self.Node(), ref, fallback, op);
}

// The same for an operation that answers nothing.
template <typename Op>
void OnTarget(const CNodeHandle& self, const CNodeRef& ref, Op op) {
    // The zeros only give the answering form a value to return; they are thrown away.
    OnTarget(self, ref, 0, [&](CParseNode& node, const CNodeRef& r) {
        op(node, r);
        return 0;
    });
}

} // namespace

// ---------------------------------------------------------------- forwarders

uint16_t CNodeHandle::NodeType() const { return m_node ? m_node->NodeType() : 0; }

uint16_t CNodeHandle::PunctType() const { return m_node ? m_node->PunctType() : 0; }

CStringDyn CNodeHandle::Text() const { return m_node ? m_node->Text() : CStringDyn(); }

bool CNodeHandle::TestAll(const CNodeRef& ref, const TAttrQuery& query) const {
    return TestAllOn(m_node, ref, query);
}

bool CNodeHandle::TestAny(const CNodeRef& ref, const TAttrQuery& query) const {
    return TestAnyOn(m_node, ref, query);
}

// A path that leads nowhere makes the test false, for "all" just as for "any".
bool CNodeHandle::TestAllAlong(CParseNode* node, const CNodeRef& ref, const TAttrQuery& query) {
    return OnTarget(node, ref, false,
                    [&](CParseNode& n, const CNodeRef& r) { return n.TestAll(r, query); });
}

bool CNodeHandle::TestAnyAlong(CParseNode* node, const CNodeRef& ref, const TAttrQuery& query) {
    return OnTarget(node, ref, false,
                    [&](CParseNode& n, const CNodeRef& r) { return n.TestAny(r, query); });
}

bool CNodeHandle::AgreesWith(const CNodeHandle& other, uint16_t category,
                             uint16_t otherCategory) const {
    return m_node != nullptr && m_node->AgreesWith(other, category, otherCategory);
}

bool CNodeHandle::AgreedBy(const CNodeHandle& other, uint16_t category,
                           uint16_t otherCategory) const {
    if (m_node == nullptr)
        return false;
    // This category is settled here, without asking the node and without looking at the other
    // category. One attribute from 34 to 39 must hold the value on both nodes: if one node has 34
    // and 36 and the other 36 and 37, they agree through 36, while 34 against 35 does not count.
    if (category == kCategoryPersonNumber) {
        // A reference without steps, so each GetAttr reads the very node its handle holds.
        const CNodeRef self;
        const CAttrValue yes(kValueTrue);
        for (uint16_t id = kFirstPersonNumberAttr; id <= kLastPersonNumberAttr; ++id)
            if (GetAttr(self, id) == yes && other.GetAttr(self, id) == yes)
                return true;
        return false;
    }
    return m_node->AgreedBy(other, category, otherCategory);
}

bool CNodeHandle::IsParticleOf(const CNodeHandle& other, const CWordAnalyzerRef& analyzer) const {
    return m_node != nullptr && m_node->IsParticleOf(other, analyzer);
}

// The reference is handed to this node with its path still in it, unlike in the methods that go
// through OnTarget.
void CNodeHandle::CombineParticle(const CNodeRef& ref, const CStringDyn& text,
                                  const CWordAnalyzerRef& analyzer,
                                  const CWordAnalyzerRef& targetAnalyzer) const {
    if (m_node != nullptr)
        m_node->CombineParticle(ref, text, analyzer, targetAnalyzer);
}

void CNodeHandle::CombineParticleWord(const CNodeRef& ref, const CStringDyn& text,
                                      const CWordAnalyzerRef& analyzer,
                                      const CWordAnalyzerRef& targetAnalyzer) const {
    if (m_node == nullptr)
        return;
    // The text goes directly before the value of attribute 0, with no space: "up" and "set" give
    // "upset". That value is read from the node the path leads to, while CombineParticle is called
    // on this node with the full reference.
    const CStringDyn joined = text + GetAttr(ref, 0).ToText();
    CombineParticle(ref, joined, analyzer, targetAnalyzer);
}

// Const because the handle stays the same, though the node it leads to may change. If the path
// leads nowhere, nothing is done; the other changing methods built on OnTarget behave alike.
void CNodeHandle::Disambiguate(const CNodeRef& ref, const TAttrQuery& query) const {
    OnTarget(*this, ref, [&](CParseNode& node, const CNodeRef& r) { node.Disambiguate(r, query); });
}

void CNodeHandle::ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) const {
    OnTarget(*this, ref, [&](CParseNode& node, const CNodeRef& r) { node.ExcludeAttr(r, query); });
}

void CNodeHandle::ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query) const {
    OnTarget(*this, ref, [&](CParseNode& node, const CNodeRef& r) { node.ExcludeMorph(r, query); });
}

void CNodeHandle::RaiseScore(const CNodeRef& ref, const TAttrQuery& query, uint16_t score) const {
    OnTarget(*this, ref,
             [&](CParseNode& node, const CNodeRef& r) { node.RaiseScore(r, query, score); });
}

void CNodeHandle::SelectPrimary(const CNodeRef& ref, const CWordAnalyzerRef& targetAnalyzer) const {
    OnTarget(*this, ref,
             [&](CParseNode& node, const CNodeRef& r) { node.SelectPrimary(r, targetAnalyzer); });
}

void CNodeHandle::SetPrimaryNode(const CNodeHandle& node) const {
    if (m_node != nullptr)
        m_node->SetPrimaryNode(node);
}

void CNodeHandle::AddReferent(const CNodeHandle& node) const {
    if (m_node != nullptr)
        m_node->AddReferent(node);
}

CNodeHandle CNodeHandle::GetPrimaryNode() const {
    return m_node ? m_node->GetPrimaryNode() : CNodeHandle();
}

void CNodeHandle::RemoveReferent(const CNodeHandle& node) const {
    if (m_node != nullptr)
        m_node->RemoveReferent(node);
}

// An empty value comes back when the path leads nowhere.
CAttrValue CNodeHandle::GetAttr(const CNodeRef& ref, uint16_t id) const {
    return OnTarget(*this, ref, CAttrValue(),
                    [&](CParseNode& node, const CNodeRef& r) { return node.GetAttr(r, id); });
}

void CNodeHandle::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) const {
    OnTarget(*this, ref, [&](CParseNode& node, const CNodeRef& r) { node.SetAttr(r, id, value); });
}

CAttrValue CNodeHandle::GetDictAttr(const CNodeRef& ref, uint16_t pofs,
                                    const CStringDyn& name) const {
    return OnTarget(*this, ref, CAttrValue(), [&](CParseNode& node, const CNodeRef& r) {
        return node.GetDictAttr(r, pofs, name);
    });
}

CNodeHandle CNodeHandle::LinkedNode() const {
    return m_node ? m_node->GetLinkedNode() : CNodeHandle();
}

// Without a node the answer is 0.
uint16_t CNodeHandle::RegisterNode(const CNodeHandle& node) const {
    return m_node ? m_node->RegisterNode(node) : 0;
}

CNodeHandle CNodeHandle::GetRegisteredNode(uint16_t number) const {
    return m_node ? m_node->GetRegisteredNode(number) : CNodeHandle();
}

CAttrValue CNodeHandle::GetSentenceAttr(uint16_t id) const {
    return m_node ? m_node->GetSentenceAttr(id) : CAttrValue();
}

void CNodeHandle::SetSentenceAttr(uint16_t id, const CAttrValue& value) const {
    if (m_node != nullptr)
        m_node->SetSentenceAttr(id, value);
}

// The fallback is an empty word handle, so FormText on it gives an empty text.
CLiteralWordHandle CNodeHandle::GetLexWord(const CNodeRef& ref) const {
    return OnTarget(*this, ref, CLiteralWordHandle(),
                    [&](CParseNode& node, const CNodeRef& r) { return node.GetLexWord(r); });
}

CStringDyn CNodeHandle::GetUnitText() const {
    return m_node ? m_node->GetUnitText() : CStringDyn();
}

CStringDyn CNodeHandle::DebugText() const { return m_node ? m_node->DebugText() : CStringDyn(); }

// Told by the stream class, not by the node type.
bool CNodeHandle::IsNumberNode() const {
    return m_node != nullptr && m_node->StreamClass() == kStreamNumber;
}

void CNodeHandle::SwapSides() const {
    if (m_node != nullptr)
        m_node->SwapSides();
}

// As in CombineParticle, the node gets the reference with its path unresolved.
void CNodeHandle::CollectLiterals(CStringList& list, const CNodeRef& ref) const {
    if (m_node != nullptr)
        m_node->CollectLiterals(list, ref);
}

void CNodeHandle::ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                                   const CWordAnalyzerRef& targetAnalyzer) const {
    if (m_node != nullptr)
        m_node->ChangeTargetWord(ref, text, targetAnalyzer);
}

CNodeWord CNodeHandle::GetWord() const { return m_node ? m_node->GetWord() : CNodeWord(); }

CStringDyn CNodeHandle::ToText() const { return m_node ? m_node->ToText() : CStringDyn(); }

// The old node is let go first, so the handle ends up empty if the type is not accepted or memory
// runs out. The text is taken by value because reading uses it up: the first field gives the node
// type, and what remains goes to the new node's own FromText.
void CNodeHandle::FromText(CStringDyn text) {
    Release();
    uint16_t type = 0;
    text.TakeField().ToUShort(type);
    // String nodes are the one type that can be read back; another type leaves a message and an
    // empty handle.
    if (type != kNodeString) {
        OutputMessage("not supported yet");
        return;
    }
    Attach(new (qzfault::kMayFail) CStringNode());
    if (m_node != nullptr)
        m_node->FromText(text);
}
