/*
 * Keeps laid-out lines in a std::list, where a line's address stays valid until that line is
 * deleted. Link stores in each line its own list iterator, which lets Next, Prev and Delete work
 * from a bare pointer without searching. Deletions go through Delete, which clears the list's
 * references to the line before erasing it.
 */
#include "project/panes/LayoutLine.h"

CLayoutLine* CLineList::First() { return m_lines.empty() ? nullptr : &m_lines.front(); }

CLayoutLine* CLineList::Last() { return m_lines.empty() ? nullptr : &m_lines.back(); }

CLayoutLine* CLineList::Next(const CLayoutLine* line) {
    if (!line)
        return nullptr;
    auto it = std::next(line->m_self);
    return it == m_lines.end() ? nullptr : &*it;
}

CLayoutLine* CLineList::Prev(const CLayoutLine* line) {
    if (!line || line->m_self == m_lines.begin())
        return nullptr;
    return &*std::prev(line->m_self);
}

CLayoutLine* CLineList::Link(CLayoutLine* after, CLayoutLine&& line) {
    auto where = after ? std::next(after->m_self) : m_lines.begin();
    auto it = m_lines.insert(where, std::move(line));
    // Must follow the insertion, as the iterator names the line's place in this list.
    it->m_self = it;
    return &*it;
}

CLayoutLine* CLineList::InsertLine(CLayoutLine* after, CLayoutLine&& line, int32_t& replaced, bool breakMode) {
    // Next(after) is asked again each round because old has just been destroyed. With old lines at
    // offsets 10 and 20 and a new one at 20, this removes the first; the second resumes, stays
    // behind the new line, or goes in break mode.
    for (CLayoutLine* old = Next(after); old && old->m_start < line.m_start; old = Next(after)) {
        Delete(old);
        ++replaced;
    }
    CLayoutLine* old = Next(after);
    if (!breakMode) {
        if (old && old->m_start.SameChar(line.m_start) && old->SameLayout(line))
            return nullptr;
    } else {
        for (; old && old->m_start <= line.m_start; old = Next(after)) {
            Delete(old);
            ++replaced;
        }
    }
    return Link(after, std::move(line));
}

int CLineList::FindLine(const TDocPos& pos, CLayoutLine*& line) {
    line = nullptr;
    CLayoutLine* first = First();
    if (!first || pos < first->m_start)
        return kBefore;
    for (CLayoutLine* l = first; l; l = Next(l)) {
        CLayoutLine* next = Next(l);
        if (next && pos < next->m_start) {
            line = l;
            return kFound;
        }
        if (!next) {
            line = l;
            // Text after the last line counts as found only once that line is the document's end;
            // until then the caller gets the last line with kBeyond.
            return l == m_end ? kFound : kBeyond;
        }
    }
    return kBeyond;
}

void CLineList::DropReferences(const CLayoutLine* line) {
    for (CLayoutLine** ref : {&m_current, &m_top, &m_bottom, &m_end, &m_cellsLine, &m_caretLine})
        if (*ref == line)
            *ref = nullptr;
    if (!m_caretLine)
        m_caretCell = -1;
}

void CLineList::Delete(CLayoutLine* line) {
    if (!line)
        return;
    DropReferences(line);
    m_lines.erase(line->m_self);
}

void CLineList::DeleteFrom(CLayoutLine* line) {
    while (line) {
        // Fetched before Delete destroys the line that leads to it.
        CLayoutLine* next = Next(line);
        Delete(line);
        line = next;
    }
}

void CLineList::DeleteBefore(CLayoutLine* line) {
    // The line must belong to this list, since reaching it ends the loop.
    while (line && First() != line)
        Delete(First());
}

void CLineList::Clear() {
    while (!m_lines.empty())
        Delete(&m_lines.front());
}
