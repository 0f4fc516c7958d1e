#include "model/InflectorRef.h"

CInflectorRef::CInflectorRef(CInflectorBase* inflector)
    : CCountedRef<CInflectorBase>(inflector) {
    if (!m_object) {
        m_status = CSharedBody::kNoMemory;
        return;
    }
    m_status = m_object->Status();
    m_object->SetStatus(0);
}
