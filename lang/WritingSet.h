#pragma once
// The writing files of the languages (lang/LanguageWriting.h) as the
// engines read them: one set of the program folder's files, read once and
// shared, read-only, by the process's engine and the pool's engines. A set
// holds no counted text, so that engines on several threads read it at
// once; it changes only by being read anew when a file changed on disk.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/StringDyn.h"
#include "lang/LanguageWriting.h"

class CWritingSet {
public:
    // The set of the files in the program folder (else the shared folder)
    // as they are now: the one another engine holds while the files are the
    // same, else a set read anew. A language whose file is missing or
    // refused has no knowledge in it, and its problem.
    static std::shared_ptr<const CWritingSet> OfProgram();

    // A set of the languages given (one each).
    explicit CWritingSet(std::vector<TLanguageWriting> languages);

    // The language's knowledge; for a language without its file, knowledge
    // of nothing.
    const TLanguageWriting& Of(int32_t language) const;
    bool Has(int32_t language) const;
    // What keeps the language's file from serving, in words for a message
    // ("Writing file French.WRT is missing"); empty when it serves.
    std::string Problem(int32_t language) const;

    // What holds whatever language a text quotes it in: an address keeps
    // the language of its place, a unit or a sign that of the text it was
    // copied from. Over every language of the set:
    // a unit written after a number ("mm", "Mo", "%");
    bool IsUnit(const CStringDyn& token) const;
    // a currency sign;
    bool IsCurrencySign(const CStringDyn& token) const;
    const std::vector<std::string>& CurrencySigns() const { return m_currencySigns; }
    // a word before the last item of a list;
    bool IsConjunction(const CStringDyn& token) const;
    // a first name or a surname (a person's name keeps the language of the
    // person);
    bool IsFirstName(const CStringDyn& token) const;
    bool IsSurname(const CStringDyn& token) const;
    // every language, for the street words of each.
    const std::vector<TLanguageWriting>& Languages() const { return m_languages; }

    // A set of no language: the passes know nothing.
    static const CWritingSet& Empty();

private:
    CWritingSet() = default;
    // Gathers the lists of every language.
    void Gather();

    std::vector<TLanguageWriting> m_languages;
    // Of every language, sorted.
    std::vector<std::string> m_units;
    std::vector<std::string> m_currencySigns;
    std::vector<std::string> m_conjunctions;
    std::vector<std::string> m_firstNames;
    std::vector<std::string> m_surnames;
    // Per language missing from the set: its file's name and what is wrong.
    std::vector<std::pair<int32_t, std::string>> m_problems;
};
