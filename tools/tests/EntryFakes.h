#pragma once
// Test support for the entry editor's model: services that answer from
// tables set by the test and record every message by its number.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/dictionary/EntryServices.h"

namespace entrytest {

class FakeEntryServices : public CEntryServices {
public:
    bool develop = false;
    bool accents = true;
    bool german = false;
    std::vector<std::string> dictionaries{"General", "User"};
    // {dictionary index, word} pairs that exist.
    std::set<std::pair<int32_t, std::string>> words;
    int32_t patternCount = 0;
    uint8_t guessedPattern = 7;
    bool answerYes = true;
    // Messages shown: resource numbers, or the text of a filled message.
    std::vector<int> shown;
    std::vector<std::string> texts;

    bool Develop() const override { return develop; }
    bool SourceHasAccents() const override { return accents; }
    bool SourceIsGerman() const override { return german; }
    int32_t DictionaryCount() const override { return int32_t(dictionaries.size()); }
    CStringDyn DictionaryName(int32_t index) const override {
        return index >= 0 && index < DictionaryCount() ? CStringDyn(dictionaries[size_t(index)].c_str())
                                                       : CStringDyn();
    }
    bool HasRootWord(int32_t index, const CStringDyn& word) const override {
        return words.count({index, std::string(word.c_str(), word.Length())}) != 0;
    }
    int32_t InflPatternCount(const CStringDyn&, uint8_t, int32_t) const override { return patternCount; }
    uint8_t GuessInflPattern(const CStringDyn&, uint8_t, int32_t) const override { return guessedPattern; }
    CStringDyn PofSName(int32_t code) const override {
        static const char* names[] = {"", "Noun", "", "Verb"};
        return code >= 0 && code < 4 ? CStringDyn(names[code]) : CStringDyn();
    }
    CStringDyn Initials() const override { return "ABC"; }
    void ShowError(uint16_t id) override { shown.push_back(id); }
    void ShowErrorWithText(uint16_t id, const CStringDyn& text) override {
        shown.push_back(id);
        texts.emplace_back(text.c_str(), text.Length());
    }
    void ShowErrorText(const CStringDyn& text) override { texts.emplace_back(text.c_str(), text.Length()); }
    bool AskYesNoText(const CStringDyn& text) override {
        texts.emplace_back(text.c_str(), text.Length());
        return answerYes;
    }
    // "<id>:%:#" so that a test sees which message was filled and how.
    void ShowTableStatus(int32_t status) override {
        if (status != 0 && status != 34) shown.push_back(-status);
    }
    CStringDyn Text(uint16_t id) const override { return CStringDyn((std::to_string(id) + ":%:#").c_str()); }
};

} // namespace entrytest
