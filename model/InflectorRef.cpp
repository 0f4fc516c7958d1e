/*
 * Turns the outcome of making an inflector into the status of its handle.
 */
#include "model/InflectorRef.h"

#include "core/Status.h"

CInflectorRef::CInflectorRef(CInflectorBase* inflector)
    : CCountedRef<CInflectorBase>(inflector) {
    if (!m_object) {
        m_status = qzstatus::kNoMemory;
        return;
    }
    // Read before the reset below, which would lose the error.
    m_status = m_object->Status();
    m_object->SetStatus(0);
}
