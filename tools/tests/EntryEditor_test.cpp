// The entry editor over the real engine: adding a word that the next
// translation uses and erasing it again, the record lock of another
// process, failed writes that keep the edit, and the row commands with
// their messages.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "platform/kit/Kit.h"
#include "platform/kit/StoreFault.h"
#include "platform/sv/Resource.h"
#include "platform/sv/Window.h"
#include "tools/dictionary/EntryEditor.h"
#include "tools/dictionary/EntryPanel.h"
#include "tools/tests/EntryTestSupport.h"

namespace {

using entrytest::S;

// The second process of the lock tests: started with a word and a
// dictionary, it holds the word's record lock until Release; started with a
// store file and its data member (FileHolder), it holds the file's lock.
class LockHolder {
public:
    LockHolder(const std::string& programFile, int32_t dict, const std::string& word)
        : LockHolder(programFile, std::to_string(dict), word) {}
    static std::unique_ptr<LockHolder> FileHolder(const std::string& storeFile,
                                                  const std::string& member) {
        return std::unique_ptr<LockHolder>(new LockHolder("--file", storeFile, member));
    }
    LockHolder(const std::string& first, const std::string& second, const std::string& third) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            execl(QZ_ENTRY_LOCK_HOLDER, QZ_ENTRY_LOCK_HOLDER, first.c_str(), second.c_str(), third.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_to = fdopen(toChild[1], "w");
        m_from = fdopen(fromChild[0], "r");
        char line[128] = {};
        if (m_from != nullptr && fgets(line, sizeof line, m_from) != nullptr) m_said = line;
    }
    ~LockHolder() { Release(); }
    const std::string& Said() const { return m_said; }
    int Release() {
        if (m_pid <= 0) return -1;
        fputs("done\n", m_to);
        fclose(m_to);
        fclose(m_from);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    FILE* m_to = nullptr;
    FILE* m_from = nullptr;
    std::string m_said;
};

class EntryEditorTest : public entrytest::EntryEngineTest {
protected:
    void SetUp() override {
        EntryEngineTest::SetUp();
        m_window = std::make_unique<sv::WorkWindow>();
        m_editor = entrytest::MakeEditor(*m_window, m_handle, m_notes);
    }
    void TearDown() override {
        m_editor.reset();
        m_window.reset();
        kit::ClearStoreFault();
        EntryEngineTest::TearDown();
    }

    std::string ProgramFile() const { return (Program().Folder() / "qzpro").string(); }
    // The texts of the boxes shown since the last call.
    std::vector<std::string> Boxes() { return entrytest::NewBoxTexts(m_boxes, m_seen); }
    static std::string Msg(uint16_t id) { return sv::ResString(id); }
    void Click(int row) {
        const sv::Point p{40, row * 30 + 12};
        m_editor->InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent(p));
        m_editor->InjectMouse(sv::Window::MouseKind::kUp, sv::MouseEvent(p));
    }
    std::vector<std::string> LineTexts() {
        std::vector<std::string> out;
        for (CEntryNode* n = m_editor->Root().FirstChild(); n != nullptr; n = n->NextInOrder(&m_editor->Root()))
            if (n->Kind() == CEntryNode::kLine) out.push_back(S(static_cast<CTranslationNode*>(n)->m_translation));
        return out;
    }

    uitest::BoxRecorder m_boxes{sv::ret::kYes};
    size_t m_seen = 0;
    std::unique_ptr<sv::WorkWindow> m_window;
    std::unique_ptr<CEntryEditor> m_editor;
    std::vector<int> m_notes;
};

TEST(EntryEditorMessages, TheMarkAndAttributeMessagesNameWhatIsIncorrect) {
    uitest::EnsureUi();
    struct Case {
        uint16_t id;
        const char* text;
    } cases[] = {
        {str::kAttributeNotation,
         "The attribute notation is incorrect.\nSAMPLE \"[+Animate+Human]\""},
        {str::kInclusionNotation, "The inclusion notation is incorrect.\nSAMPLE \"{*}\""},
    };
    for (const Case& c : cases) EXPECT_EQ(sv::ResString(c.id), c.text) << c.id;
}

// A new noun typed into the editor and accepted is written to the user
// dictionary and used by the next translation; erasing it makes the word
// unknown again.
TEST_F(EntryEditorTest, AnAddedWordIsTranslatedAndAnErasedOneIsUnknown) {
    const std::string before = Translate("The zorbling is red.");
    EXPECT_EQ(before.find("zorblo"), std::string::npos) << before;

    m_editor->NewEntry();
    EXPECT_TRUE(m_editor->IsAdding());
    EXPECT_TRUE(m_editor->IsEditable());
    EXPECT_EQ(m_editor->CurrentRow(), 0);
    EXPECT_EQ(m_editor->RowCount(), 3);
    EXPECT_EQ(m_notes.front(), CEntryEditor::kNotifyAdding);
    // The new line is a noun with marker '*', the user's initials and a time.
    auto* line = static_cast<CTranslationNode*>(m_editor->Root().FirstChild()->Line());
    EXPECT_EQ(line->m_mark, '*');
    EXPECT_EQ(S(line->m_initials), "TST");
    EXPECT_GT(line->m_time, 0u);

    entrytest::TypeNewWord(*m_editor, "zorbling", DictName(), "zorblo");
    EXPECT_TRUE(m_editor->IsModified());
    // The pattern the engine guesses for the new noun, as Morphology would
    // set it when several fit.
    const uint8_t guessed = m_editor->Services().GuessInflPattern("zorbling", 1, 0);
    static_cast<CSectionNode*>(m_editor->Root().FirstChild()->Section())->m_morph = guessed != 0 ? guessed : 1;
    m_editor->Accept();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    ASSERT_TRUE(Has("zorbling"));
    EXPECT_FALSE(m_editor->IsAdding());
    EXPECT_TRUE(m_editor->IsEditable());
    EXPECT_FALSE(m_editor->IsModified());
    EXPECT_EQ(m_notes.back(), CEntryEditor::kNotifyReopened);
    EXPECT_EQ(LineTexts(), std::vector<std::string>{"zorblo"});
    const std::string after = Translate("The zorbling is red.");
    EXPECT_NE(after.find("zorblo"), std::string::npos) << after;

    // Erase Word asks with the word and the dictionary filled in.
    m_editor->EraseEntry();
    std::string question = Msg(str::kMsgDeleteWord);
    question.replace(question.find('%'), 1, "zorbling");
    question.replace(question.find('#'), 1, DictName());
    EXPECT_EQ(Boxes(), std::vector<std::string>{question});
    EXPECT_FALSE(Has("zorbling"));
    const std::string gone = Translate("The zorbling is red.");
    EXPECT_EQ(gone.find("zorblo"), std::string::npos) << gone;
}

// A new word goes at first to the user dictionary the session consults
// first, so that a user dictionary moved to the top of the order takes the
// new words (and its words win); never to the general dictionary, even at
// the top; once another is chosen on a headword row, that one.
TEST_F(EntryEditorTest, ANewWordStartsInTheFirstUserDictionaryOfTheOrder) {
    CTransEngine& engine = TestEngine();
    const int32_t session = m_handle.SessionId();
    const int32_t count = engine.DictionaryCount(session);
    ASSERT_GE(count, 2);
    ASSERT_GT(m_userDict, 0) << "the general dictionary is member 0";
    const auto orderWithFirst = [&](int32_t first) {
        CIntPairArray order;
        order.Add({first, 1});
        for (int32_t i = 0; i < count; ++i)
            if (i != first) order.Add({i, 1});
        ASSERT_EQ(engine.SetDictionaryOrder(session, order), 0);
    };
    const auto newWordsDictionary = [&] {
        m_editor = std::make_unique<CEntryEditor>(m_window.get());
        m_editor->SetTranslator(m_handle);
        m_editor->NewEntry();
        return static_cast<CHeadwordNode*>(m_editor->Root().FirstChild())->m_dictIndex;
    };
    const std::string general = S(engine.DictionaryInfo(session, 0).text1);
    const auto offered = [&] {
        std::vector<std::string> names;
        for (uint16_t i = 0; i < m_editor->HeadwordRow().DictList().GetEntryCount(); ++i)
            names.push_back(m_editor->HeadwordRow().DictList().GetEntry(i));
        return names;
    };
    orderWithFirst(m_userDict);
    EXPECT_EQ(newWordsDictionary(), m_userDict);
    EXPECT_EQ(m_editor->HeadwordRow().DictList().GetText(), DictName());
    // The general dictionary at the top: still the user dictionary, and the
    // general one is not offered at all.
    orderWithFirst(0);
    EXPECT_EQ(newWordsDictionary(), m_userDict);
    EXPECT_EQ(m_editor->HeadwordRow().DictList().GetText(), DictName());
    const std::vector<std::string> names = offered();
    EXPECT_FALSE(names.empty());
    EXPECT_EQ(std::count(names.begin(), names.end(), general), 0) << general;
    // A general entry edited before does not make the general dictionary
    // the next new word's.
    m_editor->EditWord(Lookup("house"));
    ASSERT_EQ(static_cast<CHeadwordNode*>(m_editor->Root().FirstChild())->m_dictIndex, 0);
    m_editor->GoToRow(0, true, true);
    m_editor->GoToRow(2, true, true);
    m_editor->NewEntry();
    EXPECT_EQ(static_cast<CHeadwordNode*>(m_editor->Root().FirstChild())->m_dictIndex, m_userDict);
    orderWithFirst(m_userDict);
}

// Rejecting a new word after a change asks, and Yes drops it and ends
// editing: no other entry (the word's nearest neighbour) is opened.
TEST_F(EntryEditorTest, RejectingANewWordOpensNoOtherEntry) {
    m_editor->NewEntry();
    entrytest::TypeNewWord(*m_editor, "zorbreject", DictName(), "rechazo");
    ASSERT_TRUE(m_editor->IsModified());
    m_notes.clear();
    m_editor->Reject();
    EXPECT_EQ(Boxes(), std::vector<std::string>{Msg(str::kMsgDiscard)});
    EXPECT_EQ(m_notes.back(), CEntryEditor::kNotifyDone);
    EXPECT_EQ(std::count(m_notes.begin(), m_notes.end(), int(CEntryEditor::kNotifyReopened)), 0);
    EXPECT_FALSE(m_editor->IsModified());
    EXPECT_TRUE(m_editor->IsAdding()) << "no existing entry was opened";
    EXPECT_TRUE(static_cast<CHeadwordNode*>(m_editor->Root().FirstChild())->m_root.IsEmpty());
    EXPECT_TRUE(S(m_editor->WordText()).empty());
    EXPECT_FALSE(Has("zorbreject"));
}

// Adding a word that another dictionary holds asks once: a failed check
// after the Yes, then a second Accept, does not ask again.
TEST_F(EntryEditorTest, TheRootWordQuestionIsAskedOnceForAWord) {
    ASSERT_TRUE(m_handle.Engine()->HasEntry(m_handle.SessionId(), 0, Str16FromStrDyn(CStringDyn("house"))) != 0);
    (void)m_handle.Engine()->TakeError(m_handle.SessionId());
    ASSERT_FALSE(Has("house"));
    m_editor->NewEntry();
    entrytest::TypeNewWord(*m_editor, "house", DictName(), "");
    static_cast<CSectionNode*>(m_editor->Root().FirstChild()->Section())->m_morph = 1;
    // The line is empty: the check after the question fails.
    m_editor->Accept();
    std::string question = Msg(str::kExistsElsewhere);
    question.replace(question.find('%'), 1, "house");
    question.replace(question.find('#'), 1, DictName());
    const std::vector<std::string> first = Boxes();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], question);
    EXPECT_EQ(first[1], Msg(str::kNoTranslation));
    EXPECT_FALSE(Has("house"));
    m_editor->GoToRow(2, true, true);
    m_editor->TranslationRow().LineEdit().SetText("casita");
    m_editor->Accept();
    EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "asked once";
    EXPECT_TRUE(Has("house"));
    // The user dictionary loses the word again.
    m_editor->Hide();
    const CStr16 house = Str16FromStrDyn(CStringDyn("house"));
    EXPECT_EQ(m_handle.Engine()->DeleteEntry(m_handle.SessionId(), m_userDict, house), 0);
    (void)m_handle.Engine()->ReleaseEntry(m_handle.SessionId(), m_userDict, house);
    (void)m_handle.Engine()->TakeError(m_handle.SessionId());
    EXPECT_FALSE(Has("house"));
}

// A word whose records another process holds is shown read-only without a
// "Dictionary" box; a click says 4347, Erase 4320, Save 4348. Once the
// other process lets go, a click makes the entry editable.
TEST_F(EntryEditorTest, AWordLockedByAnotherProcessIsReadOnly) {
    ASSERT_NO_FATAL_FAILURE(WriteNouns("zorblock", {"bloqueo"}));
    LockHolder holder(ProgramFile(), m_userDict, "zorblock");
    ASSERT_EQ(holder.Said(), "locked 1 0\n");

    m_editor->EditWord(Lookup("zorblock"));
    EXPECT_FALSE(m_editor->IsEditable());
    EXPECT_EQ(m_editor->CurrentRow(), -1);
    EXPECT_EQ(m_editor->RowCount(), 3);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    Click(2);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Msg(str::kMsgCannotEdit)});
    EXPECT_EQ(m_editor->CurrentRow(), -1);
    m_editor->EraseEntry();
    EXPECT_EQ(Boxes(), std::vector<std::string>{Msg(str::kMsgCannotDelete)});
    EXPECT_FALSE(m_editor->Save());
    EXPECT_EQ(Boxes(), std::vector<std::string>{Msg(str::kMsgCannotSave)});
    EXPECT_TRUE(Has("zorblock"));

    EXPECT_EQ(holder.Release(), 0);
    Click(2);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_TRUE(m_editor->IsEditable());
    EXPECT_EQ(m_editor->CurrentRow(), 2);

    // While this editor holds the lock, another process cannot take it.
    LockHolder second(ProgramFile(), m_userDict, "zorblock");
    EXPECT_NE(second.Said(), "locked 1 0\n");
    EXPECT_EQ(second.Release(), 0);
    m_editor->Hide();
    EXPECT_FALSE(m_editor->IsEditable());
    LockHolder third(ProgramFile(), m_userDict, "zorblock");
    EXPECT_EQ(third.Said(), "locked 1 0\n");
}

// A dictionary whose file another process keeps locked past the store's
// wait (another program writing it): Save says 4348 and Erase 4320, the
// texts of a lock held elsewhere, never a database error; the edit and the
// word are kept, and once the other process lets go the same Save writes.
TEST_F(EntryEditorTest, ADictionaryHeldByAnotherProcessCannotBeSavedOrErased) {
    ASSERT_NO_FATAL_FAILURE(WriteNouns("zorbheld", {"viejo"}));
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Program().Folder()))
        if (entry.path().filename().string().ends_with("entrytests.CDS")) file = entry.path();
    ASSERT_FALSE(file.empty());
    const std::string member = file.stem().string() + ".CDD";
    const auto noDatabaseBox = [](const std::vector<std::string>& boxes) {
        for (const std::string& box : boxes)
            if (box.find("Database") != std::string::npos) return false;
        return true;
    };
    // The store waits a moment only: the other process holds on.
    struct ShortWait {
        int kept = kit::BusyTimeout();
        ShortWait() { kit::SetBusyTimeout(50); }
        ~ShortWait() { kit::SetBusyTimeout(kept); }
    } shortWait;

    m_editor->EditWord(Lookup("zorbheld"));
    ASSERT_TRUE(m_editor->IsEditable());
    m_editor->TranslationRow().LineEdit().SetText("nuevo");
    (void)Boxes();
    {
        auto holder = LockHolder::FileHolder(file.string(), member);
        ASSERT_EQ(holder->Said(), "held 0\n");
        EXPECT_FALSE(m_editor->Save());
        EXPECT_EQ(Boxes(), std::vector<std::string>{Msg(str::kMsgCannotSave)});
        EXPECT_TRUE(m_editor->IsModified());
        EXPECT_EQ(LineTexts(), std::vector<std::string>{"nuevo"});
        EXPECT_EQ(holder->Release(), 0);
    }
    EXPECT_TRUE(m_editor->Save());
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_FALSE(m_editor->IsModified());
    {
        auto holder = LockHolder::FileHolder(file.string(), member);
        ASSERT_EQ(holder->Said(), "held 0\n");
        m_editor->EraseEntry(); // the question is answered Yes
        const std::vector<std::string> boxes = Boxes();
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), Msg(str::kMsgCannotDelete)), boxes.end());
        EXPECT_TRUE(noDatabaseBox(boxes));
        EXPECT_EQ(holder->Release(), 0);
    }
    EXPECT_TRUE(Has("zorbheld"));
    m_editor->Hide();
}

// A write that fails (the store's fault switch) keeps the edit: Save and
// the save query answer false, the entry stays modified and as typed, and
// a second Accept writes it.
TEST_F(EntryEditorTest, AFailedWriteLosesNoEdit) {
    ASSERT_NO_FATAL_FAILURE(WriteNouns("zorbfail", {"viejo"}));
    m_editor->EditWord(Lookup("zorbfail"));
    ASSERT_TRUE(m_editor->IsEditable());
    ASSERT_EQ(m_editor->CurrentRow(), 2);
    m_editor->TranslationRow().LineEdit().SetText("nuevo");

    kit::FailStoreCallAt(0, true);
    m_editor->Accept();
    EXPECT_FALSE(Boxes().empty()); // the table's error
    EXPECT_TRUE(m_editor->IsModified());
    EXPECT_TRUE(m_editor->IsEditable());
    EXPECT_EQ(LineTexts(), std::vector<std::string>{"nuevo"});
    // The save query says Yes, the write fails again: the caller may not go on.
    EXPECT_FALSE(m_editor->QuerySave(true));
    EXPECT_TRUE(m_editor->IsModified());
    EXPECT_EQ(LineTexts(), std::vector<std::string>{"nuevo"});
    (void)Boxes();

    kit::ClearStoreFault();
    m_editor->Accept();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_FALSE(m_editor->IsModified());
    m_editor->Hide();
    EXPECT_NE(Translate("The zorbfail is here.").find("nuevo"), std::string::npos);
}

// A translation as long as a dictionary record keeps is stored whole; a
// longer one, up to all the field holds, is refused with the limit in words
// and the edit kept, never stored cut.
TEST_F(EntryEditorTest, ATranslationLongerThanARecordKeepsIsRefusedNotCut) {
    const struct {
        const char* word;
        size_t length;
        bool refused;
    } cases[] = {{"zorbfit", 255, false}, {"zorbover", 256, true}, {"zorbfield", kLongestFieldText, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        m_editor->NewEntry();
        m_editor->HeadwordRow().WordEdit().SetText(c.word);
        m_editor->HeadwordRow().DictList().SelectText(CStringDyn(DictName().c_str()));
        m_editor->GoToRow(2, true, true);
        m_editor->TranslationRow().LineEdit().SetText(std::string(c.length, 'y'));
        m_editor->GoToRow(1, true, true);
        static_cast<CSectionNode*>(m_editor->Root().FirstChild()->Section())->m_morph = 1;
        m_editor->Accept();
        if (c.refused) {
            EXPECT_EQ(Boxes(), std::vector<std::string>{"This text is too long:\nat most 255 characters fit here."});
            EXPECT_FALSE(Has(c.word));
            EXPECT_TRUE(m_editor->IsModified());
            EXPECT_EQ(LineTexts(), std::vector<std::string>{std::string(c.length, 'y')});
            // Discard the refused entry before the next one.
            m_editor->Reject();
            (void)Boxes();
        } else {
            EXPECT_EQ(Boxes(), std::vector<std::string>{});
            EXPECT_TRUE(Has(c.word));
            EXPECT_EQ(LineTexts(), std::vector<std::string>{std::string(c.length, 'y')});
        }
    }
}

// Leaving edit mode asks the save query: Cancel, or a save that fails,
// keeps the editor open with the edit; No discards it and leaves.
TEST_F(EntryEditorTest, LeavingEditModeWithAFailedSaveKeepsTheEditor) {
    ASSERT_NO_FATAL_FAILURE(WriteNouns("zorbleave", {"viejo"}));
    CEntryPanel panel(m_window.get(), 22, true);
    panel.SetPosSizePixel({0, 0}, {1000, 420});
    panel.SetTranslator(m_handle);
    CEntryEditor& editor = *panel.Editor();
    ASSERT_TRUE(panel.SetEditing(true));
    editor.EditWord(Lookup("zorbleave"));
    ASSERT_TRUE(editor.IsEditable());
    editor.TranslationRow().LineEdit().SetText("nuevo");

    m_boxes.SetAnswer(sv::ret::kCancel);
    EXPECT_FALSE(panel.SetEditing(false));
    EXPECT_TRUE(editor.IsModified());
    m_boxes.SetAnswer(sv::ret::kYes);
    kit::FailStoreCallAt(0, true);
    EXPECT_FALSE(panel.SetEditing(false));
    kit::ClearStoreFault();
    EXPECT_TRUE(editor.IsModified());
    EXPECT_TRUE(editor.IsEditable());
    (void)Boxes();
    m_boxes.SetAnswer(sv::ret::kNo);
    EXPECT_TRUE(panel.SetEditing(false));
    EXPECT_FALSE(editor.IsModified());
    EXPECT_FALSE(editor.IsEditable());
    m_boxes.SetAnswer(sv::ret::kYes);
}

// A word of the built-in dictionary: its units' shared root is read once,
// and it cannot be erased (4319, with the word and the dictionary).
TEST_F(EntryEditorTest, ABuiltInWordIsReadOnceAndCannotBeErased) {
    // A word of several units (a noun and a verb) of one root.
    std::string word;
    CNodeWord found;
    for (const char* candidate : {"walk", "run", "light", "work", "house"}) {
        found = Lookup(candidate);
        if (found.PairCount(CNodeRef()) >= 2) {
            word = candidate;
            break;
        }
    }
    ASSERT_FALSE(word.empty());
    m_editor->EditWord(found);
    ASSERT_TRUE(m_editor->IsEditable());
    ASSERT_EQ(m_editor->Records().GetCount(), 1u);
    const auto* headword = static_cast<const CHeadwordNode*>(m_editor->Root().FirstChild());
    EXPECT_EQ(headword->State(), kStateOriginal);
    EXPECT_EQ(headword->Next(), nullptr);
    m_editor->EraseEntry();
    std::string refusal = Msg(str::kMsgFixedPart);
    refusal.replace(refusal.find('%'), 1, word);
    refusal.replace(refusal.find('#'), 1, S(m_handle.Engine()->DictionaryInfo(m_handle.SessionId(), 0).text1));
    EXPECT_EQ(Boxes(), std::vector<std::string>{refusal});
    m_editor->Hide();
    EXPECT_FALSE(m_editor->IsEditable());
}

// New Section and New Line, Delete with and without questions, Move, Tab
// out of the editor and Reject.
TEST_F(EntryEditorTest, RowCommandsChangeTheTreeAndAskWhereTheyShould) {
    ASSERT_NO_FATAL_FAILURE(WriteNouns("zorbrows", {"uno", "dos"}));
    m_editor->EditWord(Lookup("zorbrows"));
    ASSERT_TRUE(m_editor->IsEditable());
    ASSERT_EQ(m_editor->RowCount(), 4);
    ASSERT_EQ(m_editor->CurrentRow(), 2);

    // Ctrl+Down typed in the line's edit moves the line; the spin button's
    // up half moves it back.
    m_editor->TranslationRow().LineEdit().InjectKey(sv::KeyEvent(sv::key::kMod1 | sv::key::kDown));
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"dos", "uno"}));
    EXPECT_EQ(m_editor->CurrentRow(), 3);
    m_editor->RowCommand(ctl::entryEditor::kLineUp);
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"uno", "dos"}));
    EXPECT_EQ(m_editor->CurrentRow(), 2);

    // Ctrl+Enter on a line adds a line after it; a second time finds the empty one.
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kNew));
    EXPECT_EQ(m_editor->RowCount(), 5);
    EXPECT_EQ(m_editor->CurrentRow(), 3);
    m_editor->GoToRow(4, true, true);
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kNew));
    EXPECT_EQ(m_editor->RowCount(), 5);
    EXPECT_EQ(m_editor->CurrentRow(), 3);
    // An empty line goes without a question; a line with a text asks.
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kDelete));
    EXPECT_EQ(m_editor->RowCount(), 4);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    m_boxes.SetAnswer(sv::ret::kNo);
    m_editor->GoToRow(3, true, true);
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kDelete));
    std::string ask = Msg(str::kMsgDeleteLine);
    ask.replace(ask.find('%'), 1, "dos");
    EXPECT_EQ(Boxes(), std::vector<std::string>{ask});
    EXPECT_EQ(m_editor->RowCount(), 4);

    // The only section cannot go; a new empty one goes without a question.
    m_editor->GoToRow(1, true, true);
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kDelete));
    EXPECT_EQ(Boxes(), std::vector<std::string>{Msg(str::kNeedSection)});
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kNew));
    EXPECT_EQ(m_editor->RowCount(), 6);
    EXPECT_EQ(m_editor->CurrentRow(), 4);
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kDelete));
    EXPECT_EQ(m_editor->RowCount(), 4);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});

    // Ctrl+End and Ctrl+Home.
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kLastRow));
    EXPECT_EQ(m_editor->CurrentRow(), 3);
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kFirstRow));
    EXPECT_EQ(m_editor->CurrentRow(), 0);

    // F5 on a section row takes the pattern the Specify Inflections dialog gives.
    m_editor->SetMorphologyDialog([](const CXlatorHandle&, const CStringDyn& root, CSectionNode& section) {
        EXPECT_EQ(S(root), "zorbrows");
        section.m_morph = 42;
        return true;
    });
    m_editor->GoToRow(1, true, true);
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kMorphology));
    EXPECT_EQ(static_cast<CSectionNode*>(m_editor->CurrentNode())->m_morph, 42);
    // F5 typed into the part-of-speech list, delivered as Qt delivers a
    // person's key, reaches the editor as well.
    m_window->Show();
    m_window->Widget()->activateWindow();
    m_editor->SectionRow().PofSList().GrabFocus();
    ASSERT_TRUE(m_editor->SectionRow().PofSList().HasFocus());
    int asked = 0;
    m_editor->SetMorphologyDialog([&](const CXlatorHandle&, const CStringDyn&, CSectionNode&) {
        ++asked;
        return false;
    });
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(m_editor->SectionRow().PofSList().Widget(), &key);
    }
    EXPECT_EQ(asked, 1);

    // Tab on the last row and Shift+Tab on the first leave the editor.
    m_editor->GoToRow(3, true, true);
    EXPECT_FALSE(m_editor->ExecuteKey(entrycmd::kNextRow));
    EXPECT_EQ(m_notes.back(), CEntryEditor::kNotifyTabOut);
    m_editor->GoToRow(0, true, true);
    EXPECT_FALSE(m_editor->ExecuteKey(entrycmd::kPrevRow));
    EXPECT_EQ(m_notes.back(), CEntryEditor::kNotifyBackTabOut);

    // Reject asks, and Yes reads the entry again.
    m_editor->GoToRow(2, true, true);
    m_editor->TranslationRow().LineEdit().SetText("tres");
    m_boxes.SetAnswer(sv::ret::kYes);
    m_editor->Reject();
    EXPECT_EQ(Boxes(), std::vector<std::string>{Msg(str::kMsgDiscard)});
    EXPECT_FALSE(m_editor->IsModified());
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"uno", "dos"}));
    // Nothing changed: Accept and Reject end editing.
    m_editor->Accept();
    EXPECT_EQ(m_notes.back(), CEntryEditor::kNotifyDone);
    m_editor->Hide();
}

// Every row's controls stand inside the pane, whatever its width: the
// line's edit takes the room left over, and in a narrow pane the lists and
// edits give up width before a button is cut off.
TEST_F(EntryEditorTest, RowsAreLaidOutToThePanesWidth) {
    m_window->Show();
    m_editor->NewEntry();
    ASSERT_TRUE(m_editor->IsEditable());
    int32_t lastEdit = 0;
    for (int32_t width : {1000, 640, 590, 520}) {
        SCOPED_TRACE(width);
        m_editor->SetPosSizePixel({0, 0}, {width, 420});
        for (int row : {0, 1, 2}) {
            m_editor->GoToRow(row, true, false);
            const CEntryRow* rows[] = {&m_editor->HeadwordRow(), &m_editor->SectionRow(), &m_editor->TranslationRow()};
            EXPECT_GT(rows[row]->RightEdge(), 0);
            EXPECT_LE(rows[row]->RightEdge(), width) << "row " << row;
        }
        const int32_t edit = m_editor->TranslationRow().LineEdit().GetSizePixel().width;
        if (lastEdit != 0) {
            EXPECT_LE(edit, lastEdit) << "the edit shrinks with the pane";
        }
        lastEdit = edit;
    }
    m_editor->SetPosSizePixel({0, 0}, {1000, 420});
    EXPECT_EQ(m_editor->TranslationRow().RightEdge(), 1000 - 4) << "the edit fills the row";
}

// F6 on a section: the common attributes and those only some lines have;
// the answers are applied to every line.
TEST_F(EntryEditorTest, SectionAttributesApplyToEveryLine) {
    ASSERT_NO_FATAL_FAILURE(WriteNouns("zorbattr", {"uno", "dos"}));
    m_editor->EditWord(Lookup("zorbattr"));
    ASSERT_TRUE(m_editor->IsEditable());
    m_editor->GoToRow(1, true, true);
    auto* section = static_cast<CSectionNode*>(m_editor->Root().FirstChild()->Section());
    auto* first = static_cast<CTranslationNode*>(section->FirstChild());
    auto* second = static_cast<CTranslationNode*>(first->Next());
    first->m_attrs = CNamedAttrList(CStringDyn("+Animate"));
    second->m_attrs = CNamedAttrList(CStringDyn("+Animate+Human"));
    std::string shownCommon, shownVaried;
    m_editor->SetAttributeDialog([&](const CXlatorHandle&, uint8_t, CNamedAttrList& common, CNamedAttrList& varied) {
        shownCommon = S(common.ToText());
        shownVaried = S(varied.ToText());
        varied = CNamedAttrList();
        common = CNamedAttrList(CStringDyn("+Animate+Human"));
        return true;
    });
    EXPECT_TRUE(m_editor->ExecuteKey(entrycmd::kAttributes));
    EXPECT_EQ(shownCommon, "+Animate");
    EXPECT_EQ(shownVaried, "+Human");
    EXPECT_EQ(S(first->m_attrs.ToText()), "+Animate+Human");
    EXPECT_EQ(S(second->m_attrs.ToText()), "+Animate+Human");
    EXPECT_TRUE(m_editor->IsModified());
    m_boxes.SetAnswer(sv::ret::kNo);
    EXPECT_TRUE(m_editor->QuerySave(true));
    m_editor->Hide();
}

} // namespace
