#pragma once
// The sentence's list of phrase patterns as the word analyser fills it: each
// phrase reading of a looked-up word becomes a scan record of the list.

#include <cstdint>
#include <optional>

#include "analysis/PhraseReadingList.h"
#include "analysis/ScanTokenList.h"
#include "analysis/SourceScanner.h"

class CScanTokenReadings : public CPhraseReadingList {
public:
    explicit CScanTokenReadings(CScanTokenList& tokens) : m_tokens(tokens) {}

    CStringDyn LeftText(int32_t language, const CStringDyn& root, uint8_t pofs, uint8_t formCode,
                        const CStringDyn& pattern) override;
    void Append(int32_t language, const CStringDyn& root, uint8_t pofs, uint8_t formCode,
                const CStringDyn& pattern, const CNodeWord& word) override;

private:
    CScanTokenList& m_tokens;
    // The record LeftText last read, as it stood before its tokens were
    // read, with what it was built from: Append of the same pattern, which
    // follows, takes it rather than parsing the pattern again.
    struct TLastRecord {
        int32_t language = 0;
        CStringDyn root;
        uint8_t pofs = 0;
        uint8_t formCode = 0;
        CStringDyn pattern;
        CSourceScanner record;
    };
    std::optional<TLastRecord> m_last;
};
