/*
 * Makes a general dictionary and a customisation dictionary look like one. Lookups ask both
 * members and choose between the answers, with the customisation dictionary winning ties, while
 * edits go to the customisation dictionary. LookUpExact notes in m_lastSource which member
 * answered, and the editor functions read that directly afterwards to decide whether a general
 * entry must be locked or copied first. CCombinedFilter does the same for browsing: it holds one
 * cursor in each member, keeps the key under each, and chooses the one to show after every move.
 */
#include "storage/CombinedDictionary.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"
#include "lang/LanguageTable.h"
#include "model/DictWordHandle.h"
#include "model/FileEntry.h"
#include "model/LexEntry.h"
#include "model/LexEntryHandle.h"
#include "storage/EditorRecord.h"
#include "storage/EntryRecordFormat.h"

namespace {

// Part of speech of the placeholder reading of a record stored without words.
constexpr uint8_t kPlaceholderPofS = 17;

// The result places a relative to b: CompareFirst means that a sorts before b.
int Order(const CStringDyn& a, const CStringDyn& b) {
    return a.Compare(b, CompareExact);
}

CFileEntryHandle NewFileEntry(int32_t source, int32_t target) {
    return CFileEntryHandle(new (qzfault::kMayFail) CFileEntry(1, source, target));
}

// The nearer of the members' answers: g when c is empty or g lies nearer
// (sorts first going forward, last going backward), else c; the
// customisation dictionary wins a tie.
bool GeneralWins(const CStringDyn& g, const CStringDyn& c, bool forward) {
    // With g "cat" and c "dog", going forward picks the general "cat" and going backward picks the
    // customised "dog".
    if (g.IsEmpty()) return false;
    return c.IsEmpty() || Order(g, c) == (forward ? CompareFirst : CompareLast);
}

} // namespace

CCombinedDictionary::CCombinedDictionary(CDictionaryBase* general, CDictionaryBase* customization)
    : CDictionaryBase(general ? general->SourceLanguage() : 0,
                      general ? general->TargetLanguage() : 0),
      m_general(general), m_custom(customization) {
    // The abbreviations are a merged copy and not a live view of the members, so each successful
    // edit has to build them again.
    RebuildAbbreviations();
}

// The members are not deleted here; this object just borrows them, and they have to outlive it.
CCombinedDictionary::~CCombinedDictionary() {
    m_general = nullptr;
    m_custom = nullptr;
}

void CCombinedDictionary::RebuildAbbreviations() {
    CWordSet& own = AbbreviationSet();
    // Clearing first matters after a deletion: otherwise an abbreviation that no member holds any
    // longer would stay in the set.
    own.Clear();
    for (CDictionaryBase* member : {m_general, m_custom})
        if (member) own.AddAll(member->Abbreviations());
}

// Carries a member's error over to this object and reports whether there was one, so that callers
// can tell "not found" from "failed".
bool CCombinedDictionary::MoveError(CDictionaryBase* member) {
    if (!member || !member->HasError()) return false;
    SetError(member->TakeError());
    return true;
}

CStringDyn CCombinedDictionary::Fold(const CStringDyn& word) const {
    return FoldedEntryKey(word, SourceLanguage());
}

uint32_t CCombinedDictionary::ChangeStamp() {
    // A change of one member's stamp changes the sum. The addition is unsigned and may wrap, so a
    // stamp is good for comparing with an earlier one, not for ordering.
    uint32_t stamp = 0;
    for (CDictionaryBase* member : {m_general, m_custom})
        if (member) stamp += member->ChangeStamp();
    return stamp;
}

bool CCombinedDictionary::HasError() {
    return CDictionaryBase::HasError() || (m_general && m_general->HasError()) ||
           (m_custom && m_custom->HasError());
}

int16_t CCombinedDictionary::TakeError() {
    // All three errors are taken before one is chosen. Stopping at the first would leave the
    // others behind, and they would turn up in a later, unrelated call. GetError uses the same
    // order of preference but takes nothing.
    const int16_t own = CDictionaryBase::TakeError();
    const int16_t general = m_general ? m_general->TakeError() : 0;
    const int16_t custom = m_custom ? m_custom->TakeError() : 0;
    return own != 0 ? own : general != 0 ? general : custom;
}

int16_t CCombinedDictionary::GetError() {
    if (const int16_t own = CDictionaryBase::GetError()) return own;
    if (const int16_t general = m_general ? m_general->GetError() : 0) return general;
    return m_custom ? m_custom->GetError() : 0;
}

int16_t CCombinedDictionary::FileFault(int16_t error) {
    const int16_t custom = m_custom ? m_custom->FileFault(error) : 0;
    if (custom != 0) return custom;
    return m_general ? m_general->FileFault(error) : 0;
}

bool CCombinedDictionary::IsWritable() {
    return (m_general && m_general->IsWritable()) || (m_custom && m_custom->IsWritable());
}

// A placeholder that merely carries an editor's lock must not hide the general entry, so a record
// whose single reading has the placeholder's part of speech counts as not found. The entry is
// cleared, so the caller does not see that reading.
bool CCombinedDictionary::CustomLookUpExact(const CStringDyn& key, CLexEntryHandle& entry) {
    if (!m_custom || !m_custom->LookUpExact(key, entry)) return false;
    if (entry.WordCount() == 1 && entry.WordPofS(0, false) == kPlaceholderPofS) {
        entry.Clear();
        return false;
    }
    return true;
}

// A customised record hides the general one for the same key. m_lastSource is reset first, so
// after a failed lookup it does not still name the member of an earlier one.
bool CCombinedDictionary::LookUpExact(const CStringDyn& word, CLexEntryHandle& entry) {
    m_lastSource = SourceNone;
    if (CustomLookUpExact(word, entry)) {
        m_lastSource = SourceCustom;
        return true;
    }
    if (m_general && m_general->LookUpExact(word, entry)) {
        m_lastSource = SourceGeneral;
        return true;
    }
    return false;
}

// Tries the cheap, certain answers first: an exact customised record, then a general entry whose
// head text is the word itself. Otherwise the members may have answered with entries for other
// keys, and the order of the word and the two keys decides which one to return.
bool CCombinedDictionary::LookUp(const CStringDyn& word, CLexEntryHandle& entry) {
    m_lastSource = SourceNone;
    if (HasError()) return false;
    if (CustomLookUpExact(word, entry)) {
        m_lastSource = SourceCustom;
        return true;
    }
    if (MoveError(m_custom)) return false;
    if (!m_general || !m_general->LookUp(word, entry)) {
        MoveError(m_general);
        return false;
    }
    if (Order(word, entry.HeadText()) == CompareEqual) {
        m_lastSource = SourceGeneral;
        return true;
    }
    // The key is saved now because the customisation lookup writes into the same entry.
    const CStringDyn g = entry.FoldedRoot();
    const bool customFound = m_custom && m_custom->LookUp(word, entry);
    if (!customFound && MoveError(m_custom)) return false;
    // A customisation dictionary that found nothing has no key, whatever
    // it left in the entry.
    const CStringDyn c = customFound ? entry.FoldedRoot() : CStringDyn();
    const int wg = Order(word, g);
    const int wc = Order(word, c);
    const int gc = Order(g, c);
    // Take the word "m". With general key "p" and customised key "n", "n" lies between them and
    // wins; the same holds for "k" and "l" on the other side. With "n" and "p" the general key is
    // nearer, and the customisation dictionary is asked for just that key, so a customised version
    // of it still wins.
    int32_t source = SourceGeneral;
    if (gc == CompareEqual || wc == CompareEqual || g.IsEmpty())
        source = SourceCustom;
    else if (wg == CompareEqual || c.IsEmpty())
        source = SourceGeneral;
    else if ((gc == CompareLast && wc == CompareFirst) || (gc == CompareFirst && wc == CompareLast))
        source = SourceCustom; // the customisation key lies between the word and the general key
    else
        source = CustomLookUpExact(g, entry) ? SourceCustom : SourceGeneral;
    m_lastSource = source;
    if (source == SourceCustom) return true;
    // The customisation lookups above have used the entry, so the general record has to be read
    // again.
    if (!m_general->LookUp(word, entry) && MoveError(m_general)) return false;
    return true;
}

// Both members look for their longest match and the longer one wins, so a general match of 5 beats
// a customised match of 3. An error from either member ends the search, even if the other one
// matched.
bool CCombinedDictionary::LookUpLongest(const CStringDyn& text, uint8_t& length,
                                        CLexEntryHandle& entry) {
    m_lastSource = SourceNone;
    uint8_t c = 0;
    uint8_t g = 0;
    if (!HasError() && m_custom && !m_custom->LookUpLongest(text, c, entry)) {
        c = 0;
        MoveError(m_custom);
    }
    if (!HasError() && m_general && !m_general->LookUpLongest(text, g, entry)) {
        g = 0;
        MoveError(m_general);
    }
    // The lengths are added as int, so the sum cannot wrap to 0. On this return the caller's
    // length is left unchanged.
    if (HasError() || g + c == 0) return false;
    uint8_t found = 0;
    if (c < g) {
        m_lastSource = SourceGeneral;
        found = g;
    } else {
        // The customisation dictionary wins a tie; its entry is read again.
        if (!m_custom->LookUpLongest(text, c, entry)) {
            c = 0;
            MoveError(m_custom);
        }
        m_lastSource = SourceCustom;
        found = c;
    }
    length = found;
    return found != 0 && !HasError();
}

bool CCombinedDictionary::Contains(const CStringDyn& key) {
    if (m_general && m_general->Contains(key)) return true;
    // An error in the general dictionary ends the question here and stays in that member, where
    // HasError finds it.
    if (m_general && m_general->HasError()) return false;
    return m_custom && m_custom->Contains(key);
}

// Stepping by part of speech runs over the general dictionary alone.
bool CCombinedDictionary::StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) {
    if (!m_general) return false;
    if (m_general->StepEntry(direction, pofs, entry)) return true;
    MoveError(m_general);
    return false;
}

bool CCombinedDictionary::QueryIndex(const CStringDyn& key, CTaggedTextArray& items) {
    if (m_custom && m_custom->QueryIndex(key, items)) {
        if (!m_general) return true;
        CTaggedTextArray general;
        if (!m_general->QueryIndex(key, general)) return true;
        // Customised items come first, followed by the general ones not yet present. Two items are
        // the same when both tags and the exact text agree.
        for (uint32_t i = 0; i < general.GetCount(); ++i) {
            const TTaggedText& item = general.GetAt(i);
            bool present = false;
            // The count is read afresh for each item, so items added in this loop are compared too
            // and a repeat within the general result is dropped as well.
            for (uint32_t k = 0; k < items.GetCount() && !present; ++k) {
                const TTaggedText& have = items.GetAt(k);
                present = have.tag1 == item.tag1 && have.tag2 == item.tag2 &&
                          Order(have.text, item.text) == CompareEqual;
            }
            if (!present) items.Add(item);
        }
        return true;
    }
    return m_general && m_general->QueryIndex(key, items);
}

bool CCombinedDictionary::HasIndex() {
    return !m_general || m_general->HasIndex();
}

bool CCombinedDictionary::WriteEntry(CLexEntryHandle& entry) {
    // Without a customisation dictionary there is nowhere to write, so the call fails and the
    // general dictionary stays untouched.
    if (!m_custom || !m_custom->WriteEntry(entry)) return false;
    RebuildAbbreviations();
    return true;
}

bool CCombinedDictionary::DeleteEntry(const CStringDyn& key) {
    if (!m_custom || !m_custom->DeleteEntry(key)) return false;
    RebuildAbbreviations();
    return true;
}

std::unique_ptr<CEntryFilter> CCombinedDictionary::CreateFilter() {
    // The filter needs a cursor in both members. If either member or cursor is missing, its status
    // is not 0 and the caller gets a null pointer.
    auto filter = std::make_unique<CCombinedFilter>(this);
    if (filter->Status() != 0) return nullptr;
    return filter;
}

CWordSet& CCombinedDictionary::Abbreviations() {
    return AbbreviationSet();
}

// Counts the general dictionary alone; customised entries are not added in.
int32_t CCombinedDictionary::EntryCount() {
    return m_general ? m_general->EntryCount() : 0;
}

int32_t CCombinedDictionary::ExtraCount() {
    return m_general ? m_general->ExtraCount() : 0;
}

CStringDyn CCombinedDictionary::KeyAtPosition(int16_t position) {
    return m_general ? m_general->KeyAtPosition(position) : CStringDyn();
}

// Adds a single description for the pair, since callers see one dictionary. It comes from the
// general member, or from the customisation member when there is no general one.
bool CCombinedDictionary::CollectInfo(CDictInfoArray& infos) {
    CDictionaryBase* described = m_general ? m_general : m_custom;
    if (!described) return false;
    TDictInfo info = described->GetInfo();
    // Described as writable exactly when the customisation dictionary is.
    if (m_custom && !m_custom->HasError()) info.byte2 = m_custom->GetInfo().byte2;
    infos.Add(info);
    return true;
}

bool CCombinedDictionary::HasHeadword(int16_t index, const CStringDyn& word) {
    if (m_general && m_general->HasHeadword(index, word)) return true;
    return m_custom && m_custom->HasHeadword(index, word);
}

// The set's number field carries the origin, one of the Origin values, and not a count of records.
CEntryRecordSet CCombinedDictionary::EmptyRecords(int32_t origin) const {
    CEntryRecordSet set(LanguageToWinLangId(SourceLanguage()), LanguageToWinLangId(TargetLanguage()));
    set.number = origin;
    return set;
}

CEntryRecordSet CCombinedDictionary::EditorRecords(const CStringDyn& word, bool locked) {
    const CStringDyn key = Fold(word);
    CFileEntryHandle entry = NewFileEntry(SourceLanguage(), TargetLanguage());
    // LookUpExact sets m_lastSource, which the next test depends on, so no other lookup may come
    // between the two.
    if (!LookUpExact(key, entry)) return EmptyRecords(OriginNone);
    CEntryRecordSet set;
    if (m_lastSource == SourceGeneral) {
        if (locked) {
            // The editor's lock lives in the customisation dictionary: a
            // placeholder record there carries it while the general entry
            // is edited.
            CFileEntryHandle placeholder = NewFileEntry(SourceLanguage(), TargetLanguage());
            if (!placeholder.AddWord(MakeDictWord(word, 1, 0, NoFormsMask(), CFeatureSet(), "*",
                                                  CStringDyn(), CStringDyn()))) {
                SetError(qzstatus::kNoMemory);
                return EmptyRecords(OriginNone);
            }
            if (!m_custom) return EmptyRecords(OriginNone);
            if (!m_custom->WriteEntry(placeholder) || m_custom->HasError())
                return EmptyRecords(OriginNone);
            // The order matters: the placeholder must be written before it can be read for
            // editing. These records are handed back only if the read failed; on success the
            // caller gets the general entry's records.
            CEntryRecordSet custom = m_custom->ReadEntryRecords(0, word);
            if (m_custom->HasError()) return custom;
            set = m_general->ReadEntryRecords(0, word);
        } else {
            set = m_general->GetEntryRecords(0, word);
        }
        set.number = OriginGeneralOnly;
        return set;
    }
    // The lookup succeeded and the source is not the general dictionary, so the entry came from
    // m_custom and the pointer is set.
    set = locked ? m_custom->ReadEntryRecords(0, word) : m_custom->GetEntryRecords(0, word);
    CFileEntryHandle general = NewFileEntry(SourceLanguage(), TargetLanguage());
    // The general dictionary is asked once more because a customised record hides its entry: the
    // answer separates a changed general entry from a purely customised one.
    set.number = m_general && m_general->LookUpExact(key, general) ? OriginBoth : OriginCustomOnly;
    return set;
}

CEntryRecordSet CCombinedDictionary::GetEntryRecords(int16_t, const CStringDyn& word) {
    return EditorRecords(word, false);
}

CEntryRecordSet CCombinedDictionary::ReadEntryRecords(int16_t, const CStringDyn& word) {
    return EditorRecords(word, true);
}

// A failed edit leaves the merged abbreviations alone, and the status passes through unchanged.
int16_t CCombinedDictionary::AfterEdit(int16_t status) {
    if (status == 0) RebuildAbbreviations();
    return status;
}

int16_t CCombinedDictionary::AddEntryRecords(int16_t index, const CStringDyn& word,
                                             const CEntryRecordSet* records,
                                             CTaggedTextPairArray* forms) {
    if (!m_custom) return DICT_NOT_SUPPORTED;
    return AfterEdit(m_custom->AddEntryRecords(index, word, records, forms));
}

int16_t CCombinedDictionary::CopyOnWrite(const CStringDyn& word, const CEntryRecordSet* records,
                                         CTaggedTextPairArray* newForms,
                                         CTaggedTextPairArray* oldForms, bool replace) {
    if (!m_custom) return DICT_NOT_SUPPORTED;
    // Works on a copy, because the caller's set is const and may have readings added below. A null
    // pointer stands for an empty set.
    CEntryRecordSet completed = records ? *records : EmptyRecords(OriginNone);
    CPlainEntryHandle entry(new (qzfault::kMayFail) CLexEntry(SourceLanguage(), TargetLanguage()));
    // Copying happens only while the general entry is the one in force. Once a customised record
    // exists, LookUpExact finds that one first and the loop is skipped, so the readings are not
    // added a second time.
    if (LookUpExact(Fold(word), entry) && m_lastSource == SourceGeneral) {
        // The general entry's other readings come along, so that the
        // customised entry is complete: those sorting before the word in
        // front, in their order, the rest at the end.
        uint32_t front = 0;
        for (uint8_t i = 0; i < entry.WordCount(); ++i) {
            const CDictWordHandle* reading = entry.WordAt(i);
            // Readings whose root is the word itself are left out, because the caller's records
            // take their place.
            if (!reading || entry.WordDictFlag(i) != 0 ||
                Order(reading->Root(), word) == CompareEqual)
                continue;
            CEntryRecord record;
            // Returning here leaves the customisation dictionary unchanged, since nothing has been
            // written yet.
            if (!MakeEditorRecord(*reading, record)) return SetError(record.Status());
            // Counting front up keeps the order of the readings. If P and Q sort before the word,
            // R after it, and the caller passes W, the result is P, Q, W, R. Inserting at 0 each
            // time would give Q, P.
            if (RootSortsBefore(reading->Root(), word))
                completed.records.InsertAt(front++, record);
            else
                completed.records.Add(record);
        }
    }
    const int16_t status =
        replace ? m_custom->ReplaceEntryRecords(0, word, &completed, newForms, oldForms)
                : m_custom->ChangeEntryRecords(0, word, &completed, newForms, oldForms);
    return AfterEdit(status);
}

int16_t CCombinedDictionary::ReplaceEntryRecords(int16_t, const CStringDyn& word,
                                                 const CEntryRecordSet* records,
                                                 CTaggedTextPairArray* newForms,
                                                 CTaggedTextPairArray* oldForms) {
    return CopyOnWrite(word, records, newForms, oldForms, true);
}

int16_t CCombinedDictionary::ChangeEntryRecords(int16_t, const CStringDyn& word,
                                                const CEntryRecordSet* records,
                                                CTaggedTextPairArray* newForms,
                                                CTaggedTextPairArray* oldForms) {
    return CopyOnWrite(word, records, newForms, oldForms, false);
}

int16_t CCombinedDictionary::DeleteEntryRecord(int16_t index, const CStringDyn& word,
                                               CTaggedTextPairArray* forms) {
    if (!m_custom) return DICT_NOT_SUPPORTED;
    return AfterEdit(m_custom->DeleteEntryRecord(index, word, forms));
}

// Undoes what EditorRecords did for a locked general headword: first the lock is released, then
// the placeholder is removed. Without a customisation dictionary there is no lock to release, so
// the status is 0.
int16_t CCombinedDictionary::ReleaseHeadword(int16_t index, const CStringDyn& word) {
    if (!m_custom) return 0;
    const CStringDyn key = Fold(word);
    const int16_t status = m_custom->ReleaseHeadword(index, word);
    // The release's own error is set aside before the clean-up, which uses the same member and
    // could raise another.
    const int16_t saved = m_custom->TakeError();
    // The placeholder that reading a general headword left goes again.
    CFileEntryHandle entry = NewFileEntry(SourceLanguage(), TargetLanguage());
    // Best effort: a placeholder left behind only keeps the headword's lock
    // record, and the release's own status is what the caller asked for.
    if (!CustomLookUpExact(key, entry)) (void)m_custom->DeleteEntry(key);
    // Puts back the error of the release, or 0, in place of anything the clean-up raised.
    m_custom->SetError(saved);
    return status;
}

// Puts the same question to both members and returns the nearer answer. The call is passed in as
// ask, so headwords and keys, forward and backward, share one rule. A missing member counts as an
// empty answer.
template <class Ask>
CStringDyn CCombinedDictionary::Nearer(bool forward, uint8_t* inMain, Ask ask) {
    uint8_t gMain = 0;
    uint8_t cMain = 0;
    const CStringDyn g = m_general ? ask(*m_general, gMain) : CStringDyn();
    const CStringDyn c = m_custom ? ask(*m_custom, cMain) : CStringDyn();
    const bool general = GeneralWins(g, c, forward);
    const CStringDyn& answer = general ? g : c;
    // The flag comes from the member whose key is returned. If neither has an answer, the caller's
    // flag keeps its value.
    if (inMain && !answer.IsEmpty()) *inMain = general ? gMain : cMain;
    return answer;
}

CStringDyn CCombinedDictionary::NextHeadword(const CStringDyn& word) {
    return Nearer(true, nullptr, [&](CDictionaryBase& m, uint8_t&) { return m.NextHeadword(word); });
}

CStringDyn CCombinedDictionary::PreviousHeadword(const CStringDyn& word) {
    return Nearer(false, nullptr,
                  [&](CDictionaryBase& m, uint8_t&) { return m.PreviousHeadword(word); });
}

// The dictionary window steps from the word it shows, over both members.
CStringDyn CCombinedDictionary::NextHeadwordIn(int16_t, const CStringDyn& word) {
    return NextHeadword(word);
}

CStringDyn CCombinedDictionary::PreviousHeadwordIn(int16_t, const CStringDyn& word) {
    return PreviousHeadword(word);
}

bool CCombinedDictionary::FindKey(const CStringDyn& word, uint8_t& inMain) {
    if (m_general && m_general->FindKey(word, inMain)) return true;
    return m_custom && m_custom->FindKey(word, inMain);
}

CStringDyn CCombinedDictionary::SeekKey(const CStringDyn& word, uint8_t& inMain) {
    return KeyOrNeighbour(word, word, inMain);
}

CStringDyn CCombinedDictionary::NextKey(const CStringDyn& word, uint8_t& inMain) {
    return Nearer(true, &inMain,
                  [&](CDictionaryBase& m, uint8_t& flag) { return m.NextKey(word, flag); });
}

CStringDyn CCombinedDictionary::PreviousKey(const CStringDyn& word, uint8_t& inMain) {
    return Nearer(false, &inMain,
                  [&](CDictionaryBase& m, uint8_t& flag) { return m.PreviousKey(word, flag); });
}

// --- the cursor -----------------------------------------------------------------------------

CCombinedFilter::CCombinedFilter(CCombinedDictionary* owner) {
    if (owner && owner->General() && owner->Customization()) {
        m_generalCursor = owner->General()->CreateFilter();
        m_customCursor = owner->Customization()->CreateFilter();
    }
    if (!m_generalCursor || !m_customCursor) {
        m_generalCursor.reset();
        m_customCursor.reset();
        SetStatus(1);
        return;
    }
    // Set last, so a non-null m_owner means that both cursors exist. The other methods test this
    // one pointer and then use the cursors freely.
    m_owner = owner;
}

CCombinedFilter::~CCombinedFilter() = default;

void CCombinedFilter::Fail(int16_t status) {
    // The first failure met is the one kept.
    if (Status() == 0) SetStatus(status);
}

// Sorts a cursor call into three outcomes. Success stores the entry's folded root as the key; a
// plain "nothing there" stores an empty key and still returns true; an error is recorded and
// returns false. An empty key therefore means that this member has no entry at its cursor.
bool CCombinedFilter::Settle(bool ok, CEntryFilter& cursor, CDictionaryBase* member,
                             CLexEntryHandle& entry, CStringDyn& key) {
    if (ok) {
        key = entry.FoldedRoot();
        return true;
    }
    // The cursor's own status comes first; the member is asked for its error only when that is 0.
    const int16_t status = cursor.Status() != 0 ? cursor.Status() : member->TakeError();
    if (status != 0) {
        Fail(status);
        return false;
    }
    key = CStringDyn();
    return true;
}

// Reads both cursors where they stand and takes the keys from there. The entry is just working
// space, and callers fill it again before they return success.
bool CCombinedFilter::RefreshKeys(CLexEntryHandle& entry) {
    return Settle(m_generalCursor->ReadCurrent(entry), *m_generalCursor, m_owner->General(), entry,
                  m_generalKey) &&
           Settle(m_customCursor->ReadCurrent(entry), *m_customCursor, m_owner->Customization(),
                  entry, m_customKey);
}

// Moves one cursor and renews its key. The orders kept by Compare are out of date afterwards until
// it runs again.
bool CCombinedFilter::Advance(bool general, bool forward, CLexEntryHandle& entry) {
    CEntryFilter& cursor = general ? *m_generalCursor : *m_customCursor;
    const bool ok = forward ? cursor.Next(entry) : cursor.Previous(entry);
    return Settle(ok, cursor,
                  general ? m_owner->General() : m_owner->Customization(), entry,
                  general ? m_generalKey : m_customKey);
}

// The three stored orders describe the keys at this moment. EntryOrigin relies on the last one, so
// Compare must run again after the keys have changed.
void CCombinedFilter::Compare(const CStringDyn& probe) {
    m_probeGeneral = Order(probe, m_generalKey);
    m_probeCustom = Order(probe, m_customKey);
    m_generalCustom = Order(m_generalKey, m_customKey);
}

bool CCombinedFilter::Seek(CLexEntryHandle& entry, const CStringDyn& word) {
    if (!m_owner) return false;
    const auto seek = [&](bool general) {
        CEntryFilter& cursor = general ? *m_generalCursor : *m_customCursor;
        return Settle(cursor.Seek(entry, word), cursor,
                      general ? m_owner->General() : m_owner->Customization(), entry,
                      general ? m_generalKey : m_customKey);
    };
    // Both cursors are placed before anything is chosen. A member without a match gives an empty
    // key, which the choice below allows for; a real error ends the seek.
    if (!seek(false) || !seek(true)) return false;
    Compare(word);
    // The same choice as in LookUp. For the word "b" with general key "e" and customised key "c",
    // "c" lies between them and wins; with "c" general and "e" customised, the last branch
    // decides.
    if (m_generalCustom == CompareEqual || m_probeCustom == CompareEqual || m_generalKey.IsEmpty())
        m_current = CurrentCustom;
    else if (m_probeGeneral == CompareEqual || m_customKey.IsEmpty())
        m_current = CurrentGeneral;
    else if ((m_generalCustom == CompareLast && m_probeCustom == CompareFirst) ||
             (m_generalCustom == CompareFirst && m_probeCustom == CompareLast))
        m_current = CurrentCustom;
    else {
        // The customisation cursor goes to the general key: it wins only
        // when it holds that key too.
        if (!Settle(m_customCursor->Seek(entry, m_generalKey), *m_customCursor,
                    m_owner->Customization(), entry, m_customKey))
            return false;
        // The customisation key has just changed, so the orders are worked out again before they
        // are used.
        Compare(word);
        m_current = m_generalCustom == CompareEqual ? CurrentCustom : CurrentGeneral;
    }
    // The entry holds whatever the last cursor call left in it, so it is read again from the
    // chosen cursor.
    return ReadCurrent(entry);
}

// Merges two sorted runs. With general keys a, c and customised keys b, d, standing on a, the
// general cursor moves to c and b is shown; then the customisation cursor moves to d and c is
// shown. If both members hold a, both cursors leave it, so a shared key is shown once.
bool CCombinedFilter::Step(CLexEntryHandle& entry, bool forward) {
    if (!m_owner || !RefreshKeys(entry)) return false;
    Compare(CStringDyn());
    if (m_current == CurrentNone) return false;
    const bool generalCurrent = m_current == CurrentGeneral;
    // The other member's cursor catches up past the current key first.
    const CStringDyn& currentKey = generalCurrent ? m_generalKey : m_customKey;
    const CStringDyn& otherKey = generalCurrent ? m_customKey : m_generalKey;
    const int behind = forward ? CompareLast : CompareFirst;
    // Going forward, the other cursor moves until its key sorts after the current one; going
    // backward, until it sorts before. Stopping on an equal key would show that key a second time.
    while (!currentKey.IsEmpty() && !otherKey.IsEmpty() && Order(otherKey, currentKey) != behind)
        if (!Advance(!generalCurrent, forward, entry)) return false;
    if (!Advance(generalCurrent, forward, entry)) return false;
    // Both members have run out. This is the normal end, so no failure status is set.
    if (m_generalKey.IsEmpty() && m_customKey.IsEmpty()) return false;
    if (m_generalKey.IsEmpty())
        m_current = CurrentCustom;
    else if (m_customKey.IsEmpty())
        m_current = CurrentGeneral;
    else
        m_current = GeneralWins(m_generalKey, m_customKey, forward) ? CurrentGeneral : CurrentCustom;
    // There is no search word here; the call renews the order of the two keys for EntryOrigin.
    Compare(CStringDyn());
    return ReadCurrent(entry);
}

bool CCombinedFilter::Next(CLexEntryHandle& entry) {
    return Step(entry, true);
}

bool CCombinedFilter::Previous(CLexEntryHandle& entry) {
    return Step(entry, false);
}

bool CCombinedFilter::ReadCurrent(CLexEntryHandle& entry) {
    // Cleared first, so that no earlier record is left in the entry when there is no current
    // position.
    entry.Clear();
    if (!m_owner || m_current == CurrentNone) return false;
    CEntryFilter& cursor = m_current == CurrentGeneral ? *m_generalCursor : *m_customCursor;
    if (cursor.ReadCurrent(entry)) return true;
    Fail(cursor.Status());
    return false;
}

// Goes to the nearest entry in the given direction that the customisation dictionary supplies,
// passing over purely general ones. It moves the customisation cursor first and then looks up the
// key found there with FindExact.
bool CCombinedFilter::Match(CLexEntryHandle& entry, bool forward) {
    if (!m_owner || !RefreshKeys(entry)) return false;
    const CStringDyn start = m_customKey;
    Compare(start);
    bool failed = false;
    const int behind = forward ? CompareLast : CompareFirst;
    // From a general entry the customisation cursor must first get past the general key: going
    // forward from "d" with customised keys b, c, f, it stops at f. From a customised entry a
    // single step is enough.
    if (m_current == CurrentGeneral && !m_customKey.IsEmpty()) {
        while (!m_generalKey.IsEmpty() && Order(m_customKey, m_generalKey) != behind) {
            if (!Advance(false, forward, entry) || m_customKey.IsEmpty()) {
                failed = true;
                break;
            }
        }
    } else if (m_current == CurrentCustom) {
        failed = !Advance(false, forward, entry) || m_customKey.IsEmpty();
    }
    // If the customisation dictionary has run out, the search goes back to the key where it began,
    // or to "a" if there was none. FindExact still runs then, but failed makes the result false.
    const CStringDyn probe =
        !m_customKey.IsEmpty() ? m_customKey : (start.IsEmpty() ? CStringDyn("a") : start);
    const bool found = FindExact(entry, probe);
    // Finding the key is not enough: the customised record must also be the current one.
    return !failed && found && m_current == CurrentCustom && ReadCurrent(entry);
}

bool CCombinedFilter::NextMatch(CLexEntryHandle& entry) {
    return Match(entry, true);
}

bool CCombinedFilter::PreviousMatch(CLexEntryHandle& entry) {
    return Match(entry, false);
}

// Gives 0 for a general entry, 1 for one that is customised only, and 2 when both members hold the
// key. The last two differ by the order stored in Compare, so the answer belongs to the latest
// move.
int32_t CCombinedFilter::EntryOrigin() {
    if (m_current == CurrentGeneral) return 0;
    return m_generalCustom == CompareEqual ? 2 : 1;
}
