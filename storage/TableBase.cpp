#include "storage/TableBase.h"

CStringDyn CTableBase::ResourceValue(int32_t type) const {
    for (uint32_t i = 0; i < resources_.Count(); ++i)
        if (resources_.GetAt(i).type == type) return resources_.GetAt(i).value;
    return CStringDyn();
}
