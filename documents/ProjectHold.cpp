/*
 * Keeps one open of a project file, so as to own its lock and remember which file it was. Take
 * opens and locks by path and Adopt receives an open that is locked already; both begin with
 * Release, so a hold has one open at most. Succeed moves a lock between two holds. The tests at
 * the end open the path afresh and leave the hold as it is.
 */
#include "documents/ProjectHold.h"

namespace {

// The identity of the regular file at a path; false when there is none.
bool IdentifyPath(const std::string& path, os::FileIdentity& identity) {
    if (!os::IsRegularFile(path)) return false;
    const os::OpenResult opened = os::OpenFile(path, true, false, os::Disposition::kOpenExisting);
    if (!opened.Ok()) return false;
    const bool known = os::IdentifyFile(opened.handle, identity);
    os::CloseFile(opened.handle);
    return known;
}

// Only device and inode count here, so a file whose content changed is still the same file;
// ChangedSince compares the whole identity.
bool SameFile(const os::FileIdentity& a, const os::FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
}

} // namespace

CProjectHold::ETake CProjectHold::Take(const std::string& path) {
    Release();
    if (!os::IsRegularFile(path)) return ETake::kNotOpened;
    const os::OpenResult opened = os::OpenFile(path, true, false, os::Disposition::kOpenExisting);
    if (!opened.Ok()) return ETake::kNotOpened;
    m_handle = opened.handle;
    m_known = os::IdentifyFile(m_handle, m_identity);
    // A failed lock leaves the file open, so Succeed can try again on this handle.
    m_locked = os::TryLockFile(m_handle);
    m_heldElsewhere = !m_locked;
    return m_locked ? ETake::kTaken : ETake::kHeldElsewhere;
}

void CProjectHold::Adopt(os::FileHandle handle) {
    Release();
    m_handle = handle;
    m_locked = handle != os::kNoFile;
    m_known = m_locked && os::IdentifyFile(handle, m_identity);
}

void CProjectHold::Succeed(CProjectHold& before) {
    if (m_handle == os::kNoFile) {
        // No file of its own (a document imported in the project's place):
        // the project's file stays held as it was.
        m_handle = before.m_handle;
        m_locked = before.m_locked;
        m_heldElsewhere = before.m_heldElsewhere;
        m_known = before.m_known;
        m_identity = before.m_identity;
        // Emptied first, or Release would close the handle just passed on.
        before.m_handle = os::kNoFile;
        before.Release();
        return;
    }
    if (before.m_locked && m_known && before.m_known && SameFile(before.m_identity, m_identity)) {
        // The same file: its lock passes on as it is.
        if (m_handle != os::kNoFile) os::CloseFile(m_handle);
        // Only the handle moves: this hold keeps the identity it read itself.
        m_handle = before.m_handle;
        m_locked = true;
        m_heldElsewhere = false;
        before.m_handle = os::kNoFile;
        before.m_locked = false;
        before.Release();
        return;
    }
    // The old lock goes before the try below, which would fail against it if both opens were of
    // one file with an unknown identity.
    before.Release();
    if (m_handle != os::kNoFile && !m_locked) {
        m_locked = os::TryLockFile(m_handle);
        m_heldElsewhere = !m_locked;
    }
}

void CProjectHold::Release() {
    if (m_handle != os::kNoFile) os::CloseFile(m_handle);
    m_handle = os::kNoFile;
    m_locked = false;
    m_heldElsewhere = false;
    m_known = false;
    m_identity = os::FileIdentity();
}

bool CProjectHold::ChangedSince(const std::string& path) const {
    if (!m_known) return false;
    os::FileIdentity now;
    if (!IdentifyPath(path, now)) return false;
    return now != m_identity;
}

bool CProjectHold::HeldByAnother(const std::string& path) const {
    if (!os::IsRegularFile(path)) return false;
    const os::OpenResult opened = os::OpenFile(path, true, false, os::Disposition::kOpenExisting);
    if (!opened.Ok()) return false;
    bool another = false;
    os::FileIdentity identity;
    // A flock lock also shuts out a second open in the same process, so a try on the file locked
    // here would report this hold as another.
    const bool own = m_locked && m_known && os::IdentifyFile(opened.handle, identity) && SameFile(identity, m_identity);
    // A lock taken here for the test goes again when the open is closed.
    if (!own) another = !os::TryLockFile(opened.handle);
    os::CloseFile(opened.handle);
    return another;
}
