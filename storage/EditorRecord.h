#pragma once
// The dictionary editor's record of one reading (CEntryRecord) and the
// reading it stands for: every dictionary that the editor reads or writes
// turns one into the other the same way.

#include "core/EntryRecord.h"
#include "model/DictWordHandle.h"
#include "model/EntryHandle.h"

class CLexEntryHandle;

// The editor record of a reading; false (and the record's status) when
// memory runs out.
bool MakeEditorRecord(const CDictWordHandle& reading, CEntryRecord& record);

// A new dictionary-file reading from an editor record: its root, texts, part
// of speech and form code (0 and 255 for a record without body), attributes,
// code, file text and file value, with no features and no forms. A handle
// without body when memory runs out.
CEntryHandle MakeReadingFromRecord(const CEntryRecord& record);

// Appends to the set the records of the entry's readings whose root is
// exactly the word, skipping readings marked for removal; false (the set's
// status kNoMemory) when memory runs out.
bool AppendEditorRecords(const CLexEntryHandle& entry, const CStringDyn& word,
                         CEntryRecordSet& set);

// Whether a reading's root sorts before the headword in plain byte order,
// which decides where an edit puts the reading's record.
bool RootSortsBefore(const CStringDyn& root, const CStringDyn& word);
