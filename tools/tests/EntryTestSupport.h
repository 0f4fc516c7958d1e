#pragma once
// Test support for the entry editor and display over the real engine: a
// session on English to Spanish of the suite's copy of the program folder,
// a user dictionary of its own, and entries written straight through the
// engine.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/XlatorHandle.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "core/EntryRecord.h"
#include "core/Str16.h"
#include "platform/sv/Window.h"
#include "tools/dictionary/EntryEditor.h"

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

// An entry editor over the handle, filling the window (1000 by 420 pixels):
// the user's initials "TST", outside DEVELOP mode, its notifications
// appended to `notes`.
std::unique_ptr<CEntryEditor> MakeEditor(sv::WorkWindow& window, const CXlatorHandle& handle,
                                         std::vector<int>& notes);
// In a new entry: types the headword, chooses its dictionary (by name;
// none for an empty name), types the translation line and goes back to the
// section row, which stores the line.
void TypeNewWord(CEntryEditor& editor, const std::string& word, const std::string& dictionary,
                 const std::string& translation);
// The texts of the boxes the recorder took since `seen` of them; `seen`
// becomes the number taken.
std::vector<std::string> NewBoxTexts(const uitest::BoxRecorder& boxes, size_t& seen);

} // namespace entrytest
