/*
 * Wraps the engine's root word operations (look up, read, lock, write, delete, unlock) for one
 * dictionary of a handle's session. Each converts the word to the engine's string type, makes the
 * call and then takes the session's error, so that a failure is not reported again by a later
 * operation. With an empty handle the engine is not called.
 */
#include "tools/dictionary/EntryStore.h"

#include "core/Str16.h"
#include "engine/EngineApi.h"

namespace {

// The session's error, taken (cleared) from the engine.
int32_t TakeError(const CXlatorHandle& handle) { return handle.Engine()->TakeError(handle.SessionId()); }

// Runs a status-answering operation and gives the first of its answer and
// the session's error that is not 0.
template <typename Op> int32_t StatusOf(const CXlatorHandle& handle, Op&& op) {
    // -1 stands for "no session" here, so callers see a failure and not the 0 of success.
    if (handle.IsEmpty()) return -1;
    const int32_t answer = op(*handle.Engine(), handle.SessionId());
    // Taken even when the answer already tells of a failure, to leave the session clear. Answer 5
    // with error 3 gives 5, answer 0 with error 3 gives 3, and 0 with 0 gives 0.
    const int32_t error = TakeError(handle);
    return answer != 0 ? answer : error;
}

} // namespace

bool HasRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word) {
    if (handle.IsEmpty()) return false;
    const bool has = handle.Engine()->HasEntry(handle.SessionId(), index, Str16FromStrDyn(word)) != 0;
    // A failed look-up reads as "not there"; its error is not left for the next call.
    (void)TakeError(handle);
    return has;
}

CEntryRecordSet ReadRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word,
                             int32_t* status) {
    if (handle.IsEmpty()) return CEntryRecordSet();
    CEntryRecordSet set = handle.Engine()->GetEntry(handle.SessionId(), index, Str16FromStrDyn(word));
    // The error is taken even when the caller passes no status pointer.
    const int32_t error = TakeError(handle);
    if (status != nullptr) *status = error;
    return set;
}

CEntryRecordSet LockRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word,
                             int32_t* status) {
    if (handle.IsEmpty()) {
        if (status != nullptr) *status = -1;
        return CEntryRecordSet();
    }
    // Differs from ReadRootWord in asking for the entry for editing; UnlockRootWord releases it by
    // the same index and word.
    CEntryRecordSet set = handle.Engine()->GetEntryForEdit(handle.SessionId(), index, Str16FromStrDyn(word));
    const int32_t error = TakeError(handle);
    if (status != nullptr) *status = error;
    return set;
}

int32_t WriteRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word,
                      const CEntryRecordSet& set) {
    // Capturing by reference is sound because StatusOf runs the lambda before it returns.
    return StatusOf(handle, [&](CEngineApi3& e, int32_t s) {
        return e.WriteEntry(s, index, Str16FromStrDyn(word), set);
    });
}

int32_t DeleteRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word) {
    return StatusOf(handle, [&](CEngineApi3& e, int32_t s) {
        return e.DeleteEntry(s, index, Str16FromStrDyn(word));
    });
}

int32_t UnlockRootWord(const CXlatorHandle& handle, int32_t index, const CStringDyn& word) {
    return StatusOf(handle, [&](CEngineApi3& e, int32_t s) {
        return e.ReleaseEntry(s, index, Str16FromStrDyn(word));
    });
}
