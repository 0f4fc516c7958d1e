/*
 * Turns a phrase reading of a word into a scan record of the sentence's token list, and gives the
 * text of a pattern's left side on request. A caller asks for the left text first and appends
 * afterwards; the record built for the question waits in m_last, so the append need not parse the
 * pattern again. With a memo, the parsed record comes from a map under a byte key.
 */
#include "analysis/ScanTokenReadings.h"

#include "analysis/SourceScanner.h"

CStringDyn CScanTokenReadings::ReadLeftText(CSourceScanner record) {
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

const CPhraseRecordMemo::TRecord& CPhraseRecordMemo::Get(int32_t language, const CStringDyn& root,
                                                         uint8_t pofs, uint8_t formCode,
                                                         const CStringDyn& pattern) {
    SetRecordKey(m_key, language, root, pofs, formCode, pattern);
    if (const auto it = m_records.find(m_key); it != m_records.end()) return it->second;
    // Clearing drops the records that earlier calls returned by reference, so a caller has to copy
    // what it needs before the next Get, as LeftText does.
    if (m_records.size() >= kMaxRecords) m_records.clear();
    TRecord made{CSourceScanner(language, root, pofs, formCode, pattern, CNodeWord()),
                 CStringDyn()};
    // The phrase stage prepares each record again from its own fields.
    made.record.KeepPrepared();
    // The record goes in by value: the copy moves through the tokens while made.record stays at
    // position 0.
    made.leftText = CScanTokenReadings::ReadLeftText(made.record);
    return m_records.emplace(m_key, std::move(made)).first->second;
}

CStringDyn CScanTokenReadings::LeftText(int32_t language, const CStringDyn& root, uint8_t pofs,
                                        uint8_t formCode, const CStringDyn& pattern) {
    if (m_memo) {
        const CPhraseRecordMemo::TRecord& kept =
            m_memo->Get(language, root, pofs, formCode, pattern);
        m_last = TLastRecord{language, root, pofs, formCode, pattern, kept.record};
        return kept.leftText;
    }
    CSourceScanner record(language, root, pofs, formCode, pattern, CNodeWord());
    m_last = TLastRecord{language, root, pofs, formCode, pattern, record};
    return ReadLeftText(record);
}

void CScanTokenReadings::Append(int32_t language, const CStringDyn& root, uint8_t pofs,
                                uint8_t formCode, const CStringDyn& pattern,
                                const CNodeWord& word) {
    if (m_last && m_last->language == language && m_last->root == root && m_last->pofs == pofs &&
        m_last->formCode == formCode && m_last->pattern == pattern) {
        CSourceScanner record = std::move(m_last->record);
        // The kept record serves one append; a second append of the same pattern builds its own.
        m_last.reset();
        record.SetWord(word);
        m_tokens.Append(record);
        return;
    }
    m_tokens.Append(CSourceScanner(language, root, pofs, formCode, pattern, word));
}
