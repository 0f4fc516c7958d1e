/*
 * Passes word requests on to one reference-counted body, m_body, which may be null and so is
 * tested before use. Const reads ask the body as it stands or give a default. The reference
 * getters such as TextRef and most setters go through Unshare, which turns to MakeUnique when the
 * body is absent or shared; SetDictText, SetShortValue and DictAttrListRef skip that step. Copies
 * add a reference, and Release drops one and deletes the body with the last.
 */
#include "model/WordHandle.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"
#include "model/PlainWord.h"
#include "lang/LanguageTable.h"

CWordHandle::CWordHandle(const CWordHandle& other)
    : m_status(other.m_status), m_body(other.m_body) {
    // The copy takes over the status as well, so a copy of a handle that ran out of memory reports
    // it too.
    if (m_body) m_body->AddRef();
}

CWordHandle& CWordHandle::operator=(const CWordHandle& other) {
    if (this == &other) return *this;
    CWordBody* body = other.m_body;
    // The new body is counted before the old one is released. When both handles already share a
    // body with count 2, it goes to 3 and back to 2 and never reaches zero.
    if (body) body->AddRef();
    Release();
    m_body = body;
    m_status = other.m_status;
    return *this;
}

CWordHandle::~CWordHandle() {
    CWordHandle::Release();
}

bool CWordHandle::IsEmpty() const {
    return m_body == nullptr;
}

void CWordHandle::Release() {
    if (m_body && m_body->DropRef()) delete m_body;
    m_body = nullptr;
}

void CWordHandle::MakeUnique() {
    if (!m_body) {
        m_body = CreateBody();
        if (m_body)
            m_body->SetRefCount(1);
        else
            m_status = qzstatus::kNoMemory;
        return;
    }
    if (m_body->RefCount() <= 1) return;
    CWordBody* clone = m_body->Clone();
    if (clone)
        clone->SetRefCount(1);
    else
        m_status = qzstatus::kNoMemory;
    // The count was above 1, so other handles still hold the old body and the result of DropRef
    // needs no test: from 3 it falls to 2, while the clone starts at 1. If Clone gave null, this
    // handle is empty afterwards and its next change starts from a default body.
    m_body->DropRef();
    m_body = clone;
}

bool CWordHandle::Unshare() {
    // A body of this handle alone is changed as it is: most changes meet
    // one, and MakeUnique is a virtual call that would find nothing to do.
    if (m_body && m_body->RefCount() <= 1) return true;
    MakeUnique();
    // A failed creation or clone leaves null, so callers must test the result before they touch
    // m_body.
    return m_body != nullptr;
}

CStringDyn CWordHandle::Text() const {
    return m_body ? m_body->TextRef() : CStringDyn();
}
CStringDyn CWordHandle::Root() const {
    return m_body ? m_body->RootRef() : CStringDyn();
}
uint8_t CWordHandle::FormCode() const {
    return m_body ? m_body->FormCodeRef() : 0;
}
CFeatureSet CWordHandle::Features() const {
    return m_body ? m_body->FeaturesRef() : CFeatureSet();
}
CNamedAttrList CWordHandle::Attributes() const {
    return m_body ? m_body->AttributesRef() : CNamedAttrList();
}
CAttrTable CWordHandle::AttrTable() const {
    return m_body ? m_body->AttrTableRef() : CAttrTable();
}
CMorphMask CWordHandle::MorphMask2() const {
    return m_body ? m_body->MorphMask2Ref() : CMorphMask(0);
}
CMorphMask CWordHandle::MorphMask3() const {
    return m_body ? m_body->MorphMask3Ref() : CMorphMask(0);
}
CMorphMask CWordHandle::MorphMask() const {
    return m_body ? m_body->MorphMaskRef() : CMorphMask(0);
}
uint8_t CWordHandle::PofS() const {
    return m_body ? m_body->PofSRef() : 0;
}

void CWordHandle::AssignFrom(const CStringDyn& text, const CWordHandle& other, uint8_t flag,
                             int32_t language) {
    // Hold the other body while this one is made private: it may be the same.
    CWordBody* source = other.m_body;
    // When other is this handle and the count is 1, the extra reference raises it to 2, so Unshare
    // makes a clone and the original stays a separate source. The original is then back at 1, and
    // the DropRef below deletes it.
    if (source) source->AddRef();
    if (Unshare()) m_body->AssignFrom(text, source, flag, language);
    if (source && source->DropRef()) delete source;
}

bool CWordHandle::MorphQuery(const TAttrQuery& query) {
    // Unlike Test, this makes the body private first, so a query on an empty handle creates a
    // default body.
    return Unshare() ? m_body->MorphQuery(query) : false;
}

CStringDyn& CWordHandle::TextRef() {
    // Even a caller that only reads through the reference causes the clone or the new body; Text()
    // avoids that. Without memory for a body the caller gets a lent empty value, so there is still
    // something to refer to.
    return Unshare() ? m_body->TextRef() : LendEmpty<CStringDyn>();
}
CStringDyn& CWordHandle::RootRef() {
    return Unshare() ? m_body->RootRef() : LendEmpty<CStringDyn>();
}
uint8_t& CWordHandle::FormCodeRef() {
    return Unshare() ? m_body->FormCodeRef() : LendEmpty<uint8_t>();
}
CFeatureSet& CWordHandle::FeaturesRef() {
    return Unshare() ? m_body->FeaturesRef() : LendEmpty<CFeatureSet>();
}
CNamedAttrList& CWordHandle::AttributesRef() {
    return Unshare() ? m_body->AttributesRef() : LendEmpty<CNamedAttrList>();
}
CAttrTable& CWordHandle::AttrTableRef() {
    return Unshare() ? m_body->AttrTableRef() : LendEmpty<CAttrTable>();
}
CMorphMask& CWordHandle::MorphMask2Ref() {
    return Unshare() ? m_body->MorphMask2Ref() : LendEmpty<CMorphMask>(uint8_t{0});
}
CMorphMask& CWordHandle::MorphMask3Ref() {
    return Unshare() ? m_body->MorphMask3Ref() : LendEmpty<CMorphMask>(uint8_t{0});
}
CMorphMask& CWordHandle::MorphMaskRef() {
    return Unshare() ? m_body->MorphMaskRef() : LendEmpty<CMorphMask>(uint8_t{0});
}
uint8_t& CWordHandle::PofSRef() {
    return Unshare() ? m_body->PofSRef() : LendEmpty<uint8_t>();
}

CStringDyn CWordHandle::Label() const {
    return CStringDyn();
}
CStringDyn CWordHandle::DisplayText() const {
    // A missing body shows as the word NULL here, while Text() answers empty text for it.
    return m_body ? m_body->Text() : CStringDyn("NULL");
}
int32_t CWordHandle::Language() const {
    return m_body ? m_body->Language() : LangNone;
}

void CWordHandle::SetLiteral(const CStringDyn& text, uint8_t pofs, uint16_t flags,
                             int32_t language) {
    if (Unshare()) m_body->SetLiteral(text, pofs, flags, language);
}

void CWordHandle::CollectLiteral(CStringList& list) const {
    if (m_body) m_body->CollectLiteral(list);
}

uint8_t CWordHandle::DictFlag() const {
    return m_body ? m_body->DictFlag() : 1;
}
CStringDyn CWordHandle::InflectionText() const {
    return m_body ? m_body->InflectionText() : CStringDyn();
}
CStringDyn CWordHandle::DictText() const {
    return m_body ? m_body->DictText() : CStringDyn();
}
void CWordHandle::SetDictText(const CStringDyn& text) {
    // An empty handle stays empty: no body is created, the text is dropped and the status does not
    // change.
    if (m_body) m_body->SetDictText(text);
}
uint8_t CWordHandle::DictByte() const {
    return m_body ? m_body->DictByte() : 0;
}
CNamedAttrList CWordHandle::DictAttributes() const {
    return m_body ? m_body->DictAttributes() : CNamedAttrList();
}
CIntArray CWordHandle::DictIntList() const {
    return m_body ? m_body->DictIntList() : CIntArray();
}
CStringDyn CWordHandle::ExtraText() const {
    return m_body ? m_body->ExtraText() : CStringDyn();
}
int16_t CWordHandle::ShortValue() const {
    return m_body ? m_body->ShortValue() : -1;
}
void CWordHandle::SetShortValue(int16_t value) {
    if (m_body) m_body->SetShortValue(value);
}
CTaggedTextArray& CWordHandle::DictAttrListRef() {
    // There is no Unshare here, so the list comes from the body as it is, even when other handles
    // share it.
    return m_body ? m_body->DictAttrListRef() : LendEmpty<CTaggedTextArray>();
}
CStringDyn CWordHandle::DictNote() const {
    return m_body ? m_body->DictNote() : CStringDyn();
}
void CWordHandle::SetDictFlag(uint8_t flag) {
    if (Unshare()) m_body->SetDictFlag(flag);
}
char CWordHandle::CodeA() const {
    return m_body ? m_body->CodeA() : ' ';
}
char CWordHandle::CodeB() const {
    return m_body ? m_body->CodeB() : ' ';
}
int16_t CWordHandle::FileShort() const {
    return m_body ? m_body->FileShort() : 0;
}
CStringDyn CWordHandle::FileText() const {
    return m_body ? m_body->FileText() : CStringDyn();
}
int32_t CWordHandle::FileValue() const {
    return m_body ? m_body->FileValue() : 0;
}
void CWordHandle::SetDictByte(uint8_t value) {
    if (Unshare()) m_body->SetDictByte(value);
}
void CWordHandle::SetCodeA(char code) {
    if (Unshare()) m_body->SetCodeA(code);
}
void CWordHandle::SetCodeB(char code) {
    if (Unshare()) m_body->SetCodeB(code);
}
void CWordHandle::SetFileShort(int16_t value) {
    if (Unshare()) m_body->SetFileShort(value);
}
void CWordHandle::SetFileText(const CStringDyn& text) {
    if (Unshare()) m_body->SetFileText(text);
}
void CWordHandle::SetFileValue(int32_t value) {
    if (Unshare()) m_body->SetFileValue(value);
}

CWordBody* CPlainWordHandle::CreateBody() const {
    // Failure has to come back as null, which MakeUnique turns into qzstatus::kNoMemory. The count
    // is left to MakeUnique, which sets it to 1.
    return new (qzfault::kMayFail) CPlainWord();
}
