/*
 * Builds sample documents in memory and renders a document as one comparable string, so that a
 * test can write a sample in some format, read it back and compare the two descriptions. What the
 * description leaves out, such as a run's look, cannot make such a comparison fail. Text is held
 * in Windows-1252 bytes, and numbers that tie one piece to another (notes, pictures, lists, cells)
 * count from 1, with 0 meaning none. The remaining helpers pack archives and list folders for
 * tests that work on files.
 */
#include "platform/convert/tests/ConvertTestSupport.h"

#include "platform/convert/HtmlPage.h"
#include "platform/convert/ZipArchive.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace convtest {

using mdfconv::Document;
using mdfconv::Format;
using mdfconv::Paragraph;

// Changes the document in place. Paragraphs of a code block are passed over whole; elsewhere each
// run is judged by itself, so a sentence around inline code is still capitalised.
void Capitalise(Document& doc) {
    for (Paragraph& p : doc.paragraphs) {
        if (p.code != 0) continue;
        for (mdfconv::Run& r : p.runs) {
            if (r.kind != mdfconv::RunKind::Text || r.format.item != 0 || r.format.code) continue;
            // Bytes such as 0xE9 are negative where char is signed, and toupper is undefined for
            // negative values other than EOF, hence the cast to unsigned char first.
            for (char& c : r.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
}

// Gives one line a paragraph, then lines for pictures and document-wide values. Marks are written
// for values that are set, so an ordinary paragraph is just "P:" and its runs.
std::string Describe(const Document& doc) {
    std::string out = "name=" + doc.name + "\n";
    for (const Paragraph& p : doc.paragraphs) {
        // A page's title and attribute texts have a place in the page alone,
        // which the other formats leave out.
        if (mdfconv::IsPageOnlyAnchor(p.anchor)) continue;
        out += "P";
        if (p.heading) out += "<h" + std::to_string(p.heading) + ">";
        if (p.list.level) {
            out += "<l" + std::to_string(p.list.level) + "." + std::to_string(p.list.list) + "." +
                   std::to_string(static_cast<int>(p.list.kind)) + "." + std::to_string(p.list.start) + ">";
        }
        if (p.cell.table) {
            out += "<t" + std::to_string(p.cell.table) + "." + std::to_string(p.cell.row) + "." +
                   std::to_string(p.cell.cell) + (p.cell.header ? "h" : "") + ">";
        }
        if (p.note) out += "<n" + std::to_string(p.note) + ">";
        if (p.code) out += "<v" + std::to_string(p.code) + ">";
        if (p.part) out += "<p" + std::to_string(p.part) + ">";
        // Section 1 is left unmarked, so a document of one section reads the same as one whose
        // paragraphs carry no section number.
        if (p.section > 1) out += "<s" + std::to_string(p.section) + ">";
        out += ":";
        // Where a run stood in its original (its pair of codes) is the
        // write-back's alone: text of one format reads as one run.
        auto plain = [](Format f) {
            // The format came in by value, so clearing this leaves the document's own run
            // untouched.
            f.look = 0;
            return f;
        };
        const mdfconv::Run* previous = nullptr;
        for (const mdfconv::Run& r : p.runs) {
            // Two bold text runs "a" and "b" that differ in look alone give "[b]ab". A picture or
            // note reference between them breaks the chain, and the text after it opens a bracket
            // of its own.
            const bool joins = previous && previous->kind == mdfconv::RunKind::Text &&
                               r.kind == mdfconv::RunKind::Text && plain(previous->format) == plain(r.format);
            previous = &r;
            if (joins) {
                // A raw line break would pass for the end of the paragraph's line, so it is spelt
                // out, here and for the run that opens a bracket.
                for (char c : r.text) out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
                continue;
            }
            out += "[";
            if (r.format.bold) out += "b";
            if (r.format.italic) out += "i";
            if (r.format.underline) out += "u";
            if (r.format.code) out += "c";
            if (r.format.baseline == mdfconv::Baseline::Superscript) out += "^";
            if (r.format.baseline == mdfconv::Baseline::Subscript) out += "_";
            if (!r.format.face.empty()) out += " " + r.format.face;
            // Sizes stay in half-points: the sample's Verdana run of 48 is described as "[ Verdana
            // 48] big".
            if (r.format.halfPoints) out += " " + std::to_string(r.format.halfPoints);
            if (!r.format.link.empty()) out += " ->" + r.format.link;
            if (!r.format.field.empty()) out += " {" + r.format.field + "}";
            if (r.format.item) out += " #" + std::to_string(r.format.item);
            out += "]";
            if (r.kind == mdfconv::RunKind::Image) out += "{img " + std::to_string(r.object) + "}";
            if (r.kind == mdfconv::RunKind::NoteRef) out += "{note " + std::to_string(r.object) + "}";
            // A kept run is identified by its own item number, not by object as pictures and notes
            // are, nor by the item of its format.
            if (r.kind == mdfconv::RunKind::Kept) out += "{kept " + std::to_string(r.item) + "}";
            for (char c : r.text) {
                if (c == '\n') out += "\\n";
                else if (c == '\t') out += "\\t";
                else out += c;
            }
        }
        out += "\n";
    }
    // Of the picture's data the length alone is given, so a test that cares about the bytes
    // compares them itself.
    for (const mdfconv::Image& i : doc.images) {
        out += "I:" + i.mime + " " + std::to_string(i.data.size()) + "B " + i.reference + " '" + i.description + "' " +
               std::to_string(i.width) + "x" + std::to_string(i.height) + "\n";
    }
    if (doc.simplified) out += "simplified=" + std::to_string(doc.simplified) + "\n";
    if (!doc.pageSetup.empty()) out += "page=" + doc.pageSetup + "\n";
    for (size_t i = 0; i < doc.sectionSetups.size(); ++i)
        out += "section " + std::to_string(i + 1) + "=" + doc.sectionSetups[i] + "\n";
    for (size_t i = 0; i < doc.parts.size(); ++i) {
        const mdfconv::Part& part = doc.parts[i];
        // Any kind other than header and footer is described as a comment.
        const char* kind = part.kind == mdfconv::PartKind::Header   ? "header "
                           : part.kind == mdfconv::PartKind::Footer ? "footer "
                                                                    : "comment ";
        out += "part " + std::to_string(i + 1) + "=" + kind + part.place + " in " + std::to_string(part.section);
        // The author appears together with the anchor; a part whose anchor is 0 is described
        // without either.
        if (part.anchor) out += " at " + std::to_string(part.anchor) + " by " + part.author;
        out += "\n";
    }
    return out;
}

// Letters other than the three are ignored, and an empty string sets no flag. The loop reads up to
// the terminating zero, so flags must not be null.
Format Fmt(const char* flags, const char* face, int halfPoints) {
    Format f;
    for (const char* p = flags; *p; ++p) {
        if (*p == 'b') f.bold = true;
        if (*p == 'i') f.italic = true;
        if (*p == 'u') f.underline = true;
    }
    f.face = face;
    f.halfPoints = halfPoints;
    return f;
}

// Works on its own copy, so the caller's document keeps its numbers. The item of a kept run stays,
// as it is a field of the run and not of its format.
Document WithoutElementNumbers(Document doc) {
    for (mdfconv::Paragraph& p : doc.paragraphs) {
        for (mdfconv::Run& r : p.runs) r.format.item = 0;
    }
    return doc;
}

Document SampleDocument() {
    Document doc;
    // Windows-1252 bytes: an accented e and an en dash. A hex escape takes in every hex digit
    // after it, so text going on with a digit or a letter from a to f needs a split literal.
    doc.name = "Caf\xE9 report \x96 draft";
    Paragraph p1;
    p1.Append(Fmt(""), "Plain start, ");
    // Neighbouring runs differ in format throughout this paragraph, so each keeps its own bracket
    // in the description and a lost or shifted boundary shows.
    p1.Append(Fmt("b"), "bold");
    p1.Append(Fmt(""), " and ");
    p1.Append(Fmt("i"), "italic");
    p1.Append(Fmt(""), " and ");
    p1.Append(Fmt("u"), "underlined");
    p1.Append(Fmt(""), " and ");
    p1.Append(Fmt("biu"), "all three");
    p1.Append(Fmt(""), ".");
    doc.paragraphs.push_back(p1);
    Paragraph p2;
    p2.Append(Fmt("", "Courier New", 20), "Courier ten");
    p2.Append(Fmt(""), " then ");
    // 33 half-points are 16.5 points, a size that rounding to whole points would change.
    p2.Append(Fmt("b", "Times New Roman", 33), "Times sixteen and a half");
    p2.Append(Fmt("", "Verdana", 48), " big");
    doc.paragraphs.push_back(p2);
    doc.paragraphs.emplace_back();  // empty
    Paragraph p3;
    p3.Append(Fmt(""), "C\xF4te d'Azur \x93quoted\x94 \x91single\x92 \x85 \x80 5 \xBD \xDF\xFC\xF1");
    doc.paragraphs.push_back(p3);
    Paragraph p4;
    // Angle brackets, ampersand and quotes have a meaning in HTML and XML, backslash and braces in
    // RTF, so a writer that forgets to escape one is found out.
    p4.Append(Fmt(""), "a < b > c \\ d & e \"f\" {g}");
    doc.paragraphs.push_back(p4);
    Paragraph p5;
    p5.Append(Fmt(""), "Col1\tCol2");
    // The line break stays inside the paragraph and opens a run of another format. Plain text
    // cannot tell it from a paragraph's end and reads two paragraphs here.
    p5.Append(Fmt("i"), "\nnext line");
    doc.paragraphs.push_back(p5);
    return doc;
}

std::string SmallPng() {
    // 8 by 8 pixels of one blue, as a PNG encoder writes them.
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29, 0xdc, 0x00,
        0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xd0, 0x88, 0x3a, 0x81, 0x15, 0x31, 0x0c,
        0x2d, 0x09, 0x00, 0x14, 0xa8, 0x52, 0x81, 0xe1, 0x6b, 0x8b, 0x9e, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
        0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The length, 74 bytes, is passed because the data holds zero bytes, at which a plain C string
    // would end.
    return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

Document StructuredDocument() {
    using mdfconv::ListKind;
    using mdfconv::RunKind;
    Document doc;
    doc.name = "Structure";
    // Each paragraph is completed before the next is added, since a growing container may move its
    // elements and leave an earlier reference dangling.
    auto para = [&doc]() -> Paragraph& { return doc.paragraphs.emplace_back(); };
    Format link = Fmt("");
    // The ampersand has to be escaped in markup and unescaped on reading, while the percent codes
    // must come through as they are.
    link.link = "https://example.org/a?x=1&y=%22q%22";
    Format code = Fmt("", "Courier New", 20);
    code.code = true;

    Paragraph& h1 = para();
    h1.heading = 1;
    h1.Append(Fmt("b"), "Getting started");
    Paragraph& body = para();
    body.Append(Fmt(""), "See the ");
    body.Append(link, "project page");
    body.Append(Fmt(""), ". Run ");
    body.Append(code, "apt-get install foo");
    body.Append(Fmt(""), " now.");
    // Refers to the paragraph near the end whose note is 1; the two numbers must agree.
    body.AppendObject(Fmt(""), RunKind::NoteRef, 1);
    auto item = [&](int level, int list, ListKind kind, int start, const char* text) -> Paragraph& {
        Paragraph& p = para();
        // The list item takes its kind before its list number, the other way round from this
        // helper's parameters.
        p.list = mdfconv::ListItem{level, kind, list, start};
        p.Append(Fmt(""), text);
        return p;
    };
    item(1, 1, ListKind::Bullet, 1, "First item");
    // Nested items share list number 1 with the bullets around them and differ in level and kind.
    item(2, 1, ListKind::Decimal, 1, "Nested one");
    item(2, 1, ListKind::Decimal, 1, "Nested two");
    item(1, 1, ListKind::Bullet, 1, "Second item ").Append(Fmt("i"), "in italics");
    // A new list number separates this list from the one before. Both items carry the list's
    // start, 3, not their own position, so the second stands for number 4.
    item(1, 2, ListKind::Decimal, 3, "Third, numbered");
    item(1, 2, ListKind::Decimal, 3, "Fourth, numbered");
    auto cell = [&](int row, int column, bool header, const char* text, const char* flags) {
        Paragraph& p = para();
        p.cell = mdfconv::CellPlace{1, row, column, header};
        p.Append(Fmt(flags), text);
    };
    cell(1, 1, true, "Name", "b");
    cell(1, 2, true, "Size", "b");
    cell(2, 1, false, "Red house", "");
    // The same row and column as the line before, which makes this a second paragraph of that cell
    // and not a new cell.
    cell(2, 1, false, "two paragraphs", "");
    // The paragraph is added even without text, so that the cell keeps its place in the row.
    cell(2, 2, false, "", "");
    cell(3, 1, false, "Green tree", "");
    cell(3, 2, false, "Small", "");
    Paragraph& picture = para();
    // Picture 1 is the first entry of the document's images, added at the end of this function.
    picture.AppendObject(Fmt(""), RunKind::Image, 1);
    picture.Append(Fmt(""), " A picture");
    Paragraph& h2 = para();
    h2.heading = 2;
    h2.Append(Fmt("b"), "Details");
    Format raised = Fmt(""), lowered = Fmt("");
    raised.baseline = mdfconv::Baseline::Superscript;
    lowered.baseline = mdfconv::Baseline::Subscript;
    Paragraph& numbers = para();
    numbers.Append(Fmt(""), "There are 2");
    numbers.Append(raised, "64");
    numbers.Append(Fmt(""), " values and H");
    numbers.Append(lowered, "2");
    numbers.Append(Fmt(""), "O.");
    // Two code blocks, the first of two lines, with text between them.
    Paragraph& block1 = para();
    block1.code = 1;
    block1.Append(code, "$ diff -u a b >p.patch\n  Section:\tperl");
    para().Append(Fmt(""), "Then:");
    Paragraph& block2 = para();
    block2.code = 2;
    // Leading and doubled blanks would collapse in ordinary HTML text, so they show whether code
    // keeps its spacing.
    block2.Append(code, "    Priority:  optional");
    Paragraph& note = para();
    note.note = 1;
    note.Append(Fmt(""), "The note's text.");
    mdfconv::Image image;
    image.mime = "image/png";
    image.data = SmallPng();
    image.description = "A small picture";
    image.width = image.height = 3600;
    doc.images.push_back(image);
    return doc;
}

std::string Zip(std::initializer_list<std::pair<const char*, std::string>> parts) {
    mdfconv::ZipWriter zip;
    for (const auto& [name, data] : parts) zip.Add(name, data);
    std::string out;
    // A failed packing gives an empty string and no test failure here; the caller sees it in what
    // it does with the bytes.
    if (zip.Finish(out) != 0) out.clear();
    return out;
}

std::string FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory iterator gives no particular order, so sorting is what makes the listing
    // comparable. Subfolders are listed by name too, but not entered.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += n + ";";
    return out;
}

}  // namespace convtest
