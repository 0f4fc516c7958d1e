#pragma once
// Support for the look-up tests: a word analyser over a real dictionary set
// built in a scratch program folder. The general member is a single-file
// dictionary written with the single-file dictionary writer, the user
// member a second one; the language's inflection table is built from its
// readable source.

#include <cstdint>
#include <memory>
#include <string>

#include "analysis/WordAnalyzer.h"
#include "langmods/TableLoader.h"
#include "langmods/tests/InflectionFixture.h"
#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"
#include "storage/DictionarySet.h"

namespace qztest {

class CLookupFixture {
public:
    // Sources in Windows-1252, as the tests write them, in the writer's
    // line format ("word <root> | <pofs> | <form code> | <inflection> |
    // <attributes> | <extra> | <note>"). An empty user source adds no
    // user member. The language's inflection table is built from its
    // source, or from tableSource when given ("-" for none).
    CLookupFixture(int32_t source, int32_t target, const std::string& general,
                   const std::string& user = "", const std::string& tableSource = "");
    ~CLookupFixture();

    CWordAnalyzer& Analyzer() const { return *m_analyzer; }
    CWordAnalyzer* operator->() const { return m_analyzer; }
    const CWordAnalyzerRef& Ref() const { return m_ref; }
    CDictionarySet& Set() const { return *m_set; }

private:
    CProgramFolder m_folder;
    CTableLoader m_loader;
    std::unique_ptr<CDictionarySet> m_set;
    CWordAnalyzerRef m_ref;
    CWordAnalyzer* m_analyzer = nullptr;
};

// The readings of an entry as "root=text/pofs" joined by "; " (text is the
// reading's translation; the root alone when it has none).
std::string Readings(const CLexEntryHandle& entry);
// The texts (spelling as written) of the readings, joined by "; ".
std::string Spellings(const CLexEntryHandle& entry);
// A reading of the languages' dictionaries built by hand: text and root,
// part of speech, translation and note.
CDictWordHandle Reading(const char* root, uint8_t pofs, const char* translation,
                        const char* note = "");
// An alternative form of a reading: its text, form slot and bit number.
TTaggedText Alternative(const char* text, uint8_t slot, uint8_t bit);
// The inflection table source of a language in resources/inflection.
const char* TableSourceOf(int32_t language);

} // namespace qztest
