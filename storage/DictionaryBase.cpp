/*
 * Supplies the answers of a dictionary that lacks an operation: false, zero, an empty string or
 * record set, or DICT_NOT_SUPPORTED for record edits. A few methods do real work by calling the
 * virtual ones: LookUpExact runs Contains and then LookUp, KeyOrNeighbour runs FindKey,
 * PreviousKey and NextKey, and RefreshCustom asks CustomDictionary. Overriding one of those
 * therefore changes what the caller above it answers. Errors share one slot, which SetError
 * overwrites and TakeError empties. The cursor part follows the same plan, with FindExact built on
 * Seek.
 */
#include "storage/DictionaryBase.h"

#include "core/FileSystem.h"
#include "model/LexEntryHandle.h"
#include "storage/TableError.h"

CDictionaryBase::CDictionaryBase(int32_t sourceLanguage, int32_t targetLanguage)
    : m_source(sourceLanguage), m_target(targetLanguage), m_abbreviations(sourceLanguage) {}

CDictionaryBase::~CDictionaryBase() = default;

// Hands the code back so that a caller can store and test or return it in one expression. A code
// of 0 clears the slot.
int16_t CDictionaryBase::SetError(int16_t code) {
    m_error = code;
    return code;
}

bool CDictionaryBase::HasError() {
    return m_error != 0;
}

// Reading empties the slot, so a second call answers 0; GetError leaves the code in place.
int16_t CDictionaryBase::TakeError() {
    const int16_t code = m_error;
    m_error = 0;
    return code;
}

int16_t CDictionaryBase::GetError() {
    return m_error;
}

int16_t CDictionaryBase::FileFault(int16_t error) {
    return FileFaultOf(error);
}

bool CDictionaryBase::IsWritable() {
    return m_writable;
}

bool CDictionaryBase::CanCustomize() {
    return true;
}

// LookUp may settle for the nearest entry, hence the test before it and the comparison after it.
// If CAT were sought and CAR read, the answer is false, but the entry still holds what LookUp put
// there.
bool CDictionaryBase::LookUpExact(const CStringDyn& word, CLexEntryHandle& entry) {
    entry.Clear();
    entry.SetKeyText(word);
    if (!Contains(word)) return false;
    if (!LookUp(word, entry)) return false;
    return word.Compare(entry.FoldedRoot(), CompareExact) == CompareEqual;
}

bool CDictionaryBase::QueryIndex(const CStringDyn&, CTaggedTextArray&) {
    return false;
}

bool CDictionaryBase::HasIndex() {
    return false;
}

bool CDictionaryBase::SetOrder(const CIntPairArray&) {
    return true;
}

CDictionaryBase* CDictionaryBase::MainDictionary() {
    return nullptr;
}

CDictionaryBase* CDictionaryBase::CustomDictionary() {
    return nullptr;
}

void CDictionaryBase::RefreshCustom() {
    if (CDictionaryBase* custom = CustomDictionary()) custom->Refresh();
}

void CDictionaryBase::Refresh() {}

bool CDictionaryBase::Reserved1() {
    return false;
}

void CDictionaryBase::Reserved2() {}

bool CDictionaryBase::WriteEntry(CLexEntryHandle&) {
    return false;
}

bool CDictionaryBase::DeleteEntry(const CStringDyn&) {
    return false;
}

bool CDictionaryBase::Reserved3() {
    return false;
}

bool CDictionaryBase::Reserved4() {
    return true;
}

int32_t CDictionaryBase::Reserved5() {
    return 0;
}

std::unique_ptr<CEntryFilter> CDictionaryBase::CreateFilter() {
    return nullptr;
}

// The dictionary's own set is not what callers get here. A class that fills AbbreviationSet() has
// to override this method to make it visible, as CDictionaryFile does.
CWordSet& CDictionaryBase::Abbreviations() {
    return CWordSet::Global();
}

int32_t CDictionaryBase::EntryCount() {
    return m_entryCount;
}

int32_t CDictionaryBase::ExtraCount() {
    return 0;
}

CStringDyn CDictionaryBase::KeyAtPosition(int16_t) {
    return CStringDyn();
}

int16_t CDictionaryBase::DictionaryCount() {
    return 0;
}

// A miss is -1 because 0 is a valid member index.
int16_t CDictionaryBase::FindDictionary(const CStringDyn&) {
    return -1;
}

CStringDyn CDictionaryBase::DictionaryName(int16_t) {
    return CStringDyn();
}

TDictInfo CDictionaryBase::GetInfo() {
    return TDictInfo();
}

bool CDictionaryBase::CollectInfo(CDictInfoArray&) {
    return false;
}

bool CDictionaryBase::HasHeadword(int16_t, const CStringDyn&) {
    return false;
}

CEntryRecordSet CDictionaryBase::GetEntryRecords(int16_t, const CStringDyn&) {
    return CEntryRecordSet();
}

CEntryRecordSet CDictionaryBase::ReadEntryRecords(int16_t, const CStringDyn&) {
    return CEntryRecordSet();
}

int16_t CDictionaryBase::AddEntryRecords(int16_t, const CStringDyn&, const CEntryRecordSet*,
                                         CTaggedTextPairArray*) {
    return DICT_NOT_SUPPORTED;
}

int16_t CDictionaryBase::ReplaceEntryRecords(int16_t, const CStringDyn&, const CEntryRecordSet*,
                                             CTaggedTextPairArray*, CTaggedTextPairArray*) {
    return DICT_NOT_SUPPORTED;
}

int16_t CDictionaryBase::ChangeEntryRecords(int16_t, const CStringDyn&, const CEntryRecordSet*,
                                            CTaggedTextPairArray*, CTaggedTextPairArray*) {
    return DICT_NOT_SUPPORTED;
}

int16_t CDictionaryBase::DeleteEntryRecord(int16_t, const CStringDyn&, CTaggedTextPairArray*) {
    return DICT_NOT_SUPPORTED;
}

// Without a lock there is nothing to release.
int16_t CDictionaryBase::ReleaseHeadword(int16_t, const CStringDyn&) {
    return 0;
}

CStringDyn CDictionaryBase::NextHeadwordIn(int16_t, const CStringDyn&) {
    return CStringDyn();
}

CStringDyn CDictionaryBase::PreviousHeadwordIn(int16_t, const CStringDyn&) {
    return CStringDyn();
}

CStringDyn CDictionaryBase::NextHeadword(const CStringDyn&) {
    return CStringDyn();
}

CStringDyn CDictionaryBase::PreviousHeadword(const CStringDyn&) {
    return CStringDyn();
}

bool CDictionaryBase::FindKey(const CStringDyn&, uint8_t&) {
    return false;
}

CStringDyn CDictionaryBase::SeekKey(const CStringDyn&, uint8_t&) {
    return CStringDyn();
}

CStringDyn CDictionaryBase::NextKey(const CStringDyn&, uint8_t&) {
    return CStringDyn();
}

CStringDyn CDictionaryBase::PreviousKey(const CStringDyn&, uint8_t&) {
    return CStringDyn();
}

// With keys CAR and DOG, the word CAT gets CAR from PreviousKey, while ANT has no key before it
// and gets CAR from NextKey. The result is empty when neither side has a key. The flag inMain is
// left to whichever key operation answers.
CStringDyn CDictionaryBase::KeyOrNeighbour(const CStringDyn& word, const CStringDyn& own,
                                           uint8_t& inMain) {
    if (FindKey(word, inMain)) return own;
    CStringDyn key = PreviousKey(word, inMain);
    if (key.IsEmpty()) key = NextKey(word, inMain);
    return key;
}

uint32_t CDictionaryBase::ChangeStamp() {
    return 0;
}

int CDictionaryBase::TagReadings(CLexEntryHandle& entry, int16_t index) {
    const uint8_t count = entry.WordCount();
    for (uint8_t i = 0; i < count; ++i) {
        // A copy shares the reading's body, and the value is set in the body.
        if (const CDictWordHandle* reading = entry.WordAt(i)) {
            CDictWordHandle word = *reading;
            word.SetShortValue(index);
        }
    }
    // A position without a reading is passed over above but still counted here.
    return count;
}

// The folder is compared with its trailing separator, so the shared folder must be given with one
// to match. A file in a subfolder of it does not count.
bool CDictionaryBase::LiesInSharedDir(const CStringDyn& path) {
    const CStringDyn shared = GetSharedDir();
    return !shared.IsEmpty() && !(shared == GetLocalDir()) &&
           WithTrailingSeparator(PathDirName(path)) == shared;
}

CEntryFilter::~CEntryFilter() = default;

// Seek may stop at a lower key, so the root is compared exactly. The entry is cleared on a
// mismatch to keep a neighbour from being taken for the word.
bool CEntryFilter::FindExact(CLexEntryHandle& entry, const CStringDyn& word) {
    if (Seek(entry, word) && entry.FoldedRoot().Compare(word, CompareExact) == CompareEqual)
        return true;
    entry.Clear();
    return false;
}

bool CEntryFilter::NextMatch(CLexEntryHandle& entry) {
    return Next(entry);
}

bool CEntryFilter::PreviousMatch(CLexEntryHandle& entry) {
    return Previous(entry);
}

// The base neither reads nor locks and leaves the entry as it is. A cursor whose records can be
// locked has to override this together with Release.
bool CEntryFilter::ReadLocked(CLexEntryHandle&) {
    return true;
}

void CEntryFilter::Release() {}

int32_t CEntryFilter::EntryOrigin() {
    return 0;
}
