// The interactive translation dialog: the choice keys of compound words, the
// sentence pieces, and the dialog over the English to Spanish engine of the
// build's program folder on a project window.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/tests/ProgramEngine.h"
#include "core/ContractMap.h"
#include "model/TransUnitHandle.h"
#include "project/ChoiceKeys.h"
#include "project/InteractiveDlg.h"
#include "project/ProjectWin.h"
#include "project/SentencePieceList.h"
#include "project/tests/ProjectCommandsTestSupport.h"
#include "project/tests/ProjectEngineTest.h"

namespace {

// Passes the length along with the pointer, so a zero byte inside the text would not cut the copy
// short. An empty text becomes an empty string without its pointer being used.
std::string S(const CStringDyn& text) { return text.IsEmpty() ? std::string() : std::string(text.c_str(), text.Length()); }

// A look-up result whose word has one compound candidate of the given parts;
// each part is {source root, part of speech, its translations}.
struct Part {
    const char* root;
    uint8_t pofs;
    // Target text and its part of speech. The order matters: a translation's position here,
    // counted from 1, is the candidate number that decoding reports.
    std::vector<std::pair<const char*, uint8_t>> translations;
};

// Builds the nesting that the key functions walk: the result holds one word, that word holds one
// compound unit, and the compound holds one word per part with one unit per translation. For {"b",
// 1, {{"b", 1}, {"x", 3}}} the part's word gets two units, b to b and b to x, in that order.
CNodeWordArray CompoundResult(const std::vector<Part>& parts) {
    CTransUnitHandle compound;
    for (const Part& p : parts) {
        CNodeWord word;
        for (const auto& [target, pofs] : p.translations) {
            CTransUnitHandle unit;
            // The part of speech passed here comes from the translation pair. It may differ
            // between candidates of one part, as b (1) and x (3) do in the first test.
            unit.SetLiteral(p.root, pofs, 0, target, 1000, 1001);
            word.AddPair(unit);
        }
        compound.AppendCompound(word);
    }
    CNodeWord item;
    item.AddPair(compound);
    CNodeWordArray result;
    result.Add(item);
    return result;
}

// The source word is a fixed filler, because the tests using this record read back only its two
// keys and its choice.
CWordRecord Record(const char* unitKey, const char* transKey, uint8_t choice) {
    CWordRecord r;
    r.SetSourceWord("w");
    r.SetUnitKey(unitKey);
    r.SetTransKey(transKey);
    r.SetChoice(choice);
    return r;
}

TEST(ChoiceKeysTest, AChoiceForOnePartOfACompoundChangesOnlyThatPart) {
    const CNodeWordArray result = CompoundResult(
        {{"a", 0, {{"a", 0}}}, {"b", 1, {{"b", 1}, {"x", 3}}}, {"c", 5, {{"c", 5}, {"y", 2}}}});
    struct Case {
        int part;
        const char* root;
        uint8_t pofs;
        const char* key;
        uint8_t choice;
    };
    // A compound key starts with "#" and joins its parts with "--". Each part but the last has a
    // letter for its part of speech, counted from A: x with 3 becomes "Dx", z with 2 becomes "Cz".
    // The last part has no letter, so its part of speech is the record's choice: picking y with 2
    // for part 3 ends the key in "--y" and turns the choice from 5 into 2. Parts are counted from
    // 1, so 4 is out of range.
    const Case cases[] = {
        {2, "x", 3, "#Aa--Dx--c", 5},
        {1, "z", 2, "#Cz--Bb--c", 5},
        {3, "y", 2, "#Aa--Bb--y", 2},
        {4, "q", 1, "#Aa--Bb--c", 5}, // no such part: the keys stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // Made anew for each case, so that one case's choice cannot show up in the next one's key.
        CWordRecord r = Record("#Aa--Bb--c", "#Aa--Bb--c", 5);
        ApplyMeaningChoice(result, r, c.part, CStringDyn(c.root), c.pofs);
        EXPECT_EQ(S(r.TransKey()), c.key);
        EXPECT_EQ(r.Choice(), c.choice);
        // The unit key says which entry was looked up, so it has to stay the same whichever
        // translation is picked.
        EXPECT_EQ(S(r.UnitKey()), "#Aa--Bb--c");
    }
    // The parts decoded, with the candidate number of each translation.
    TAltMeanings list;
    // In "#Aa--Dx--y" the second part reads as x with part of speech 3. It is the second of the
    // candidates b and x, hence number 2. The last part, y, is likewise the second of c and y, and
    // takes its part of speech from the choice, 2.
    DecodeChoiceKeys(result, Record("#Aa--Bb--c", "#Aa--Dx--y", 2), list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(S(list[1].transKey), "x");
    EXPECT_EQ(list[1].choice, 3);
    EXPECT_EQ(list[1].number, 2);
    EXPECT_EQ(list[2].number, 2);
    CStringDyn unit, trans;
    // The round trip: encoding the decoded parts must give back the translation key they came
    // from.
    EncodeChoiceKeys(list, unit, trans);
    EXPECT_EQ(S(trans), "#Aa--Dx--y");
}

TEST(ChoiceKeysTest, ACompoundKeyWithoutHashIsChosenAsASimpleUnit) {
    const CNodeWordArray result = CompoundResult({{"bank", 1, {{"banco", 1}}}, {"account", 1, {{"cuenta", 1}}}});
    TAltMeanings list;
    // The missing "#" alone decides this. Although the look-up result does hold a compound, the
    // key is not split and the list stays empty.
    DecodeChoiceKeys(result, Record("bank account", "cuenta bancaria", 1), list);
    EXPECT_TRUE(list.empty());
    CWordRecord r = Record("bank account", "cuenta bancaria", 1);
    // With no parts to change, the chosen text becomes the whole translation key, even though a
    // part number is passed.
    ApplyMeaningChoice(result, r, 1, CStringDyn("cuenta corriente"), 1);
    // Not a bare "#": the record names the chosen translation.
    EXPECT_EQ(S(r.TransKey()), "cuenta corriente");
    EXPECT_EQ(r.Choice(), 1);
    EXPECT_EQ(S(r.UnitKey()), "bank account");
}

TEST(ChoiceKeysTest, MarksThatJoinAPieceToItsNeighbour) {
    struct Case {
        const char* text;
        bool closing;
        bool opening;
    };
    // The end of the piece decides, as "costs$" and "\xA3$" show. A piece can be both, like "--",
    // or neither, like a plain word. "\\060" and "\\062" are four characters each, a backslash and
    // three digits, not single characters written as octal escapes.
    const Case cases[] = {{",", true, false},      {"world", false, false}, {"(", false, true},
                          {"\\060", false, true},  {"\\062", true, false},  {"--", true, true},
                          {"\x85", true, false},   {"\xBF", false, true},   {"\xA3$", false, true},
                          {"costs$", false, true}, {"...", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EndsWithClosingMark(CStringDyn(c.text)), c.closing);
        EXPECT_EQ(EndsWithOpeningMark(CStringDyn(c.text)), c.opening);
    }
}

class SentencePieceListTest : public projtest::ProjectWinTest {
protected:
    void SetUp() override {
        ProjectWinTest::SetUp();
        m_dialog = std::make_unique<sv::ModalDialog>(nullptr, dlg::kInteractive);
        m_pane = std::make_unique<CSentencePieceList>(m_dialog.get(), 130);
        // The width decides where the flow breaks: at 500 pixels the four pieces of the first test
        // must fit on one line.
        m_pane->SetSizePixel({500, 80});
    }
    void TearDown() override {
        // The pane was created with the dialog as its parent, so it goes first.
        m_pane.reset();
        m_dialog.reset();
        ProjectWinTest::TearDown();
    }
    // One sentence of one item per text.
    void Fill(const std::vector<std::string>& texts) {
        // Each text becomes a pair with an empty second side, and the contract map is built from
        // those same pairs. Pieces therefore stand in the order of the texts, numbered from 0.
        CSentencePairList pairs;
        for (const std::string& t : texts)
            pairs.Append(CStringDyn(t.c_str()), CStringDyn());
        CContractMap map;
        map.InitFromPairs(pairs);
        m_pane->Fill(pairs, map);
    }
    std::vector<bool> Blanks() {
        std::vector<bool> blanks;
        for (const CAltListItem& p : m_pane->Pieces())
            blanks.push_back(p.blankBefore);
        return blanks;
    }

    std::unique_ptr<sv::ModalDialog> m_dialog;
    std::unique_ptr<CSentencePieceList> m_pane;
};

TEST_F(SentencePieceListTest, PiecesFlowOnOneLineWithBlanksOnlyBetweenWords) {
    Fill({"Hello", ",", "world", "!"});
    // One flag per piece, telling whether a blank stands before it. The comma and the exclamation
    // mark close, so they join the word before them; only "world" gets a blank, and the first
    // piece has none.
    EXPECT_EQ(Blanks(), (std::vector<bool>{false, false, true, false}));
    const std::vector<CAltListItem>& pieces = m_pane->Pieces();
    EXPECT_EQ(pieces[3].rect.top, pieces[0].rect.top);
    EXPECT_LT(pieces[2].rect.left, pieces[3].rect.left);
    Fill({"a", "(", "b", "\\060", "c", "d"});
    // An opening mark takes the blank before itself and none after: "(" has one and "b" does not.
    // "\\060" counts as opening too, so "c" follows it directly.
    EXPECT_EQ(Blanks(), (std::vector<bool>{false, true, false, true, false, true}));
}

TEST_F(SentencePieceListTest, APieceOfAWordMarksEveryPieceOfThatWordUpToSix) {
    Fill({"a", "b", "c", "d", "e", "f", "g", "h"});
    // One group number per piece, with -1 for a piece that belongs to no word. Pieces 1 to 3 share
    // group 4, so asking for piece 2 gives three rectangles, while piece 0 gives just its own.
    m_pane->SetWordGroups({-1, 4, 4, 4, -1, -1, -1, -1});
    EXPECT_EQ(m_pane->PieceRects(2).size(), 3u);
    EXPECT_EQ(m_pane->PieceRects(0).size(), 1u);
    // Seven pieces share a group here but only six rectangles come back, starting with piece 0
    // although piece 6 was asked for.
    m_pane->SetWordGroups({2, 2, 2, 2, 2, 2, 2, -1});
    const std::vector<sv::Rectangle> rects = m_pane->PieceRects(6);
    ASSERT_EQ(rects.size(), 6u);
    EXPECT_EQ(rects[0], m_pane->Pieces()[0].rect);
    // A picked segment calls the handler; the current piece follows.
    int calls = 0;
    m_pane->SetSelectHandler([&](CSentencePieceList*) { ++calls; });
    m_pane->SelectPiece(5);
    EXPECT_EQ(m_pane->CurrentPiece(), 5);
    EXPECT_EQ(calls, 1);
    // Clearing changes the current piece without calling the select handler, so the count stays at
    // 1.
    m_pane->ClearPiece();
    EXPECT_EQ(m_pane->CurrentPiece(), -1);
    EXPECT_EQ(calls, 1);
}

// The dialog on a project window over the real engine.
class InteractiveTest : public projtest::ProjectEngineTest {
protected:

    // Opens a session of its own on the engine and selects the language pair for that session.
    // Help requests are recorded in m_help, so a test can check which context was asked for.
    void SetUp() override {
        ProjectWinTest::SetUp();
        CTransEngine& engine = Engine()->Engine();
        m_handle = CXlatorHandle(&engine, engine.OpenSession());
        engine.SelectPair(m_handle.SessionId(), engine.FindPair(9, 10));
        CInteractiveDlg::SetHelpRunner([this](int32_t context) { m_help.push_back(context); });
    }
    // The runners are static and hold references into a test or this fixture, so they are cleared
    // before those objects go. The handle is reset last, after the base class has torn down,
    // because OpenProject gives it to the project window.
    void TearDown() override {
        SetInteractiveRunner(nullptr);
        CProjectTranslation::SetProgressRunner(nullptr);
        CInteractiveDlg::SetHelpRunner(nullptr);
        ProjectWinTest::TearDown();
        m_handle.Reset();
    }

    CProjectWin& OpenProject(const std::vector<std::string>& sources) {
        CProjectWin& win = Open(sources);
        static_cast<CDocWin&>(win).SetTranslator(m_handle);
        return win;
    }
    // Runs the Interactive command with the test's steps inside the dialog.
    int16_t Run(CProjectWin& win, const std::function<int16_t(CInteractiveDlg&)>& steps) {
        // Stays -1 if the command never gets as far as running the dialog, so a test that expects
        // kOk then fails.
        int16_t result = -1;
        SetInteractiveRunner([&](CInteractiveDlg& dlg) {
            result = steps(dlg);
            return result;
        });
        RunInteractive(win);
        return result;
    }
    // Finds the first piece with exactly this text. Segments count from 1 and pieces from 0: in
    // "The dog sleeps. " the word "dog" is segment 2, so the result is 1. Returns -1 when no piece
    // matches, which is also what the pane reports for no current piece.
    static int PieceOf(CSentencePieceList& pane, const std::string& text) {
        for (const CAltListItem& p : pane.Pieces())
            if (S(p.text) == text)
                return p.segment - 1;
        return -1;
    }
    std::string Translation(CProjectWin& win, int32_t sentence) {
        return projtest::PaneText(*win.Document(), kTextTranslation, sentence);
    }
    // Moves the document to the sentence and returns a copy of its record. Call it again after a
    // dialog run, since an earlier copy does not follow later changes.
    CSentence SentenceRecord(CProjectWin& win, int32_t sentence) {
        EXPECT_TRUE(win.Document()->GoTo(sentence));
        return win.Document()->GetCurrent();
    }

    CXlatorHandle m_handle;
    std::vector<int32_t> m_help;
    projtest::BoxRecorder m_boxes{sv::ret::kNo};
};

// A translation corrected by hand is not replaced without a question (No
// the default): opening the dialog and Cancel keep it, OK asks, and No
// keeps it too.
TEST_F(InteractiveTest, AHandCorrectionIsReplacedOnlyWhenThePersonSaysSo) {
    // The Cancel case is set to answer Yes on purpose: if a question were asked there by mistake,
    // the correction would be lost and the case would fail.
    const struct {
        bool ok;
        int16_t answer;
        bool replaced;
    } cases[] = {
        {false, sv::ret::kYes, false},
        {true, sv::ret::kNo, false},
        {true, sv::ret::kYes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ok ? "OK, " : "Cancel, ") + (c.answer == sv::ret::kYes ? "Yes" : "No"));
        CProjectWin& win = OpenProject({"They play the piano. "});
        win.Document()->SetPaneText(kTextTranslation, 1, CStringDyn("Tocan el piano a mano. "));
        m_boxes.SetAnswer(c.answer);
        // The recorder lives as long as the whole test and keeps the boxes of earlier cases, so
        // each case counts from here.
        const size_t before = m_boxes.Boxes().size();
        Run(win, [&](CInteractiveDlg& dlg) {
            EXPECT_EQ(Translation(win, 1), "Tocan el piano a mano. ");
            if (!c.ok)
                return sv::ret::kCancel;
            dlg.OnOk();
            return dlg.GetResult();
        });
        if (c.ok) {
            ASSERT_EQ(m_boxes.Boxes().size(), before + 1);
            EXPECT_EQ(m_boxes.Boxes().back().text, "The translation of this sentence was corrected by hand.\n"
                                                   "Translate it again? The correction will be lost.");
            EXPECT_EQ(m_boxes.Boxes().back().style & sv::mb::kDefNo, sv::mb::kDefNo);
        } else {
            EXPECT_EQ(m_boxes.Boxes().size(), before);
        }
        if (c.replaced)
            EXPECT_NE(Translation(win, 1), "Tocan el piano a mano. ");
        else
            EXPECT_EQ(Translation(win, 1), "Tocan el piano a mano. ");
        // The next case opens a project of its own, so this one's window goes first. The reference
        // win must not be used after this.
        delete m_win;
    }
}

TEST_F(InteractiveTest, ChoosingTheSecondMeaningChangesTheTranslationAndIsKeptForTheNextTranslation) {
    CProjectWin& win = OpenProject({"They play the piano. "});
    std::string chosenRoot;
    std::string before;
    const int16_t result = Run(win, [&](CInteractiveDlg& dlg) {
        EXPECT_EQ(dlg.GetText(), "English / Spanish  Interactive");
        // The project was not translated beforehand, so a text here shows that opening the dialog
        // has already put a translation into it.
        before = Translation(win, 1);
        EXPECT_FALSE(before.empty());
        const int play = PieceOf(dlg.SourcePane(), "play");
        EXPECT_GE(play, 0);
        dlg.SourcePane().SelectPiece(play);
        EXPECT_NE(dlg.CurrentRecord(), -1);
        CMeaningList& entries = dlg.Entries();
        EXPECT_TRUE(entries.IsShowingEntries());
        // A copy taken before the choice, to compare with the record afterwards.
        const CWordRecord record = dlg.Record().WordRecord(dlg.CurrentRecord());
        // The translation rows; take one that is not the current choice.
        int other = -1;
        for (int row = 1; row < entries.RowCount(); ++row)
            if (entries.LineKind(row) == CInteractiveEntryView::kRowTranslation && row != entries.CurrentRow()) {
                other = row;
                break;
            }
        EXPECT_GT(other, 0) << "the word has a single translation";
        // An ASSERT cannot be used here, since it returns without a value and this lambda returns
        // one. The failed EXPECT is recorded and the dialog is left by Cancel.
        if (other < 0)
            return sv::ret::kCancel;
        entries.SelectRow(other, true);
        const CWordRecord chosen = dlg.Record().WordRecord(dlg.CurrentRecord());
        chosenRoot = S(chosen.TransKey());
        EXPECT_NE(chosenRoot, S(record.TransKey()));
        EXPECT_TRUE(dlg.IsChanged());
        dlg.OnOk();
        EXPECT_TRUE(dlg.IsEnded());
        return dlg.GetResult();
    });
    ASSERT_EQ(result, sv::ret::kOk);
    const std::string after = Translation(win, 1);
    EXPECT_NE(after, before);
    EXPECT_TRUE(win.Document()->IsModified());

    // The choice is kept in the project's record of the sentence.
    CTranslationRecord kept;
    // The sentence keeps its word records as text in m_details, so they are parsed back before
    // they can be searched.
    kept.FromText(SentenceRecord(win, 1).m_details);
    bool found = false;
    for (uint16_t i = 0; i < kept.WordRecordCount(); ++i)
        found = found || S(kept.WordRecord(i).TransKey()) == chosenRoot;
    EXPECT_TRUE(found);

    // The next translation of the sentence with its record gives the same text.
    std::string again;
    // This dialog opens on the stored record, so the row current for "play" must already be the
    // translation chosen in the first run.
    Run(win, [&](CInteractiveDlg& dlg) {
        const int play = PieceOf(dlg.SourcePane(), "play");
        dlg.SourcePane().SelectPiece(play);
        const int row = dlg.Entries().CurrentRow();
        EXPECT_GT(row, 0);
        EXPECT_EQ(dlg.Entries().GetSelection().targetRoot, CStringDyn(chosenRoot.c_str()));
        dlg.OnTranslateSentence();
        CStringDyn text;
        for (int i = 0; i < dlg.TargetPairs().Count(); ++i)
            text += dlg.TargetPairs().Source(i);
        // The pieces are joined without blanks, which is why blanks are taken out of the stored
        // text before the two are compared.
        again = S(text);
        dlg.OnCancel();
        return dlg.GetResult();
    });
    // The same words as stored, the paragraph code and blanks aside.
    std::string stored = after.substr(after.find('>') + 1);
    // The cut above also works without a paragraph code: find then gives npos, adding 1 wraps to
    // 0, and the whole text is kept.
    std::string storedWords;
    for (char c : stored)
        if (c != ' ')
            storedWords += c;
    EXPECT_EQ(again, storedWords);
    // The second run translated again but ended with Cancel, so the project still holds the text
    // stored by the first OK.
    EXPECT_EQ(Translation(win, 1), after);
}

TEST_F(InteractiveTest, TheSentenceIsMarkedToTranslateOnlyWhenOkStoresIt) {
    CProjectWin& win = OpenProject({"The house is big. "});
    ASSERT_TRUE(win.Document()->GoTo(1));
    // Set directly in the document's current sentence, which is why GoTo has to come first.
    win.Document()->GetCurrent().m_state = kSentenceNoTranslate;
    Run(win, [](CInteractiveDlg& dlg) {
        dlg.OnCancel();
        return dlg.GetResult();
    });
    EXPECT_EQ(SentenceRecord(win, 1).m_state, kSentenceNoTranslate);
    Run(win, [](CInteractiveDlg& dlg) {
        dlg.OnOk();
        return dlg.GetResult();
    });
    EXPECT_EQ(SentenceRecord(win, 1).m_state, kSentenceToTranslate);
    EXPECT_FALSE(SentenceRecord(win, 1).m_details.IsEmpty());
}

// What the dialog stores keeps the source's no-break spaces between the
// pieces that come through unchanged, as a document's translation does.
TEST_F(InteractiveTest, TheStoredTranslationKeepsNoBreakSpaces) {
    // The literal is split after \xA0 because a hex escape takes every hex digit that follows:
    // unsplit, the 1 and 2 of "12" would become part of the escape.
    CProjectWin& win = OpenProject({"The house of Debian\xA0" "12 is big. "});
    Run(win, [](CInteractiveDlg& dlg) {
        dlg.OnOk();
        return dlg.GetResult();
    });
    const std::string stored = Translation(win, 1);
    EXPECT_NE(stored.find("Debian\xA0" "12"), std::string::npos) << stored;
    EXPECT_NE(stored.find("casa"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("Debian 12"), std::string::npos) << stored;
}

TEST_F(InteractiveTest, TheWordMarksAreChangesThatMovingOnAsksToKeep) {
    CProjectWin& win = OpenProject({"The house is big. ", "The dog sleeps. "});
    Run(win, [&](CInteractiveDlg& dlg) {
        // At the first sentence Previous is off, Next on.
        EXPECT_EQ(dlg.PreviousButton().GetState(), CBitmapButton::kStateDisabled);
        EXPECT_EQ(dlg.NextButton().GetState(), CBitmapButton::kStateUp);
        dlg.SourcePane().SelectPiece(PieceOf(dlg.SourcePane(), "house"));
        // Picking a piece only moves the selection. It must not count as a change, or moving on
        // would ask to save for nothing.
        EXPECT_FALSE(dlg.IsChanged());
        dlg.LiteralBox().Check(true);
        dlg.OnLiteralToggled();
        EXPECT_TRUE(dlg.IsChanged());
        EXPECT_TRUE(dlg.Record().WordRecord(dlg.CurrentRecord()).IsLiteral());
        dlg.OnNextSentence();
        // Asked, answered No: nothing stored, and on to sentence 2.
        EXPECT_EQ(m_boxes.Boxes().size(), 1u);
        if (!m_boxes.Boxes().empty()) {
            EXPECT_EQ(m_boxes.Boxes()[0].text, "Save current sentence before proceeding?");
        }
        EXPECT_EQ(win.Panes().CurrentSentence(), 2);
        EXPECT_FALSE(dlg.IsChanged());
        // "The" is piece 0 and "dog" piece 1, so the pane has been filled again with the second
        // sentence.
        EXPECT_EQ(PieceOf(dlg.SourcePane(), "dog"), 1);
        EXPECT_EQ(dlg.PreviousButton().GetState(), CBitmapButton::kStateUp);
        EXPECT_EQ(dlg.NextButton().GetState(), CBitmapButton::kStateDisabled);
        // At the last sentence Next does nothing.
        dlg.OnNextSentence();
        EXPECT_EQ(win.Panes().CurrentSentence(), 2);
        // Back to sentence 1: its record has no literal mark.
        dlg.OnPreviousSentence();
        EXPECT_EQ(win.Panes().CurrentSentence(), 1);
        dlg.SourcePane().SelectPiece(PieceOf(dlg.SourcePane(), "house"));
        EXPECT_FALSE(dlg.LiteralBox().IsChecked());
        // The no-phrase mark, this time kept with Yes.
        dlg.NoPhraseBox().Check(true);
        dlg.OnNoPhraseToggled();
        // From here the save question is answered Yes, so moving on stores the mark in sentence 1.
        // The Cancel that follows comes while sentence 2 is shown and does not undo it.
        m_boxes.SetAnswer(sv::ret::kYes);
        dlg.OnNextSentence();
        dlg.OnHelp();
        dlg.OnCancel();
        return dlg.GetResult();
    });
    EXPECT_EQ(m_help, std::vector<int32_t>{22});
    CTranslationRecord kept;
    kept.FromText(SentenceRecord(win, 1).m_details);
    bool noPhrase = false;
    for (uint16_t i = 0; i < kept.WordRecordCount(); ++i)
        noPhrase = noPhrase || (S(kept.WordRecord(i).SourceWord()) == "house" && kept.WordRecord(i).IsNoPhrase());
    EXPECT_TRUE(noPhrase);
}

TEST_F(InteractiveTest, PickingATargetPiecePicksItsWordOnBothSides) {
    CProjectWin& win = OpenProject({"The house is big. "});
    Run(win, [&](CInteractiveDlg& dlg) {
        const int casa = PieceOf(dlg.TargetPane(), "casa");
        EXPECT_GE(casa, 0);
        // The pick is made on the target side. The word record behind "casa" then leads to
        // "house", so both panes and CurrentRecord must agree.
        dlg.TargetPane().SelectPiece(casa);
        EXPECT_EQ(dlg.TargetPane().CurrentPiece(), casa);
        EXPECT_EQ(dlg.SourcePane().CurrentPiece(), PieceOf(dlg.SourcePane(), "house"));
        EXPECT_EQ(S(dlg.Record().WordRecord(dlg.CurrentRecord()).SourceWord()), "house");
        // A piece that no word record names shows no entries.
        const int period = PieceOf(dlg.SourcePane(), ".");
        dlg.SourcePane().SelectPiece(period);
        // The checks apply only if no word record covers the period; otherwise its entries may
        // rightly be shown.
        if (dlg.CurrentRecord() == -1) {
            EXPECT_FALSE(dlg.Entries().IsShowingEntries());
            EXPECT_EQ(dlg.Entries().RowCount(), 3);
        }
        // The window stays while the dialog is open.
        EXPECT_FALSE(win.QuerySave(false));
        dlg.OnCancel();
        return dlg.GetResult();
    });
}

// Translate Document leaves the first sentence current (not the project's
// head before it), so that Interactive right after it shows that sentence.
TEST_F(InteractiveTest, AfterTranslateDocumentTheDialogShowsTheFirstSentence) {
    CProjectWin& win = OpenProject({"They play the piano. ", "The house is big. "});
    projtest::StepRunner runner;
    // The runner is a local of this test and is captured by reference; TearDown clears it from
    // CProjectTranslation afterwards.
    CProjectTranslation::SetProgressRunner([&](CProgressDlgBase& d) { return runner.Run(d); });
    ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
    ASSERT_FALSE(Translation(win, 2).empty());
    EXPECT_EQ(win.Panes().CurrentSentence(), 1);
    Run(win, [&](CInteractiveDlg& dlg) {
        EXPECT_GE(PieceOf(dlg.SourcePane(), "play"), 0);
        EXPECT_GE(PieceOf(dlg.TargetPane(), "piano"), 0);
        dlg.OnCancel();
        return dlg.GetResult();
    });
}

// An engine that cannot translate the sentence: the user is told, and
// neither opening the dialog nor OK puts a failed run into the project.
class InteractiveFailureTest : public projtest::ProjectCommandsTest {};

TEST_F(InteractiveFailureTest, ASentenceTheEngineFailsOnIsShownAndNothingIsStored) {
    CProjectWin& win = OpenWithEngine({"It went boom. "});
    projtest::BoxRecorder boxes;
    const std::string notTranslated = "The sentence could not be translated. Its translation stays as it was.";
    // Three attempts are made, namely opening the dialog, Translate Sentence and OK. Each has to
    // report its own failure, which gives the three boxes counted below.
    SetInteractiveRunner([&](CInteractiveDlg& dlg) {
        EXPECT_EQ(boxes.Boxes().size(), 1u); // on opening
        dlg.OnTranslateSentence();
        dlg.OnOk();
        return dlg.GetResult();
    });
    RunInteractive(win);
    // This fixture has no TearDown of its own to clear the runner, and the lambda refers to locals
    // of this test.
    SetInteractiveRunner(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    for (const auto& box : boxes.Boxes()) {
        EXPECT_EQ(box.text, notTranslated);
        EXPECT_EQ(box.kind, sv::BoxKind::kError);
    }
    ASSERT_TRUE(win.Document()->GoTo(1));
    // Empty details show that no word records were stored, neither on opening nor by OK.
    EXPECT_TRUE(win.Document()->GetCurrent().m_details.IsEmpty());
    EXPECT_EQ(m_engine.TakeError(0), 0); // taken by the dialog, not left for the next command
}

// The detailed run itself: a failed one leaves the record and the results
// as they were.
TEST_F(InteractiveFailureTest, AFailedDetailedRunLeavesTheRecordAndTheResults) {
    CXlatorHandle handle(&m_engine, m_engine.OpenSession());
    struct Case {
        const char* word;
        bool translated;
        const char* result;
    };
    const Case cases[] = {{"fine", true, "FINE"}, {"boom", false, "kept"}};
    for (const Case& c : cases) {
        CSentencePairList source;
        source.Append(CStringDyn(c.word), CStringDyn());
        CSentencePairList results;
        // The results start with a text that the engine would not produce. A successful run must
        // replace it, leaving one pair, "FINE"; a failed run must leave "kept" in place.
        results.Append(CStringDyn("kept"), CStringDyn());
        CTranslationRecord record;
        EXPECT_EQ(RunDetailedTranslation(handle, source, record, results), c.translated) << c.word;
        ASSERT_EQ(results.Count(), 1) << c.word;
        EXPECT_EQ(S(results.Source(0)), c.result) << c.word;
    }
}

} // namespace
