#pragma once
// The structure a document's text carries in its codes (headings, lists,
// tables, links, pictures, footnotes) and what a file format keeps of it:
// an import or an export that keeps some of it only as text says so.

#include "core/StringDyn.h"

#include <cstdint>

class CMdfStyleTable;

// Bits of structure; the conversion library notes in the "dS" tag of an
// imported document the ones it could keep only as text, with these values.
enum : std::uint16_t {
    kStructHeadings = 1,
    kStructLists = 2,
    kStructTables = 4,
    kStructLinks = 8,
    kStructPictures = 16,
    kStructFootnotes = 32,
    kStructObjects = 64, // text boxes, drawings, embedded objects
    kStructNesting = 128, // text nested deeper than the library follows
    kStructCharacters = 256, // characters that could not be read, kept as "?"
    // Tracked changes: the text is read, translated and written with every
    // change accepted. Said in a message of its own.
    kStructChanges = 512,
    kStructMargins = 1024, // headers, footers and comments
    // Drawings without text that only the original's format holds: said
    // in a message of their own.
    kStructDrawings = 2048,
    // A web page that cannot be written back into itself (its character
    // set does not turn back into its own bytes): said at the import in a
    // message of its own, and asked before such a page is saved.
    kStructPage = 4096,
};

// The structure the codes of a document's sentence texts show, read in
// order: a paragraph style named "Heading N", list items, table cells,
// footnote text and marks, links, pictures, and the paragraphs of headers,
// footers and comments that hold something (text, a picture, a note's mark,
// a kept element): the empty header and footer parts word processors write
// are nothing an export loses.
class CStructureScan {
public:
    explicit CStructureScan(const CMdfStyleTable& styles) : m_styles(styles) {}
    void Add(const CStringDyn& text);
    std::uint16_t Found() const { return m_found; }

private:
    const CMdfStyleTable& m_styles;
    std::uint16_t m_found = 0;
    // The paragraph being read is a header's, footer's or comment's.
    bool m_margin = false;
};

// What of the structure a file of that name keeps when it is written: plain
// text keeps none of it (it writes it as text); RTF keeps pictures only as
// PNG or JPEG, so `otherPictures` loses them there; only RTF writes the
// headers and footers a document read from RTF brings (the other formats
// write their text where it stands).
std::uint16_t StructureLostIn(const CStringDyn& fileName, std::uint16_t present, bool otherPictures);

// The format of the original an export into a file of that name may be
// written into, as MDF names it in upper case ("DOCX", "ODT", "RTF",
// "HTML"); empty for a format that keeps no original (plain text).
CStringDyn OriginalFormatOf(const CStringDyn& fileName);

// Whether an export into a file of that name is written into a copy of the
// original file the document carries (its format `packageFormat`, "docx",
// "odt", "rtf" or "html"), as the conversion library does when the formats
// agree.
bool WritesIntoPackage(const CStringDyn& fileName, const CStringDyn& packageFormat);

// What such a copy lacks of what the import reported (`imported`): only
// what was changed in the text itself (tracked changes accepted, characters
// that could not be read); the structure comes back as it was.
std::uint16_t StructureLostInPackage(std::uint16_t imported);
