/*
 * Appends entries to a journal table under keys made of a folded root and a time stamp. Append
 * builds a key that no record has yet, writes the entry under it and remembers stamp and key for
 * the next call. Begin and End put a lock and an atomic section around several appends, so that
 * they are kept or dropped together. Table codes are moved into m_status as each operation ends.
 */
#include "storage/DictJournal.h"

#include <algorithm>
#include <ctime>

#include "model/LexEntryHandle.h"
#include "storage/Table.h"
#include "storage/TableError.h"

namespace {

// 1 January 2000, 00:00 UTC, in seconds since 1 January 1970.
constexpr uint64_t kEpoch2000 = 946684800;
// The largest stamp that fits the key's ten places.
constexpr uint64_t kMaxStamp = 9999999999ull;

// A clock set before 2000, or a failed time call (-1), gives 0 instead of wrapping round.
uint64_t SystemClock() {
    const auto now = static_cast<int64_t>(std::time(nullptr));
    return now > static_cast<int64_t>(kEpoch2000) ? static_cast<uint64_t>(now) - kEpoch2000 : 0;
}

CDictJournal::TClock& Clock() {
    static CDictJournal::TClock clock = &SystemClock;
    return clock;
}

} // namespace

void CDictJournal::SetClock(TClock clock) {
    Clock() = clock ? clock : &SystemClock;
}

CStringDyn CDictJournal::MakeKey(const CStringDyn& foldedRoot, uint64_t stamp) {
    CStringDyn key = foldedRoot.Mid(0, RootLength);
    // The cap holds the number to ten digits, so the padding count below cannot go negative. A
    // blank sorts before the digits, so stamp 999 comes before 1000.
    std::string digits = std::to_string(std::min(stamp, kMaxStamp));
    digits.insert(0, StampWidth - digits.size(), ' ');
    key.Append(CStringDyn(digits.c_str()));
    return key;
}

CDictJournal::CDictJournal(const CStringDyn& name, int32_t sourceLanguage, int32_t targetLanguage)
    : m_record(sourceLanguage, targetLanguage), m_name(name) {
    m_table = std::make_unique<CTable>(name + ".CJS", name + ".CJD", name + ".CJI", &m_record,
                                       EmptyTableResources());
    m_status = m_table->TakeStatus();
    // Missing files are no error yet; MakeFiles creates them when something is to be written.
    if (m_status == TBL_FILE_NOT_FOUND) m_status = 0;
}

CDictJournal::~CDictJournal() = default;

int16_t CDictJournal::TakeStatus() {
    const int16_t status = m_status;
    m_status = 0;
    return status;
}

bool CDictJournal::MakeFiles() {
    if (m_table->IsOpen() || m_table->Create(m_name + ".CJS", m_name + ".CJD", m_name + ".CJI", 0))
        return true;
    m_status = m_table->TakeStatus();
    return false;
}

bool CDictJournal::Begin() {
    m_status = 0;
    if (m_held || !MakeFiles()) return false;
    if (!m_table->Lock()) {
        m_status = m_table->TakeStatus();
        return false;
    }
    if (!m_table->BeginAtomic()) {
        m_status = m_table->TakeStatus();
        m_table->Unlock();
        // Drops the status of the unlock, so that m_status keeps the reason why the atomic section
        // failed.
        m_table->TakeStatus();
        return false;
    }
    m_held = true;
    return true;
}

void CDictJournal::End(bool keep) {
    if (!m_held) return;
    m_held = false;
    m_table->EndAtomic(keep);
    m_table->Unlock();
    m_status = m_table->TakeStatus();
}

bool CDictJournal::Append(CLexEntryHandle& entry) {
    m_status = 0;
    m_record.SetEntry(entry);
    const CStringDyn root = entry.FoldedRoot();
    if (!MakeFiles()) return false;
    if (!m_table->Lock()) {
        m_status = m_table->TakeStatus();
        return false;
    }
    // A stamp after the last one this journal gave, and one no record has:
    // several appends within one second count on from the clock.
    uint64_t stamp = std::max(Clock()(), m_lastStamp + 1);
    CStringDyn key = MakeKey(root, stamp);
    // With last stamp 500 and the clock still at 500 the search starts at 501, and moves to 502 if
    // 501 is taken.
    for (;;) {
        m_table->Find(key);
        const int16_t status = m_table->TakeStatus();
        if (status == TBL_RECNOTFOUND) break;
        if (status != 0 || stamp >= kMaxStamp) {
            m_table->Unlock();
            m_table->TakeStatus();
            m_status = status != 0 ? status : TBL_KEY_ALREADY_EXISTS;
            return false;
        }
        key = MakeKey(root, ++stamp);
    }
    // The record is stored under the key it carries, so the key is set only after the search has
    // settled it.
    m_record.SetKeyText(key);
    m_table->Write();
    const int16_t status = m_table->TakeStatus();
    m_table->Unlock();
    // An error of the write outranks one of the unlock.
    m_status = status != 0 ? status : m_table->TakeStatus();
    if (m_status != 0) return false;
    // Moves on only after a successful write, so a failed append uses up no stamp.
    m_lastStamp = stamp;
    m_lastKey = key;
    return true;
}
