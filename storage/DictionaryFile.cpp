/*
 * Keeps a dictionary in a table of entries, with an index of word forms and an optional journal
 * beside it. Reads go through MoveAndRead, which positions the table under a read lock, reads the
 * record and decodes it through the codec that the table and the dictionary share. Edits go
 * through Changing, which wraps them in a lock and an atomic step and then brings the cache,
 * abbreviations and change stamp into line. Table position, codec and error slot are shared by
 * every operation and cursor of one object, so an operation in between can move the place from
 * which a later step continues.
 */
#include "storage/DictionaryFile.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"
#include "core/FileSystem.h"
#include "core/TextReader.h"
#include "lang/LanguageTable.h"
#include "model/DictWordHandle.h"
#include "model/FileEntry.h"
#include "storage/DictIndexFileSet.h"
#include "storage/DictJournal.h"
#include "storage/Dictionary700.h"
#include "storage/EditorRecord.h"
#include "storage/EntryRecordFormat.h"
#include "storage/Table.h"
#include "storage/TableError.h"

namespace {

constexpr const char* kVersionText = "Quorvanta Dictionary Ver. CT1.01";
// Part of speech of the placeholder reading of a record stored without words.
constexpr uint8_t kPlaceholderPofS = 17;
// Error of an operation given nothing to work on.
constexpr int16_t kMissingArgument = 3;

bool EndsWithPeriod(const CStringDyn& key) {
    return key.Length() > 0 && key.CharFromEnd(0) == '.';
}

// Exact comparison, so spellings that fold to one key, such as Polish and polish, stay distinct.
bool Same(const CStringDyn& a, const CStringDyn& b) {
    return a.Compare(b, CompareExact) == CompareEqual;
}

// The entry holds only the placeholder a record without words reads as.
bool OnlyPlaceholder(const CLexEntryHandle& entry) {
    return entry.WordCount() == 1 && entry.WordPofS(0, false) == kPlaceholderPofS;
}

} // namespace

CDictionaryFile::CDictionaryFile(int32_t sourceLanguage, int32_t targetLanguage,
                                 const CStringDyn& path, int16_t mode, const CStringDyn& name)
    : CDictionaryBase(sourceLanguage, targetLanguage), m_walk(NewEntry()),
      m_codec(sourceLanguage, targetLanguage), m_name(name) {
    SetEnabled(true);
    SetWritable(true);
    SetShared(LiesInSharedDir(path));
    if (m_walk.IsEmpty()) {
        SetError(kMissingArgument);
        return;
    }
    // Open leaves its error in the dictionary, which the mode reads next.
    (void)Open(path);
    // The mode decides what missing files mean. ModeCustom accepts them, and MakeFiles creates
    // them at the first write. ModeCreate requires them to be missing, so any other outcome of
    // Open, success included, becomes TBL_FILE_ALREADY_EXISTS. Other modes look for the same file
    // name once more in the base folder.
    switch (mode) {
    case ModeCustom:
        if (GetError() == TBL_FILE_NOT_FOUND) SetError(0);
        break;
    case ModeCreate:
        if (GetError() != TBL_FILE_NOT_FOUND) {
            SetError(TBL_FILE_ALREADY_EXISTS);
            return;
        }
        SetError(0);
        (void)CreateFiles(); // its error is the dictionary's
        return;
    default:
        if (GetError() == TBL_FILE_NOT_FOUND) {
            const CStringDyn again = GetBaseDir() + PathFileName(path);
            // The index and the journal can live inside the table's superfile, so they are closed
            // before the table is replaced.
            m_index.reset();
            m_journal.reset();
            m_table.reset();
            (void)Open(again); // the table's state is read below
        }
        break;
    }
    if (!m_table) return;
    m_table->TakeStatus();
    if (!m_table->IsOpen()) return;
    LoadFrequentHeadwords();
    // Remembering the stamp now keeps the first ChangeStamp call from taking the file's present
    // state for a change.
    m_fileStamp = m_table->ChangeStamp();
}

CDictionaryFile::~CDictionaryFile() {
    // The companions live in the table's superfile: they go first.
    m_index.reset();
    m_journal.reset();
    m_table.reset();
}

CFileEntryHandle CDictionaryFile::NewEntry() const {
    return CFileEntryHandle(new (qzfault::kMayFail)
                                CFileEntry(1, SourceLanguage(), TargetLanguage()));
}

CStringDyn CDictionaryFile::Fold(const CStringDyn& word) const {
    return FoldedEntryKey(word, SourceLanguage());
}

// The table receives these resources when it is constructed. The journal starts with an empty
// value, and Open attaches a journal just when the value is "1". The description starts as the
// dictionary's name and is what GetInfo reports as the title.
CTableResourceArray CDictionaryFile::ResourceList() const {
    CTableResourceArray resources;
    resources.Add(TTableResource(ResourceVersion, "version", kVersionText, 1));
    resources.Add(TTableResource(ResourceJournal, "journal", CStringDyn(), 0));
    resources.Add(TTableResource(ResourceAbbreviations, "abbr", CStringDyn(), 0));
    resources.Add(TTableResource(ResourceDescription, "desc", m_name, 0));
    return resources;
}

// The answer true does not mean that the files opened. The outcome is in the error slot and in the
// table's IsOpen, which the constructor and MakeFiles go on to ask. The path comes without an
// extension, since the three table names are formed by adding one.
bool CDictionaryFile::Open(const CStringDyn& path) {
    m_path = path;
    m_table = std::make_unique<CTable>(path + ".CDS", path + ".CDD", path + ".CDI", &m_codec,
                                       ResourceList());
    if (!m_table) {
        SetError(TBL_MEMORY);
        return false;
    }
    // The companions are attached to a table that opened without a status; for missing files
    // m_index and m_journal stay empty.
    if (m_table->IsOpen() && m_table->Status() == 0) {
        MakeIndexSet(false);
        if (m_table->ResourceValue(ResourceJournal) == "1") {
            m_journal = std::make_unique<CDictJournal>(path, SourceLanguage(), TargetLanguage());
            // A journal that cannot be opened is gone without.
            if (m_journal->Status() != 0) m_journal.reset();
        }
        AbbreviationSet().AddList(m_table->ResourceValue(ResourceAbbreviations));
    }
    if (SetError(m_table->TakeStatus()) == 0) SetEntryCount(static_cast<int32_t>(m_table->KeyCount()));
    return true;
}

// A table in a superfile keeps its index inside that same file, which lets one atomic step cover
// both. For the path dir/AB the index is then named dir/AB.CDS!AB. Without a superfile number the
// index set is opened by the plain path.
void CDictionaryFile::MakeIndexSet(bool create) {
    m_index.reset();
    if (m_table->SuperfileNumber() >= 0) {
        m_index = std::make_unique<CDictIndexFileSet>(
            m_table->SuperfileNumber(), m_path + ".CDS!" + PathFileName(m_path), SourceLanguage(),
            create);
    } else {
        m_index = std::make_unique<CDictIndexFileSet>(m_path, SourceLanguage());
    }
    const int16_t status = m_index->TakeStatus();
    // Opening without index files is valid: the index answers nothing.
    if (create) SetError(status);
}

bool CDictionaryFile::TableOpen() const {
    return m_table && m_table->IsOpen();
}

// Called before a write, this brings the dictionary to a state that can take it. An open table is
// kept; a closed one is opened again, since the files may have appeared since the last attempt,
// and they are created when they are still missing.
bool CDictionaryFile::MakeFiles() {
    if (!m_table) {
        SetError(TBL_MEMORY);
        return false;
    }
    if (!m_table->IsOpen()) {
        m_index.reset();
        m_journal.reset();
        m_table.reset();
        if (!Open(m_path)) return false;
        if (!m_table->IsOpen()) {
            // Files that are there and cannot be opened are not replaced.
            if (GetError() != TBL_FILE_NOT_FOUND) return false;
            SetError(0);
            return CreateFiles();
        }
        // The table opened this time, but Open may still have left an error, for instance a status
        // met while reading its resources.
        if (HasError()) return false;
    }
    // A dictionary whose index files are missing gets them with its first
    // change of word forms.
    if (!HasIndex() && !m_table->IsReadOnly()) {
        MakeIndexSet(true);
        if (HasError()) return false;
    }
    return true;
}

bool CDictionaryFile::CreateFiles() {
    if (!m_table->Create(m_path + ".CDS", m_path + ".CDD", m_path + ".CDI", 0)) {
        SetError(m_table->TakeStatus());
        return false;
    }
    MakeIndexSet(true);
    if (!HasError()) return true;
    // A dictionary without its index would be found half-made at the next
    // loading and would refuse the next creation: the creation is taken
    // back whole.
    m_index.reset();
    m_journal.reset();
    m_table->UndoCreate();
    return false;
}

// Fills the cache from a text file beside the dictionary, with the extension frq and one headword
// a line. Without that file the cache stays empty and look-ups read the table.
void CDictionaryFile::LoadFrequentHeadwords() {
    std::unique_ptr<CTextReader> reader =
        OpenTextFileRead(kDirNone, m_path.WithExtension("frq"), 't');
    if (!reader) return;
    for (;;) {
        CStringDyn line;
        reader->ReadLine(line);
        // An empty line ends the loop just at the end of the file, so a last line without a line
        // break is still taken and blank lines in the middle are skipped below.
        if (reader->Error() != 0 || (line.IsEmpty() && reader->IsEof())) break;
        if (line.CharFromEnd(0) == '\t') line.DropRight(1);
        line.TrimLeft(' ');
        line.TrimRight(' ');
        if (line.IsEmpty()) continue;
        const CStringDyn key = Fold(line);
        // Two lines that fold to one key would otherwise store the entry twice.
        if (m_cacheMap.Find(key) != CStringHashMap::kNone) continue;
        if (LookUpExact(key, m_walk)) {
            m_cache.Add(m_walk);
            // The map is given a position after the entry has really been added, so it cannot
            // point past the end of the cache. With three entries stored, the newest is at
            // position 2.
            if (m_cache.GetStatus() == 0)
                m_cacheMap.Insert(key, static_cast<uint16_t>(m_cache.GetCount() - 1));
        }
        // A listed word that the dictionary lacks, or cannot read, must not remain as the
        // dictionary's error.
        TakeError();
    }
}

// Reads the stored entry again after a change and puts it in the old one's place. When the key can
// no longer be read, just the map loses it: the slot in the cache stays, because removing it would
// shift the positions of the entries behind it.
void CDictionaryFile::RefreshCached(const CStringDyn& key) {
    const uint16_t position = m_cacheMap.Find(key);
    if (position == CStringHashMap::kNone) return;
    CFileEntryHandle fresh = NewEntry();
    // ReadStored begins by clearing the error, so the caller's code is put aside here and restored
    // at the end.
    const int16_t saved = TakeError();
    if (ReadStored(key, fresh))
        m_cache.SetAt(position, fresh);
    else
        m_cacheMap.Remove(key);
    SetError(saved);
}

uint32_t CDictionaryFile::ChangeStamp() {
    // The file's own stamp moves with a change by any process: a change
    // made elsewhere counts as one of this dictionary's, and the frequent
    // headwords are read again.
    // A stamp that cannot be read (another process holds the file, or it
    // is damaged) is no change: it is the dictionary's error.
    if (m_table && m_table->IsOpen()) {
        int16_t status = 0;
        const uint64_t stamp = m_table->ChangeStamp(&status);
        if (status != 0) {
            SetError(status);
            return m_changes;
        }
        // An edit through this object stores the new stamp itself, so a difference here comes from
        // elsewhere. If m_changes was 4 and another process wrote, the answer is 5; after an own
        // edit Changing has already counted it. A remembered stamp of 0 means none was known, so
        // the new one is adopted without counting.
        if (stamp != m_fileStamp) {
            if (m_fileStamp != 0) {
                ++m_changes;
                m_cache.RemoveAll();
                m_cacheMap.Reset();
                LoadFrequentHeadwords();
            }
            m_fileStamp = stamp;
        }
    }
    return m_changes;
}

int16_t CDictionaryFile::CheckFile() {
    return TableOpen() ? m_table->CheckFile() : TBL_FILE_NOT_FOUND;
}

// Asks the table directly, so the flag kept by the base does not decide. Without a table object
// the answer is false.
bool CDictionaryFile::IsWritable() {
    return m_table && !m_table->IsReadOnly();
}

// Separates a miss from a failure. Both give false, but the two quiet codes leave the error slot
// alone, so a caller can tell them apart with HasError. Taking the status also leaves the table
// without one for the next operation.
bool CDictionaryFile::TakeReadStatus(int16_t quietA, int16_t quietB) {
    const int16_t status = m_table->TakeStatus();
    if (status != 0 && status != quietA && status != quietB) SetError(status);
    return status == 0;
}

// Decodes the record that the shared codec holds, so a table read has to come first and nothing
// may use the codec in between.
bool CDictionaryFile::ReadCurrentEntry(CLexEntryHandle& entry) {
    entry.Reset();
    m_codec.GetEntry(entry);
    return entry.Status() == 0;
}

// A record that decodes to no words answers false without an error; EditRecords relies on this to
// go on with an empty entry.
bool CDictionaryFile::DecodeFound(CLexEntryHandle& entry) {
    if (ReadCurrentEntry(entry) && entry.WordCount() > 0) return true;
    if (entry.Status() != 0) SetError(entry.Status());
    return false;
}

// The cache is keyed by folded keys, so the key must arrive folded; an unfolded one misses both
// the cache and the table. No comparison of roots is needed afterwards, because Find looks for
// exactly this key.
bool CDictionaryFile::LookUpExact(const CStringDyn& key, CLexEntryHandle& entry) {
    SetError(0);
    const uint16_t position = m_cacheMap.Find(key);
    if (position != CStringHashMap::kNone) {
        entry = m_cache.GetAt(position);
        for (uint8_t i = 0; i < entry.WordCount(); ++i)
            if (const CDictWordHandle* reading = entry.WordAt(i)) {
                // The copied handle shares the reading's body, so emptying the list through it
                // empties the list of the reading in the answer. Cached answers thus start without
                // items that an earlier user left in a shared body.
                CDictWordHandle shared = *reading;
                shared.DictAttrListRef().RemoveAll();
            }
        return true;
    }
    return ReadStored(key, entry);
}

// The common path of the entry reads. The move leaves its outcome in the table's status, and the
// record is read just when that is 0. Holding the read lock over both steps keeps the record from
// changing between them. Running into endCode gives false with no error.
template <class Move>
bool CDictionaryFile::MoveAndRead(CLexEntryHandle& entry, Move move, int16_t endCode, bool locked) {
    SetError(0);
    if (!TableOpen()) return false;
    if (!m_table->LockForReading()) {
        SetError(m_table->TakeStatus());
        return false;
    }
    move();
    if (m_table->Status() == 0) {
        if (locked)
            m_table->ReadCurrentLocked();
        else
            m_table->ReadCurrent();
    }
    // Unlocking sets a status of its own. The outcome of the read is therefore saved before it,
    // the unlock's status is dropped, and the saved one is put back for TakeReadStatus to judge.
    const int16_t status = m_table->TakeStatus();
    m_table->Unlock();
    m_table->TakeStatus();
    m_table->SetStatus(status);
    if (!TakeReadStatus(endCode, endCode)) return false;
    return DecodeFound(entry);
}

// Goes past the cache to the file, which RefreshCached and the journal need in order to see what
// is really stored.
bool CDictionaryFile::ReadStored(const CStringDyn& key, CLexEntryHandle& entry) {
    return MoveAndRead(entry, [&] { m_table->Find(key); }, TBL_RECNOTFOUND, false);
}

// The entry is cleared first, so a seek that fails does not leave an earlier entry behind. The
// entry read may belong to another key than the word; callers that care compare CurrentKey.
bool CDictionaryFile::SeekEntry(const CStringDyn& word, CLexEntryHandle& entry) {
    entry.Clear();
    return MoveAndRead(entry, [&] { m_table->Seek(word); }, TBL_ENDOFTABLE, false);
}

// Continues from the table's present position rather than from the entry passed in. A Find or Seek
// by any user of this dictionary object changes where the step starts.
bool CDictionaryFile::NextEntry(CLexEntryHandle& entry) {
    return MoveAndRead(entry, [&] { m_table->Next(); }, TBL_ENDOFTABLE, false);
}

bool CDictionaryFile::PreviousEntry(CLexEntryHandle& entry) {
    return MoveAndRead(entry, [&] { m_table->Previous(); }, TBL_STARTOFTABLE, false);
}

// The key is copied out before the read, since decoding resets the entry. The entry must therefore
// already hold a word that gives the key. After success the record stays locked until ReleaseEntry
// or an edit.
bool CDictionaryFile::ReadEntryLocked(CLexEntryHandle& entry) {
    const CStringDyn key = entry.FoldedRoot();
    return MoveAndRead(entry, [&] { m_table->Find(key); }, TBL_RECNOTFOUND, true);
}

void CDictionaryFile::ReleaseEntry() {
    if (!TableOpen()) return;
    m_table->ReleaseRecord();
    SetError(m_table->TakeStatus());
}

bool CDictionaryFile::LookUp(const CStringDyn& word, CLexEntryHandle& entry) {
    return SeekEntry(word, entry);
}

// Every key that begins the text lies at or before the greatest key K not
// above it, and is no longer than the part K shares with the text: a
// longer one would lie between K and the text. So each round seeks again
// with that shared part, until a key begins the text or nothing is shared.
// A short headword past longer neighbours (NE past NEBULA in NEW YORK) is
// found this way.
bool CDictionaryFile::LookUpLongest(const CStringDyn& text, uint8_t& length,
                                    CLexEntryHandle& entry) {
    CStringDyn sought = text;
    while (!sought.IsEmpty()) {
        if (!SeekEntry(sought, entry)) return false;
        const CStringDyn candidate = m_table->CurrentKey();
        uint16_t at = 0;
        if (!candidate.IsEmpty() && text.Find(candidate, at, CompareExact) && at == 0) {
            length = static_cast<uint8_t>(candidate.Length());
            // The length is set even when the entry turns out to hold no words, so it means
            // something just when the answer is true.
            return entry.WordCount() > 0;
        }
        // A candidate above the sought text means no key lies at or below it.
        if (candidate.Compare(sought, CompareExact) == CompareLast) break;
        const uint16_t shared = SharedPrefixLength(candidate, sought);
        // The shared part has to be shorter than what was sought, or the loop would seek the same
        // text again without end.
        if (shared >= sought.Length()) break;
        // For the text NEW YORK and the keys NE and NEBULA, the first seek lands on NEBULA, which
        // shares two characters. The second seeks NE, finds it at the start of the text and
        // answers length 2. With nothing shared the sought text becomes empty and the loop ends.
        sought = sought.Mid(0, shared);
    }
    entry.Clear();
    return false;
}

// Looks in the table alone, without reading the record or asking the cache. A hit leaves the table
// positioned at the key, which ReleaseHeadword needs for the release that follows.
bool CDictionaryFile::Contains(const CStringDyn& key) {
    SetError(0);
    if (!TableOpen()) return false;
    m_table->Find(key);
    return TakeReadStatus(TBL_RECNOTFOUND, TBL_RECNOTFOUND);
}

bool CDictionaryFile::StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) {
    SetError(0);
    if (!TableOpen()) return false;
    CStringDyn start = entry.KeyText();
    if (start.IsEmpty()) start = entry.WordRoot(0);
    const CStringDyn folded = Fold(start);
    if (!SeekEntry(folded, entry)) return false;
    // The seek may already land on the wanted side. With keys CAR and DOG and the start CAT it
    // lands on CAR: stepping back, CAR is the answer itself; stepping forward, one more move
    // reaches DOG. A start that is stored compares equal and is stepped away from in both
    // directions.
    const int order = m_table->CurrentKey().Compare(folded, CompareExact);
    const bool beyond = direction > 0 ? order == CompareLast : order == CompareFirst;
    const auto move = [&] { return direction > 0 ? NextEntry(entry) : PreviousEntry(entry); };
    if (!beyond && !move()) return false;
    while (pofs != 0 && entry.WordPofS(0, true) != pofs)
        if (!move()) return false;
    // The new key text becomes the starting point when the caller steps again with the same entry.
    entry.SetKeyText(entry.WordRoot(0));
    return true;
}

bool CDictionaryFile::QueryIndex(const CStringDyn& key, CTaggedTextArray& items) {
    SetError(0);
    if (!m_index) return false;
    CStringDyn found;
    const bool hit = m_index->Lookup(key, found, items);
    SetError(m_index->TakeStatus());
    return hit;
}

bool CDictionaryFile::HasIndex() {
    return m_index && m_index->Table() && m_index->Table()->IsOpen();
}

// The end of the index gives false without an error; any other status of the index becomes the
// dictionary's error.
bool CDictionaryFile::NextIndexKey(const CStringDyn& key, CStringDyn& outKey) {
    SetError(0);
    if (!m_index) return false;
    const bool found = m_index->NextKey(key, outKey);
    const int16_t status = m_index->TakeStatus();
    if (status != TBL_ENDOFTABLE) SetError(status);
    return found;
}

// --- changes -------------------------------------------------------------------------------

void CDictionaryFile::RewriteAbbreviations() {
    // The whole set is written as one text. The callers run inside the atomic step of Changing, so
    // a failed edit takes back this resource along with the entry.
    if (!m_table->WriteResource(
            TTableResource(ResourceAbbreviations, "abbr", AbbreviationSet().ToText(), 0)))
        SetError(m_table->TakeStatus());
}

// Runs one edit as a unit: lock, atomic step, change, end of the step, unlock, then the journal
// and the state in memory. The callers make sure that m_table exists. The edit counts as failed
// when the change answers false, leaves an error, or the table reports a status at the end.
template <class Change> bool CDictionaryFile::Changing(Change change) {
    if (!m_table->Lock()) {
        SetError(m_table->TakeStatus());
        return false;
    }
    // The set is saved as text before the edit, because StoreEntry and RemoveEntry alter it in
    // memory, where the table's atomic step cannot undo it.
    const CStringDyn abbreviations = AbbreviationSet().ToText();
    m_changedKeys.clear();
    bool ok = m_table->BeginAtomic();
    m_journalHeld = false;
    if (!ok) {
        SetError(m_table->TakeStatus());
    } else {
        // The journal's appends are held until the change itself is kept,
        // and dropped when it is not; a journal that cannot be held does not
        // stop the change.
        m_journalHeld = m_journal && m_journal->Begin();
        if (m_journal) m_journal->TakeStatus();
        ok = change() && !HasError();
        m_table->EndAtomic(ok);
    }
    m_table->Unlock();
    if (const int16_t status = m_table->TakeStatus()) {
        // The first error is kept, since it names the cause; a later status from ending the step
        // or unlocking may just follow from it.
        if (!HasError()) SetError(status);
        ok = false;
    }
    if (m_journalHeld) {
        m_journal->End(ok);
        m_journal->TakeStatus();
        m_journalHeld = false;
    }
    if (!ok) {
        // Undone in the files: undone in memory too.
        AbbreviationSet().Clear();
        AbbreviationSet().AddList(abbreviations);
        return false;
    }
    ++m_changes;
    // The cache is refreshed after the edit has been kept, so an entry that was taken back does
    // not get into it.
    for (const CStringDyn& key : m_changedKeys)
        RefreshCached(key);
    // This change is known: the file's stamp after it is the one to compare.
    m_fileStamp = m_table->ChangeStamp();
    m_changedKeys.clear();
    return true;
}

// Writes the whole entry under the folded root of its first word. It has to run inside Changing,
// which holds the lock, collects the changed keys and undoes a failure.
bool CDictionaryFile::StoreEntry(CLexEntryHandle& entry) {
    if (entry.WordCount() == 0) {
        SetError(kMissingArgument);
        return false;
    }
    const CStringDyn key = Fold(entry.WordRoot(0));
    // The stored version must go to the journal before the write replaces it. For a new key
    // ReadStored finds nothing and nothing is appended.
    if (m_journalHeld) {
        CFileEntryHandle previous = NewEntry();
        // The journal is best effort: an entry it cannot record does not
        // stop the edit, and its status is dropped.
        if (ReadStored(key, previous)) (void)m_journal->Append(previous);
        m_journal->TakeStatus();
        TakeError();
    }
    m_codec.SetEntry(entry);
    m_table->Write();
    if (SetError(m_table->TakeStatus()) != 0) return false;
    const CStringDyn written = m_table->CurrentKey();
    m_changedKeys.push_back(written);
    // A headword such as ETC. also belongs to the abbreviation set, so the set and its stored text
    // are updated in the same step.
    if (EndsWithPeriod(written)) {
        AbbreviationSet().Add(written);
        RewriteAbbreviations();
    }
    return !HasError();
}

// Unlike in the look-ups, a missing key is an error here: TBL_RECNOTFOUND goes into the slot and
// the edit fails. The record is read first so that its own key can be checked, its content
// journaled and the deletion applied to it.
bool CDictionaryFile::RemoveEntry(const CStringDyn& key) {
    m_table->Find(key);
    if (m_table->Status() == 0) m_table->ReadCurrent();
    if (SetError(m_table->TakeStatus()) != 0) return false;
    // The index led to a record stored under another key: the two disagree,
    // and deleting would remove the wrong key or none.
    if (!Same(m_codec.KeyText(), key)) {
        SetError(TBL_CORRUPT_FILE);
        return false;
    }
    if (m_journalHeld) {
        CFileEntryHandle previous = NewEntry();
        // Best effort, as in the edit above.
        if (ReadCurrentEntry(previous)) (void)m_journal->Append(previous);
        m_journal->TakeStatus();
    }
    m_table->Delete();
    if (SetError(m_table->TakeStatus()) != 0) return false;
    m_changedKeys.push_back(key);
    if (EndsWithPeriod(key) && AbbreviationSet().Contains(key)) {
        AbbreviationSet().Remove(key);
        RewriteAbbreviations();
    }
    return !HasError();
}

bool CDictionaryFile::WriteEntry(CLexEntryHandle& entry) {
    SetError(0);
    // Checked before MakeFiles, so that an entry without words does not cause files to be created.
    if (entry.WordCount() == 0) {
        SetError(kMissingArgument);
        return false;
    }
    if (!MakeFiles()) return false;
    return Changing([&] { return StoreEntry(entry); });
}

// The key is used as it is given, so the caller must have folded it. No files are created: with a
// closed table the answer is false and the error stays 0.
bool CDictionaryFile::DeleteEntry(const CStringDyn& key) {
    SetError(0);
    if (!TableOpen()) return false;
    return Changing([&] { return RemoveEntry(key); });
}

// Applies the forms key by key, so the index gets one call for each distinct key. The pairs A-x,
// B-y, A-z become a first round for A with x and z and a second for B with y. The caller's list is
// used up on the way; after a failure it holds the groups not yet tried. A null list is nothing to
// do and succeeds.
bool CDictionaryFile::ApplyForms(CTaggedTextPairArray* forms, bool add) {
    if (forms == nullptr) return true;
    while (forms->GetCount() > 0) {
        const CStringDyn key = forms->GetAt(0).first;
        CTaggedTextArray group;
        CTaggedTextPairArray rest;
        for (uint32_t i = 0; i < forms->GetCount(); ++i) {
            const TTaggedTextPair& item = forms->GetAt(i);
            if (Same(item.first, key))
                group.Add(TTaggedText{item.order, item.tag1, item.tag2, item.second});
            else
                rest.Add(item);
        }
        *forms = rest;
        if (!m_index) {
            SetError(TBL_FILE_NOT_FOUND);
            return false;
        }
        if (add)
            m_index->AddForms(key, group);
        else
            m_index->RemoveForms(key, group);
        if (SetError(m_index->TakeStatus()) != 0) return false;
    }
    return true;
}

// Statuses are dropped here because the edit before it has already settled the result, which its
// caller still has to pick up with TakeError.
void CDictionaryFile::ReleaseHeadwordLock(const CStringDyn& folded) {
    if (!TableOpen()) return;
    m_table->Find(folded);
    if (m_table->TakeStatus() == 0) {
        // The record written in place of a locked one carries no lock; the
        // old one's lock went with it.
        m_table->ReleaseRecord();
        m_table->TakeStatus();
    }
}

// The one path of the four record edits. It reads the entry under the folded word, removes or adds
// readings, stores or deletes what is left, and then changes the word forms, all inside Changing.
// The answer is a status, 0 for success, and taking it clears the dictionary's error.
int16_t CDictionaryFile::EditRecords(EEdit edit, const CStringDyn& word,
                                     const CEntryRecordSet* records,
                                     CTaggedTextPairArray* newForms,
                                     CTaggedTextPairArray* oldForms) {
    SetError(0);
    const CStringDyn folded = Fold(word);
    if (edit != EEdit::Delete && records == nullptr) return SetError(kMissingArgument);
    if (edit != EEdit::Delete && !MakeFiles()) return TakeError();
    if (!TableOpen()) return SetError(TBL_RECNOTFOUND);
    // Fetched after MakeFiles, which may have replaced the index set; an earlier pointer could
    // belong to one that is gone.
    CTable* indexTable = HasIndex() ? m_index->Table() : nullptr;
    bool existed = false;
    bool remains = true;

    const auto changeRecords = [&]() -> bool {
        CFileEntryHandle entry = NewEntry();
        m_table->Find(folded);
        if (m_table->Status() == 0) m_table->ReadCurrentLocked();
        const int16_t status = m_table->TakeStatus();
        existed = status == 0;
        // The status is not 0 here, so the comparison yields false while the error is stored. The
        // same short form is used for the failures below.
        if (!existed && status != TBL_RECNOTFOUND) return SetError(status) == 0;
        if (existed && !DecodeFound(entry) && HasError()) return false;
        // The placeholder stands for a record without words. Left in, it would be stored beside
        // the real readings.
        if (OnlyPlaceholder(entry)) entry.Clear();

        if (edit != EEdit::Add) {
            // The readings of exactly this headword go.
            for (uint8_t i = 0; i < entry.WordCount(); ++i)
                if (Same(entry.WordRoot(i), word)) entry.SetWordDictFlag(i, 1);
            entry.Purge();
        }
        if (edit == EEdit::Add) {
            for (uint32_t i = 0; i < records->records.GetCount(); ++i)
                if (!entry.AddWord(MakeReadingFromRecord(records->records.GetAt(i))))
                    return SetError(qzstatus::kNoMemory) == 0;
        } else if (edit != EEdit::Delete) {
            // Records of roots that sort before the word go to the end, the
            // others to the front in their order.
            CFileEntryHandle ordered = NewEntry();
            CFileEntryHandle back = NewEntry();
            for (uint32_t i = 0; i < records->records.GetCount(); ++i) {
                const CEntryRecord& record = records->records.GetAt(i);
                const CDictWordHandle reading = MakeReadingFromRecord(record);
                const bool before = RootSortsBefore(reading.Root(), word);
                // The final order is the records not before the word, the readings kept from the
                // old entry, then the records before the word. Records r1, r2, r3 with just r2
                // sorting before it, and a kept reading e1, give r1, r3, e1, r2.
                if (!(before ? back : ordered).AddWord(reading))
                    return SetError(qzstatus::kNoMemory) == 0;
            }
            for (const CLexEntryHandle* part : {static_cast<CLexEntryHandle*>(&entry),
                                                static_cast<CLexEntryHandle*>(&back)})
                for (uint8_t i = 0; i < part->WordCount(); ++i)
                    if (!ordered.AddWord(*part->WordAt(i)))
                        return SetError(qzstatus::kNoMemory) == 0;
            entry = ordered;
        }

        remains = entry.WordCount() > 0;
        // An entry left without readings is deleted instead of stored. If nothing was stored to
        // begin with, replacing with no records does nothing, while a delete still calls
        // RemoveEntry and so reports TBL_RECNOTFOUND.
        if (remains) {
            if (!StoreEntry(entry)) return false;
        } else if (existed || edit == EEdit::Delete) {
            if (!RemoveEntry(folded)) return false;
        }
        bool forms = true;
        if (edit == EEdit::Add) {
            forms = ApplyForms(newForms, true);
        } else {
            // Old forms go before new ones are added, so a form that is in both lists is still in
            // the index afterwards.
            forms = ApplyForms(oldForms, false);
            if (forms && edit != EEdit::Delete) forms = ApplyForms(newForms, true);
        }
        if (!forms) return false;
        if (edit == EEdit::Replace && remains) {
            // The editor goes on with the headword: its new record stays locked.
            m_table->Find(folded);
            if (m_table->Status() == 0) m_table->ReadCurrentLocked();
            if (SetError(m_table->TakeStatus()) != 0) return false;
        }
        return true;
    };
    // Inside the main table's lock the index table is locked too, and both
    // change in the one step of their superfile.
    const auto change = [&]() -> bool {
        if (indexTable && !indexTable->Lock()) return SetError(indexTable->TakeStatus()) == 0;
        const bool ok = changeRecords();
        if (indexTable) {
            indexTable->Unlock();
            // The index table's unlock status is kept just when no earlier error explains the
            // failure.
            if (const int16_t s = indexTable->TakeStatus(); s != 0 && !HasError()) SetError(s);
        }
        return ok && !HasError();
    };
    // The answer can be ignored because a failure also leaves its code in the error slot, which is
    // returned below.
    Changing(change);
    // Reading the entry for the edit locked its record. Adding to an existing entry, or deleting
    // some of its readings, ends with that lock released; a replaced headword keeps the new lock,
    // and a record deleted whole has none left to release.
    const bool release = (edit == EEdit::Add && existed) || (edit == EEdit::Delete && remains);
    if (release) ReleaseHeadwordLock(folded);
    return TakeError();
}

int16_t CDictionaryFile::AddEntryRecords(int16_t, const CStringDyn& word,
                                         const CEntryRecordSet* records,
                                         CTaggedTextPairArray* forms) {
    return EditRecords(EEdit::Add, word, records, forms, nullptr);
}

int16_t CDictionaryFile::ReplaceEntryRecords(int16_t, const CStringDyn& word,
                                             const CEntryRecordSet* records,
                                             CTaggedTextPairArray* newForms,
                                             CTaggedTextPairArray* oldForms) {
    return EditRecords(EEdit::Replace, word, records, newForms, oldForms);
}

// Differs from ReplaceEntryRecords in one step: the new record is not read back under a lock for
// further editing.
int16_t CDictionaryFile::ChangeEntryRecords(int16_t, const CStringDyn& word,
                                            const CEntryRecordSet* records,
                                            CTaggedTextPairArray* newForms,
                                            CTaggedTextPairArray* oldForms) {
    return EditRecords(EEdit::Change, word, records, newForms, oldForms);
}

int16_t CDictionaryFile::DeleteEntryRecord(int16_t, const CStringDyn& word,
                                           CTaggedTextPairArray* forms) {
    return EditRecords(EEdit::Delete, word, nullptr, nullptr, forms);
}

int16_t CDictionaryFile::ReleaseHeadword(int16_t, const CStringDyn& word) {
    SetError(0);
    if (!TableOpen()) return 0;
    if (!m_table->LockForReading()) return SetError(m_table->TakeStatus());
    // Contains positions the table and ReleaseEntry acts on that position, so the two must stay
    // together under the read lock. A headword that is not stored has nothing to release and is no
    // error.
    if (Contains(Fold(word))) ReleaseEntry();
    m_table->Unlock();
    if (const int16_t status = m_table->TakeStatus(); status != 0 && !HasError()) SetError(status);
    return TakeError();
}

// --- the editor's reading -------------------------------------------------------------------

bool CDictionaryFile::HasHeadword(int16_t, const CStringDyn& word) {
    CFileEntryHandle entry = NewEntry();
    if (!LookUpExact(Fold(word), entry)) return false;
    // The key alone is not enough, since several spellings can share one entry: with just Polish
    // stored, the entry is found for polish but the answer is false.
    for (uint8_t i = 0; i < entry.WordCount(); ++i)
        if (Same(entry.WordRoot(i), word)) return true;
    return false;
}

CEntryRecordSet CDictionaryFile::GetEntryRecords(int16_t, const CStringDyn& word) {
    CEntryRecordSet set(LanguageToWinLangId(SourceLanguage()), LanguageToWinLangId(TargetLanguage()));
    CFileEntryHandle entry = NewEntry();
    // Takes no record lock and may be answered from the cache. A word that is not found gives an
    // empty set, so HasError tells a failure from an absence.
    if (LookUpExact(Fold(word), entry)) (void)AppendEditorRecords(entry, word, set);
    return set;
}

CEntryRecordSet CDictionaryFile::ReadEntryRecords(int16_t, const CStringDyn& word) {
    CEntryRecordSet set(LanguageToWinLangId(SourceLanguage()), LanguageToWinLangId(TargetLanguage()));
    // The entry's one word gives the key: without it the read would look
    // for an empty key.
    CFileEntryHandle entry = NewEntry();
    const CDictWordHandle key = MakeDictWord(word, 0, 0, NoFormsMask(), CFeatureSet(),
                                             CStringDyn(), CStringDyn(), CStringDyn());
    if (!key.Body() || !entry.AddWord(key)) {
        SetError(qzstatus::kNoMemory);
        return set;
    }
    // Reads the file itself and leaves the record locked for the editor, until ReleaseHeadword or
    // an edit ends that.
    if (ReadEntryLocked(entry)) (void)AppendEditorRecords(entry, word, set);
    return set;
}

// Headwords that fold to one key share an entry, so the neighbour is first sought within the
// word's own entry and then in the entry beside it. An empty answer means that there is none or
// that a read failed; the error slot tells which.
CStringDyn CDictionaryFile::NearestHeadword(const CStringDyn& word, bool forward) {
    CFileEntryHandle entry = NewEntry();
    const CStringDyn folded = Fold(word);
    if (LookUpExact(folded, entry)) {
        const CStringDyn inEntry = forward ? CDictionary700::NextHeadwordInEntry(word, entry)
                                           : CDictionary700::PreviousHeadwordInEntry(word, entry);
        if (!inEntry.IsEmpty()) return inEntry;
    }
    // A word that is not stored leaves no error and the search goes on from where it would stand;
    // a failed read ends it.
    if (HasError() || !TableOpen()) return CStringDyn();
    entry.Clear();
    // Find leaves the key in the table's key buffer, so the move reaches
    // the nearest key beside it whether or not the key is stored.
    m_table->Find(folded);
    m_table->TakeStatus();
    if (forward)
        m_table->Next();
    else
        m_table->Previous();
    if (!TakeReadStatus(TBL_ENDOFTABLE, TBL_STARTOFTABLE)) return CStringDyn();
    if (m_table->CurrentKey().IsEmpty()) return CStringDyn();
    m_table->ReadCurrent();
    // No code is quiet here: a key was found, so a record that cannot be read is an error and not
    // the end of the table.
    if (!TakeReadStatus(0, 0) || !ReadCurrentEntry(entry)) return CStringDyn();
    return forward ? CDictionary700::NextHeadwordInEntry(word, entry)
                   : CDictionary700::PreviousHeadwordInEntry(word, entry);
}

CStringDyn CDictionaryFile::NextHeadwordIn(int16_t, const CStringDyn& word) {
    return NearestHeadword(word, true);
}

CStringDyn CDictionaryFile::PreviousHeadwordIn(int16_t, const CStringDyn& word) {
    return NearestHeadword(word, false);
}

CStringDyn CDictionaryFile::NextHeadword(const CStringDyn& word) {
    return NextHeadwordIn(0, word);
}

CStringDyn CDictionaryFile::PreviousHeadword(const CStringDyn& word) {
    return PreviousHeadwordIn(0, word);
}

// --- descriptions and counts ----------------------------------------------------------------

std::unique_ptr<CEntryFilter> CDictionaryFile::CreateFilter() {
    // The cursor keeps a plain pointer to the dictionary, so the dictionary must outlive it.
    return std::make_unique<CDictFileFilter>(this);
}

CWordSet& CDictionaryFile::Abbreviations() {
    return AbbreviationSet();
}

// Counts in the table at each call and does not use the number stored in the base when the files
// were opened.
int32_t CDictionaryFile::EntryCount() {
    return TableOpen() ? static_cast<int32_t>(m_table->KeyCount()) : 0;
}

int32_t CDictionaryFile::ExtraCount() {
    return 0;
}

CStringDyn CDictionaryFile::KeyAtPosition(int16_t position) {
    SetError(0);
    if (!TableOpen()) return CStringDyn();
    CStringDyn key = m_table->KeyNearPosition(position);
    TakeReadStatus(TBL_RECNOTFOUND, TBL_RECNOTFOUND);
    // Removes blanks at the end of the key, so it can be compared with folded keys that carry
    // none.
    key.TrimRight(' ');
    return key;
}

TDictInfo CDictionaryFile::GetInfo() {
    const CStringDyn title = m_table ? m_table->ResourceValue(ResourceDescription) : CStringDyn();
    const bool journaled = m_table && m_table->ResourceValue(ResourceJournal) == "1";
    // The reported name leaves out the first two characters of the file name, so XXABC is reported
    // as ABC.
    return TDictInfo(PathFileName(m_path).Mid(2), title, LanguageToWinLangId(SourceLanguage()),
                     LanguageToWinLangId(TargetLanguage()), IsWritable() ? 1 : 0,
                     journaled ? 1 : 0, IsShared() ? 1 : 0, IsEnabled() ? 1 : 0);
}

bool CDictionaryFile::CollectInfo(CDictInfoArray& infos) {
    infos.Add(GetInfo());
    return true;
}

// --- key browsing over the main table (inMain 1) and the index table (0) --------------------
// Keys are folded as the look-ups fold them (accents stripped, then upper
// case), so that a word with a German sharp s reaches its key.

template <class Probe>
bool CDictionaryFile::ProbeTables(Probe probe, int16_t quiet, CStringDyn (&candidates)[2]) {
    // Slot 0 is the main table and slot 1 the index table. The probe runs on each open one under
    // its read lock, and a table that is closed or has no match leaves its candidate empty. False
    // means a real error, not a miss.
    CTable* tables[] = {TableOpen() ? m_table.get() : nullptr,
                        HasIndex() ? m_index->Table() : nullptr};
    for (int t = 0; t < 2; ++t) {
        CTable* table = tables[t];
        if (!table) continue;
        if (!table->LockForReading()) {
            SetError(table->TakeStatus());
            return false;
        }
        probe(*table);
        // The probe's status is taken before the unlock, whose own status is then dropped, so the
        // test below judges the probe alone.
        const int16_t status = table->TakeStatus();
        table->Unlock();
        table->TakeStatus();
        if (status == 0) {
            candidates[t] = table->CurrentKey();
        } else if (status != quiet && status != TBL_RECNOTFOUND) {
            SetError(status);
            return false;
        }
    }
    return true;
}

// The main table's candidate, or the index table's when `takeIndex`;
// inMain tells which. Empty when that one is.
static CStringDyn Chosen(const CStringDyn (&candidates)[2], bool takeIndex, uint8_t& inMain) {
    const CStringDyn& key = candidates[takeIndex ? 1 : 0];
    // With an empty key inMain keeps its old value, so callers must test the key before they use
    // the flag.
    if (!key.IsEmpty()) inMain = takeIndex ? 0 : 1;
    return key;
}

bool CDictionaryFile::FindKey(const CStringDyn& word, uint8_t& inMain) {
    SetError(0);
    CStringDyn found[2];
    const CStringDyn folded = Fold(word);
    if (!ProbeTables([&](CTable& table) { table.Find(folded); }, TBL_RECNOTFOUND, found))
        return false;
    // The main table wins when both hold the key; the index is taken just when the main table's
    // slot is empty.
    return !Chosen(found, found[0].IsEmpty(), inMain).IsEmpty();
}

CStringDyn CDictionaryFile::SeekKey(const CStringDyn& word, uint8_t& inMain) {
    SetError(0);
    CStringDyn candidates[2];
    const CStringDyn folded = Fold(word);
    if (!ProbeTables([&](CTable& table) { table.Seek(folded); }, TBL_ENDOFTABLE, candidates))
        return CStringDyn();
    const CStringDyn& main = candidates[0];
    const CStringDyn& index = candidates[1];
    bool takeIndex = main.IsEmpty();
    if (!main.IsEmpty() && !index.IsEmpty()) {
        // The index key wins when it lies between the main key and the word.
        const int versusMain = index.Compare(main, CompareExact);
        const int versusWord = index.Compare(folded, CompareExact);
        // For the word CAT, a main key CAR and an index key CASE give CASE, which lies between
        // them; an index key CAB lies farther off and CAR is kept. The second pair of tests does
        // the same for a main key above the word.
        takeIndex = (versusMain == CompareLast && versusWord == CompareFirst) ||
                    (versusMain == CompareFirst && versusWord == CompareLast);
    }
    return Chosen(candidates, takeIndex, inMain);
}

// Shared by NextKey and PreviousKey: both tables step away from the word, which itself need not be
// stored, and the two results are compared.
CStringDyn CDictionaryFile::NearestKey(const CStringDyn& word, uint8_t& inMain, bool forward) {
    SetError(0);
    CStringDyn candidates[2];
    const CStringDyn folded = Fold(word);
    // Find leaves the word in the key buffer; the move goes from there.
    const auto beside = [&](CTable& table) {
        table.Find(folded);
        table.TakeStatus();
        if (forward)
            table.Next();
        else
            table.Previous();
    };
    if (!ProbeTables(beside, forward ? TBL_ENDOFTABLE : TBL_STARTOFTABLE, candidates))
        return CStringDyn();
    // The nearer of the two; the main table's on a tie.
    const CStringDyn& main = candidates[0];
    const CStringDyn& index = candidates[1];
    // Forward from CAT, the main key DOG and the index key COW give COW, the smaller; backward,
    // CAR and CASE give CASE, the greater. With one table empty the other's key is taken.
    const bool takeIndex =
        main.IsEmpty() ||
        (!index.IsEmpty() &&
         index.Compare(main, CompareExact) == (forward ? CompareFirst : CompareLast));
    return Chosen(candidates, takeIndex, inMain);
}

CStringDyn CDictionaryFile::NextKey(const CStringDyn& word, uint8_t& inMain) {
    return NearestKey(word, inMain, true);
}

CStringDyn CDictionaryFile::PreviousKey(const CStringDyn& word, uint8_t& inMain) {
    return NearestKey(word, inMain, false);
}

// --- the cursor -----------------------------------------------------------------------------

CDictFileFilter::CDictFileFilter(CDictionaryFile* dictionary) : m_dictionary(dictionary) {
    // Without a dictionary the cursor is still usable as an object: its status is 1, and Seek, the
    // steps and ReadLocked answer false.
    if (dictionary == nullptr) SetStatus(1);
}

// The cursor has no position of its own and moves the dictionary's table. Two cursors over one
// dictionary therefore disturb each other's steps.
bool CDictFileFilter::Seek(CLexEntryHandle& entry, const CStringDyn& word) {
    return m_dictionary && m_dictionary->SeekEntry(word, entry);
}

bool CDictFileFilter::Next(CLexEntryHandle& entry) {
    return m_dictionary && m_dictionary->NextEntry(entry);
}

bool CDictFileFilter::Previous(CLexEntryHandle& entry) {
    return m_dictionary && m_dictionary->PreviousEntry(entry);
}

// Decodes again what the codec holds from the last read, without going to the file. The answer is
// true even when nothing could be decoded, so the caller has to look at the entry itself.
bool CDictFileFilter::ReadCurrent(CLexEntryHandle& entry) {
    entry.Reset();
    if (m_dictionary) (void)m_dictionary->ReadCurrentEntry(entry);
    return true;
}

bool CDictFileFilter::ReadLocked(CLexEntryHandle& entry) {
    return m_dictionary && m_dictionary->ReadEntryLocked(entry);
}

// Releases the record at which the table stands, so it belongs right after ReadLocked, before
// another move.
void CDictFileFilter::Release() {
    if (m_dictionary) m_dictionary->ReleaseEntry();
}

int32_t CDictFileFilter::EntryOrigin() {
    return 2;
}
