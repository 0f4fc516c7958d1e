#pragma once
// Test support for the interpreter: a rules file in a temporary folder whose
// rule sets compile to records assembled by the test, simple in-memory
// stand-ins for the engine's two caches, and small sentence trees.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BlockDyn.h"
#include "model/NodeHandle.h"
#include "rules/RuleCaches.h"
#include "storage/RulesFile.h"

// The engine's rule-set cache as the interpreter uses it, without stamps per
// direction or hashing; counts its look-ups.
class CTestRuleSetCache : public CRuleSetCacheBase {
public:
    void ClearIfStale(uint32_t stamp, int32_t languageA, int32_t languageB) override;
    bool Contains(const CStringDyn& name, int32_t a, int32_t b) override;
    CCacheItemRef Find(const CStringDyn& name, int32_t a, int32_t b) override;
    bool Add(const CStringDyn& name, const CCacheItemRef& item, int32_t a, int32_t b,
             uint32_t stamp) override;

    size_t Size() const { return m_items.size(); }
    int adds = 0;
    int finds = 0;

private:
    static std::string Key(const CStringDyn& name, int32_t a, int32_t b);
    std::map<std::string, CCacheItemRef> m_items;
    uint32_t m_stamp = 0;
};

class CTestLookupCache : public CLookupCacheBase {
public:
    void ClearIfStale(uint32_t, int32_t, int32_t) override {}
    bool Contains(const CStringDyn& text, int32_t a, int32_t b) override;
    CNumberedStringArray Find(const CStringDyn& text, int32_t a, int32_t b) override;
    bool Add(const CStringDyn& text, const CNumberedStringArray& list, int32_t a, int32_t b,
             uint32_t stamp) override;

private:
    std::map<std::string, CNumberedStringArray> m_items;
};

class RuleRunTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a rule set under the name whose compiled code is the record.
    void AddRuleSet(const char* name, const CBlockDyn& record);

    std::filesystem::path m_dir;
    std::unique_ptr<CRulesFile> m_store;
    CTestRuleSetCache m_cache;
    CTestLookupCache m_lookups;
};

// A sentence: a root with one word node per name (attribute 0, Word, holds
// the name on both sides) and, for names starting with "(", a phrase node of
// type 100 whose children are the names up to ")".
CNodeHandle MakeSentence(const std::vector<std::string>& names);
// The tree below the root as text: names of word nodes, phrase nodes as
// "[type: children]", string nodes as "'text'".
std::string TreeText(const CNodeHandle& root);
// The Word attribute text of a node.
std::string WordOf(const CNodeHandle& node);
