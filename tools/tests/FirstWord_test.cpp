// The first word a person adds, on an installation without a user
// dictionary: the program folder writable, and read-only (a system-wide
// install). Adding a word then says how to make a user dictionary and
// writes nothing; once one is made, the word goes there and never into the
// general dictionary, so that no customisation file appears in the program
// folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ResourceIds.h"
#include "app/XlatorHandle.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "core/Str16.h"
#include "core/tests/ProgramFiles.h"
#include "platform/os/tests/ScratchDir.h"
#include "platform/sv/Resource.h"
#include "platform/sv/Window.h"
#include "tools/dictionary/EntryEditor.h"
#include "tools/tests/EntryTestSupport.h"

namespace {

namespace fs = std::filesystem;
using entrytest::S;

constexpr int32_t kEnglish = 9, kSpanish = 10;

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) files.insert(entry.path().filename().string());
    return files;
}

// A copy of the program folder of the test's own, with the user's data
// folder beside it; the engine loads from the copy once it is as the case
// wants it (read-only or not).
class FirstWordTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureUiWith(QZ_SOURCE_DIR "/app/tests/data");
        setenv("QZ_REGISTRY_FILE", (fs::path(m_dir.Path()) / "registry.txt").c_str(), 1);
    }
    void TearDown() override {
        Stop();
        unsetenv("XDG_DATA_HOME");
        unsetenv("QZ_REGISTRY_FILE");
    }

    // The case's folder: the program folder and the user's data folder.
    fs::path CaseFolder() const { return fs::path(m_dir.Path()) / ("case" + std::to_string(m_case)); }
    fs::path Program() const { return CaseFolder() / "program"; }
    std::string UserData() const { return (CaseFolder() / "xdg-data").string(); }
    fs::path UserFolder() const { return fs::path(UserData()) / "zentrivox"; }

    void Start(bool readOnly) {
        ++m_case;
        setenv("XDG_DATA_HOME", UserData().c_str(), 1);
        // The general dictionaries are large and only read: linked.
        qztest::CopyProgramFiles(QZ_PROGRAM_DIR, Program(), [](const fs::path& from, const fs::path& to) {
            const std::string extension = from.extension().string();
            if (extension != ".IDD" && extension != ".IID") return false;
            fs::create_symlink(from, to);
            return true;
        });
        if (readOnly)
            fs::permissions(Program(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        m_engine = std::make_unique<apptest::CTestEngine>();
        m_engine->LoadFor(CStringDyn((Program() / "qzpro").string().c_str()));
        const int32_t pair = m_engine->FindPair(kEnglish, kSpanish);
        ASSERT_GE(pair, 0);
        m_session = m_engine->OpenSession();
        m_engine->SelectPair(m_session, pair);
        m_handle = CXlatorHandle(m_engine.get(), m_session);
        m_window = std::make_unique<sv::WorkWindow>();
        m_editor = entrytest::MakeEditor(*m_window, m_handle, m_notes);
    }
    void Stop() {
        m_editor.reset();
        m_window.reset();
        m_handle.Reset();
        m_engine.reset();
        std::error_code ignored;
        if (m_case > 0) fs::permissions(Program(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // Types a new word with a noun's translation line and accepts it.
    void AddWord(const char* word, const char* translation) {
        entrytest::TypeNewWord(*m_editor, word, "", translation);
        static_cast<CSectionNode*>(m_editor->Root().FirstChild()->Section())->m_morph = 1;
        m_editor->Accept();
    }
    // The root words of the editor's headwords.
    std::vector<std::string> Headwords() {
        std::vector<std::string> roots;
        for (CEntryNode* n = m_editor->Root().FirstChild(); n != nullptr; n = n->Next())
            roots.push_back(S(static_cast<CHeadwordNode*>(n)->m_root));
        return roots;
    }
    std::vector<std::string> Boxes() { return entrytest::NewBoxTexts(m_boxes, m_seen); }
    std::string DictName(int32_t index) const { return S(m_engine->DictionaryInfo(m_session, index).text1); }
    bool Has(int32_t index, const std::string& word) const {
        const bool has = m_engine->HasEntry(m_session, index, Str16FromStrDyn(CStringDyn(word.c_str()))) != 0;
        (void)m_engine->TakeError(m_session);
        return has;
    }

    qztest::ScratchDir m_dir;
    int m_case = 0;
    uitest::BoxRecorder m_boxes{sv::ret::kYes};
    size_t m_seen = 0;
    std::unique_ptr<apptest::CTestEngine> m_engine;
    int32_t m_session = -1;
    CXlatorHandle m_handle;
    std::unique_ptr<sv::WorkWindow> m_window;
    std::unique_ptr<CEntryEditor> m_editor;
    std::vector<int> m_notes;
};

TEST_F(FirstWordTest, WithoutAUserDictionaryTheWordWaitsForOneAndNeverGoesToTheGeneral) {
    const struct {
        const char* what;
        bool readOnly;
        // Where the user's new local dictionary is made.
        bool inUserFolder;
    } cases[] = {
        {"writable program folder", false, false},
        {"read-only program folder", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stop();
        ASSERT_NO_FATAL_FAILURE(Start(c.readOnly));
        const std::set<std::string> before = FilesIn(Program());
        ASSERT_EQ(m_engine->DictionaryCount(m_session), 1) << "the general dictionary alone";

        // Adding a word says how to make a user dictionary and starts nothing.
        EXPECT_FALSE(m_editor->CanAddWords());
        EXPECT_EQ(Boxes(), std::vector<std::string>{sv::ResString(str::kNoUserDictionary)});
        m_editor->NewEntry();
        EXPECT_FALSE(m_editor->IsAdding());
        EXPECT_EQ(Boxes(), std::vector<std::string>{sv::ResString(str::kNoUserDictionary)});
        EXPECT_EQ(FilesIn(Program()), before);

        // A dictionary made as the Options dialog makes it takes the word.
        ASSERT_EQ(m_engine->OpenUserDictionary(m_session, Str16FromStrDyn(CStringDyn("mine")), 0,
                                               Str16FromStrDyn(CStringDyn("My words"))),
                  0);
        const int32_t mine = m_engine->DictionaryCount(m_session) - 1;
        ASSERT_EQ(mine, 1);
        EXPECT_EQ(fs::exists(UserFolder() / "ESmine.CDS"), c.inUserFolder);
        EXPECT_EQ(fs::exists(Program() / "ESmine.CDS"), !c.inUserFolder);
        ASSERT_TRUE(m_editor->CanAddWords());
        m_editor->NewEntry();
        ASSERT_TRUE(m_editor->IsAdding());
        const auto* headword = static_cast<const CHeadwordNode*>(m_editor->Root().FirstChild());
        EXPECT_EQ(headword->m_dictIndex, mine);
        std::vector<std::string> offered;
        for (uint16_t i = 0; i < m_editor->HeadwordRow().DictList().GetEntryCount(); ++i)
            offered.push_back(m_editor->HeadwordRow().DictList().GetEntry(i));
        EXPECT_EQ(offered, std::vector<std::string>{DictName(mine)}) << "the general dictionary is not offered";

        // The session does not consult the new dictionary yet: the word is
        // written, and no other word (its neighbour in the general
        // dictionary) is opened for editing in its place.
        AddWord("zorbfirst", "zorbuno");
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        EXPECT_TRUE(Has(mine, "zorbfirst"));
        EXPECT_FALSE(Has(0, "zorbfirst"));
        EXPECT_EQ(m_notes.back(), CEntryEditor::kNotifyDone);
        EXPECT_EQ(Headwords(), std::vector<std::string>{""});
        // Consulted, as the Options dialog makes a new dictionary active:
        // the word written is opened again, and only it.
        CIntPairArray order;
        order.Add({0, 1});
        order.Add({mine, 1});
        ASSERT_EQ(m_engine->SetDictionaryOrder(m_session, order), 0);
        m_editor->NewEntry();
        AddWord("zorbsecond", "zorbdos");
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        EXPECT_TRUE(Has(mine, "zorbsecond"));
        EXPECT_EQ(m_notes.back(), CEntryEditor::kNotifyReopened);
        EXPECT_EQ(Headwords(), std::vector<std::string>{"zorbsecond"});
        m_editor->Hide();
        // No customisation file, and on a read-only install nothing at all,
        // in the program folder.
        std::set<std::string> after = FilesIn(Program());
        if (!c.inUserFolder)
            std::erase_if(after, [](const std::string& name) { return name.starts_with("ESmine."); });
        EXPECT_EQ(after, before);
    }
}

} // namespace
