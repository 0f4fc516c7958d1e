/*
 * Keeps one item per segment and a list of texts the items point into by index, and answers which
 * segment of a sentence covers an offset. InitFromPairs starts with one item per pair; Split turns
 * an item into two or three, while Recut spreads a new sentence text over existing items for
 * SetSentenceText and JoinWithNext. Both add texts and leave the replaced ones in the list, so
 * indices held by other items stay valid. m_sorted decides whether FirstItemOf halves or scans, so
 * code that moves or adds items must keep it true to the list.
 */
#include "core/ContractMap.h"

#include <algorithm>

namespace {

// Sizes the fixed cut and length arrays of SetSentenceText and JoinWithNext, which compare their
// segment count with it before filling them.
constexpr int kMaxRecutSegments = 5;

// Values outside 16 bits are pinned, not wrapped: 70000 becomes 65535, and a negative length, as a
// cut beyond the text's end gives, becomes 0.
uint16_t Clip16(long value) { return static_cast<uint16_t>(std::clamp(value, 0L, 0xFFFFL)); }

} // namespace

uint16_t CContractMap::AddText(const CStringDyn& text) {
    m_texts.Add(text);
    return static_cast<uint16_t>(m_texts.GetCount() - 1);
}

CStringDyn CContractMap::TextAt(uint16_t index) const {
    return index < m_texts.GetCount() ? m_texts.GetAt(index) : CStringDyn();
}

uint32_t CContractMap::FirstItemOf(int sentence) const {
    const uint32_t count = m_items.GetCount();
    if (!m_sorted) {
        for (uint32_t i = 0; i < count; ++i)
            if (m_items.GetAt(i).sentence == sentence)
                return i;
        return count;
    }
    // Halving closes in on the lowest index whose sentence is not below the one sought. With the
    // sentences 0, 0, 1, 3, looking for 1 ends at index 2; looking for 2 ends at index 3, which
    // holds 3, so the count 4 is answered.
    uint32_t low = 0, high = count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (m_items.GetAt(middle).sentence < sentence)
            low = middle + 1;
        else
            high = middle;
    }
    return low < count && m_items.GetAt(low).sentence == sentence ? low : count;
}

void CContractMap::InitFromPairs(const CSentencePairList& pairs) {
    m_items.RemoveAll();
    m_texts.RemoveAll();
    m_sorted = true;
    AppendFromPairs(pairs);
}

void CContractMap::AppendFromPairs(const CSentencePairList& pairs) {
    // The appended sentences count from 0 again.
    if (m_items.GetCount() != 0 && pairs.Count() != 0)
        m_sorted = false;
    // New items have no texts of their own: both indices are ContractNoText, so the text is read
    // from the pair list, which the caller must pass again to the reading methods.
    for (int i = 0; i < pairs.Count(); ++i)
        m_items.Add(TContractItem{static_cast<uint16_t>(i), ContractNoText, ContractNoText, 0,
                                  pairs.Source(i).Length()});
}

void CContractMap::Split(int sentence, const CStringDyn& a, const CStringDyn* texts, int parts,
                         const uint16_t* cuts) {
    // The sentence's one segment is replaced in place by its parts; a
    // sentence without one gets them at the end.
    const uint32_t count = m_items.GetCount();
    const uint32_t first = FirstItemOf(sentence);
    // Only a sentence of one segment can be split: the map stays as it is.
    for (uint32_t i = first + 1; i < count; ++i) {
        if (m_items.GetAt(i).sentence == sentence) {
            m_status = StatusRefused;
            return;
        }
        // In order, a second segment could only stand right after the first, so one look is
        // enough; otherwise the whole rest is searched.
        if (m_sorted)
            break;
    }
    uint16_t textIndex[3];
    for (int p = 0; p < parts; ++p)
        textIndex[p] = AddText(texts[p]);
    const uint16_t whole = AddText(a);
    const auto s = static_cast<uint16_t>(sentence);
    // The new items go to the end, so a last item of a higher sentence breaks the order that
    // halving relies on.
    if (first == count && count != 0 && m_items.GetAt(count - 1).sentence > s)
        m_sorted = false;
    // Part 0 overwrites the old item and part p goes in p places behind it, so the parts stay side
    // by side in text order, as Recut needs them.
    for (int p = 0; p < parts; ++p) {
        // Each part runs from the cut before it to its own cut, the last one to the end of the
        // whole text. A text of 15 characters with cuts 4 and 9 gives offset and length 0 and 4, 4
        // and 5, 9 and 6.
        const long from = p == 0 ? 0 : cuts[p - 1];
        const long to = p + 1 < parts ? cuts[p] : a.Length();
        const TContractItem item{s, textIndex[p], whole, Clip16(from), Clip16(to - from)};
        if (first == count)
            m_items.Add(item);
        else if (p == 0)
            m_items.SetAt(first, item);
        else
            m_items.InsertAt(first + static_cast<uint32_t>(p), item);
    }
}

void CContractMap::SplitInTwo(int sentence, const CStringDyn& a, const CStringDyn& b,
                              const CStringDyn& c, uint16_t cut) {
    const CStringDyn texts[] = {b, c};
    const uint16_t cuts[] = {cut};
    Split(sentence, a, texts, 2, cuts);
}

void CContractMap::SplitInThree(int sentence, const CStringDyn& a, const CStringDyn& b,
                                const CStringDyn& c, const CStringDyn& d, uint16_t cut1,
                                uint16_t cut2) {
    const CStringDyn texts[] = {b, c, d};
    const uint16_t cuts[] = {cut1, cut2};
    Split(sentence, a, texts, 3, cuts);
}

int CContractMap::FindSegment(int sentence, int offset, int start) const {
    int best = -1;
    // In order, the sentence's items stand together from its first one.
    uint32_t i = static_cast<uint32_t>(std::max(start, 0));
    if (m_sorted)
        i = std::max(i, FirstItemOf(sentence));
    for (; i < m_items.GetCount(); ++i) {
        const TContractItem& item = m_items.GetAt(i);
        if (m_sorted && item.sentence != sentence)
            break;
        if (item.sentence != sentence || item.offset > offset)
            continue;
        // Only a higher offset replaces the find, so of items with equal offsets the first wins.
        // With offsets 0, 4 and 9, offset 6 finds the item at 4.
        if (best < 0 || item.offset > m_items.GetAt(static_cast<uint32_t>(best)).offset)
            best = static_cast<int>(i);
    }
    return best;
}

CStringDyn CContractMap::SegmentText(int item, const CSentencePairList& pairs) const {
    if (item < 0 || static_cast<uint32_t>(item) >= m_items.GetCount())
        return CStringDyn();
    const TContractItem& it = m_items.GetAt(static_cast<uint32_t>(item));
    if (it.segmentText == ContractNoText)
        return pairs.Source(it.sentence);
    return TextAt(it.segmentText);
}

CStringDyn CContractMap::SentenceText(int sentence, const CSentencePairList& pairs) const {
    const uint32_t i = FirstItemOf(sentence);
    if (i >= m_items.GetCount())
        return CStringDyn();
    const TContractItem& it = m_items.GetAt(i);
    if (it.sentenceText == ContractNoText)
        return pairs.Source(static_cast<int>(i));
    return TextAt(it.sentenceText);
}

int CContractMap::SentenceOf(int item) const {
    if (item < 0 || static_cast<uint32_t>(item) >= m_items.GetCount())
        return -1;
    return m_items.GetAt(static_cast<uint32_t>(item)).sentence;
}

int CContractMap::SegmentOffset(int item) const {
    if (item < 0 || static_cast<uint32_t>(item) >= m_items.GetCount())
        return 0;
    return m_items.GetAt(static_cast<uint32_t>(item)).offset;
}

int CContractMap::SegmentLength(int item) const {
    if (item < 0 || static_cast<uint32_t>(item) >= m_items.GetCount())
        return 0;
    return m_items.GetAt(static_cast<uint32_t>(item)).length;
}

int CContractMap::SentenceCount() const {
    const uint32_t n = m_items.GetCount();
    return n ? m_items.GetAt(n - 1).sentence + 1 : 0;
}

int CContractMap::SegmentCount(int sentence) const {
    int count = 0;
    for (uint32_t i = m_sorted ? FirstItemOf(sentence) : 0; i < m_items.GetCount(); ++i) {
        const int s = m_items.GetAt(i).sentence;
        if (s > sentence)
            break;
        if (s == sentence)
            ++count;
    }
    return count;
}

void CContractMap::SetSegmentText(int item, const CStringDyn& text, const CSentencePairList&) {
    if (item < 0 || static_cast<uint32_t>(item) >= m_items.GetCount())
        return;
    TContractItem& it = m_items.GetAt(static_cast<uint32_t>(item));
    // A damaged index past the list gets a text of its own, so that no other
    // item's text is touched.
    if (it.sentenceText == ContractNoText || it.sentenceText >= m_texts.GetCount())
        it.sentenceText = AddText(text);
    else
        m_texts.SetAt(it.sentenceText, text);
    it.length = text.Length();
    it.offset = 0;
}

// Gives the items first to first + parts - 1 one common sentence and text; they must exist, which
// the callers check. The pair list is read by item index, so items and pairs must correspond one
// to one. cuts holds parts - 1 offsets into text.
void CContractMap::Recut(int first, int parts, const CStringDyn& text, const int* cuts,
                         const CSentencePairList& pairs) {
    const auto a = static_cast<uint32_t>(first);
    const uint16_t whole = AddText(text);
    // Both numbers are read before the loop overwrites the items' sentences.
    const int sentence = m_items.GetAt(a).sentence;
    const int oldLast = m_items.GetAt(a + parts - 1).sentence;
    for (int j = 0; j < parts; ++j) {
        TContractItem& it = m_items.GetAt(a + j);
        it.sentence = static_cast<uint16_t>(sentence);
        it.segmentText = AddText(pairs.Source(first + j));
        it.sentenceText = whole;
        const long from = j == 0 ? 0 : cuts[j - 1];
        const long to = j + 1 < parts ? cuts[j] : text.Length();
        it.offset = Clip16(from);
        it.length = Clip16(to - from);
    }
    // Joining sentences 3 and 4 gives 3 - 4 = -1, so the old 5 becomes 4 and the numbers close up;
    // a mere change of text gives 0.
    const int shift = sentence - oldLast;
    for (uint32_t i = a + parts; i < m_items.GetCount(); ++i) {
        TContractItem& it = m_items.GetAt(i);
        it.sentence = static_cast<uint16_t>(it.sentence + shift);
    }
}

void CContractMap::SetSentenceText(int sentence, const CStringDyn& text,
                                   const CSentencePairList& pairs) {
    const int n = SegmentCount(sentence);
    // Offset 0 finds the sentence's first segment; Recut takes the n items from there on.
    const int a = FindSegment(sentence, 0, 0);
    if (a < 0) {
        m_status = StatusRefused;
        return;
    }
    if (n == 1) {
        SetSegmentText(a, text, pairs);
        return;
    }
    if (n > kMaxRecutSegments || a + n > ItemCount())
        return;
    const long oldLength = SentenceText(sentence, pairs).Length();
    const long newLength = text.Length();
    int cuts[kMaxRecutSegments - 1];
    // Cuts keep their share of the text, rounded down: with an old length of 40 and a new one of
    // 60, a segment at 10 moves to 15.
    for (int j = 1; j < n; ++j) {
        // An old text of no length has no proportion: cut in equal parts.
        cuts[j - 1] = oldLength > 0 ? static_cast<int>(SegmentOffset(a + j) * newLength / oldLength)
                                    : static_cast<int>(newLength * j / n);
    }
    Recut(a, n, text, cuts, pairs);
}

void CContractMap::JoinWithNext(int sentence, const CStringDyn& text, uint16_t cut,
                                const CSentencePairList& pairs) {
    const int n = SegmentCount(sentence);
    const int m = SegmentCount(sentence + 1);
    const int a = FindSegment(sentence, 0, 0);
    const int k = n + m;
    if (a < 0 || k < 2) {
        m_status = StatusRefused;
        return;
    }
    if (k > kMaxRecutSegments || a + k > ItemCount())
        return;
    int cuts[kMaxRecutSegments - 1];
    // For two segments the caller's cut is taken as it is; for more, it is ignored and the places
    // come from the lengths of the sources.
    if (k == 2) {
        cuts[0] = cut;
    } else {
        long lengths[kMaxRecutSegments];
        long sum = 0;
        for (int j = 0; j < k; ++j) {
            lengths[j] = pairs.Source(a + j).Length();
            sum += lengths[j];
        }
        const long total = text.Length();
        long before = 0;
        // The sources ahead of cut j set its place: lengths 10, 20 and 30 with a text of 120 give
        // 10 * 120 / 60 = 20 and 30 * 120 / 60 = 60.
        for (int j = 1; j < k; ++j) {
            before += lengths[j - 1];
            // Sources of no length have no proportion: cut in equal parts.
            cuts[j - 1] = sum > 0 ? static_cast<int>(before * total / sum)
                                  : static_cast<int>(total * j / k);
        }
    }
    Recut(a, k, text, cuts, pairs);
}

// --- text form --------------------------------------------------------------------

CStringDyn CContractMap::ToText() const {
    // FromText takes the fields in just this order: tag, item count, five numbers per item, text
    // count, texts. A change here needs the same change there.
    CStringDyn out;
    out.AppendField("contract");
    out.AppendField(CStringDyn(m_items.GetCount()));
    for (uint32_t i = 0; i < m_items.GetCount(); ++i) {
        const TContractItem& it = m_items.GetAt(i);
        for (uint16_t v : {it.sentence, it.segmentText, it.sentenceText, it.offset, it.length})
            out.AppendField(CStringDyn(v));
    }
    out.AppendField(CStringDyn(m_texts.GetCount()));
    for (uint32_t i = 0; i < m_texts.GetCount(); ++i)
        out.AppendField(m_texts.GetAt(i));
    return out;
}

void CContractMap::FromText(CStringDyn& text) {
    m_items.RemoveAll();
    m_texts.RemoveAll();
    // The tag field is taken off even when it does not match, and the map is then left empty.
    if (text.TakeField().Compare("contract", CompareExact) != CompareEqual) {
        m_status = StatusRefused;
        return;
    }
    auto takeNumber = [&text]() {
        uint16_t v = 0;
        text.TakeField().ToUShort(v);
        return v;
    };
    int32_t count = 0;
    text.TakeField().ToLong(count);
    // A damaged count cannot make the map read beyond the fields there are:
    // reading stops, after the item at hand, once the text has run out.
    for (int32_t i = 0; i < count; ++i) {
        TContractItem it;
        it.sentence = takeNumber();
        it.segmentText = takeNumber();
        it.sentenceText = takeNumber();
        it.offset = takeNumber();
        it.length = takeNumber();
        m_items.Add(it);
        if (!text.HasField())
            break;
    }
    m_sorted = true;
    // Equal neighbours are allowed, since a split sentence has several items. The first drop ends
    // the check, and FirstItemOf then scans.
    for (uint32_t i = 1; i < m_items.GetCount() && m_sorted; ++i)
        m_sorted = m_items.GetAt(i - 1).sentence <= m_items.GetAt(i).sentence;
    int32_t texts = 0;
    text.TakeField().ToLong(texts);
    for (int32_t i = 0; i < texts && text.HasField(); ++i)
        m_texts.Add(text.TakeField());
    // A map that its own text form could not carry is refused here rather
    // than when it is saved.
    if (!CStringDyn::Writes([this] { (void)ToText(); })) {
        m_items.RemoveAll();
        m_texts.RemoveAll();
        m_status = StatusRefused;
    }
}
