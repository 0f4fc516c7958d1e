#pragma once

// An object in a doubly linked list of objects. A list is reached from any of
// its objects; the first has no previous object, the last no next one.
class CLinkable {
public:
    CLinkable() = default;
    CLinkable(const CLinkable&) = delete;
    CLinkable& operator=(const CLinkable&) = delete;
    virtual ~CLinkable();
    virtual bool IsValid() const { return true; }
    virtual void Unlink();

    // Links the object directly after (before) position, taking it out of
    // any list it was in first.
    static void InsertAfter(CLinkable* position, CLinkable* object);
    static void InsertBefore(CLinkable* position, CLinkable* object);
    // Links the object after the last object of this list.
    void AddToEnd(CLinkable* object);
    // Links a chain of already linked objects, from its head on, after the
    // last object of the object's list.
    static void AppendChain(CLinkable* object, CLinkable* chain);

    static CLinkable* First(CLinkable* object);
    static CLinkable* Last(CLinkable* object);
    CLinkable* First() { return First(this); }
    CLinkable* Last() { return Last(this); }
    void SwapWith(CLinkable* other);

    CLinkable* Next() const { return m_next; }
    CLinkable* Prev() const { return m_prev; }

protected:
    void UnlinkFromList();

    CLinkable* m_next = nullptr;
    CLinkable* m_prev = nullptr;
};

// Deletes every object of the list that holds the object, first to last.
void DeleteLinkedList(CLinkable* object);

// A linked object that owns a list of children and deletes them with itself.
class CLinkableGroup : public CLinkable {
public:
    CLinkableGroup() = default;
    ~CLinkableGroup() override;

    void AddSibling(CLinkable* object) { AddToEnd(object); }
    CLinkable* FirstChild() const { return m_firstChild; }

protected:
    void DeleteChildren();

    CLinkable* m_firstChild = nullptr;
};
