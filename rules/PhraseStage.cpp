#include "rules/PhraseStage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AttrValue.h"
#include "core/CharTables.h"
#include "core/Status.h"
#include "lang/LangFormTable.h"
#include "lang/LanguageTable.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "model/TreeCursor.h"

namespace {

enum : uint16_t {
    kAttrWord = 0,
    kAttrCapitalized = 10,
    kAttrWordRecord = 45,
    kAttrPreventLexical = 51,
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

// Whether the node stands for the pattern's token.
bool Matches(const CNodeHandle& node, const TToken& left) {
    if (node.NodeType() != kNodeWord)
        return false;
    const CStringDyn& token = left.text;
    if (left.inflectable)
        return node.TestAny(CNodeRef(), TAttrQuery(kTestRoot, 0, CAttrValue(token)));
    const CStringDyn literal = node.GetAttr(CNodeRef(), kAttrLiteralWord).ToText();
    if (literal == token)
        return true;
    // A sentence's first word that the dictionary writes small keeps its
    // capital only as the start of the sentence (the analyser leaves it
    // without the Capitalized flag): it meets a token written small, so a
    // phrase can open the sentence ("Thank you.", "Sin embargo, ...").
    // A first word that no entry lists alone ("Afin de", "Lors de") keeps
    // the flag, but opens the sentence all the same.
    // Compared in place: this runs for every word and pattern of the stage.
    const uint16_t length = literal.Length();
    if (length != 0 && length == token.Length() && literal[0] != token[0] &&
        LowerCaseMap[static_cast<unsigned char>(literal[0])] ==
            static_cast<unsigned char>(token[0]) &&
        std::memcmp(literal.c_str() + 1, token.c_str() + 1, length - 1u) == 0 &&
        (node.GetAttr(CNodeRef(), kAttrCapitalized) != CAttrValue(kValueTrue) ||
         node.PrevSibling().NodeType() == kNodeStart))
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

// A record's left side as a fresh start reads it: the stage tries every
// record at every word, so each is read once and kept for the stage.
struct TPattern {
    bool malformed = false;
    uint16_t count = 0;
    // The tokens read before the first one that cannot be (all of them when
    // every one can).
    std::vector<TToken> left;
};

TPattern ReadPattern(CSourceScanner record) {
    TPattern pattern;
    // A malformed pattern counts only the tokens before its fault; it must
    // not match those alone.
    pattern.malformed = Restart(record);
    if (pattern.malformed)
        return pattern;
    pattern.count = record.LeftCount();
    for (uint16_t k = 1; k <= pattern.count && record.NextToken(); ++k)
        pattern.left.push_back({record.TokenText(), record.IsInflectable()});
    return pattern;
}

// Tries the record on the words after the anchor.
TMatch TryRecord(const CTreeCursor& anchor, const TPattern& pattern) {
    CTreeCursor probe = anchor;
    probe.Next();
    if (probe.State() != CTreeCursor::kOnNode)
        return TMatch::kEndStage;
    if (pattern.malformed)
        return TMatch::kNone;
    const uint16_t count = pattern.count;
    uint16_t k = 1;
    while (k <= count) {
        // A token that cannot be read ends the stage.
        if (k > pattern.left.size())
            return TMatch::kEndStage;
        const CNodeHandle node = probe.Current();
        if (!Matches(node, pattern.left[k - 1]) || BlocksPhrases(node))
            break;
        probe.Next();
        // The words must be followed by a node (in a sentence, the end node).
        if (probe.State() != CTreeCursor::kOnNode)
            break;
        ++k;
    }
    return count != 0 && k == count + 1 ? TMatch::kMatched : TMatch::kNone;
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

// The first tokens of the stage's patterns by the texts a word must have to
// meet them (see Matches), so that at each word only the tokens its texts
// name are looked at, instead of every token being tried in turn. An
// inflectable token meets a word by its roots, which the word does not list
// as texts: those are still tried each.
class TFirstIndex {
public:
    explicit TFirstIndex(const std::vector<TToken>& firsts) {
        for (uint32_t f = 0; f < firsts.size(); ++f) {
            const TToken& token = firsts[f];
            if (token.inflectable) {
                m_byRoot.push_back(f);
                continue;
            }
            m_byText[std::string(token.text.c_str(), token.text.Length())].push_back(f);
            const auto first = static_cast<unsigned char>(token.text[0]);
            if (UpperCaseMap[first] == first)
                m_byWordText = true;
        }
        m_seen.assign(firsts.size(), false);
    }

    // The tokens (indices into firsts) that the word node meets, each once,
    // in no particular order.
    void FirstsMeeting(const CNodeHandle& node, const std::vector<TToken>& firsts,
                       std::vector<uint32_t>& met) {
        met.clear();
        if (node.NodeType() != kNodeWord)
            return;
        for (const uint32_t f : m_byRoot)
            if (Matches(node, firsts[f]))
                met.push_back(f);
        if (m_byText.empty())
            return;
        const CStringDyn literal = node.GetAttr(CNodeRef(), kAttrLiteralWord).ToText();
        const auto add = [&](const std::vector<uint32_t>& found) {
            for (const uint32_t f : found) {
                if (m_seen[f])
                    continue;
                m_seen[f] = true;
                met.push_back(f);
            }
        };
        // The literal text itself.
        if (const auto* found = Find(Bytes(literal)))
            add(*found);
        // A sentence's first word met by a token written small.
        const uint16_t length = literal.Length();
        const auto initial = static_cast<unsigned char>(literal[0]);
        if (length != 0 && LowerCaseMap[initial] != initial) {
            std::string small(literal.c_str(), length);
            small[0] = static_cast<char>(LowerCaseMap[initial]);
            const auto* found = Find(small);
            if (found != nullptr &&
                (node.GetAttr(CNodeRef(), kAttrCapitalized) != CAttrValue(kValueTrue) ||
                 node.PrevSibling().NodeType() == kNodeStart))
                add(*found);
        }
        // The word as written, for tokens that upper-casing leaves as they are.
        if (m_byWordText) {
            const CStringDyn written = node.GetAttr(CNodeRef(), kAttrWord).ToText();
            if (const auto* found = Find(Bytes(written))) {
                for (const uint32_t f : *found) {
                    const auto first = static_cast<unsigned char>(firsts[f].text[0]);
                    if (UpperCaseMap[first] == first && !m_seen[f]) {
                        m_seen[f] = true;
                        met.push_back(f);
                    }
                }
            }
        }
        for (const uint32_t f : met)
            m_seen[f] = false;
    }

private:
    static std::string_view Bytes(const CStringDyn& text) {
        return std::string_view(text.c_str(), text.Length());
    }
    const std::vector<uint32_t>* Find(std::string_view text) const {
        const auto at = m_byText.find(text);
        return at != m_byText.end() ? &at->second : nullptr;
    }

    std::map<std::string, std::vector<uint32_t>, std::less<>> m_byText;
    std::vector<uint32_t> m_byRoot;
    bool m_byWordText = false; // some token may meet a word as written
    std::vector<bool> m_seen; // cleared again after each word
};

} // namespace

bool RunPhraseStage(const CNodeHandle& root, const CScanTokenList& tokens,
                    int32_t sourceLanguage) {
    if (root.IsEmpty() || tokens.Count() == 0)
        return true;
    // The records are tried in their order at every word, and the first
    // that matches (or ends the stage) wins. A sentence lists a record once
    // per word that gives it, so a long sentence repeats the same patterns
    // many times over: only the first of equal patterns can ever win, and a
    // pattern can only match where its first token does. The stage keeps
    // the distinct patterns (each with its first record), groups them by
    // their first token, and at each word tests each first token once; the
    // work per word then grows with the number of distinct patterns instead
    // of the sentence's length.
    // Records are read through copies: the list's array may be shared.
    std::vector<TPattern> patterns;
    std::vector<uint32_t> records;              // each kept pattern's record
    std::vector<uint32_t> stops;                // kept patterns that end the stage anywhere
    std::vector<TToken> firsts;                 // the distinct first tokens
    std::vector<std::vector<uint32_t>> byFirst; // kept patterns per first token
    {
        std::map<std::string, uint32_t> seenPatterns;
        std::map<std::pair<std::string, bool>, uint32_t> seenFirsts;
        for (uint32_t i = 0; i < tokens.Count(); ++i) {
            TPattern pattern = ReadPattern(tokens.Token(i));
            // A malformed pattern or one of no tokens never matches.
            if (pattern.malformed || pattern.count == 0)
                continue;
            std::string key = std::to_string(pattern.count);
            for (const TToken& token : pattern.left) {
                key += token.inflectable ? " i" : " w";
                key += std::to_string(token.text.Length()) + ':';
                key.append(token.text.c_str(), token.text.Length());
            }
            const auto kept = static_cast<uint32_t>(patterns.size());
            if (!seenPatterns.emplace(std::move(key), kept).second)
                continue;
            if (pattern.left.empty()) {
                stops.push_back(kept);
            } else {
                const TToken& first = pattern.left.front();
                const auto [at, added] = seenFirsts.emplace(
                    std::make_pair(std::string(first.text.c_str(), first.text.Length()),
                                   first.inflectable),
                    static_cast<uint32_t>(firsts.size()));
                if (added) {
                    firsts.push_back(first);
                    byFirst.emplace_back();
                }
                byFirst[at->second].push_back(kept);
            }
            patterns.push_back(std::move(pattern));
            records.push_back(i);
        }
    }
    TFirstIndex index(firsts);
    std::vector<uint32_t> candidates;
    std::vector<uint32_t> met;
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
        if (!BlocksPhrases(next)) {
            index.FirstsMeeting(next, firsts, met);
            for (const uint32_t f : met)
                candidates.insert(candidates.end(), byFirst[f].begin(), byFirst[f].end());
        }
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
