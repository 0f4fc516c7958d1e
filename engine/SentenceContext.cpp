#include "engine/SentenceContext.h"

#include "core/AllocFault.h"
#include "core/CharTables.h"
#include "core/WordRecord.h"
#include "engine/SentencePieces.h"
#include "lang/TargetWriting.h"
#include "model/NodeFactory.h"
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

// The word record of the node's own source word: its choice and keys, the
// piece it now stands for and the values the user did not fix.
void RefreshOwnRecord(const CNodeHandle& node, CTranslationRecord& record, int32_t supplement,
                      int segment, const CStringDyn& piece) {
    CWordRecord word = record.WordRecord(supplement - 1);
    word.SetChoice(node.GetLexWord(CNodeRef()).PofS());
    CStringDyn unitKey, transKey;
    ChoiceKeys(node, unitKey, transKey);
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

} // namespace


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
            if (nodeType == kNodeWord && supplement != 0)
                RefreshOwnRecord(node, record, supplement, -1, CStringDyn());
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
                RefreshOwnRecord(node, record, supplement, counter, piece);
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
