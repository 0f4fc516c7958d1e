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
    kStructHeaders = 512, // headers, footers and comments
};

// The structure the codes of a sentence text show: a paragraph style named
// "Heading N", list items, table cells, footnote text and marks, links,
// pictures, and the paragraphs of headers and footers.
std::uint16_t StructureOfText(const CStringDyn& text, const CMdfStyleTable& styles);

// What of the structure a file of that name keeps when it is written: plain
// text keeps none of it (it writes it as text); RTF keeps pictures only as
// PNG or JPEG, so `otherPictures` loses them there; only RTF writes the
// headers and footers a document read from RTF brings (the other formats
// write their text where it stands).
std::uint16_t StructureLostIn(const CStringDyn& fileName, std::uint16_t present, bool otherPictures);
