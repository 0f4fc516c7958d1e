/*
 * Answers look-ups for several dictionaries as if they were one, and passes edits to the member a
 * position names. LookUpExact, Contains and QueryIndex first call Answers, which reads the
 * members' change stamps and the rows of the walk and empties the cache if either has moved; a
 * miss in the cache then goes to the matching InMembers method. Which members take part follows
 * from m_order, their enabled flags and m_leftOutStatus, brought together in ForEachRow.
 * LeaveOutOnFault changes that status in the middle of a look-up, so the walks run over a list
 * built beforehand. Changes to who takes part, and successful edits, are followed by
 * RebuildAbbreviations.
 */
#include "storage/DictionarySet.h"

#include <algorithm>
#include <list>
#include <new>
#include <string>
#include <unordered_map>

#include "core/AllocFault.h"
#include "model/DictWordHandle.h"
#include "model/LexEntry.h"
#include "model/LexEntryHandle.h"
#include "storage/EntryRecordFormat.h"
#include "storage/TableError.h"

namespace {

// An empty entry of the two languages, for one member's answer.
CPlainEntryHandle NewScratch(int32_t source, int32_t target) {
    return CPlainEntryHandle(new (qzfault::kMayFail) CLexEntry(source, target));
}

// The smallest (forward) or largest non-empty answer of the members, in
// plain byte order; a tie keeps the earlier member's answer. inMain, when
// given, receives the value the answering member gave with it.
template <class Ask>
CStringDyn Nearest(const std::vector<CDictionaryBase*>& members, bool forward, Ask ask,
                   uint8_t* inMain) {
    // Stays empty when no member has an answer; inMain then keeps the value the caller gave it.
    // Errors are not looked at here: they stay in the member until the set's HasError or TakeError
    // finds them.
    CStringDyn best;
    for (CDictionaryBase* member : members) {
        uint8_t flag = 0;
        const CStringDyn answer = ask(*member, flag);
        if (answer.IsEmpty()) continue;
        const int cmp = answer.Compare(best, CompareExact);
        // The first answer is taken whatever the comparison says, since best is still empty. Going
        // forward with "bat" and then "bar", the second compares as first and replaces it; a
        // second "bat" compares equal and changes neither best nor inMain.
        if (best.IsEmpty() || cmp == (forward ? CompareFirst : CompareLast)) {
            best = answer;
            if (inMain) *inMain = flag;
        }
    }
    return best;
}

// Appends private copies of the readings of one entry to another: a cached
// answer shares nothing with the entries it is given to.
bool CopyReadings(const CLexEntryHandle& from, CLexEntryHandle& to) {
    // A failure part way leaves the readings copied so far in the target, so a caller has to drop
    // or distrust the target on false.
    for (uint8_t i = 0; i < from.WordCount(); ++i) {
        const CDictWordHandle* reading = from.WordAt(i);
        CDictWordHandle copy;
        if (!reading || !copy.AssignCopy(*reading) || !to.AddWord(copy)) return false;
    }
    return true;
}

} // namespace

// The set's recent answers, one per kind of look-up and key, the most
// recently used first; the least recently used goes when the cache is full.
// The answers hold while the members' change stamps and the rows of the
// walk over the members stay as they were when they were kept.
class CSetAnswers {
public:
    // For 'E' the entry is filled, for 'I' the items; 'C' uses found alone. A kept answer with
    // found false is a remembered miss, which spares asking the members again.
    struct TAnswer {
        bool found = false;
        CPlainEntryHandle entry;
        CTaggedTextArray items;
    };

    // The list that the caller fills with the rows of the walk for Check;
    // kept between calls so that checking allocates nothing.
    std::vector<int32_t>& RowsToCheck() {
        m_rowsToCheck.clear();
        return m_rowsToCheck;
    }
    // Forgets every answer unless they were kept under this stamp and the
    // rows now in RowsToCheck.
    void Check(uint32_t stamp) {
        // Both parts are needed: the stamp shows edits inside the members, the rows show a changed
        // order, flag or member left out, which need not move the stamp.
        if (stamp == m_stamp && m_rowsToCheck == m_rows) return;
        ++m_epoch;
        m_recent.clear();
        m_index.clear();
        m_stamp = stamp;
        // Swapping instead of copying hands the old buffer to the next RowsToCheck call, which
        // clears it and fills it again.
        std::swap(m_rows, m_rowsToCheck);
    }
    // The pointer leads into the list node and holds until that node is dropped by Check or Keep,
    // so callers use it before doing either. A hit also moves the answer to the front.
    const TAnswer* Find(char kind, const CStringDyn& key) {
        const auto it = m_index.find(KeyOf(kind, key));
        if (it == m_index.end()) return nullptr;
        // Splicing within one list moves the node without copying it and leaves its iterator
        // valid, so the index needs no update.
        m_recent.splice(m_recent.begin(), m_recent, it->second);
        ++m_used;
        return &it->second->second;
    }
    void Keep(char kind, const CStringDyn& key, TAnswer&& answer) {
        std::string k = KeyOf(kind, key);
        // An answer already kept under the same key goes first, list node before index entry,
        // because the node is reached through that entry. Without this the old node would stay in
        // the list with nothing in the index leading to it.
        if (const auto it = m_index.find(k); it != m_index.end()) {
            m_recent.erase(it->second);
            m_index.erase(it);
        }
        // The key is copied into the list and then moved into the index: the list needs its own
        // copy so that the oldest node can name its index entry when it is dropped.
        m_recent.emplace_front(k, std::move(answer));
        m_index[std::move(k)] = m_recent.begin();
        if (m_recent.size() > CDictionarySet::RecentAnswers) {
            // The index entry goes before the node, because the key used to find it is stored in
            // that node. With 2048 answers kept, the 2049th is added first and then the oldest
            // goes.
            m_index.erase(m_recent.back().first);
            m_recent.pop_back();
        }
    }
    uint32_t Used() const { return m_used; }
    uint32_t Epoch() const { return m_epoch; }

private:
    using TList = std::list<std::pair<std::string, TAnswer>>;
    // The kind leads the key, so that one word has separate answers for each look-up: "run" is
    // kept as "Erun" for LookUpExact and "Crun" for Contains.
    static std::string KeyOf(char kind, const CStringDyn& key) {
        std::string k(1, kind);
        k.append(key.Data(), key.Length());
        return k;
    }

    TList m_recent;
    // Points into m_recent; the two hold the same keys and have to be changed together.
    std::unordered_map<std::string, TList::iterator> m_index;
    uint32_t m_stamp = 0;
    // The rows the kept answers were made under; m_rowsToCheck holds the rows of the present call
    // until Check compares them.
    std::vector<int32_t> m_rows;
    std::vector<int32_t> m_rowsToCheck;
    uint32_t m_used = 0;
    uint32_t m_epoch = 0;
};

CDictionarySet::CDictionarySet(int32_t sourceLanguage, int32_t targetLanguage)
    : CDictionaryBase(sourceLanguage, targetLanguage), m_answers(std::make_unique<CSetAnswers>()) {}

// Defined here, where CSetAnswers is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
CDictionarySet::~CDictionarySet() = default;

bool CDictionarySet::Add(std::unique_ptr<CDictionaryBase>& dictionary, const CStringDyn& name,
                         int32_t kind) {
    // All refusals come before the move, so the caller still owns the dictionary when false is
    // returned.
    if (IsFull() || !dictionary || dictionary->HasError()) return false;
    // Taken before the pointer moves into the array; the object itself stays where it is, so the
    // reference remains good for the abbreviations below.
    CDictionaryBase& member = *dictionary;
    m_members[m_count] = std::move(dictionary);
    m_rows[m_count].name = name.FileName();
    m_rows[m_count].kind = kind;
    ++m_count;
    AbbreviationSet().AddAll(member.Abbreviations());
    return true;
}

CDictionaryBase* CDictionarySet::Member(int16_t index) const {
    return index >= 0 && index < m_count ? m_members[index].get() : nullptr;
}

int32_t CDictionarySet::MemberKind(int16_t index) const {
    return index >= 0 && index < m_count ? m_rows[index].kind : -1;
}

// The one place that decides which members are walked and which take part. With an order list, the
// row's own flag counts in place of IsEnabled, and a member the list does not name is not walked
// at all. For three members and the rows {2,1}, {0,0}, it visits 2 as active and 0 as inactive,
// and skips 1.
template <class Visit> void CDictionarySet::ForEachRow(Visit&& visit) const {
    // A member left out takes no part, whatever its flags.
    if (m_order.GetCount() == 0) {
        for (int16_t p = 0; p < m_count; ++p)
            visit(TRow{p, m_members[p]->IsEnabled() && m_leftOutStatus[p] == 0});
        return;
    }
    for (uint32_t i = 0; i < m_order.GetCount(); ++i) {
        const TIntPair& row = m_order.GetAt(i);
        if (row.first >= 0 && row.first < m_count)
            visit(TRow{static_cast<int16_t>(row.first),
                       row.second != 0 && m_leftOutStatus[row.first] == 0});
    }
}

// A list made in advance, for walks that may leave a member out as they go: the rows still to come
// do not shift or change under them.
std::vector<CDictionarySet::TRow> CDictionarySet::Rows() const {
    std::vector<TRow> rows;
    ForEachRow([&rows](const TRow& row) { rows.push_back(row); });
    return rows;
}

std::vector<int16_t> CDictionarySet::MembersInOrder() const {
    std::vector<int16_t> positions;
    for (const TRow& row : Rows())
        if (row.active) positions.push_back(row.position);
    return positions;
}

std::vector<CDictionaryBase*> CDictionarySet::OrderedMembers() const {
    std::vector<CDictionaryBase*> members;
    for (int16_t p : MembersInOrder())
        members.push_back(m_members[p].get());
    return members;
}

// Takes the error out of the member, so that it is reported once, as the set's own.
bool CDictionarySet::TakeMemberError(CDictionaryBase& member) {
    if (!member.HasError()) return false;
    SetError(member.TakeError());
    return true;
}

// Splits a member's errors in two: a fault of its file takes the member out of the walk, and other
// errors stay in the member for the caller to handle. False therefore means either no error or one
// that is not the file's.
bool CDictionarySet::LeaveOutOnFault(int16_t position) {
    CDictionaryBase& member = *m_members[position];
    if (!member.HasError()) return false;
    // GetError leaves the error in place, so that an error that is no file fault is still there
    // for TakeMemberError or HasError.
    const int16_t fault = member.FileFault(member.GetError());
    if (fault == 0) return false;
    (void)member.TakeError(); // said through TakeLeftOut instead
    // Set before the rebuild, which goes by this status to drop the member's abbreviations.
    m_leftOutStatus[position] = fault;
    m_leftOut.push_back({position, m_rows[position].name, fault});
    RebuildAbbreviations();
    return true;
}

// Empties the list of reports only. The status in m_leftOutStatus stays, so a member that has been
// reported is still out of the look-ups.
std::vector<CDictionarySet::TLeftOut> CDictionarySet::TakeLeftOut() {
    std::vector<TLeftOut> taken;
    taken.swap(m_leftOut);
    return taken;
}

int16_t CDictionarySet::LeftOutStatus(int16_t index) const {
    return index >= 0 && index < m_count ? m_leftOutStatus[index] : 0;
}

bool CDictionarySet::TryAgain(int16_t index) {
    // Members left out for another reason, members taking part and positions outside the set all
    // end here, so the index is known to be good below.
    if (LeftOutStatus(index) != TBL_DATA_ALREADY_LOCKED) return false;
    CDictionaryBase& member = *m_members[index];
    (void)member.TakeError();
    // Any key will do: the read goes to the file whether it finds one or not.
    (void)member.Contains(CStringDyn("A"));
    // An error here comes from the read just made, since an older one was taken before it. The
    // member then stays left out under its old status.
    if (member.TakeError() != 0) return false;
    // Turns the member's row active again if its flag allows, which the next call of Answers sees
    // as a changed walk.
    m_leftOutStatus[index] = 0;
    RebuildAbbreviations();
    return true;
}

// Starts from an empty set instead of removing one member's words, since another member may have
// the same abbreviation.
void CDictionarySet::RebuildAbbreviations() {
    CWordSet& own = AbbreviationSet();
    own.Clear();
    for (int16_t p : MembersInOrder())
        own.AddAll(m_members[p]->Abbreviations());
}

// Passes the status through unchanged, so that the editor methods can return it directly; a failed
// edit leaves the abbreviations as they were.
int16_t CDictionarySet::AfterEdit(int16_t status) {
    if (status == 0) RebuildAbbreviations();
    return status;
}

// Asks every member, those disabled or left out too. The cached look-ups rely on this: while there
// is an error anywhere in the set, new answers are not kept.
bool CDictionarySet::HasError() {
    if (CDictionaryBase::HasError()) return true;
    for (int16_t p = 0; p < m_count; ++p)
        if (m_members[p]->HasError()) return true;
    return false;
}

int16_t CDictionarySet::TakeError() {
    const int16_t own = CDictionaryBase::TakeError();
    int16_t first = 0;
    // Goes through all members even after a code is found, so that every error is cleared. With
    // codes 0, 5 and 7 and no error of the set's own, 5 is returned and 7 is dropped.
    for (int16_t p = 0; p < m_count; ++p) {
        const int16_t code = m_members[p]->TakeError();
        if (first == 0) first = code;
    }
    return own != 0 ? own : first;
}

// Reports in the same order as TakeError, the set's own error first and then the lowest position,
// but clears nothing.
int16_t CDictionarySet::GetError() {
    if (const int16_t own = CDictionaryBase::GetError()) return own;
    for (int16_t p = 0; p < m_count; ++p)
        if (const int16_t code = m_members[p]->GetError()) return code;
    return 0;
}

bool CDictionarySet::IsWritable() {
    for (int16_t p = 0; p < m_count; ++p)
        if (m_members[p]->IsEnabled()) return true;
    return false;
}

bool CDictionarySet::CanCustomize() {
    return false;
}

uint32_t CDictionarySet::ChangeStamp() {
    // A member left out changes no answer; one whose stamp cannot be read
    // is left out now.
    uint32_t stamp = 0;
    // The stamps are added up: 4 and 7 give 11, and an edit that moves the second to 8 gives 12.
    // The sum is unsigned and may wrap, so it is good for comparing for equality and not for
    // telling which state is newer.
    for (int16_t p = 0; p < m_count; ++p) {
        if (m_leftOutStatus[p] != 0) continue;
        stamp += m_members[p]->ChangeStamp();
        (void)LeaveOutOnFault(p);
    }
    return stamp;
}

uint32_t CDictionarySet::RecentAnswersUsed() const {
    return m_answers->Used();
}

// Goes through Answers, so a change since the last look-up is noticed now and moves the number
// before it is returned.
uint32_t CDictionarySet::AnswersEpoch() {
    return Answers().Epoch();
}

CSetAnswers& CDictionarySet::Answers() {
    // The rows of the walk: the members, their order and their enabled
    // flags decide the answers as much as the members' entries do. The
    // stamps come first: a member whose stamp cannot be read leaves the walk.
    const uint32_t stamp = ChangeStamp();
    std::vector<int32_t>& rows = m_answers->RowsToCheck();
    ForEachRow([&rows](const TRow& row) {
        // Packs position and flag into one number: member 3 gives 7 when active and 6 when not.
        // The order of the numbers is the priority order, so a new order alone also empties the
        // cache.
        rows.push_back(row.position * 2 + (row.active ? 1 : 0));
    });
    m_answers->Check(stamp);
    return *m_answers;
}

bool CDictionarySet::LookUpExact(const CStringDyn& word, CLexEntryHandle& entry) {
    CSetAnswers& answers = Answers();
    if (const CSetAnswers::TAnswer* hit = answers.Find('E', word)) {
        // Prepares the entry the way LookUpExactInMembers does, so that a caller cannot tell a
        // cached answer from a fresh one, misses included.
        entry.Clear();
        entry.SetKeyText(word);
        if (!CopyReadings(hit->entry, entry)) {
            SetError(qzstatus::kNoMemory);
            return false;
        }
        return hit->found;
    }
    const bool found = LookUpExactInMembers(word, entry);
    // After an error a miss may only mean that a member could not be read, and keeping it would
    // repeat that miss later. If the readings cannot be copied, the answer is still returned but
    // not kept.
    if (!HasError()) {
        CSetAnswers::TAnswer answer;
        answer.found = found;
        answer.entry = NewScratch(SourceLanguage(), TargetLanguage());
        if (CopyReadings(entry, answer.entry)) answers.Keep('E', word, std::move(answer));
    }
    return found;
}

bool CDictionarySet::LookUpExactInMembers(const CStringDyn& word, CLexEntryHandle& entry) {
    entry.Clear();
    entry.SetKeyText(word);
    bool found = false;
    // Inactive rows are walked too, but not asked: an error waiting in such a member ends the
    // look-up and becomes the set's.
    for (const TRow& row : Rows()) {
        CDictionaryBase& member = *m_members[row.position];
        if (row.active) {
            CPlainEntryHandle scratch = NewScratch(SourceLanguage(), TargetLanguage());
            const bool hit = member.LookUpExact(word, scratch);
            // Done while the scratch holds this member's readings alone; once merged into the
            // entry, they sit among those of other members.
            TagReadings(scratch, row.position);
            if (hit) {
                found = true;
                if (!entry.MatchMarkedRoots(scratch)) return false;
                continue;
            }
            if (LeaveOutOnFault(row.position)) continue;
        }
        // Reached on a miss without a file fault and for inactive rows. A plain miss has no error
        // and the walk goes on.
        if (TakeMemberError(member)) return false;
    }
    return found;
}

bool CDictionarySet::LookUp(const CStringDyn& word, CLexEntryHandle& entry) {
    const std::vector<int16_t> members = MembersInOrder();
    // Per member: its answer and how many leading characters its headword
    // shares with the word (-1 when it found nothing).
    std::vector<CPlainEntryHandle> answers;
    // -1 and 0 mean different things: 0 is a member that found an entry whose headword differs
    // from the first character on, and it still counts in the second branch below.
    std::vector<int> shared(members.size(), -1);
    int highest = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Added before the member is asked, so that answers keeps the same indexes as members and
        // shared even when the member finds nothing.
        answers.push_back(NewScratch(SourceLanguage(), TargetLanguage()));
        if (!m_members[members[i]]->LookUp(word, answers[i])) {
            (void)LeaveOutOnFault(members[i]);
            continue;
        }
        TagReadings(answers[i], members[i]);
        // For "walking", a member answering "walk" gets 4 and one answering "wall" gets 3; highest
        // becomes 4 and only the first is merged.
        shared[i] = SharedPrefixLength(answers[i].FoldedRoot(), word);
        highest = std::max(highest, shared[i]);
    }
    if (highest > 0) {
        // The members whose headwords come nearest to the word answer.
        for (std::size_t i = 0; i < members.size(); ++i)
            if (shared[i] == highest && !entry.MatchMarkedRoots(answers[i])) return false;
    } else {
        // No headword shares even a first character: the first member in
        // order that found an entry decides the headword, and every other
        // member's entry of that same headword joins it.
        bool decided = false;
        // Say the word is "was" and the members answer "be", "go" and "be": each shares 0
        // characters, "be" becomes the reference, the third answer joins it and "go" is passed
        // over.
        CStringDyn reference;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (shared[i] < 0) continue;
            const CStringDyn root = answers[i].FoldedRoot();
            if (!decided) {
                reference = root;
                decided = true;
            } else if (root.Compare(reference, CompareExact) != CompareEqual) {
                continue;
            }
            if (!entry.MatchMarkedRoots(answers[i])) return false;
        }
    }
    return entry.WordCount() > 0;
}

bool CDictionarySet::LookUpLongest(const CStringDyn& text, uint8_t& length,
                                   CLexEntryHandle& entry) {
    entry.Clear();
    const std::vector<int16_t> members = MembersInOrder();
    // Starts at -1 so that a member that missed cannot be mistaken for one that reported length 0.
    std::vector<int> lengths(members.size(), -1);
    int largest = -1;
    for (std::size_t i = 0; i < members.size(); ++i) {
        uint8_t found = 0;
        // In this first pass the entry is just working space, overwritten or extended by each
        // member in turn; the lengths are what is kept. The winner is asked again below to fill it
        // properly.
        const bool hit = m_members[members[i]]->LookUpLongest(text, found, entry);
        TagReadings(entry, members[i]);
        if (hit) {
            lengths[i] = found;
            largest = std::max(largest, lengths[i]);
        } else {
            (void)LeaveOutOnFault(members[i]);
        }
    }
    if (largest < 0) {
        length = 0;
        return false;
    }
    // The first member in order with the longest headword answers.
    for (std::size_t i = 0; i < members.size(); ++i) {
        // With lengths 2, 11 and 11 the second member answers. The third is asked only if the
        // second fails to repeat its hit.
        if (lengths[i] != largest) continue;
        uint8_t found = 0;
        entry.Clear();
        const bool hit = m_members[members[i]]->LookUpLongest(text, found, entry);
        TagReadings(entry, members[i]);
        if (hit) {
            length = static_cast<uint8_t>(largest);
            return true;
        }
    }
    return false;
}

bool CDictionarySet::Contains(const CStringDyn& key) {
    CSetAnswers& answers = Answers();
    if (const CSetAnswers::TAnswer* hit = answers.Find('C', key)) return hit->found;
    const bool found = ContainsInMembers(key);
    if (!HasError()) {
        CSetAnswers::TAnswer answer;
        answer.found = found;
        answers.Keep('C', key, std::move(answer));
    }
    return found;
}

bool CDictionarySet::ContainsInMembers(const CStringDyn& key) {
    for (int16_t p : MembersInOrder()) {
        // The first hit ends the walk, so members later in the order are not read, and a fault in
        // their files does not come to light here.
        if (m_members[p]->Contains(key)) return true;
        (void)LeaveOutOnFault(p);
    }
    return false;
}

// Steps through the member added first, whatever the priority order or its flag says. On failure
// the entry is emptied and the member's error passes to the set.
bool CDictionarySet::StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) {
    if (m_count == 0) return false;
    CDictionaryBase& first = *m_members[0];
    if (first.StepEntry(direction, pofs, entry)) return true;
    entry.Clear();
    SetError(first.TakeError());
    return false;
}

bool CDictionarySet::QueryIndex(const CStringDyn& key, CTaggedTextArray& items) {
    CSetAnswers& answers = Answers();
    if (const CSetAnswers::TAnswer* hit = answers.Find('I', key)) {
        // The items are added after those the caller already has, on a cached answer as on a fresh
        // one.
        items = items.Concat(hit->items);
        return hit->found;
    }
    // Collected apart from the caller's items, so that the cache keeps what belongs to this key
    // and nothing the caller brought along.
    CTaggedTextArray found;
    const bool any = QueryIndexInMembers(key, found);
    items = items.Concat(found);
    if (!HasError() && found.GetStatus() == 0) {
        CSetAnswers::TAnswer answer;
        answer.found = any;
        answer.items = found;
        answers.Keep('I', key, std::move(answer));
    }
    return any;
}

bool CDictionarySet::QueryIndexInMembers(const CStringDyn& key, CTaggedTextArray& items) {
    bool any = false;
    for (const TRow& row : Rows()) {
        CDictionaryBase& member = *m_members[row.position];
        if (row.active) {
            CTaggedTextArray found;
            if (member.QueryIndex(key, found)) {
                items = items.Concat(found);
                any = true;
                continue;
            }
            if (LeaveOutOnFault(row.position)) continue;
        }
        // An error that is not the file's ends the query with false, though the items of earlier
        // members have already been added.
        if (TakeMemberError(member)) return false;
    }
    return any;
}

// One participating member without an index is enough for false; with no participating members the
// answer is true.
bool CDictionarySet::HasIndex() {
    for (int16_t p : MembersInOrder())
        if (!m_members[p]->HasIndex()) return false;
    return true;
}

bool CDictionarySet::SetOrder(const CIntPairArray& order) {
    // The positions come from the registry and the user: every one must
    // name a member.
    for (uint32_t i = 0; i < order.GetCount(); ++i) {
        const int32_t position = order.GetAt(i).first;
        if (position < 0 || position >= m_count) return false;
    }
    // Reached once every row has been checked, so a refused list leaves the old order whole. An
    // empty list is accepted and brings back the order of Add with the members' own enabled flags.
    m_order = order;
    RebuildAbbreviations();
    return true;
}

// Goes by position and kind alone: the first general dictionary is returned even when it is
// disabled or left out.
CDictionaryBase* CDictionarySet::MainDictionary() {
    for (int16_t p = 0; p < m_count; ++p)
        if (m_rows[p].kind == KindGeneral) return m_members[p].get();
    return nullptr;
}

bool CDictionarySet::WriteEntry(CLexEntryHandle&) {
    return false;
}

std::unique_ptr<CEntryFilter> CDictionarySet::CreateFilter() {
    return std::make_unique<CDictionarySetFilter>();
}

CWordSet& CDictionarySet::Abbreviations() {
    return AbbreviationSet();
}

int16_t CDictionarySet::DictionaryCount() {
    return m_count;
}

int16_t CDictionarySet::FindDictionary(const CStringDyn& name) {
    // Names under three characters match nothing. The stored names are file-name parts compared
    // exactly, so a name given with its folder is not found; of two members with the same name,
    // the lower position is returned.
    if (name.Length() < 3) return -1;
    for (int16_t p = 0; p < m_count; ++p)
        if (m_rows[p].name.Compare(name, CompareExact) == CompareEqual) return p;
    return -1;
}

CStringDyn CDictionarySet::DictionaryName(int16_t index) {
    return Member(index) ? m_rows[index].name : CStringDyn();
}

// Asks disabled and left-out members as well, and returns true whatever they answer.
bool CDictionarySet::CollectInfo(CDictInfoArray& infos) {
    for (int16_t p = 0; p < m_count; ++p)
        m_members[p]->CollectInfo(infos);
    return true;
}

// As in the other methods taking a position, the member receives the index unchanged, and a
// position outside the set falls back to the base class's answer.
bool CDictionarySet::HasHeadword(int16_t index, const CStringDyn& word) {
    CDictionaryBase* member = Member(index);
    return member ? member->HasHeadword(index, word) : CDictionaryBase::HasHeadword(index, word);
}

CEntryRecordSet CDictionarySet::GetEntryRecords(int16_t index, const CStringDyn& word) {
    CDictionaryBase* member = Member(index);
    return member ? member->GetEntryRecords(index, word)
                  : CDictionaryBase::GetEntryRecords(index, word);
}

CEntryRecordSet CDictionarySet::ReadEntryRecords(int16_t index, const CStringDyn& word) {
    CDictionaryBase* member = Member(index);
    return member ? member->ReadEntryRecords(index, word)
                  : CDictionaryBase::ReadEntryRecords(index, word);
}

// Edits reach a member by position even when it takes no part in look-ups. The result passes
// through AfterEdit, as in the three editing methods that follow, because new records may change
// the member's abbreviations.
int16_t CDictionarySet::AddEntryRecords(int16_t index, const CStringDyn& word,
                                        const CEntryRecordSet* records,
                                        CTaggedTextPairArray* forms) {
    CDictionaryBase* member = Member(index);
    return member ? AfterEdit(member->AddEntryRecords(index, word, records, forms))
                  : CDictionaryBase::AddEntryRecords(index, word, records, forms);
}

int16_t CDictionarySet::ReplaceEntryRecords(int16_t index, const CStringDyn& word,
                                            const CEntryRecordSet* records,
                                            CTaggedTextPairArray* newForms,
                                            CTaggedTextPairArray* oldForms) {
    CDictionaryBase* member = Member(index);
    return member ? AfterEdit(member->ReplaceEntryRecords(index, word, records, newForms, oldForms))
                  : CDictionaryBase::ReplaceEntryRecords(index, word, records, newForms, oldForms);
}

int16_t CDictionarySet::ChangeEntryRecords(int16_t index, const CStringDyn& word,
                                           const CEntryRecordSet* records,
                                           CTaggedTextPairArray* newForms,
                                           CTaggedTextPairArray* oldForms) {
    CDictionaryBase* member = Member(index);
    return member ? AfterEdit(member->ChangeEntryRecords(index, word, records, newForms, oldForms))
                  : CDictionaryBase::ChangeEntryRecords(index, word, records, newForms, oldForms);
}

int16_t CDictionarySet::DeleteEntryRecord(int16_t index, const CStringDyn& word,
                                          CTaggedTextPairArray* forms) {
    CDictionaryBase* member = Member(index);
    return member ? AfterEdit(member->DeleteEntryRecord(index, word, forms))
                  : CDictionaryBase::DeleteEntryRecord(index, word, forms);
}

// Returns the member's status directly, without AfterEdit, so the merged abbreviations are not
// rebuilt.
int16_t CDictionarySet::ReleaseHeadword(int16_t index, const CStringDyn& word) {
    CDictionaryBase* member = Member(index);
    return member ? member->ReleaseHeadword(index, word)
                  : CDictionaryBase::ReleaseHeadword(index, word);
}

CStringDyn CDictionarySet::NextHeadwordIn(int16_t index, const CStringDyn& word) {
    CDictionaryBase* member = Member(index);
    return member ? member->NextHeadwordIn(index, word)
                  : CDictionaryBase::NextHeadwordIn(index, word);
}

CStringDyn CDictionarySet::PreviousHeadwordIn(int16_t index, const CStringDyn& word) {
    CDictionaryBase* member = Member(index);
    return member ? member->PreviousHeadwordIn(index, word)
                  : CDictionaryBase::PreviousHeadwordIn(index, word);
}

// Each participating member gives its own next headword and the smallest wins: after "bad", the
// answers "bat" and "bar" give "bar". Repeated calls thus step through the members' headwords as
// one sorted list, with a headword held by several members coming up once.
CStringDyn CDictionarySet::NextHeadword(const CStringDyn& word) {
    return Nearest(
        OrderedMembers(), true, [&](CDictionaryBase& m, uint8_t&) { return m.NextHeadword(word); },
        nullptr);
}

CStringDyn CDictionarySet::PreviousHeadword(const CStringDyn& word) {
    return Nearest(
        OrderedMembers(), false,
        [&](CDictionaryBase& m, uint8_t&) { return m.PreviousHeadword(word); }, nullptr);
}

bool CDictionarySet::FindKey(const CStringDyn& word, uint8_t& inMain) {
    for (CDictionaryBase* member : OrderedMembers()) {
        // A separate flag for each member, so that one that finds nothing cannot alter inMain.
        // Unlike NextKey, the first member in priority order decides, not the nearest key.
        uint8_t flag = 0;
        if (member->FindKey(word, flag)) {
            inMain = flag;
            return true;
        }
    }
    return false;
}

CStringDyn CDictionarySet::SeekKey(const CStringDyn& word, uint8_t& inMain) {
    return KeyOrNeighbour(word, word, inMain);
}

CStringDyn CDictionarySet::NextKey(const CStringDyn& word, uint8_t& inMain) {
    return Nearest(
        OrderedMembers(), true,
        [&](CDictionaryBase& m, uint8_t& flag) { return m.NextKey(word, flag); }, &inMain);
}

// Takes the largest of the members' previous keys, with inMain from the member that gave it; on a
// tie that is the member earlier in the order.
CStringDyn CDictionarySet::PreviousKey(const CStringDyn& word, uint8_t& inMain) {
    return Nearest(
        OrderedMembers(), false,
        [&](CDictionaryBase& m, uint8_t& flag) { return m.PreviousKey(word, flag); }, &inMain);
}

bool CDictionarySetFilter::Seek(CLexEntryHandle&, const CStringDyn&) {
    return false;
}

bool CDictionarySetFilter::Next(CLexEntryHandle&) {
    return false;
}

bool CDictionarySetFilter::Previous(CLexEntryHandle&) {
    return false;
}

bool CDictionarySetFilter::ReadCurrent(CLexEntryHandle& entry) {
    // Clears the entry so that the caller does not go on with readings from before the call; the
    // other three cursor methods leave it untouched.
    entry.Clear();
    return false;
}
