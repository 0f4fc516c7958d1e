#pragma once
// The nesting that the writers of structured formats need, built from the
// flat paragraphs of a document: lists with their items and the lists inside
// them, tables with their rows and cells, and the text of each footnote.
#include "platform/convert/Document.h"

#include <map>
#include <utility>
#include <vector>

namespace mdfconv {

struct Block;

struct ListEntry {
    const Paragraph* paragraph = nullptr;  // null for an item that only holds a deeper list
    std::vector<Block> children;           // the code blocks and lists inside the item
};

struct TableRow {
    bool header = false;
    std::vector<std::vector<Block>> cells;
};

struct Block {
    enum class Kind { Paragraph, List, Table, Code } kind = Kind::Paragraph;
    const Paragraph* paragraph = nullptr;  // Kind::Paragraph
    // Kind::Code: the paragraphs of one code block, in order.
    std::vector<const Paragraph*> lines;
    // Kind::List: the kind and first number of this level's items.
    ListKind listKind = ListKind::Bullet;
    int start = 1;
    int level = 1;
    int list = 0;
    std::vector<ListEntry> items;
    std::vector<TableRow> rows;  // Kind::Table
    int columns = 0;             // Kind::Table: the most cells of a row
};

// What each level of one list is: the kind and first number of its first
// item; a level no item has takes the kind of the list's first level.
class ListLevels {
public:
    void Add(const ListItem& item);
    ListKind Kind(int level) const;
    int Start(int level) const;

private:
    std::map<int, std::pair<ListKind, int>> m_levels;
};

// The levels of every list of the document, by list number.
std::map<int, ListLevels> ListsOf(const Document& doc);

// The blocks of the main text (paragraphs of no footnote), in order. The
// paragraphs of headers and footers are among them where they stand, for
// writers that keep them only as text.
std::vector<Block> MainBlocks(const Document& doc);
// The same without the paragraphs of headers and footers, for a writer
// that writes those in places of their own (PartBlocks).
std::vector<Block> BodyBlocks(const Document& doc);
// The blocks of one header or footer (Document::parts, from 1).
std::vector<Block> PartBlocks(const Document& doc, int part);
// The first paragraph a block holds; null for none.
const Paragraph* FirstParagraph(const Block& block);

struct NoteText {
    int note = 0;
    std::vector<Block> blocks;
};
// The text of each footnote that has paragraphs, by footnote number.
std::vector<NoteText> NoteBlocks(const Document& doc);

}  // namespace mdfconv
