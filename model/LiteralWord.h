#pragma once

#include "model/PlainWord.h"

// The word of either side of a translation unit: a plain word with an
// attribute table and two more masks, the agreement and the person mask.
class CLiteralWord final : public CPlainWord {
public:
    CLiteralWord() {
        m_formCode = 0;
        MarkLiteral();
    }
    CLiteralWord& operator=(const CLiteralWord&) = delete;
    ~CLiteralWord() override = default;

    CWordBody* Clone() const override;

    CAttrTable& AttrTableRef() override { return m_table; }
    // The attribute table, read without a copy.
    const CAttrTable& Table() const { return m_table; }
    CMorphMask& MorphMask2Ref() override { return m_agreement; }
    CMorphMask& MorphMask3Ref() override { return m_person; }

    bool Test(const TAttrQuery& query) override { return TestHere(query); }
    // The same test as a direct call, for callers that know the body is a
    // literal word (the attribute tests of translation units).
    [[gnu::always_inline]] bool TestHere(const TAttrQuery& query) {
        const bool pofsMatches = PofSMatches(query);
        // Nearly every test the rules make asks the part of speech: it is
        // answered here, the others (which build texts or read tables) apart.
        if (query.test == kTestPofS)
            return pofsMatches;
        // Only the form and table tests answer for a word of another part
        // of speech; every other test fails for it at once.
        if (!pofsMatches && query.test != kTestForm && query.test != kTestAttr)
            return false;
        return TestOther(query, pofsMatches);
    }
    // Whether the query's part of speech is none or the word's: all that a
    // test of the part of speech (kTestPofS) asks.
    bool PofSMatches(const TAttrQuery& query) const {
        return query.partOfSpeech == 0 || query.partOfSpeech == m_pofs;
    }
    bool MorphQuery(const TAttrQuery& query) override;
    void AssignFrom(const CStringDyn& text, CWordBody* other, uint8_t flag,
                    int32_t language) override;
    void SetLiteral(const CStringDyn& text, uint8_t pofs, uint16_t flags,
                    int32_t language) override;
    void CollectLiteral(CStringList& list) override;
    CStringDyn FormText() const override;

protected:
    CLiteralWord(const CLiteralWord& other)
        : CPlainWord(other),
          m_table(other.m_table),
          m_agreement(other.m_agreement),
          m_person(other.m_person) {
        MarkLiteral();
    }

    friend class CObjStream;

private:
    // Test for every query but one of the part of speech.
    [[gnu::noinline]] bool TestOther(const TAttrQuery& query, bool pofsMatches);

    CAttrTable m_table;
    CMorphMask m_agreement{0};
    CMorphMask m_person{0};
};
