#pragma once
// Shared pieces of the conversion library's tests.
#include "platform/convert/Document.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace convtest {

// A readable form of a document for comparisons: the name, then per
// paragraph its runs as [flags face size]text, with "\n" and "\t" spelt out.
std::string Describe(const mdfconv::Document& doc);

// The document without the element numbers of its text (Format::item): an
// RTF file numbers its fields as elements of their paragraphs, which a
// document written by another format's writer has not.
mdfconv::Document WithoutElementNumbers(mdfconv::Document doc);

// A run's format from flags ("b", "i", "u" in any order), face and size.
mdfconv::Format Fmt(const char* flags, const char* face = "", int halfPoints = 0);

// The sample document of the round trips: several paragraphs, every kind of
// formatting, characters outside ASCII, markup characters, a tab and a line
// break, an empty paragraph.
mdfconv::Document SampleDocument();

// The sample of the structure round trips: headings, a bulleted list with a
// numbered one inside it, a second list that starts at 3, a table with a
// heading row, a cell of two paragraphs and an empty one, a link, code, a
// picture, superscript and subscript, two code blocks with blanks, a tab
// and a line break, and a footnote.
mdfconv::Document StructuredDocument();

// The translation tests stand in for: every ASCII letter of the text in
// capitals; code and text kept as written (another language's, Format::item)
// stay, as the project leaves them.
void Capitalise(mdfconv::Document& doc);

// A small PNG picture (8 by 8 pixels).
std::string SmallPng();

// An archive holding the given parts, in that order.
std::string Zip(std::initializer_list<std::pair<const char*, std::string>> parts);

// Names of the files in a folder, sorted.
std::string FolderListing(const std::string& folder);

}  // namespace convtest
