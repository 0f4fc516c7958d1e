#pragma once
// A project's hold on its project file while a window has it open: the
// file's lock, which tells another copy of the program that the project is
// open here, and the file's identity as it was last read or written, which
// tells a save that another program changed or replaced the file since.
//
// The lock is the exclusive lock of an open of the file (flock): it goes
// when the hold lets go and when the process ends, however it ends, so a
// killed program never leaves a project locked. A save writes a new file and
// renames it over the project; the lock of that new file, taken when it was
// created, becomes the project's, so the project is never unlocked between
// the two.

#include <string>

#include "platform/os/File.h"

class CProjectHold {
public:
    CProjectHold() = default;
    CProjectHold(const CProjectHold&) = delete;
    CProjectHold& operator=(const CProjectHold&) = delete;
    ~CProjectHold() { Release(); }

    enum class ETake {
        kTaken,         // the lock is this hold's
        kHeldElsewhere, // another open of the file holds it (another copy of the program)
        kNotOpened,     // the file could not be opened: nothing is known of it
    };
    // Opens the file at the disk path and takes its lock; lets go of what
    // the hold had before. Its identity is kept whenever it opened.
    ETake Take(const std::string& path);
    // Takes over an open of a file that is locked already (a save's new
    // file, now the project); lets go of what the hold had before.
    void Adopt(os::FileHandle handle);
    // Takes the lock over from the hold of the document this one replaces
    // (a project read again from its file): the same file's lock passes
    // here, and for another file (the project was replaced on disk) the
    // old lock goes and this hold tries for its own. A hold of no file (a
    // document imported in the project's place) takes the other whole.
    void Succeed(CProjectHold& before);
    void Release();

    // Whether this hold has the file's lock.
    bool Locked() const { return m_locked; }
    // Whether the file was open elsewhere when the hold was taken.
    bool HeldElsewhere() const { return m_heldElsewhere; }
    // Whether the file at the path is no longer the one last read or
    // written: another file put in its place, or the same file changed
    // since. False when nothing is known (no file was held) or the path
    // names no file.
    bool ChangedSince(const std::string& path) const;
    // Whether another open of the file at the path holds its lock: false
    // for the file this hold locks itself, and for a path of no file.
    bool HeldByAnother(const std::string& path) const;

private:
    os::FileHandle m_handle = os::kNoFile;
    bool m_locked = false;
    bool m_heldElsewhere = false;
    bool m_known = false;
    os::FileIdentity m_identity;
};
