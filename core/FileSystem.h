#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/StreamBase.h"
#include "core/StringDyn.h"
#include "core/TextReader.h"

// Directory kinds: every file name is placed in one of these folders.
enum : int {
    kDirBase = 0,    // the folder of the program file
    kDirApp = 1,     // application folder
    kDirData = 2,    // data folder
    kDirNone = 3,    // names are used unchanged
    kDirPrevApp = 4, // the application folder before the last set-up
    kDirTemp = 5,    // the private temporary folder of the process
    kDirLocal = 6,   // local data folder
    kDirShared = 7,  // shared data folder
};

// Sets up the folders from the program's base folder: the previous
// application folder keeps what the application folder held, the temporary
// folder is the process's private one, base and application folder become
// `base`, and the data folder is emptied. Answers 1.
int16_t InitFileSystem(const CStringDyn& base);
void SetAppDir(const CStringDyn& path);
void SetDataDir(const CStringDyn& path);
void SetLocalDir(const CStringDyn& path);
void SetSharedDir(const CStringDyn& path);
CStringDyn GetBaseDir();
CStringDyn GetLocalDir();
CStringDyn GetSharedDir();

// Puts a bare name into the folder of a directory kind. A name that holds a
// separator ("\" or "/") already names a place and is left as it is; so is
// any name for kind 3 and kinds above 7.
void MakeFilePath(int kind, CStringDyn& name);
// A separator is appended to a non-empty folder path that lacks one.
CStringDyn WithTrailingSeparator(const CStringDyn& path);

// Opening; each answers null when the file cannot be had. Reading falls back
// to the members of the lexicon archives when no disk file exists.
std::unique_ptr<CBinaryFile> OpenFileRW(int kind, const CStringDyn& name);
std::unique_ptr<CBinaryFile> OpenFileRead(int kind, const CStringDyn& name);
std::unique_ptr<CBinaryFile> OpenFileUnshared(int kind, const CStringDyn& name);
std::unique_ptr<CBinaryFile> CreateFileRW(int kind, const CStringDyn& name);
std::unique_ptr<CTextReader> OpenTextFile(int kind, const CStringDyn& name, char modeLetter);
std::unique_ptr<CTextReader> OpenTextFileRead(int kind, const CStringDyn& name, char modeLetter);
std::unique_ptr<CTextReader> CreateTextFile(int kind, const CStringDyn& name, char modeLetter);

bool DeleteFileIn(int kind, const CStringDyn& name);
// Whether the file exists on disk; for kind 0 also whether an archive holds
// a member of that file name.
bool FileExistsIn(int kind, const CStringDyn& name);

// What keeps a file that should be there from being used, in words for a
// message: "is missing", "is a folder, not a file", "is a link that loops
// back on itself", "is a link to a file that is missing", "cannot be read
// (no permission)". Empty when it is a file that can be read (or, for kind
// 0, a member of an archive), so that its content decides.
CStringDyn FileProblem(int kind, const CStringDyn& name);

// The one folder search of the process: a pattern such as "<folder>\*.lex";
// bare names come back, an empty name at the end or on failure.
CStringDyn FileFindFirst(const CStringDyn& pattern);
CStringDyn FileFindNext();
void FileFindClose();

// Adds every "*.lex" archive of the folder of a directory kind, in name
// order; answers how many were taken. The engine runs it for the base folder
// once that is set, before any data file is opened.
int AddArchivesIn(int kind);
inline int AddArchivesInBaseDir() { return AddArchivesIn(kDirBase); }

// The open-file list: most recently opened first.
void RegisterOpenFile(CStreamBase* file);
// Gives one handle back: the oldest open file that can be reopened is closed
// and moved to the front of the list.
void CloseOldestFile();

// The low-resource warning of the user interface is never due here.
bool IsResourceLow();
bool IsResourceStillLow();
void ResourceCheckStartup();

// File names are held in the Windows code table; on disk they are UTF-8.
// A character without a Windows-1252 code, or a byte of a name on disk that
// is not UTF-8, is held as an escape (platform/os/FileName.h), so that every
// name on disk comes back unchanged. Every name that reaches the system (the
// file layer, a library, an outside program) goes through DiskName, and
// every name that comes from it (a folder listing, the command line, a file
// dialog, the program's own path) through FromDiskName.
std::string DiskName(const CStringDyn& name);
CStringDyn FromDiskName(const std::string& name);

// The part of a path after its last separator ("\" or "/"), the whole path
// when it has none; and the part before that separator, empty when none.
CStringDyn PathFileName(const CStringDyn& path);
CStringDyn PathDirName(const CStringDyn& path);
