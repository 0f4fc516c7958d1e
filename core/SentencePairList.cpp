/*
 * Keeps the pairs and the prefix in one counted body that copies of a list share; a list without a
 * body is empty. Readers use the body as it is, while Append, SetPair and SetPrefix call
 * MakeUnique first, so that a change stays unseen by the other holders. When MakeUnique gets no
 * memory, the list ends up empty with status kNoMemory and the change is dropped.
 */
#include "core/SentencePairList.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"

struct CSentencePairList::Body {
    // A plain counter, so lists that share a body must stay on one thread.
    int32_t refs = 1;
    CSentencePairArray pairs;
    CStringDyn prefix;
};

CSentencePairList::CSentencePairList(const CSentencePairList& other)
    : m_status(other.m_status), m_body(other.m_body) {
    if (m_body)
        ++m_body->refs;
}

CSentencePairList& CSentencePairList::operator=(const CSentencePairList& other) {
    // Covers self-assignment too, where Release could free the body before it is taken over.
    if (m_body == other.m_body)
        return *this;
    Release();
    m_body = other.m_body;
    if (m_body)
        ++m_body->refs;
    m_status = other.m_status;
    return *this;
}

CSentencePairList::~CSentencePairList() { Release(); }

void CSentencePairList::Release() {
    if (m_body && --m_body->refs <= 0)
        delete m_body;
    m_body = nullptr;
}

bool CSentencePairList::MakeUnique() {
    if (m_body && m_body->refs <= 1)
        return true;
    Body* fresh = new (qzfault::kMayFail) Body;
    if (fresh && m_body) {
        fresh->pairs = m_body->pairs;
        fresh->prefix = m_body->prefix;
        // The array reports a failed copy through its status, so the status and the count decide
        // whether the pairs arrived.
        if (fresh->pairs.GetStatus() != 0 || fresh->pairs.GetCount() != m_body->pairs.GetCount()) {
            delete fresh;
            fresh = nullptr;
        }
    }
    if (!fresh) {
        m_status = qzstatus::kNoMemory;
        // Only this list loses its contents; other holders keep the old body.
        Release();
        return false;
    }
    Release();
    m_body = fresh;
    return true;
}

int CSentencePairList::Count() const {
    return m_body ? static_cast<int>(m_body->pairs.GetCount()) : 0;
}

CStringDyn CSentencePairList::Source(int index) const {
    // The cast turns a negative index into a huge one, -1 into 4294967295, so one comparison
    // rejects both ends.
    if (!m_body || static_cast<unsigned>(index) >= m_body->pairs.GetCount())
        return CStringDyn();
    return m_body->pairs.GetAt(static_cast<uint32_t>(index)).source;
}

CStringDyn CSentencePairList::Target(int index) const {
    if (!m_body || static_cast<unsigned>(index) >= m_body->pairs.GetCount())
        return CStringDyn();
    return m_body->pairs.GetAt(static_cast<uint32_t>(index)).target;
}

CStringDyn CSentencePairList::Prefix() const { return m_body ? m_body->prefix : CStringDyn(); }

int8_t CSentencePairList::TokenClass(int index) const {
    if (!m_body || static_cast<unsigned>(index) >= m_body->pairs.GetCount())
        return kNoTokenClass;
    return m_body->pairs.GetAt(static_cast<uint32_t>(index)).tokenClass;
}

void CSentencePairList::Append(CStringDyn source, CStringDyn target, int8_t tokenClass) {
    if (MakeUnique())
        m_body->pairs.Add(CSentencePair{std::move(source), std::move(target), tokenClass});
}

void CSentencePairList::SetPair(uint16_t index, CStringDyn source, CStringDyn target) {
    // MakeUnique comes first because the index test needs a body.
    if (!MakeUnique() || index >= m_body->pairs.GetCount())
        return;
    m_body->pairs.SetAt(index, CSentencePair{std::move(source), std::move(target)});
}

void CSentencePairList::SetPrefix(CStringDyn text) {
    if (MakeUnique())
        m_body->prefix = std::move(text);
}
