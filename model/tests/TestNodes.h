#pragma once

#include <cstdint>
#include <string>

#include "core/AttrTable.h"
#include "model/NodeHandle.h"
#include "model/ParseNode.h"
#include "model/PhraseGroup.h"

// Node kinds for the tree tests: a named node of any type with source and
// target attribute tables, and a phrase kind that keeps a phrase group.
// Every test node counts itself, so tests can see that trees are freed.
class CTestNode : public CParseNode {
public:
    CTestNode(uint16_t type, const char* name);
    ~CTestNode() override;

    uint16_t NodeType() const override { return m_type; }
    CStringDyn DebugText() override { return m_name; }
    CStringDyn Text() const override { return m_name; }
    // True when attribute 0 of the side equals the query's value.
    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) override;
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) override;
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) override;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) override;
    bool AgreedBy(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) override;
    void RemoveReferent(const CNodeHandle& node) override;

    static int Alive();
    int removeReferentCalls = 0;

protected:
    uint16_t m_type;
    CStringDyn m_name;
    CAttrTable m_source;
    CAttrTable m_target;
};

class CTestPhrase : public CTestNode {
public:
    CTestPhrase(uint16_t type, const char* name, const CNodeHandle& primary);

    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) override;
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) override;
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) override;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) override;
    void SetPrimaryNode(const CNodeHandle& node) override { m_group.SetPrimary(node); }
    CNodeHandle GetPrimaryNode() override { return m_group.GetPrimary(); }
    void AddReferent(const CNodeHandle& node) override { m_group.AddReferent(node); }
    void RemoveReferent(const CNodeHandle& node) override;
    CStringDyn DebugText() override;

    CPhraseGroup& Group() { return m_group; }

private:
    CPhraseGroup m_group;
};

CNodeHandle MakeNode(uint16_t type, const char* name);
CNodeHandle MakePhrase(uint16_t type, const char* name, const CNodeHandle& primary = {});
CNodeHandle MakeRoot();
// The names of the node's children in order, "a,b,c".
std::string ChildNames(const CNodeHandle& node);
