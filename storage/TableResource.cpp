#include "storage/TableResource.h"

const TTableResource& EmptyTableResource() {
    return CTableResourceArray::EmptyItem();
}

const CTableResourceArray& EmptyTableResources() {
    static const CTableResourceArray empty;
    return empty;
}
