#include "engine/SentenceContext.h"

#include "core/CharTables.h"
#include "core/WordRecord.h"
#include "engine/SentencePieces.h"
#include "lang/TargetWriting.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "model/TransUnitHandle.h"
#include "model/TreeCursor.h"
#include "lang/LanguageTable.h"

using namespace sentpass;

namespace {

// A quotation mark as the scanner writes it: a mark and a minus sign on the
// side of its word ("-\"" opens, "\"-" closes).
bool IsQuotationPiece(const CStringDyn& piece) {
    return piece.Length() == 2 && (piece[0] == '-' || piece[1] == '-') &&
           (piece[0] == '"' || piece[1] == '"' || piece[0] == '\'' || piece[1] == '\'');
}

// Whether the word begins with a vowel sound, which a vowel class ("%") of
// a contraction rule asks for: its first letter is a vowel, except, in
// English, where a "u" or "eu" is read "you" ("a user", "a unique", "a
// European") and "one" begins with a "w" sound ("a one").
bool StartsWithVowelSound(int32_t language, const CStringDyn& word) {
    if (word.IsEmpty() || !IsVowel(static_cast<unsigned char>(word[0])))
        return false;
    if (language != LangEnglish)
        return true;
    const CStringDyn lower = word.LowerCopy();
    const auto starts = [&lower](const char* text) { return lower.StartsWith(CStringDyn(text)); };
    if (starts("one") || starts("once") || starts("eu") || starts("use") || starts("usi") ||
        starts("usu") || starts("usa") || starts("uti") || starts("ura") || starts("uri"))
        return false;
    return !(starts("uni") && !starts("unin") && !starts("unim") && !starts("unid"));
}

void UpperFirstAfterStar(CStringDyn& text) {
    const uint16_t at = text[0] == '*' ? 1 : 0;
    if (at < text.Length())
        text.SetAt(at, static_cast<char>(UpperCaseMap[static_cast<unsigned char>(text[at])]));
}

void UpperFirst(CStringDyn& text) {
    if (!text.IsEmpty())
        text.SetAt(0, static_cast<char>(UpperCaseMap[static_cast<unsigned char>(text[0])]));
}

CStringDyn WithoutStars(CStringDyn text, bool leading, bool trailing) {
    if (leading && text[0] == '*')
        text = text.Mid(1);
    if (trailing && text.CharFromEnd(0) == '*')
        text.DropRight(1);
    return text;
}

// "~w~" or "~W~", compared in place.
bool IsWildWord(const CStringDyn& text) {
    return text.Length() == 3 && text[0] == '~' && (text[1] == 'w' || text[1] == 'W') &&
           text[2] == '~';
}

// The texts of a rule in one case variant.
struct TRuleTexts {
    CStringDyn first;
    CStringDyn second;
    CStringDyn result;
    CStringDyn secondResult;
};

TRuleTexts TextsOf(const CContraction& rule) {
    return {rule.firstWord.DeepCopy(), rule.secondWord.DeepCopy(), rule.result.DeepCopy(),
            rule.secondResult.DeepCopy()};
}

// Variants of kinds 11, 21 and 210: as written, first letters capitalised,
// all upper case. False when the variant does not exist.
bool SimpleVariant(uint16_t kind, int variant, const CContraction& rule, TRuleTexts& t) {
    t = TextsOf(rule);
    if (variant == 0)
        return true;
    if (variant == 1) {
        UpperFirstAfterStar(t.first);
        if (kind == kContractReplace)
            UpperFirstAfterStar(t.second);
        else if (kind == kContractJoin)
            UpperFirstAfterStar(t.result);
        else {
            UpperFirstAfterStar(t.secondResult);
            UpperFirstAfterStar(t.result);
        }
        return true;
    }
    if (variant == 2) {
        t.first.ToUpper();
        t.second.ToUpper();
        if (kind != kContractReplace)
            t.result.ToUpper();
        if (kind == kContractJoinBefore)
            t.secondResult.ToUpper();
        return true;
    }
    return false;
}

// Variants of kind 22.
bool FormVariant(int variant, const CContraction& rule, TRuleTexts& t) {
    t = TextsOf(rule);
    const bool starred = rule.firstWord[0] == '*' || rule.result[0] == '*';
    const bool vowelClass = rule.secondWord[0] == '%';
    switch (variant) {
    case 0:
        return true;
    case 1:
        if (starred)
            return false;
        UpperFirst(t.first);
        UpperFirst(t.result);
        return true;
    case 2:
        if (starred || vowelClass)
            return false;
        UpperFirst(t.first);
        UpperFirst(t.second);
        UpperFirst(t.result);
        UpperFirst(t.secondResult);
        return true;
    case 3:
        if (vowelClass)
            return false;
        UpperFirst(t.second);
        UpperFirst(t.secondResult);
        return true;
    case 4:
        t.first.ToUpper();
        t.second.ToUpper();
        t.result.ToUpper();
        t.secondResult.ToUpper();
        return true;
    default:
        return false;
    }
}

// Resolves the patterns of a two-item rule against items a and b: the
// resolved first and second word, the part of a before a "*ending" and the
// part of b after a "beginning*".
struct TResolved {
    CStringDyn first;
    CStringDyn second;
    CStringDyn before;
    CStringDyn after;
    bool wildFirst = false;
    bool wildSecond = false;
};

TResolved Resolve(const TRuleTexts& t, bool wildAllowed, const CStringDyn& a,
                  const CStringDyn& b) {
    TResolved r;
    r.first = t.first;
    r.second = t.second;
    if (wildAllowed && IsWildWord(t.first)) {
        r.wildFirst = true;
        r.first = a;
    } else if (t.first[0] == '*') {
        const CStringDyn ending = t.first.Mid(1);
        if (a.EndsWith(ending)) {
            r.before = a.Mid(0, static_cast<uint16_t>(a.Length() - ending.Length()));
            r.first = a;
        }
    }
    if (wildAllowed && IsWildWord(t.second)) {
        r.wildSecond = true;
        r.second = b;
    } else if (!t.second.IsEmpty() && t.second.CharFromEnd(0) == '*') {
        const CStringDyn beginning = WithoutStars(t.second, false, true);
        if (b.StartsWith(beginning)) {
            r.after = b.Mid(beginning.Length());
            r.second = b;
        }
    }
    return r;
}

// Replaces the first "~w~" (or failing that "~W~") of text by the word.
void PutWildWord(CStringDyn& text, const CStringDyn& word) {
    for (const char* mark : {"~w~", "~W~"}) {
        const CStringDyn pattern(mark);
        for (uint16_t i = 0; i + 3 <= text.Length(); ++i) {
            if (text.Mid(i, 3) == pattern) {
                text = text.Mid(0, i) + word + text.Mid(static_cast<uint16_t>(i + 3));
                return;
            }
        }
    }
}

bool PofSFits(uint8_t wanted, const CSentenceContext::TTargetItems& items, int item) {
    return wanted == 0 || items.PofS(item) == wanted;
}

// --- which rules can apply at all ----------------------------------------------------
//
// Every rule is tried in up to five case variants over every item of every
// sentence, and almost none applies: before a variant is built, each rule
// asks whether some item (or pair of items) could match it in any variant.
// A variant writes each character of a rule text as the rule does or
// upper-cased, and upper-casing leaves "*", "~" and "%" as they are, so the
// shape of a pattern (a word, a "*ending", a "beginning*", a wild word or
// the vowel class) is that of the rule text itself, and an item that fails
// the test below at any character equals no variant.

// An item's length and upper-cased first letter, which every case variant
// of a text keeps.
uint32_t ItemKey(const CStringDyn& text) {
    return static_cast<uint32_t>(text.Length()) << 8 |
           UpperCaseMap[static_cast<unsigned char>(text[0])];
}

// How a rule text matches an item.
enum class TShape { kAnyItem, kWord, kEnding, kBeginning };

// Whether item[at, at + count) could be rule[from, from + count) in some case
// variant; compared in place.
bool MayBeVariantAt(const CStringDyn& item, uint16_t at, const CStringDyn& rule, uint16_t from,
                    uint16_t count) {
    const auto* text = reinterpret_cast<const unsigned char*>(item.c_str()) + at;
    const auto* pattern = reinterpret_cast<const unsigned char*>(rule.c_str()) + from;
    for (uint16_t i = 0; i < count; ++i)
        if (text[i] != pattern[i] && text[i] != UpperCaseMap[pattern[i]])
            return false;
    return true;
}

// Whether the item could match the rule text of the given shape in some
// variant: equal to it, or, for a pattern, also ending or beginning with its
// letters.
inline bool MayMatch(const CStringDyn& item, const CStringDyn& rule, TShape shape) {
    const uint16_t length = item.Length();
    const uint16_t ruleLength = rule.Length();
    if (shape == TShape::kWord)
        return length == ruleLength && MayBeVariantAt(item, 0, rule, 0, length);
    if (shape == TShape::kAnyItem)
        return true;
    if (length == ruleLength && MayBeVariantAt(item, 0, rule, 0, length))
        return true;
    if (ruleLength == 0 || length < ruleLength - 1u)
        return false;
    const auto letters = static_cast<uint16_t>(ruleLength - 1);
    if (shape == TShape::kEnding)
        return MayBeVariantAt(item, static_cast<uint16_t>(length - letters), rule, 1, letters);
    return MayBeVariantAt(item, 0, rule, 0, letters);
}

// The shape of a first or second word as the rules' matching reads it.
TShape ShapeOf(const CStringDyn& text, bool wildAllowed, bool endingAllowed,
               bool beginningAllowed) {
    if (wildAllowed && IsWildWord(text))
        return TShape::kAnyItem;
    if (endingAllowed && text[0] == '*')
        return TShape::kEnding;
    if (beginningAllowed && !text.IsEmpty() && text.CharFromEnd(0) == '*')
        return TShape::kBeginning;
    return TShape::kWord;
}

// What a rule asks of the items it changes, in every variant.
struct TRuleNeeds {
    TShape first = TShape::kWord;
    bool pair = false;  // the item after the first must match too
    bool lastAlone = false; // the last item may be the first, with an empty second
    TShape second = TShape::kWord;
    bool pofs = false;  // the parts of speech must fit
};

bool MayApply(const CSentenceContext::TTargetItems& items, const CContraction& rule,
              const TRuleNeeds& needs) {
    const int count = items.Count();
    const int end = needs.pair && !needs.lastAlone ? count - 1 : count;
    const CStringDyn none;
    // A first word that must be the whole item is looked for by the items'
    // keys first.
    const uint32_t firstKey = needs.first == TShape::kWord ? ItemKey(rule.firstWord) : 0;
    for (int j = 0; j < end; ++j) {
        if (needs.first == TShape::kWord && items.keys[static_cast<std::size_t>(j)] != firstKey)
            continue;
        if (!MayMatch(items.texts[static_cast<std::size_t>(j)], rule.firstWord, needs.first))
            continue;
        if (!needs.pair)
            return true;
        const CStringDyn& b = j + 1 < count ? items.texts[static_cast<std::size_t>(j + 1)] : none;
        if (!MayMatch(b, rule.secondWord, needs.second))
            continue;
        if (needs.pofs &&
            (!PofSFits(rule.firstPofS, items, j) || !PofSFits(rule.secondPofS, items, j + 1)))
            continue;
        return true;
    }
    return false;
}

} // namespace

// --- contraction rules ---------------------------------------------------------------

const CContraction& PunctuationContraction(int row) {
    static const CContraction rows[kPunctuationContractionCount] = {
        CContraction(LangNone, kContractJoin, ".", 0, ".", 0, ".", ""),
        CContraction(LangNone, kContractJoin, ",", 0, ".", 0, ".", ""),
        CContraction(LangNone, kContractJoin, ",", 0, ",", 0, ",", ""),
        CContraction(LangNone, kContractJoin, ",", 0, "?", 0, "?", ""),
        CContraction(LangNone, kContractJoin, ",", 0, "!", 0, "!", ""),
        CContraction(LangNone, kContractJoin, ".", 0, ".", 0, ".", ""),
    };
    return rows[row < 0 || row >= kPunctuationContractionCount ? 0 : row];
}

std::vector<int16_t> CSentenceContext::PairPofS(const CSentencePairList& pieces) const {
    std::vector<int16_t> pofs;
    ForEachPiece(pieces, [&](const CNodeHandle& node, int pair) {
        const auto at = static_cast<std::size_t>(pair);
        if (at >= pofs.size())
            pofs.resize(at + 1, -1);
        pofs[at] = PieceKind(node);
    });
    return pofs;
}

int16_t CSentenceContext::PieceKind(const CNodeHandle& node) {
    // Pass 1 makes text kept as written a literal word that is prevented
    // from phrases and taken as unknown.
    if (node.GetAttr(CNodeRef(), sentattr::kPreventLexical).ToInt() == kTrueValue &&
        node.GetAttr(CNodeRef(), sentattr::kUnknownWord).ToInt() == kTrueValue)
        return kPofSKeptAsWritten;
    return node.GetLexWord(SideRef(1)).PofS();
}

void CSentenceContext::RefreshItems(const CContractMap& map, const CSentencePairList& pieces,
                                    TTargetItems& items) const {
    // An item takes the part of speech of the last piece that leads to it.
    items.pofs.clear();
    items.kept.clear();
    for (std::size_t pair = 0; pair < items.pairPofS.size(); ++pair) {
        const int16_t pofs = items.pairPofS[pair];
        if (pofs == kPofSKeptAsWritten) {
            const int item = map.SentenceOf(static_cast<int>(pair));
            if (item < 0)
                continue;
            const auto at = static_cast<std::size_t>(item);
            if (at >= items.kept.size())
                items.kept.resize(at + 1, false);
            items.kept[at] = true;
            continue;
        }
        const int item = pofs < 0 ? -1 : map.SentenceOf(static_cast<int>(pair));
        if (item < 0)
            continue;
        const auto at = static_cast<std::size_t>(item);
        if (at >= items.pofs.size())
            items.pofs.resize(at + 1, 0);
        items.pofs[at] = static_cast<uint8_t>(pofs);
    }
    const int count = map.SentenceCount();
    items.texts.clear();
    items.keys.clear();
    items.texts.reserve(static_cast<std::size_t>(count));
    items.keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        items.texts.push_back(map.SentenceText(i, pieces));
        items.keys.push_back(ItemKey(items.texts.back()));
    }
}

void CSentenceContext::ApplyContractions(CContractMap& map, CSentencePairList& pieces) const {
    ApplyContractions(map, pieces, PairPofS(pieces));
}

void CSentenceContext::ApplyContractions(CContractMap& map, CSentencePairList& pieces,
                                         std::vector<int16_t> pairPofS) const {
    TTargetItems items;
    items.pairPofS = std::move(pairPofS);
    RefreshItems(map, pieces, items);
    for (int row = 0; row < kPunctuationContractionCount; ++row)
        ApplyJoinRule(map, pieces, items, PunctuationContraction(row), -1);
    const uint16_t rules = GetContractionCount(m_targetLanguage);
    for (uint16_t i = 0; i < rules; ++i) {
        const CContraction& rule = GetContraction(m_targetLanguage, i);
        switch (rule.kind) {
        case kContractReplace:
            ApplyReplaceRule(map, pieces, items, rule);
            break;
        case kContractJoin:
            ApplyJoinRule(map, pieces, items, rule, -1);
            break;
        case kContractForm:
            ApplyFormRule(map, pieces, items, rule);
            break;
        case kContractJoinBefore:
            ApplyJoinBeforeRule(map, pieces, items, rule, -1);
            break;
        default:
            break; // other kinds are not contraction rules
        }
    }
}

void CSentenceContext::JoinItems(CContractMap& map, CSentencePairList& pieces, int item,
                                 const CStringDyn& joined, const CStringDyn& first,
                                 const CStringDyn& second, int32_t joinOffset) const {
    long cut = joinOffset;
    if (joinOffset == -1) {
        const long sum = long(first.Length()) + long(second.Length());
        cut = sum > 0 ? long(first.Length()) * long(joined.Length()) / sum : 0;
    }
    map.JoinWithNext(item, joined, static_cast<uint16_t>(cut < 0 ? 0 : cut > 0xFFFF ? 0xFFFF : cut),
                     pieces);
}

void CSentenceContext::ApplyReplaceRule(CContractMap& map, CSentencePairList& pieces,
                                        TTargetItems& items, const CContraction& rule) const {
    TRuleNeeds needs;
    needs.first = ShapeOf(rule.firstWord, false, true, true);
    if (!MayApply(items, rule, needs))
        return;
    TRuleTexts t;
    for (int variant = 0; SimpleVariant(kContractReplace, variant, rule, t); ++variant) {
        const CStringDyn replacement = WithoutStars(t.second, true, true);
        for (int e = 0; e < items.Count(); ++e) {
            const CStringDyn item = items.Text(e);
            CStringDyn wanted = t.first;
            CStringDyn result = replacement;
            if (t.first[0] == '*') {
                const CStringDyn ending = t.first.Mid(1);
                if (item.EndsWith(ending)) {
                    wanted = item;
                    result = item.Mid(0, static_cast<uint16_t>(item.Length() - ending.Length())) +
                             replacement;
                }
            } else if (!t.first.IsEmpty() && t.first.CharFromEnd(0) == '*') {
                const CStringDyn beginning = WithoutStars(t.first, false, true);
                if (item.StartsWith(beginning)) {
                    wanted = item;
                    result = replacement + item.Mid(beginning.Length());
                }
            }
            if (item == wanted) {
                map.SetSentenceText(e, result, pieces);
                RefreshItems(map, pieces, items);
            }
        }
    }
}

void CSentenceContext::ApplyJoinRule(CContractMap& map, CSentencePairList& pieces,
                                     TTargetItems& items, const CContraction& rule,
                                     int32_t joinOffset) const {
    TRuleNeeds needs;
    needs.first = ShapeOf(rule.firstWord, true, true, false);
    needs.pair = true;
    needs.second = ShapeOf(rule.secondWord, true, false, true);
    needs.pofs = true;
    if (!MayApply(items, rule, needs))
        return;
    TRuleTexts t;
    for (int variant = 0; SimpleVariant(kContractJoin, variant, rule, t); ++variant) {
        const CStringDyn result = WithoutStars(t.result, true, true);
        // A plain first word (no wild word, no "*" ending) must be the item
        // itself, which rules out most items before anything is resolved.
        const bool plainFirst = !IsWildWord(t.first) && t.first[0] != '*';
        for (int j = 0; j < items.Count(); ++j) {
            const CStringDyn a = items.Text(j);
            if (plainFirst && a != t.first)
                continue;
            const CStringDyn b = items.Text(j + 1);
            const TResolved r = Resolve(t, true, a, b);
            if (a != r.first || b != r.second || j + 1 >= items.Count())
                continue;
            // Text kept as written ("-a", "--all") and quotation marks
            // ("-\"", "\"-") join nothing.
            if (items.Kept(j) || items.Kept(j + 1) || IsQuotationPiece(a) || IsQuotationPiece(b))
                continue;
            if (!PofSFits(rule.firstPofS, items, j) ||
                !PofSFits(rule.secondPofS, items, j + 1))
                continue;
            CStringDyn joined = result;
            if (r.wildFirst)
                PutWildWord(joined, a);
            if (r.wildSecond)
                PutWildWord(joined, b);
            joined = r.before + joined + r.after;
            JoinItems(map, pieces, j, joined, a, b, joinOffset);
            RefreshItems(map, pieces, items);
        }
    }
}

void CSentenceContext::ApplyFormRule(CContractMap& map, CSentencePairList& pieces,
                                     TTargetItems& items, const CContraction& rule) const {
    // The rule ends early at an exception, which changes nothing: a rule
    // that no item can match is passed over all the same.
    TRuleNeeds needs;
    needs.first = ShapeOf(rule.firstWord, false, true, false);
    needs.pair = true;
    needs.lastAlone = true;
    needs.second = rule.secondWord == "%" ? TShape::kAnyItem
                                          : ShapeOf(rule.secondWord, false, false, true);
    needs.pofs = true;
    if (!MayApply(items, rule, needs))
        return;
    TRuleTexts t;
    for (int variant = 0; variant <= 4; ++variant) {
        if (!FormVariant(variant, rule, t))
            continue;
        const bool patterns =
            t.first[0] == '*' || (!t.second.IsEmpty() && t.second.CharFromEnd(0) == '*');
        for (int k = 0; k < items.Count(); ++k) {
            const CStringDyn a = items.Text(k);
            const CStringDyn b = items.Text(k + 1);
            // Without patterns the rule's first word must be the item itself:
            // after the exception test, which looks at every pair, the other
            // items are passed over before anything is resolved.
            if (!patterns) {
                if (TargetJoinException(m_targetLanguage, a, b))
                    return; // the exception ends the record for the whole sentence
                if (a != t.first)
                    continue;
            }
            const TResolved r = Resolve(t, false, a, b);
            if (patterns && TargetJoinException(m_targetLanguage, r.first, r.second))
                return;
            // A rule for a following vowel ("an" before "a*" ... "u*", "%")
            // asks for a vowel sound, not only a vowel letter.
            const bool vowelLetter = !b.IsEmpty() && IsVowel(static_cast<unsigned char>(b[0]));
            const bool secondMatches =
                (b == r.second || (t.second == "%" && vowelLetter)) &&
                (!vowelLetter || StartsWithVowelSound(m_targetLanguage, b));
            if (a != r.first || !secondMatches || !PofSFits(rule.firstPofS, items, k) ||
                !PofSFits(rule.secondPofS, items, k + 1))
                continue;
            const CStringDyn result = r.before + WithoutStars(t.result, true, false);
            const CStringDyn secondResult = WithoutStars(t.secondResult, false, true) + r.after;
            if (result != r.first) {
                map.SetSentenceText(k, result, pieces);
                RefreshItems(map, pieces, items);
            }
            if (secondResult != t.second && k + 1 < items.Count()) {
                map.SetSentenceText(k + 1, secondResult, pieces);
                RefreshItems(map, pieces, items);
            }
        }
    }
}

void CSentenceContext::ApplyJoinBeforeRule(CContractMap& map, CSentencePairList& pieces,
                                           TTargetItems& items, const CContraction& rule,
                                           int32_t joinOffset) const {
    TRuleNeeds needs;
    needs.first = ShapeOf(rule.firstWord, false, true, false);
    needs.pair = true;
    needs.second = ShapeOf(rule.secondWord, false, false, true);
    if (!MayApply(items, rule, needs))
        return;
    TRuleTexts t;
    for (int variant = 0; SimpleVariant(kContractJoinBefore, variant, rule, t); ++variant) {
        const CStringDyn result = WithoutStars(t.secondResult, true, true);
        const bool prefixTest = !t.result.IsEmpty() && t.result.CharFromEnd(0) == '*';
        const CStringDyn following = WithoutStars(t.result, true, true);
        // Without a "*" ending the first word must be the item itself.
        const bool plainFirst = t.first[0] != '*';
        for (int j = 0; j + 1 < items.Count(); ++j) {
            const CStringDyn a = items.Text(j);
            if (plainFirst && a != t.first)
                continue;
            const CStringDyn b = items.Text(j + 1);
            const TResolved r = Resolve(t, false, a, b);
            if (a != r.first || b != r.second)
                continue;
            // The word after the pair decides ("in i studenti": "negli").
            const CStringDyn next = items.Text(j + 2);
            if (prefixTest ? !next.StartsWith(following) || next.IsEmpty() : next != following)
                continue;
            const CStringDyn joined = r.before + result + r.after;
            JoinItems(map, pieces, j, joined, a, b, joinOffset);
            RefreshItems(map, pieces, items);
        }
    }
}
