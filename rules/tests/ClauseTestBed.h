#pragma once
// Test support for the clause instructions: a word analyser over a small
// lexicon held in memory (optionally reaching a real language module), and
// clause trees written and read as text, e.g.
//   Statement(Object{ObjectType=SX_Subject}(NounPhrase(NounBar(I)))
//             VerbPhrase(VerbBar(read)))
// A name followed by "(" is a node type, any other name a word that the
// analyser looks up; attributes in braces go on the source side of the node,
// or with "@T" after the name on the target side. A
// word prints as its text, followed by ">" and its target root when that
// differs.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "langmods/LanguageModule.h"
#include "model/NodeHandle.h"
#include "model/WordAnalyzerRef.h"

// The attribute that gives a reading every inflected form (so it passes any
// form test, plural and masculine included); readings have none otherwise.
inline constexpr const char* kAllForms = "AllForms";

class CLexiconAnalyzer : public CWordAnalyzerBase {
public:
    explicit CLexiconAnalyzer(int32_t language) : CWordAnalyzerBase(language) {}

    // Adds a reading: its part of speech, its translation (the text itself
    // when null), feature bits and dictionary attributes by name.
    void Add(const char* text, uint8_t pofs, const char* target = nullptr,
             uint32_t features = 0, std::vector<std::string> attributes = {});
    // The module that the inflection and reflexive calls reach.
    void SetModule(const CLanguageModuleRef& module) { m_module = module; }

    bool IsKnown(const CStringDyn& text, uint8_t, uint8_t) override;
    // Every reading of the text as a candidate; an unknown text gives a
    // noun candidate of its own.
    CNodeWord LookupWord(const CStringDyn& text, uint8_t flag, int32_t number) override;
    bool LookUpHeadword(const CStringDyn&, CLexEntryHandle&, bool) override { return false; }
    uint8_t GuessFormCode(const CStringDyn&, uint8_t, uint8_t) override { return 0; }
    void InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& self, const CWordAnalyzerRef& source) override;
    void InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& self, const CWordAnalyzerRef& source) override;
    bool StripReflexive(CStringDyn& text) override;

    std::vector<std::string> looked;

private:
    struct TReading {
        uint8_t pofs;
        std::string target;
        uint32_t features;
        std::vector<std::string> attributes;
    };
    std::map<std::string, std::vector<TReading>> m_readings;
    CLanguageModuleRef m_module;
};

// A root whose children are the nodes the text describes; words are looked
// up with the analyser. A text that does not parse fails the test.
CNodeHandle ParseClause(const std::string& text, const CWordAnalyzerRef& analyzer);
// The children of the root in the same notation, on one line.
std::string ClauseText(const CNodeHandle& root);
// The number of a rule-language name (node type, attribute, constant).
int32_t SymbolValue(const std::string& name);
