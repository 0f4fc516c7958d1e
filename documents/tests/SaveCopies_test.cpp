// The copy a project save writes beside the project: one a save that never
// ended left behind (its process killed) goes when the project is next
// opened, one a living save holds stays; the same of the partial file of an
// export, at the next export and the next open; and the permissions of what a save
// or an export writes: a new file gets those the user's umask gives, a
// replaced file keeps its own.
#include "documents/VmListMDF.h"

#include "documents/MdfConvertFile.h"
#include "documents/tests/MdfTestSupport.h"
#include "platform/os/File.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using qztest::ScratchDir;

// A process that creates a file, takes its lock as a save does and holds it
// until it is killed; it has the lock once Start answers.
class CHolder {
public:
    explicit CHolder(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0) return;
        const char* name = path.c_str();
        m_pid = fork();
        if (m_pid == 0) {
            // Only system calls in the child: another thread of the test
            // may have held the allocator's lock at the fork.
            close(ready[0]);
            const int fd = open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            const char done =
                fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && write(fd, "partial", 7) == 7 ? 'y' : 'n';
            (void)!write(ready[1], &done, 1);
            for (;;) pause();
        }
        close(ready[1]);
        char done = 'n';
        m_ready = m_pid > 0 && read(ready[0], &done, 1) == 1 && done == 'y';
        close(ready[0]);
    }
    ~CHolder() { Kill(); }
    bool Ready() const { return m_ready; }
    // Kills the process as SIGKILL does a save: nothing of it runs again.
    void Kill() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

class SaveCopiesTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_dir / name; }
    // Saves a project of one sentence under the name; the save's error.
    std::uint16_t Save(const std::string& name) {
        CVmListMDF doc;
        doc.AppendSentence(CStringDyn("<pa1n1024>One."));
        doc.SaveAs(CStringDyn(Path(name).c_str()));
        return doc.TakeError();
    }
    // Opens the project as the program does; the open's error.
    std::uint16_t Open(const std::string& name) {
        CVmListMDF doc;
        std::int32_t source = 0, target = 0;
        doc.Load(CStringDyn(Path(name).c_str()), source, target);
        if (doc.HasError()) return doc.TakeError();
        doc.ReadData(false);
        return doc.TakeError();
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    ScratchDir m_dir;
};

TEST_F(SaveCopiesTest, AnAbandonedCopyGoesAtTheNextOpenAndAHeldOneStays) {
    ASSERT_EQ(Save("p.mtp"), 0);
    const std::string project = ScratchDir::Read(Path("p.mtp"));
    // Left by a save killed while it wrote.
    CHolder killed(Path("p.mtp.~2.$$$"));
    ASSERT_TRUE(killed.Ready());
    killed.Kill();
    // Held by a save still writing in another process, and in this one.
    CHolder living(Path("p.mtp.~3.$$$"));
    ASSERT_TRUE(living.Ready());
    const os::OpenResult own = os::CreateExclusive(Path("p.mtp.~4.$$$"));
    ASSERT_TRUE(own.Ok());
    ASSERT_TRUE(os::TryLockFile(own.handle));
    // Of the pattern and held by nobody: what a killed save leaves.
    m_dir.Write("p.mtp.~9999.$$$", std::string(4096, 'x'));
    m_dir.Write("p.mtp.~0.$$$", "");
    // Not the program's own save copies of this project: never touched.
    const char* others[] = {"q.mtp.~5.$$$",     "p.mtp.~12345.$$$", "p.mtp.~x.$$$", "p.mtp.~.$$$",
                            "p.mtp.~5.$$$.bak", "p.mtp.5.$$$",      "xp.mtp.~5.$$$"};
    for (const char* name : others) m_dir.Write(name, "keep");
    fs::create_directory(Path("p.mtp.~6.$$$"));
    m_dir.Write("target", "kept");
    fs::create_symlink("target", Path("p.mtp.~7.$$$"));

    EXPECT_EQ(Open("p.mtp"), 0);
    const std::set<std::string> names = Names();
    for (const char* gone : {"p.mtp.~2.$$$", "p.mtp.~9999.$$$", "p.mtp.~0.$$$"})
        EXPECT_EQ(names.count(gone), 0u) << gone;
    for (const char* kept : {"p.mtp.~3.$$$", "p.mtp.~4.$$$", "p.mtp.~6.$$$", "p.mtp.~7.$$$", "target"})
        EXPECT_EQ(names.count(kept), 1u) << kept;
    for (const char* name : others) EXPECT_EQ(ScratchDir::Read(Path(name)), "keep") << name;
    EXPECT_EQ(ScratchDir::Read(Path("target")), "kept");
    EXPECT_EQ(ScratchDir::Read(Path("p.mtp")), project);

    // Once the holders are gone, their copies are abandoned too.
    living.Kill();
    os::CloseFile(own.handle);
    EXPECT_EQ(Open("p.mtp"), 0);
    EXPECT_EQ(Names().count("p.mtp.~3.$$$"), 0u);
    EXPECT_EQ(Names().count("p.mtp.~4.$$$"), 0u);
}

// A save leaves nothing beside the project, and a save copy of another
// process's living save does not stand in its way.
TEST_F(SaveCopiesTest, ASaveLeavesOnlyTheProject) {
    CHolder living(Path("s.mtp.~1.$$$"));
    ASSERT_TRUE(living.Ready());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Save("s.mtp"), 0);
    EXPECT_EQ(Names(), (std::set<std::string>{"s.mtp", "s.mtp.~1.$$$"}));
    living.Kill();
    EXPECT_EQ(Open("s.mtp"), 0);
    EXPECT_EQ(Names(), (std::set<std::string>{"s.mtp"}));
}

class FileModesTest : public SaveCopiesTest {
protected:
    static void SetUpTestSuite() {
        SetMdfConvertLibraryForTest((fs::path(QZ_PROGRAM_DIR) / kMdfConvertLibrary).string());
    }
    static void TearDownTestSuite() { SetMdfConvertLibraryForTest(""); }
    // Exports a document of one translated sentence to the file; the
    // export's error.
    std::uint16_t Export(const std::string& name) {
        CVmListMDF doc;
        const std::string in = m_dir.Write("in.txt", "One.\n");
        doc.ImportDocument(CStringDyn(in.c_str()));
        if (const std::uint16_t error = doc.TakeError()) return error;
        doc.ExportDocument(kTextTranslation, CStringDyn(Path(name).c_str()), CStringDyn());
        return doc.TakeError();
    }
    static unsigned ModeOf(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
    }
};

TEST_F(FileModesTest, ANewFileTakesTheUmasksModeAndAReplacedOneKeepsItsOwn) {
    const struct {
        const char* name;
        bool project; // a project save, else an exported translation
        mode_t umask;
        int before; // the mode of the file replaced, -1 for a new file
        unsigned after;
    } cases[] = {
        {"new project, umask 022", true, 022, -1, 0644},
        {"new project, umask 077", true, 077, -1, 0600},
        {"replaced project, umask 022", true, 022, 0640, 0640},
        {"replaced project, umask 077", true, 077, 0664, 0664},
        {"replaced read-only project", true, 022, 0444, 0444},
        {"new translation, umask 022", false, 022, -1, 0644},
        {"new translation, umask 077", false, 077, -1, 0600},
        {"replaced translation, umask 022", false, 022, 0640, 0640},
        {"replaced translation, umask 077", false, 077, 0664, 0664},
    };
    const mode_t saved = umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.project ? "m.mtp" : "m.txt";
        fs::remove(Path(name));
        if (c.before >= 0) {
            m_dir.Write(name, "old");
            ASSERT_EQ(chmod(Path(name).c_str(), static_cast<mode_t>(c.before)), 0);
        }
        umask(c.umask);
        const std::uint16_t error = c.project ? Save(name) : Export(name);
        umask(022);
        ASSERT_EQ(error, 0);
        EXPECT_NE(ScratchDir::Read(Path(name)), "old");
        EXPECT_EQ(ModeOf(Path(name)), c.after) << std::oct << ModeOf(Path(name));
    }
    umask(saved);
}

// The partial file an export writes beside its target: one an export that
// was killed left goes at the next export there and at the next open of a
// project in that folder; one a living export holds stays.
TEST_F(FileModesTest, AKilledExportsPartialFileGoesAtTheNextExportAndOpen) {
    ASSERT_EQ(Save("p.mtp"), 0);
    for (const bool byOpen : {false, true}) {
        SCOPED_TRACE(byOpen ? "the next open" : "the next export");
        // Left by an export killed while it wrote.
        CHolder killed(Path("out.txt.0badc0de~"));
        ASSERT_TRUE(killed.Ready());
        killed.Kill();
        m_dir.Write("out.txt.00000001~", std::string(4096, 'x'));
        // Held by an export still writing in another process.
        CHolder living(Path("out.txt.1234abcd~"));
        ASSERT_TRUE(living.Ready());
        // Not of the pattern: never touched.
        const char* others[] = {"out.txt.1234ABCD~", "out.txt.123~", "out.txt.0badc0de", "out.txt~"};
        for (const char* name : others) m_dir.Write(name, "keep");
        if (byOpen)
            EXPECT_EQ(Open("p.mtp"), 0);
        else
            ASSERT_EQ(Export("out.txt"), 0);
        const std::set<std::string> names = Names();
        for (const char* gone : {"out.txt.0badc0de~", "out.txt.00000001~"}) EXPECT_EQ(names.count(gone), 0u) << gone;
        EXPECT_EQ(names.count("out.txt.1234abcd~"), 1u);
        for (const char* name : others) EXPECT_EQ(ScratchDir::Read(Path(name)), "keep") << name;
        living.Kill();
        fs::remove(Path("out.txt.1234abcd~"));
    }
}

} // namespace
