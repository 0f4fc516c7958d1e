/*
 * Gives every word body operation a harmless default, so code holding a CWordBody pointer can ask
 * for data that its kind of word lacks. Getters answer neutral values and setters drop their
 * argument. The reference getters lend a per-thread scratch object that is emptied at each loan,
 * so writes through them are lost.
 */
#include "model/WordBody.h"
#include "lang/LanguageTable.h"

namespace {

constexpr char kBlankCode = ' ';

} // namespace

// Null means no copy was made; a caller must test for it before using the result.
CWordBody* CWordBody::Clone() const {
    return nullptr;
}

// TextRef and RootRef lend the same object, as LendEmpty keeps one per type and thread. Calling
// one empties what the other returned, so copy the text before the next call. FormCodeRef and
// PofSRef are tied in the same way.
CStringDyn& CWordBody::TextRef() {
    return LendEmpty<CStringDyn>();
}
CStringDyn& CWordBody::RootRef() {
    return LendEmpty<CStringDyn>();
}
uint8_t& CWordBody::FormCodeRef() {
    return LendEmpty<uint8_t>();
}
CFeatureSet& CWordBody::FeaturesRef() {
    return LendEmpty<CFeatureSet>();
}
CNamedAttrList& CWordBody::AttributesRef() {
    return LendEmpty<CNamedAttrList>();
}
CAttrTable& CWordBody::AttrTableRef() {
    return LendEmpty<CAttrTable>();
}
// The typed zero makes the template argument uint8_t, where a plain 0 would give int and a
// separate scratch object. All three mask getters share this one.
CMorphMask& CWordBody::MorphMask2Ref() {
    return LendEmpty<CMorphMask>(uint8_t{0});
}
CMorphMask& CWordBody::MorphMask3Ref() {
    return LendEmpty<CMorphMask>(uint8_t{0});
}
CMorphMask& CWordBody::MorphMaskRef() {
    return LendEmpty<CMorphMask>(uint8_t{0});
}
uint8_t& CWordBody::PofSRef() {
    return LendEmpty<uint8_t>();
}

bool CWordBody::Test(const TAttrQuery&) {
    return false;
}
bool CWordBody::MorphQuery(const TAttrQuery&) {
    return false;
}
void CWordBody::AssignFrom(const CStringDyn&, CWordBody*, uint8_t, int32_t) {}
CStringDyn CWordBody::Label() const {
    return CStringDyn();
}
CStringDyn CWordBody::Text() const {
    return CStringDyn();
}
int32_t CWordBody::Language() const {
    return LangNone;
}
void CWordBody::SetLiteral(const CStringDyn&, uint8_t, uint16_t, int32_t) {}
void CWordBody::CollectLiteral(CStringList&) {}

uint8_t CWordBody::DictFlag() const {
    return 0;
}
CStringDyn CWordBody::InflectionText() const {
    return CStringDyn();
}
CStringDyn CWordBody::DictText() const {
    return CStringDyn();
}
void CWordBody::SetDictText(const CStringDyn&) {}
uint8_t CWordBody::DictByte() const {
    return 0;
}
CNamedAttrList CWordBody::DictAttributes() const {
    return CNamedAttrList();
}
CIntArray CWordBody::DictIntList() const {
    return CIntArray();
}
CStringDyn CWordBody::ExtraText() const {
    return CStringDyn();
}
// Differs from the 0 of the other numeric getters, and stays -1 after SetShortValue, which stores
// nothing.
int16_t CWordBody::ShortValue() const {
    return -1;
}
void CWordBody::SetShortValue(int16_t) {}
CTaggedTextArray& CWordBody::DictAttrListRef() {
    return LendEmpty<CTaggedTextArray>();
}
CStringDyn CWordBody::DictNote() const {
    return CStringDyn();
}
void CWordBody::SetDictFlag(uint8_t) {}
char CWordBody::CodeA() const {
    return kBlankCode;
}
char CWordBody::CodeB() const {
    return kBlankCode;
}
int16_t CWordBody::FileShort() const {
    return 0;
}
CStringDyn CWordBody::FileText() const {
    return CStringDyn();
}
int32_t CWordBody::FileValue() const {
    return 0;
}
// These setters report no failure: after SetDictByte(5) on a body without an override, DictByte()
// still answers 0.
void CWordBody::SetDictByte(uint8_t) {}
void CWordBody::SetCodeA(char) {}
void CWordBody::SetCodeB(char) {}
void CWordBody::SetFileShort(int16_t) {}
void CWordBody::SetFileText(const CStringDyn&) {}
void CWordBody::SetFileValue(int32_t) {}
CStringDyn CWordBody::FormText() const {
    return CStringDyn();
}
