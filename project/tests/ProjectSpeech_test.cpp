// Say in the project window over the program folder's engine: which texts
// are spoken in which voice, sentence by sentence, what a refused text
// stops, that the selections come back, and that a text no voice speaks is
// said so and not spoken. The speech client's recorder stands for the
// sound device.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PaneTestSupport.h"
#include "ProjectCommandsTestSupport.h"
#include "app/SpeechClient.h"
#include "project/ProjectWin.h"
#include "project/tests/ProjectEngineTest.h"

namespace projtest {
namespace {

std::string Text(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

// Each text handed to the speech client lands in m_spoken as a pair of language and text, in the
// order of the calls, and the tests compare that list.
class ProjectSpeechTest : public ProjectEngineTest {
protected:
    void SetUp() override {
        ProjectWinTest::SetUp();
        CProjectTranslation::SetRunModes(false, true);
        CProjectTranslation::SetProgressRunner([this](CProgressDlgBase& d) { return m_runner.Run(d); });
        CSpeechClient::SetSpeechRecorder([this](const std::string& language, const CStringDyn& text) {
            m_spoken.emplace_back(language, Text(text));
            // The text is already stored here, so the size is its number counted from 1. With
            // m_refuse at 2 the first call compares 1 and accepts, the second compares 2 and
            // refuses; at 0 nothing is refused.
            return m_spoken.size() != m_refuse;
        });
    }
    void TearDown() override {
        // The recorder and the runner capture this fixture, so both are taken back before it goes.
        // The handle is reset only after the base has closed the windows using it.
        CSpeechClient::SetSpeechRecorder(nullptr);
        CProjectTranslation::SetProgressRunner(nullptr);
        ProjectWinTest::TearDown();
        m_handle.Reset();
    }
    // Selects the pair in a fresh engine session, then puts that session in place of the empty
    // translator Open gives the window. m_handle keeps one session, so a test calling this again
    // closes the earlier window first.
    CProjectWin& OpenPair(const std::vector<std::string>& sources, int32_t source, int32_t target) {
        CTransEngine& engine = Engine()->Engine();
        m_handle = CXlatorHandle(&engine, engine.OpenSession());
        engine.SelectPair(m_handle.SessionId(), engine.FindPair(source, target));
        CProjectWin& win = Open(sources);
        static_cast<CDocWin&>(win).SetTranslator(m_handle);
        return win;
    }
    static void Select(CTextPane& pane, TDocPos from, TDocPos to) {
        TPaneSelection s;
        s.start = from;
        s.end = to;
        pane.SetSelection(s);
    }
    // Looks the offset up because the first sentence's text can begin with a paragraph code ahead
    // of the source. It counts bytes from 0, and a missing word gives -1.
    static int32_t OffsetOf(CProjectWin& win, int kind, int32_t sentence, const std::string& word) {
        return int32_t(PaneText(*win.Document(), kind, sentence).find(word));
    }

    CXlatorHandle m_handle;
    StepRunner m_runner;
    std::vector<std::pair<std::string, std::string>> m_spoken;
    // The number of the text the recorder refuses (0: none).
    size_t m_refuse = 0;
};

using Spoken = std::vector<std::pair<std::string, std::string>>;

TEST_F(ProjectSpeechTest, SpeaksTheSelectionSentenceBySentenceAndPutsTheSelectionsBack) {
    CProjectWin& win = OpenPair({"The house is big. ", "My brother reads a book. ", "The dog sleeps. "}, 9, 10);
    struct Case {
        const char* name;
        TDocPos from, to;
        Spoken spoken;
    };
    const int32_t house = OffsetOf(win, kTextSource, 1, "house");
    const int32_t dog = OffsetOf(win, kTextSource, 3, "dog");
    // The end of a selection is exclusive: house + 5 stops right behind the five letters. Over
    // three sentences the middle one is spoken whole and the last only up to "dog", which leaves
    // "The ".
    const Case cases[] = {
        {"within one sentence", {1, house, 2}, {1, house + 5, 2}, {{"en", "house"}}},
        {"over three sentences",
         {1, house, 2},
         {3, dog, 2},
         {{"en", "house is big. "}, {"en", "My brother reads a book. "}, {"en", "The "}}},
        // A caret speaks from the start of its sentence to the end.
        {"from the caret", {2, 3, 2}, {2, 3, 2}, {{"en", "My brother reads a book. "}, {"en", "The dog sleeps. "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_spoken.clear();
        Select(win.Panes().SourcePane(), c.from, c.to);
        // Read back from the pane, so the later comparison is with what it really held before Say.
        const TPaneSelection before = win.Panes().SourcePane().GetSelection();
        uitest::BoxRecorder boxes;
        ASSERT_TRUE(win.ExecuteCommand(cmd::kSay));
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(m_spoken, c.spoken);
        EXPECT_EQ(win.Panes().SourcePane().GetSelection().start, before.start);
        EXPECT_EQ(win.Panes().SourcePane().GetSelection().end, before.end);
    }
}

// The recorder stores a text before refusing it, so the count of 2 includes the refused second
// sentence and shows that the third was never sent.
TEST_F(ProjectSpeechTest, ARefusedTextEndsTheSpeaking) {
    CProjectWin& win = OpenPair({"One house. ", "Two houses. ", "Three houses. "}, 9, 10);
    Select(win.Panes().SourcePane(), {1, 0, 2}, {3, 4, 2});
    m_refuse = 2;
    ASSERT_TRUE(win.ExecuteCommand(cmd::kSay));
    ASSERT_EQ(m_spoken.size(), 2u);
    EXPECT_NE(m_spoken[1].second.find("Two houses."), std::string::npos);
}

TEST_F(ProjectSpeechTest, TheVoiceIsThatOfTheSpokenTextsLanguage) {
    struct Case {
        const char* name;
        int32_t source, target;
        bool translationPane;
        const char* language; // null: no voice
        const char* word;     // a word of the text spoken
    };
    // The source sentence is English in each case; the German row expects "de" all the same,
    // because the voice follows the pair's language and not the words.
    const Case cases[] = {
        {"English source", 9, 10, false, "en", "house"},
        {"Spanish translation", 9, 10, true, "es", "casa"},
        {"French translation", 9, 12, true, "fr", "maison"},
        {"German source", 7, 12, false, "de", "house"},
        {"Portuguese translation", 9, 22, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_spoken.clear();
        CProjectWin& win = OpenPair({"The house is big. "}, c.source, c.target);
        // The translation pane has no text to speak until the document is translated. It is
        // painted before PointOf asks for a caret point, and the click makes it the pane that Say
        // works on.
        if (c.translationPane) {
            ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
            CTextPane& pane = win.Panes().TranslationPane();
            PaintNow(pane);
            Click(pane, PointOf(pane, 1, 0));
            ASSERT_EQ(&win.Panes().CommandPane(), &pane);
        }
        // Created after the translation, so that only boxes shown by Say are counted.
        uitest::BoxRecorder boxes;
        ASSERT_TRUE(win.ExecuteCommand(cmd::kSay));
        if (c.language == nullptr) {
            EXPECT_TRUE(m_spoken.empty());
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text,
                      "There is no voice for the language of this project's text, so it cannot be spoken.");
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
            ASSERT_EQ(m_spoken.size(), 1u);
            EXPECT_EQ(m_spoken[0].first, c.language);
            EXPECT_NE(m_spoken[0].second.find(c.word), std::string::npos) << m_spoken[0].second;
        }
        // The window goes before its session, and both before the next case opens its own pair.
        delete m_win;
        m_handle.Reset();
    }
}

} // namespace
} // namespace projtest
