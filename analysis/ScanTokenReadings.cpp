#include "analysis/ScanTokenReadings.h"

#include "analysis/SourceScanner.h"

CStringDyn CScanTokenReadings::LeftText(int32_t language, const CStringDyn& root, uint8_t pofs,
                                        uint8_t formCode, const CStringDyn& pattern) {
    CSourceScanner record(language, root, pofs, formCode, pattern, CNodeWord());
    m_last = TLastRecord{language, root, pofs, formCode, pattern, record};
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
    if (m_last && m_last->language == language && m_last->root == root && m_last->pofs == pofs &&
        m_last->formCode == formCode && m_last->pattern == pattern) {
        CSourceScanner record = std::move(m_last->record);
        m_last.reset();
        record.SetWord(word);
        m_tokens.Append(record);
        return;
    }
    m_tokens.Append(CSourceScanner(language, root, pofs, formCode, pattern, word));
}
