/*
 * Lets a dictionary word act as a node of the parse tree. Most requests go straight to m_word, the
 * only state the node adds; the code here adds the composing of target text, agreement between two
 * nodes and the joining of a particle with its verb. A CNodeRef carries the side that is meant,
 * and side 1 is the target. IsParticleOf only looks up the joined word and changes neither node,
 * whereas CombineParticle replaces m_word or changes its target word.
 */
#include "model/WordNode.h"

#include "core/CharTables.h"
#include "lang/PofSTable.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeHandle.h"

namespace {

// These ids all lie below 64, the range that CombineParticle carries over to a new word.
enum : uint16_t {
    kAttrWord = 0,
    kAttrTargetWord = 1,
    kAttrHidden = 7,
    kAttrCapitalized = 10,
    kAttrAllCaps = 11,
    kAttrTrailingWords = 40,
};

constexpr int32_t kValueTrue = 1008;

bool IsTrue(const CAttrValue& value) {
    return value == CAttrValue(kValueTrue);
}

} // namespace

CStringDyn ComposeTargetText(CParseNode& node) {
    CNodeRef target;
    target.side = 1;
    CStringDyn text;
    // Hidden drops only the target word. Trailing words are still added, so a hidden word with the
    // trailing text "de campo" first gives " de campo", and the trimming below removes the space.
    if (!IsTrue(node.GetAttr(target, kAttrHidden)))
        text = node.GetAttr(target, kAttrTargetWord).ToText();
    const CAttrValue trailing = node.GetAttr(target, kAttrTrailingWords);
    if (trailing.Kind() == CAttrValue::kText && !trailing.ToText().IsEmpty()) {
        text.AppendChar(' ');
        text.Append(trailing.ToText());
    }
    text.TrimLeft();
    text.TrimRight();
    if (IsTrue(node.GetAttr(target, kAttrCapitalized))) {
        // Trimming has already put the first character at index 0. After a leading backquote the
        // letter is at index 1, so "`casa" becomes "`Casa". The cast to unsigned char keeps a
        // character above 127 from giving a negative index where char is signed.
        if (text.Length() >= 2 && text[0] == '`')
            text.SetAt(1, static_cast<char>(UpperCaseMap[static_cast<unsigned char>(text[1])]));
        text.CapitalizeFirst();
    }
    if (IsTrue(node.GetAttr(target, kAttrAllCaps))) text.ToUpper();
    return text;
}

CStringDyn CWordNode::Text() const {
    // GetAttr is not const, so the cast is needed even though composing the text only reads
    // attributes.
    return ComposeTargetText(const_cast<CWordNode&>(*this));
}

bool CWordNode::TestAll(const CNodeRef& ref, const TAttrQuery& query) {
    return m_word.TestAll(ref, query);
}
bool CWordNode::TestAny(const CNodeRef& ref, const TAttrQuery& query) {
    return m_word.TestAny(ref, query);
}

bool CWordNode::AgreesWith(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) {
    // A number node answers type 50 as well but holds no word.
    auto* word = dynamic_cast<CWordNode*>(other.Node());
    if (word == nullptr) return false;
    // Both categories are cut to 8 bits, so they must not exceed 255: 256 would arrive as 0.
    return m_word.AgreesWith(word->GetWord(), static_cast<uint8_t>(category),
                             static_cast<uint8_t>(otherCategory));
}

bool CWordNode::AgreedBy(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) {
    CNodeHandle self;
    self.Attach(this);
    // The categories change places because the roles do, so each stays with its own node:
    // AgreedBy(other, 3, 5) asks other.AgreesWith(self, 5, 3).
    return other.AgreesWith(self, otherCategory, category);
}

bool CWordNode::IsParticleOf(const CNodeHandle& other, const CWordAnalyzerRef& analyzer) {
    if (other.NodeType() != kNodeWord || other.GetLexWord(CNodeRef()).PofS() != kPofSVerb)
        return false;
    const CStringDyn particle = GetAttr(CNodeRef(), kAttrWord).ToText();
    const CStringDyn joined = particle + other.GetAttr(CNodeRef(), kAttrWord).ToText();
    if (!analyzer.IsKnown(joined, 0, 0)) return false;
    CNodeWord found = analyzer.LookupWord(joined, 0, 0);
    found.Disambiguate(CNodeRef(), TAttrQuery(kTestPofS, kPofSVerb, CAttrValue()));
    const CStringDyn root = found.GetLexWord(CNodeRef()).Root();
    // Comparing roots rejects a known word that is merely spelled like particle plus verb form.
    // For "auf" and "steht" the joined "aufsteht" must have the root "aufstehen", which is "auf"
    // plus the verb's root "stehen".
    return root == particle + other.GetLexWord(CNodeRef()).Root();
}

void CWordNode::CombineParticle(const CNodeRef& ref, const CStringDyn& text,
                                const CWordAnalyzerRef& analyzer,
                                const CWordAnalyzerRef& targetAnalyzer) {
    if (ref.side != 0) {
        ChangeTargetWord(CNodeRef(), text, targetAnalyzer);
        return;
    }
    CNodeWord word = analyzer.LookupWord(text, 0, 0);
    // A part of speech that the new word has but the old one lacks is excluded, so earlier
    // decisions survive the lookup: if only the verb was left, a noun reading of the joined word
    // goes.
    for (uint8_t pofs = 1; pofs <= 20; ++pofs) {
        const TAttrQuery query(kTestPofS, pofs, CAttrValue());
        if (word.TestAny(CNodeRef(), query) && !m_word.TestAny(CNodeRef(), query))
            word.ExcludeAttr(CNodeRef(), query);
    }
    // The attributes of both sides are read from the old word, so this must come before m_word is
    // replaced. SelectPrimary comes last because it works on the new m_word.
    for (int16_t side = 0; side < 2; ++side) {
        CNodeRef sideRef;
        sideRef.side = side;
        for (uint16_t id = 0; id < 64; ++id)
            word.SetAttr(sideRef, id, m_word.GetAttr(sideRef, id));
    }
    m_word = word;
    SelectPrimary(CNodeRef(), targetAnalyzer);
}

void CWordNode::Disambiguate(const CNodeRef& ref, const TAttrQuery& query) {
    m_word.Disambiguate(ref, query);
}
void CWordNode::ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) {
    m_word.ExcludeAttr(ref, query);
}
void CWordNode::ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query) {
    m_word.ExcludeMorph(ref, query);
}
void CWordNode::RaiseScore(const CNodeRef& ref, const TAttrQuery& query, uint16_t score) {
    // The word takes a signed score, so values should stay within 32767: 40000 would arrive as
    // -25536.
    m_word.RaiseScore(ref, query, static_cast<int16_t>(score));
}
void CWordNode::SelectPrimary(const CNodeRef& ref, const CWordAnalyzerRef& targetAnalyzer) {
    m_word.SelectPrimary(ref, targetAnalyzer);
}
CAttrValue CWordNode::GetAttr(const CNodeRef& ref, uint16_t id) {
    return m_word.GetAttr(ref, id);
}
void CWordNode::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    m_word.SetAttr(ref, id, value);
}
CAttrValue CWordNode::GetDictAttr(const CNodeRef& ref, uint16_t pofs, const CStringDyn& name) {
    return m_word.GetDictAttr(ref, static_cast<uint8_t>(pofs), name);
}
CLiteralWordHandle CWordNode::GetLexWord(const CNodeRef& ref) {
    return m_word.GetLexWord(ref);
}
CStringDyn CWordNode::GetUnitText() {
    return m_word.GetUnitText();
}
CStringDyn CWordNode::DebugText() {
    return m_word.DebugText();
}
void CWordNode::SwapSides() {
    m_word.SwapSides();
}
void CWordNode::CollectLiterals(CStringList& list, const CNodeRef& ref) {
    m_word.CollectLiterals(ref, list);
}
void CWordNode::ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                                 const CWordAnalyzerRef& targetAnalyzer) {
    m_word.ChangeTargetWord(ref, text, targetAnalyzer);
}
