#pragma once
// Test support: the writing files of resources/writing, read with the
// engine's reader as the build checks them, for the tests of the passes
// that read them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lang/WritingSet.h"

namespace qztest {

// The source of a language's writing file ("french").
inline std::string WritingSource(const std::string& language) {
    std::ifstream in(std::string(QZ_SOURCE_DIR) + "/resources/writing/" + language + ".txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The set of the six languages; a file the reader refuses fails the test.
inline const CWritingSet& SourceWritings() {
    static const CWritingSet set = [] {
        std::vector<TLanguageWriting> languages;
        for (const char* language : {"english", "spanish", "french", "german", "italian", "portuguese"}) {
            TLanguageWriting writing;
            std::string error;
            EXPECT_TRUE(ReadLanguageWriting(WritingSource(language), writing, error)) << language << ": " << error;
            languages.push_back(std::move(writing));
        }
        return CWritingSet(std::move(languages));
    }();
    return set;
}

} // namespace qztest
