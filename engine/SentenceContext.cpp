#include "engine/SentenceContext.h"

#include <vector>

#include "core/AllocFault.h"
#include "core/CharTables.h"
#include "core/WordRecord.h"
#include "engine/SentencePieces.h"
#include "engine/VerbatimText.h"
#include "lang/LanguageTable.h"
#include "lang/TargetWriting.h"
#include "model/NodeFactory.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "model/TransUnitHandle.h"
#include "model/TreeCursor.h"

using namespace sentpass;

namespace {

constexpr uint8_t kPofSTen = 10;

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

} // namespace

// --- the context ---------------------------------------------------------------------

CSentenceContext::CSentenceContext(int32_t sourceLanguage, int32_t targetLanguage,
                                   const CWordAnalyzerRef& analyzer, CTranslationRecord* record,
                                   const CWritingSet* writing)
    : m_sourceLanguage(sourceLanguage), m_targetLanguage(targetLanguage),
      m_writing(writing != nullptr ? *writing : CWritingSet::Empty()), m_root(NewRootNode()),
      m_analyzer(analyzer), m_record(record) {
    if (m_root.IsEmpty())
        m_status = qzstatus::kNoMemory;
}

CSentenceContext::~CSentenceContext() = default;

CSentenceContextRef::CSentenceContextRef(const int32_t* sourceLanguage,
                                         const int32_t* targetLanguage, CWordAnalyzerRef analyzer,
                                         CTranslationRecord* record, const CWritingSet* writing) {
    auto* context = new (qzfault::kMayFail)
        CSentenceContext(sourceLanguage ? *sourceLanguage : LangNone,
                         targetLanguage ? *targetLanguage : LangNone, analyzer, record, writing);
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
// same choice again; sourceWord is the node's source word.
void ChoiceKeys(const CNodeHandle& node, const CLiteralWordHandle& sourceWord,
                CStringDyn& unitKey, CStringDyn& transKey) {
    const CNodeRef source = SideRef(0);
    const CNodeRef target = SideRef(1);
    const CNodeWord word = node.GetWord();
    const CTransUnitHandle& first = word.Candidate(0);
    if (word.CandidateCount() == 0 || !first.IsCompound()) {
        unitKey = sourceWord.Root();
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

// The word record of the node's own source word: its choice and keys, the
// piece it now stands for and the values the user did not fix.
void RefreshOwnRecord(const CNodeHandle& node, CTranslationRecord& record, int32_t supplement,
                      int segment, const CStringDyn& piece) {
    CWordRecord word = record.WordRecord(supplement - 1);
    const CLiteralWordHandle sourceWord = node.GetLexWord(CNodeRef());
    word.SetChoice(sourceWord.PofS());
    CStringDyn unitKey, transKey;
    ChoiceKeys(node, sourceWord, unitKey, transKey);
    word.SetUnitKey(unitKey);
    word.SetTransKey(transKey);
    word.SetSegmentIndex(segment);
    word.SetFourthText(piece);
    RefreshValues(node, word);
    record.SetWordRecord(static_cast<uint16_t>(supplement - 1), word);
}

int32_t SupplementOf(const CNodeHandle& node) {
    return node.IsEmpty() ? 0 : node.GetAttr(CNodeRef(), sentattr::kSupplementId).ToInt();
}

// One piece of a node's text on its way to the target list.
struct TTargetPiece {
    CNodeHandle node;
    uint16_t nodeType = 0;
    int32_t supplement = 0; // the word node's item in the word records; 0 for none
    CStringDyn text;        // as cut from the node; empty for a word node without text
    CStringDyn written;     // as it goes to the list (the sentence's capital)
    CStringDyn format;
    bool last = false;      // the last piece of its node
    int pair = -1;          // its pair in the piece list
};

// Whether the sentence's first text is a quotation mark, after which the
// language's opening mark stands instead of first.
bool OpensWithQuotation(const CNodeHandle& root) {
    CTreeCursor cursor(root);
    cursor.Reset();
    do {
        const CNodeHandle node = cursor.Current();
        if (node.IsEmpty() || node.Text().IsEmpty())
            continue;
        CStringDyn first = node.Text();
        first.TrimLeft();
        first.TrimRight();
        return IsQuotationMark(first);
    } while (cursor.Advance());
    return false;
}

// The quotation mark a node stands in ("open|close"); nodes that are not
// words keep the one of the run they are in.
CStringDyn QuoteOf(const CNodeHandle& node, const CStringDyn& current) {
    const uint16_t type = node.NodeType();
    if (type != kNodeWord && type != kNodeAux && type != kNodeString)
        return current;
    CStringDyn q = AttrText(node.GetAttr(SideRef(1), sentattr::kQuoteMark));
    return q == "0" ? CStringDyn() : q;
}

// Puts punctuation nodes of the quotation marks around each run of nodes
// that stand in one quotation: the closing mark of a run before the node
// that ends it, the opening mark of the next run before its first node (or
// after the closing mark just put).
void InsertQuotationMarks(const CNodeHandle& root) {
    CStringDyn quote;
    CTreeCursor cursor(root);
    cursor.Reset();
    while (cursor.Advance()) {
        CNodeHandle node = cursor.Current();
        if (node.IsEmpty())
            break;
        const CStringDyn q = QuoteOf(node, quote);
        if (q == quote)
            continue;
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
                    cursor.SetCurrent(openingQuote);
                }
            }
        }
        quote = q;
    }
}

// The pieces of the node texts below the root in tree order, from one walk
// over the tree. A word node without text gives one piece without text, so
// that its record is still refreshed in turn. The node the walk starts on
// (the root's first child) gives no piece to the list, but its pieces
// count, with the others, in the pairs that joining and the contraction
// rules read.
struct TTargetWalk {
    std::vector<TTargetPiece> pieces;
    CNodeHandle leading;
    int leadingCount = 0; // the pieces of the leading node's text
};

TTargetWalk CutTargetPieces(const CNodeHandle& root) {
    TTargetWalk walk;
    CTreeCursor cursor(root);
    cursor.Reset();
    bool first = true;
    do {
        const CNodeHandle node = cursor.Current();
        if (node.IsEmpty()) {
            first = false;
            continue;
        }
        const CStringDyn text = node.Text();
        if (first) {
            first = false;
            walk.leading = node;
            CutNodePieces(node, text, [&](const CStringDyn&, bool) { ++walk.leadingCount; });
            continue;
        }
        TTargetPiece piece;
        piece.node = node;
        piece.nodeType = node.NodeType();
        piece.format = text.IsEmpty() ? CStringDyn()
                                      : AttrText(node.GetAttr(CNodeRef(), sentattr::kFormatData));
        piece.supplement = piece.nodeType == kNodeWord ? SupplementOf(node) : 0;
        CStringDyn trimmed = text;
        trimmed.TrimLeft();
        trimmed.TrimRight();
        if (trimmed.IsEmpty()) {
            if (piece.nodeType == kNodeWord && piece.supplement != 0)
                walk.pieces.push_back(piece);
            continue;
        }
        CutNodePieces(node, trimmed, [&](const CStringDyn& cut, bool last) {
            piece.text = cut;
            piece.written = cut;
            piece.last = last;
            walk.pieces.push_back(piece);
        });
    } while (cursor.Advance());
    return walk;
}

// The item of the first contract map (the source word) a piece stands for:
// a word node's own, an auxiliary's word's; -1 for none.
int SourceItemOf(const TTargetPiece& piece) {
    if (piece.nodeType == kNodeWord)
        return piece.supplement - 1;
    if (piece.nodeType == kNodeAux)
        return SupplementOf(piece.node.LinkedNode()) - 1;
    return -1;
}

// Pieces the rules made for a source word without its format data (the
// auxiliary and the participle a verb's translation became: "have *read*",
// "habe ... *gelesen*"): where no piece of the word has its format, the
// last of them takes it, so that the word's character formatting goes with
// its translation rather than to the words around it, and onto one piece
// only.
void GiveSourceFormats(std::vector<TTargetPiece>& pieces, const std::vector<CStringDyn>& formats) {
    std::vector<bool> formatted(formats.size(), false);
    std::vector<int> last(formats.size(), -1);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int item = SourceItemOf(pieces[i]);
        if (item < 0 || static_cast<std::size_t>(item) >= formats.size() || pieces[i].text.IsEmpty())
            continue;
        if (!pieces[i].format.IsEmpty())
            formatted[static_cast<std::size_t>(item)] = true;
        else
            last[static_cast<std::size_t>(item)] = static_cast<int>(i);
    }
    for (std::size_t item = 0; item < formats.size(); ++item) {
        if (!formatted[item] && last[item] >= 0 && !formats[item].IsEmpty())
            pieces[static_cast<std::size_t>(last[item])].format = formats[item];
    }
}

// Each piece with text, the leading node's first, with the pair that the
// walk over the pieces (ForEachPiece) gives it: counted from 0, passing
// over the pair of the opening mark.
CSentenceContext::TPiecePairs PiecePairs(const TTargetWalk& walk, int openingMarkPair) {
    CSentenceContext::TPiecePairs pairs;
    pairs.reserve(walk.pieces.size() + static_cast<std::size_t>(walk.leadingCount));
    int pair = 0;
    const auto add = [&](const CNodeHandle& node) {
        if (pair == openingMarkPair)
            ++pair;
        pairs.emplace_back(&node, pair);
        ++pair;
    };
    for (int i = 0; i < walk.leadingCount; ++i)
        add(walk.leading);
    for (const TTargetPiece& piece : walk.pieces)
        if (!piece.text.IsEmpty())
            add(piece.node);
    return pairs;
}

// The sentence's capital on the first piece that is not punctuation;
// none when that piece is text kept as written ("cron(8)", an address).
void CapitaliseFirstPiece(std::vector<TTargetPiece>& pieces) {
    for (TTargetPiece& piece : pieces) {
        if (piece.text.IsEmpty() || piece.nodeType == kNodePunct)
            continue;
        if (IsVerbatimText(piece.text))
            return;
        CStringDyn& out = piece.written;
        out.CapitalizeFirst();
        if (out.Length() >= 2 && out[0] == '`')
            out.SetAt(1, static_cast<char>(UpperCaseMap[static_cast<unsigned char>(out[1])]));
        return;
    }
}

// The word record of each piece: a word node's last piece refreshes the
// record of its source word, every other piece gets a record of its own.
void RecordPieces(const std::vector<TTargetPiece>& pieces, CTranslationRecord& record) {
    for (const TTargetPiece& piece : pieces) {
        const uint16_t type = piece.nodeType;
        if (piece.text.IsEmpty()) {
            RefreshOwnRecord(piece.node, record, piece.supplement, -1, CStringDyn());
            continue;
        }
        if (type == kNodeWord && piece.last && piece.supplement != 0) {
            RefreshOwnRecord(piece.node, record, piece.supplement, piece.pair, piece.text);
            continue;
        }
        CWordRecord word;
        word.SetSegmentIndex(piece.pair);
        word.SetFourthText(piece.text);
        if (type == kNodeWord) {
            word.SetWordIndex(piece.supplement - 1);
            word.SetTransKey(piece.node.GetLexWord(SideRef(1)).Text());
        } else if (type == kNodeAux) {
            const int32_t linked = SupplementOf(piece.node.LinkedNode());
            word.SetWordIndex(linked != 0 ? linked - 1 : -1);
        } else {
            word.SetWordIndex(-1);
        }
        record.SetWordRecord(record.WordRecordCount(), word);
    }
}

// The end mark goes last, or inside a closing quotation mark that ends the
// sentence.
void PlaceEndMark(CSentencePairList& list, const CStringDyn& end, const CStringDyn& lastPiece) {
    if ((end == "." || end == "?" || end == "!") && IsClosingQuotation(lastPiece) &&
        list.Count() > 0) {
        const int last = list.Count() - 1;
        list.Append(lastPiece, list.Target(last));
        list.SetPair(static_cast<uint16_t>(last), end, CStringDyn());
    } else if (!end.IsEmpty()) {
        list.Append(end, CStringDyn());
    }
}

// Appends the pieces with text to the list, each noting its pair, and the
// language's opening mark first, or after the first piece when it waits for
// a quotation mark. Answers the pair of the opening mark; -1 without one.
int ListPieces(std::vector<TTargetPiece>& pieces, CStringDyn opening, bool openingWaits,
               CSentencePairList& list) {
    int openingPair = -1;
    if (!opening.IsEmpty() && !openingWaits) {
        openingPair = list.Count();
        list.Append(opening, CStringDyn());
        opening = CStringDyn();
    }
    for (TTargetPiece& piece : pieces) {
        if (piece.text.IsEmpty())
            continue;
        piece.pair = list.Count();
        list.Append(piece.written, piece.format);
        if (!opening.IsEmpty()) {
            openingPair = list.Count();
            list.Append(opening, piece.format);
            opening = CStringDyn();
        }
    }
    return openingPair;
}

} // namespace

CContractMap CSentenceContext::JoinPieces(CSentencePairList& pieces,
                                          const TPiecePairs& pairs) const {
    CContractMap map;
    map.AppendFromPairs(pieces);
    CStringDyn previous;
    int previousPair = -1;
    for (const auto& [node, pair] : pairs) {
        if (pair >= pieces.Count())
            continue;
        CStringDyn piece = pieces.Source(pair);
        // A quotation mark of text kept as written ("'a'") is no
        // apostrophe: nothing elides or joins at it.
        const auto quoteMark = [](char c) { return c == '\'' || c == '\x91' || c == '\x92'; };
        const bool quoted = (!previous.IsEmpty() && quoteMark(previous.CharFromEnd(0)) && IsVerbatimText(previous)) ||
                            (!piece.IsEmpty() && quoteMark(piece[0]) && IsVerbatimText(piece));
        if (!previous.IsEmpty() && previousPair >= 0 && !quoted) {
            bool join = false;
            CStringDyn first = previous;
            ShouldJoin(first, piece, *node, join);
            if (join) {
                // The mark of a mute h has done its work once a word elides
                // before it.
                if (piece[0] == '`')
                    piece = piece.Mid(1);
                const CStringDyn joined = first + piece;
                map.JoinWithNext(map.SentenceOf(previousPair), joined, first.Length(), pieces);
                piece = joined;
            }
        }
        previous = piece;
        previousPair = pair;
    }
    return map;
}

void CSentenceContext::WriteTarget(CSentencePairList& targetList) {
    CTranslationRecord dummy;
    CTranslationRecord& record = m_record != nullptr ? *m_record : dummy;
    const CStringDyn end = AttrText(m_root.GetSentenceAttr(sentattr::kEndPunctuation));
    CStringDyn opening;
    OpeningMarkFor(m_targetLanguage, end, opening);
    // Whether the opening mark waits for a quotation mark is decided on the
    // tree as the rules left it, before the quotation marks are put in.
    const bool openingWaits = !opening.IsEmpty() && OpensWithQuotation(m_root);

    InsertQuotationMarks(m_root);
    TTargetWalk walk = CutTargetPieces(m_root);
    std::vector<TTargetPiece>& pieces = walk.pieces;
    GiveSourceFormats(pieces, m_itemFormats);
    if (m_root.GetSentenceAttr(sentattr::kFirstWordCaps).ToInt() == kTrueValue)
        CapitaliseFirstPiece(pieces);
    CSentencePairList list;
    m_openingMarkPair = ListPieces(pieces, opening, openingWaits, list);
    RecordPieces(pieces, record);
    CStringDyn lastPiece;
    for (const TTargetPiece& piece : pieces)
        if (!piece.text.IsEmpty())
            lastPiece = piece.written;
    PlaceEndMark(list, end, lastPiece);

    // Joining and the contraction rules read the pieces of this one walk.
    const TPiecePairs pairs = PiecePairs(walk, m_openingMarkPair);
    CContractMap map = JoinPieces(list, pairs);
    std::vector<int16_t> pairPofS;
    for (const auto& [node, pair] : pairs) {
        const auto at = static_cast<std::size_t>(pair);
        if (at >= pairPofS.size())
            pairPofS.resize(at + 1, -1);
        pairPofS[at] = PieceKind(*node);
    }
    ApplyContractions(map, list, std::move(pairPofS));
    for (int s = 0; s < map.SentenceCount(); ++s) {
        const int segment = map.FindSegment(s, 0, 0);
        targetList.Append(map.SentenceText(s, list), list.Target(segment));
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
