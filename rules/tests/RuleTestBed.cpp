/*
 * Lets interpreter tests run rule sets whose compiled code they assemble themselves, on small
 * sentence trees and with in-memory caches. AddRuleSet files the record under a made-up source
 * text, stores that source in a rules file and has it compiled; the compile hook looks the source
 * up and hands back the record. The hook and the folders must therefore be in place before a rule
 * set is added, and the rules file must be closed before its folder is deleted. MakeSentence turns
 * names into nodes and TreeText turns nodes back into text, so tests can compare whole trees as
 * strings.
 */
#include "rules/tests/RuleTestBed.h"

#include <cstdlib>

#include "core/FileSystem.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "model/TransUnitHandle.h"
#include "storage/CompileRule.h"

namespace {

// The records the stand-in compiler hands out, by rule-set source text.
std::map<std::string, CBlockDyn>& Records() {
    // Shared by AddRuleSet and the compile hook, which does not capture the fixture. It outlives a
    // single test, so TearDown has to empty it.
    static std::map<std::string, CBlockDyn> records;
    return records;
}

}  // namespace

std::string CTestRuleSetCache::Key(const CStringDyn& name, int32_t a, int32_t b) {
    // The slashes keep the numbers apart: 1 and 23 give "x/1/23", while 12 and 3 give "x/12/3".
    return std::string(name.c_str()) + "/" + std::to_string(a) + "/" + std::to_string(b);
}

void CTestRuleSetCache::ClearIfStale(uint32_t stamp, int32_t, int32_t) {
    // Items go only when the given stamp is newer than that of the last Add: after an Add with 5,
    // a call with 5 keeps them and a call with 6 drops them. The stored stamp is not raised here,
    // so newer calls keep clearing until the next Add.
    if (m_stamp < stamp)
        m_items.clear();
}

bool CTestRuleSetCache::Contains(const CStringDyn& name, int32_t a, int32_t b) {
    return m_items.count(Key(name, a, b)) != 0;
}

CCacheItemRef CTestRuleSetCache::Find(const CStringDyn& name, int32_t a, int32_t b) {
    // Counts misses as well as hits; Contains leaves the counter alone.
    ++finds;
    const auto it = m_items.find(Key(name, a, b));
    return it == m_items.end() ? CCacheItemRef() : it->second;
}

bool CTestRuleSetCache::Add(const CStringDyn& name, const CCacheItemRef& item, int32_t a,
                            int32_t b, uint32_t stamp) {
    ++adds;
    // One stamp serves the whole cache, so adding an item also renews the older ones.
    m_stamp = stamp;
    m_items[Key(name, a, b)] = item;
    return true;
}

bool CTestLookupCache::Contains(const CStringDyn& text, int32_t a, int32_t b) {
    return m_items.count(std::string(text.c_str()) + std::to_string(a) + std::to_string(b)) != 0;
}

CNumberedStringArray CTestLookupCache::Find(const CStringDyn& text, int32_t a, int32_t b) {
    const auto it = m_items.find(std::string(text.c_str()) + std::to_string(a) + std::to_string(b));
    // A miss and a stored empty list look the same here; Contains tells them apart.
    return it == m_items.end() ? CNumberedStringArray() : it->second;
}

bool CTestLookupCache::Add(const CStringDyn& text, const CNumberedStringArray& list, int32_t a,
                           int32_t b, uint32_t) {
    m_items[std::string(text.c_str()) + std::to_string(a) + std::to_string(b)] = list;
    return true;
}

void RuleRunTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "interp-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    std::filesystem::create_directories(m_dir / "base");
    std::filesystem::create_directories(m_dir / "shared");
    InitFileSystem(CStringDyn((m_dir / "base").string().c_str()));
    SetSharedDir(CStringDyn((m_dir / "shared").string().c_str()));
    // Stands in for the compiler. A source without a record yields an empty block and a message,
    // so a rule set that was not registered through AddRuleSet shows up as an error.
    SetCompileRuleHook([](const CStringDyn& source, int16_t, uint8_t, CStringDyn& message,
                          uint16_t& position) {
        const auto it = Records().find(source.c_str());
        if (it == Records().end()) {
            message = "no record";
            position = 0;
            return CBlockDyn();
        }
        return it->second;
    });
    m_store = std::make_unique<CRulesFile>(CStringDyn((m_dir / "base" / "ESGEN").string().c_str()),
                                           1000, 1001);
    ASSERT_EQ(m_store->GetError(), 0);
    // AddRuleSet puts its rule sets into this group, so it has to exist first.
    ASSERT_EQ(m_store->AddRuleGroup("G", "rules"), 0);
}

void RuleRunTest::TearDown() {
    // Closes the rules file while its folder still exists.
    m_store.reset();
    Records().clear();
    SetCompileRuleHook(nullptr);
    std::filesystem::remove_all(m_dir);
}

void RuleRunTest::AddRuleSet(const char* name, const CBlockDyn& record) {
    const std::string source = std::string("source of ") + name;
    // Must come before the compile call below, which reaches the hook. Adding the same name again
    // keeps the source text but swaps the record, and the new compile is what brings it into the
    // rules file.
    Records()[source] = record;
    if (m_store->HasRuleSet(name)) {
        ASSERT_EQ(m_store->SetRuleSetSource(name, source.c_str()), 0);
    } else {
        ASSERT_EQ(m_store->AddRuleSet("G", name, source.c_str(), 1), 0);
    }
    ASSERT_EQ(m_store->CompileRuleSet(name, 0), 0);
    (void)m_store->TakeError();
}

namespace {

CNodeHandle MakeWord(const std::string& name) {
    CNodeWord word;
    word.SetLiteral(CStringDyn(name.c_str()), 1, 0, CStringDyn(name.c_str()), 1000, 1001);
    CNodeHandle node = NewWordNode(word);
    // WordOf reads the name back from this same attribute, with the same empty node reference.
    node.SetAttr(CNodeRef(), 0, CAttrValue(CStringDyn(name.c_str())));
    return node;
}

}  // namespace

// The names a, (, b, c, ), d give a root with a word, a phrase of two words and a word, which
// TreeText writes as "a [100: b c] d". Phrases do not nest: a second "(" starts another phrase
// below the root.
CNodeHandle MakeSentence(const std::vector<std::string>& names) {
    CNodeHandle root = NewRootNode();
    CNodeHandle phrase;
    for (const std::string& name : names) {
        if (name == "(") {
            phrase = NewPhraseNode(100, CNodeHandle());
            root.AppendChild(phrase);
        } else if (name == ")") {
            // Lets go of the handle while the phrase stays in the tree. The empty handle is what
            // sends the following words to the root again.
            phrase.Release();
        } else if (!phrase.IsEmpty()) {
            phrase.AppendChild(MakeWord(name));
        } else {
            root.AppendChild(MakeWord(name));
        }
    }
    return root;
}

std::string WordOf(const CNodeHandle& node) {
    const CStringDyn text = node.GetAttr(CNodeRef(), 0).ToText();
    return std::string(text.c_str());
}

namespace {

void AppendTree(const CNodeHandle& node, std::string& out) {
    for (CNodeHandle child = node.FirstChild(); !child.IsEmpty(); child = child.NextSibling()) {
        // Adds a blank between neighbours, but not at the start or just inside a bracket, where
        // the text ends in the blank after the colon.
        if (!out.empty() && out.back() != '[' && out.back() != ' ')
            out += ' ';
        if (child.NodeType() == kNodeWord) {
            out += WordOf(child);
        } else if (child.FirstChild().IsEmpty() && child.NodeType() != 100) {
            out += "'" + std::string(child.Text().c_str()) + "'";
        } else {
            out += "[" + std::to_string(child.NodeType()) + ": ";
            AppendTree(child, out);
            out += "]";
        }
    }
}

}  // namespace

std::string TreeText(const CNodeHandle& root) {
    std::string out;
    AppendTree(root, out);
    return out;
}
