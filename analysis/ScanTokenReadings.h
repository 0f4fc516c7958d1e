#pragma once
// The sentence's list of phrase patterns as the word analyser fills it: each
// phrase reading of a looked-up word becomes a scan record of the list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "analysis/PhraseReadingList.h"
#include "analysis/ScanTokenList.h"
#include "analysis/SourceScanner.h"

// The phrase records an analyser has built, each with its left text: the
// same phrase readings come back with their words, and a pattern is parsed
// once rather than at every occurrence. A record depends only on what it is
// built from, so what is kept never goes stale. One analyser's, not shared
// between threads.
class CPhraseRecordMemo {
public:
    // Records kept at most; a full memo forgets them all before it keeps another.
    static constexpr std::size_t kMaxRecords = 4096;

    struct TRecord {
        // The record as built, before any of its tokens was read.
        CSourceScanner record;
        CStringDyn leftText;
    };

    // The record of the pattern, built when it is not kept yet.
    const TRecord& Get(int32_t language, const CStringDyn& root, uint8_t pofs, uint8_t formCode,
                       const CStringDyn& pattern);
    std::size_t Size() const { return m_records.size(); }

private:
    std::unordered_map<std::string, TRecord> m_records;
    std::string m_key; // reused, so that finding a kept record allocates nothing
};

class CScanTokenReadings : public CPhraseReadingList {
public:
    // With a memo, patterns already parsed are taken from it.
    explicit CScanTokenReadings(CScanTokenList& tokens, CPhraseRecordMemo* memo = nullptr)
        : m_tokens(tokens), m_memo(memo) {}

    // The tokens of the record's left side joined by blanks; empty when
    // the record is malformed.
    static CStringDyn ReadLeftText(CSourceScanner record);

    CStringDyn LeftText(int32_t language, const CStringDyn& root, uint8_t pofs, uint8_t formCode,
                        const CStringDyn& pattern) override;
    void Append(int32_t language, const CStringDyn& root, uint8_t pofs, uint8_t formCode,
                const CStringDyn& pattern, const CNodeWord& word) override;

private:
    CScanTokenList& m_tokens;
    CPhraseRecordMemo* m_memo;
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
