/*
 * Builds node trees for rule tests from a bracketed notation such as Statement(VerbPhrase(a b))
 * and writes trees back as similar text for comparison. A recursive parser makes a phrase of a
 * name followed by brackets and asks the analyser for any other name, so the analyser's readings
 * have to be added before the text is parsed. Phrase types, attribute names and symbolic values
 * are looked up in one predefined symbol table. The printed form adds differing target words and
 * shows just a few attributes, so it is not meant to be parsed again.
 */
#include "rules/tests/ClauseTestBed.h"

#include <gtest/gtest.h>

#include <cctype>

#include "core/NamedAttrList.h"
#include "lang/NodeNames.h"
#include "model/DictWordHandle.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/TransUnitHandle.h"
#include "rules/PredefinedSymbols.h"
#include "rules/RuleTokens.h"

namespace {

// The path stays empty, so the reference means the node itself; side 0 is the source and 1 the
// target.
CNodeRef SideRef(int16_t side) {
    CNodeRef ref;
    ref.side = side;
    return ref;
}

CLiteralWordHandle LiteralWord(const std::string& text, uint8_t pofs, uint32_t features,
                               const std::vector<std::string>& attributes, int32_t language) {
    CLiteralWordHandle word;
    word.SetLiteral(CStringDyn(text.c_str()), pofs, 0, language);
    word.FeaturesRef().SetMask(features);
    word.MorphMaskRef() = NoFormsMask();
    // kAllForms is a marker and not an attribute: it switches the form mask from none to all and
    // is not stored. Other names are stored with a "+" in front, so callers pass them without it.
    for (const std::string& a : attributes) {
        if (a == kAllForms)
            word.MorphMaskRef() = AllFormsMask();
        else
            word.AttributesRef().Add(CNamedAttr(CStringDyn(("+" + a).c_str())));
    }
    // Attribute 0 holds the word's own text; Append reads that attribute for the word it prints.
    word.AttrTableRef().Set(0, CAttrValue(CStringDyn(text.c_str())));
    return word;
}

} // namespace

// Adding the same text again appends another reading instead of replacing the first. Without a
// target the word stands for itself on both sides.
void CLexiconAnalyzer::Add(const char* text, uint8_t pofs, const char* target, uint32_t features,
                           std::vector<std::string> attributes) {
    m_readings[text].push_back(
        {pofs, target != nullptr ? target : text, features, std::move(attributes)});
}

// Goes by the text alone and ignores the other two arguments, so a word counts as known in any
// part of speech.
bool CLexiconAnalyzer::IsKnown(const CStringDyn& text, uint8_t, uint8_t) {
    return m_readings.count(text.c_str()) != 0;
}

CNodeWord CLexiconAnalyzer::LookupWord(const CStringDyn& text, uint8_t, int32_t) {
    // Noted before the search, so that unknown words appear in the list as well and repeated
    // lookups appear repeatedly.
    looked.emplace_back(text.c_str());
    CNodeWord word;
    const auto found = m_readings.find(text.c_str());
    if (found == m_readings.end()) {
        // An unknown word still gets one reading, with part of speech 1, no features and the same
        // text on both sides, so a test need not add words whose properties do not matter.
        word.AddPair(CTransUnitHandle(LiteralWord(text.c_str(), 1, 0, {}, Language()),
                                      LiteralWord(text.c_str(), 1, 0, {}, Language())));
        return word;
    }
    // Every reading becomes one source and target pair, in the order of the Add calls. Both halves
    // share part of speech, features, attributes and language; only the text may differ.
    for (const TReading& r : found->second)
        word.AddPair(CTransUnitHandle(
            LiteralWord(found->first, r.pofs, r.features, r.attributes, Language()),
            LiteralWord(r.target, r.pofs, r.features, r.attributes, Language())));
    return word;
}

// Passes the work on to the module given by SetModule, with this analyser as the one to use; the
// second analyser is ignored.
void CLexiconAnalyzer::InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                                   const CWordAnalyzerRef& self, const CWordAnalyzerRef&) {
    m_module.InflectWord(node, root, self, false);
}

void CLexiconAnalyzer::InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                                   const CWordAnalyzerRef& self, const CWordAnalyzerRef&) {
    m_module.InflectVerb(node, root, self, false);
}

bool CLexiconAnalyzer::StripReflexive(CStringDyn& text) { return m_module.StripReflexive(text); }

int32_t SymbolValue(const std::string& name) {
    size_t count = 0;
    const TPredefinedSymbol* symbols = LatePredefinedSymbols(count);
    int32_t value = -1;
    for (size_t i = 0; i < count; ++i) {
        // Symbols of other kinds may have the same name and are passed over. The loop does not
        // stop at a hit, so the last fitting entry wins, and -1 is left when there is none.
        const uint16_t kind = symbols[i].kind;
        if (name == symbols[i].name &&
            (kind == kTokNodeTypeName || kind == kTokNodeAttr || kind == kTokConstant))
            value = symbols[i].value;
    }
    return value;
}

namespace {

class CClauseParser {
public:
    CClauseParser(const std::string& text, const CWordAnalyzerRef& analyzer)
        : m_text(text), m_analyzer(analyzer) {}

    // Reads siblings up to a closing bracket or the end of the text and leaves the bracket unread.
    // Both ends count as success here, so the caller must check which one it was: ParseNode
    // requires the bracket, ParseClause the end.
    bool ParseInto(const CNodeHandle& parent) {
        for (;;) {
            Skip();
            if (m_at >= m_text.size() || m_text[m_at] == ')')
                return true;
            CNodeHandle node = ParseNode();
            if (node.IsEmpty())
                return false;
            CNodeHandle p = parent;
            p.AppendChild(node);
        }
    }
    bool AtEnd() {
        Skip();
        return m_at >= m_text.size();
    }

private:
    void Skip() {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    // Stops in front of the delimiter without consuming it, and callers look at that character to
    // decide what follows. The result is empty when a delimiter comes first.
    std::string Name() {
        Skip();
        const size_t start = m_at;
        while (m_at < m_text.size() && std::string("(){},= ").find(m_text[m_at]) == std::string::npos)
            ++m_at;
        return m_text.substr(start, m_at - start);
    }
    // An empty handle reports malformed text; ParseInto passes it up as false through every level,
    // and ParseClause turns it into a test failure.
    CNodeHandle ParseNode() {
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == '\'') {
            const size_t end = m_text.find('\'', m_at + 1);
            if (end == std::string::npos)
                return CNodeHandle();
            const std::string mark = m_text.substr(m_at + 1, end - m_at - 1);
            m_at = end + 1;
            return NewPunctNode(CStringDyn(mark.c_str()));
        }
        const std::string name = Name();
        if (name.empty())
            return CNodeHandle();
        struct TAttr {
            int32_t id;
            int16_t side;
            CAttrValue value;
        };
        // Attributes stand before the children in the text, when the node does not exist yet, so
        // they are collected here and set at the end.
        std::vector<TAttr> attrs;
        if (m_at < m_text.size() && m_text[m_at] == '{') {
            ++m_at;
            while (m_at < m_text.size() && m_text[m_at] != '}') {
                const std::string attr = Name();
                if (m_at >= m_text.size() || m_text[m_at] != '=')
                    return CNodeHandle();
                ++m_at;
                const std::string value = Name();
                // "Name@T" sets the target side, "Name" the source side.
                const bool target = attr.size() > 2 && attr.compare(attr.size() - 2, 2, "@T") == 0;
                // The two characters "@T" are cut off before the lookup, so "ObjectPrep@T" is
                // looked up as "ObjectPrep" and set on side 1.
                const int32_t id = SymbolValue(target ? attr.substr(0, attr.size() - 2) : attr);
                if (id < 0)
                    return CNodeHandle();
                // A value is tried as a symbol first, then as a number if it begins with a digit,
                // and otherwise stays a text.
                const int32_t code = SymbolValue(value);
                CAttrValue v(CStringDyn(value.c_str()));
                if (code >= 0)
                    v = CAttrValue(code);
                else if (!value.empty() && std::isdigit(static_cast<unsigned char>(value[0])))
                    v = CAttrValue(int32_t(std::stoi(value)));
                attrs.push_back({id, target ? int16_t(1) : int16_t(0), v});
                if (m_at < m_text.size() && m_text[m_at] == ',')
                    ++m_at;
            }
            ++m_at;
        }
        CNodeHandle node;
        if (m_at < m_text.size() && m_text[m_at] == '(') {
            const int32_t type = SymbolValue(name);
            // This turns away unknown names, which give -1, as well as the leaf types below 100,
            // which cannot have children.
            if (type < 100)
                return CNodeHandle();
            ++m_at;
            node = NewPhraseNode(static_cast<uint16_t>(type), CNodeHandle());
            // ParseInto also succeeds at the end of the text, so running out of characters here
            // means that the closing bracket is missing.
            if (!ParseInto(node) || m_at >= m_text.size())
                return CNodeHandle();
            ++m_at;
            // The first child is the primary node, as the parser makes it.
            node.SetPrimaryNode(node.FirstChild());
        } else {
            // The bracket and not the name makes the difference: "Statement" without one is looked
            // up as an ordinary word.
            node = NewWordNode(m_analyzer.LookupWord(CStringDyn(name.c_str()), 0, 0));
        }
        for (const TAttr& a : attrs)
            node.SetAttr(SideRef(a.side), static_cast<uint16_t>(a.id), a.value);
        return node;
    }

    std::string m_text;
    size_t m_at = 0;
    CWordAnalyzerRef m_analyzer;
};

bool HasObjectAttrs(uint16_t type) {
    // A relative clause is left out: unset attributes read through to its
    // primary node, the relative bar, which shows its own.
    return type == 110 || type == 141 || type == 117;
}

std::string ValueText(const CAttrValue& value) {
    if (value.Kind() == CAttrValue::kText)
        return value.ToText().c_str();
    // Numbers with a symbolic name are printed by it, and the rest in decimal.
    const CStringDyn name = AttrValueName(static_cast<uint32_t>(value.Number()));
    return name.IsEmpty() ? std::to_string(value.Number()) : std::string(name.c_str());
}

void Append(const CNodeHandle& node, std::string& out) {
    const uint16_t type = node.NodeType();
    if (type == 50) {
        const std::string word = node.GetAttr(SideRef(0), 0).ToText().c_str();
        const std::string target = node.GetLexWord(SideRef(1)).Root().c_str();
        out += word;
        // The target is added only when it says something new: "a" with the target "x" prints as
        // "a>x", and a word that stands for itself prints as "a".
        if (!target.empty() && target != word)
            out += ">" + target;
        return;
    }
    if (type < 100) {
        // Leaves other than words are printed alike in quotes, so the text does not tell a
        // punctuation node from a string node.
        out += "'" + std::string(node.Text().c_str()) + "'";
        return;
    }
    out += NodeTypeName(type).c_str();
    std::string attrs;
    if (HasObjectAttrs(type)) {
        const struct {
            const char* name;
            uint16_t id;
            int16_t side;
        } shown[] = {{"ObjectType", 32, 0}, {"ObjectPrep", 33, 0}, {"ObjectPrep@T", 33, 1}};
        for (const auto& s : shown) {
            const CAttrValue value = node.GetAttr(SideRef(s.side), s.id);
            // An unset attribute, an empty text and the number 0 are left out alike, so the
            // expected text cannot tell them apart.
            if (value.IsEmpty() || (value.Kind() == CAttrValue::kText && value.ToText().IsEmpty()) ||
                (value.Kind() == CAttrValue::kNumber && value.Number() == 0))
                continue;
            attrs += (attrs.empty() ? "" : ",") + std::string(s.name) + "=" + ValueText(value);
        }
    }
    if (!attrs.empty())
        out += "{" + attrs + "}";
    out += "(";
    bool first = true;
    for (CNodeHandle c = node.FirstChild(); !c.IsEmpty(); c = c.NextSibling()) {
        if (!first)
            out += " ";
        first = false;
        Append(c, out);
    }
    out += ")";
}

} // namespace

CNodeHandle ParseClause(const std::string& text, const CWordAnalyzerRef& analyzer) {
    CNodeHandle root = NewRootNode();
    CClauseParser parser(text, analyzer);
    // AtEnd catches a closing bracket too many: for "Statement(a))" ParseInto stops at the second
    // one and reports success, with text left over.
    const bool parsed = parser.ParseInto(root) && parser.AtEnd();
    EXPECT_TRUE(parsed) << text;
    // After a failure the root is still returned with what was built so far, because EXPECT_TRUE
    // records the failure without ending the test.
    return root;
}

// The root itself is not printed, just its children with a space between them, so an empty root
// gives an empty text.
std::string ClauseText(const CNodeHandle& root) {
    std::string out;
    for (CNodeHandle c = root.FirstChild(); !c.IsEmpty(); c = c.NextSibling()) {
        if (!out.empty())
            out += " ";
        Append(c, out);
    }
    return out;
}
