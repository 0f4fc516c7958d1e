/*
 * Hands out shared empty objects by reference; the list exists once per thread.
 */
#include "storage/TableResource.h"

const TTableResource& EmptyTableResource() {
    return CTableResourceArray::EmptyItem();
}

const CTableResourceArray& EmptyTableResources() {
    static thread_local const CTableResourceArray empty;
    return empty;
}
