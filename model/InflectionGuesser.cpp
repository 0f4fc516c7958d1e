#include "model/InflectionGuesser.h"

void CInflectionGuesser::SetInflector(CInflectorRef inflector) {
    if (&inflector != &m_inflector)
        m_inflector = inflector;
    const CInflectorBase* held = m_inflector.Inflector();
    m_records = held ? held->GuessRecords() : nullptr;
    m_recordCount = held ? held->GuessRecordCount() : 0;
}

void CInflectionGuesser::ReleaseInflector() {
    m_inflector.Release();
    m_records = nullptr;
    m_recordCount = 0;
}
