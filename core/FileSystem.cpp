#include "core/FileSystem.h"

#include "core/LexArchive.h"
#include "core/TextReader.h"
#include "core/WinFile.h"

#include "platform/os/DirSearch.h"
#include "platform/os/File.h"
#include "platform/os/FileName.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/os/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDirCount = 8;

std::array<CStringDyn, kDirCount>& Dirs() {
    static std::array<CStringDyn, kDirCount> dirs;
    return dirs;
}

// The head of the open-file list; the files follow it, newest first. Each
// thread lists the files it opened (engines on several threads open and
// close their own). The main thread's list is a static object, as static
// objects hold files of it to the end of the process.
CLinkable& OpenFiles() {
    static CLinkable mainHead;
    static thread_local CLinkable threadHead;
    return os::IsMainThread() ? mainHead : threadHead;
}

// The search of FileFindFirst and FileFindNext, one per thread.
os::DirSearch& Search() {
    static os::DirSearch mainSearch;
    static thread_local os::DirSearch threadSearch;
    return os::IsMainThread() ? mainSearch : threadSearch;
}

std::string Text(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

bool HasSeparator(const std::string& s) {
    return s.find_first_of("\\/") != std::string::npos;
}

// The directory part of a path, with native separators and in upper case,
// as archive folders are compared.
CStringDyn FolderKey(const CStringDyn& path) {
    CStringDyn dir(os::NativeSeparators(Text(PathDirName(path))).c_str());
    dir.ToUpper();
    return dir;
}

} // namespace

std::string DiskName(const CStringDyn& name) {
    return os::NativeFileName(std::string_view(name.Data(), name.Length()));
}

CStringDyn FromDiskName(const std::string& name) {
    const std::string text = os::ProgramFileName(name);
    return CStringDyn::FromBytes(text.data(), text.size());
}

CStringDyn WithTrailingSeparator(const CStringDyn& path) {
    std::string p = Text(path);
    if (p.empty() || os::IsSeparator(p.back())) return path;
    return CStringDyn((p + "/").c_str());
}

CStringDyn PathFileName(const CStringDyn& path) {
    std::string p = Text(path);
    auto cut = p.find_last_of("\\/");
    if (cut == std::string::npos) return path;
    return CStringDyn(p.substr(cut + 1).c_str());
}

CStringDyn PathDirName(const CStringDyn& path) {
    std::string p = Text(path);
    auto cut = p.find_last_of("\\/");
    if (cut == std::string::npos) return CStringDyn();
    return CStringDyn(p.substr(0, cut).c_str());
}

int16_t InitFileSystem(const CStringDyn& base) {
    auto& d = Dirs();
    d[kDirPrevApp] = d[kDirApp];
    // Temporary files go to a folder of this process only, made on first use.
    std::string temp = os::PrivateTempDir();
    d[kDirTemp] = temp.empty() ? WithTrailingSeparator(base) : FromDiskName(temp + "/");
    d[kDirBase] = WithTrailingSeparator(base);
    d[kDirApp] = d[kDirBase];
    d[kDirData] = CStringDyn();
    (void)OpenFiles();
    return 1;
}

void SetAppDir(const CStringDyn& path) { Dirs()[kDirApp] = WithTrailingSeparator(path); }
void SetDataDir(const CStringDyn& path) { Dirs()[kDirData] = WithTrailingSeparator(path); }
// Folder names keep their letter case: the file system here tells cases apart.
void SetLocalDir(const CStringDyn& path) { Dirs()[kDirLocal] = WithTrailingSeparator(path); }
void SetSharedDir(const CStringDyn& path) { Dirs()[kDirShared] = WithTrailingSeparator(path); }
// The folders are set once and then read from any thread: each reader gets
// a text of its own, as a shared one would count its holders from several
// threads at once.
CStringDyn GetBaseDir() { return Dirs()[kDirBase].DeepCopy(); }
CStringDyn GetLocalDir() { return Dirs()[kDirLocal].DeepCopy(); }
CStringDyn GetSharedDir() { return Dirs()[kDirShared].DeepCopy(); }

void MakeFilePath(int kind, CStringDyn& name) {
    if (HasSeparator(Text(name))) return;
    if (kind < 0 || kind >= kDirCount || kind == kDirNone) return;
    name = Dirs()[kind] + name;
}

namespace {

enum class Fallback { kNone, kSameFolder, kAnyArchive };

std::unique_ptr<CBinaryFile> FindMember(const CStringDyn& path, Fallback fallback) {
    if (fallback == Fallback::kNone || os::PathExists(DiskName(path))) return nullptr;
    CStringDyn folder = FolderKey(path);
    for (size_t i = 0; i < ArchiveCount(); ++i) {
        CLexArchive* archive = ArchiveAt(i);
        if (!archive || archive->Error() != kFileOk) continue;
        if (fallback == Fallback::kSameFolder &&
            FolderKey(archive->Name()).Compare(folder, 0) != 3)
            continue;
        auto member = std::make_unique<CArchiveFile>(path, archive, false, true, true);
        if (member->Found()) return member;
    }
    return nullptr;
}

std::unique_ptr<CBinaryFile> OpenDisk(const CStringDyn& path, bool write, bool share,
                                      bool create) {
    auto file = std::make_unique<CWinFile>(path, true, true, true);
    file->SetWriteFlag(write);
    file->SetShareFlag(share);
    if (create)
        file->Create();
    else
        file->Open();
    if (file->Error() != kFileOk) return nullptr;
    RegisterOpenFile(file.get());
    return file;
}

} // namespace

std::unique_ptr<CBinaryFile> OpenFileRW(int kind, const CStringDyn& name) {
    CStringDyn path = name;
    MakeFilePath(kind, path);
    return OpenDisk(path, true, true, false);
}

std::unique_ptr<CBinaryFile> OpenFileRead(int kind, const CStringDyn& name) {
    CStringDyn path = name;
    MakeFilePath(kind, path);
    if (auto member = FindMember(path, Fallback::kSameFolder)) return member;
    return OpenDisk(path, false, true, false);
}

std::unique_ptr<CBinaryFile> OpenFileUnshared(int kind, const CStringDyn& name) {
    CStringDyn path = name;
    MakeFilePath(kind, path);
    if (auto member = FindMember(path, Fallback::kAnyArchive)) return member;
    return OpenDisk(path, true, kind != kDirBase, false);
}

std::unique_ptr<CBinaryFile> CreateFileRW(int kind, const CStringDyn& name) {
    CStringDyn path = name;
    MakeFilePath(kind, path);
    return OpenDisk(path, true, true, true);
}

namespace {

std::unique_ptr<CTextReader> MakeReader(int kind, const CStringDyn& name, char modeLetter,
                                        bool write, bool share, bool create) {
    CStringDyn path = name;
    MakeFilePath(kind, path);
    auto reader = std::make_unique<CTextReader>(path, write, share, true);
    reader->SetMode(modeLetter);
    if (create)
        reader->Create();
    else
        reader->Open();
    if (reader->Error() != kFileOk) return nullptr;
    return reader;
}

} // namespace

std::unique_ptr<CTextReader> OpenTextFile(int kind, const CStringDyn& name, char modeLetter) {
    return MakeReader(kind, name, modeLetter, true, true, false);
}

std::unique_ptr<CTextReader> OpenTextFileRead(int kind, const CStringDyn& name, char modeLetter) {
    return MakeReader(kind, name, modeLetter, false, true, false);
}

std::unique_ptr<CTextReader> CreateTextFile(int kind, const CStringDyn& name, char modeLetter) {
    return MakeReader(kind, name, modeLetter, true, false, true);
}

bool DeleteFileIn(int kind, const CStringDyn& name) {
    // An empty name names no file (with the folder in front it would name
    // the folder).
    if (name.IsEmpty()) return false;
    CStringDyn path = name;
    MakeFilePath(kind, path);
    if (path.Length() == 0) return false;
    return os::RemoveFile(DiskName(path));
}

bool FileExistsIn(int kind, const CStringDyn& name) {
    if (name.IsEmpty()) return false;
    CStringDyn path = name;
    MakeFilePath(kind, path);
    if (path.Length() == 0) return false;
    if (os::PathExists(DiskName(path))) return true;
    if (kind != kDirBase) return false;
    // Member names are held in upper case; the request matches in any case,
    // as the disk test above does.
    CStringDyn file = PathFileName(path);
    file.ToUpper();
    for (size_t i = 0; i < ArchiveCount(); ++i) {
        CLexArchive* archive = ArchiveAt(i);
        if (archive && archive->Error() == kFileOk && archive->FindMember(file) >= 0) return true;
    }
    return false;
}

CStringDyn FileProblem(int kind, const CStringDyn& name) {
    CStringDyn path = name;
    MakeFilePath(kind, path);
    const std::string disk = os::ResolvePath(DiskName(path));
    struct stat link {};
    if (lstat(disk.c_str(), &link) != 0) {
        // Not on disk: in the base folder a member of an archive stands in.
        return FileExistsIn(kind, name) ? CStringDyn() : CStringDyn("is missing");
    }
    struct stat target {};
    if (stat(disk.c_str(), &target) != 0) {
        return CStringDyn(errno == ELOOP ? "is a link that loops back on itself"
                                         : "is a link to a file that is missing");
    }
    if (S_ISDIR(target.st_mode)) return CStringDyn("is a folder, not a file");
    if (access(disk.c_str(), R_OK) != 0) return CStringDyn("cannot be read (no permission)");
    return CStringDyn();
}

CStringDyn FileFindFirst(const CStringDyn& pattern) {
    return FromDiskName(Search().First(DiskName(pattern)));
}

CStringDyn FileFindNext() { return FromDiskName(Search().Next()); }

void FileFindClose() { Search().Close(); }

int AddArchivesIn(int kind) {
    int added = 0;
    CStringDyn pattern("*.lex");
    MakeFilePath(kind, pattern);
    for (CStringDyn name = FileFindFirst(pattern); name.Length() != 0; name = FileFindNext()) {
        CStringDyn path = name;
        MakeFilePath(kind, path);
        size_t before = ArchiveCount();
        // A file that is no sound archive is passed over; the count tells.
        (void)AddArchive(path);
        if (ArchiveCount() > before) ++added;
    }
    FileFindClose();
    return added;
}

void RegisterOpenFile(CStreamBase* file) {
    if (file) CLinkable::InsertAfter(&OpenFiles(), file);
}

void CloseOldestFile() {
    CLinkable& head = OpenFiles();
    for (CLinkable* p = CLinkable::Last(&head); p && p != &head; p = p->Prev()) {
        auto* file = static_cast<CStreamBase*>(p);
        if (file->IsClosed() || !file->CanReopen()) continue;
        file->Close();
        CLinkable::InsertAfter(&head, file);
        return;
    }
}

bool IsResourceLow() { return false; }
bool IsResourceStillLow() { return true; }
void ResourceCheckStartup() {}
