/*
 * Walks a text token by token through a reference-counted scanner that copied tokenizers share
 * until one of them moves. Copying a handle only raises the count; each step that advances,
 * rewinds or reads tokens through the handle first calls MakeUnique, so one tokenizer's position
 * never shifts another's. An allocation failure shows up as an empty handle plus a status that
 * later successes don't clear.
 */
#include "analysis/TextTokenizer.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"

CScannerRef::CScannerRef(const CStringDyn* text, bool markup) : m_markup(markup ? 1 : 0) {
    // NewScanner reads m_markup, so the initializer list must have set it by now. A failure here
    // leaves the status at 0; MakeUnique tries again and reports.
    m_body = NewScanner(text);
    if (m_body) m_body->m_refCount = 1;
}

CScannerRef::CScannerRef(const CScannerRef& other)
    : m_status(other.m_status), m_body(other.m_body), m_markup(other.m_markup) {
    if (m_body) ++m_body->m_refCount;
}

CScannerRef& CScannerRef::operator=(const CScannerRef& other) {
    if (this == &other) return *this;
    if (other.m_body) ++other.m_body->m_refCount;
    Release();
    m_status = other.m_status;
    m_body = other.m_body;
    m_markup = other.m_markup;
    return *this;
}

CScannerRef::~CScannerRef() {
    Release();
}

CTextScanner* CScannerRef::NewScanner(const CStringDyn* text) const {
    if (m_markup) return new (qzfault::kMayFail) CMarkupScanner(text);
    return new (qzfault::kMayFail) CPlainScanner(text);
}

void CScannerRef::Release() {
    if (!m_body) return;
    if (--m_body->m_refCount == 0) delete m_body;
    m_body = nullptr;
}

bool CScannerRef::MakeUnique(const CStringDyn* text) {
    if (!m_body) {
        m_body = NewScanner(text);
        if (!m_body) {
            m_status = qzstatus::kNoMemory;
            return false;
        }
        m_body->m_refCount = 1;
        return true;
    }
    if (m_body->m_refCount == 1) return true;
    CTextScanner* copy = m_body->Clone();
    // With three holders the count drops to 2 and the others keep their scanner. This happens even
    // if Clone failed, leaving this handle empty.
    --m_body->m_refCount;
    m_body = copy;
    if (!copy) {
        m_status = qzstatus::kNoMemory;
        return false;
    }
    copy->m_refCount = 1;
    return true;
}

const CStringDyn& CScannerRef::Token() {
    if (!MakeUnique()) return EmptyStringDyn();
    return m_body->Token();
}

const CStringDyn& CScannerRef::Markup() {
    if (!MakeUnique()) return EmptyStringDyn();
    return m_body->Markup();
}

CTextTokenizer::CTextTokenizer(const CStringDyn* text, bool markup)
    : m_text(text), m_scanner(text, markup) {}

bool CTextTokenizer::Next(CStringDyn& markup, CStringDyn& token, short& kind) {
    markup = m_empty;
    token = m_empty;
    kind = TextTokenEnd;
    if (m_scanner.MakeUnique(m_text)) kind = m_scanner.Body()->NextToken();
    // The scanner's markup is handed out even when the kind is TextTokenEnd.
    if (CTextScanner* scanner = m_scanner.Body()) {
        markup = scanner->Markup();
        token = scanner->Token();
    }
    return kind != TextTokenEnd;
}

void CTextTokenizer::Restart() {
    if (m_scanner.MakeUnique(m_text)) m_scanner.Body()->Reset(m_text, 0);
}
