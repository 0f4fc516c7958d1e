#pragma once
// The conversion between outside document files and MDF files: the work of
// the library's entry point MDFConvert.
#include <cstdint>

namespace mdfconv {

// Converts one file into another and answers an MDF code (MdfErrors.h). An
// MDF source is exported into the format the destination's extension names;
// any other source is imported, its format taken from its content and
// extension, and written to the destination as MDF; an empty source is
// MDF_OUTOFDATA, a .docx or .odt that is no zip container
// MDF_UNKNOWNSOURCEFORMAT. The destination is
// replaced only by a complete result: on an error it is left as it was.
// The paths are the files' names as they are on disk (UTF-8). An export
// written into the original file the MDF keeps answers
// MDF_PARAGRAPHSNOTPLACED when some paragraphs could not be placed there,
// else MDF_PARAGRAPHSREPEATED when some named a place an earlier one took,
// and the number of those paragraphs in `unplaced` (when given; 0
// otherwise). An export into the format of an original the MDF file keeps
// damaged answers MDF_PACKAGEUNUSABLE, into one that is another document's
// MDF_NOTTHEORIGINAL; with `originalPath` naming the original on disk, the
// translation is written into it when it is the document's (its checksum
// the one the MDF file gives; without one, its places' texts those of a
// source text's paragraphs), MDF_NOTTHEORIGINAL answering another file.
[[nodiscard]] int32_t ConvertFile(const char* sourcePath, const char* destPath, int32_t* unplaced = nullptr,
                                  const char* originalPath = nullptr);

}  // namespace mdfconv
