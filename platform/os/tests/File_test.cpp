/*
 * Runs the file functions against real files: opening, reading and writing, identity, locks,
 * permissions and removal. Each test works in a ScratchDir of its own, which deletes the folder
 * when the test returns. Handles are plain descriptors, which is why they can go straight to
 * fstat, and the tests close them themselves.
 */
#include "platform/os/File.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

using qztest::ScratchDir;

TEST(FileTest, WritesReadsSeeksAndMeasures) {
    ScratchDir dir;
    os::OpenResult w = os::OpenFile(dir / "f.bin", true, true, os::Disposition::kCreateAlways);
    ASSERT_TRUE(w.Ok());
    ASSERT_TRUE(os::WriteFile(w.handle, "hello world", 11));
    EXPECT_EQ(os::FileSize(w.handle), 11);
    EXPECT_EQ(os::TellFile(w.handle), 11);
    ASSERT_TRUE(os::SeekFile(w.handle, 6));
    char buf[16] = {};
    // From offset 6 of 11 bytes only 5 are left, so asking for 16 gives a short count and no
    // failure. The next read gives 0, which is how the end of the file shows.
    EXPECT_EQ(os::ReadFile(w.handle, buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_EQ(os::ReadFile(w.handle, buf, sizeof buf), 0); // at the end
    EXPECT_FALSE(os::SeekFile(w.handle, -1));
    EXPECT_TRUE(os::CloseFile(w.handle));

    // Create again empties the file; a read-only open cannot write.
    os::OpenResult t = os::OpenFile(dir / "F.BIN", true, true, os::Disposition::kCreateAlways);
    ASSERT_TRUE(t.Ok());
    EXPECT_EQ(os::FileSize(t.handle), 0);
    os::CloseFile(t.handle);
    os::OpenResult r = os::OpenFile(dir / "f.bin", true, false, os::Disposition::kOpenExisting);
    ASSERT_TRUE(r.Ok());
    EXPECT_FALSE(os::WriteFile(r.handle, "x", 1));
    os::CloseFile(r.handle);
}

// The identity tells two handles on one file apart from another file, and
// from the same file once its size or modification time changed.
TEST(FileTest, IdentityFollowsTheFileAndItsChanges) {
    ScratchDir dir;
    const std::string a = dir.Write("a.bin", "abc");
    dir.Write("b.bin", "abc");
    // Opens and closes the file on each call, so the identities compared below come from separate
    // handles. When the open fails, the && keeps IdentifyFile from being called at all.
    const auto identify = [](const std::string& name) {
        os::OpenResult r = os::OpenFile(name, true, false, os::Disposition::kOpenExisting);
        os::FileIdentity identity;
        EXPECT_TRUE(r.Ok() && os::IdentifyFile(r.handle, identity)) << name;
        os::CloseFile(r.handle);
        return identity;
    };
    const os::FileIdentity first = identify(a);
    EXPECT_EQ(first.size, 3);
    EXPECT_EQ(identify(a), first);
    // Both files hold the same three bytes, so equal size and contents must not be enough to make
    // two identities equal.
    EXPECT_NE(identify(dir / "b.bin"), first);

    // Writing again truncates the file in place: the inode stays and the size goes from 3 to 4, so
    // the inode alone would miss the change.
    dir.Write("a.bin", "abcd");
    const os::FileIdentity longer = identify(a);
    EXPECT_EQ(longer.inode, first.inode);
    EXPECT_NE(longer, first);
    // The same size, another modification time.
    std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) - std::chrono::hours(1));
    // The time was moved by a whole hour, so the difference does not depend on how finely the file
    // system stores times.
    const os::FileIdentity older = identify(a);
    EXPECT_EQ(older.size, longer.size);
    EXPECT_NE(older, longer);

    os::FileIdentity none;
    EXPECT_FALSE(os::IdentifyFile(os::kNoFile, none));
}

TEST(FileTest, OpenFailuresAreTold) {
    ScratchDir dir;
    dir.Write("sub/x", "");
    struct Case {
        std::string name;
        // The errno value expected. A plain read-only open of a folder succeeds on Linux, so
        // EISDIR for "sub" has to come from a check that OpenFile makes.
        int error;
    } cases[] = {
        {dir / "missing.bin", ENOENT},
        {dir / "sub", EISDIR},
        {"", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        os::OpenResult r = os::OpenFile(c.name, true, false, os::Disposition::kOpenExisting);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.error, c.error);
        EXPECT_FALSE(r.TooManyFiles());
    }
}

TEST(FileTest, RunningOutOfHandlesIsToldApart) {
    ScratchDir dir;
    dir.Write("a", "a");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
    // again without privileges.
    low.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> held;
    os::OpenResult r;
    // Descriptors the process already has open count towards the 64, so the failure comes before
    // the 64th success. The bound of 100 only makes sure that the loop ends if no open ever fails.
    for (int i = 0; i < 100; ++i) {
        r = os::OpenFile(dir / "a", true, false, os::Disposition::kOpenExisting);
        if (!r.Ok()) break;
        held.push_back(r.handle);
    }
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.TooManyFiles());
    // The handles are given back and the limit is raised before the test returns, because removing
    // the scratch folder and the tests that follow need descriptors too.
    for (int h : held) os::CloseFile(h);
    setrlimit(RLIMIT_NOFILE, &old);
}

TEST(FileTest, ExclusiveCreationRefusesAnExistingName) {
    ScratchDir dir;
    os::OpenResult first = os::CreateExclusive(dir / "t.$$$");
    ASSERT_TRUE(first.Ok());
    struct stat st;
    ASSERT_EQ(fstat(first.handle, &st), 0);
    // The mask drops the file type bits of st_mode. What is left is the mode given when the caller
    // names none: read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    os::CloseFile(first.handle);
    os::OpenResult second = os::CreateExclusive(dir / "t.$$$");
    EXPECT_FALSE(second.Ok());
    EXPECT_EQ(second.error, EEXIST);
}

// A lock taken by one open of a file keeps every other open from taking it
// until the handle closes; a file whose lock an open holds is never removed
// by RemoveUnlockedFile, nor is what is no regular file.
TEST(FileTest, ALockedFileIsNotRemovedAndAnUnlockedOneIs) {
    ScratchDir dir;
    const os::OpenResult held = os::CreateExclusive(dir / "held", 0640);
    ASSERT_TRUE(held.Ok());
    ASSERT_TRUE(os::TryLockFile(held.handle));
    EXPECT_TRUE(os::StillNamed(held.handle));
    const os::OpenResult other = os::OpenFile(dir / "held", true, false, os::Disposition::kOpenExisting);
    ASSERT_TRUE(other.Ok());
    EXPECT_FALSE(os::TryLockFile(other.handle));
    os::CloseFile(other.handle);
    dir.Write("free", "x");
    dir.Write("target", "x");
    // The target is relative, so it is looked up in the link's own folder and means the file
    // "target" written above.
    std::filesystem::create_symlink("target", dir / "link");
    std::filesystem::create_directory(dir / "folder");
    const struct {
        const char* name;
        bool removed;
    } cases[] = {{"held", false}, {"free", true}, {"link", false}, {"folder", false}, {"none", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(os::RemoveUnlockedFile(dir / c.name), c.removed);
        // symlink_status looks at the link itself and does not follow it. "none" was not there to
        // begin with, so it is missing afterwards although nothing was removed.
        EXPECT_EQ(std::filesystem::symlink_status(dir / c.name).type() != std::filesystem::file_type::not_found,
                  !c.removed && std::string(c.name) != "none");
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "target"));
    // Once the holder closes, the file is free to remove; its handle then
    // holds a file without a name.
    const os::OpenResult again = os::OpenFile(dir / "held", true, false, os::Disposition::kOpenExisting);
    ASSERT_TRUE(again.Ok());
    // This close releases the lock. The handle in `again` never took one, so it does not keep the
    // file from being removed.
    os::CloseFile(held.handle);
    EXPECT_TRUE(os::RemoveUnlockedFile(dir / "held"));
    EXPECT_FALSE(os::StillNamed(again.handle));
    os::CloseFile(again.handle);
}

// The permissions a new file is created with are those asked for less the
// umask's; a file's can be read and set.
TEST(FileTest, ModesFollowTheUmaskAndCanBeSet) {
    ScratchDir dir;
    // The umask belongs to the whole process, so it is put back right after the creation, before
    // an assertion could leave the test. With 027, the 0666 asked for becomes 0640.
    const mode_t saved = umask(027);
    const os::OpenResult created = os::CreateExclusive(dir / "m", 0666);
    umask(saved);
    ASSERT_TRUE(created.Ok());
    EXPECT_EQ(os::RegularFileMode(dir / "m"), 0640);
    EXPECT_TRUE(os::SetFileMode(created.handle, 0604));
    EXPECT_EQ(os::RegularFileMode(dir / "m"), 0604);
    os::CloseFile(created.handle);
    std::filesystem::create_directory(dir / "folder");
    // A mode is never negative, so -1 cannot be taken for permissions.
    EXPECT_EQ(os::RegularFileMode(dir / "folder"), -1);
    EXPECT_EQ(os::RegularFileMode(dir / "none"), -1);
}

TEST(FileTest, ExistsAndRemoveIgnoreCase) {
    ScratchDir dir;
    dir.Write("Keep.txt", "k");
    EXPECT_TRUE(os::PathExists(dir / "KEEP.TXT"));
    EXPECT_TRUE(os::IsRegularFile(dir.Path() + "\\keep.txt"));
    EXPECT_FALSE(os::IsRegularFile(dir.Path()));
    EXPECT_FALSE(os::PathExists(""));
    EXPECT_TRUE(os::RemoveFile(dir / "keep.TXT"));
    EXPECT_FALSE(os::PathExists(dir / "Keep.txt"));
    // The name went with the removal above, so a second removal reports failure, as does an empty
    // name.
    EXPECT_FALSE(os::RemoveFile(dir / "Keep.txt"));
    EXPECT_FALSE(os::RemoveFile(""));
}

} // namespace
