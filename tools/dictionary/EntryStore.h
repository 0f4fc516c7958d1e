#pragma once
// The dictionary operations of the entry editor on a translator handle's
// session: whether a dictionary holds a root word, reading its record set
// (plainly or under the record lock that keeps other processes from
// editing it), writing, deleting and unlocking it. Each takes the session's
// error afterwards; `status` receives it where the caller needs it.

#include <cstdint>

#include "app/XlatorHandle.h"
#include "core/EntryRecord.h"
#include "core/StringDyn.h"

bool HasRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word);
CEntryRecordSet ReadRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word,
                             int32_t* status = nullptr);
CEntryRecordSet LockRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word,
                             int32_t* status = nullptr);
[[nodiscard]] int32_t WriteRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word,
                                    const CEntryRecordSet& set);
[[nodiscard]] int32_t DeleteRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word);
[[nodiscard]] int32_t UnlockRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word);
