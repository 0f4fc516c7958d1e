#pragma once
// The in-memory form of a document between reading one format and writing
// another: a name, paragraphs of formatted runs with the structure they
// stand in (heading, list item, table cell, footnote), and the pictures the
// runs show. Text is Windows-1252, as inside MDF files; readers and writers
// of Unicode formats convert at their edge.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace mdfconv {

// Where a run stands against the line: raised or lowered text (2 to the
// 64th, the 2 of H2O) is a number of its own, not part of the one before.
enum class Baseline : std::uint8_t { Normal, Superscript, Subscript };

// Character formatting of a run. An empty face and a size of 0 mean "not
// given": the writer leaves the reader's default in place.
struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Code formatting (commands, file names, program text): translation
    // keeps such text as it is written.
    bool code = false;
    Baseline baseline = Baseline::Normal;
    std::string face;
    int halfPoints = 0;  // font size in half points (24 is 12 points)
    // The target of the hyperlink the text belongs to; empty: none.
    std::string link;
    // The instruction of the field whose shown text this is, as RTF writes
    // it ("PAGE", "DATE \\@ \"d MMMM yyyy\""), so that the RTF writer
    // writes the field back around the text; other writers write the text
    // alone. Empty: none. A hyperlink is a link, not a field.
    std::string field;
    // The element of a package's paragraph (a field, a content control)
    // whose shown text this is, numbered as Run::item; 0: none. Such text
    // follows its words through translation, as a link does; writing back
    // into the package puts the element itself in its place.
    int item = 0;
    // Where the text stood in its paragraph of the original file, for
    // writing it back there: the innermost inline pair of codes around it
    // (Paragraph::pairs, from 1), whose nesting the pairs' table gives.
    // A format whose reader gives no table numbers the paragraph's runs
    // instead: the number of the original run whose own properties (colour,
    // highlight, font, whatever the format has beyond the fields above)
    // the text takes, each run a pair of its own. 0: none (the paragraph's
    // runs differ in nothing beyond these fields). It follows its words
    // through translation, as a link does (MDF `cR1` with the path of
    // pairs from the outermost).
    int look = 0;

    bool operator==(const Format&) const = default;
};

// What a run holds: text, or an object that stands in the text.
enum class RunKind : std::uint8_t {
    Text,
    Image,    // the picture `object` of the document (1-based)
    NoteRef,  // the mark of footnote `object`
    // An element of a package's paragraph that is kept as it is and shows
    // no words (a drawing without a picture, a comment's mark, a page
    // break): `item` says which; `text` is what it shows, if anything,
    // which a writer of another format puts in its place. An element that
    // shows text (a field, a content control) is that text, in the
    // format of Format::item.
    Kept,
};

struct Run {
    Format format;
    std::string text;
    RunKind kind = RunKind::Text;
    int object = 0;
    // For an object of a paragraph with an anchor: which inline element of
    // the original paragraph it is (from 1), so that writing back into the
    // package puts that element in its place; 0: none.
    int item = 0;
};

// What an inline pair of codes of a paragraph is: the markup of the original
// file that opens before some of the paragraph's words and closes after them
// (a run's look, emphasis, a styled span, a link, a date or abbreviation
// element, a field showing text), which a write-back puts around the
// translation of those words.
enum class PairKind : std::uint8_t {
    Look,     // how its words look, nothing more: it may go when its words go
    Link,     // a link: its target is never lost
    Element,  // another element around words (a date, an abbreviation): kept with them
};

struct InlinePair {
    int parent = 0;  // the pair it stands in (from 1); 0: the paragraph itself
    PairKind kind = PairKind::Look;

    bool operator==(const InlinePair&) const = default;
};

enum class ListKind : std::uint8_t { Bullet = 1, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

// A paragraph that is an item of a list. Items of one list share its
// number; a deeper level is a list inside the item before it.
struct ListItem {
    int level = 0;  // 1 to kMaxListLevel; 0: not a list item
    ListKind kind = ListKind::Bullet;
    int list = 0;   // which list of the document, from 1
    int start = 1;  // the number of the list's first item

    bool operator==(const ListItem&) const = default;
};

// A paragraph that stands in a table cell. Cells and rows are numbered from
// 1 in reading order; a cell holds the consecutive paragraphs with the same
// place.
struct CellPlace {
    int table = 0;  // which table of the document, from 1; 0: not in a table
    int row = 0;
    int cell = 0;
    bool header = false;  // the cell belongs to a heading row

    bool operator==(const CellPlace&) const = default;
};

// A header or a footer (text that stands on every page of its section
// rather than in the main flow) or a comment on the main text. Its
// paragraphs carry its number.
enum class PartKind : std::uint8_t { Header = 1, Footer = 2, Comment = 3 };

struct Part {
    PartKind kind = PartKind::Header;
    // Which pages it stands on, as the reader's format names the place
    // ("header", "headerl", "headerf", "footerr", ...); a writer of the
    // same format writes it back there.
    std::string place;
    int section = 1;  // the section it belongs to, from 1
    // A comment: who wrote it, and the paragraph of the main text (without
    // footnotes, headers and footers, counted from 1) at whose end it
    // stands; 0 for none.
    std::string author;
    int anchor = 0;

    bool operator==(const Part&) const = default;
};

struct Paragraph {
    std::vector<Run> runs;
    int heading = 0;  // 1 to kMaxHeading; 0: body text
    ListItem list;
    CellPlace cell;
    int note = 0;  // the footnote whose text this is (1-based); 0: main text
    // The code block (preformatted text) the paragraph belongs to, from 1;
    // 0: none. Its text is kept as written, every blank, tab and line
    // break, and is not translated; consecutive paragraphs of one block
    // are its lines (or groups of lines) in order. A code paragraph that is
    // also a list item (the list's place of the item before it) is a code
    // block inside that item, not an item of its own.
    int code = 0;
    // The header, footer or comment whose text this is (Document::parts,
    // from 1); 0:
    // the main text or a footnote. Writers without a place for it write it
    // as text where it stands, which the conversion reports.
    int part = 0;
    // The section the paragraph belongs to, from 1 (0 stands for 1).
    int section = 0;
    // Where the paragraph stands in the original package (Document::package):
    // an opaque name the format's reader gives and its writer finds again
    // (the part and the paragraph element's place in it); empty: none.
    std::string anchor;
    // The inline pairs of codes of the paragraph in its original file, as
    // the reader of a file that keeps its original (Document::package)
    // finds them: pair k is pairs[k - 1], each run names the innermost one
    // around it (Format::look), and each pair is one stretch of the
    // paragraph. Only a write-back uses them; MDF carries each run's path.
    std::vector<InlinePair> pairs;

    // Adds text in the given format, joined to the last run when that is
    // text in the same format. Empty text adds nothing.
    void Append(const Format& format, std::string_view text);
    // Adds an object (a picture or a footnote mark) in the given format.
    void AppendObject(const Format& format, RunKind kind, int object, int item = 0);
    // Adds an element kept as it is (RunKind::Kept) showing `shown`.
    void AppendKept(const Format& format, int item, std::string_view shown);
    // All the paragraph's text without formatting.
    std::string Text() const;
};

// A picture: the bytes of its file, or, for one the document only names,
// where it is.
struct Image {
    std::string mime;  // "image/png", "image/jpeg", ...
    std::string data;  // empty for a picture kept by reference
    std::string reference;
    std::string description;  // Windows-1252
    int width = 0;   // shown size in 1/3600 inch; 0 when not known
    int height = 0;

    bool operator==(const Image&) const = default;
};

// What a reader met and could keep only as text, or could not keep at all,
// and what a writer's format cannot hold: a set of these bits.
enum Simplified : std::uint16_t {
    kSimplifiedHeadings = 1,
    kSimplifiedLists = 2,
    kSimplifiedTables = 4,
    kSimplifiedLinks = 8,
    kSimplifiedImages = 16,
    kSimplifiedNotes = 32,
    kSimplifiedObjects = 64,  // text boxes, drawings, embedded objects
    kSimplifiedNesting = 128, // elements nested deeper than a reader follows
    kSimplifiedCharacters = 256, // characters that could not be read, kept as "?" or U+FFFD
    // Tracked changes: the text is read with every change accepted.
    kSimplifiedChanges = 512,
    // Headers, footers and comments: paragraphs of the text in a file of
    // another format than a Word file or an OpenDocument.
    kSimplifiedMargins = 1024,
    // Drawings without text (shapes, charts) that only a file of the
    // original's format holds; another format leaves them out.
    kSimplifiedDrawings = 2048,
    // A web page that cannot be written back into itself (its character
    // set does not turn back into its own bytes): a page saved from it is
    // made anew from its text.
    kSimplifiedPage = 4096,
};

// The formats whose files come back whole: a document read from one keeps
// the file (Document::package), and a document written in that format again
// is written into a copy of it (platform/convert/WriteBack.h).
enum class PackageFormat : std::uint8_t { None, Docx, Odt, Html, Rtf };

struct Document;
// Whether a paragraph of the document from number `from` (from 0) on holds
// something a reader sees: text other than blanks, a picture, a note's mark
// or a kept element. Empty header and footer parts, which word processors
// write, hold nothing.
bool HoldsContent(const Document& doc, std::size_t from);

// Thrown by Document::AddParagraph past kMdfMaxParagraphs; the conversion
// answers MDF_DOCUMENTTOOLARGE.
struct DocumentTooLarge {};

struct Document {
    std::string name;
    // The main text, then the text of the footnotes (paragraphs whose
    // `note` is set), in the order of their marks. A deque grows without
    // moving what it holds: a vector of a million paragraphs would hold
    // them twice, half a time more, while it grows.
    std::deque<Paragraph> paragraphs;
    std::vector<Image> images;
    std::uint16_t simplified = 0;
    int codeBlocks = 0;  // the code blocks numbered so far
    std::vector<Part> parts;
    // The page set-up of the document and of each of its sections (from the
    // first), as RTF control words without their backslashes, separated by
    // blanks ("paperw11906 paperh16838 margl1134"): the RTF reader keeps
    // them and the RTF writer writes them back, so that an RTF translated
    // into RTF keeps its pages; other formats leave them empty.
    std::string pageSetup;
    std::vector<std::string> sectionSetups;
    // The bytes of the file the document was read from, when its format
    // keeps them (PackageFormat); empty otherwise. Paragraphs with an
    // anchor are written back into a copy of it; everything else the file
    // holds stays as it was.
    std::string package;
    PackageFormat packageFormat = PackageFormat::None;
    // The document was read with its original file, which did not come
    // through whole (a damaged or cut project file): the package is empty
    // and a write-back cannot be made. `packageFormat` names the file's
    // format where that is known.
    bool packageDamaged = false;
    // The byte count the MDF file gives for the original file; 0 when not
    // known.
    std::size_t packageSize = 0;
    // The checksum of the original file (Sha256Hex, platform/convert/
    // Checksum.h) as the MDF file gives it; empty when it gives none (a
    // project made before the checksum was kept). A kept copy of other
    // bytes is damaged, and a file on disk offered in its place must have it.
    std::string packageChecksum;
    // The text is the document's own, as its original holds it (an export
    // of a project's source, "dT"): where no checksum says which file the
    // original is, each anchored paragraph's text must be that of the place
    // it names, else the original is another document's.
    bool sourceText = false;
    // What a file of another format than the package's cannot keep (text
    // boxes, drawings, a table inside a cell, a numbering the reader cannot
    // describe): Simplified bits, said when the document is written so; a
    // file of the package's own format keeps all of it, and the import does
    // not say them.
    std::uint16_t packageSimplified = 0;
    // The parts of a packed file that could not be read, by their names in
    // the package ("word/header1.xml"): their text is not in the document,
    // and the import says which they are.
    std::vector<std::string> unreadParts;
    // The language of the text, as a language tag ("es"), when the program
    // says which it is: a page written back names it on its html element.
    std::string language;

    // Marks the last paragraph as preformatted text: a line of the code
    // block of the paragraph before it when that one is code at the same
    // place (in the same list item too), else the first line of a new code
    // block.
    void MarkCode();

    // The paragraph being filled, begun when there is none.
    Paragraph& Last();
    // Keeps a picture and answers its number (from 1), or 0 when the
    // document holds as many picture bytes as it keeps (kMaxImageBytes):
    // the picture is then left out and reported.
    int AddImage(Image image);

    // Appends a paragraph; throws DocumentTooLarge when the document holds
    // kMdfMaxParagraphs already, so that a small packed file of millions
    // of empty paragraphs is refused before it fills the memory.
    Paragraph& AddParagraph(Paragraph paragraph = {});
};

// Sizes outside what word processors offer are not kept.
inline constexpr int kMaxHalfPoints = 3276;
inline constexpr int kMaxHeading = 6;
inline constexpr int kMaxListLevel = 9;
// Targets of links longer than this are not kept (the text is).
inline constexpr std::size_t kMaxLinkLength = 2000;
// Picture bytes a document keeps in all.
inline constexpr std::size_t kMaxImageBytes = 16u << 20;
// How deep the readers follow nested elements; the text of what lies
// deeper is kept as plain text of the element at this depth.
inline constexpr int kMaxNesting = 200;

// A face name as the writers put it into markup: at most 63 characters, no
// control characters, no characters the formats use to end a name.
std::string CleanFaceName(std::string_view face);

// A link target (UTF-8) as the document keeps it: Windows-1252, with what
// an MDF text value cannot hold (quotes, angle brackets, control characters,
// blanks, characters beyond Windows-1252) written as %XX escapes of their
// UTF-8 bytes, as a URI would have them. Empty when the target is empty or
// longer than kMaxLinkLength.
std::string CleanLink(std::string_view utf8);

// The text with its %XX escapes decoded (a data URL's payload, a field's
// instruction in MDF).
std::string PercentDecoded(std::string_view text);

// The target of a HYPERLINK field instruction (UTF-8 or Windows-1252 as
// given): the URL, or "#" and the bookmark of its \l switch; empty for
// another field.
std::string HyperlinkOfField(const std::string& instr);

// The baseline of a text position as OpenDocument and CSS give it ("super
// 58%", "sub", "33% 58%", "-33%"): raised for "super" or a positive
// percentage, lowered for "sub" or a negative one.
Baseline BaselineOf(std::string_view position);

// Whether a face is one of fixed pitch (Courier, Consolas, "Liberation
// Mono", ...), in which code is set.
bool IsMonospaceFace(std::string_view face);

// The list kind of a numbering format name as the XML formats spell it
// ("bullet", "decimal", "lowerLetter", "a", "i", ...).
ListKind ListKindOf(std::string_view format);

// The MIME type of a picture from its first bytes; empty when unknown.
std::string ImageMimeOf(std::string_view data);
// The usual extension of a picture's file ("png"), "bin" when unknown.
std::string ImageExtensionOf(const std::string& mime);
// The size a picture is shown at, in 1/3600 inch: its own when the
// document gives it, else its pixels at 96 per inch, else an inch square.
void ShownSize(const Image& image, int& width, int& height);

}  // namespace mdfconv
