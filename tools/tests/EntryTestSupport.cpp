/*
 * Runs the entry tests against a real engine session and drives an entry editor the way a user
 * would. SetUp opens the session and settles the handle and the user dictionary's index; the
 * fixture's other methods work through that handle, so they are usable only between SetUp and
 * TearDown. Entries are written directly through the engine and read back through the engine or
 * the handle, without passing through the editor.
 */
#include "tools/tests/EntryTestSupport.h"

#include <algorithm>

#include "engine/TransEngine.h"

namespace entrytest {

namespace {
constexpr int32_t kEnglish = 9, kSpanish = 10;
constexpr const char* kUserName = "entrytests";
} // namespace

std::string S(const CStringDyn& s) { return std::string(s.c_str(), s.Length()); }

std::unique_ptr<CEntryEditor> MakeEditor(sv::WorkWindow& window, const CXlatorHandle& handle,
                                         std::vector<int>& notes) {
    window.SetOutputSizePixel({1000, 420});
    auto editor = std::make_unique<CEntryEditor>(&window);
    editor->SetPosSizePixel({0, 0}, {1000, 420});
    editor->SetTranslator(handle);
    editor->Services().SetInitials("TST");
    editor->Services().SetDevelop(0);
    // The callback keeps a reference to the caller's vector, which must therefore outlive the
    // editor.
    editor->SetNotify([&notes](int code) { notes.push_back(code); });
    return editor;
}

void TypeNewWord(CEntryEditor& editor, const std::string& word, const std::string& dictionary,
                 const std::string& translation) {
    editor.HeadwordRow().WordEdit().SetText(word);
    // An empty name leaves the list's current choice as it is.
    if (!dictionary.empty()) editor.HeadwordRow().DictList().SelectText(CStringDyn(dictionary.c_str()));
    editor.GoToRow(2, true, true);
    editor.TranslationRow().LineEdit().SetText(translation);
    editor.GoToRow(1, true, true);
}

std::vector<std::string> NewBoxTexts(const uitest::BoxRecorder& boxes, size_t& seen) {
    std::vector<std::string> texts;
    for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
    // With 5 boxes and seen at 3, the first 3 texts are dropped and 2 returned. The minimum keeps
    // the erase in range should seen exceed the number recorded.
    texts.erase(texts.begin(), texts.begin() + long(std::min(texts.size(), seen)));
    seen = boxes.Boxes().size();
    return texts;
}

void EntryEngineTest::SetUp() {
    uitest::EnsureUiWith(QZ_SOURCE_DIR "/app/tests/data");
    CTransEngine& engine = TestEngine();
    const int32_t pair = engine.FindPair(kEnglish, kSpanish);
    ASSERT_GE(pair, 0);
    const int32_t session = engine.OpenSession();
    engine.SelectPair(session, pair);
    m_handle = CXlatorHandle(&engine, session);
    // Gives the index of the first dictionary whose text contains the user name, or -1. It asks
    // the engine afresh on each call.
    const auto find = [&] {
        for (int32_t i = 0; i < engine.DictionaryCount(session); ++i)
            if (S(engine.DictionaryInfo(session, i).text1).find(kUserName) != std::string::npos) return i;
        return -1;
    };
    m_userDict = find();
    // A dictionary the session already lists is reused; opening happens only when none matches.
    if (m_userDict < 0) {
        ASSERT_EQ(engine.OpenUserDictionary(session, Str16FromStrDyn(kUserName), 0,
                                            Str16FromStrDyn("Entry editor tests")),
                  0);
        m_userDict = find();
    }
    ASSERT_GE(m_userDict, 0);
    // Every dictionary of the set takes part in this session's look-ups.
    CIntPairArray order;
    for (int32_t i = 0; i < engine.DictionaryCount(session); ++i) order.Add({i, 1});
    (void)engine.SetDictionaryOrder(session, order);
    // The index is a position in the engine's list, so it is looked up again after the order is
    // set.
    m_userDict = find();
    ASSERT_GE(m_userDict, 0);
    (void)engine.TakeError(session);
}

void EntryEngineTest::TearDown() { m_handle.Reset(); }

std::string EntryEngineTest::Translate(const std::string& text) const {
    return S(m_handle.Translate(CStringDyn(text.c_str())));
}

// All translations go into one record set and a single write. The function returns void because
// ASSERT_EQ requires it.
void EntryEngineTest::WriteNouns(const std::string& root, const std::vector<std::string>& translations) {
    CEntryRecordSet set(1033, 1034);
    for (const std::string& t : translations) {
        CEntryRecord record;
        CEntryRecordBody* b = record.Edit();
        b->Clear();
        b->root = root.c_str();
        b->byte1 = 1;
        b->byte2 = 1;
        // The translation is kept in the field called inflection, while root holds the headword.
        b->inflection = t.c_str();
        b->attrs = CNamedAttrList(CStringDyn("+Masculine"));
        set.records.Add(record);
    }
    CEngineApi3& engine = *m_handle.Engine();
    const CStr16 word = Str16FromStrDyn(CStringDyn(root.c_str()));
    ASSERT_EQ(engine.WriteEntry(m_handle.SessionId(), m_userDict, word, set), 0);
    (void)engine.ReleaseEntry(m_handle.SessionId(), m_userDict, word);
    (void)engine.TakeError(m_handle.SessionId());
}

bool EntryEngineTest::Has(const std::string& root) const {
    CEngineApi3& engine = *m_handle.Engine();
    const bool has =
        engine.HasEntry(m_handle.SessionId(), m_userDict, Str16FromStrDyn(CStringDyn(root.c_str()))) != 0;
    (void)engine.TakeError(m_handle.SessionId());
    // The answer was saved before TakeError, so collecting the error cannot affect it.
    return has;
}

// Only the first match is returned; a word without entries gives a default CNodeWord instead of an
// access past the end.
CNodeWord EntryEngineTest::Lookup(const std::string& word) const {
    const CNodeWordArray found = m_handle.FindEntries(CStringDyn(word.c_str()));
    return found.GetCount() > 0 ? found.GetAt(0) : CNodeWord();
}

// The engine's text may be longer than kUserName, since the search in SetUp accepts a partial
// match.
std::string EntryEngineTest::DictName() const {
    return S(m_handle.Engine()->DictionaryInfo(m_handle.SessionId(), m_userDict).text1);
}

} // namespace entrytest
