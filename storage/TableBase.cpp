/*
 * Looks up a resource's value by scanning the table's resource list in order.
 */
#include "storage/TableBase.h"

CStringDyn CTableBase::ResourceValue(int32_t type) const {
    for (uint32_t i = 0; i < m_resources.Count(); ++i)
        if (m_resources.GetAt(i).type == type) return m_resources.GetAt(i).value;
    return CStringDyn();
}
