/*
 * Answers word look-ups from a small map of readings filed by root, and records the headwords and
 * guesses it was asked for. LookUpHeadword fills the caller's entry with the readings under a
 * text, and GuessFormCode returns a fixed code that tests can recognise.
 */
#include "model/tests/TestAnalyzer.h"

#include "model/LexEntryHandle.h"
#include "model/NodeWord.h"

void CTestAnalyzer::Add(const char* root, uint8_t pofs, uint32_t features) {
    m_readings[root].push_back(
        MakeDictWord(root, pofs, 0xFF, NoFormsMask(), CFeatureSet(features), root, "", ""));
}

bool CTestAnalyzer::IsKnown(const CStringDyn& text, uint8_t, uint8_t) {
    return m_readings.count(text.Data()) != 0;
}

CNodeWord CTestAnalyzer::LookupWord(const CStringDyn&, uint8_t, int32_t) { return CNodeWord(); }

bool CTestAnalyzer::LookUpHeadword(const CStringDyn& text, CLexEntryHandle& entry,
                                   bool nonHeadword) {
    // Recorded before the search, so misses are listed too.
    headwordsAsked.push_back(text.Data());
    nonHeadwordsAsked.push_back(nonHeadword);
    // Removes readings left from an earlier look-up in the same entry.
    entry.Clear();
    // Searching with find keeps a miss from creating an empty map item, which IsKnown would then
    // count as known.
    auto found = m_readings.find(text.Data());
    if (found != m_readings.end())
        for (const CDictWordHandle& reading : found->second)
            if (!entry.AddWord(reading)) return false;
    entry.SetKeyText(text);
    entry.SetKeyText2("");
    return entry.WordCount() > 0;
}

uint8_t CTestAnalyzer::GuessFormCode(const CStringDyn& text, uint8_t, uint8_t) {
    guessesAsked.push_back(text.Data());
    return kGuessedForm;
}
