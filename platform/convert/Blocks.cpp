/*
 * Groups flat paragraphs into nested blocks by the table, list and code numbers they carry. The
 * public functions first pick paragraphs by footnote and part; BuildBlocks then walks them,
 * handing tables to BuildTable and lists to BuildList, which move the shared index past what they
 * took. Table cells come back to BuildBlocks. Blocks point at the document's paragraphs, so the
 * document must outlive them and its paragraphs must stay in place.
 */
#include "platform/convert/Blocks.h"

#include <algorithm>
#include <map>

namespace mdfconv {
namespace {

using Paras = std::vector<const Paragraph*>;

std::vector<Block> BuildBlocks(const Paras& paras, size_t begin, size_t end, bool inTable);

// The items of one list level from `i` on: items of this level, with the
// deeper items after each as a list inside it; ends before an item of a
// shallower level.
Block BuildList(const Paras& paras, size_t& i, size_t end, int level) {
    Block list;
    list.kind = Block::Kind::List;
    list.level = level;
    list.list = paras[i]->list.list;
    list.listKind = paras[i]->list.kind;
    list.start = paras[i]->list.start;
    // True until an item of this level is met: the kind and start set above may come from a code
    // line or a deeper item, and the first item of this level replaces them.
    bool first = true;
    while (i < end) {
        const Paragraph* p = paras[i];
        if (p->list.level < level) break;
        if (p->list.level == level && p->code > 0) {
            // A code block inside the item before it: its lines that
            // follow one another.
            if (list.items.empty()) list.items.push_back(ListEntry{});
            Block code;
            code.kind = Block::Kind::Code;
            const int number = p->code;
            while (i < end && paras[i]->code == number && paras[i]->list.level == level) code.lines.push_back(paras[i++]);
            list.items.back().children.push_back(std::move(code));
            continue;
        }
        if (p->list.level == level) {
            if (first) {
                list.listKind = p->list.kind;
                list.start = p->list.start;
                first = false;
            }
            list.items.push_back(ListEntry{p, {}});
            ++i;
            continue;
        }
        // A deeper item: a list inside the item before it (or inside an
        // item of its own when the list begins deeper).
        if (list.items.empty()) list.items.push_back(ListEntry{});
        // Going down one level at a time, a list that begins with an item of level 3 gets an empty
        // item at level 1 and another at level 2, and the item itself lands in the third list.
        list.items.back().children.push_back(BuildList(paras, i, end, level + 1));
    }
    return list;
}

// Rows and cells end where the number changes between neighbours, so the paragraphs of one cell
// must follow one another. The inner loops check the table number too, since the next table may
// begin with the same row and cell numbers.
Block BuildTable(const Paras& paras, size_t& i, size_t end) {
    Block table;
    table.kind = Block::Kind::Table;
    const int number = paras[i]->cell.table;
    while (i < end && paras[i]->cell.table == number) {
        const int row = paras[i]->cell.row;
        TableRow r;
        r.header = paras[i]->cell.header;
        while (i < end && paras[i]->cell.table == number && paras[i]->cell.row == row) {
            const int cell = paras[i]->cell.cell;
            const size_t from = i;
            while (i < end && paras[i]->cell.table == number && paras[i]->cell.row == row &&
                   paras[i]->cell.cell == cell)
                ++i;
            // These paragraphs still carry their table number; without inTable set, BuildBlocks
            // would begin the same table again without end.
            r.cells.push_back(BuildBlocks(paras, from, i, true));
        }
        table.columns = std::max(table.columns, static_cast<int>(r.cells.size()));
        table.rows.push_back(std::move(r));
    }
    return table;
}

std::vector<Block> BuildBlocks(const Paras& paras, size_t begin, size_t end, bool inTable) {
    std::vector<Block> blocks;
    size_t i = begin;
    while (i < end) {
        // The order of the cases matters: a code line with a list level goes to BuildList, which
        // puts it inside its item.
        const Paragraph* p = paras[i];
        if (!inTable && p->cell.table > 0) {
            blocks.push_back(BuildTable(paras, i, end));
        } else if (p->list.level > 0) {
            // One list: the items that follow one another with its number.
            const int number = p->list.list;
            // Outside a table the run also ends at a table's paragraph, even one with the same
            // list number, so that the table becomes a block of its own.
            size_t last = i;
            while (last < end && paras[last]->list.level > 0 && paras[last]->list.list == number &&
                   (inTable || paras[last]->cell.table == 0))
                ++last;
            while (i < last) blocks.push_back(BuildList(paras, i, last, 1));
        } else if (p->code > 0) {
            // One code block: its paragraphs that follow one another.
            Block b;
            b.kind = Block::Kind::Code;
            const int number = p->code;
            // Comparing cells keeps a code block of the text from running on into a table that
            // follows with the same code number.
            while (i < end && paras[i]->code == number && paras[i]->list.level == 0 &&
                   paras[i]->cell == p->cell)
                b.lines.push_back(paras[i++]);
            blocks.push_back(std::move(b));
        } else {
            Block b;
            b.paragraph = p;
            blocks.push_back(std::move(b));
            ++i;
        }
    }
    return blocks;
}

}  // namespace

// emplace leaves an existing entry alone, so the first item added for a level decides its kind and
// start.
void ListLevels::Add(const ListItem& item) { m_levels.emplace(item.level, std::make_pair(item.kind, item.start)); }

ListKind ListLevels::Kind(int level) const {
    const auto it = m_levels.find(level);
    if (it != m_levels.end()) return it->second.first;
    // The map is ordered by level, so its first entry is the shallowest level that has an item.
    return m_levels.empty() ? ListKind::Bullet : m_levels.begin()->second.first;
}

int ListLevels::Start(int level) const {
    const auto it = m_levels.find(level);
    return it != m_levels.end() ? it->second.second : 1;
}

std::map<int, ListLevels> ListsOf(const Document& doc) {
    std::map<int, ListLevels> lists;
    for (const Paragraph& p : doc.paragraphs) {
        if (p.list.level > 0) lists[p.list.list].Add(p.list);
    }
    return lists;
}

std::vector<Block> MainBlocks(const Document& doc) {
    // Footnote paragraphs are left out before the grouping, so list items on both sides of one
    // still join in one list.
    Paras paras;
    for (const Paragraph& p : doc.paragraphs) {
        if (p.note == 0) paras.push_back(&p);
    }
    return BuildBlocks(paras, 0, paras.size(), false);
}

std::vector<Block> BodyBlocks(const Document& doc) {
    Paras paras;
    for (const Paragraph& p : doc.paragraphs) {
        if (p.note == 0 && p.part == 0) paras.push_back(&p);
    }
    return BuildBlocks(paras, 0, paras.size(), false);
}

std::vector<Block> PartBlocks(const Document& doc, int part) {
    Paras paras;
    for (const Paragraph& p : doc.paragraphs) {
        if (p.note == 0 && p.part == part) paras.push_back(&p);
    }
    return BuildBlocks(paras, 0, paras.size(), false);
}

const Paragraph* FirstParagraph(const Block& block) {
    if (block.paragraph) return block.paragraph;
    if (!block.lines.empty()) return block.lines.front();
    for (const ListEntry& item : block.items) {
        if (item.paragraph) return item.paragraph;
        for (const Block& child : item.children) {
            if (const Paragraph* p = FirstParagraph(child)) return p;
        }
    }
    for (const TableRow& row : block.rows) {
        for (const auto& cell : row.cells) {
            for (const Block& b : cell) {
                if (const Paragraph* p = FirstParagraph(b)) return p;
            }
        }
    }
    return nullptr;
}

std::vector<NoteText> NoteBlocks(const Document& doc) {
    // The map gathers a note's paragraphs even when others stand between them, and gives the notes
    // by rising number, whatever their order in the document.
    std::map<int, Paras> notes;
    for (const Paragraph& p : doc.paragraphs) {
        if (p.note > 0) notes[p.note].push_back(&p);
    }
    std::vector<NoteText> out;
    for (const auto& [note, paras] : notes) out.push_back(NoteText{note, BuildBlocks(paras, 0, paras.size(), false)});
    return out;
}

}  // namespace mdfconv
