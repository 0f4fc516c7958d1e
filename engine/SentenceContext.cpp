#include "engine/SentenceContext.h"

#include "core/AllocFault.h"
#include "core/CharTables.h"
#include "core/WordRecord.h"
#include "lang/TargetWriting.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "model/TransUnitHandle.h"
#include "model/TreeCursor.h"

namespace {

constexpr uint8_t kPofSVerbCode = 3;
constexpr uint8_t kPofSTen = 10;
constexpr int32_t kTrueValue = 1008;

CNodeRef SideRef(int16_t side) {
    CNodeRef ref;
    ref.side = side;
    return ref;
}

bool IsQuotationMark(const CStringDyn& text) {
    if (text.Length() == 1) {
        const auto c = static_cast<unsigned char>(text[0]);
        return c >= 145 && c <= 148;
    }
    return text == "-\"" || text == "\"-" || text == "-'" || text == "'-";
}

bool IsClosingQuotation(const CStringDyn& text) {
    return text == "\"-" || text == "'-" || text == "\x94";
}

// The text of an attribute that holds one; empty otherwise.
CStringDyn AttrText(const CAttrValue& value) {
    return value.Kind() == CAttrValue::kText ? value.ToText() : CStringDyn();
}

// Cuts the trimmed text into its pieces at blanks; runs of blanks give no
// empty pieces.
template <typename Fn> void CutPieces(CStringDyn text, Fn&& fn) {
    text.TrimLeft();
    text.TrimRight();
    while (!text.IsEmpty()) {
        uint16_t blank = 0;
        CStringDyn piece;
        if (text.FindChar(' ', blank)) {
            piece = text.Mid(0, blank);
            text = text.Mid(static_cast<uint16_t>(blank + 1));
            text.TrimLeft();
        } else {
            piece = text;
            text = CStringDyn();
        }
        const bool last = text.IsEmpty();
        fn(piece, last);
    }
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

bool IsWildWord(const CStringDyn& text) { return text == "~w~" || text == "~W~"; }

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

bool PofSFits(uint8_t wanted, const CTranslationRecord& pofs, int item) {
    return wanted == 0 || pofs.WordRecord(item).Choice() == wanted;
}

CStringDyn ItemText(const CContractMap& map, const CSentencePairList& pieces, int item) {
    return item < map.SentenceCount() ? map.SentenceText(item, pieces) : CStringDyn();
}

} // namespace

// --- the context ---------------------------------------------------------------------

CSentenceContext::CSentenceContext(int32_t sourceLanguage, int32_t targetLanguage,
                                   const CWordAnalyzerRef& analyzer, CTranslationRecord* record)
    : m_sourceLanguage(sourceLanguage), m_targetLanguage(targetLanguage), m_root(NewRootNode()),
      m_analyzer(analyzer), m_record(record) {
    if (m_root.IsEmpty())
        m_status = qzstatus::kNoMemory;
}

CSentenceContext::~CSentenceContext() = default;

CSentenceContextRef::CSentenceContextRef(const int32_t* sourceLanguage,
                                         const int32_t* targetLanguage, CWordAnalyzerRef analyzer,
                                         CTranslationRecord* record) {
    auto* context = new (qzfault::kMayFail)
        CSentenceContext(sourceLanguage ? *sourceLanguage : 999,
                         targetLanguage ? *targetLanguage : 999, analyzer, record);
    if (context == nullptr) {
        m_status = qzstatus::kNoMemory;
        return;
    }
    m_object = context;
    m_object->AddRef();
    m_status = context->Status();
}

// --- pass 2 --------------------------------------------------------------------------

namespace {

// The unit key and translation key by which a later translation finds the
// same choice again.
void ChoiceKeys(const CNodeHandle& node, CStringDyn& unitKey, CStringDyn& transKey) {
    const CNodeRef source = SideRef(0);
    const CNodeRef target = SideRef(1);
    const CNodeWord word = node.GetWord();
    const CTransUnitHandle& first = word.Candidate(0);
    if (word.CandidateCount() == 0 || !first.IsCompound()) {
        unitKey = node.GetLexWord(source).Root();
        transKey = node.GetLexWord(target).Text();
        if (transKey.IsEmpty())
            transKey = AttrText(node.GetAttr(target, sentattr::kWord));
        return;
    }
    unitKey = "#";
    transKey = "#";
    const int32_t parts = first.PartCount();
    for (int32_t p = 1; p <= parts; ++p) {
        CNodeRef sourcePart = source;
        sourcePart.pair = static_cast<int16_t>(p);
        CNodeRef targetPart = target;
        targetPart.pair = static_cast<int16_t>(p);
        const CLiteralWordHandle s = node.GetLexWord(sourcePart);
        const CLiteralWordHandle t = node.GetLexWord(targetPart);
        if (p < parts) {
            unitKey.AppendChar(static_cast<char>('A' + (s.IsEmpty() ? 0 : s.PofS())));
            unitKey.Append(s.Root());
            unitKey.Append("--");
            transKey.AppendChar(static_cast<char>('A' + (t.IsEmpty() ? 0 : t.PofS())));
            transKey.Append(t.Root());
            transKey.Append("--");
        } else {
            unitKey.Append(s.Root());
            transKey.Append(t.Root());
        }
    }
}

// Refreshes the eleven attribute values of a word record that the user did
// not fix.
void RefreshValues(const CNodeHandle& node, CWordRecord& record) {
    const auto value = [&](int16_t side, uint16_t id) {
        return static_cast<uint16_t>(node.GetAttr(SideRef(side), id).ToInt());
    };
    if (!record.IsSrcTenseFixed()) record.SetSrcTense(value(0, sentattr::kTense), false);
    if (!record.IsSrcNumberFixed()) record.SetSrcNumber(value(0, sentattr::kNumber), false);
    if (!record.IsSrcPersonFixed()) record.SetSrcPerson(value(0, sentattr::kPerson), false);
    if (!record.IsSrcCaseFixed()) record.SetSrcCase(value(0, sentattr::kCase), false);
    if (!record.IsTenseFixed()) record.SetTgtTense(value(1, sentattr::kTense), false);
    if (!record.IsNumberFixed()) record.SetTgtNumber(value(1, sentattr::kNumber), false);
    if (!record.IsPersonFixed()) record.SetTgtPerson(value(1, sentattr::kPerson), false);
    if (!record.IsCaseFixed()) record.SetTgtCase(value(1, sentattr::kCase), false);
    if (!record.IsPerfectFixed()) record.SetTgtPerfect(value(1, sentattr::kPerfect), false);
    if (!record.IsMoodFixed()) record.SetTgtMood(value(1, sentattr::kMood), false);
    if (!record.IsVoiceFixed()) record.SetTgtVoice(value(1, sentattr::kVoice), false);
}

int32_t SupplementOf(const CNodeHandle& node) {
    return node.IsEmpty() ? 0 : node.GetAttr(CNodeRef(), sentattr::kSupplementId).ToInt();
}

} // namespace

template <typename Fn>
void CSentenceContext::ForEachPiece(const CSentencePairList& pieces, Fn&& fn) const {
    (void)pieces;
    int pair = 0;
    CTreeCursor cursor(m_root);
    cursor.Reset();
    do {
        const CNodeHandle node = cursor.Current();
        if (node.IsEmpty())
            continue;
        CutPieces(node.Text(), [&](const CStringDyn&, bool) {
            if (pair == m_openingMarkPair)
                ++pair;
            fn(node, pair);
            ++pair;
        });
    } while (cursor.Advance());
}

void CSentenceContext::WriteTarget(CSentencePairList& targetList) {
    CTranslationRecord dummy;
    CTranslationRecord& record = m_record != nullptr ? *m_record : dummy;
    CSentencePairList pieces;
    m_openingMarkPair = -1;

    const CStringDyn end = AttrText(m_root.GetSentenceAttr(sentattr::kEndPunctuation));
    const bool capitalise = m_root.GetSentenceAttr(sentattr::kFirstWordCaps).ToInt() == kTrueValue;
    CStringDyn opening;
    OpeningMarkFor(m_targetLanguage, end, opening);
    int counter = 0;

    // The opening mark stands first, or after an opening quotation mark.
    if (!opening.IsEmpty()) {
        CTreeCursor cursor(m_root);
        cursor.Reset();
        bool pending = false;
        do {
            const CNodeHandle node = cursor.Current();
            if (node.IsEmpty() || node.Text().IsEmpty())
                continue;
            CStringDyn first = node.Text();
            first.TrimLeft();
            first.TrimRight();
            pending = IsQuotationMark(first);
            break;
        } while (cursor.Advance());
        if (!pending) {
            pieces.Append(opening, CStringDyn());
            m_openingMarkPair = counter++;
            opening = CStringDyn();
        }
    }

    bool pendingCapital = true;
    CStringDyn quote;
    CStringDyn previousPiece;
    CTreeCursor cursor(m_root);
    cursor.Reset();
    while (cursor.Advance()) {
        CNodeHandle node = cursor.Current();
        if (node.IsEmpty())
            break;
        const uint16_t type = node.NodeType();

        // Quotation marks around runs of nodes that stand in one quotation.
        CStringDyn q = quote;
        if (type == kNodeWord || type == kNodeAux || type == kNodeString) {
            q = AttrText(node.GetAttr(SideRef(1), sentattr::kQuoteMark));
            if (q == "0")
                q = CStringDyn();
        }
        if (q != quote) {
            uint16_t bar = 0;
            if (!quote.IsEmpty()) {
                CNodeHandle closing;
                if (quote.FindChar('|', bar))
                    closing = NewPunctNode(quote.Mid(static_cast<uint16_t>(bar + 1)));
                if (!closing.IsEmpty()) {
                    node.InsertBefore(closing);
                    node = closing;
                    cursor.SetCurrent(closing);
                } else {
                    quote = CStringDyn();
                }
            }
            if (q.FindChar('|', bar)) {
                CNodeHandle openingQuote = NewPunctNode(q.Mid(0, bar));
                if (!openingQuote.IsEmpty()) {
                    if (!quote.IsEmpty()) {
                        node.InsertAfter(openingQuote);
                    } else {
                        node.InsertBefore(openingQuote);
                        node = openingQuote;
                        cursor.SetCurrent(openingQuote);
                    }
                }
            }
            quote = q;
        }

        const uint16_t nodeType = node.NodeType();
        const CStringDyn text = node.Text();
        const CStringDyn format =
            text.IsEmpty() ? CStringDyn() : AttrText(node.GetAttr(CNodeRef(), sentattr::kFormatData));
        const int32_t supplement = nodeType == kNodeWord ? SupplementOf(node) : 0;

        CStringDyn trimmed = text;
        trimmed.TrimLeft();
        trimmed.TrimRight();
        if (trimmed.IsEmpty()) {
            if (nodeType == kNodeWord && supplement != 0) {
                CWordRecord word = record.WordRecord(supplement - 1);
                word.SetChoice(node.GetLexWord(CNodeRef()).PofS());
                CStringDyn unitKey, transKey;
                ChoiceKeys(node, unitKey, transKey);
                word.SetUnitKey(unitKey);
                word.SetTransKey(transKey);
                word.SetSegmentIndex(-1);
                word.SetFourthText(CStringDyn());
                RefreshValues(node, word);
                record.SetWordRecord(static_cast<uint16_t>(supplement - 1), word);
            }
            continue;
        }

        CutPieces(trimmed, [&](const CStringDyn& piece, bool last) {
            if (nodeType == kNodeWord && (!last || supplement == 0)) {
                CWordRecord word;
                word.SetWordIndex(supplement - 1);
                word.SetSegmentIndex(counter);
                word.SetTransKey(node.GetLexWord(SideRef(1)).Text());
                word.SetFourthText(piece);
                record.SetWordRecord(record.WordRecordCount(), word);
            } else if (nodeType == kNodeAux) {
                CWordRecord word;
                word.SetSegmentIndex(counter);
                word.SetFourthText(piece);
                const int32_t linked = SupplementOf(node.LinkedNode());
                word.SetWordIndex(linked != 0 ? linked - 1 : -1);
                record.SetWordRecord(record.WordRecordCount(), word);
            } else if (nodeType == kNodeWord) {
                CWordRecord word = record.WordRecord(supplement - 1);
                word.SetChoice(node.GetLexWord(CNodeRef()).PofS());
                CStringDyn unitKey, transKey;
                ChoiceKeys(node, unitKey, transKey);
                word.SetUnitKey(unitKey);
                word.SetTransKey(transKey);
                word.SetSegmentIndex(counter);
                word.SetFourthText(piece);
                RefreshValues(node, word);
                record.SetWordRecord(static_cast<uint16_t>(supplement - 1), word);
            } else {
                CWordRecord word;
                word.SetWordIndex(-1);
                word.SetSegmentIndex(counter);
                word.SetFourthText(piece);
                record.SetWordRecord(record.WordRecordCount(), word);
            }

            CStringDyn out = piece;
            if (pendingCapital && nodeType != kNodePunct) {
                pendingCapital = false;
                if (capitalise) {
                    out.CapitalizeFirst();
                    if (out.Length() >= 2 && out[0] == '`')
                        out.SetAt(1, static_cast<char>(
                                         UpperCaseMap[static_cast<unsigned char>(out[1])]));
                }
            }
            pieces.Append(out, format);
            ++counter;
            if (!opening.IsEmpty()) {
                pieces.Append(opening, format);
                m_openingMarkPair = counter++;
                opening = CStringDyn();
            }
            previousPiece = out;
        });
    }

    // The end mark goes inside a closing quotation mark.
    if ((end == "." || end == "?" || end == "!") && IsClosingQuotation(previousPiece) &&
        pieces.Count() > 0) {
        const int last = pieces.Count() - 1;
        pieces.Append(previousPiece, pieces.Target(last));
        pieces.SetPair(static_cast<uint16_t>(last), end, CStringDyn());
    } else if (!end.IsEmpty()) {
        pieces.Append(end, CStringDyn());
    }

    // Pieces that the target language writes together become one item.
    CContractMap map;
    map.AppendFromPairs(pieces);
    CStringDyn previous;
    int previousPair = -1;
    ForEachPiece(pieces, [&](const CNodeHandle& node, int pair) {
        if (pair >= pieces.Count())
            return;
        CStringDyn piece = pieces.Source(pair);
        if (!previous.IsEmpty() && previousPair >= 0) {
            bool join = false;
            CStringDyn first = previous;
            ShouldJoin(first, piece, node, join);
            if (join) {
                const CStringDyn joined = first + piece;
                map.JoinWithNext(map.SentenceOf(previousPair), joined, first.Length(), pieces);
                piece = joined;
            }
        }
        previous = piece;
        previousPair = pair;
    });

    ApplyContractions(map, pieces);

    for (int s = 0; s < map.SentenceCount(); ++s) {
        const int segment = map.FindSegment(s, 0, 0);
        targetList.Append(map.SentenceText(s, pieces), pieces.Target(segment));
    }
    record.SetContractMap2(map);
}

void CSentenceContext::ShouldJoin(CStringDyn& previous, const CStringDyn& piece,
                                  const CNodeHandle& node, bool& join) const {
    join = false;
    const CNodeRef target = SideRef(1);
    const bool verb = node.TestAny(target, TAttrQuery(kTestPofS, kPofSVerbCode, CAttrValue()));
    const bool ten = node.TestAny(target, TAttrQuery(kTestPofS, kPofSTen, CAttrValue()));
    TargetJoinTest(m_targetLanguage, previous, piece, verb, ten, join);
}

// --- contraction rules ---------------------------------------------------------------

const CContraction& PunctuationContraction(int row) {
    static const CContraction rows[kPunctuationContractionCount] = {
        CContraction(999, kContractJoin, ".", 0, ".", 0, ".", ""),
        CContraction(999, kContractJoin, ",", 0, ".", 0, ".", ""),
        CContraction(999, kContractJoin, ",", 0, ",", 0, ",", ""),
        CContraction(999, kContractJoin, ",", 0, "?", 0, "?", ""),
        CContraction(999, kContractJoin, ",", 0, "!", 0, "!", ""),
        CContraction(999, kContractJoin, ".", 0, ".", 0, ".", ""),
    };
    return rows[row < 0 || row >= kPunctuationContractionCount ? 0 : row];
}

void CSentenceContext::CollectTargetPofS(const CContractMap& map, const CSentencePairList& pieces,
                                         CTranslationRecord& record) const {
    ForEachPiece(pieces, [&](const CNodeHandle& node, int pair) {
        const int item = map.SentenceOf(pair);
        if (item < 0)
            return;
        CWordRecord word;
        word.SetChoice(node.GetLexWord(SideRef(1)).PofS());
        record.SetWordRecord(static_cast<uint16_t>(item), word);
    });
}

void CSentenceContext::RefreshPofS(const CContractMap& map, const CSentencePairList& pieces,
                                   CTranslationRecord& pofs) const {
    pofs = CTranslationRecord();
    CollectTargetPofS(map, pieces, pofs);
}

void CSentenceContext::ApplyContractions(CContractMap& map, CSentencePairList& pieces) const {
    CTranslationRecord pofs;
    RefreshPofS(map, pieces, pofs);
    for (int row = 0; row < kPunctuationContractionCount; ++row)
        ApplyJoinRule(map, pieces, pofs, PunctuationContraction(row), -1);
    for (uint16_t i = 0; i < GetContractionCount(m_targetLanguage); ++i) {
        const CContraction& rule = GetContraction(m_targetLanguage, i);
        switch (rule.kind) {
        case kContractReplace:
            ApplyReplaceRule(map, pieces, pofs, rule);
            break;
        case kContractJoin:
            ApplyJoinRule(map, pieces, pofs, rule, -1);
            break;
        case kContractForm:
            ApplyFormRule(map, pieces, pofs, rule);
            break;
        case kContractJoinBefore:
            ApplyJoinBeforeRule(map, pieces, pofs, rule, -1);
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
                                        CTranslationRecord& pofs, const CContraction& rule) const {
    TRuleTexts t;
    for (int variant = 0; SimpleVariant(kContractReplace, variant, rule, t); ++variant) {
        const CStringDyn replacement = WithoutStars(t.second, true, true);
        for (int e = 0; e < map.SentenceCount(); ++e) {
            const CStringDyn item = ItemText(map, pieces, e);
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
                RefreshPofS(map, pieces, pofs);
            }
        }
    }
}

void CSentenceContext::ApplyJoinRule(CContractMap& map, CSentencePairList& pieces,
                                     CTranslationRecord& pofs, const CContraction& rule,
                                     int32_t joinOffset) const {
    TRuleTexts t;
    for (int variant = 0; SimpleVariant(kContractJoin, variant, rule, t); ++variant) {
        const CStringDyn result = WithoutStars(t.result, true, true);
        for (int j = 0; j < map.SentenceCount(); ++j) {
            const CStringDyn a = ItemText(map, pieces, j);
            const CStringDyn b = ItemText(map, pieces, j + 1);
            const TResolved r = Resolve(t, true, a, b);
            if (a != r.first || b != r.second || j + 1 >= map.SentenceCount())
                continue;
            if (!PofSFits(rule.firstPofS, pofs, j) || !PofSFits(rule.secondPofS, pofs, j + 1))
                continue;
            CStringDyn joined = result;
            if (r.wildFirst)
                PutWildWord(joined, a);
            if (r.wildSecond)
                PutWildWord(joined, b);
            joined = r.before + joined + r.after;
            JoinItems(map, pieces, j, joined, a, b, joinOffset);
            RefreshPofS(map, pieces, pofs);
        }
    }
}

void CSentenceContext::ApplyFormRule(CContractMap& map, CSentencePairList& pieces,
                                     CTranslationRecord& pofs, const CContraction& rule) const {
    TRuleTexts t;
    for (int variant = 0; variant <= 4; ++variant) {
        if (!FormVariant(variant, rule, t))
            continue;
        const bool patterns =
            t.first[0] == '*' || (!t.second.IsEmpty() && t.second.CharFromEnd(0) == '*');
        for (int k = 0; k < map.SentenceCount(); ++k) {
            const CStringDyn a = ItemText(map, pieces, k);
            const CStringDyn b = ItemText(map, pieces, k + 1);
            const TResolved r = Resolve(t, false, a, b);
            if (patterns ? TargetJoinException(m_targetLanguage, r.first, r.second)
                         : TargetJoinException(m_targetLanguage, a, b))
                return; // the exception ends the record for the whole sentence
            const bool secondMatches =
                b == r.second ||
                (t.second == "%" && !b.IsEmpty() && IsVowel(static_cast<unsigned char>(b[0])));
            if (a != r.first || !secondMatches || !PofSFits(rule.firstPofS, pofs, k) ||
                !PofSFits(rule.secondPofS, pofs, k + 1))
                continue;
            const CStringDyn result = r.before + WithoutStars(t.result, true, false);
            const CStringDyn secondResult = WithoutStars(t.secondResult, false, true) + r.after;
            if (result != r.first) {
                map.SetSentenceText(k, result, pieces);
                RefreshPofS(map, pieces, pofs);
            }
            if (secondResult != t.second && k + 1 < map.SentenceCount()) {
                map.SetSentenceText(k + 1, secondResult, pieces);
                RefreshPofS(map, pieces, pofs);
            }
        }
    }
}

void CSentenceContext::ApplyJoinBeforeRule(CContractMap& map, CSentencePairList& pieces,
                                           CTranslationRecord& pofs, const CContraction& rule,
                                           int32_t joinOffset) const {
    TRuleTexts t;
    for (int variant = 0; SimpleVariant(kContractJoinBefore, variant, rule, t); ++variant) {
        const CStringDyn result = WithoutStars(t.secondResult, true, true);
        const bool prefixTest = !t.result.IsEmpty() && t.result.CharFromEnd(0) == '*';
        const CStringDyn following = WithoutStars(t.result, true, true);
        for (int j = 0; j + 1 < map.SentenceCount(); ++j) {
            const CStringDyn a = ItemText(map, pieces, j);
            const CStringDyn b = ItemText(map, pieces, j + 1);
            const TResolved r = Resolve(t, false, a, b);
            if (a != r.first || b != r.second)
                continue;
            // The word after the pair decides ("in i studenti": "negli").
            const CStringDyn next = ItemText(map, pieces, j + 2);
            if (prefixTest ? !next.StartsWith(following) || next.IsEmpty() : next != following)
                continue;
            const CStringDyn joined = r.before + result + r.after;
            JoinItems(map, pieces, j, joined, a, b, joinOffset);
            RefreshPofS(map, pieces, pofs);
        }
    }
}
