#pragma once
// What the benchmarks over user dictionaries share: an engine loaded for a
// program folder of their choice, made-up English nouns and their records.

#include <cstdint>
#include <string>

#include "core/CodeConvert.h"
#include "core/EntryRecord.h"
#include "core/Str16.h"
#include "engine/TransEngine.h"
#include "engine/tests/SharedUserDictionary.h"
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

// Made-up English nouns and their records, as the tests make them.
using qztest::Noun;
using qztest::Word;

inline CStr16 W(const std::string& text) {
    return Str16FromStrDyn(StringDynFromUtf8(text));
}

} // namespace qzbench
