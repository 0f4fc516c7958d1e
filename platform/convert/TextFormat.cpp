/*
 * Turns plain text bytes into paragraphs, and a document back into plain text. Reading settles the
 * decoding once for the whole input, then cuts it into lines and hands each to a callback, which
 * for a full document adds it there. Writing walks the blocks of the body and then those of the
 * notes, recursing into list entries, and gathers everything in one string that is converted to
 * UTF-8 at the very end.
 */
#include "platform/convert/TextFormat.h"

#include "platform/convert/Blocks.h"
#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"

#include <functional>

namespace mdfconv {

bool LooksLikeText(std::string_view bytes) {
    for (char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Tested unsigned: where char is signed, an accented letter such as 0xE9 would be negative
        // and fall below 32.
        if (u < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && u != 0x1A) return false;
    }
    return true;
}

int32_t ReadTextParagraphs(std::string_view bytes, const TextDecoding& decoding,
                           const std::function<void(const Paragraph& p)>& take) {
    // All bytes are checked before the first paragraph is handed on, so a refused input never
    // reaches the callback.
    if (!LooksLikeText(bytes)) return MDF_UNKNOWNSOURCEFORMAT;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const bool utf8 = decoding.utf8;
    // The old end-of-file mark ends the text.
    if (const size_t eof = bytes.find('\x1A'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    // Lines end at ASCII characters, which UTF-8 writes as they are, so each
    // line is converted on its own: the text is never held twice.
    const Format plain;
    size_t pos = 0;
    size_t count = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find_first_of("\r\n\f", pos);
        const std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Counted before the line is converted: the paragraph that reaches the limit is still
        // handed on and the next one throws, after the callback has taken those before it.
        if (++count > kMdfMaxParagraphs) throw DocumentTooLarge{};
        Paragraph p;
        p.Append(plain, utf8 ? Utf8ToText(line) : AnsiToText(line));
        take(p);
        if (end == std::string_view::npos) break;
        pos = end + 1;
        // CR LF is one line end: in "a\r\nb" the CR is at 1, so pos becomes 2 and then 3, at the
        // "b". Without this step an empty paragraph would come between them. A line end that
        // closes the text adds no paragraph: "a\n" gives one, "a\n\n" two.
        if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return MDF_OK;
}

int32_t ReadText(std::string_view bytes, Document& doc) {
    doc.paragraphs.clear();
    const TextDecoding decoding = DecideTextDecoding(bytes);
    if (decoding.invalid > 0) doc.simplified |= kSimplifiedCharacters;
    return ReadTextParagraphs(bytes, decoding, [&doc](const Paragraph& p) { doc.AddParagraph(p); });
}

namespace {

// Plain text keeps the structure as text: list items with their bullet or
// number, table cells side by side with tabs, a link's target after its
// text, a picture's description, raised and lowered text after a "^" and a
// "_" (2^64, H_2O: the digits are not joined to the number before them),
// code blocks line by line as written, footnotes at the end under their
// marks.
class TextWriter {
public:
    explicit TextWriter(const Document& doc) : m_doc(doc) {}

    std::string Write() {
        Blocks(MainBlocks(m_doc), 0);
        for (const NoteText& note : NoteBlocks(m_doc)) {
            // Waits in m_prefix until Line writes it and clears it, so the mark stands before the
            // note's first line only.
            m_prefix = "[" + std::to_string(note.note) + "] ";
            Blocks(note.blocks, 0);
        }
        return Cp1252ToUtf8(m_text);
    }

private:
    void Blocks(const std::vector<Block>& blocks, int indent) {
        for (const Block& b : blocks) {
            switch (b.kind) {
            case Block::Kind::Paragraph: Line(*b.paragraph, std::string(static_cast<size_t>(indent) * 2, ' ')); break;
            case Block::Kind::List: List(b, indent); break;
            case Block::Kind::Table: Table(b); break;
            case Block::Kind::Code:
                for (const Paragraph* line : b.lines) Line(*line, std::string());
                break;
            }
        }
    }

    void List(const Block& list, int indent) {
        // Numbers run on from the list's start, and an entry without a paragraph of its own still
        // uses one up.
        int n = list.start;
        for (const ListEntry& item : list.items) {
            std::string label = list.listKind == ListKind::Bullet ? "- " : std::to_string(n++) + ". ";
            if (item.paragraph) Line(*item.paragraph, std::string(static_cast<size_t>(indent) * 2, ' ') + label);
            // Each level adds two blanks, so an entry's children start below its text when the
            // label is "- ".
            Blocks(item.children, indent + 1);
        }
    }

    void Table(const Block& table) {
        for (const TableRow& row : table.rows) {
            std::string line;
            for (size_t c = 0; c < row.cells.size(); ++c) {
                if (c > 0) line += '\t';
                std::string cell;
                for (const Block& b : row.cells[c]) {
                    std::vector<const Paragraph*> paras = b.lines;
                    if (b.kind == Block::Kind::Paragraph) paras.push_back(b.paragraph);
                    for (const Paragraph* p : paras) {
                        if (!cell.empty()) cell += ' ';
                        cell += Inline(*p);
                    }
                }
                // Tabs and line ends part the cells and rows here, so those within a cell's text
                // become blanks.
                for (char& ch : cell) {
                    if (ch == '\n' || ch == '\t') ch = ' ';
                }
                line += cell;
            }
            m_text += line + '\n';
        }
    }

    void Line(const Paragraph& p, const std::string& lead) {
        m_text += m_prefix + lead + Inline(p) + '\n';
        m_prefix.clear();
    }

    // Joins the runs into one string, holding back a link's target until the link ends.
    // Neighbouring runs with the same target count as one link, so the target follows the last of
    // them.
    std::string Inline(const Paragraph& p) const {
        std::string out;
        std::string link, linkText;
        auto endLink = [&]() {
            // A link whose text is its target is written once.
            if (!link.empty() && linkText != link && "mailto:" + linkText != link) out += " <" + link + ">";
            link.clear();
            linkText.clear();
        };
        for (const Run& r : p.runs) {
            // A note mark counts as outside any link, so a link before it is closed first and its
            // target stands ahead of the mark.
            const std::string& target = r.kind == RunKind::NoteRef ? std::string() : r.format.link;
            if (target != link) {
                endLink();
                link = target;
            }
            std::string text;
            if (r.kind == RunKind::Image) {
                // Image numbers start at 1; one outside the list gives no image, and the text
                // falls back to "[image]".
                const Image* image = r.object >= 1 && r.object <= static_cast<int>(m_doc.images.size())
                                         ? &m_doc.images[static_cast<size_t>(r.object - 1)]
                                         : nullptr;
                text = "[" + (image && !image->description.empty() ? image->description : std::string("image")) + "]";
            } else if (r.kind == RunKind::NoteRef) {
                text = "[" + std::to_string(r.object) + "]";
            } else {
                text = r.text;
                if (r.format.baseline == Baseline::Superscript) text = "^" + text;
                if (r.format.baseline == Baseline::Subscript) text = "_" + text;
            }
            out += text;
            if (!link.empty()) linkText += text;
        }
        // A link that reaches the end of the paragraph has no later run to close it.
        endLink();
        return out;
    }

    const Document& m_doc;
    std::string m_text;
    std::string m_prefix;
};

}  // namespace

std::string WriteText(const Document& doc) { return TextWriter(doc).Write(); }

}  // namespace mdfconv
