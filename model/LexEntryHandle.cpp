/*
 * Implements handles that share entry bodies by reference count and copy them on write. Reads go
 * straight to the body or answer a default, while most changes first call Unshared, which gives
 * the handle a body of its own. Operations that take a second entry hold it in a local handle for
 * the length of the call, so it outlives whatever happens to this handle's body. Failures show up
 * in the result, in the status or in both, and a handle may be left without a body after one, so
 * the body is tested after each step that can fail.
 */
#include "model/LexEntryHandle.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"
#include "model/FileEntry.h"
#include "model/LookupEntry.h"
#include "lang/LanguageTable.h"

// Both handles refer to the same body afterwards; the status is copied and from then on belongs to
// each handle separately.
CLexEntryHandle::CLexEntryHandle(const CLexEntryHandle& other)
    : m_status(other.m_status), m_body(other.m_body) {
    if (m_body)
        m_body->AddRef();
}

CLexEntryHandle& CLexEntryHandle::operator=(const CLexEntryHandle& other) {
    // Covers assignment to itself, two handles on one body and two empty handles. The reference
    // count is already right, so only the status moves.
    if (m_body == other.m_body) {
        m_status = other.m_status;
        return *this;
    }
    // The new reference is counted before the old one is dropped, so the new body is already held
    // when the old one may be deleted.
    CLexEntryBody* body = other.m_body;
    if (body)
        body->AddRef();
    Release();
    m_body = body;
    m_status = other.m_status;
    return *this;
}

// The qualified name makes plain that this class's Release runs here; an override in a derived
// class is no longer reachable at this point.
CLexEntryHandle::~CLexEntryHandle() { CLexEntryHandle::Release(); }

// The body is deleted by whichever handle drops the last reference. Clearing the pointer makes a
// second call harmless. The status is left as it was.
void CLexEntryHandle::Release() {
    if (m_body && m_body->DropRef())
        delete m_body;
    m_body = nullptr;
}

// The count is set to 1, not raised, so the body must not be held by another handle, nor be the
// one this handle already holds, which Release could delete first. The status is not touched;
// callers set it.
void CLexEntryHandle::Adopt(CLexEntryBody* body) {
    Release();
    m_body = body;
    if (m_body)
        m_body->SetRefCount(1);
}

void CLexEntryHandle::MakeUnique() {
    // The callback reaches the virtual CreateBody, so a handle without a body gets one of its own
    // class, such as a CFileEntry for a CFileEntryHandle.
    MakeBodyUnique(m_body, m_status, [this] { return CreateBody(); });
}

bool CLexEntryHandle::AssignDeepCopy(const CLexEntryHandle& other) {
    return AssignCopy(other, true);
}

bool CLexEntryHandle::AssignSharingWords(const CLexEntryHandle& other) {
    return AssignCopy(other, false);
}

bool CLexEntryHandle::AssignCopy(const CLexEntryHandle& other, bool unshareWords) {
    // An entry without a body is copied as just that: the handle becomes empty, takes over the
    // status and reports success.
    if (!other.m_body) {
        Release();
        m_status = other.m_status;
        return true;
    }
    // Cloned before Adopt lets the old body go, because the other handle may be this one or share
    // its body.
    CLexEntryBody* clone = other.m_body->Clone();
    const int16_t status = other.m_status;
    Adopt(clone);
    // A list that could not be copied comes out short.
    if (!clone || clone->WordCount() != other.m_body->WordCount() ||
        clone->PairCount() != other.m_body->PairCount() ||
        (unshareWords && !clone->UnshareWords())) {
        // A short or still shared clone stays in the handle, so after false the contents must not
        // be taken for a full copy.
        m_status = qzstatus::kNoMemory;
        return false;
    }
    m_status = status;
    return true;
}

bool CLexEntryHandle::UnshareWords() {
    // Without a body there are no words to separate, so no body is created for it.
    if (!m_body) return true;
    // The entry body has to be private before its words are replaced, or the handles sharing it
    // would get the new words too.
    MakeUnique();
    if (!m_body || !m_body->UnshareWords()) {
        m_status = qzstatus::kNoMemory;
        return false;
    }
    return true;
}

// Callers must test for null and use this pointer, not one fetched earlier, since the body may
// have been exchanged.
CLexEntryBody* CLexEntryHandle::Unshared() {
    MakeUnique();
    return m_body;
}

// Reads: the body's answer, or the default without a body.
#define QZ_READ(Type, Name, Params, Args, Default)                                                 \
    Type CLexEntryHandle::Name Params const { return m_body ? m_body->Name Args : Default; }
// Changes that make the body private first.
#define QZ_CHANGE(Type, Name, Params, Args, Default)                                               \
    Type CLexEntryHandle::Name Params {                                                            \
        CLexEntryBody* body = Unshared();                                                          \
        if (!body)                                                                                 \
            return Default;                                                                        \
        return body->Name Args;                                                                    \
    }

// Touch, ClampIndex, CheckIndex, Purge and CopyWordsTo are written out because neither macro fits:
// they have no result, and they reach the body as it is, without making it private or creating
// one.
void CLexEntryHandle::Touch() {
    if (m_body)
        m_body->Touch();
}
void CLexEntryHandle::ClampIndex(uint8_t& i) const {
    if (m_body)
        m_body->ClampIndex(i);
}
void CLexEntryHandle::CheckIndex(uint8_t& i) const {
    if (m_body)
        m_body->CheckIndex(i);
}
void CLexEntryHandle::Purge() {
    if (m_body)
        m_body->Purge();
}
void CLexEntryHandle::CopyWordsTo(const CLexEntryHandle& other) const {
    if (m_body && other.m_body)
        m_body->CopyWordsTo(*other.m_body);
}

// An empty last argument turns the early exit of a void function into a bare return. A change on
// an empty handle creates the body first: AddWord on an empty CPlainEntryHandle makes a CLexEntry
// and then adds word 0. The body becomes private even if the operation then finds nothing to
// change, as KeepPofS may. For a plain entry, the pointer from WordAt leads into the body's list,
// so it should not be kept across a change or a release.
QZ_CHANGE(void, Clear, (), (), )
QZ_READ(bool, AnyMarked, (), (), false)
QZ_READ(bool, IsMarked, (uint8_t i), (i), false)
QZ_READ(bool, HasPofS, (uint8_t p), (p), false)
QZ_READ(bool, IsEnglishSource, (), (), false)
QZ_READ(int32_t, SourceLanguage, (), (), LangNone)
QZ_READ(int32_t, TargetLanguage, (), (), LangNone)
QZ_CHANGE(bool, KeepPofS, (uint8_t p), (p), false)
QZ_CHANGE(bool, KeepPofSFeatures, (uint8_t p, const CFeatureSet& f), (p, f), false)
QZ_CHANGE(void, ResetToSingleWord, (const CStringDyn& t), (t), )
QZ_CHANGE(bool, AddWord, (const CDictWordHandle& w), (w), false)
QZ_CHANGE(bool, SetWord, (uint8_t i, const CDictWordHandle& w), (i, w), false)
QZ_CHANGE(bool, EnsureWordCount, (uint8_t n), (n), false)
QZ_READ(uint8_t, WordCount, (), (), 0)
QZ_READ(CStringDyn, HeadText, (), (), CStringDyn())
QZ_READ(CStringDyn, FoldedRoot, (), (), CStringDyn())
QZ_READ(CStringDyn, HeadRoot, (), (), CStringDyn())
QZ_READ(CStringDyn, WordRoot, (uint8_t i), (i), CStringDyn())
QZ_READ(uint8_t, FindPofS, (uint8_t p), (p), 0)
QZ_READ(uint8_t, FirstPlainWord, (), (), 0)
QZ_READ(const CDictWordHandle*, WordAt, (uint8_t i), (i), &EmptyEntryWord())
QZ_READ(CStringDyn, WordText, (uint8_t i), (i), CStringDyn())
QZ_CHANGE(void, SetWordText, (uint8_t i, const CStringDyn& t), (i, t), )
QZ_CHANGE(void, SetWordPofS, (uint8_t i, uint8_t p), (i, p), )
QZ_CHANGE(void, SetWordFormCode, (uint8_t i, uint8_t c), (i, c), )
QZ_CHANGE(void, SetWordMorphMask, (uint8_t i, const CMorphMask& m), (i, m), )
QZ_CHANGE(void, SetWordMorphByte, (uint8_t i, uint8_t k, uint8_t v), (i, k, v), )
QZ_CHANGE(void, SetWordFeatures, (uint8_t i, const CFeatureSet& f), (i, f), )
QZ_CHANGE(void, SetWordInflection, (uint8_t i, const CStringDyn& t), (i, t), )
QZ_CHANGE(void, SetWordDictFlag, (uint8_t i, uint8_t f), (i, f), )
QZ_READ(uint8_t, WordPofS, (uint8_t i, bool n), (i, n), 0)
QZ_READ(uint8_t, WordFormCode, (uint8_t i), (i), 0)
QZ_READ(CMorphMask, WordMorphMask, (uint8_t i), (i), CMorphMask(0))
QZ_READ(uint8_t, WordMorphByte, (uint8_t i, uint8_t k), (i, k), 0)
QZ_READ(CFeatureSet, WordFeatures, (uint8_t i), (i), CFeatureSet())
QZ_READ(CStringDyn, WordInflection, (uint8_t i), (i), CStringDyn())
QZ_READ(uint8_t, WordDictFlag, (uint8_t i), (i), 0)
QZ_READ(bool, WordHasNote, (uint8_t i), (i), false)
QZ_READ(bool, WordMatchesFeatures, (uint8_t i, const CFeatureSet& f), (i, f), false)
QZ_READ(uint8_t, SelectedPofS, (), (), 0)
QZ_READ(CFeatureSet, SelectedFeatures, (), (), CFeatureSet())
QZ_READ(CStringDyn, SelectedInflection, (), (), CStringDyn())
QZ_READ(bool, RestHaveNoPofS, (), (), false)
QZ_CHANGE(void, SetKeyText, (const CStringDyn& t), (t), )
QZ_READ(CStringDyn, KeyText, (), (), CStringDyn())
QZ_CHANGE(void, SetKeyText2, (const CStringDyn& t), (t), )
QZ_READ(bool, HasKeyText2, (), (), false)
QZ_READ(CStringDyn, KeyText2, (), (), CStringDyn())
QZ_READ(uint16_t, PairCount, (), (), 0)
QZ_READ(TIntPair, PairAt, (uint16_t i), (i), TIntPair())
QZ_CHANGE(bool, SetPairAt, (uint16_t i, int32_t a, int32_t b), (i, a, b), false)
QZ_CHANGE(bool, AddPair, (int32_t a, int32_t b), (a, b), false)
QZ_CHANGE(bool, SelectPofS, (uint8_t p), (p), false)
QZ_CHANGE(void, SelectWord, (uint8_t i), (i), )
QZ_CHANGE(bool, SelectByText, (const CStringDyn& t), (t), false)
QZ_CHANGE(bool, SelectByTextPofS, (const CStringDyn& t, uint8_t p), (t, p), false)
QZ_READ(CDictWordHandle, SelectedWord, (), (), CDictWordHandle())
QZ_READ(bool, HasSelectedWord, (), (), false)
QZ_READ(bool, SpareFlag, (), (), false)
QZ_CHANGE(void, Reset, (), (), )
QZ_CHANGE(void, RemoveWord, (uint16_t i), (i), )
QZ_CHANGE(void, NewFileWord, (uint16_t i), (i), )
QZ_READ(uint16_t, SpareValue, (), (), 0)

// The operations that take another entry hand its body on; an other handle
// without a body gives nothing to take.
bool CLexEntryHandle::AppendWordsFrom(const CLexEntryHandle& other) {
    // With the same handle on both sides this second reference makes Unshared copy the body, so
    // the list being read and the list being extended are different ones.
    CPlainEntryHandle keep(other); // the other may be this handle
    if (!keep.m_body)
        return false;
    CLexEntryBody* body = Unshared();
    return body ? body->AppendWordsFrom(*keep.m_body) : false;
}

bool CLexEntryHandle::MatchMarkedRoots(const CLexEntryHandle& other) {
    CPlainEntryHandle keep(other); // the other may be this handle
    // Nothing to merge counts as success here, whereas AppendWordsFrom answers false without a
    // body. Leaving before Unshared also keeps this handle's body shared, or absent.
    if (!keep.m_body || keep.m_body->WordCount() == 0)
        return true;
    CLexEntryBody* body = Unshared();
    if (body && body->AppendWordsFrom(*keep.m_body))
        return true;
    // Set for whatever reason the append failed, so reaching the limit of 255 words also shows up
    // as kNoMemory.
    m_status = qzstatus::kNoMemory;
    return false;
}

// True means that the other's first word was already here or that its words were appended; the
// result does not tell which.
bool CLexEntryHandle::MergeEntry(const CLexEntryHandle& other) {
    CPlainEntryHandle keep(other);
    if (!keep.m_body)
        return false;
    CLexEntryBody* body = Unshared();
    return body ? body->MergeEntry(*keep.m_body) : false;
}

// With i equal to the word count of a plain entry this appends. The source index j is handed on
// without being corrected.
bool CLexEntryHandle::CopyWord(uint8_t i, const CLexEntryHandle& other, uint8_t j) {
    CPlainEntryHandle keep(other);
    if (!keep.m_body)
        return false;
    CLexEntryBody* body = Unshared();
    return body ? body->CopyWord(i, *keep.m_body, j) : false;
}

// What is taken over depends on this handle's body: a plain entry keeps the empty default of
// CLexEntryBody, so nothing is copied into it.
void CLexEntryHandle::CopyWordsFrom(const CLexEntryHandle& other) {
    CPlainEntryHandle keep(other);
    if (!keep.m_body)
        return;
    if (CLexEntryBody* body = Unshared())
        body->CopyWordsFrom(*keep.m_body);
}

// May answer null; MakeUnique's callers test m_body afterwards. The new entry has no words and
// LangNone for both languages.
CLexEntryBody* CPlainEntryHandle::CreateBody() const { return new (qzfault::kMayFail) CLexEntry(); }

CLexEntryBody* CTextEntryHandle::CreateBody() const { return new (qzfault::kMayFail) CTextEntry(); }

CLexEntryBody* CLookupEntryHandle::CreateBody() const {
    return new (qzfault::kMayFail) CLookupEntry();
}

// A constructor has no result to return, so a failed allocation shows as an empty handle with
// status kNoMemory.
CLookupEntryHandle::CLookupEntryHandle(int32_t sourceLanguage, int32_t targetLanguage) {
    Adopt(new (qzfault::kMayFail) CLookupEntry(sourceLanguage, targetLanguage));
    if (!m_body)
        m_status = qzstatus::kNoMemory;
}

CLookupEntryHandle& CLookupEntryHandle::AssignFrom(const CLexEntryHandle& other) {
    // Adopt drops this handle's body, so when other is this handle the local reference is what
    // keeps the words to be copied alive.
    const CPlainEntryHandle keep(other); // the other may be this handle
    Adopt(new (qzfault::kMayFail) CLookupEntry(keep.SourceLanguage(), keep.TargetLanguage()));
    if (!m_body) {
        m_status = qzstatus::kNoMemory;
        return *this;
    }
    bool copied = true;
    // Each step writes at the current end of the new list, so three words arrive through indices
    // 0, 1 and 2. The loop stops at the first failure, with the words copied so far still in the
    // entry.
    for (uint8_t i = 0; i < keep.WordCount() && copied; ++i)
        copied = m_body->SetWord(i, *keep.WordAt(i));
    // A complete copy takes over the source's status, including an error it may carry; a partial
    // one is marked kNoMemory.
    m_status = copied ? keep.Status() : qzstatus::kNoMemory;
    return *this;
}

CLexEntryBody* CFileEntryHandle::CreateBody() const { return new (qzfault::kMayFail) CFileEntry(); }
