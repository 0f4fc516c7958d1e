/*
 * Carries readings between the dictionary model and the flat records the editor works on.
 * MakeEditorRecord and MakeReadingFromRecord mirror each other, so a field added to one needs its
 * line in the other. AppendEditorRecords applies the first of them to the readings of an entry
 * that match a word, while RootSortsBefore supplies the byte order for placing a record.
 */
#include "storage/EditorRecord.h"

#include <algorithm>
#include <cstring>

#include "model/DictWord.h"
#include "model/LexEntryHandle.h"

bool MakeEditorRecord(const CDictWordHandle& reading, CEntryRecord& record) {
    CEntryRecordBody* body = record.Edit();
    if (!body) return false;
    body->root = reading.Root();
    body->byte1 = reading.PofS();
    body->byte2 = reading.FormCode();
    body->attrs = reading.Attributes();
    body->inflection = reading.InflectionText();
    body->extra = reading.ExtraText();
    body->note = reading.DictNote();
    body->marker = reading.CodeA();
    body->fileText = reading.FileText();
    body->value = reading.FileValue();
    return true;
}

CEntryHandle MakeReadingFromRecord(const CEntryRecord& record) {
    const CEntryRecordBody* fields = record.Body();
    // Stands in for a missing body so that f can be read in either case; byte1 and byte2 take
    // their fallbacks in the call below.
    static const CEntryRecordBody kNoFields;
    const CEntryRecordBody& f = fields ? *fields : kNoFields;
    CEntryHandle reading(f.root, fields ? f.byte1 : 0, fields ? f.byte2 : 255, NoFormsMask(),
                         CFeatureSet(), f.inflection, f.extra, f.note);
    if (!reading.Body()) return reading;
    reading.AttributesRef() = f.attrs;
    reading.SetCodeA(f.marker);
    reading.SetFileValue(f.value);
    reading.SetFileText(f.fileText);
    return reading;
}

bool AppendEditorRecords(const CLexEntryHandle& entry, const CStringDyn& word,
                         CEntryRecordSet& set) {
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        const CDictWordHandle* reading = entry.WordAt(i);
        if (!reading || entry.WordDictFlag(i) != 0 ||
            reading->Root().Compare(word, CompareExact) != CompareEqual)
            continue;
        CEntryRecord record;
        if (!MakeEditorRecord(*reading, record)) {
            // Records added before the failure stay in the set.
            set.status = record.Status();
            return false;
        }
        set.records.Add(record);
    }
    return true;
}

bool RootSortsBefore(const CStringDyn& root, const CStringDyn& word) {
    const std::size_t n = std::min(root.Length(), word.Length());
    const int order = n == 0 ? 0 : std::memcmp(root.Data(), word.Data(), n);
    // When the shared bytes are equal the shorter root comes first: "ab" against "abc" compares 2
    // bytes, gets 0, and 2 < 3 answers true. Equal texts answer false.
    return order < 0 || (order == 0 && root.Length() < word.Length());
}
