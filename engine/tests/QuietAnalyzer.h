#pragma once
// Test support: a word analyser of one language that knows no words and
// answers every question neutrally; tests derive from it to give the
// answers they need.

#include "model/NodeWord.h"
#include "model/WordAnalyzerRef.h"

class CQuietAnalyzer : public CWordAnalyzerBase {
public:
    using CWordAnalyzerBase::CWordAnalyzerBase;
    bool IsKnown(const CStringDyn&, uint8_t, uint8_t) override { return false; }
    CNodeWord LookupWord(const CStringDyn&, uint8_t, int32_t) override { return CNodeWord(); }
    bool LookUpHeadword(const CStringDyn&, CLexEntryHandle&, bool) override { return false; }
    uint8_t GuessFormCode(const CStringDyn&, uint8_t, uint8_t) override { return 0; }
};
