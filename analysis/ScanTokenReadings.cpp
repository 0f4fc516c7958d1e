#include "analysis/ScanTokenReadings.h"

#include "analysis/SourceScanner.h"

CStringDyn CScanTokenReadings::LeftText(int32_t language, const CStringDyn& root, uint8_t pofs,
                                        uint8_t formCode, const CStringDyn& pattern) {
    CSourceScanner record(language, root, pofs, formCode, pattern, CNodeWord());
    if (record.Status() != 0)
        return CStringDyn();
    CStringDyn text;
    for (uint8_t k = 0; k < record.LeftCount(); ++k) {
        if (!record.NextToken())
            return CStringDyn();
        if (k > 0)
            text.AppendChar(' ');
        text.Append(record.TokenText());
    }
    return text;
}

void CScanTokenReadings::Append(int32_t language, const CStringDyn& root, uint8_t pofs,
                                uint8_t formCode, const CStringDyn& pattern,
                                const CNodeWord& word) {
    m_tokens.Append(CSourceScanner(language, root, pofs, formCode, pattern, word));
}
