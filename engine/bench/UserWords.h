#pragma once
// What the benchmarks over user dictionaries share: an engine loaded for a
// program folder of their choice, made-up English nouns and their records.

#include <cstdint>
#include <string>

#include "core/CodeConvert.h"
#include "core/EntryRecord.h"
#include "core/Str16.h"
#include "engine/TransEngine.h"
#include "lang/LanguageTable.h"

namespace qzbench {

class CBenchEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
    CLexiconDirectory* Directory() const {
        return dynamic_cast<CLexiconDirectory*>(m_directory.get());
    }
};

inline constexpr int32_t kEnglish = 9, kSpanish = 10;

// A made-up English noun, distinct for each number: "zq" and its base-26
// letters.
inline std::string Word(int n) {
    std::string word = "zq";
    for (int i = 0; i < 4; ++i, n /= 26)
        word += static_cast<char>('a' + n % 26);
    return word;
}

inline CStr16 W(const std::string& text) {
    return Str16FromStrDyn(StringDynFromUtf8(text));
}

// The record of an English noun that translates as `translation`.
inline CEntryRecordSet Noun(const std::string& root, const char* translation = "cosa") {
    CEntryRecordSet set(LangEnglish, LangSpanish);
    CEntryRecord record;
    CEntryRecordBody* body = record.Edit();
    body->Clear();
    body->root = root.c_str();
    body->byte1 = 1;
    body->inflection = translation;
    set.records.Add(record);
    return set;
}

} // namespace qzbench
