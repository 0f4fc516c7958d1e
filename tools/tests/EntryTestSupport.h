#pragma once
// Test support for the entry editor and display over the real engine: a
// session on English to Spanish of the suite's copy of the program folder,
// a user dictionary of its own, and entries written straight through the
// engine.

#include <gtest/gtest.h>

#include <string>

#include "app/XlatorHandle.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "core/EntryRecord.h"
#include "core/Str16.h"

namespace entrytest {

class EntryEngineTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The translation of the text in the session.
    std::string Translate(const std::string& text) const;
    // Writes a record set of nouns (one record per translation) and
    // releases the lock the write leaves.
    void WriteNouns(const std::string& root, const std::vector<std::string>& translations);
    bool Has(const std::string& root) const;
    CNodeWord Lookup(const std::string& word) const;
    std::string DictName() const;

    CXlatorHandle m_handle;
    int32_t m_userDict = -1;
};

std::string S(const CStringDyn& s);

} // namespace entrytest
