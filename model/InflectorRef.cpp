#include "model/InflectorRef.h"

CInflectorRef::CInflectorRef(CInflectorBase* inflector) : m_inflector(inflector) {
    if (!m_inflector) {
        m_status = kNoMemory;
        return;
    }
    m_inflector->AddRef();
    m_status = m_inflector->Status();
    m_inflector->SetStatus(0);
}

CInflectorRef::CInflectorRef(const CInflectorRef& other)
    : m_status(other.m_status), m_inflector(other.m_inflector) {
    if (m_inflector)
        m_inflector->AddRef();
}

CInflectorRef& CInflectorRef::operator=(const CInflectorRef& other) {
    if (other.m_inflector)
        other.m_inflector->AddRef();
    Release();
    m_inflector = other.m_inflector;
    m_status = other.m_status;
    return *this;
}

void CInflectorRef::Release() {
    if (m_inflector && m_inflector->DropRef())
        delete m_inflector;
    m_inflector = nullptr;
}
