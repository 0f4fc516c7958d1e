/*
 * Appends a node handle to the array, asking the optional CanGrow hook before growth and adding
 * only after Reserve has succeeded.
 */
#include "model/NodeHandleArray.h"

CNodeHandleArray::TGrowthCheck CNodeHandleArray::CanGrow = nullptr;

bool CNodeHandleArray::Append(const CNodeHandle& node) {
    const uint32_t needed = m_count + 1;
    const bool grows = m_items == nullptr || needed >= m_capacity;
    if (grows && m_status == 0 && CanGrow != nullptr && !CanGrow(needed + 5))
        SetOutOfMemory();
    if (!Reserve(needed))
        return false;
    Add(node);
    return true;
}
