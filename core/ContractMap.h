#pragma once
// How the sentences the engine translates lie over the segments of the text it
// was given: per segment its sentence, its own text and its sentence's text
// (indices into the map's text list, 0xFFFF for none: the text then comes from
// the sentence pair list), and where it lies within its sentence's text.
// Offsets and lengths are kept at full width.

#include <cstdint>

#include "core/DynArray.h"
#include "core/SentencePairList.h"
#include "core/StringDyn.h"

constexpr uint16_t ContractNoText = 0xFFFF;

struct TContractItem {
    uint16_t sentence = 0;
    uint16_t segmentText = 0;
    uint16_t sentenceText = 0;
    uint16_t offset = 0;
    uint16_t length = 0;
};

QZ_DYN_ARRAY_CLASS(CContractItemArray, TContractItem);

class CContractMap {
public:
    // Status of a request the map could not carry out.
    static constexpr uint16_t StatusRefused = 1;

    uint16_t Status() const { return m_status; }

    void InitFromPairs(const CSentencePairList& pairs);
    void AppendFromPairs(const CSentencePairList& pairs);
    void SplitInTwo(int sentence, const CStringDyn& a, const CStringDyn& b, const CStringDyn& c,
                    uint16_t cut);
    void SplitInThree(int sentence, const CStringDyn& a, const CStringDyn& b, const CStringDyn& c,
                      const CStringDyn& d, uint16_t cut1, uint16_t cut2);

    // From item start on: the item of the sentence with the highest offset not
    // above the given one; -1 when none.
    int FindSegment(int sentence, int offset, int start) const;
    CStringDyn SegmentText(int item, const CSentencePairList& pairs) const;
    CStringDyn SentenceText(int sentence, const CSentencePairList& pairs) const;
    int SentenceOf(int item) const;
    int SegmentOffset(int item) const;
    int SegmentLength(int item) const;
    int SentenceCount() const;
    int SegmentCount(int sentence) const;
    int ItemCount() const { return static_cast<int>(m_items.GetCount()); }
    const TContractItem& ItemAt(int item) const { return m_items.GetAt(static_cast<uint32_t>(item)); }
    const CStringArray& Texts() const { return m_texts; }

    void SetSegmentText(int item, const CStringDyn& text,
                        const CSentencePairList& pairs = CSentencePairList());
    void SetSentenceText(int sentence, const CStringDyn& text, const CSentencePairList& pairs);
    void JoinWithNext(int sentence, const CStringDyn& text, uint16_t cut,
                      const CSentencePairList& pairs);

    // The "contract" text form: length-tagged fields.
    CStringDyn ToText() const;
    // Reads a map from the front of the text, removing the fields read.
    void FromText(CStringDyn& text);

private:
    void Split(int sentence, const CStringDyn& a, const CStringDyn* texts, int parts,
               const uint16_t* cuts);
    void Recut(int first, int parts, const CStringDyn& text, const int* cuts,
               const CSentencePairList& pairs);
    uint16_t AddText(const CStringDyn& text);
    CStringDyn TextAt(uint16_t index) const;
    // The first item of the sentence, or the item count when it has none.
    uint32_t FirstItemOf(int sentence) const;

    uint16_t m_status = 0;
    // Whether the items stand in the order of their sentences, as the map's
    // own changes keep them: a sentence's items are then found by halving
    // instead of a pass over the whole list. A map read from a text that
    // is not in order is searched item by item.
    bool m_sorted = true;
    CContractItemArray m_items;
    CStringArray m_texts;
};
