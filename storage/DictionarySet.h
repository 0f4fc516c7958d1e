#pragma once
// The dictionaries of one translation direction, answering through the
// dictionary interface for all of them. Look-ups ask the members in the
// priority order and merge what they find; the editor's operations go to
// the member named by its position; the abbreviations of the members in
// order are merged into the set's own.
//
// The look-ups the engine repeats most (LookUpExact, Contains, QueryIndex)
// keep the set's recent answers, misses included. They are forgotten when a
// member's change stamp moves, when the members or their order change, or
// when a member is enabled or disabled; a change made by another process
// is not seen by the stamps.
//
// A member whose file fails a look-up (another process holds it, it is
// damaged, it cannot be read) is left out of the look-ups from then on:
// the look-up goes on without it and answers no error for it, and the set
// keeps the member's name and what was wrong for its owner to say once
// (TakeLeftOut). A member left out because another process held it may be
// tried again (TryAgain).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "storage/DictionaryBase.h"

class CSetAnswers;

class CDictionarySet : public CDictionaryBase {
public:
    static constexpr int MaxMembers = 50;
    // Member kinds the engine gives: the general dictionary and user dictionaries.
    static constexpr int32_t KindGeneral = 0;
    static constexpr int32_t KindUser = 3;

    // Answers the cache of recent look-ups keeps.
    static constexpr std::size_t RecentAnswers = 2048;

    CDictionarySet(int32_t sourceLanguage, int32_t targetLanguage);
    ~CDictionarySet() override;

    // Takes the dictionary as the next member under the file-name part of
    // the name. Refuses (false, the caller keeps the dictionary) a 51st
    // member, an absent dictionary and a dictionary in error.
    [[nodiscard]] bool Add(std::unique_ptr<CDictionaryBase>& dictionary, const CStringDyn& name,
                           int32_t kind);
    // True when the set holds as many members as it can take.
    bool IsFull() const { return m_count >= MaxMembers; }

    bool HasError() override;
    int16_t TakeError() override;
    int16_t GetError() override;
    bool IsWritable() override;
    bool CanCustomize() override;

    bool LookUpExact(const CStringDyn& word, CLexEntryHandle& entry) override;
    bool LookUp(const CStringDyn& word, CLexEntryHandle& entry) override;
    bool LookUpLongest(const CStringDyn& text, uint8_t& length, CLexEntryHandle& entry) override;
    bool Contains(const CStringDyn& key) override;
    bool StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) override;
    bool QueryIndex(const CStringDyn& key, CTaggedTextArray& items) override;
    bool HasIndex() override;

    // Takes the rows {member position, enabled flag} as the priority order.
    // Refuses (false, order unchanged) a row whose position is not a member's.
    bool SetOrder(const CIntPairArray& order) override;
    CDictionaryBase* MainDictionary() override;
    [[nodiscard]] bool WriteEntry(CLexEntryHandle& entry) override;
    std::unique_ptr<CEntryFilter> CreateFilter() override;
    CWordSet& Abbreviations() override;

    int16_t DictionaryCount() override;
    int16_t FindDictionary(const CStringDyn& name) override;
    CStringDyn DictionaryName(int16_t index) override;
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

    // The member at a position; null outside 0 to count - 1.
    CDictionaryBase* Member(int16_t index) const;
    int32_t MemberKind(int16_t index) const;
    // A member left out after a failed look-up: its position, its name and
    // the table status that says what is wrong with its file.
    struct TLeftOut {
        int16_t position = -1;
        CStringDyn name;
        int16_t status = 0;
    };
    // The members left out since the last call.
    std::vector<TLeftOut> TakeLeftOut();
    // How many members were left out and not yet taken, and the fault of
    // the last of them (0 when none waits): an edit asks whether its own
    // look-up left one out.
    size_t LeftOutWaiting() const { return m_leftOut.size(); }
    int16_t LastLeftOutStatus() const { return m_leftOut.empty() ? 0 : m_leftOut.back().status; }
    // Why a member is left out (a table status); 0 while it takes part.
    int16_t LeftOutStatus(int16_t index) const;
    // Reads from the file of a member left out because another process held
    // it (without waiting, when the caller's store calls are told so); true
    // when the read went through and the member takes part again.
    bool TryAgain(int16_t index);

    // Look-ups answered from the cache of recent answers so far.
    uint32_t RecentAnswersUsed() const;
    // A number that moves whenever the recent answers are forgotten (see
    // above): what a caller keeps of the set's answers holds while the
    // number stays the same.
    uint32_t AnswersEpoch();
    uint32_t ChangeStamp() override;

private:
    // One row of the walk over the members: the member's position, and
    // whether it takes part (rows of a disabled member or a false flag are
    // walked only for their errors).
    struct TRow {
        int16_t position;
        bool active;
        bool operator==(const TRow&) const = default;
    };
    // The rows of the walk: the order list when there is one, else every
    // member in the order of Add with its enabled flag.
    std::vector<TRow> Rows() const;
    // Calls visit(row) for each row of Rows, without building the list.
    template <class Visit> void ForEachRow(Visit&& visit) const;
    // The positions of the members that take part, in priority order.
    std::vector<int16_t> MembersInOrder() const;
    std::vector<CDictionaryBase*> OrderedMembers() const;
    // The recent answers, emptied first when they no longer hold.
    CSetAnswers& Answers();

    bool LookUpExactInMembers(const CStringDyn& word, CLexEntryHandle& entry);
    bool ContainsInMembers(const CStringDyn& key);
    bool QueryIndexInMembers(const CStringDyn& key, CTaggedTextArray& items);

    // Moves a member's error into the set's; true when there was one.
    bool TakeMemberError(CDictionaryBase& member);
    // Leaves the member out when its error is its file's (its error goes);
    // true when it was left out now.
    bool LeaveOutOnFault(int16_t position);
    void RebuildAbbreviations();
    // Rebuilds the abbreviations after a successful editor update.
    int16_t AfterEdit(int16_t status);

    std::array<std::unique_ptr<CDictionaryBase>, MaxMembers> m_members;
    struct TMemberRow {
        CStringDyn name;
        int32_t kind = 0;
    };
    std::array<TMemberRow, MaxMembers> m_rows;
    // Why each member is left out; 0 while it takes part.
    std::array<int16_t, MaxMembers> m_leftOutStatus{};
    std::vector<TLeftOut> m_leftOut;
    uint8_t m_count = 0;
    CIntPairArray m_order;
    std::unique_ptr<CSetAnswers> m_answers;
};

// The cursor of a set: it finds nothing.
class CDictionarySetFilter : public CEntryFilter {
public:
    bool Seek(CLexEntryHandle& entry, const CStringDyn& word) override;
    bool Next(CLexEntryHandle& entry) override;
    bool Previous(CLexEntryHandle& entry) override;
    bool ReadCurrent(CLexEntryHandle& entry) override;
};
