/*
 * Keeps objects in doubly linked lists that have no list object of their own: any member leads to
 * both ends through First and Last. The insertions first call the object's virtual Unlink, so an
 * object is in one list at a time, and destroying an object takes it out of its list. A group adds
 * ownership on top, deleting its children before it leaves its own siblings.
 */
#include "core/Linkable.h"

CLinkable::~CLinkable() { UnlinkFromList(); }

void CLinkable::UnlinkFromList() {
    if (m_prev != nullptr)
        m_prev->m_next = m_next;
    if (m_next != nullptr)
        m_next->m_prev = m_prev;
    m_prev = nullptr;
    m_next = nullptr;
}

void CLinkable::Unlink() { UnlinkFromList(); }

void CLinkable::InsertAfter(CLinkable* position, CLinkable* object) {
    if (position == nullptr || object == nullptr || position == object)
        return;
    // Must come before position's links are read, since the object may already be position's
    // neighbour. With A, B and InsertAfter(A, B), unlinking B first sets A's next to null;
    // otherwise B would become its own next.
    object->Unlink();
    object->m_prev = position;
    object->m_next = position->m_next;
    if (position->m_next != nullptr)
        position->m_next->m_prev = object;
    position->m_next = object;
}

void CLinkable::InsertBefore(CLinkable* position, CLinkable* object) {
    if (position == nullptr || object == nullptr || position == object)
        return;
    object->Unlink();
    object->m_next = position;
    object->m_prev = position->m_prev;
    if (position->m_prev != nullptr)
        position->m_prev->m_next = object;
    position->m_prev = object;
}

void CLinkable::AddToEnd(CLinkable* object) {
    if (object == nullptr || object == this)
        return;
    // Unlinked before Last(this) is searched: if the object were still the last one, the search
    // would return the object itself and InsertAfter would refuse it.
    object->Unlink();
    InsertAfter(Last(this), object);
}

void CLinkable::AppendChain(CLinkable* object, CLinkable* chain) {
    if (object == nullptr || chain == nullptr)
        return;
    CLinkable* last = Last(object);
    // A chain that already belongs to the object's list would make a cycle.
    for (CLinkable* p = First(object); p != nullptr; p = p->m_next)
        if (p == chain)
            return;
    // A chain may start in the middle of another list; the objects before it are closed off and
    // stay a list of their own.
    if (chain->m_prev != nullptr)
        chain->m_prev->m_next = nullptr;
    chain->m_prev = last;
    last->m_next = chain;
}

CLinkable* CLinkable::First(CLinkable* object) {
    if (object == nullptr)
        return nullptr;
    while (object->m_prev != nullptr)
        object = object->m_prev;
    return object;
}

CLinkable* CLinkable::Last(CLinkable* object) {
    if (object == nullptr)
        return nullptr;
    while (object->m_next != nullptr)
        object = object->m_next;
    return object;
}

void CLinkable::SwapWith(CLinkable* other) {
    if (other == nullptr || other == this)
        return;
    CLinkable* a = this;
    CLinkable* b = other;
    // Neighbours need their own case, because the general exchange below would copy a link from
    // one of them to the other and leave an object pointing at itself. X, a, b, Y becomes X, b, a,
    // Y.
    if (a->m_next == b || b->m_next == a) {
        if (b->m_next == a) {
            CLinkable* t = a;
            a = b;
            b = t;
        }
        // a directly before b
        CLinkable* before = a->m_prev;
        CLinkable* after = b->m_next;
        if (before != nullptr)
            before->m_next = b;
        if (after != nullptr)
            after->m_prev = a;
        b->m_prev = before;
        b->m_next = a;
        a->m_prev = b;
        a->m_next = after;
        return;
    }
    CLinkable* aPrev = a->m_prev;
    CLinkable* aNext = a->m_next;
    CLinkable* bPrev = b->m_prev;
    CLinkable* bNext = b->m_next;
    if (aPrev != nullptr)
        aPrev->m_next = b;
    if (aNext != nullptr)
        aNext->m_prev = b;
    if (bPrev != nullptr)
        bPrev->m_next = a;
    if (bNext != nullptr)
        bNext->m_prev = a;
    a->m_prev = bPrev;
    a->m_next = bNext;
    b->m_prev = aPrev;
    b->m_next = aNext;
}

void DeleteLinkedList(CLinkable* object) {
    CLinkable* current = CLinkable::First(object);
    while (current != nullptr) {
        // Read before the delete, whose destructor clears the object's links.
        CLinkable* next = current->Next();
        delete current;
        current = next;
    }
}

CLinkableGroup::~CLinkableGroup() { DeleteChildren(); }

void CLinkableGroup::DeleteChildren() {
    while (m_firstChild != nullptr) {
        CLinkable* child = m_firstChild;
        // The head moves on before the child is deleted, so it never points at a destroyed object;
        // the child's destructor then clears the new head's previous link.
        m_firstChild = child->Next();
        delete child;
    }
}
