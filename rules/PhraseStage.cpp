#include "rules/PhraseStage.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/AttrValue.h"
#include "core/CharTables.h"
#include "core/Status.h"
#include "lang/LangFormTable.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "model/TreeCursor.h"

namespace {

enum : uint16_t {
    kAttrWord = 0,
    kAttrCapitalized = 10,
    kAttrAllCaps = 11,
    kAttrWordRecord = 45,
    kAttrPreventLexical = 51,
    kAttrUnknownWord = 60,
    kAttrLiteralWord = 61,
};
constexpr int32_t kValueTrue = 1008;

// One left-side token as the replacement needs it.
struct TToken {
    CStringDyn text;
    bool inflectable = false;
};

bool BlocksPhrases(const CNodeHandle& node) {
    return node.GetAttr(CNodeRef(), kAttrPreventLexical) == CAttrValue(kValueTrue);
}

// Whether a word whose text starts with a capital may meet a token that
// starts small. A sentence's first word that the dictionary writes small
// keeps its capital only as the start of the sentence (the analyser leaves
// it without the Capitalized flag): it meets a token written small, so a
// phrase can open the sentence ("Thank you.", "Sin embargo, ..."). A first
// word that no entry lists alone ("Afin de", "Lors de") keeps the flag, but
// opens the sentence all the same.
bool MayMeetSmallToken(const CNodeHandle& node) {
    return node.GetAttr(CNodeRef(), kAttrCapitalized) != CAttrValue(kValueTrue) ||
           node.PrevSibling().NodeType() == kNodeStart;
}

// The text a word meets a token written as it is by: the word as the
// analyser read it, or for a word no dictionary knows (which only a phrase
// may know: "curriculum vitae") the word as written.
CStringDyn LiteralText(const CNodeHandle& node) {
    CStringDyn literal = node.GetAttr(CNodeRef(), kAttrLiteralWord).ToText();
    if (literal.IsEmpty() && node.GetAttr(CNodeRef(), kAttrUnknownWord) == CAttrValue(kValueTrue))
        literal = node.GetAttr(CNodeRef(), kAttrWord).ToText();
    return literal;
}

// Whether a word opens a sentence written in title case (a heading:
// "Table of Contents", "Date of Birth"): it stands first, written with a
// capital and then a small letter, and its capital is only the sentence's
// (the analyser did not keep it, as it keeps a name's: "New York").
bool OpensTitle(const CNodeHandle& node) {
    const CStringDyn written = LiteralText(node);
    if (written.Length() < 2 || node.PrevSibling().NodeType() != kNodeStart ||
        node.GetAttr(CNodeRef(), kAttrCapitalized) == CAttrValue(kValueTrue))
        return false;
    const auto first = static_cast<unsigned char>(written[0]);
    const auto second = static_cast<unsigned char>(written[1]);
    return LowerCaseMap[first] != first && UpperCaseMap[second] != second;
}

// The text a word written in capitals meets a token written small by
// ("EXIT STATUS" is the phrase "exit status"): capitals say nothing of
// how the word is written in running text. Empty for any other word.
CStringDyn SmallTextOfCapitals(const CNodeHandle& node, const CStringDyn& literal) {
    if (literal.IsEmpty() || node.GetAttr(CNodeRef(), kAttrAllCaps) != CAttrValue(kValueTrue))
        return CStringDyn();
    return literal.LowerCopy();
}

// Whether the node stands for the pattern's token. In a phrase that opens
// a title (OpensTitle) a later word's capital meets a token written small,
// as the sentence's first word does.
bool Matches(const CNodeHandle& node, const TToken& left, bool titleCase = false) {
    if (node.NodeType() != kNodeWord)
        return false;
    const CStringDyn& token = left.text;
    if (left.inflectable)
        return node.TestAny(CNodeRef(), TAttrQuery(kTestRoot, 0, CAttrValue(token)));
    const CStringDyn literal = LiteralText(node);
    if (literal == token)
        return true;
    // A capital that may meet a token written small (MayMeetSmallToken).
    // Compared in place: this runs for every word and pattern of the stage.
    const uint16_t length = literal.Length();
    if (length != 0 && length == token.Length() && literal[0] != token[0] &&
        LowerCaseMap[static_cast<unsigned char>(literal[0])] ==
            static_cast<unsigned char>(token[0]) &&
        std::memcmp(literal.c_str() + 1, token.c_str() + 1, length - 1u) == 0 &&
        (titleCase || MayMeetSmallToken(node)))
        return true;
    // A word in capitals meets the token written small.
    if (length == token.Length() && length != 0 && SmallTextOfCapitals(node, literal) == token)
        return true;
    // The word as written counts only for a token that upper-casing leaves
    // as it is, so a capitalised sentence word meets a capitalised token.
    const unsigned char first = static_cast<unsigned char>(token[0]);
    return UpperCaseMap[first] == first && node.GetAttr(CNodeRef(), kAttrWord).ToText() == token;
}

// Re-reads the record from its own fields, as every use of a stored record
// starts; true when the pattern is malformed.
bool Restart(CSourceScanner& record) {
    return record.Init(record.KeyText(), record.PofS(), record.FormCode(), record.Text());
}

enum class TMatch { kNone, kMatched, kEndStage };

// A record's left side as a fresh start reads it, token by token as the
// stage needs them: the first when the stage starts, the others only once a
// word has met the first, so that most records are read no further.
class TPattern {
public:
    // Records are read through copies: the list's array may be shared.
    explicit TPattern(const CSourceScanner& record) : m_record(record) {
        // A malformed pattern counts only the tokens before its fault; it
        // must not match those alone.
        m_malformed = Restart(m_record);
        if (!m_malformed)
            m_count = m_record.LeftCount();
    }

    bool Malformed() const { return m_malformed; }
    bool IsVerb() const { return m_record.Word().GetLexWord(CNodeRef()).PofS() == kPofSVerb; }
    uint16_t Count() const { return m_count; }
    // Token k (from 1), read when first asked for; null when it, or one
    // before it, cannot be read.
    const TToken* Left(uint16_t k) {
        while (m_left.size() < k && !m_unreadable) {
            if (m_record.NextToken())
                m_left.push_back({m_record.TokenText(), m_record.IsInflectable()});
            else
                m_unreadable = true;
        }
        return k <= m_left.size() ? &m_left[k - 1u] : nullptr;
    }

private:
    CSourceScanner m_record;
    bool m_malformed = false;
    bool m_unreadable = false;
    uint16_t m_count = 0;
    std::vector<TToken> m_left; // the tokens read so far
};

// Whether the node after the words of a verb of several words lets them
// stand as that verb: the end, a mark, or a word that opens no noun phrase
// ("log in to ...", "sign in.", "iniciar sesi\xF3n con ..."). Before a noun
// phrase the particle may be a preposition of its own ("come in the
// morning", "come from that file"), so the words stay apart there; before
// a verb they are left to the rules of verb groups ("have to go"). A
// preposition or a conjunction that can be a noun too is taken as what it
// mostly is.
bool EndsVerbPhrase(const CNodeHandle& next) {
    if (next.NodeType() != kNodeWord)
        return true;
    const auto can = [&](uint8_t pofs) { return next.TestAny(CNodeRef(), TAttrQuery(kTestPofS, pofs, CAttrValue())); };
    for (const uint8_t pofs : {kPofSArticle, kPofSDemonstrative, kPofSPossessiveAdjective, kPofSPersonalPronoun,
                               kPofSQuantifier})
        if (can(pofs))
            return false;
    if (can(kPofSPreposition) || can(kPofSConjunction))
        return true;
    return !can(kPofSNoun) && !can(kPofSPronoun) && !can(kPofSAdjective) && !can(kPofSVerb);
}

bool CanBe(const CNodeHandle& node, uint8_t pofs) {
    return node.TestAny(CNodeRef(), TAttrQuery(kTestPofS, pofs, CAttrValue()));
}

// Whether the words of a verb of several words after the anchor stand as
// that verb. After an article or another determiner a word that can be a
// noun, or a participle, is a noun ("la prise en charge", "la mise \xE0
// jour"), not the verb ("prendre en charge"); so is one after a
// preposition unless it can be an infinitive ("un miroir de prise en
// charge"; but "to log in"). Then the words after them decide
// (EndsVerbPhrase).
bool StandsAsVerbPhrase(const CNodeHandle& anchor, uint16_t count) {
    constexpr int32_t kPastParticiple = 20, kInfinitive = 23;
    const auto form = [](const CNodeHandle& node, int32_t code) {
        return node.TestAny(CNodeRef(), TAttrQuery(kTestFormOfPofS, kPofSVerb, CAttrValue(code)));
    };
    const CNodeHandle head = anchor.NextSibling();
    if (anchor.NodeType() == kNodeWord && (CanBe(head, kPofSNoun) || form(head, kPastParticiple))) {
        if (CanBe(anchor, kPofSArticle) || CanBe(anchor, kPofSDemonstrative) ||
            CanBe(anchor, kPofSPossessiveAdjective))
            return false;
        if (CanBe(anchor, kPofSPreposition) && !form(head, kInfinitive))
            return false;
    }
    CNodeHandle last = head;
    for (uint16_t i = 1; i < count; ++i) last = last.NextSibling();
    return EndsVerbPhrase(last.NextSibling());
}

// Tries the record on the words after the anchor.
TMatch TryRecord(const CTreeCursor& anchor, TPattern& pattern) {
    CTreeCursor probe = anchor;
    probe.Next();
    if (probe.State() != CTreeCursor::kOnNode)
        return TMatch::kEndStage;
    if (pattern.Malformed())
        return TMatch::kNone;
    const uint16_t count = pattern.Count();
    uint16_t k = 1;
    bool titleCase = false;
    while (k <= count) {
        // A token that cannot be read ends the stage.
        const TToken* token = pattern.Left(k);
        if (token == nullptr)
            return TMatch::kEndStage;
        const CNodeHandle node = probe.Current();
        if (!Matches(node, *token, titleCase) || BlocksPhrases(node))
            break;
        if (k == 1)
            titleCase = OpensTitle(node);
        probe.Next();
        // The words must be followed by a node (in a sentence, the end node).
        if (probe.State() != CTreeCursor::kOnNode)
            break;
        ++k;
    }
    if (count == 0 || k != count + 1)
        return TMatch::kNone;
    return !pattern.IsVerb() || StandsAsVerbPhrase(anchor.Current(), count) ? TMatch::kMatched : TMatch::kNone;
}

// Replaces the matched words after the anchor node by one word node made
// from the record's word. None ends the stage.
TMatch Replace(CNodeHandle anchor, CSourceScanner& record, int32_t language) {
    (void)Restart(record);
    std::vector<TToken> tokens;
    for (uint16_t i = 0; i < record.LeftCount(); ++i) {
        if (!record.NextToken())
            return TMatch::kEndStage;
        tokens.push_back({record.TokenText(), record.IsInflectable()});
    }
    const uint8_t pofs = record.Word().GetLexWord(CNodeRef()).PofS();
    const TAttrQuery ofPofS(kTestPofS, pofs, CAttrValue());

    // Narrow each matched word to the token and pick the head: the last word
    // of the phrase's part of speech, where a word of an inflectable token
    // gives way only to a later one of the same kind.
    // A French phrase names its head first ("interpr\xE9teur de
    // commandes"): the first word of the part of speech stays the head
    // unless an inflectable token follows.
    const bool headFirst = language == LangFrench;
    std::vector<CNodeHandle> matched;
    CNodeHandle head;
    bool headChosen = false;
    CNodeHandle node = anchor.NextSibling();
    for (const TToken& token : tokens) {
        if (node.NodeType() == kNodeWord)
            node.Disambiguate(CNodeRef(), TAttrQuery(kTestRoot, 0, CAttrValue(token.text)));
        if (node.TestAny(CNodeRef(), ofPofS) && (token.inflectable || !headChosen)) {
            head = node;
            headChosen = token.inflectable || headFirst;
            head.Disambiguate(CNodeRef(), ofPofS);
        }
        matched.push_back(node);
        node = node.NextSibling();
    }

    CNodeWord word = record.Word();
    if (head.IsEmpty()) {
        const CMorphMask mask = DefaultMorphMask(language, pofs);
        word.SetMorphMasks(CNodeRef(), mask, mask, mask);
    } else {
        // The new word takes the head's forms and its word record.
        const CLiteralWordHandle lexical = head.GetLexWord(CNodeRef());
        word.SetMorphMasks(CNodeRef(), lexical.MorphMask(), lexical.MorphMask2(),
                           lexical.MorphMask3());
        word.SetAttr(CNodeRef(), kAttrWordRecord, head.GetAttr(CNodeRef(), kAttrWordRecord));
    }
    // The new node is made before any word leaves the tree, so that no word
    // is lost when it cannot be.
    if (word.Status() == qzstatus::kNoMemory)
        return TMatch::kNone;
    const CNodeHandle phrase = NewWordNode(word);
    if (phrase.IsEmpty())
        return TMatch::kNone;
    for (CNodeHandle& gone : matched) gone.Detach();
    anchor.InsertAfter(phrase);
    return TMatch::kMatched;
}

// The stage's patterns by their first token, and the first tokens by the
// texts a word must have to meet them (see Matches): at each word only the
// tokens its texts name are looked at, instead of every token being tried
// in turn. An inflectable token meets a word by its roots, which the word
// does not list as texts: each of those is still tried.
class TFirstIndex {
public:
    void Add(const TToken& first, uint32_t pattern) {
        std::map<std::string, uint32_t, std::less<>>& texts =
            first.inflectable ? m_rootTexts : m_writtenTexts;
        // Most first tokens repeat: the key is made only for a new one.
        auto at = texts.find(Bytes(first.text));
        if (at == texts.end()) {
            const auto group = static_cast<uint32_t>(m_groups.size());
            at = texts.emplace(std::string(Bytes(first.text)), group).first;
            const auto initial = static_cast<unsigned char>(first.text[0]);
            m_groups.push_back({first, {}, UpperCaseMap[initial] == initial, false});
            if (first.inflectable)
                m_byRoot.push_back(at->second);
            else if (m_groups.back().asWritten)
                m_byWordText = true;
        }
        m_groups[at->second].patterns.push_back(pattern);
    }

    // Appends the patterns whose first token the word node meets, each once,
    // in no particular order.
    void PatternsMeeting(const CNodeHandle& node, std::vector<uint32_t>& out) {
        if (node.NodeType() != kNodeWord)
            return;
        m_met.clear();
        for (const uint32_t g : m_byRoot)
            if (Matches(node, m_groups[g].token))
                Meet(g);
        if (!m_writtenTexts.empty()) {
            const CStringDyn literal = LiteralText(node);
            // The literal text itself.
            if (const uint32_t* g = Find(Bytes(literal)))
                Meet(*g);
            // A sentence's first word met by a token written small.
            const uint16_t length = literal.Length();
            const auto initial = static_cast<unsigned char>(literal[0]);
            if (length != 0 && LowerCaseMap[initial] != initial) {
                std::string small(literal.c_str(), length);
                small[0] = static_cast<char>(LowerCaseMap[initial]);
                const uint32_t* g = Find(small);
                if (g != nullptr && MayMeetSmallToken(node))
                    Meet(*g);
            }
            // A word in capitals met by a token written small.
            const CStringDyn small = SmallTextOfCapitals(node, literal);
            if (!small.IsEmpty() && small != literal)
                if (const uint32_t* g = Find(Bytes(small)))
                    Meet(*g);
            // The word as written, for tokens that upper-casing leaves as
            // they are.
            if (m_byWordText) {
                const CStringDyn written = node.GetAttr(CNodeRef(), kAttrWord).ToText();
                const uint32_t* g = Find(Bytes(written));
                if (g != nullptr && m_groups[*g].asWritten)
                    Meet(*g);
            }
        }
        for (const uint32_t g : m_met) {
            m_groups[g].met = false;
            out.insert(out.end(), m_groups[g].patterns.begin(), m_groups[g].patterns.end());
        }
    }

private:
    // The patterns of one first token.
    struct TGroup {
        TToken token;
        std::vector<uint32_t> patterns;
        bool asWritten = false; // the word as written may meet the token
        bool met = false;       // met by the word at hand
    };

    static std::string_view Bytes(const CStringDyn& text) {
        return std::string_view(text.c_str(), text.Length());
    }
    const uint32_t* Find(std::string_view text) const {
        const auto at = m_writtenTexts.find(text);
        return at != m_writtenTexts.end() ? &at->second : nullptr;
    }
    void Meet(uint32_t group) {
        if (m_groups[group].met)
            return;
        m_groups[group].met = true;
        m_met.push_back(group);
    }

    std::vector<TGroup> m_groups;
    std::map<std::string, uint32_t, std::less<>> m_writtenTexts; // tokens met by text
    std::map<std::string, uint32_t, std::less<>> m_rootTexts;    // inflectable tokens
    std::vector<uint32_t> m_byRoot;
    bool m_byWordText = false; // some token may meet a word as written
    std::vector<uint32_t> m_met;
};

} // namespace

bool RunPhraseStage(const CNodeHandle& root, const CScanTokenList& tokens,
                    int32_t sourceLanguage) {
    if (root.IsEmpty() || tokens.Count() == 0)
        return true;
    // The records are tried in their order at every word, and the first
    // that matches (or ends the stage) wins. A pattern can only match where
    // its first token does: the stage reads each record's first token,
    // keeps the records by it, and at each word tries only the records
    // whose first token the word meets, and those whose first token cannot
    // be read (which end the stage wherever they are tried). The work per
    // word then grows with the records that can begin there instead of with
    // all the sentence's records.
    std::vector<TPattern> patterns;
    std::vector<uint32_t> records; // each kept pattern's record
    std::vector<uint32_t> stops;   // kept patterns that end the stage anywhere
    TFirstIndex index;
    // A word that comes back in the sentence brings its phrase records back
    // with it. Records prepared from the same fields read the same tokens,
    // so at any word they match, fail or end the stage alike, and the first
    // of them always comes first: the later copies are left out, which keeps
    // the stage's work linear in the sentence's length.
    std::unordered_set<std::string> seen;
    std::string key;
    patterns.reserve(tokens.Count());
    records.reserve(tokens.Count());
    for (uint32_t i = 0; i < tokens.Count(); ++i) {
        const CSourceScanner& record = tokens.Token(i);
        SetRecordKey(key, record.Language(), record.KeyText(), record.PofS(), record.FormCode(),
                     record.Text());
        if (!seen.insert(key).second)
            continue;
        TPattern& pattern = patterns.emplace_back(record);
        // A malformed pattern or one of no tokens never matches.
        if (pattern.Malformed() || pattern.Count() == 0) {
            patterns.pop_back();
            continue;
        }
        const auto kept = static_cast<uint32_t>(patterns.size() - 1);
        if (const TToken* first = pattern.Left(1))
            index.Add(*first, kept);
        else
            stops.push_back(kept);
        records.push_back(i);
    }
    std::vector<uint32_t> candidates;
    CTreeCursor anchor(root);
    anchor.Reset();
    for (;;) {
        // Every record ends the stage when no word follows the anchor.
        CTreeCursor probe = anchor;
        probe.Next();
        if (probe.State() != CTreeCursor::kOnNode)
            return true;
        candidates.assign(stops.begin(), stops.end());
        const CNodeHandle next = probe.Current();
        if (!BlocksPhrases(next))
            index.PatternsMeeting(next, candidates);
        std::sort(candidates.begin(), candidates.end());
        for (const uint32_t k : candidates) {
            const TMatch match = TryRecord(anchor, patterns[k]);
            if (match == TMatch::kEndStage)
                return true;
            if (match == TMatch::kNone)
                continue;
            CSourceScanner record = tokens.Token(records[k]);
            const TMatch replaced = Replace(anchor.Current(), record, sourceLanguage);
            if (replaced == TMatch::kEndStage)
                return true;
            if (replaced == TMatch::kNone)
                return false;
            break;
        }
        anchor.Next();
        if (anchor.State() != CTreeCursor::kOnNode)
            return true;
    }
}
