#pragma once

#include <cstdint>

#include "core/Status.h"
#include "model/WordBody.h"

// A handle to a shared word body. Reads of a handle without a body answer
// fixed defaults; changes first make the body private to the handle (copy on
// write), creating the handle's default body when there is none. When memory
// runs out the status becomes qzstatus::kNoMemory and the change is dropped.
class CWordHandle {
public:
    CWordHandle() = default;
    CWordHandle(const CWordHandle& other);
    CWordHandle& operator=(const CWordHandle& other);
    virtual ~CWordHandle();

    virtual bool IsEmpty() const;
    // A new default body of the handle's kind, or null.
    virtual CWordBody* CreateBody() const = 0;
    virtual void Release();
    virtual void MakeUnique();

    virtual CStringDyn Text() const;
    virtual CStringDyn Root() const;
    virtual uint8_t FormCode() const;
    virtual CFeatureSet Features() const;
    virtual CNamedAttrList Attributes() const;
    virtual CAttrTable AttrTable() const;
    virtual CMorphMask MorphMask2() const;
    virtual CMorphMask MorphMask3() const;
    virtual CMorphMask MorphMask() const;
    virtual uint8_t PofS() const;
    virtual void AssignFrom(const CStringDyn& text, const CWordHandle& other, uint8_t flag,
                            int32_t language);
    virtual bool Test(const TAttrQuery& query) const {
        return m_body ? m_body->Test(query) : false;
    }
    virtual bool MorphQuery(const TAttrQuery& query);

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

    virtual CStringDyn Label() const;
    virtual CStringDyn DisplayText() const;
    virtual int32_t Language() const;
    virtual void SetLiteral(const CStringDyn& text, uint8_t pofs, uint16_t flags, int32_t language);
    virtual void CollectLiteral(CStringList& list) const;

    virtual uint8_t DictFlag() const;
    virtual CStringDyn InflectionText() const;
    virtual CStringDyn DictText() const;
    // Changes the shared body in place: every handle that shares it sees the change.
    virtual void SetDictText(const CStringDyn& text);
    virtual uint8_t DictByte() const;
    virtual CNamedAttrList DictAttributes() const;
    virtual CIntArray DictIntList() const;
    virtual CStringDyn ExtraText() const;
    virtual int16_t ShortValue() const;
    // Changes the shared body in place, like SetDictText.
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

    int16_t Status() const { return m_status; }
    void ClearStatus() { m_status = 0; }
    // The body, for the handle classes built on this one; null without a body.
    CWordBody* Body() const { return m_body; }

    friend class CObjStream;

protected:
    // Makes the body private; false when there is none afterwards.
    bool Unshare();

    int16_t m_status = 0;
    CWordBody* m_body = nullptr;
};

// A handle whose default body is a plain word.
class CPlainWordHandle : public CWordHandle {
public:
    CPlainWordHandle() = default;
    CPlainWordHandle(const CPlainWordHandle&) = default;
    CPlainWordHandle& operator=(const CPlainWordHandle&) = default;
    ~CPlainWordHandle() override = default;

    CWordBody* CreateBody() const override;
};
