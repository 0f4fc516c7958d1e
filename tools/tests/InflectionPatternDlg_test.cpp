// The Specify Inflections dialog over a pattern source the test controls
// (order of the patterns, selection, the code in development runs, the
// German controls and what they store, OK and Cancel), the functions that
// move the German attributes, and the dialog over the inflection tables of
// the program folder for an English and a German word.

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "engine/EngineApi.h"
#include "tools/inflections/InflectionPatternDlg.h"

namespace {

// An empty string is answered without touching its pointer; otherwise the stored length is used
// and not the terminator.
std::string S(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

void EnsureQt() { uitest::EnsureUiWith(QZ_SOURCE_DIR "/app/tests/data"); }

CNamedAttrList Attrs(const char* text) { return CNamedAttrList(CStringDyn(text)); }

// A source with fixed patterns; the forms name the pattern and the
// attributes they were asked with, so that a test sees what reached them.
class FakePatterns : public CInflPatternSource {
public:
    bool german = false;
    std::vector<TInflPattern> patterns;
    // The default kNone stands for a source without a guess, in which case the dialog keeps the
    // source's order.
    uint8_t guess = TInflPattern::kNone;

    bool HasPluralBoundary(int32_t pofs) override { return german && pofs == 1; }
    int32_t PatternCount(const CStringDyn&, int32_t, int32_t) override { return int32_t(patterns.size()); }
    TInflPattern Pattern(int32_t, const CStringDyn&, int32_t, int32_t index) override {
        // at() throws on an index outside the list, so a dialog that asks for too many patterns
        // fails the case instead of reading stray memory.
        return patterns.at(size_t(index));
    }
    uint8_t GuessPattern(const CStringDyn&, int32_t, int32_t) override { return guess; }
    int32_t FormCount(const CStringDyn&, int32_t, uint8_t, const CNamedAttrList&) override { return 2; }
    CStringDyn FormText(const CStringDyn& root, int32_t, uint8_t code, const CNamedAttrList& attrs,
                        int32_t index) override {
        // The first form is the root and the second spells out the code and attributes received.
        // With root "walk", code 2 and no attributes the dialog shows "walk, 2|"; with "+ForceGE"
        // the attribute would follow the bar.
        const std::string text = index == 0 ? S(root) : std::to_string(code) + "|" + S(attrs.ToText());
        return CStringDyn(text.c_str());
    }
};

class SpecifyInflectionsTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQt(); }
    // The setting is static and would carry over into later cases, so it is returned to its unset
    // state after each one.
    void TearDown() override { CSpecifyInflectionsDlg::SetShowCodes(std::nullopt); }

    // The dialog gets an empty translator handle and reads from m_source instead. Fill m_source
    // before calling this, since the list is already built on return. The dialog keeps a pointer
    // to it, which holds because each dialog is a local of its case and dies before the fixture.
    std::unique_ptr<CSpecifyInflectionsDlg> Make(const char* root, int32_t pofs, uint8_t code,
                                                 const char* attrs = "") {
        return std::make_unique<CSpecifyInflectionsDlg>(nullptr, dlg::kSpecifyInflections,
                                                        CXlatorHandle(), CStringDyn(root), pofs, 0,
                                                        code, Attrs(attrs), &m_source);
    }
    std::vector<std::string> Entries(CSpecifyInflectionsDlg& dlg) {
        std::vector<std::string> out;
        for (uint16_t i = 0; i < dlg.PatternList().GetEntryCount(); ++i)
            out.push_back(dlg.PatternList().GetEntry(i));
        return out;
    }
    FakePatterns m_source;
};

// The guess is moved to the front and the others keep their order, so positions in the dialog
// differ from those in the source: 10 goes from last to entry 0, and codes 1 and 2 move to entries
// 1 and 2.
TEST_F(SpecifyInflectionsTest, TheGuessedPatternStandsFirstAndTheSectionsCodeIsSelected) {
    m_source.patterns = {{CStringDyn("regular"), 1}, {CStringDyn("silent e"), 2}, {CStringDyn("doubled"), 10}};
    m_source.guess = 10;
    // selected is a position in the reordered list. Code 2 is found at entry 2. Codes 255 and 7
    // belong to no pattern, so the selection falls back to entry 0, the guess.
    const struct {
        uint8_t code;
        int32_t selected;
    } cases[] = {{1, 1}, {2, 2}, {10, 0}, {255, 0}, {7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        auto dlg = Make("stop", 3, c.code);
        EXPECT_EQ(Entries(*dlg), (std::vector<std::string>{"doubled", "regular", "silent e"}));
        EXPECT_EQ(dlg->SelectedEntry(), c.selected);
        EXPECT_EQ(dlg->PatternList().GetSelectEntryPos(), c.selected);
        // The code in the second form is taken from the dialog's own list, which ties the
        // displayed forms to the selected entry. For code 2 the text is "stop, 2|".
        EXPECT_EQ(dlg->FormsText().GetText(),
                  "stop, " + std::to_string(dlg->Patterns().GetAt(uint32_t(c.selected)).code) + "|");
        EXPECT_EQ(dlg->RootText().GetText(), "Root Word:  stop");
        // OK without a change gives the selected pattern's code.
        dlg->OkButton().Click();
        // A result of 1 means OK. For the unknown codes 255 and 7 the dialog then returns the
        // guess, 10, and not the code it was given.
        EXPECT_EQ(dlg->GetResult(), 1);
        EXPECT_EQ(dlg->GetPatternCode(), dlg->Patterns().GetAt(uint32_t(c.selected)).code);
    }
}

TEST_F(SpecifyInflectionsTest, ChoosingAPatternShowsItsFormsAndDoubleClickEndsWithIt) {
    m_source.patterns = {{CStringDyn("one"), 1}, {CStringDyn("two"), 2}};
    auto dlg = Make("walk", 3, 1);
    // Choosing takes two calls: one marks the entry, and Select() then reports the choice, after
    // which the forms follow.
    dlg->PatternList().SelectEntryPos(1);
    dlg->PatternList().Select();
    EXPECT_EQ(dlg->FormsText().GetText(), "walk, 2|");
    // A double click both accepts the marked pattern and ends the dialog, with no click on OK.
    dlg->PatternList().DoubleClick();
    EXPECT_TRUE(dlg->IsEnded());
    EXPECT_EQ(dlg->GetPatternCode(), 2);
    // Cancel keeps the caller's values.
    auto cancelled = Make("walk", 3, 1);
    cancelled->PatternList().SelectEntryPos(1);
    cancelled->PatternList().Select();
    cancelled->CancelButton().Click();
    // A result of 0 tells the caller to leave its own values alone, whatever was selected in the
    // dialog meanwhile.
    EXPECT_EQ(cancelled->GetResult(), 0);
}

TEST_F(SpecifyInflectionsTest, DevelopmentRunsShowTheCodesAndNoPatternGivesTheMessage) {
    m_source.patterns = {{CStringDyn("ten"), 10}, {CStringDyn("one"), 1}};
    // Set before the dialog is made, because the codes become part of the entry texts. They are
    // written as two hexadecimal digits: 10 gives "[0A]" and 1 gives "[01]".
    CSpecifyInflectionsDlg::SetShowCodes(true);
    auto dlg = Make("walk", 3, 1);
    // There is no guess here, so "ten" stays in front although the section's code is 1: that code
    // affects the selection and not the order.
    EXPECT_EQ(Entries(*dlg), (std::vector<std::string>{"[0A] ten", "[01] one"}));
    m_source.patterns.clear();
    auto none = Make("xyz", 3, 4);
    EXPECT_EQ(none->PatternList().GetEntryCount(), 0);
    EXPECT_EQ(none->FormsText().GetText(), "No inflections found for this word.");
    none->OkButton().Click();
    // The caller passed code 4, but with no pattern to select OK gives kNone and does not hand the
    // 4 back.
    EXPECT_EQ(none->GetPatternCode(), TInflPattern::kNone);
}

TEST_F(SpecifyInflectionsTest, TheGermanControlsShowForNounsAndVerbsOnly) {
    m_source.patterns = {{CStringDyn("one"), 1}};
    // Part of speech 1 is the noun and 3 the verb. Only these two bring up German controls, and
    // only when the source reports German: the noun gets the plural boundary, the verb the
    // separable prefix and the "ge" choice.
    const struct {
        bool german;
        int32_t pofs;
        bool boundary;
        bool separable;
    } cases[] = {{true, 1, true, false}, {true, 3, false, true}, {true, 2, false, false},
                 {false, 1, false, false}, {false, 3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.german) + " " + std::to_string(c.pofs));
        m_source.german = c.german;
        auto dlg = Make("Haus", c.pofs, 1);
        EXPECT_EQ(dlg->ShowsPluralBoundary(), c.boundary);
        EXPECT_EQ(dlg->ShowsSeparablePrefix(), c.separable);
        // The two Shows... answers are available before the dialog is shown; the controls
        // themselves are checked once it is on screen.
        dlg->Show();
        EXPECT_EQ(dlg->BoundaryGroup().IsVisible(), c.boundary);
        EXPECT_EQ(dlg->BoundaryCtrl().IsVisible(), c.boundary);
        EXPECT_EQ(dlg->SeparableGroup().IsVisible(), c.separable);
        EXPECT_EQ(dlg->GeGroup().IsVisible(), c.separable);
        EXPECT_EQ(dlg->GeButton(ctl::specifyInflections::kGeForce).IsVisible(), c.separable);
    }
}

TEST_F(SpecifyInflectionsTest, TheNounBoundaryIsStoredAsCharactersFromTheEnd) {
    m_source.german = true;
    m_source.patterns = {{CStringDyn("one"), 1}};
    // The attribute counts from the end of the word and the control from its start. "Mutter" has 6
    // letters, so GerNounPl=4 puts the boundary at 6 - 4 = 2.
    auto dlg = Make("Mutter", 1, 1, "+GerNounPl=4+Other=1");
    EXPECT_EQ(dlg->BoundaryCtrl().Position(), 2);
    EXPECT_FALSE(dlg->BoundaryCtrl().MarksLeft());
    // Two to the left stores 6; the forms are asked with the new list.
    dlg->ArrowButton(ctl::specifyInflections::kBoundaryLeft).Click();
    dlg->ArrowButton(ctl::specifyInflections::kBoundaryLeft).Click();
    dlg->ArrowButton(ctl::specifyInflections::kBoundaryLeft).Click(); // not below 0
    EXPECT_EQ(dlg->BoundaryCtrl().Position(), 0);
    // At position 0 the value is 6 - 0 = 6. The old item is removed and the new one appended, so
    // it now stands after "+Other=1", which was behind it at first.
    EXPECT_EQ(dlg->FormsText().GetText(), "Mutter, 1|+Other=1+GerNounPl=6");
    // To the end of the word: no attribute.
    for (int i = 0; i < 8; ++i)
        dlg->ArrowButton(ctl::specifyInflections::kBoundaryRight).Click();
    // Eight presses from 0 stop at 6, the length of the word.
    EXPECT_EQ(dlg->BoundaryCtrl().Position(), 6);
    dlg->OkButton().Click();
    // A boundary at the end would mean a value of 0, and that is stored as no attribute at all.
    // Attributes the dialog does not manage stay in the list.
    EXPECT_EQ(S(dlg->GetAttributes().ToText()), "+Other=1");
    // Cancel after moving: the caller keeps its list.
    auto cancelled = Make("Mutter", 1, 1, "+GerNounPl=4");
    cancelled->ArrowButton(ctl::specifyInflections::kBoundaryRight).Click();
    cancelled->CancelButton().Click();
    EXPECT_EQ(cancelled->GetResult(), 0);
}

// For a verb the boundary counts from the start of the word, and the letters to its left are the
// prefix. In "anfangen" position 2 gives "an", which the table knows itself, so the bare name is
// enough; position 3 gives "anf", which has to be written out.
TEST_F(SpecifyInflectionsTest, TheSeparablePrefixIsStoredWithoutValueWhenItIsTheTablesPrefix) {
    m_source.german = true;
    m_source.patterns = {{CStringDyn("one"), 1}};
    const struct {
        const char* attrs;
        int32_t shown;      // the boundary as shown
        int moves;          // arrow presses: negative to the left
        const char* stored; // the list after OK
    } cases[] = {
        {"", 0, 2, "+Separable"},                // the table's prefix "an": no value
        {"", 0, 3, "+Separable=anf"},            // another prefix: its text
        {"+Separable", 2, 0, "+Separable"},
        {"+Separable=anf", 3, 1, "+Separable=anfa"},
        {"+Separable", 2, -2, ""},               // a boundary at 0 removes it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        auto dlg = Make("anfangen", 3, 1, c.attrs);
        EXPECT_TRUE(dlg->SeparableCtrl().MarksLeft());
        EXPECT_EQ(dlg->SeparableCtrl().Position(), c.shown);
        // The sign picks the arrow and the amount gives the number of presses. With 0 moves
        // nothing is pressed, which checks that OK leaves an untouched list as it was.
        for (int i = 0; i < (c.moves < 0 ? -c.moves : c.moves); ++i)
            dlg->ArrowButton(c.moves < 0 ? ctl::specifyInflections::kSeparableLeft
                                         : ctl::specifyInflections::kSeparableRight)
                .Click();
        dlg->OkButton().Click();
        EXPECT_EQ(S(dlg->GetAttributes().ToText()), c.stored);
    }
}

TEST_F(SpecifyInflectionsTest, TheGeButtonsStoreOneChoiceAndDefaultRemovesBoth) {
    m_source.german = true;
    m_source.patterns = {{CStringDyn("one"), 1}};
    // The name is spelled "SupressGE" in the attribute lists. Names are compared exactly, so a
    // corrected spelling would no longer be recognised.
    auto dlg = Make("studieren", 3, 1, "+SupressGE");
    EXPECT_TRUE(dlg->GeButton(ctl::specifyInflections::kGeSuppress).IsChecked());
    EXPECT_FALSE(dlg->GeButton(ctl::specifyInflections::kGeDefault).IsChecked());
    dlg->GeButton(ctl::specifyInflections::kGeForce).Click();
    EXPECT_TRUE(dlg->GeButton(ctl::specifyInflections::kGeForce).IsChecked());
    EXPECT_FALSE(dlg->GeButton(ctl::specifyInflections::kGeSuppress).IsChecked());
    // Choosing one button removes the attribute of the other, so the list does not hold both at
    // once. The forms are asked again at each click, before OK.
    EXPECT_EQ(dlg->FormsText().GetText(), "studieren, 1|+ForceGE");
    dlg->GeButton(ctl::specifyInflections::kGeDefault).Click();
    EXPECT_EQ(dlg->FormsText().GetText(), "studieren, 1|");
    dlg->OkButton().Click();
    EXPECT_EQ(S(dlg->GetAttributes().ToText()), "");
}

TEST(GermanInflAttrsTest, MoveAndCopyTakeTheFourGermanAttributesOnly) {
    CNamedAttrList from = Attrs("+Other=1+GerNounPl=2+ForceGE+Separable=ab+Last+GerNounPl=5");
    CNamedAttrList to = Attrs("+GerNounPl=7+Kept");
    // The source holds GerNounPl twice. The first value, 2, is moved and replaces the 7 in the
    // target; the second, 5, is dropped and remains in neither list.
    MoveGermanInflAttrs(from, to);
    EXPECT_EQ(S(from.ToText()), "+Other=1+Last");
    // The first item of each name goes over, after what the list keeps.
    EXPECT_EQ(S(to.ToText()), "+Kept+GerNounPl=2+ForceGE+Separable=ab");
    CNamedAttrList copy = Attrs("+SupressGE+Kept");
    // The target comes first here, the reverse of MoveGermanInflAttrs(). SupressGE disappears from
    // it although the other list has no such item: the German attributes are replaced as a group
    // and not merged.
    CopyGermanInflAttrs(copy, to);
    EXPECT_EQ(S(copy.ToText()), "+Kept+GerNounPl=2+ForceGE+Separable=ab");
    RemoveNamedAttr(copy, CStringDyn("forcege")); // names compare exactly
    EXPECT_EQ(S(copy.ToText()), "+Kept+GerNounPl=2+ForceGE+Separable=ab");
}

TEST(InflBoundaryCtrlTest, TheMouseMovesTheBoundaryToTheNearestCharacterEdge) {
    EnsureQt();
    sv::WorkWindow parent;
    CInflBoundaryCtrl ctrl(&parent, 0);
    ctrl.SetSizePixel({200, 30});
    // With one character after the boundary, "Haus" is split at 4 - 1 = 3.
    ctrl.SetText(CStringDyn("Haus"), 1, false);
    EXPECT_EQ(ctrl.Position(), 3);
    // The control sets its own height from its unit and does not keep the 30 pixels given above.
    EXPECT_EQ(ctrl.GetSizePixel().height, 6 * ctrl.Unit());
    const int32_t u = ctrl.Unit();
    int changes = 0;
    ctrl.SetChangeLink([&] { ++changes; });
    // The text starts one unit in from the left edge. Points before it give 0 and points behind
    // the last character give the length of the word.
    EXPECT_EQ(ctrl.PositionAt(0), 0);
    EXPECT_EQ(ctrl.PositionAt(u + ctrl.OffsetAt(4) + 5), 4);
    // Just left of the middle of the second character: before it; just
    // right: after it.
    const int32_t mid = (ctrl.OffsetAt(1) + ctrl.OffsetAt(2)) / 2;
    // The middle itself still counts to the left. With edges at 10 and 20 the middle is 15: u + 15
    // gives 1 and u + 16 gives 2.
    EXPECT_EQ(ctrl.PositionAt(u + mid), 1);
    EXPECT_EQ(ctrl.PositionAt(u + mid + 1), 2);
    ctrl.MouseButtonDown(sv::MouseEvent(sv::Point{u + ctrl.OffsetAt(1), 5}));
    EXPECT_EQ(ctrl.Position(), 1);
    // Pressing the button moves the boundary at once, from 3 to 1, but does not call the change
    // link.
    EXPECT_EQ(changes, 0);
    ctrl.MouseMove(sv::MouseEvent(sv::Point{u + ctrl.OffsetAt(2), 5}));
    ctrl.MouseButtonUp(sv::MouseEvent(sv::Point{u + ctrl.OffsetAt(2), 5}));
    EXPECT_EQ(ctrl.Position(), 2);
    // The move and the release report two changes between them although both are at the same
    // point, so a listener must cope with being called for an unchanged position.
    EXPECT_EQ(changes, 2);
    ctrl.MouseMove(sv::MouseEvent(sv::Point{0, 5})); // not dragging
    EXPECT_EQ(changes, 2);
}

// Over the inflection tables of the program folder.
class TableInflectionsTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        EnsureQt();
        m_manager = std::make_unique<CXlatorManager>();
    }
    void TearDown() override {
        // The handles are locals of the cases and already gone when the manager gives up its
        // translators; the manager itself is deleted last.
        m_manager->ReleaseAll();
        m_manager.reset();
    }
    std::unique_ptr<CXlatorManager> m_manager;
};

TEST_F(TableInflectionsTest, AnEnglishVerbListsItsPatternsWithTheGuessFirst) {
    const CXlatorHandle handle = m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn());
    ASSERT_FALSE(handle.IsEmpty());
    CTranslatorInflPatterns table(handle);
    ASSERT_TRUE(table.IsLoaded());
    // Checked on the same tables the dialog reads, since the missing boundary is what keeps the
    // German controls away from an English word.
    EXPECT_FALSE(table.HasPluralBoundary(1));
    const uint8_t guess = table.GuessPattern(CStringDyn("try"), 3, 0);
    EXPECT_NE(guess, TInflPattern::kNone);
    // No pattern source is passed, so the dialog reads its patterns through the handle. The code
    // 255 matches no pattern and leaves the guess selected.
    CSpecifyInflectionsDlg dlg(nullptr, dlg::kSpecifyInflections, handle, CStringDyn("try"), 3, 0,
                               255, CNamedAttrList());
    ASSERT_GT(dlg.Patterns().GetCount(), 1u);
    EXPECT_EQ(dlg.Patterns().GetAt(0).code, guess);
    // Equal forms are not merged: "tried" appears twice.
    EXPECT_EQ(dlg.FormsText().GetText(), "try, tries, tried, tried, trying");
    EXPECT_FALSE(dlg.ShowsPluralBoundary());
    EXPECT_FALSE(dlg.ShowsSeparablePrefix());
}

TEST_F(TableInflectionsTest, AGermanNounsBoundaryAndAVerbsGeChangeItsForms) {
    const CXlatorHandle handle = m_manager->OpenPairFor(7, 9, CStringDyn(), CStringDyn());
    ASSERT_FALSE(handle.IsEmpty());
    CSpecifyInflectionsDlg noun(nullptr, dlg::kSpecifyInflections, handle, CStringDyn("Haus"), 1, 3,
                                255, CNamedAttrList());
    EXPECT_TRUE(noun.ShowsPluralBoundary());
    ASSERT_GT(noun.Patterns().GetCount(), 0u);
    EXPECT_FALSE(noun.FormsText().GetText().empty());
    CSpecifyInflectionsDlg verb(nullptr, dlg::kSpecifyInflections, handle, CStringDyn("spielen"), 3,
                                0, 255, CNamedAttrList());
    EXPECT_TRUE(verb.ShowsSeparablePrefix());
    ASSERT_GT(verb.Patterns().GetCount(), 0u);
    const sv::String plain = verb.FormsText().GetText();
    // The participle must be there before the "ge" is suppressed; otherwise its absence further
    // down would prove nothing.
    EXPECT_NE(plain.find("gespielt"), sv::String::npos) << plain;
    verb.GeButton(ctl::specifyInflections::kGeSuppress).Click();
    EXPECT_EQ(verb.FormsText().GetText().find("gespielt"), sv::String::npos) << verb.FormsText().GetText();
}

// The dialog lists what the engine offers for the word, each pattern once,
// the engine's own choice first; the engine's morphology entries (names
// such as "Separable" with their values) are not patterns.
TEST_F(TableInflectionsTest, TheDialogListsTheEnginesPatternsForAGermanVerb) {
    const CXlatorHandle handle = m_manager->OpenPairFor(7, 9, CStringDyn(), CStringDyn());
    ASSERT_FALSE(handle.IsEmpty());
    const CStringDyn root("ankommen");
    const int32_t count = handle.InflPatternCount(root, 3, 0);
    ASSERT_GT(count, 0);
    CSpecifyInflectionsDlg dlg(nullptr, dlg::kSpecifyInflections, handle, root, 3, 0, 255,
                               CNamedAttrList());
    ASSERT_EQ(int32_t(dlg.Patterns().GetCount()), count);
    std::vector<uint8_t> codes;
    for (int32_t i = 0; i < count; ++i) {
        // The part of speech comes before the root here, while InflPatternCount() and
        // GuessInflPattern() take the root first.
        const TCodedText engine = handle.InflPattern(3, root, 0, i);
        EXPECT_FALSE(engine.text.IsEmpty()) << i;
        // Each code is counted before it is added, so any hit means that the engine offered the
        // same pattern earlier.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), engine.code), 0) << "pattern " << int(engine.code) << " twice";
        codes.push_back(engine.code);
    }
    // An index one past the end gives the code 255.
    EXPECT_EQ(handle.InflPattern(3, root, 0, count).code, 255);
    const int32_t guess = handle.GuessInflPattern(root, 3, 0);
    // The guess may be a code the engine does not list for this word. In that case there is
    // nothing to move to the front, and the first entry is left unchecked.
    if (std::find(codes.begin(), codes.end(), uint8_t(guess)) != codes.end()) {
        EXPECT_EQ(dlg.Patterns().GetAt(0).code, guess);
    }
    const int32_t entries = handle.Engine()->InflectionCount(handle.SessionId(), CStr16("ankommen"), 3, 0);
    // These numbers are printed for the reader and not checked; the morphology entries are counted
    // separately and need not match the patterns.
    std::printf("ankommen: %d patterns offered, guess %d, %d morphology entries\n", count, guess, entries);
}

} // namespace
