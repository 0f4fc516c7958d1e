// What the dictionary editor's saving and deleting of a root word hands the
// dictionaries besides the records: every inflected form of the new records
// and of the root word's current entry, with the root each belongs to, so
// that the dictionaries' form index follows the change.

#include <new>

#include "analysis/WordAnalyzer.h"
#include "core/AllocFault.h"
#include "core/Status.h"
#include "langmods/Inflector.h"
#include "model/EntryHandle.h"
#include "model/FileEntry.h"
#include "storage/DictionarySet.h"
#include "storage/TableError.h"

namespace {

bool SameForm(const TTaggedTextPair& a, const TTaggedTextPair& b) {
    return a.tag1 == b.tag1 && a.tag2 == b.tag2 && a.first == b.first && a.second == b.second;
}

} // namespace

void CWordAnalyzer::CollectRecordForms(CEntryRecordSet& records, CTaggedTextPairArray& forms) {
    CFileEntryHandle entry(new (qzfault::kMayFail) CFileEntry(1, m_source, m_target));
    for (uint32_t k = 0; k < records.records.GetCount(); ++k) {
        CEntryRecord record = records.records.GetAt(k);
        // A record without form code is stored with form code 0; the
        // caller's set sees the change.
        if (!record.Body() || record.Body()->byte2 == 0xFF) {
            if (CEntryRecordBody* body = record.Edit()) body->byte2 = 0;
            records.records.SetAt(k, record);
        }
        const CEntryRecordBody* body = record.Body();
        CEntryHandle reading(body ? body->root : CStringDyn(), body ? body->byte1 : 0,
                             body ? body->byte2 : 0, NoFormsMask(), CFeatureSet(), record.Text1(),
                             record.Text2(), record.Text3());
        if (reading.IsEmpty()) continue;
        reading.AttributesRef() = record.Attributes();
        reading.SetCodeA(body ? body->marker : '*');
        reading.SetFileText(record.Text4());
        reading.SetFileValue(body ? body->value : 0);
        // A reading left out would leave its forms out of the form index.
        if (!entry.AddWord(reading)) {
            SetStatus(qzstatus::kNoMemory);
            return;
        }
    }
    m_guesser.FillSenseDefaults(entry);
    CollectEntryForms(entry, forms);
}

void CWordAnalyzer::CollectEntryForms(const CLexEntryHandle& entry, CTaggedTextPairArray& forms) {
    CInflector* inflector = InflectorOf();
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        const CDictWordHandle& reading = *entry.WordAt(i);
        const CStringDyn root = reading.Root();
        CTaggedTextArray generated;
        if (inflector)
            inflector->ListEntryForms(root, reading.PofS(), reading.FormCode(),
                                      reading.Attributes(), generated);
        const CStringDyn rootKey = Key(root);
        for (uint32_t g = 0; g < generated.GetCount(); ++g) {
            const TTaggedText& form = generated.GetAt(g);
            TTaggedTextPair record;
            record.order = 0;
            record.tag1 = form.tag1;
            record.tag2 = form.tag2;
            record.first = Key(form.text);
            record.second = rootKey;
            bool present = false;
            for (uint32_t f = 0; f < forms.GetCount() && !present; ++f)
                present = SameForm(forms.GetAt(f), record);
            if (!present) forms.Add(record);
        }
    }
}

int16_t CWordAnalyzer::StoreRecords(int32_t index, const CStringDyn& root,
                                    CEntryRecordSet* records, EStoreKind kind) {
    SetStatus(0);
    CTaggedTextPairArray newForms;
    CTaggedTextPairArray oldForms;
    CLookupEntryHandle current = NewEntry();
    if (records) CollectRecordForms(*records, newForms);
    const size_t leftOutBefore = m_dictionaries ? m_dictionaries->LeftOutWaiting() : 0;
    if (FetchEntry(Key(root), current)) CollectEntryForms(current, oldForms);
    if (const int16_t status = Status()) {
        SetStatus(0);
        return status;
    }
    if (!m_dictionaries) return DICT_NOT_SUPPORTED;
    // A member the look-up had to leave out (busy, damaged, unreadable)
    // may hold the entry being replaced: the edit is refused rather than
    // made over what could not be read.
    if (m_dictionaries->LeftOutWaiting() > leftOutBefore) return m_dictionaries->LastLeftOutStatus();
    const int16_t member = static_cast<int16_t>(index);
    // So may the member written to, left out by an earlier look-up; a full
    // disk leaves what is there readable, and a write may succeed again.
    if (const int16_t fault = m_dictionaries->LeftOutStatus(member); fault != 0 && fault != TBL_DISK_FULL)
        return fault;
    switch (kind) {
    case EStoreKind::Store:
        return m_dictionaries->ReplaceEntryRecords(member, root, records, &newForms, &oldForms);
    case EStoreKind::StoreAlt:
        return m_dictionaries->ChangeEntryRecords(member, root, records, &newForms, &oldForms);
    case EStoreKind::Delete:
    default:
        return m_dictionaries->DeleteEntryRecord(member, root, &oldForms);
    }
}

int16_t CWordAnalyzer::StoreEntry(int32_t index, const CStringDyn& root, CEntryRecordSet& records) {
    return StoreRecords(index, root, &records, EStoreKind::Store);
}

int16_t CWordAnalyzer::StoreEntryAlt(int32_t index, const CStringDyn& root,
                                     CEntryRecordSet& records) {
    return StoreRecords(index, root, &records, EStoreKind::StoreAlt);
}

int16_t CWordAnalyzer::DeleteEntry(int32_t index, const CStringDyn& root) {
    return StoreRecords(index, root, nullptr, EStoreKind::Delete);
}
