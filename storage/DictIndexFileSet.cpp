/*
 * Looks up, steps through and edits lists of tagged forms stored under a key, over one of two back
 * ends: a table with its index files, or a read-only single file. The constructor fixes which one
 * exists, and the public operations branch on m_file before they touch m_table. Both back ends
 * read into the shared m_record, so results are copied out before the next call overwrites it.
 * Operations clear m_status on entry and leave their outcome there for TakeStatus, so a false
 * result with status 0 means absent, not failed.
 */
#include "storage/DictIndexFileSet.h"

#include <algorithm>

#include "core/FileSystem.h"
#include "storage/Dictionary700File.h"
#include "storage/Table.h"
#include "storage/TableError.h"
#include "lang/LanguageTable.h"

namespace {


CStringDyn Trimmed(const CStringDyn& text) {
    CStringDyn trimmed = text;
    trimmed.TrimLeft(' ');
    trimmed.TrimRight(' ');
    return trimmed;
}

// The order field is left out, so a form matches wherever it ranks in its list.
bool SameForm(const TTaggedText& a, const TTaggedText& b) {
    return a.tag1 == b.tag1 && a.tag2 == b.tag2 &&
           a.text.Compare(b.text, CompareExact) == CompareEqual;
}

} // namespace

CDictIndexFileSet::CDictIndexFileSet(const CStringDyn& name, int32_t language)
    : m_language(language) {
    m_table = std::make_unique<CTable>(name + ".CDS", name + ".CID", name + ".CII", &m_record,
                                       EmptyTableResources());
    // A dictionary without index files is valid.
    m_status = m_table->TakeStatus();
    // Only the not-found status is forgiven; any other opening failure stays for the caller to
    // take.
    if (m_status == TBL_FILE_NOT_FOUND) m_status = 0;
    // A superfile that the table opened itself is its own to close.
}

CDictIndexFileSet::CDictIndexFileSet(int16_t superfileNumber, const CStringDyn& name,
                                     int32_t language, bool createIfMissing)
    : m_language(language) {
    m_table = std::make_unique<CTable>(superfileNumber, name + ".CID", name + ".CII", &m_record,
                                       EmptyTableResources());
    if (!m_table->IsOpen() && createIfMissing) {
        // Drops the failed opening's status, so that what is taken below tells of the creation
        // alone.
        m_table->TakeStatus();
        // Its status is taken below, as the opening's is.
        (void)m_table->CreateFiles(superfileNumber, name + ".CID", name + ".CII", 1);
    }
    // The superfile belongs to the dictionary that opened it.
    m_table->SetSuperfileNumber(-1);
    // Unlike the set opened by name alone, this one keeps a not-found status when creation was not
    // asked for.
    m_status = m_table->TakeStatus();
}

CDictIndexFileSet::CDictIndexFileSet(TSingleFileStore, const CStringDyn& path, int32_t language)
    : m_language(language) {
    m_file = std::make_unique<CDictionary700File>(path, &m_record, EDict700Variant::Index);
    m_status = TableStatusOfReader(m_file->TakeStatus(), EDict700Variant::Index);
    // A file that cannot be opened (missing, a folder, a link that leads
    // nowhere, no permission) is an empty index; one that is there and
    // cannot be read is an error. The dictionary that owns the set says
    // what is wrong with the file.
    if (m_file->Fault() == EDict700Fault::Missing) m_status = 0;
}

CDictIndexFileSet::~CDictIndexFileSet() = default;

int16_t CDictIndexFileSet::TakeStatus() {
    const int16_t status = m_status;
    m_status = 0;
    return status;
}

// Overwrites m_status with the table's status and clears the latter; needs m_table, so it must not
// be reached for a single-file set.
bool CDictIndexFileSet::TakeTableStatus() {
    m_status = m_table->TakeStatus();
    return m_status == 0;
}

// English keys lose one final apostrophe: "dogs'" is sought as "dogs", and a lone "'" becomes
// empty. Lookup applies this, and so do the edits through it, while NextKey searches with the key
// as given.
CStringDyn CDictIndexFileSet::LookupKey(const CStringDyn& key) const {
    if (m_language == LangEnglish && key.Length() > 0 && key.CharFromEnd(0) == '\'')
        return key.Mid(0, static_cast<uint16_t>(key.Length() - 1));
    return key;
}

bool CDictIndexFileSet::Lookup(const CStringDyn& key, CStringDyn& outKey, CTaggedTextArray& items) {
    m_status = 0;
    return m_file ? LookupInFile(LookupKey(key), outKey, items)
                  : LookupInTable(LookupKey(key), outKey, items);
}

bool CDictIndexFileSet::LookupInFile(const CStringDyn& key, CStringDyn& outKey,
                                     CTaggedTextArray& items) {
    if (!m_file->IsOpen()) return false;
    const bool found = m_file->HasKey(key) && m_file->ReadKeyRecord(key);
    m_status = TableStatusOfReader(m_file->TakeStatus(), EDict700Variant::Index);
    // A key that was found but whose record could not be read cleanly also answers false, with the
    // status telling the two apart.
    if (!found || m_status != 0) return false;
    outKey = Trimmed(m_record.KeyText());
    items = m_record.Items();
    return true;
}

bool CDictIndexFileSet::LookupInTable(const CStringDyn& key, CStringDyn& outKey,
                                      CTaggedTextArray& items) {
    // Missing files hold no keys.
    if (!m_table->IsOpen()) return false;
    // A read transaction: a look-up never waits for another process's
    // write, as a write lock would.
    if (!m_table->LockForReading()) return TakeTableStatus();
    m_table->Find(key);
    if (m_table->Status() != 0) {
        // An absent key is no error; a failing search is.
        const int16_t status = m_table->TakeStatus();
        // The search status is already saved, so whatever unlocking reports is discarded and
        // cannot be taken for a failed search.
        m_table->Unlock();
        m_table->TakeStatus();
        if (status != TBL_RECNOTFOUND) m_status = status;
        return false;
    }
    if (!ReadFoundAndUnlock(outKey)) return false;
    items = m_record.Items();
    return true;
}

// Expects the caller to hold the lock and the table to stand on a record; the lock is released on
// success and failure alike.
bool CDictIndexFileSet::ReadFoundAndUnlock(CStringDyn& outKey) {
    m_table->ReadCurrent();
    const int16_t readStatus = m_table->TakeStatus();
    m_table->Unlock();
    // Unlocking may leave a status of its own, so a read error is put back over it. After a clean
    // read, a failed unlock is what gets reported, and outKey stays untouched.
    if (readStatus != 0) m_table->SetStatus(readStatus);
    if (!TakeTableStatus()) return false;
    outKey = Trimmed(m_record.KeyText());
    return true;
}

bool CDictIndexFileSet::NextKey(const CStringDyn& key, CStringDyn& outKey) {
    m_status = 0;
    if (m_file) {
        const CStringDyn next = m_file->KeyAfter(key);
        m_status = TableStatusOfReader(m_file->TakeStatus(), EDict700Variant::Index);
        if (next.IsEmpty()) return false;
        outKey = next;
        return true;
    }
    if (!m_table->IsOpen()) return false;
    if (!m_table->LockForReading()) return TakeTableStatus();
    m_table->Find(key);
    // An absent key is no obstacle here: the search only sets the starting position, so its status
    // is dropped before the step.
    m_table->TakeStatus();
    m_table->Next();
    if (m_table->Status() != 0) {
        const int16_t status = m_table->TakeStatus();
        m_table->Unlock();
        m_status = status;
        return false;
    }
    return ReadFoundAndUnlock(outKey);
}

bool CDictIndexFileSet::AddForms(const CStringDyn& key, const CTaggedTextArray& items) {
    m_status = 0;
    if (items.GetCount() == 0) return true;
    if (m_file) {
        m_status = TBL_WRITE_ERROR; // the single-file index is read-only
        return false;
    }
    uint16_t smallest = items.GetAt(0).order;
    for (uint32_t i = 1; i < items.GetCount(); ++i)
        smallest = std::min(smallest, items.GetAt(i).order);
    // The lock is taken before the look-up and held until after the write, so that no other writer
    // can change the list between reading and replacing it.
    if (!m_table->Lock()) return TakeTableStatus();
    CStringDyn storedKey;
    CTaggedTextArray existing;
    const bool found = Lookup(key, storedKey, existing);
    // Absence lets the edit go on with an empty list; a failed look-up must stop it, or the write
    // would replace forms that could not be read.
    if (!found && m_status != 0) {
        m_table->Unlock();
        m_table->TakeStatus();
        return false;
    }
    const CStringDyn& firstText = items.GetAt(0).text;
    // Without a better place the new forms go to the end.
    uint32_t at = existing.GetCount();
    for (uint32_t i = 0; i < existing.GetCount(); ++i) {
        // A list that already holds the first new text takes the new forms right after that run of
        // equal texts, provided no higher order was met earlier.
        if (existing.GetAt(i).text.Compare(firstText, CompareExact) == CompareEqual) {
            at = i;
            while (at < existing.GetCount() &&
                   existing.GetAt(at).text.Compare(firstText, CompareExact) == CompareEqual)
                ++at;
            break;
        }
        // Otherwise they go in as one block before the first higher order. With existing orders 1,
        // 3, 5 and new ones 4, 6, the smallest is 4, so at becomes 2 and the result is 1, 3, 4, 6,
        // 5.
        if (existing.GetAt(i).order > smallest) {
            at = i;
            break;
        }
    }
    CTaggedTextArray merged;
    for (uint32_t i = 0; i < at; ++i)
        merged.Add(existing.GetAt(i));
    for (uint32_t i = 0; i < items.GetCount(); ++i)
        merged.Add(items.GetAt(i));
    for (uint32_t i = at; i < existing.GetCount(); ++i)
        merged.Add(existing.GetAt(i));
    // The look-up has filled m_record with the old entry, so key and items are both set anew
    // before writing; an existing entry keeps its stored key.
    m_record.SetKeyText(found ? storedKey : key);
    m_record.Items() = merged;
    m_table->Write();
    const int16_t writeStatus = m_table->TakeStatus();
    m_table->Unlock();
    if (writeStatus != 0) m_table->SetStatus(writeStatus);
    return TakeTableStatus();
}

bool CDictIndexFileSet::RemoveForms(const CStringDyn& key, const CTaggedTextArray& items) {
    m_status = 0;
    if (m_file) {
        m_status = TBL_WRITE_ERROR;
        return false;
    }
    if (!m_table->IsOpen()) return true; // nothing is listed
    if (!m_table->Lock()) return TakeTableStatus();
    CStringDyn storedKey;
    CTaggedTextArray existing;
    if (!Lookup(key, storedKey, existing)) {
        // Nothing listed under the key is nothing to remove.
        m_table->Unlock();
        m_table->TakeStatus();
        // The status is still the look-up's: an absent key counts as success, a failed look-up
        // does not.
        return m_status == 0;
    }
    CTaggedTextArray remaining;
    for (uint32_t i = 0; i < existing.GetCount(); ++i) {
        // Each existing form is tested against the whole removal list, so duplicates of a listed
        // form all go, and the survivors keep their order.
        bool removed = false;
        for (uint32_t k = 0; k < items.GetCount() && !removed; ++k)
            removed = SameForm(existing.GetAt(i), items.GetAt(k));
        if (!removed) remaining.Add(existing.GetAt(i));
    }
    m_record.SetKeyText(storedKey);
    m_record.Items() = remaining;
    // Forms with empty text do not keep an entry alive: if only such forms remain, or none, the
    // record is deleted instead of written.
    bool anyText = false;
    for (uint32_t i = 0; i < remaining.GetCount(); ++i)
        anyText = anyText || !remaining.GetAt(i).text.IsEmpty();
    if (anyText)
        m_table->Write();
    else
        m_table->Delete();
    const int16_t status = m_table->TakeStatus();
    m_table->Unlock();
    if (status != 0) m_table->SetStatus(status);
    return TakeTableStatus();
}
