#pragma once

#include <cstdint>

#include "core/AttrTable.h"
#include "core/AttrValue.h"
#include "core/BitSet.h"
#include "core/DynArray.h"
#include "core/NamedAttrList.h"
#include "core/StringDyn.h"

// An empty object of a kind, emptied again each time it is lent out, so
// that what a caller writes through the reference reaches no word. Each
// thread has its own: engines on several threads lend them at once, and
// most kinds are counted bodies whose counts one thread alone may change.
template <class T, class... Args> T& LendEmpty(Args... args) {
    static thread_local T empty{args...};
    empty = T{args...};
    return empty;
}

// The body of a word, shared by reference count among word handles. The base
// answers every question with a neutral value; the plain, literal and
// dictionary bodies override what they hold.
class CWordBody {
public:
    CWordBody() = default;
    CWordBody& operator=(const CWordBody&) = delete;
    virtual ~CWordBody() = default;

    // A new body with the same contents and a reference count of 1, or null.
    virtual CWordBody* Clone() const;

    virtual CStringDyn& TextRef();
    virtual CStringDyn& RootRef();
    virtual uint8_t& FormCodeRef();
    virtual CFeatureSet& FeaturesRef();
    virtual CNamedAttrList& AttributesRef();
    virtual CAttrTable& AttrTableRef();
    virtual CMorphMask& MorphMask2Ref();
    virtual CMorphMask& MorphMask3Ref();
    virtual CMorphMask& MorphMaskRef();
    virtual uint8_t& PofSRef();

    virtual bool Test(const TAttrQuery& query);
    virtual bool MorphQuery(const TAttrQuery& query);
    virtual void AssignFrom(const CStringDyn& text, CWordBody* other, uint8_t flag,
                            int32_t language);
    virtual CStringDyn Label() const;
    virtual CStringDyn Text() const;
    virtual int32_t Language() const;
    virtual void SetLiteral(const CStringDyn& text, uint8_t pofs, uint16_t flags, int32_t language);
    virtual void CollectLiteral(CStringList& list);

    // Dictionary data; the dictionary bodies hold it.
    virtual uint8_t DictFlag() const;
    virtual CStringDyn InflectionText() const;
    virtual CStringDyn DictText() const;
    virtual void SetDictText(const CStringDyn& text);
    virtual uint8_t DictByte() const;
    virtual CNamedAttrList DictAttributes() const;
    virtual CIntArray DictIntList() const;
    virtual CStringDyn ExtraText() const;
    virtual int16_t ShortValue() const;
    virtual void SetShortValue(int16_t value);
    virtual CTaggedTextArray& DictAttrListRef();
    virtual CStringDyn DictNote() const;
    virtual void SetDictFlag(uint8_t flag);
    virtual char CodeA() const;
    virtual char CodeB() const;
    virtual int16_t FileShort() const;
    virtual CStringDyn FileText() const;
    virtual int32_t FileValue() const;
    virtual void SetDictByte(uint8_t value);
    virtual void SetCodeA(char code);
    virtual void SetCodeB(char code);
    virtual void SetFileShort(int16_t value);
    virtual void SetFileText(const CStringDyn& text);
    virtual void SetFileValue(int32_t value);
    virtual CStringDyn FormText() const;

    int16_t Status() const { return m_status; }
    void SetStatus(int16_t status) { m_status = status; }
    uint32_t RefCount() const { return m_refs; }
    void SetRefCount(uint32_t refs) { m_refs = refs; }
    void AddRef() { ++m_refs; }
    // Drops one reference; true when none is left.
    bool DropRef() { return --m_refs == 0; }
    // Whether the body is a literal word (CLiteralWord, from which no class
    // derives): the attribute tests of translation units ask such a word
    // directly, and a tag costs less than a look at the type information.
    bool IsLiteral() const { return m_literal; }

protected:
    // Clones copy the status; the reference count of a copy starts at 1.
    // The literal tag is not copied: only the literal word's constructors
    // set it, so that it always tells the body's own type.
    CWordBody(const CWordBody& other) : m_status(other.m_status) {}
    void MarkLiteral() { m_literal = true; }

private:
    int16_t m_status = 0;
    bool m_literal = false;
    // Every handle holding the body counts here; a word shared across a long
    // text can have more holders than 16 bits count.
    uint32_t m_refs = 1;
};
