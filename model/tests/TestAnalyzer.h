#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/DictWordHandle.h"
#include "model/WordAnalyzerRef.h"

// A word analyser over a few headwords held in memory, which records what it
// was asked.
class CTestAnalyzer : public CWordAnalyzerBase {
public:
    explicit CTestAnalyzer(int32_t language) : CWordAnalyzerBase(language) {}

    // Adds a reading under its root.
    void Add(const char* root, uint8_t pofs, uint32_t features = 0);

    bool IsKnown(const CStringDyn& text, uint8_t, uint8_t) override;
    CNodeWord LookupWord(const CStringDyn& text, uint8_t flag, int32_t number) override;
    bool LookUpHeadword(const CStringDyn& text, CLexEntryHandle& entry,
                        bool nonHeadword) override;
    uint8_t GuessFormCode(const CStringDyn& text, uint8_t pofs, uint8_t wordClass) override;

    std::vector<std::string> headwordsAsked;
    // The non-headword flag of each headword asked, in the same order.
    std::vector<bool> nonHeadwordsAsked;
    std::vector<std::string> guessesAsked;
    static constexpr uint8_t kGuessedForm = 42;

private:
    std::map<std::string, std::vector<CDictWordHandle>> m_readings;
};
