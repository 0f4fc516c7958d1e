/*
 * Presents several rule stores as one. Members keep the order in which they were added:
 * OpenRuleStore puts the general file first and the user file after it, so searches from index 0
 * meet the general file first and Last is the top layer. Walks over names merge the members'
 * answers in byte order, and questions about one rule set go to the first member that holds it.
 * Apart from locking and unlocking, changes are checked against IsModifiable first. The store's
 * own error and the members' errors are separate until HasError, GetError or TakeError combines
 * them.
 */
#include "storage/RuleStoreList.h"

#include <new>
#include <utility>

#include "core/AllocFault.h"
#include "lang/LanguageTable.h"
#include "storage/RulesFile.h"
#include "storage/TableError.h"

// Ownership moves only once there is room. When Reserve fails the pointer is untouched and the
// caller still owns the store.
void CRuleStorePtrArray::Add(std::unique_ptr<CRuleStore>& store) {
    if (!Reserve(m_count + 1)) return;
    m_items[m_count++] = std::move(store);
}

CRuleStoreList::~CRuleStoreList() {
    // The members are destroyed here, lowest index first, before the array drops the emptied
    // pointers.
    for (uint32_t i = 0; i < m_members.Count(); ++i)
        m_members.GetAt(i).reset();
    m_members.RemoveAll();
}

int32_t CRuleStoreList::AddMember(std::unique_ptr<CRuleStore>& store) {
    m_members.Add(store);
    // Add answers nothing, so the array's status is the only sign of failure. It is reset so that
    // one failed call is not reported again by the next.
    int32_t status = m_members.GetStatus();
    m_members.SetStatus(0);
    return status;
}

// --- errors ------------------------------------------------------------------

int32_t CRuleStoreList::ChangeCount() {
    int32_t sum = 0;
    for (uint32_t i = 0; i < m_members.Count(); ++i)
        sum += m_members.At(i)->ChangeCount();
    return sum;
}

bool CRuleStoreList::HasError() {
    if (OwnError() != 0) return true;
    for (uint32_t i = 0; i < m_members.Count(); ++i)
        if (m_members.At(i)->HasError()) return true;
    return false;
}

// The loop goes on after a code is found because taking also clears: a member left out would
// report its old error after some later operation. With no error of its own and members holding 5
// and 7, the store answers 5 and both are cleared.
int16_t CRuleStoreList::TakeError() {
    int16_t first = CRuleStore::TakeError();
    for (uint32_t i = 0; i < m_members.Count(); ++i) {
        int16_t code = m_members.At(i)->TakeError();
        if (first == 0) first = code;
    }
    return first;
}

// Looks in the same order as TakeError, own error first and then the members by index, but clears
// nothing.
int16_t CRuleStoreList::GetError() {
    if (OwnError() != 0) return OwnError();
    for (uint32_t i = 0; i < m_members.Count(); ++i)
        if (int16_t code = m_members.At(i)->GetError()) return code;
    return 0;
}

// --- routing -----------------------------------------------------------------

CRuleStore* CRuleStoreList::Last() const {
    // Null without members, so callers that have not already found a member must check it.
    return m_members.Count() > 0 ? m_members.At(m_members.Count() - 1) : nullptr;
}

// Sets the error and answers it, so that a refusal is a single return statement.
int32_t CRuleStoreList::Refuse(int16_t code) {
    return SetError(code);
}

// The least non-empty answer of the members, in byte order.
template <typename Ask> CStringDyn CRuleStoreList::Least(Ask ask) {
    SetError(0);
    CStringDyn best;
    // This is one step of a merge: each member offers its next name and the smallest wins. An
    // empty answer means that member has run out, so it must not count as the smallest. Offers of
    // "B" and "A" give "A"; a name offered by two members is answered once.
    for (uint32_t i = 0; i < m_members.Count(); ++i) {
        CStringDyn answer = ask(m_members.At(i));
        if (!answer.IsEmpty() && (best.IsEmpty() || answer.Compare(best) == CompareFirst))
            best = answer;
    }
    return best;
}

// The lowest member with something to say wins. An empty answer does not end the search, so a
// member with an empty text is passed over in favour of a later one.
template <typename Ask> CStringDyn CRuleStoreList::FirstNonEmpty(Ask ask) {
    SetError(0);
    for (uint32_t i = 0; i < m_members.Count(); ++i) {
        CStringDyn answer = ask(m_members.At(i));
        if (!answer.IsEmpty()) return answer;
    }
    return CStringDyn();
}

// Runs a change on every member that may be changed and sums up: done (0)
// when some member did it, else the first failure other than "not found",
// else not found. The members' errors become the store's own.
template <typename Act> int32_t CRuleStoreList::OnModifiable(Act act) {
    bool done = false;
    int32_t failure = 0;
    for (uint32_t i = 0; i < m_members.Count(); ++i) {
        CRuleStore* member = m_members.At(i);
        if (!member->IsModifiable()) continue;
        int32_t r = act(member);
        // The result r already carries the outcome. Left in the member, the error of one that
        // lacks the entry would surface in TakeError although another member made the change.
        member->TakeError();
        if (r == 0)
            done = true;
        else if (r != TBL_RECNOTFOUND && failure == 0)
            failure = r;
    }
    // A recorded failure outranks a success in another member, and "not found" is answered only
    // when no member did anything or failed otherwise.
    int32_t result = failure != 0 ? failure : (done ? 0 : TBL_RECNOTFOUND);
    SetError(static_cast<int16_t>(result));
    return result;
}

// Answers the first holder in member order. When there is none, the store's own error becomes "not
// found", and that is what WritableHolder's callers test.
CRuleStore* CRuleStoreList::Holder(const CStringDyn& name) {
    SetError(0);
    for (uint32_t i = 0; i < m_members.Count(); ++i)
        if (m_members.At(i)->HasRuleSet(name)) return m_members.At(i);
    SetError(TBL_RECNOTFOUND);
    return nullptr;
}

// Null has two meanings here: no member holds the rule set, or its holder may not be changed.
// Callers tell them apart by the own error and answer -1 for the first and the refusal code for
// the second.
CRuleStore* CRuleStoreList::WritableHolder(const CStringDyn& name, int16_t refusal) {
    CRuleStore* holder = Holder(name);
    if (holder != nullptr && !holder->IsModifiable()) {
        Refuse(refusal);
        return nullptr;
    }
    return holder;
}

// One changeable member is enough, so a read-only general file under a changeable user file still
// counts as modifiable.
bool CRuleStoreList::IsModifiable() {
    for (uint32_t i = 0; i < m_members.Count(); ++i)
        if (m_members.At(i)->IsModifiable()) return true;
    return false;
}

// CompileMessage and CompileErrorPosition take no rule-set name, so their answers must be copied
// while the compiling member is still known.
void CRuleStoreList::CopyCompileResult(CRuleStore* member) {
    m_message = member->CompileMessage();
    m_position = member->CompileErrorPosition();
}

// --- groups ------------------------------------------------------------------

int32_t CRuleStoreList::AddRuleGroup(CStringDyn group, CStringDyn text) {
    SetError(0);
    // Only the top layer is tried, and lower members are not asked whether they hold the group
    // already. The same group may therefore stand in two layers, each with its own text.
    CRuleStore* last = Last();
    if (last == nullptr) return Refuse(TBL_RECNOTFOUND);
    if (!last->IsModifiable()) return Refuse(TBL_CANT_ADD);
    return last->AddRuleGroup(group, text);
}

int32_t CRuleStoreList::DeleteRuleGroup(CStringDyn group) {
    SetError(0);
    // All read-only members are checked before the first deletion, so a refusal leaves every
    // member as it was. Without this check the group would vanish from one layer and still be
    // listed from another.
    for (uint32_t i = 0; i < m_members.Count(); ++i) {
        CRuleStore* member = m_members.At(i);
        if (!member->IsModifiable() && member->HasRuleGroup(group)) return Refuse(TBL_CANT_DELETE);
    }
    return OnModifiable([&](CRuleStore* m) { return m->DeleteRuleGroup(group); });
}

CStringDyn CRuleStoreList::FirstRuleGroup() {
    return Least([](CRuleStore* m) { return m->FirstRuleGroup(); });
}

// Every member gets the same previous name, whichever of them answered it, so the walk relies on
// members being able to go on from a name they do not hold.
CStringDyn CRuleStoreList::NextRuleGroup(CStringDyn group) {
    return Least([&](CRuleStore* m) { return m->NextRuleGroup(group); });
}

// A group the user added again over the general file has the user's text:
// the members are asked from the top layer down.
CStringDyn CRuleStoreList::RuleGroupText(CStringDyn group) {
    SetError(0);
    // The test comes before the decrement, so two members are visited as 1, 0 and an empty list is
    // skipped without the unsigned index wrapping.
    for (uint32_t i = m_members.Count(); i-- > 0;) {
        CStringDyn answer = m_members.At(i)->RuleGroupText(group);
        if (!answer.IsEmpty()) return answer;
    }
    return CStringDyn();
}

bool CRuleStoreList::HasRuleGroup(CStringDyn group) {
    SetError(0);
    for (uint32_t i = 0; i < m_members.Count(); ++i)
        if (m_members.At(i)->HasRuleGroup(group)) return true;
    return false;
}

// --- rule sets ---------------------------------------------------------------

bool CRuleStoreList::HasRuleSet(CStringDyn name) {
    SetError(0);
    for (uint32_t i = 0; i < m_members.Count(); ++i)
        if (m_members.At(i)->HasRuleSet(name)) return true;
    return false;
}

CStringDyn CRuleStoreList::RuleSetSource(CStringDyn name) {
    return FirstNonEmpty([&](CRuleStore* m) { return m->RuleSetSource(name); });
}

CStringDyn CRuleStoreList::RuleSetGroup(CStringDyn name) {
    return FirstNonEmpty([&](CRuleStore* m) { return m->RuleSetGroup(name); });
}

int32_t CRuleStoreList::SetRuleSetSource(CStringDyn name, CStringDyn source) {
    CRuleStore* holder = WritableHolder(name, TBL_CANT_ADD);
    if (holder == nullptr) return OwnError() == TBL_RECNOTFOUND ? -1 : OwnError();
    return holder->SetRuleSetSource(name, source);
}

int32_t CRuleStoreList::UnlockRuleSet(CStringDyn name) {
    // No IsModifiable check is made: the holder itself decides about the lock. The same goes for
    // LockRuleSet.
    CRuleStore* holder = Holder(name);
    return holder != nullptr ? holder->UnlockRuleSet(name) : -1;
}

int32_t CRuleStoreList::LockRuleSet(CStringDyn name) {
    CRuleStore* holder = Holder(name);
    return holder != nullptr ? holder->LockRuleSet(name) : -1;
}

CStringDyn CRuleStoreList::FirstRuleSet(CStringDyn group) {
    return Least([&](CRuleStore* m) { return m->FirstRuleSet(group); });
}

CStringDyn CRuleStoreList::NextRuleSet(CStringDyn group, CStringDyn name) {
    return Least([&](CRuleStore* m) { return m->NextRuleSet(group, name); });
}

// A new rule set goes to the first member that may be changed and holds the
// group. A rule set of the same name in a member that may not be changed
// would hide the new one, so that is refused, as is a group that only such
// members hold. Without the group anywhere the answer is 255.
int32_t CRuleStoreList::AddSet(const CStringDyn& group, const CStringDyn& name,
                               const CStringDyn& source, int16_t kind, bool lock) {
    SetError(0);
    CRuleStore* target = nullptr;
    bool heldReadOnly = false;
    // The loop does not stop at the first target, because a later read-only member may still hold
    // the name and force a refusal. Nothing is added until all members have been seen.
    for (uint32_t i = 0; i < m_members.Count(); ++i) {
        CRuleStore* member = m_members.At(i);
        if (!member->IsModifiable()) {
            if (member->HasRuleSet(name)) return Refuse(TBL_CANT_ADD);
            heldReadOnly = heldReadOnly || member->HasRuleGroup(group);
        } else if (target == nullptr && member->HasRuleGroup(group)) {
            target = member;
        }
    }
    if (target == nullptr) {
        if (heldReadOnly) return Refuse(TBL_CANT_ADD);
        SetError(TBL_RECNOTFOUND);
        return 255;
    }
    return lock ? target->AddRuleSetLocked(group, name, source, kind)
                : target->AddRuleSet(group, name, source, kind);
}

int32_t CRuleStoreList::AddRuleSet(CStringDyn group, CStringDyn name, CStringDyn source,
                                   int16_t kind) {
    return AddSet(group, name, source, kind, false);
}

int32_t CRuleStoreList::AddRuleSetLocked(CStringDyn group, CStringDyn name, CStringDyn source,
                                         int16_t kind) {
    return AddSet(group, name, source, kind, true);
}

int16_t CRuleStoreList::DeleteRuleSet(CStringDyn name) {
    CRuleStore* holder = WritableHolder(name, TBL_CANT_DELETE);
    if (holder == nullptr) return OwnError() == TBL_RECNOTFOUND ? -1 : OwnError();
    return holder->DeleteRuleSet(name);
}

int32_t CRuleStoreList::RuleSetKind(CStringDyn name) {
    CRuleStore* holder = Holder(name);
    return holder != nullptr ? holder->RuleSetKind(name) : -1;
}

int32_t CRuleStoreList::SetRuleSetKind(CStringDyn name, int16_t kind) {
    CRuleStore* holder = WritableHolder(name, TBL_CANT_ADD);
    if (holder == nullptr) return OwnError() == TBL_RECNOTFOUND ? -1 : OwnError();
    return holder->SetRuleSetKind(name, kind);
}

int32_t CRuleStoreList::UpdateRuleSet(CStringDyn group, CStringDyn name, CStringDyn source,
                                      int16_t kind) {
    CRuleStore* holder = WritableHolder(name, TBL_CANT_ADD);
    if (holder == nullptr) return OwnError() == TBL_RECNOTFOUND ? -1 : OwnError();
    // The member is chosen by name alone and the group is only passed on, so an update never moves
    // a rule set to another member.
    return holder->UpdateRuleSet(group, name, source, kind);
}

// --- compilation and code ----------------------------------------------------

int32_t CRuleStoreList::CompileRuleSet(CStringDyn name, uint8_t debug) {
    CRuleStore* holder = WritableHolder(name, TBL_CANT_ADD);
    if (holder == nullptr) return OwnError() == TBL_RECNOTFOUND ? -1 : OwnError();
    int32_t answer = holder->CompileRuleSet(name, debug);
    // Copied whatever the answer is, so a successful compilation also replaces an older message. A
    // call refused above leaves the earlier result standing.
    CopyCompileResult(holder);
    return answer;
}

// The code goes with the rule set it was compiled for, in the member that
// holds it.
int32_t CRuleStoreList::CompileSource(CStringDyn name, CStringDyn source, int32_t debug) {
    CRuleStore* holder = WritableHolder(name, TBL_CANT_ADD);
    if (holder == nullptr) return OwnError() == TBL_RECNOTFOUND ? -1 : OwnError();
    int32_t answer = holder->CompileSource(name, source, debug);
    CopyCompileResult(holder);
    return answer;
}

uint16_t CRuleStoreList::CodeState(CStringDyn name) {
    CRuleStore* holder = Holder(name);
    return holder != nullptr ? holder->CodeState(name) : RuleCodeUnknown;
}

int32_t CRuleStoreList::DeleteCode(CStringDyn name) {
    SetError(0);
    // Only existing code, plain or debug, in a read-only member blocks the deletion. A rule set
    // without code there does not, and the check is finished before any member is changed.
    for (uint32_t i = 0; i < m_members.Count(); ++i) {
        CRuleStore* member = m_members.At(i);
        if (member->IsModifiable()) continue;
        uint16_t state = member->CodeState(name);
        if (state == RuleCodePlain || state == RuleCodeDebug) return Refuse(TBL_CANT_DELETE);
    }
    return OnModifiable([&](CRuleStore* m) { return m->DeleteCode(name); });
}

// Stops at the first member with something uncompiled; a store without members counts as compiled.
bool CRuleStoreList::AllCompiled() {
    SetError(0);
    for (uint32_t i = 0; i < m_members.Count(); ++i)
        if (!m_members.At(i)->AllCompiled()) return false;
    return true;
}

CBlockDyn CRuleStoreList::RuleSetCode(CStringDyn name) {
    CRuleStore* holder = Holder(name);
    return holder != nullptr ? holder->RuleSetCode(name) : CBlockDyn();
}

// --- key lists ---------------------------------------------------------------

CStringDyn CRuleStoreList::FirstKeyList() {
    return Least([](CRuleStore* m) { return m->FirstKeyList(); });
}

CStringDyn CRuleStoreList::NextKeyList(CStringDyn keyList) {
    return Least([&](CRuleStore* m) { return m->NextKeyList(keyList); });
}

CStringDyn CRuleStoreList::FirstKeyListOfGroup(CStringDyn group) {
    return Least([&](CRuleStore* m) { return m->FirstKeyListOfGroup(group); });
}

CStringDyn CRuleStoreList::NextKeyListOfGroup(CStringDyn group, CStringDyn keyList) {
    return Least([&](CRuleStore* m) { return m->NextKeyListOfGroup(group, keyList); });
}

CStringDyn CRuleStoreList::FirstKeyListWith(CStringDyn item) {
    return Least([&](CRuleStore* m) { return m->FirstKeyListWith(item); });
}

CStringDyn CRuleStoreList::NextKeyListWith(CStringDyn item, CStringDyn keyList) {
    return Least([&](CRuleStore* m) { return m->NextKeyListWith(item, keyList); });
}

CStringDyn CRuleStoreList::FirstKeyListItem(CStringDyn keyList) {
    return Least([&](CRuleStore* m) { return m->FirstKeyListItem(keyList); });
}

CStringDyn CRuleStoreList::NextKeyListItem(CStringDyn keyList, CStringDyn item) {
    return Least([&](CRuleStore* m) { return m->NextKeyListItem(keyList, item); });
}

CNumberedStringArray CRuleStoreList::KeyList(CStringDyn keyList) {
    SetError(0);
    // The lists are joined in member order, neither sorted nor freed of duplicates. With "a", "c"
    // in the first member and "b" in the second this gives a, c, b, while FirstKeyListItem and
    // NextKeyListItem merge by byte order.
    CNumberedStringArray all;
    for (uint32_t i = 0; i < m_members.Count(); ++i)
        all = all.Concat(m_members.At(i)->KeyList(keyList));
    return all;
}

// The number of the item in the first list of that name that holds it: an
// item may stand in the user's list while its rule set is a general one.
int16_t CRuleStoreList::KeyListItemNumber(CStringDyn item, CStringDyn keyList) {
    // The item must be a rule set of some member; otherwise the answer is -1 even if a list names
    // it.
    if (Holder(item) == nullptr) return -1;
    for (uint32_t i = 0; i < m_members.Count(); ++i) {
        CNumberedStringArray items = m_members.At(i)->KeyList(keyList);
        int32_t at = items.IndexOf(item);
        if (at >= 0) {
            // The KeyList calls may have left errors in members without such a list. They are
            // taken from all members, so that a number that was found comes without an error.
            for (uint32_t k = 0; k < m_members.Count(); ++k)
                m_members.At(k)->TakeError();
            return items.At(static_cast<uint32_t>(at)).number;
        }
    }
    return -1;
}

// An item goes to the list of the member that holds its rule set; when that
// member may not be changed, to the last member (the user's list may name
// any rule set).
int16_t CRuleStoreList::AddKeyListItem(CStringDyn item, CStringDyn keyList, int16_t number) {
    CRuleStore* holder = Holder(item);
    if (holder == nullptr) return -1;
    // Last cannot be null here, since a holder was found. The second check is still needed because
    // the top layer may be read-only as well.
    if (!holder->IsModifiable()) holder = Last();
    if (!holder->IsModifiable()) return static_cast<int16_t>(Refuse(TBL_CANT_ADD));
    return holder->AddKeyListItem(item, keyList, number);
}

int16_t CRuleStoreList::RemoveKeyListItem(CStringDyn item, CStringDyn keyList) {
    if (Holder(item) == nullptr) return -1;
    // One read-only list holding the item refuses the whole removal, even if a changeable list
    // holds it too. Otherwise the item would still show up in the joined list.
    for (uint32_t i = 0; i < m_members.Count(); ++i) {
        CRuleStore* member = m_members.At(i);
        if (member->IsModifiable()) continue;
        bool held = member->KeyList(keyList).IndexOf(item) >= 0;
        // The lookup was only a probe, so an error it raised must not reach the caller.
        member->TakeError();
        if (held) return static_cast<int16_t>(Refuse(TBL_CANT_DELETE));
    }
    return static_cast<int16_t>(
        OnModifiable([&](CRuleStore* m) { return m->RemoveKeyListItem(item, keyList); }));
}

int32_t CRuleStoreList::RemoveFromAllKeyLists(CStringDyn item) {
    if (Holder(item) == nullptr) return -1;
    // Any list of a read-only member that holds the item is enough to refuse, and this is settled
    // before the first removal.
    for (uint32_t i = 0; i < m_members.Count(); ++i) {
        CRuleStore* member = m_members.At(i);
        if (member->IsModifiable()) continue;
        if (!member->FirstKeyListWith(item).IsEmpty()) return Refuse(TBL_CANT_DELETE);
    }
    // OnModifiable also stores its result as the store's error, so the "not found" case below has
    // to reset both the answer and the error.
    int32_t r = OnModifiable([&](CRuleStore* m) { return m->RemoveFromAllKeyLists(item); });
    // A member without lists has nothing to remove: that is no failure.
    if (r == TBL_RECNOTFOUND) r = SetError(0);
    return r;
}

CStringDyn CRuleStoreList::NewKeyListName() {
    SetError(0);
    // The top layer alone chooses the name; without members the answer is empty.
    CRuleStore* last = Last();
    return last != nullptr ? last->NewKeyListName() : CStringDyn();
}

// --- opening -----------------------------------------------------------------

std::unique_ptr<CRuleStore> OpenRuleStore(int32_t sourceLanguage, int32_t targetLanguage) {
    // Both file names start with the source language's letter and then the target's, so each
    // direction of a pair has its own files.
    CStringDyn pair;
    pair.AppendChar(GetLanguageLetter(sourceLanguage));
    pair.AppendChar(GetLanguageLetter(targetLanguage));

    std::unique_ptr<CRuleStore> general(
        new (qzfault::kMayFail) CRulesFile(pair + "GEN", sourceLanguage, targetLanguage));
    // The general file is required: if it cannot be created, is not open or reports an error,
    // there is no store at all.
    if (!general || !general->IsOpen() || general->HasError()) return nullptr;
    // A general file that may be changed takes the user's changes itself, so it is used alone and
    // no user file is opened.
    if (general->IsModifiable()) return general;

    std::unique_ptr<CRuleStore> layered(new (qzfault::kMayFail)
                                            CRuleStoreList(sourceLanguage, targetLanguage));
    if (!layered) return general;
    // A successful AddMember empties the pointer, a failed one leaves it filled. This return
    // therefore still hands over the general file, only without layers.
    if (layered->AddMember(general) != 0) return general;

    // Added after the general file so that it becomes the last member, the one that receives new
    // groups and the items whose own holder is read-only.
    std::unique_ptr<CRuleStore> user(new (qzfault::kMayFail)
                                         CRulesFile(pair + "USER", sourceLanguage, targetLanguage));
    // An absent user file counts: its first group creates it.
    if (user && !user->HasError()) layered->AddMember(user);
    return layered;
}
