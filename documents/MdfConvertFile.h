#pragma once
// Runs the document conversion library (libmdfslt.so in the program folder)
// on one pair of files. The library decides the direction from the files:
// an MDF source is exported into the format the destination's extension
// names, anything else is imported into an MDF destination.
#include "core/StringDyn.h"
#include "platform/convert/MdfErrors.h"

#include <cstdint>
#include <string>

// The library's file name in the program folder.
inline constexpr const char* kMdfConvertLibrary = "libmdfslt.so";

// Loads the library by its absolute path in the program folder, calls its
// entry point MDFConvert with the two paths and releases it. The library
// takes the files' names as they are on disk: the first form takes them so,
// the second as the program holds file names (core/FileSystem.h, DiskName). Answers the
// library's code (0 complete, 1 a warning, 500 to 577 an error);
// MDF_ERRORLOADINGDLL when the library cannot be loaded and
// MDF_INCORRECTDLLLOADED when it lacks the entry point, neither file being
// touched then. Paths of any length are passed whole; one the system
// refuses as too long is MDF_STG_E_INVALIDNAME. A missing (null or empty)
// path is MDF_INPUTFILEOPENERROR for the source,
// MDF_ERRORCREATINGOUTPUTFILE for the destination.
[[nodiscard]] int32_t MdfConvertFile(const char* sourcePath, const char* destPath);
[[nodiscard]] int32_t MdfConvertFile(const CStringDyn& sourcePath, const CStringDyn& destPath);
// An export through the library's entry point MDFConvertInto: the same,
// with the original file on disk (empty: none) to write the translation
// into in place of one the MDF file keeps damaged, and the number of
// paragraphs the library could not place in the original (with the warning
// MDF_PARAGRAPHSNOTPLACED) in `unplaced`. MDF_INCORRECTDLLLOADED when the
// library lacks that entry point.
[[nodiscard]] int32_t MdfExportFile(const CStringDyn& sourcePath, const CStringDyn& destPath,
                                    const CStringDyn& originalPath, int32_t& unplaced);

// Whether the file at the path, given as to MdfConvertFile, is larger than
// the library imports of its kind (MdfSourceLimitOf: kMdfMaxPackageBytes for
// a .docx or .odt, kMdfMaxSourceBytes for other documents); false when its
// size cannot be read (the conversion then says what is wrong).
bool MdfSourceTooLarge(const CStringDyn& sourcePath);

// Tests: load the library from this absolute path instead of the program
// folder; an empty path returns to the program folder.
void SetMdfConvertLibraryForTest(const std::string& absolutePath);
