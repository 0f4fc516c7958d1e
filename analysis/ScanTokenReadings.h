#pragma once
// The sentence's list of phrase patterns as the word analyser fills it: each
// phrase reading of a looked-up word becomes a scan record of the list.

#include "analysis/PhraseReadingList.h"
#include "analysis/ScanTokenList.h"

class CScanTokenReadings : public CPhraseReadingList {
public:
    explicit CScanTokenReadings(CScanTokenList& tokens) : m_tokens(tokens) {}

    CStringDyn LeftText(int32_t language, const CStringDyn& root, uint8_t pofs, uint8_t formCode,
                        const CStringDyn& pattern) override;
    void Append(int32_t language, const CStringDyn& root, uint8_t pofs, uint8_t formCode,
                const CStringDyn& pattern, const CNodeWord& word) override;

private:
    CScanTokenList& m_tokens;
};
