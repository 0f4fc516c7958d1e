/*
 * Implements the nodes that the tree tests are built from. A plain test node picks one of two
 * attribute tables by side and answers tests from attribute 0, while a test phrase passes the same
 * calls to its phrase group. The Make functions return new nodes inside handles, and constructor
 * and destructor keep a shared count that fixtures check for nodes left behind.
 */
#include "TestNodes.h"

#include <string>

#include "model/RootNode.h"

namespace {
// Test phrases are counted through their base class; root nodes are not counted.
int g_alive = 0;
}

CTestNode::CTestNode(uint16_t type, const char* name) : m_type(type), m_name(name) { ++g_alive; }

CTestNode::~CTestNode() { --g_alive; }

int CTestNode::Alive() { return g_alive; }

// The reference's selector and the other query fields are ignored; just the side and the value
// matter.
bool CTestNode::TestAll(const CNodeRef& ref, const TAttrQuery& query) {
    return GetAttr(ref, 0) == query.value;
}

// A single node has one value to test, so any and all come to the same.
bool CTestNode::TestAny(const CNodeRef& ref, const TAttrQuery& query) {
    return TestAll(ref, query);
}

CAttrValue CTestNode::GetAttr(const CNodeRef& ref, uint16_t id) {
    return (ref.side != 0 ? m_target : m_source).Get(id);
}

void CTestNode::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    (ref.side != 0 ? m_target : m_source).Set(id, value);
}

// The answer depends on the other node's type alone, which lets a test decide agreement by the
// category it passes.
bool CTestNode::AgreedBy(const CNodeHandle& other, uint16_t category, uint16_t) {
    return other.NodeType() == category;
}

// A plain node has no referents to remove; the count lets a test see that the call arrived.
void CTestNode::RemoveReferent(const CNodeHandle&) { ++removeReferentCalls; }

CTestPhrase::CTestPhrase(uint16_t type, const char* name, const CNodeHandle& primary)
    : CTestNode(type, name), m_group(primary) {}

bool CTestPhrase::TestAll(const CNodeRef& ref, const TAttrQuery& query) {
    return m_group.TestAll(ref, query);
}

bool CTestPhrase::TestAny(const CNodeRef& ref, const TAttrQuery& query) {
    return m_group.TestAny(ref, query);
}

CAttrValue CTestPhrase::GetAttr(const CNodeRef& ref, uint16_t id) {
    return m_group.GetAttr(ref, id);
}

void CTestPhrase::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    m_group.SetAttr(ref, id, value);
}

void CTestPhrase::RemoveReferent(const CNodeHandle& node) {
    // This override does not call the base method, so it has to count for itself.
    ++removeReferentCalls;
    m_group.RemoveReferent(node);
}

CStringDyn CTestPhrase::DebugText() { return m_name + ", ref=" + m_group.DebugText(); }

CNodeHandle MakeNode(uint16_t type, const char* name) {
    CNodeHandle node;
    // The handle takes over the new node, which is freed when the last handle to it lets go.
    node.Attach(new CTestNode(type, name));
    return node;
}

CNodeHandle MakePhrase(uint16_t type, const char* name, const CNodeHandle& primary) {
    CNodeHandle node;
    node.Attach(new CTestPhrase(type, name, primary));
    return node;
}

CNodeHandle MakeRoot() {
    CNodeHandle node;
    node.Attach(new CRootNode);
    return node;
}

// Walks the children forwards and checks the backward and parent links on the way. For children a
// and b, a wrong link at b gives "a,b!", and a stored count of 3 gives "a,b#3". The previous
// handle starts empty, so the first child must have no left sibling.
std::string ChildNames(const CNodeHandle& node) {
    std::string names;
    CNodeHandle previous;
    uint16_t count = 0;
    for (CNodeHandle child = node.FirstChild(); !child.IsEmpty(); child = child.NextSibling()) {
        if (!names.empty())
            names += ",";
        names += child.Text().Data();
        if (!(child.PrevSibling() == previous) || !(child.Parent() == node))
            names += "!"; // a broken link shows in the text
        previous = child;
        ++count;
    }
    if (count != node.ChildCount())
        names += "#" + std::to_string(node.ChildCount());
    return names;
}
