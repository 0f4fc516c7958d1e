// The project window's commands over an engine that writes words in
// capitals: Translate Document and Translate Sentence with their progress,
// stop and failures; the quality-assurance run, report and acceptance; the
// file dialogs' filters, Save As, Import and Revert; the dispatcher.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "PaneTestSupport.h"
#include "ProjectCommandsTestSupport.h"
#include "core/FileSystem.h"
#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "platform/sv/Application.h"
#include "project/FileFormats.h"
#include "project/GoToSentenceDlg.h"
#include "project/ProjectQa.h"
#include "project/ProjectWin.h"

namespace fs = std::filesystem;

namespace projtest {
namespace {

std::string Text(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

// Moves the document to the sentence as a side effect, so a later GetCurrent means that record. A
// failed move is reported, but the test goes on.
std::string Translation(CProjectWin& win, int32_t sentence) {
    EXPECT_TRUE(win.Document()->GoTo(sentence));
    return Text(win.Document()->GetCurrent().m_translation);
}

// The paragraph code the first sentence of a made project starts with.
std::string Para(CProjectWin& win) {
    // Keeps the text up to and including the first '>'. Without one, find gives npos, npos + 1
    // wraps to 0 and the result is empty.
    const std::string first = PaneText(*win.Document(), kTextSource, 1);
    return first.substr(0, first.find('>') + 1);
}

// ---- Translate Document ----

TEST_F(ProjectCommandsTest, TranslateDocumentStoresEachUntranslatedSentenceAndCountsThem) {
    // Of the four records, 1 and 4 need the engine. Sentence 2 holds a code and no words, and 3 is
    // marked as not to be translated, so its source serves as its translation.
    CProjectWin& win = OpenWithEngine({"The cat sleeps. ", "<cb1l1>", "Kept as it is. ", "A dog runs. "});
    ASSERT_TRUE(win.Document()->GoTo(3));
    win.Document()->GetCurrent().m_state = kSentenceNoTranslate;
    win.Document()->GetCurrent().ResetTranslation();
    BoxRecorder boxes;
    ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));

    EXPECT_EQ(Translation(win, 1), Para(win) + "THE CAT SLEEPS. ");
    // A sentence of codes only is no sentence to translate.
    EXPECT_EQ(Translation(win, 2), "");
    EXPECT_EQ(Translation(win, 3), "Kept as it is. ");
    EXPECT_EQ(Translation(win, 4), "A DOG RUNS. ");
    // One detailed run per translated sentence; a higher number would mean that the engine was
    // also called for sentence 2 or 3.
    EXPECT_EQ(m_engine.m_runs, 2);
    // The counting step, then one step per sentence.
    ASSERT_EQ(m_runner.statusTexts.size(), 3u);
    EXPECT_EQ(m_runner.statusTexts[1], "Sentence 1 of 2");
    EXPECT_EQ(m_runner.statusTexts[2], "Sentence 2 of 2");
    // The percentage includes the sentence just done: 1 of 2 gives 50, 2 of 2 gives 100.
    EXPECT_EQ(m_runner.percents[1], 50);
    EXPECT_EQ(m_runner.percents[2], 100);
    EXPECT_TRUE(win.Document()->IsModified());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The failure must stay local: sentence 3 is still translated after sentence 2 fails, and the user
// is told once, at the end, with the count.
TEST_F(ProjectCommandsTest, ASentenceTheEngineFailsOnStaysUntranslatedAndIsReported) {
    // The engine reports version 3 unless told otherwise. Version 1 is run as well because the
    // result must be the same for both interfaces.
    for (const int32_t version : {1, 3}) {
        SCOPED_TRACE("interface " + std::to_string(version));
        m_engine.m_version = version;
        CProjectWin& win = OpenWithEngine({"Fine words. ", "It went boom. ", "More words. "});
        BoxRecorder boxes;
        ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
        EXPECT_EQ(Translation(win, 1), Para(win) + "FINE WORDS. ");
        EXPECT_EQ(Translation(win, 2), "");
        EXPECT_EQ(Translation(win, 3), "MORE WORDS. ");
        EXPECT_EQ(win.Translation().LastRunFailures(), 1);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find("1 sentence could not be translated"), std::string::npos);
        // A second run finds the failed sentence still to do.
        m_runner.statusTexts.clear();
        ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
        // The runner appends across runs, so the list was cleared first. Index 0 is then this
        // run's counting step and index 1 its first sentence; "of 1" shows that sentences 1 and 3
        // are not done again.
        EXPECT_EQ(m_runner.statusTexts.at(1), "Sentence 1 of 1");
        // The next pass opens another window through the same member, so this one is closed first.
        delete m_win;
    }
}

// Translate Document speaks of the project, whatever the caret; Translate
// Sentences of the selection it was given.
TEST_F(ProjectCommandsTest, NothingToTranslateSaysSoAndLeavesTheProjectUnchanged) {
    const struct {
        uint16_t command;
        bool select; // two sentences selected in the source pane
        const char* text;
    } kCases[] = {
        {cmd::kTranslateDocument, false, "There are no untranslated sentences in this project."},
        {cmd::kTranslateDocument, true, "There are no untranslated sentences in this project."},
        {cmd::kTranslateSentence, true, "There are no untranslated sentences within the selection."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        CProjectWin& win = OpenWithEngine({"One. ", "Two. "});
        {
            // The first run translates both sentences, which leaves nothing to do for the command
            // under test. Its own recorder keeps these boxes apart from those checked later.
            BoxRecorder none;
            ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
            ASSERT_TRUE(none.Boxes().empty());
        }
        // The preparing run modified the project; clearing the flag lets the last check speak for
        // the second command alone.
        win.Document()->SetModified(false);
        if (c.select) {
            // The range runs from the start of sentence 1 into sentence 2, so it covers more than
            // one sentence and the message speaks of a selection.
            TPaneSelection both;
            both.start = {1, 0, kPlaceNormal};
            both.end = {2, 3, kPlaceNormal};
            win.Panes().SourcePane().SetSelection(both);
        }
        BoxRecorder boxes;
        ASSERT_TRUE(win.ExecuteCommand(c.command));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.text);
        EXPECT_EQ(boxes.Boxes()[0].kind, sv::BoxKind::kInfo);
        EXPECT_FALSE(win.Document()->IsModified());
        delete m_win;
    }
}

// Control passes from the runner to the dialog's idle step, from there to the engine and through
// m_onRun back into this test, so both the command and Stop arrive while a sentence is in
// progress.
TEST_F(ProjectCommandsTest, StopDiscardsTheSentenceInProgressAndKeepsTheOnesBefore) {
    CProjectWin& win = OpenWithEngine({"One. ", "Two. ", "Three. "});
    CProgressDlgBase* running = nullptr;
    // The dialog is first seen after the counting step, so the pointer is set well before the
    // second sentence needs it.
    m_runner.afterStep = [&](CProgressDlgBase& d, int) { running = &d; };
    bool declined = false;
    m_engine.m_onRun = [&] {
        // The second sentence: a command of the window arrives and Stop is
        // pressed while the engine works.
        if (m_engine.m_runs == 1 && running) {
            // A command that arrives during a run must be refused, as it could move or change the
            // document under the running translation.
            declined = !win.ExecuteCommand(cmd::kNextSentence);
            running->Stop();
        }
    };
    ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
    EXPECT_TRUE(declined);
    EXPECT_EQ(Translation(win, 1), Para(win) + "ONE. ");
    // The engine still completes its second run and returns 1, so the empty translation shows that
    // the finished result was dropped because of Stop. Sentence 3 is never begun.
    EXPECT_EQ(Translation(win, 2), "");
    EXPECT_EQ(Translation(win, 3), "");
    // The sentence stored before Stop is a change to the project, so the document counts as
    // modified although the run was broken off.
    EXPECT_TRUE(win.Document()->IsModified());
}

TEST_F(ProjectCommandsTest, WordsWithAPeriodSplitUnlessTheEngineKnowsThemAsAbbreviations) {
    CProjectWin& win = OpenWithEngine({"Dr. Smith came. "});
    for (const bool known : {false, true}) {
        // The engine compares the whole word, so the list must hold "Dr." with its period and
        // capital.
        m_engine.m_abbreviations = known ? std::vector<std::string>{"Dr."} : std::vector<std::string>{};
        win.Translation().LoadSentence(1);
        const CSentencePairList pairs = win.Translation().BuildSourcePairs(false);
        // When the engine knows "Dr.", the period stays in the first pair and there are 4.
        // Otherwise the first pair is "Dr" and the sentence has one pair more, 5.
        ASSERT_EQ(pairs.Count(), known ? 4 : 5);
        EXPECT_EQ(Text(pairs.Source(0)), known ? "Dr." : "Dr");
    }
}

// Unlike Translate Document, this command does not skip a sentence that already has a translation:
// "old" is replaced, and sentence 1, which has none, is left alone.
TEST_F(ProjectCommandsTest, TranslateSentenceRetranslatesTheCurrentSentence) {
    CProjectWin& win = OpenWithEngine({"One. ", "Two. "});
    ASSERT_TRUE(win.Document()->GoTo(2));
    // Written straight into the record and not through SetPaneText, which the tests further down
    // use to make a correction by hand.
    win.Document()->GetCurrent().m_translation = CStringDyn("old");
    win.Panes().SourcePane().SelectSentence(2);
    ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateSentence));
    EXPECT_EQ(Translation(win, 2), "TWO. ");
    EXPECT_EQ(Translation(win, 1), "");
    // No recorded status text means that no progress dialog was stepped: a single sentence is
    // translated directly.
    EXPECT_TRUE(m_runner.statusTexts.empty());
}

// A sentence whose source was edited after its translation was made is
// translated again by Translate Document. One whose translation had been
// corrected by hand before the edit is translated again only when the user
// says so (No the default); No translates the others.
TEST_F(ProjectCommandsTest, TranslateDocumentTranslatesStaleSentencesAndAsksBeforeCorrectedOnes) {
    // Both answers start from a new window in the same state: 1 up to date, 2 stale, 3 stale and
    // corrected by hand.
    for (const int16_t answer : {sv::ret::kNo, sv::ret::kYes}) {
        SCOPED_TRACE(answer == sv::ret::kYes ? "Yes" : "No");
        CProjectWin& win = OpenWithEngine({"One. ", "Two. ", "Three. "});
        {
            BoxRecorder none;
            ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
        }
        CVmProjectDoc& doc = *win.Document();
        // Sentence 3 corrected by hand; then the sources of 2 and 3 edited.
        doc.SetPaneText(kTextTranslation, 3, CStringDyn("Tres a mano. "));
        // The X goes in at offset 0, so "Two. " becomes "XTwo. " and a new translation can be told
        // from the old one by its "XTWO. ".
        for (const int32_t i : {2, 3}) {
            TDocSelection caret = TDocSelection::Caret(i, 0);
            doc.InsertChar(kTextSource, caret, 'X');
        }
        ASSERT_TRUE(doc.GoTo(2));
        // The edit marks the sentence as stale but keeps its old translation; the mark is what
        // makes the next run pick it up.
        ASSERT_TRUE(doc.GetCurrent().m_stale);
        m_runner.statusTexts.clear();
        BoxRecorder boxes(answer);
        ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
        // There is one question for the whole run. Its count is 1, not 2, because sentence 2 is
        // stale but was never corrected and needs no consent.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "Sentences corrected by hand whose source has changed since: 1.\n"
                                         "Translate them again too? Their corrections will be lost.\n"
                                         "(No leaves them as they are and translates the others.)");
        // The style holds other bits too, so only the default-button bits are compared.
        EXPECT_EQ(boxes.Boxes()[0].style & sv::mb::kDefNo, sv::mb::kDefNo);
        EXPECT_EQ(Translation(win, 1), Para(win) + "ONE. ");
        EXPECT_EQ(Translation(win, 2), "XTWO. ");
        ASSERT_TRUE(doc.GoTo(2));
        // Translating again clears the mark; otherwise each later run would do the sentence once
        // more.
        EXPECT_FALSE(doc.GetCurrent().m_stale);
        if (answer == sv::ret::kYes) {
            EXPECT_EQ(Translation(win, 3), "XTHREE. ");
            // With Yes, sentences 2 and 3 are both done, so the last status is "2 of 2". With No,
            // the declined sentence is left out of the total as well, which gives "1 of 1".
            EXPECT_EQ(m_runner.statusTexts.back(), "Sentence 2 of 2");
        } else {
            EXPECT_EQ(Translation(win, 3), "Tres a mano. ");
            ASSERT_TRUE(doc.GoTo(3));
            // Declining does not clear the mark, so the sentence is offered again on the next run,
            // as the lines below check.
            EXPECT_TRUE(doc.GetCurrent().m_stale);
            EXPECT_EQ(m_runner.statusTexts.back(), "Sentence 1 of 1");
            // Again, with only that sentence left: No is all that is said.
            BoxRecorder again(sv::ret::kNo);
            ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
            // The single box is the question itself. After No, the message that nothing is left to
            // translate must not follow it.
            EXPECT_EQ(again.Boxes().size(), 1u);
            EXPECT_EQ(Translation(win, 3), "Tres a mano. ");
        }
        delete m_win;
    }
}

// Translate Sentence on a sentence corrected by hand asks first, No the
// default; one the machine translated is translated again unasked.
TEST_F(ProjectCommandsTest, TranslateSentenceAsksBeforeReplacingAHandCorrection) {
    for (const int16_t answer : {sv::ret::kNo, sv::ret::kYes}) {
        CProjectWin& win = OpenWithEngine({"One. ", "Two. "});
        // SetPaneText acts as the user's typing does and marks the translation as corrected by
        // hand, which is what brings up the question.
        win.Document()->SetPaneText(kTextTranslation, 2, CStringDyn("Dos a mano. "));
        win.Panes().SourcePane().SelectSentence(2);
        BoxRecorder boxes(answer);
        ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateSentence));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  "The translation of this sentence was corrected by hand.\nTranslate it again? The correction will be lost.");
        EXPECT_EQ(boxes.Boxes()[0].style & sv::mb::kDefNo, sv::mb::kDefNo);
        EXPECT_EQ(Translation(win, 2), answer == sv::ret::kYes ? "TWO. " : "Dos a mano. ");
        // Translated by the machine now (or still corrected): asked again only while corrected.
        const size_t asked = boxes.Boxes().size();
        ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateSentence));
        // After Yes the text is the machine's again, so the second command asks nothing and the
        // count stays at 1. After No the correction is still there and a second question makes it
        // 2.
        EXPECT_EQ(boxes.Boxes().size(), answer == sv::ret::kYes ? asked : asked + 1);
        delete m_win;
    }
}

// Untranslate says how many hand corrections go, with No the default, and
// Undo brings back every sentence it reset; without corrections it asks as
// it always did, Yes the default, and a single sentence is reset unasked.
TEST_F(ProjectCommandsTest, UntranslateSaysWhichCorrectionsGoAndIsUndone) {
    const std::string kDocument = "This will reset all sentences that have been translated.\n";
    const std::string kSelected = "This will reset all selected sentences that have been translated.\n";
    // The number covers only corrections among the sentences about to be reset. With 2 to 3
    // selected and 2 and 4 corrected, n is 1.
    const auto corrected = [](int n) {
        return "Sentences among them corrected by hand: " + std::to_string(n) +
               "; the corrections go too (Undo brings them back).\n";
    };
    const std::string kProceed = "Do you wish to proceed?";
    const std::string kOne = "This will reset the translation of this sentence, which was corrected by hand\n"
                             "(Undo brings it back).\nDo you wish to proceed?";
    // Each row pairs a selection with a set of corrections. Sentence 4 is often corrected but
    // outside the selection, to show that it neither adds to the question nor loses its text.
    const struct {
        const char* name;
        uint16_t command;
        int32_t from, to;             // the selection's sentences (one: a caret in it)
        std::vector<int32_t> corrected; // sentences corrected by hand
        std::string question;          // empty: none asked
        bool noIsDefault;
        std::vector<int32_t> reset;    // untranslated after Yes
    } kCases[] = {
        {"document, three corrected", cmd::kUntranslateDocument, 1, 1, {1, 2, 4}, kDocument + corrected(3) + kProceed, true,
         {1, 2, 3, 4}},
        {"document, none corrected", cmd::kUntranslateDocument, 1, 1, {}, kDocument + kProceed, false, {1, 2, 3, 4}},
        {"selection, one corrected in it", cmd::kUntranslateSentence, 2, 3, {2, 4}, kSelected + corrected(1) + kProceed, true,
         {2, 3}},
        {"selection, the corrected outside it", cmd::kUntranslateSentence, 2, 3, {1, 4}, kSelected + kProceed, false,
         {2, 3}},
        {"one corrected sentence", cmd::kUntranslateSentence, 4, 4, {4}, kOne, true, {4}},
        {"one machine sentence", cmd::kUntranslateSentence, 3, 3, {4}, "", false, {3}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CProjectWin& win = OpenWithEngine({"One. ", "Two. ", "Three. ", "Four. "});
        {
            // Every row starts with four machine translations, so a correction is then the only
            // difference between sentences.
            BoxRecorder none;
            ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
        }
        CVmProjectDoc& doc = *win.Document();
        for (const int32_t i : c.corrected)
            doc.SetPaneText(kTextTranslation, i, CStringDyn(("Hand " + std::to_string(i) + ". ").c_str()));
        // Taken after the corrections, so it is the state that both No and Undo must give back.
        // Sentence i is at index i - 1.
        std::vector<std::string> before;
        for (int32_t i = 1; i <= 4; ++i)
            before.push_back(Translation(win, i));
        // The selection is made in the source pane, so that pane must be the one commands act on;
        // otherwise the command could read the other pane's selection.
        win.Panes().SetCommandPaneIsSource(true);
        win.Panes().SetSourceHasFocus(true);
        if (c.from == c.to) {
            // Selecting and then collapsing leaves a caret in the sentence, the case in which the
            // command means one sentence and uses the singular question or none.
            win.Panes().SourcePane().SelectSentence(c.from);
            win.Panes().SourcePane().CollapseSelection();
        } else {
            // The range begins at offset 1 and ends at offset 2, inside its sentences. A sentence
            // touched only in part is still reset as a whole.
            TPaneSelection range;
            range.start = {c.from, 1, kPlaceNormal};
            range.end = {c.to, 2, kPlaceNormal};
            win.Panes().SourcePane().SetSelection(range);
        }
        // No first: nothing changes.
        {
            BoxRecorder boxes(sv::ret::kNo);
            ASSERT_TRUE(win.ExecuteCommand(c.command));
            // A row with no question has already done its reset in this block, since nothing could
            // be declined. That is why the Yes round below is skipped for it.
            if (!c.question.empty()) {
                ASSERT_EQ(boxes.Boxes().size(), 1u);
                // When no correction would be lost, the default-No bits must be absent, so the
                // masked value is compared with 0.
                EXPECT_EQ(boxes.Boxes()[0].style & sv::mb::kDefNo, c.noIsDefault ? sv::mb::kDefNo : 0);
                for (int32_t i = 1; i <= 4; ++i)
                    EXPECT_EQ(Translation(win, i), before[size_t(i - 1)]) << i;
            } else {
                EXPECT_TRUE(boxes.Boxes().empty());
            }
        }
        if (!c.question.empty()) {
            BoxRecorder boxes(sv::ret::kYes);
            ASSERT_TRUE(win.ExecuteCommand(c.command));
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, c.question);
        }
        for (int32_t i = 1; i <= 4; ++i) {
            const bool reset = std::find(c.reset.begin(), c.reset.end(), i) != c.reset.end();
            EXPECT_EQ(Translation(win, i), reset ? "" : before[size_t(i - 1)]) << i;
        }
        // The corrections left are those outside the reset sentences. For corrected {2, 4} and
        // reset {2, 3} only 4 remains, so 1 is expected; for the whole document, 0.
        EXPECT_EQ(win.Document()->CountCorrected(0, 4),
                  int32_t(std::count_if(c.corrected.begin(), c.corrected.end(), [&](int32_t i) {
                      return std::find(c.reset.begin(), c.reset.end(), i) == c.reset.end();
                  })));
        // Undo brings every sentence back, the corrections with them.
        ASSERT_TRUE(win.ExecuteCommand(cmd::kUndo));
        // One Undo covers the whole command: up to four sentences come back together and not one
        // at a time.
        for (int32_t i = 1; i <= 4; ++i)
            EXPECT_EQ(Translation(win, i), before[size_t(i - 1)]) << i;
        // The mark of a hand correction is restored along with the text; without it a later
        // command could replace the correction unasked.
        EXPECT_EQ(win.Document()->CountCorrected(0, 4), int32_t(c.corrected.size()));
        delete m_win;
    }
}

// ---- quality assurance ----

std::unique_ptr<CVmProjectDoc> QaProject() {
    // Four sentences for the comparison with the stored QA text. Sentence 1 passes, as codes and
    // trailing spaces do not count. Sentence 2 differs in its words, and 4 fails because its QA
    // text lacks the period. Sentence 3 has codes only and both its texts are empty. So two of the
    // four fail, the number the tests below rely on.
    auto doc = MakeProject({"First one. ", "Second one. ", "<cb1l1>", "Third one. "});
    // Index 0 stands for the head record and is not used, so the index equals the sentence number.
    const char* translations[] = {"", "<cb1l1>Primero.<cb1l0>  ", "Segundo. ", "", "Tercero. "};
    const char* qa[] = {"", "Primero.", "Otro. ", "", " Tercero"};
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_TRUE(doc->GoTo(i));
        doc->GetCurrent().m_translation = CStringDyn(translations[i]);
        doc->GetCurrent().m_qaText = CStringDyn(qa[i]);
    }
    return doc;
}

TEST_F(ProjectCommandsTest, QaReportMatchesItsGoldenFileAndOpensInTheViewer) {
    CProjectWin& win = OpenWith(CXlatorHandle(), QaProject());
    std::vector<std::string> opened;
    // The viewer is replaced by a function that notes the path; returning true tells the report
    // code that the file was opened.
    CProjectQa::SetReportViewer([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    BoxRecorder boxes;
    ASSERT_TRUE(win.ExecuteCommand(cmd::kQaReport));
    const std::string path = Path("qa.txt");
    // Comparing the whole list checks both the path and that the viewer was called exactly once.
    ASSERT_EQ(opened, std::vector<std::string>{path});
    // ReadFile reads in binary, so the comparison is byte for byte and the report's line ends have
    // to match too.
    EXPECT_EQ(ReadFile(path), ReadFile(QZ_TEST_DATA_DIR "/qa.txt"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ProjectCommandsTest, AReportThatCannotBeOpenedOrWrittenIsReported) {
    CProjectWin& win = OpenWith(CXlatorHandle(), QaProject());
    // Here the report can be written but not shown, which has its own message and makes
    // WriteQaReport answer false.
    CProjectQa::SetReportViewer([](const std::string&) { return false; });
    {
        BoxRecorder boxes;
        EXPECT_FALSE(win.Qa().WriteQaReport());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find("could not be opened"), std::string::npos);
    }
    // The report goes to the data folder, so a folder that does not exist makes the writing fail
    // before the viewer matters. TearDown sets the data folder back.
    SetDataDir(CStringDyn(Path("missing/folder").c_str()));
    BoxRecorder boxes;
    EXPECT_FALSE(win.Qa().WriteQaReport());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("could not be written"), std::string::npos);
}

TEST_F(ProjectCommandsTest, AllPassingGivesTheTwoLineReport) {
    auto doc = MakeProject({"Same. "});
    ASSERT_TRUE(doc->GoTo(1));
    doc->GetCurrent().m_translation = CStringDyn("<cb1l1>Igual. ");
    doc->GetCurrent().m_qaText = CStringDyn("Igual.");
    // A passing sentence gets no entry, which leaves the separator and the count. The code and the
    // trailing space in "<cb1l1>Igual. " do not make it differ from "Igual.".
    EXPECT_EQ(QaReportText(*doc), " ----------------------------------------------------------\r\nNumber Incorrect:0\r\n");
}

// Alpha matches its QA text. Beta is translated but differs from "Other.". Gamma has no
// translation because the engine fails on it, and that counts as a failed comparison too: 1
// passed, 2 failed.
TEST_F(ProjectCommandsTest, QaRegressionTestCountsPassedAndFailedComparisons) {
    CProjectWin& win = OpenWithEngine({"Alpha. ", "Beta. ", "Gamma boom. "});
    const char* qa[] = {"", "ALPHA.", "Other.", "GAMMA BOOM."};
    for (int32_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(win.Document()->GoTo(i));
        win.Document()->GetCurrent().m_qaText = CStringDyn(qa[i]);
    }
    // Starting from -1 tells "no step ran" apart from a real count of 0.
    int32_t passed = -1, failed = -1;
    m_runner.afterStep = [&](CProgressDlgBase& d, int) {
        // The cast is valid only because this command runs a CQaTestDlg; the runner hands over the
        // base class. The values are copied after each step, so those of the last step remain.
        passed = static_cast<CQaTestDlg&>(d).GetPassed();
        failed = static_cast<CQaTestDlg&>(d).GetFailed();
    };
    BoxRecorder boxes;
    ASSERT_TRUE(win.ExecuteCommand(cmd::kQualityAssurance));
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(failed, 2);
    // This counts only the engine's failures, so it is 1 while the dialog shows 2: the mismatch on
    // Beta is no failure of the run.
    EXPECT_EQ(win.Translation().LastRunFailures(), 1);
    EXPECT_EQ(Translation(win, 2), "BETA. ");
    EXPECT_EQ(Translation(win, 3), "");
    // The first step already handles a sentence. Translate Document differs in this, as its first
    // step only counts.
    EXPECT_EQ(m_runner.statusTexts.front(), "Sentence 1 of 3");
}

TEST_F(ProjectCommandsTest, AllIsBetterTakesEveryFailingTranslationAndCountsThem) {
    CProjectWin& win = OpenWith(CXlatorHandle(), QaProject());
    BoxRecorder boxes(sv::ret::kOk);
    ASSERT_TRUE(win.ExecuteCommand(cmd::kAllIsBetter));
    // The command shows two boxes, one before it changes anything and one with the result; kOk
    // answers both.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].title, "Quorvanta Zentrivox Pro");
    // Sentences 2 and 4 change. Sentence 1 already passes and keeps its QA text, and 3 has nothing
    // to compare.
    EXPECT_EQ(boxes.Boxes()[1].text, "All QA strings now equal current translation.\n        2 sentences changed");
    // The report now begins with its separator line, which starts with a space, so no failing
    // sentence is listed ahead of it.
    EXPECT_EQ(QaReportText(*win.Document()).substr(0, 1), " ");
    // Nothing left to change: the count is 0.
    ASSERT_TRUE(win.ExecuteCommand(cmd::kAllIsBetter));
    // The recorder keeps the boxes of both runs at two each, so index 3 is the result box of the
    // second run.
    EXPECT_EQ(boxes.Boxes()[3].text, "All QA strings now equal current translation.\n        0 sentences changed");
}

TEST_F(ProjectCommandsTest, NewIsBetterAsksWithTheThreeTextsAndTakesTheTranslation) {
    CProjectWin& win = OpenWith(CXlatorHandle(), QaProject());
    win.Panes().SourcePane().SelectSentence(2);
    win.Panes().GoToSentence(0);
    BoxRecorder boxes(sv::ret::kYes);
    ASSERT_TRUE(win.ExecuteCommand(cmd::kNewIsBetter));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The three texts are quoted as stored, trailing spaces included, so the user sees exactly
    // what would be taken over.
    EXPECT_EQ(boxes.Boxes()[0].text, "Source: 'Second one. '\nPrev: 'Otro. '\nCurrent: 'Segundo. '\n\n"
                                     "Is the current better than the previous?");
    EXPECT_EQ(boxes.Boxes()[0].title, "Quorvanta Zentrivox Pro");
    ASSERT_TRUE(win.Document()->GoTo(2));
    // The translation is copied unchanged with its trailing space, although the comparison would
    // ignore it.
    EXPECT_EQ(Text(win.Document()->GetCurrent().m_qaText), "Segundo. ");
}

TEST_F(ProjectCommandsTest, DevelopModeMarksTheTitleAndReplacesTheMark) {
    // Set before the window opens. SetUp puts the first mode back to false for the next test, so
    // nothing has to be undone here.
    CProjectTranslation::SetRunModes(true, true);
    CProjectWin& win = OpenWith(CXlatorHandle(), QaProject());
    const std::string title = win.GetText();
    win.Panes().SourcePane().SelectSentence(1);
    win.Panes().GoToSentence(0);
    // Sentence 1 passes in QaProject and sentence 2 fails, so moving from one to the other shows
    // both marks.
    EXPECT_EQ(win.GetText(), title + "   OK");
    win.Panes().SourcePane().SelectSentence(2);
    win.Panes().GoToSentence(0);
    // Both marks are five characters long, "   OK" and " fail". Comparing with the title read at
    // the start shows that the second mark replaced the first and was not added after it.
    EXPECT_EQ(win.GetText(), title + " fail");
}

// ---- file dialogs, Save As, Import, Revert ----

std::vector<std::string> FilterNames(const CProjectFileDlg& d) {
    std::vector<std::string> names;
    for (const auto& f : d.Filters())
        names.push_back(Text(f.name));
    return names;
}

// The import dialog starts on the project filter, while an export dialog's choices and starting
// filter depend on the format code it is given.
TEST(FileFormatsTest, FiltersForImportExportAndProjects) {
    // This is a plain TEST without the window fixture, so it has to make the Qt application itself
    // before creating a dialog.
    panetest::EnsureQt();
    CProjectFileDlg import(nullptr, CProjectFileDlg::EStyle::kOpen, CStringDyn("Import Source"));
    AddImportFilters(import);
    EXPECT_EQ(import.Filters().size(), 7u);
    EXPECT_EQ(Text(import.CurrentFilterName()), "Project Files (*.mtp)");
    EXPECT_EQ(import.DefaultExtension(), "mtp");

    struct Case {
        std::string code;
        std::vector<std::string> names;
        std::string current;
    };
    // M2 offers all five formats and starts on text. DX offers its own format with text as the
    // alternative, and AS offers text alone.
    const Case cases[] = {
        {"M2",
         {"Word Document (*.docx)", "OpenDocument Text (*.odt)", "HTML (*.htm)", "Rich Text Format (*.rtf)",
          "Text (*.txt)"},
         "Text (*.txt)"},
        {"DX", {"Word Document (*.docx)", "Text (*.txt)"}, "Word Document (*.docx)"},
        {"AS", {"Text (*.txt)"}, "Text (*.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CProjectFileDlg d(nullptr, CProjectFileDlg::EStyle::kSave, CStringDyn("Save Source as"));
        AddExportFilters(d, c.code);
        EXPECT_EQ(FilterNames(d), c.names);
        EXPECT_EQ(Text(d.CurrentFilterName()), c.current);
        // The code is read back from the current filter. M2 has no filter of its own and starts on
        // text, so it comes back as AS; the other two return unchanged.
        EXPECT_EQ(FormatCodeOfFilter(d), c.code == "M2" ? "AS" : c.code);
    }
    // The extension is matched without regard to case. In the next check the dot belongs to a
    // folder name, so the path has no extension and the code is empty.
    EXPECT_EQ(FormatCodeOfPath("/a/b.DOCX"), "DX");
    EXPECT_EQ(FormatCodeOfPath("/a.b/c"), "");
}

TEST_F(ProjectCommandsTest, SaveAsOffersTheProjectFilterAndAddsItsExtension) {
    CProjectWin& win = OpenWith(CXlatorHandle(), MakeProject({"One. "}));
    std::string title;
    // The hook takes the place of the file dialog: it sees the prepared dialog, sets a path and
    // returns true, as if the user had pressed Save.
    CProjectFileDlg::SetHook([&](CProjectFileDlg& d) {
        title = Text(d.GetTitle());
        EXPECT_EQ(FilterNames(d), std::vector<std::string>{"Project Files (*.mtp)"});
        d.SetPath(CStringDyn(Path("saved").c_str()));
        return true;
    });
    // Read before the command, because the dialog's title quotes the window title as it was when
    // saving began.
    const std::string before = win.GetText();
    // The project has no file yet, so plain Save has to ask for a name like Save As. The typed
    // "saved" has no extension and becomes "saved.mtp".
    ASSERT_TRUE(win.ExecuteCommand(cmd::kSave));
    EXPECT_EQ(title, "Save " + before + " As");
    EXPECT_TRUE(fs::exists(Path("saved.mtp")));
    EXPECT_EQ(Text(win.GetFileName()), Path("saved.mtp"));
}

// The project file names the document the project was made from, as a
// full path: after the project is saved, closed and opened again, every save
// over that document says that it is the project's own, with No as the
// default; a project file that does not name it (written before it was
// kept) asks the plain question.
TEST_F(ProjectCommandsTest, ASaveOverTheSourceDocumentSaysSoInALaterSession) {
    const std::string kProjectQuestion = "letter.txt is the document this project was made from.\nReplace it with the project file?";
    const std::string kTranslationQuestion = "letter.txt is the document this project was made from.\nReplace it with the translation?";
    const std::string kSourceQuestion = "letter.txt is the document this project was made from.\nReplace it with the project's source text?";
    const std::string kPlain = "letter.txt already exists.\nDo you want to replace it?";
    const std::string letter = Path("letter.txt");
    fs::create_directories(Path("sub"));
    std::ofstream(letter, std::ios::binary) << "Dear friend,\n";
    {
        // The first session: made from the letter, named by a path that is
        // neither full nor plain.
        CProjectWin& win = OpenWith(CXlatorHandle(), MakeProject({"The house. "}));
        // The working directory belongs to the whole process, so it is changed only around the
        // call and then put back. From inside "sub", "../letter.txt" means the letter in the test
        // folder.
        const fs::path cwd = fs::current_path();
        fs::current_path(Path("sub"));
        win.SetSourceDocument(CStringDyn("../letter.txt"));
        fs::current_path(cwd);
        // The name is made full when it is set; kept relative, it would mean another file once the
        // working directory changes.
        EXPECT_EQ(Text(win.SourceDocument()), letter);
        ASSERT_TRUE(win.Document()->GoTo(1));
        win.Document()->GetCurrent().m_translation = CStringDyn("La casa. ");
        CProjectFileDlg::SetHook([&](CProjectFileDlg& d) {
            d.SetPath(CStringDyn(Path("letter.mtp").c_str()));
            return true;
        });
        BoxRecorder none;
        ASSERT_TRUE(win.ExecuteCommand(cmd::kSave));
        EXPECT_TRUE(none.Boxes().empty());
        // Closing the window ends the first session; from here on the path can come only from the
        // saved file.
        delete &win;
    }
    std::string withPath = ReadFile(Path("letter.mtp"));
    ASSERT_NE(withPath.find("SOURCE_DOCUMENT"), std::string::npos);
    // The same project as a file written before the path was kept.
    std::string older = withPath;
    const std::size_t key = older.find("SOURCE_DOCUMENT\r\n");
    // Cuts out two lines, the key and its value. The key is 15 characters and its line break 2, so
    // the search for the value's line end starts at key + 17; adding 2 takes in that line break,
    // and subtracting key gives the length to erase.
    older.erase(key, older.find("\r\n", key + 17) + 2 - key);
    ASSERT_EQ(older.find(letter), std::string::npos);

    // The rows point to strings declared above, so the two file contents are not copied for each
    // case. "letter" is typed without an extension in the export rows, so the check must work on
    // the completed name.
    const struct {
        const char* name;
        const std::string* file;
        uint16_t command;
        const char* typed;
        int16_t answer;
        const std::string* question;
        bool replaced;
    } kCases[] = {
        {"project Save As, No", &withPath, cmd::kSaveAs, "letter.txt", sv::ret::kNo, &kProjectQuestion, false},
        {"project Save As, Yes", &withPath, cmd::kSaveAs, "letter.txt", sv::ret::kYes, &kProjectQuestion, true},
        {"translation", &withPath, cmd::kSaveTranslationAs, "letter", sv::ret::kNo, &kTranslationQuestion, false},
        {"source", &withPath, cmd::kSaveSourceAs, "letter", sv::ret::kNo, &kSourceQuestion, false},
        {"older file", &older, cmd::kSaveAs, "letter.txt", sv::ret::kNo, &kPlain, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Written anew for every row, because the row answered with Yes replaces the letter and
        // the next rows need it back.
        std::ofstream(letter, std::ios::binary | std::ios::trunc) << "Dear friend,\n";
        std::ofstream(Path("reopened.mtp"), std::ios::binary | std::ios::trunc) << *c.file;
        auto doc = std::make_unique<CVmProjectDoc>();
        int32_t source = 0, target = 0;
        doc->Load(CStringDyn(Path("reopened.mtp").c_str()), source, target);
        // Load is followed by ReadData before the document goes to the window, and errors are
        // checked here so that a bad file is not mistaken for a wrong question.
        doc->ReadData(false);
        ASSERT_FALSE(doc->HasError());
        CProjectWin& win = OpenWith(CXlatorHandle(), std::move(doc));
        EXPECT_EQ(Text(win.SourceDocument()), c.file == &older ? "" : letter);
        CProjectFileDlg::SetHook([&](CProjectFileDlg& d) {
            // The export rows need the text filter for "letter" to become "letter.txt". A dialog
            // without that filter keeps the one it had.
            for (size_t i = 0; i < d.Filters().size(); ++i)
                if (Text(d.Filters()[i].name) == "Text (*.txt)")
                    d.SetCurrentFilter(i);
            d.SetPath(CStringDyn(Path(c.typed).c_str()));
            return true;
        });
        BoxRecorder boxes(c.answer);
        // The command answers true even when the user says No: it was handled, though nothing was
        // saved.
        ASSERT_TRUE(win.ExecuteCommand(c.command));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, *c.question);
        // No is the default: a slip of the Return key keeps the document.
        EXPECT_EQ(boxes.Boxes()[0].style & sv::mb::kDefNo, sv::mb::kDefNo);
        // Compares whether the letter changed with whether it should have, so one line serves both
        // the Yes row and the No rows.
        EXPECT_EQ(ReadFile(letter) != "Dear friend,\n", c.replaced);
        delete &win;
    }
}

// Both commands replace the project's contents, so a file that cannot be read must be found out
// before the old text is given up.
TEST_F(ProjectCommandsTest, AFailedImportOrRevertKeepsTheProject) {
    CProjectWin& win = OpenWith(CXlatorHandle(), MakeProject({"Keep me. "}));
    const std::string source = PaneText(*win.Document(), kTextSource, 1);
    {
        // The inner block closes the stream, so the text is on disk before the revert reads it.
        std::ofstream(Path("broken.mtp")) << "not a project";
    }
    CProjectFileDlg::SetHook([&](CProjectFileDlg& d) {
        d.SetPath(CStringDyn(Path("missing.txt").c_str()));
        return true;
    });
    // Yes to every question takes the commands past their confirmations to the point where reading
    // the file fails.
    BoxRecorder boxes(sv::ret::kYes);
    EXPECT_FALSE(win.ImportSource());
    EXPECT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 1), source);

    // The import's boxes stay in the recorder, so the revert is judged by the boxes it adds.
    const size_t shown = boxes.Boxes().size();
    EXPECT_FALSE(win.RevertToSaved(CStringDyn(Path("broken.mtp").c_str())));
    EXPECT_GT(boxes.Boxes().size(), shown);
    // Checked first because the next line uses the document; a failed revert must not leave the
    // window without one.
    ASSERT_NE(win.Document(), nullptr);
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 1), source);
}

TEST_F(ProjectCommandsTest, RevertLoadsTheSavedProject) {
    CProjectWin& win = OpenWith(CXlatorHandle(), MakeProject({"Saved text. "}));
    // Saving gives the document its file, which the command below reloads without being handed a
    // path.
    win.Document()->SaveAs(CStringDyn(Path("p.mtp").c_str()));
    ASSERT_TRUE(win.Document()->GoTo(1));
    win.Document()->GetCurrent().m_translation = CStringDyn("changed");
    BoxRecorder boxes(sv::ret::kYes);
    ASSERT_TRUE(win.ExecuteCommand(cmd::kRevertToSaved));
    // The saved project had no translation, so an empty one shows that "changed" was dropped. The
    // project then equals its file and is unmodified.
    EXPECT_EQ(Translation(win, 1), "");
    EXPECT_FALSE(win.Document()->IsModified());
}

// Follows sentence 2 through its states: translated, untranslated, literal and back. A literal
// sentence shows its source as its translation.
TEST_F(ProjectCommandsTest, UntranslateAndLiteralMarks) {
    CProjectWin& win = OpenWithEngine({"One. ", "Two. "});
    ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
    win.Panes().SourcePane().SelectSentence(2);
    // A single sentence translated by the machine is reset without a question, so no recorder is
    // needed until the whole document is reset below.
    ASSERT_TRUE(win.ExecuteCommand(cmd::kUntranslateSentence));
    EXPECT_EQ(Translation(win, 2), "");
    EXPECT_NE(Translation(win, 1), "");

    ASSERT_TRUE(win.ExecuteCommand(cmd::kMarkLiteral));
    ASSERT_TRUE(win.Document()->GoTo(2));
    EXPECT_EQ(win.Document()->GetCurrent().m_state, kSentenceNoTranslate);
    // Untranslate leaves a literal sentence's source in place.
    ASSERT_TRUE(win.ExecuteCommand(cmd::kUntranslateSentence));
    EXPECT_EQ(Translation(win, 2), "Two. ");
    ASSERT_TRUE(win.ExecuteCommand(cmd::kUnmarkLiteral));
    // Removing the mark also takes away the copied source, so the sentence is untranslated again
    // and does not pass for a finished one.
    EXPECT_EQ(Translation(win, 2), "");

    BoxRecorder boxes(sv::ret::kYes);
    ASSERT_TRUE(win.ExecuteCommand(cmd::kUntranslateDocument));
    EXPECT_EQ(Translation(win, 1), "");
}

TEST_F(ProjectCommandsTest, GoToSentenceAcceptsOnlyTheProjectsRecords) {
    CProjectWin& win = OpenWithEngine({"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "8. ", "9. ", "10. "});
    // Ten sentences and the head record make 11, so the largest valid number is the count less
    // one.
    ASSERT_EQ(win.Document()->GetCount(), 11);
    // Both ends are tried from each side: 0 is the head record and 11 equals the count, so both
    // are refused, while 1 and 10 are accepted.
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"1", true}, {"10", true}, {"11", false}, {"x", false}};
    for (const auto& [text, accepted] : cases) {
        SCOPED_TRACE(text);
        CGoToSentenceDlg dialog(&win, 1, win.Document()->GetCount());
        dialog.Field().SetText(text);
        BoxRecorder boxes;
        dialog.OnOk();
        // Refused input shows one message and leaves the dialog open, so the user can correct the
        // number; accepted input ends it without a message.
        EXPECT_EQ(dialog.IsEnded(), accepted);
        EXPECT_EQ(boxes.Boxes().size(), accepted ? 0u : 1u);
    }
    // The runner stands in for the modal loop: it types 7, presses OK and returns the dialog's
    // result to the command.
    CGoToSentenceDlg::SetRunner([](CGoToSentenceDlg& d) {
        d.Field().SetText("7");
        d.OnOk();
        return d.GetResult();
    });
    ASSERT_TRUE(win.ExecuteCommand(cmd::kGoToSentence));
    // The runner is static, so it is cleared to keep later dialogs from being answered with 7.
    CGoToSentenceDlg::SetRunner(nullptr);
    EXPECT_EQ(win.Panes().CurrentSentence(), 7);
}

// F6 moves the keyboard and the commands to the other pane and back: Select
// All and Copy then act on the pane it went to.
TEST_F(ProjectCommandsTest, SwitchPaneMovesTheKeyboardAndTheCommands) {
    CProjectWin& win = OpenWithEngine({"The cat sleeps. ", "A dog runs. "});
    BoxRecorder boxes;
    ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
    // The keyboard starts in the source pane, so the first switch goes to the translation and the
    // second comes back.
    win.Panes().SourcePane().GrabFocus();
    const struct {
        bool toSource;
        const char* copied;
    } kSteps[] = {{false, "THE CAT SLEEPS. A DOG RUNS."}, {true, "The cat sleeps. A dog runs."}};
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.copied);
        ASSERT_TRUE(win.ExecuteCommand(cmd::kSwitchPane));
        CTextPane& expected = step.toSource ? win.Panes().SourcePane() : win.Panes().TranslationPane();
        // The active pane, the command pane and the keyboard focus are checked separately, since
        // they have to move together for Copy to act where the user types.
        EXPECT_EQ(&win.Panes().ActivePane(), &expected);
        EXPECT_EQ(&win.Panes().CommandPane(), &expected);
        EXPECT_TRUE(expected.HasFocus());
        ASSERT_TRUE(win.ExecuteCommand(cmd::kSelectAll));
        ASSERT_TRUE(win.ExecuteCommand(cmd::kCopy));
        // The sentences keep the space after their period, so the copy ends in blanks or line ends
        // that are trimmed first. The paragraph code at the start of sentence 1 is not part of the
        // copied text.
        std::string copied = sv::clipboard::PasteString();
        while (!copied.empty() && (copied.back() == ' ' || copied.back() == '\n'))
            copied.pop_back();
        EXPECT_EQ(copied, step.copied);
    }
}

// A false answer means that the window does not handle the command, so its caller can tell it from
// one that was carried out. An unknown number such as 9999 is declined in the same way.
TEST_F(ProjectCommandsTest, TheFramesCommandsAreDeclined) {
    CProjectWin& win = OpenWithEngine({"One. "});
    for (const uint16_t command : {cmd::kNewProject, cmd::kOpen, cmd::kSaveAllProjects, cmd::kSelectSentence,
                                   cmd::kTranslateSentences, cmd::kUntranslateSentences, cmd::kMultipleFiles,
                                   cmd::kTranslateClipboard, uint16_t(9999)})
        EXPECT_FALSE(win.ExecuteCommand(command)) << command;
    // The counterexample: a command this window does handle, so the refusals above are not just a
    // window that declines everything.
    EXPECT_TRUE(win.ExecuteCommand(cmd::kQuickEntry));
}

} // namespace
} // namespace projtest
