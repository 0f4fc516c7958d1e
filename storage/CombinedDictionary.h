#pragma once
// Two dictionaries of one translation direction seen as one: the general
// dictionary and the user's customisation dictionary. Reading asks the
// customisation dictionary first and falls back on the general one; writing
// goes to the customisation dictionary alone, and the first change to a
// headword that only the general dictionary holds copies the general
// entry's other readings over, so that the customised entry is complete.
// Browsing merges the two key sequences, the customisation dictionary
// winning every tie. Neither member is owned.

#include <cstdint>
#include <memory>

#include "storage/DictionaryBase.h"

class CCombinedDictionary : public CDictionaryBase {
public:
    // Which member answered the last look-up.
    static constexpr int32_t SourceNone = 0;
    static constexpr int32_t SourceGeneral = 1;
    static constexpr int32_t SourceCustom = 2;

    // Where the records of a headword come from (the third integer of the
    // editor's record set).
    static constexpr int32_t OriginNone = 0;
    static constexpr int32_t OriginCustomOnly = 1;
    static constexpr int32_t OriginBoth = 2;
    static constexpr int32_t OriginGeneralOnly = 3;

    CCombinedDictionary(CDictionaryBase* general, CDictionaryBase* customization);
    ~CCombinedDictionary() override;

    bool HasError() override;
    int16_t TakeError() override;
    int16_t GetError() override;
    // What the member's error that this one holds says of that member's file.
    int16_t FileFault(int16_t error) override;
    bool IsWritable() override;

    bool LookUpExact(const CStringDyn& word, CLexEntryHandle& entry) override;
    bool LookUp(const CStringDyn& word, CLexEntryHandle& entry) override;
    bool LookUpLongest(const CStringDyn& text, uint8_t& length, CLexEntryHandle& entry) override;
    bool Contains(const CStringDyn& key) override;
    bool StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) override;
    bool QueryIndex(const CStringDyn& key, CTaggedTextArray& items) override;
    bool HasIndex() override;

    [[nodiscard]] bool WriteEntry(CLexEntryHandle& entry) override;
    [[nodiscard]] bool DeleteEntry(const CStringDyn& key) override;
    std::unique_ptr<CEntryFilter> CreateFilter() override;
    CWordSet& Abbreviations() override;
    int32_t EntryCount() override;
    int32_t ExtraCount() override;
    CStringDyn KeyAtPosition(int16_t position) override;
    bool CollectInfo(CDictInfoArray& infos) override;

    bool HasHeadword(int16_t index, const CStringDyn& word) override;
    CEntryRecordSet GetEntryRecords(int16_t index, const CStringDyn& word) override;
    CEntryRecordSet ReadEntryRecords(int16_t index, const CStringDyn& word) override;
    [[nodiscard]] int16_t AddEntryRecords(int16_t index, const CStringDyn& word,
                                          const CEntryRecordSet* records,
                                          CTaggedTextPairArray* forms) override;
    [[nodiscard]] int16_t ReplaceEntryRecords(int16_t index, const CStringDyn& word,
                                              const CEntryRecordSet* records,
                                              CTaggedTextPairArray* newForms,
                                              CTaggedTextPairArray* oldForms) override;
    [[nodiscard]] int16_t ChangeEntryRecords(int16_t index, const CStringDyn& word,
                                             const CEntryRecordSet* records,
                                             CTaggedTextPairArray* newForms,
                                             CTaggedTextPairArray* oldForms) override;
    [[nodiscard]] int16_t DeleteEntryRecord(int16_t index, const CStringDyn& word,
                                            CTaggedTextPairArray* forms) override;
    int16_t ReleaseHeadword(int16_t index, const CStringDyn& word) override;
    CStringDyn NextHeadwordIn(int16_t index, const CStringDyn& word) override;
    CStringDyn PreviousHeadwordIn(int16_t index, const CStringDyn& word) override;
    CStringDyn NextHeadword(const CStringDyn& word) override;
    CStringDyn PreviousHeadword(const CStringDyn& word) override;

    bool FindKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn SeekKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn NextKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn PreviousKey(const CStringDyn& word, uint8_t& inMain) override;
    uint32_t ChangeStamp() override;

    // The union of the members' abbreviations, the general's first.
    void RebuildAbbreviations();
    int32_t LastSource() const { return m_lastSource; }
    CDictionaryBase* General() const { return m_general; }
    CDictionaryBase* Customization() const { return m_custom; }

private:
    // Moves a member's error into the combined dictionary's own; true when
    // there was one.
    bool MoveError(CDictionaryBase* member);
    // The customisation dictionary's entry of exactly that key. A record
    // that holds only the placeholder the editor leaves while it reads a
    // general headword is no entry.
    bool CustomLookUpExact(const CStringDyn& key, CLexEntryHandle& entry);
    CStringDyn Fold(const CStringDyn& word) const;
    // The record set of a word's entry: languages as Windows ids, the origin.
    CEntryRecordSet EmptyRecords(int32_t origin) const;
    CEntryRecordSet EditorRecords(const CStringDyn& word, bool locked);
    [[nodiscard]] int16_t CopyOnWrite(const CStringDyn& word, const CEntryRecordSet* records,
                                      CTaggedTextPairArray* newForms,
                                      CTaggedTextPairArray* oldForms, bool replace);
    // The nearer of the members' answers to `ask`, the customisation's on a
    // tie; inMain, when given, receives the answering member's flag.
    template <class Ask> CStringDyn Nearer(bool forward, uint8_t* inMain, Ask ask);
    // The edit's status; 0 rebuilds the abbreviations.
    int16_t AfterEdit(int16_t status);

    CDictionaryBase* m_general;
    CDictionaryBase* m_custom;
    int32_t m_lastSource = SourceNone;
};

// The cursor of a combined dictionary: it walks both members' cursors and
// delivers their entries merged in key order.
class CCombinedFilter : public CEntryFilter {
public:
    // Current member of the entry last delivered.
    static constexpr int32_t CurrentNone = 0;
    static constexpr int32_t CurrentGeneral = 1;
    static constexpr int32_t CurrentCustom = 2;

    explicit CCombinedFilter(CCombinedDictionary* owner);
    ~CCombinedFilter() override;

    bool Seek(CLexEntryHandle& entry, const CStringDyn& word) override;
    bool Next(CLexEntryHandle& entry) override;
    bool Previous(CLexEntryHandle& entry) override;
    bool ReadCurrent(CLexEntryHandle& entry) override;
    bool NextMatch(CLexEntryHandle& entry) override;
    bool PreviousMatch(CLexEntryHandle& entry) override;
    int32_t EntryOrigin() override;

private:
    // The member's key after a cursor operation that answered `ok`: the
    // entry's folded root, or empty when the cursor is exhausted; false when
    // the cursor (or its dictionary) failed, whose status the filter keeps.
    bool Settle(bool ok, CEntryFilter& cursor, CDictionaryBase* member, CLexEntryHandle& entry,
                CStringDyn& key);
    bool RefreshKeys(CLexEntryHandle& entry);
    bool Advance(bool general, bool forward, CLexEntryHandle& entry);
    void Compare(const CStringDyn& probe);
    bool Step(CLexEntryHandle& entry, bool forward);
    bool Match(CLexEntryHandle& entry, bool forward);
    void Fail(int16_t status);

    CCombinedDictionary* m_owner = nullptr;
    int32_t m_current = CurrentNone;
    std::unique_ptr<CEntryFilter> m_generalCursor;
    CStringDyn m_generalKey;
    std::unique_ptr<CEntryFilter> m_customCursor;
    CStringDyn m_customKey;
    int m_probeGeneral = 0;
    int m_probeCustom = 0;
    int m_generalCustom = 0;
};
