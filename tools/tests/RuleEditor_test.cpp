// The rule editor over the engine of a copy of the program folder: the
// empty window and its menu items, opening and adding rule sets with their keys and stage,
// the keys that indent, find, saving with its query and failures, compile
// errors at their line, Compile All, deleting, and the frame's command.
#include <gtest/gtest.h>

#include <string>

#include "RuleEditorTestSupport.h"
#include "app/FindRequest.h"
#include "app/MainFrame.h"
#include "app/Messages.h"
#include "app/TransApp.h"
#include "engine/TransEngine.h"
#include "platform/kit/StoreFault.h"
#include "platform/sv/Application.h"
#include "storage/RulesFile.h"
#include "tools/rules/AddRuleSetDlg.h"
#include "tools/rules/CompileAllDlg.h"
#include "tools/rules/OpenRuleSetDlg.h"
#include "tools/rules/RuleToolSupport.h"

// Qt last: its keywords are macros.
#include <QListWidget>

namespace {

using namespace ruletest;
using uitest::BoxRecorder;

constexpr const char* kPrefix = " Ruleset: ";

std::string Translate(CXlatorHandle& handle, const std::string& text) {
    return Text(handle.Translate(Dyn(text)));
}

class RuleEditorWindow : public RuleEditorTest {};

// The window's top row as a person reads it: "Keys:" before the keys field,
// between it and the Stage list, and both lists showing their first five
// rows whole; in and outside DEVELOP mode (which adds Optimize and a
// seventh procedure type).
TEST_F(RuleEditorWindow, TheKeysFieldHasItsLabelAndTheListsShowFiveRows) {
    for (const int develop : {0, 1}) {
        SCOPED_TRACE(develop ? "DEVELOP" : "user");
        SetRuleToolModesForTest(develop, 0);
        CRuleEditor& e = Open();
        e.Show();
        sv::FixedText& label = e.KeysLabel();
        EXPECT_EQ(label.GetText(), "Keys:");
        EXPECT_TRUE(label.IsVisible());
        const sv::Point at = label.GetPosPixel();
        const sv::Size size = label.GetSizePixel();
        EXPECT_GE(size.width, label.GetTextSize("Keys:").width);
        EXPECT_GE(size.height, label.GetTextSize("Keys:").height);
        const sv::ListBox& stages = e.StageList();
        EXPECT_GT(at.x, stages.GetPosPixel().x + stages.GetSizePixel().width);
        EXPECT_LE(at.x + size.width, e.KeysField().GetPosPixel().x);
        for (sv::ListBox* list : {&e.StageList(), &e.KindList()}) {
            auto* widget = qobject_cast<QListWidget*>(list->Widget());
            ASSERT_NE(widget, nullptr);
            ASSERT_GE(widget->count(), 5);
            const QRect fifth = widget->visualItemRect(widget->item(4));
            EXPECT_LE(fifth.bottom(), widget->viewport()->height() - 1) << list->GetEntry(4);
        }
        delete &e;
    }
    SetRuleToolModesForTest(0, 0);
}

// Add Ruleset: "Ruleset Name:" stands above the name field, left-aligned
// with it, in and outside DEVELOP mode (where the group list comes first).
TEST_F(RuleEditorWindow, AddRuleSetsNameLabelStandsAboveTheField) {
    for (const int develop : {0, 1}) {
        SCOPED_TRACE(develop ? "DEVELOP" : "user");
        SetRuleToolModesForTest(develop, 0);
        CAddRuleSetDlg dlg(nullptr, dlg::kAddRuleSet, Handle());
        EXPECT_EQ(dlg.IsDevelopForm(), develop == 1);
        const sv::Point label = dlg.NameLabel().GetPosPixel();
        const sv::Size labelSize = dlg.NameLabel().GetSizePixel();
        const sv::Point field = dlg.NameField().GetPosPixel();
        EXPECT_EQ(label.x, field.x);
        EXPECT_LE(label.y + labelSize.height, field.y);
        EXPECT_GE(label.y, 0);
        EXPECT_GE(labelSize.height, dlg.NameLabel().GetTextSize("Ruleset Name:").height);
    }
    SetRuleToolModesForTest(0, 0);
}

TEST_F(RuleEditorWindow, AnEmptyEditorIgnoresTypingUntilARuleSetIsShown) {
    for (int develop : {0, 1}) {
        SCOPED_TRACE(develop);
        SetRuleToolModesForTest(develop, 0);
        CRuleEditor& e = Open();
        EXPECT_EQ(e.GetText(), "Rule Editor");
        EXPECT_TRUE(CRuleEditor::IsOpen());
        EXPECT_EQ(e.CompileButton().GetState(), CBitmapButton::kStateDisabled);
        EXPECT_EQ(e.DeleteButton().GetState(), CBitmapButton::kStateDisabled);
        EXPECT_EQ(e.AddButton().GetState(), CBitmapButton::kStateUp);
        // Template and Optimize are for developers only.
        EXPECT_EQ(e.KindList().GetEntryCount(), develop ? 7 : 6);
        EXPECT_EQ(e.OptimizeButton().IsVisible(), develop != 0);
        EXPECT_EQ(e.KindList().GetSelectEntryPos(), 0);
        EXPECT_EQ(e.StageList().GetSelectEntryPos(), 0);
        // Keys and list selections change nothing yet.
        EXPECT_FALSE(e.RuleText().InjectKey(sv::KeyEvent(sv::key::kA, 'a')));
        e.StageList().SelectEntryPos(2);
        e.StageList().Select();
        EXPECT_FALSE(e.IsModified());
        e.UpdateMenus();
        EXPECT_FALSE(m_host.Enabled(cmd::kSave));
        EXPECT_FALSE(m_host.Enabled(cmd::kUndo));
        EXPECT_FALSE(m_host.Enabled(cmd::kTranslateDocument));
        EXPECT_TRUE(m_host.Enabled(cmd::kCut));
        EXPECT_TRUE(m_host.Enabled(cmd::kFind));
        // The keys field marks the window at once, and Save comes on.
        e.KeysField().SetText("x");
        e.KeysField().Modify();
        EXPECT_TRUE(e.IsModified());
        EXPECT_TRUE(m_host.Enabled(cmd::kSave));
        EXPECT_EQ(e.GetText(), "Rule Editor*");
        e.MarkModified();
        EXPECT_EQ(e.GetText(), "Rule Editor*"); // no second star
        delete &e;
        EXPECT_FALSE(CRuleEditor::IsOpen());
    }
}

TEST_F(RuleEditorWindow, OpeningARuleSetShowsItsTextKindAndKeysAndReopeningReloadsText) {
    SetRuleToolModesForTest(1, 0);
    CRuleEditor& e = Open();
    CXlatorHandle other = Handle();
    ChooseRuleSet("main", "nounphrases");
    e.EditRuleSet();
    EXPECT_EQ(e.GetText(), std::string(kPrefix) + "nounphrases");
    EXPECT_EQ(Text(e.GetRuleSetName()), "nounphrases");
    EXPECT_EQ(Text(e.GetGroup()), "main");
    EXPECT_TRUE(e.IsLoaded());
    EXPECT_FALSE(e.IsNew());
    // The rule text shows the stored text with its lines ending in CR LF.
    std::string stored = Text(other.RuleSetText(Dyn("nounphrases")));
    for (size_t i = stored.find('\n'); i != std::string::npos; i = stored.find('\n', i + 2))
        if (i == 0 || stored[i - 1] != '\r')
            stored.insert(i, "\r");
    EXPECT_EQ(e.RuleText().GetText(), stored);
    EXPECT_EQ(e.KindList().GetSelectEntryPos(), 4); // Top Traverse, 14
    EXPECT_EQ(e.KeysField().GetText(), "");
    EXPECT_EQ(e.CompileButton().GetState(), CBitmapButton::kStateUp);
    EXPECT_EQ(e.DeleteButton().GetState(), CBitmapButton::kStateUp);
    // Typing is on now.
    EXPECT_TRUE(e.RuleText().InjectKey(sv::KeyEvent(sv::key::kA, 'a')));
    // Choosing the shown rule set again reloads its text only.
    e.RuleText().SetText("changed");
    e.KeysField().SetText("k");
    e.KeysField().Modify();
    BoxRecorder boxes(sv::ret::kNo);
    ChooseRuleSet("main", "nounphrases");
    e.EditRuleSet();
    EXPECT_EQ(boxes.Boxes().size(), 1u); // the save query
    EXPECT_EQ(e.RuleText().GetText(), stored);
    EXPECT_EQ(e.KeysField().GetText(), "k");
    EXPECT_FALSE(e.IsModified());
    EXPECT_EQ(e.GetText(), std::string(kPrefix) + "nounphrases");
}

TEST_F(RuleEditorWindow, TabAndEnterIndentAndClearTakesALineBreakWhole) {
    CRuleEditor& e = Open();
    NameNewRuleSet("indent");
    ASSERT_TRUE(e.AddRuleSet(false));
    CRuleTextEdit& t = e.RuleText();
    t.SetText("    abc");
    t.SetSelection({7, 7});
    EXPECT_FALSE(t.InjectKey(sv::KeyEvent(sv::key::kReturn)));
    EXPECT_EQ(t.GetText(), "    abc\r\n    ");
    EXPECT_EQ(t.GetSelection().max, 13);
    EXPECT_TRUE(e.IsModified());
    EXPECT_FALSE(t.InjectKey(sv::KeyEvent(sv::key::kTab)));
    EXPECT_EQ(t.GetText(), "    abc\r\n        "); // column 4: four blanks
    t.SetSelection({9, 9});
    EXPECT_FALSE(t.InjectKey(sv::KeyEvent(sv::key::kReturn)));
    EXPECT_EQ(t.GetText(), "    abc\r\n\r\n        "); // start of a line: none
    t.SetText("ab\r\ncd");
    struct {
        int32_t caret;
        const char* after;
    } clears[] = {{0, "b\r\ncd"}, {1, "a\r\ncd"}, {2, "abcd"}, {6, "ab\r\ncd"}};
    for (const auto& c : clears) {
        t.SetText("ab\r\ncd");
        t.SetSelection({c.caret, c.caret});
        EXPECT_TRUE(e.ExecuteCommand(cmd::kClear));
        EXPECT_EQ(t.GetText(), c.after) << c.caret;
    }
}

// A request of the Find dialog as it reads its controls.
TFindRequest Request(const std::string& find, bool fresh, int from, int to) {
    TFindRequest r;
    r.findText = Dyn(find);
    r.fresh = fresh;
    r.fromAnchor = from;
    r.toAnchor = to;
    return r;
}

TEST_F(RuleEditorWindow, FindReadsTheRequestsRangeAndOptionsInTheRuleText) {
    CRuleEditor& e = Open();
    NameNewRuleSet("find");
    ASSERT_TRUE(e.AddRuleSet(false));
    // Offsets:           0    5    10 11 12
    const std::string text = "Noun noun\r\nN\xD3UN nouns";
    struct Case {
        const char* name;
        std::string find;
        int32_t caret; // the selection is a caret here
        bool forward, matchCase, wholeWords, fresh;
        int from, to;
        int32_t matchAt; // -1: not found
    };
    const Case cases[] = {
        // A fresh search starts at the selection and runs to the end; case
        // and accents do not count.
        {"fresh", "NOUN", 0, true, false, false, true, kAnchorScopeBehind, kAnchorProjectAhead, 0},
        {"after the caret", "NOUN", 1, true, false, false, true, kAnchorScopeBehind, kAnchorProjectAhead, 5},
        {"accent", "noun", 6, true, false, false, true, kAnchorScopeBehind, kAnchorProjectAhead, 11},
        {"match case", "Noun", 1, true, true, false, true, kAnchorScopeBehind, kAnchorProjectAhead, -1},
        {"whole words", "noun", 12, true, false, true, true, kAnchorScopeBehind, kAnchorProjectAhead, -1},
        {"part of a word", "noun", 12, true, false, false, true, kAnchorScopeBehind, kAnchorProjectAhead, 16},
        // Backward from the caret: the last match before it.
        {"backward", "noun", 16, false, false, false, true, kAnchorScopeBehind, kAnchorProjectAhead, 11},
        // Wrapping: from the start of the text up to where the cycle began.
        {"wrapped", "noun", 16, true, false, false, false, kAnchorProjectBehind, kAnchorSelectionBehind, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.RuleText().SetText(text);
        e.RuleText().SetSelection({c.caret, c.caret});
        TFindRequest request = Request(c.find, c.fresh, c.from, c.to);
        request.forward = c.forward;
        request.matchCase = c.matchCase;
        request.wholeWords = c.wholeWords;
        TFindResult result;
        EXPECT_EQ(e.Find(request, result), c.matchAt >= 0);
        EXPECT_EQ(result.found, c.matchAt >= 0);
        const sv::Selection s = e.RuleText().GetSelection();
        if (c.matchAt >= 0) {
            EXPECT_EQ(std::min(s.min, s.max), c.matchAt);
            EXPECT_EQ(std::max(s.min, s.max), c.matchAt + int32_t(c.find.size()));
        } else {
            EXPECT_EQ(s.max, c.caret); // unchanged
        }
    }
    // The match is given as line and column; selecting it changes nothing.
    e.RuleText().SetText(text);
    e.RuleText().SetSelection({6, 6});
    TFindRequest request = Request("n\xF3un", true, kAnchorScopeBehind, kAnchorProjectAhead);
    TFindResult result;
    ASSERT_TRUE(e.Find(request, result));
    EXPECT_EQ(result.match.start.sentence, 1);
    EXPECT_EQ(result.match.start.offset, 0);
    EXPECT_EQ(result.match.end.offset, 4);
    EXPECT_EQ(result.searched.start.offset, 6); // the fresh cycle's scope: the caret
    EXPECT_FALSE(result.fromEdge);
    EXPECT_EQ(Text(result.scopeWord), "ruleset");
    EXPECT_TRUE(e.SelectionMatches(request));
    EXPECT_EQ(Text(e.GetSelectedText()), "N\xD3UN");
    EXPECT_FALSE(e.IsModified());
}

TEST_F(RuleEditorWindow, ReplaceChangesTheSelectionCountsARealChangeAndKeepsTheScope) {
    CRuleEditor& e = Open();
    TFindRequest request = Request("cat", false, kAnchorSelectionAhead, kAnchorProjectAhead);
    request.replaceText = Dyn("horse");
    TFindResult result;
    // An editor that shows no rule set takes no text.
    e.RuleText().SetText("cat");
    e.RuleText().SetSelection({0, 3});
    EXPECT_EQ(e.Replace(request, result), 0);
    EXPECT_EQ(e.RuleText().GetText(), "cat");

    NameNewRuleSet("replace");
    ASSERT_TRUE(e.AddRuleSet(false));
    e.RuleText().SetText("a cat\r\nthe cat here");
    e.RuleText().ClearModified();
    ASSERT_FALSE(e.IsModified());
    // The cycle's scope runs from the first cat's line to after the second.
    request.scope.start = {0, 2, 2};
    request.scope.end = {1, 8, 2};
    e.RuleText().SetSelection({11, 14}); // the second "cat"
    EXPECT_EQ(e.Replace(request, result), 1);
    EXPECT_EQ(e.RuleText().GetText(), "a cat\r\nthe horse here");
    EXPECT_TRUE(e.IsModified());
    EXPECT_EQ(e.RuleText().GetSelection().max, 16); // after the new text
    // The scope's end moved with the longer text; its start did not.
    EXPECT_EQ(result.searched.start.offset, 2);
    EXPECT_EQ(result.searched.end.sentence, 1);
    EXPECT_EQ(result.searched.end.offset, 10);
    // The same text again is no replacement.
    request.replaceText = Dyn("cat");
    e.RuleText().SetSelection({2, 5});
    EXPECT_EQ(e.Replace(request, result), 0);
    EXPECT_EQ(e.RuleText().GetText(), "a cat\r\nthe horse here");
}

TEST_F(RuleEditorWindow, SavingANewRuleSetStoresItsTextKindAndKeysWithTheStage) {
    CRuleEditor& e = Open();
    CXlatorHandle store = Handle();
    NameNewRuleSet("mine");
    ASSERT_TRUE(e.AddRuleSet(false));
    EXPECT_TRUE(e.IsNew());
    EXPECT_EQ(e.DeleteButton().GetState(), CBitmapButton::kStateDisabled);
    EXPECT_EQ(Text(e.GetGroup()), "User Keyed Rules");
    e.RuleText().ReplaceSelection("<HasAttr Noun> ==> <1>;\r\n");
    e.KindList().SelectEntryPos(3); // Right Reduce, 13
    e.StageList().SelectEntryPos(2); // SourceTree, 3
    e.KeysField().SetText(" a ,b,, c");
    e.KeysField().Modify();
    EXPECT_EQ(e.GetText(), std::string(kPrefix) + "mine*");
    ASSERT_TRUE(e.SaveRuleSet());
    EXPECT_EQ(e.GetText(), std::string(kPrefix) + "mine");
    EXPECT_FALSE(e.IsNew());
    EXPECT_FALSE(e.IsModified());
    EXPECT_EQ(Text(store.RuleSetGroup(Dyn("mine"))), "User Keyed Rules");
    EXPECT_EQ(Text(store.RuleSetText(Dyn("mine"))), "<HasAttr Noun> ==> <1>;\r\n");
    EXPECT_EQ(store.RuleSetKind(Dyn("mine")), 13);
    std::string keys;
    for (CStringDyn k = store.FirstRuleSetKey(Dyn("mine")); !k.IsEmpty(); k = store.NextRuleSetKey(Dyn("mine"), k)) {
        keys += Text(k) + ";";
        EXPECT_EQ(store.KeyStage(Dyn("mine"), k), 3) << Text(k);
    }
    EXPECT_EQ(keys, "a;b;c;");
    // Compiling a new rule set that was never stored adds it first.
    NameNewRuleSet("fresh");
    ASSERT_TRUE(e.AddRuleSet(false));
    e.RuleText().ReplaceSelection("<HasAttr Noun> ==> <1>;\r\n");
    e.KindList().SelectEntryPos(4);
    e.CompileCurrent();
    EXPECT_EQ(store.CompileState(Dyn("fresh")), 101);
    EXPECT_EQ(Text(store.RuleSetGroup(Dyn("fresh"))), "User Keyed Rules");
}

// A rule set longer than the store's text holds is not saved: the editor
// says so with the limit and keeps the text; one as long as it holds is
// handed to the store. Such a text used to end the program.
TEST_F(RuleEditorWindow, ARuleSetLongerThanTheStoreHoldsIsRefusedWithTheLimit) {
    CRuleEditor& e = Open();
    BoxRecorder boxes;
    NameNewRuleSet("huge");
    ASSERT_TRUE(e.AddRuleSet(false));
    const std::string line = "<HasAttr Noun> ==> <1>;\r\n";
    std::string text;
    while (text.size() + line.size() <= CStringDyn::MaxLength) text += line;
    struct Case {
        std::string text;
        bool saved;
    } const cases[] = {{text, true}, {text + std::string(CStringDyn::MaxLength + 1 - text.size(), ' '), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        const size_t before = boxes.Boxes().size();
        e.RuleText().SetText(c.text);
        e.RuleText().Modify();
        EXPECT_EQ(e.SaveRuleSet(), c.saved);
        if (!c.saved) {
            ASSERT_EQ(boxes.Boxes().size(), before + 1);
            EXPECT_NE(boxes.Boxes().back().text.find("65,407"), std::string::npos);
            EXPECT_EQ(e.RuleText().GetText().size(), c.text.size());
            EXPECT_TRUE(e.IsModified());
        }
    }
}

// A paste into the keys field fills at most what the field holds beside
// the text it keeps; a longer one is refused with that limit, never cut.
TEST_F(RuleEditorWindow, APasteLongerThanTheKeysFieldHoldsIsRefusedWithTheLimit) {
    CRuleEditor& e = Open();
    BoxRecorder boxes;
    e.KeysField().GrabFocus();
    ASSERT_TRUE(e.KeysField().HasFocus());
    const struct {
        size_t length;
        bool refused;
    } cases[] = {{kLongestFieldText - 2, false}, {kLongestFieldText - 1, true}, {70000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        e.KeysField().SetText("ab");
        e.KeysField().SetSelection({2, 2});
        sv::clipboard::CopyString(std::string(c.length, 'k'));
        const size_t before = boxes.Boxes().size();
        EXPECT_TRUE(e.ExecuteCommand(cmd::kPaste));
        if (c.refused) {
            ASSERT_EQ(boxes.Boxes().size(), before + 1);
            EXPECT_NE(boxes.Boxes().back().text.find("32,765"), std::string::npos)
                << boxes.Boxes().back().text;
            EXPECT_EQ(e.KeysField().GetText(), "ab");
        } else {
            EXPECT_EQ(boxes.Boxes().size(), before);
            EXPECT_EQ(e.KeysField().GetText().size(), kLongestFieldText);
        }
    }
}

// A store that fails at any of the calls of a save: either the save
// worked and every key is there, or the user was told and the rule set is
// still modified, so that saving again stores it whole.
TEST_F(RuleEditorWindow, ASaveThatFailsAtAnyStoreCallIsShownAndKeepsTheRuleSetModified) {
    CRuleEditor& e = Open();
    CXlatorHandle store = Handle();
    NameNewRuleSet("keyed");
    ASSERT_TRUE(e.AddRuleSet(false));
    e.RuleText().ReplaceSelection("<HasAttr Noun> ==> <1>;\r\n");
    ASSERT_TRUE(e.SaveRuleSet());
    auto keys = [&] {
        std::string all;
        for (CStringDyn k = store.FirstRuleSetKey(Dyn("keyed")); !k.IsEmpty();
             k = store.NextRuleSetKey(Dyn("keyed"), k))
            all += Text(k) + ";";
        return all;
    };
    int failures = 0;
    for (int call = 0; call < 100; ++call) {
        e.KeysField().SetText("a,b,c");
        e.KeysField().Modify();
        ASSERT_TRUE(e.IsModified());
        BoxRecorder boxes;
        kit::FailStoreCallAt(call, true);
        const bool saved = e.SaveRuleSet();
        const bool reached = kit::StoreFaultReached();
        kit::ClearStoreFault();
        if (!reached) {
            // The save made fewer calls than that: it worked.
            EXPECT_TRUE(saved);
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(keys(), "a;b;c;");
            EXPECT_FALSE(e.IsModified());
            break;
        }
        ++failures;
        EXPECT_FALSE(saved) << call;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << call;
        EXPECT_EQ(boxes.Boxes()[0].kind, sv::BoxKind::kError) << call;
        EXPECT_TRUE(e.IsModified()) << call;
    }
    EXPECT_GT(failures, 3); // the text, the old keys and each new key
}

TEST_F(RuleEditorWindow, AddRuleSetRefusesLongAndDuplicateNamesAndAnEmptyOne) {
    CRuleEditor& e = Open();
    BoxRecorder boxes;
    struct {
        std::string name;
        bool accepted;
        const char* error;
    } cases[] = {
        {std::string(38, 'n'), true, nullptr},
        {std::string(39, 'n'), false, "Ruleset name too long. Ruleset\nnames are limited to 38 characters."},
        {"   ", false, nullptr}, // blanks only: no name
        {"\t ", false, nullptr},
    };
    for (const auto& c : cases) {
        const size_t before = boxes.Boxes().size();
        NameNewRuleSet(c.name);
        EXPECT_EQ(e.AddRuleSet(false), c.accepted) << c.name.size();
        if (c.error) {
            ASSERT_EQ(boxes.Boxes().size(), before + 1);
            EXPECT_EQ(boxes.Boxes().back().text, c.error);
        }
    }
    // A stored name in the group is refused.
    e.RuleText().ReplaceSelection("<HasAttr Noun> ==> <1>;\r\n");
    ASSERT_TRUE(e.SaveRuleSet());
    NameNewRuleSet(std::string(38, 'n'));
    EXPECT_FALSE(e.AddRuleSet(false));
    EXPECT_EQ(boxes.Boxes().back().text, "There is already a ruleset with that name.");
    // OK stays disabled while the name is empty; emptying it disables it again.
    SetRuleDialogRunner([](sv::ModalDialog& d) -> int16_t {
        auto& add = dynamic_cast<CAddRuleSetDlg&>(d);
        EXPECT_FALSE(add.OkButton().IsEnabled());
        add.NameField().SetText("x");
        add.NameChanged();
        EXPECT_TRUE(add.OkButton().IsEnabled());
        add.NameField().SetText("");
        add.NameChanged();
        EXPECT_FALSE(add.OkButton().IsEnabled());
        add.NameField().SetText("   ");
        add.NameChanged();
        EXPECT_FALSE(add.OkButton().IsEnabled());
        add.AcceptName();
        EXPECT_FALSE(add.IsEnded());
        return 0;
    });
    EXPECT_FALSE(e.AddRuleSet(false));
}

TEST_F(RuleEditorWindow, DevelopersChooseTheGroupBeforeOkIsEnabled) {
    SetRuleToolModesForTest(1, 0);
    CRuleEditor& e = Open();
    SetRuleDialogRunner([](sv::ModalDialog& d) -> int16_t {
        auto& add = dynamic_cast<CAddRuleSetDlg&>(d);
        EXPECT_TRUE(add.IsDevelopForm());
        EXPECT_NE(add.GroupList().GetEntryPos("main"), sv::kListNotFound);
        add.NameField().SetText("late");
        add.NameChanged();
        EXPECT_FALSE(add.OkButton().IsEnabled());
        add.GroupList().SelectEntryPos(add.GroupList().GetEntryPos("main"));
        add.GroupSelected();
        EXPECT_TRUE(add.OkButton().IsEnabled());
        add.AcceptName();
        return add.GetResult();
    });
    ASSERT_TRUE(e.AddRuleSet(false));
    EXPECT_EQ(Text(e.GetGroup()), "main");
}

TEST_F(RuleEditorWindow, CloseAsksToSaveAndAFailedSaveKeepsTheWindowAndText) {
    CRuleEditor& e = Open();
    NameNewRuleSet("closing");
    ASSERT_TRUE(e.AddRuleSet(false));
    e.RuleText().ReplaceSelection("<HasAttr Noun> ==> <1>;\r\n");
    ASSERT_TRUE(e.SaveRuleSet());
    e.RuleText().ReplaceSelection("// changed\r\n");
    ASSERT_TRUE(e.IsModified());
    const std::string changed = e.RuleText().GetText();
    BoxRecorder boxes(sv::ret::kCancel);
    EXPECT_FALSE(e.Close());
    ASSERT_NE(Editor(), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The ruleset named \"closing\" has not been saved. Save it now?");
    EXPECT_EQ(boxes.Boxes()[0].style & sv::mb::kButtonMask, sv::mb::kYesNoCancel);
    // Yes with a store that refuses: the error, and the window stays.
    boxes.SetAnswer(sv::ret::kYes);
    kit::FailStoreCallAt(0, true);
    EXPECT_FALSE(e.Close());
    kit::ClearStoreFault();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(boxes.Boxes().back().kind, sv::BoxKind::kError);
    EXPECT_EQ(e.RuleText().GetText(), changed);
    EXPECT_TRUE(e.IsModified());
    // No closes without saving, after the question about uncompiled rule sets.
    boxes.SetAnswer(sv::ret::kNo);
    const size_t before = boxes.Boxes().size();
    EXPECT_FALSE(e.Close()); // No to "Quit anyway?" keeps it
    ASSERT_EQ(boxes.Boxes().size(), before + 2);
    EXPECT_EQ(boxes.Boxes().back().text, "Not all rulesets are compiled.\nQuit anyway?");
    // Save with Yes, then Yes to quitting.
    boxes.SetAnswer(sv::ret::kYes);
    EXPECT_TRUE(e.Close());
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_FALSE(CRuleEditor::IsOpen());
    CXlatorHandle store = Handle();
    EXPECT_EQ(Text(store.RuleSetText(Dyn("closing"))), changed);
    // The lock went with the window.
    EXPECT_EQ(store.LockRuleSet(Dyn("closing")), 0);
}

// At the program's end the editor asks its questions before any window
// closes: No to quitting with rule sets not compiled keeps it (and asks
// again at the next close); Yes lets it close without asking twice.
TEST_F(RuleEditorWindow, TheProgramsEndAsksFirstAndClosesWithoutAskingAgain) {
    CRuleEditor& e = Open();
    NameNewRuleSet("atexit");
    ASSERT_TRUE(e.AddRuleSet(false));
    e.RuleText().ReplaceSelection("<HasAttr Noun> ==> <1>;\r\n");
    ASSERT_TRUE(e.SaveRuleSet());
    BoxRecorder boxes(sv::ret::kNo);
    EXPECT_FALSE(e.AgreesToExit());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Not all rulesets are compiled.\nQuit anyway?");
    ASSERT_NE(Editor(), nullptr);
    e.ExitCancelled();
    EXPECT_FALSE(e.Close());
    EXPECT_EQ(boxes.Boxes().size(), 2u) << "a close after a cancelled end asks again";

    boxes.SetAnswer(sv::ret::kYes);
    EXPECT_TRUE(e.AgreesToExit());
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    ASSERT_NE(Editor(), nullptr) << "asking closes nothing";
    EXPECT_TRUE(e.Close());
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(Editor(), nullptr);
}

// Print is off in the rule editor, and the editor carries nothing out for it.
TEST_F(RuleEditorWindow, PrintIsOffAndDoesNothing) {
    CRuleEditor& e = Open();
    NameNewRuleSet("printing");
    ASSERT_TRUE(e.AddRuleSet(false));
    e.RuleText().ReplaceSelection("<HasAttr Noun> ==> <1>;\r\n");
    const TMenuContext context = e.MenuContext();
    bool ruled = false;
    for (const TMenuState& s : MenuStates(e.MenuRules(), context)) {
        if (s.command == cmd::kPrint) {
            EXPECT_FALSE(s.enabled);
            ruled = true;
        }
    }
    EXPECT_TRUE(ruled);
    BoxRecorder boxes(sv::ret::kOk);
    EXPECT_FALSE(e.ExecuteCommand(cmd::kPrint));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(RuleEditorWindow, WithoutAnEngineTheWindowClosesAndOperationsSaySo) {
    CRuleEditor& e = Open(CXlatorHandle());
    BoxRecorder boxes;
    EXPECT_FALSE(e.OpenRuleSet(Dyn("main")));
    EXPECT_FALSE(e.AddRuleSet(true));
    e.KeysField().SetText("k");
    e.KeysField().Modify();
    EXPECT_FALSE(e.SaveRuleSet());
    for (const auto& box : boxes.Boxes())
        EXPECT_EQ(box.text, "Translation engine not available.");
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_TRUE(e.Close());
    EXPECT_EQ(Editor(), nullptr);
}

// An engine whose rules file cannot be written: every change is refused as
// the rules store refuses it in a read-only folder.
class CReadOnlyRulesEngine : public CTransEngine {
public:
    int32_t LockRuleSet(int32_t, const CStr16&) override { return RulesFileReadOnly; }
    int32_t AddRuleGroup(int32_t, const CStr16&) override { return RulesFileReadOnly; }
    int32_t SaveRuleSet(int32_t, const CStr16&, const CStr16&, const CStr16&, int32_t) override {
        return RulesFileReadOnly;
    }
    int32_t CompileRuleSet(int32_t, const CStr16&, int32_t) override { return RulesFileReadOnly; }
};

TEST_F(RuleEditorWindow, ARulesFileThatCannotBeWrittenSaysSoForEveryChange) {
    CReadOnlyRulesEngine engine;
    CRuleEditor& e = Open(CXlatorHandle(&engine, engine.OpenSession()));
    BoxRecorder boxes;
    EXPECT_FALSE(e.OpenRuleSet(Dyn("main")));
    NameNewRuleSet("mine");
    ASSERT_TRUE(e.AddRuleSet(false));
    e.RuleText().ReplaceSelection("<HasAttr Noun> ==> <1>;\r\n");
    EXPECT_FALSE(e.SaveRuleSet());
    EXPECT_FALSE(e.CompileRuleSet(Dyn("main")));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    for (const auto& box : boxes.Boxes())
        EXPECT_EQ(box.text, "The rules cannot be changed: their file or its folder is read-only.");
    EXPECT_TRUE(e.IsModified()) << "the refused text stays, unsaved";
    // The editor goes before the engine it uses.
    delete m_editor;
    m_editor = nullptr;
}

TEST_F(RuleEditorWindow, DeletingAskesFirstAndEmptiesTheWindow) {
    CRuleEditor& e = Open();
    CXlatorHandle store = Handle();
    NameNewRuleSet("doomed");
    ASSERT_TRUE(e.AddRuleSet(false));
    e.RuleText().ReplaceSelection("<HasAttr Noun> ==> <1>;\r\n");
    ASSERT_TRUE(e.SaveRuleSet());
    BoxRecorder boxes(sv::ret::kCancel);
    e.DeleteRuleSet();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, "Delete Ruleset");
    EXPECT_EQ(boxes.Boxes()[0].text, "Deleting ruleset: doomed. Are you sure?");
    EXPECT_TRUE(e.IsLoaded());
    boxes.SetAnswer(sv::ret::kOk);
    e.DeleteRuleSet();
    EXPECT_FALSE(e.IsLoaded());
    EXPECT_EQ(e.GetText(), kPrefix);
    EXPECT_EQ(e.RuleText().GetText(), "");
    EXPECT_EQ(e.DeleteButton().GetState(), CBitmapButton::kStateDisabled);
    EXPECT_TRUE(store.RuleSetText(Dyn("doomed")).IsEmpty());
}

// Open the English to Spanish rules, break a rule, see the caret at the
// error's line, mend it with a changed word order, compile, and translate.
TEST_F(RuleEditorWindow, ACompileErrorPutsTheCaretAtItsLineAndAMendedRuleTranslates) {
    SetRuleToolModesForTest(1, 0);
    CRuleEditor& e = Open();
    CXlatorHandle translator = Handle();
    EXPECT_EQ(Translate(translator, "Red cars are fast."), "Coches rojos son r\xE1pidos.");
    ChooseRuleSet("main", "nounphrases");
    e.EditRuleSet();
    ASSERT_EQ(Text(e.GetRuleSetName()), "nounphrases");
    const std::string original = e.RuleText().GetText();
    // The last rule puts an adjective after its noun; line 2 gets broken.
    const std::string lastRule = "==> <2> <1 Target. AgreeWith = Node(2)>;";
    const size_t at = original.find(lastRule);
    ASSERT_NE(at, std::string::npos);
    std::string broken = original;
    const size_t line2 = original.find("\r\n", original.find("\r\n") + 2) + 2;
    broken.insert(line2, "<HasAttr Noun ==> <1>;\r\n");
    e.RuleText().SetText(broken);
    e.RuleText().Modify();
    BoxRecorder boxes;
    e.CompileCurrent();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("Error on line 2.\n", 0), 0u) << boxes.Boxes()[0].text;
    const sv::Selection caret = e.RuleText().GetSelection();
    EXPECT_EQ(caret.min, caret.max);
    EXPECT_EQ(caret.max, int32_t(broken.find("\r\n", line2)));
    // Mended, with the adjective before the noun.
    std::string mended = original;
    mended.replace(at, lastRule.size(), "==> <1 Target. AgreeWith = Node(2)> <2>;");
    e.RuleText().SetText(mended);
    e.RuleText().Modify();
    e.CompileCurrent();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(translator.CompileState(Dyn("nounphrases")), 101);
    EXPECT_EQ(Translate(translator, "Red cars are fast."), "Rojos coches son r\xE1pidos.");
}

TEST_F(RuleEditorWindow, CompileAllStopsAtTheFirstErrorAndShowsThatRuleSet) {
    CRuleEditor& e = Open();
    CXlatorHandle store = Handle();
    const CStringDyn group("User Keyed Rules");
    ASSERT_EQ(store.HasRuleGroup(group) ? 0 : store.AddRuleGroup(group), 0);
    ASSERT_EQ(store.AddRuleSet(group, Dyn("aaa"), Dyn("<HasAttr Noun> ==> <1>;\r\n"), 14), 0);
    ASSERT_EQ(store.AddRuleSet(group, Dyn("bbb"), Dyn("<HasAttr Noun> ==> <1>;\r\n<broken\r\n"), 14), 0);
    ASSERT_EQ(store.AddRuleSet(group, Dyn("ccc"), Dyn("<HasAttr Noun> ==> <1>;\r\n"), 14), 0);
    ASSERT_EQ(store.AddRuleSet(group, Dyn("x~PWRlTmpl#1"), Dyn("<broken\r\n"), 14), 0);
    RunCompileAllAtOnce();
    BoxRecorder boxes;
    e.CompileAll();
    EXPECT_EQ(store.CompileState(Dyn("aaa")), 101);
    EXPECT_EQ(store.CompileState(Dyn("ccc")), 100); // after the error
    EXPECT_EQ(store.CompileState(Dyn("x~PWRlTmpl#1")), 100);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("Error on line 1.\n", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_EQ(Text(e.GetRuleSetName()), "bbb");
    EXPECT_EQ(Text(e.GetGroup()), "User Keyed Rules");
    EXPECT_EQ(e.RuleText().GetSelection().max, int32_t(std::string("<HasAttr Noun> ==> <1>;\r\n<broken").size()));
    // Mended, Compile All goes on through the rest.
    e.RuleText().SetText("<HasAttr Noun> ==> <1>;\r\n");
    e.RuleText().Modify();
    ASSERT_TRUE(e.SaveRuleSet());
    ASSERT_EQ(store.DeleteRuleSet(Dyn("x~PWRlTmpl#1")), 0);
    e.CompileAll();
    EXPECT_EQ(store.CompileState(Dyn("bbb")), 101);
    EXPECT_EQ(store.CompileState(Dyn("ccc")), 101);
    // Everything compiled: the progress line says so and nothing is compiled.
    SetRuleDialogRunner([](sv::ModalDialog& d) -> int16_t {
        auto& all = dynamic_cast<CCompileAllDlg&>(d);
        all.RunWork();
        EXPECT_EQ(Text(all.GetProgressText()), "Compiling all rulesets is complete.");
        return all.GetResult();
    });
    e.CompileAll();
}

TEST_F(RuleEditorWindow, CompileAllWithOptimizeLatchedRecompilesEverythingButTemplates) {
    SetRuleToolModesForTest(1, 0);
    CRuleEditor& e = Open();
    CXlatorHandle store = Handle();
    const CStringDyn templates("Phrase Wizard Templates");
    ASSERT_EQ(store.AddRuleGroup(templates), 0);
    ASSERT_EQ(store.AddRuleSet(templates, Dyn("skipped"), Dyn("<HasAttr Noun> ==> <1>;\r\n"), 14), 0);
    ASSERT_EQ(store.CompileState(Dyn("main")), 101);
    // A click on the latch button latches it and turns optimising on.
    CLatchBitmapButton& optimize = e.OptimizeButton();
    const sv::Point middle{optimize.GetSizePixel().width / 2, optimize.GetSizePixel().height / 2};
    optimize.InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent(middle));
    optimize.InjectMouse(sv::Window::MouseKind::kUp, sv::MouseEvent(middle));
    ASSERT_TRUE(optimize.IsLatched());
    EXPECT_TRUE(e.IsOptimize());
    RunCompileAllAtOnce();
    e.CompileAll();
    for (const char* name : {"main", "nounphrases", "words"})
        EXPECT_EQ(store.CompileState(Dyn(name)), 102) << name;
    EXPECT_EQ(store.CompileState(Dyn("skipped")), 100);
    CXlatorHandle translator = Handle();
    EXPECT_EQ(Translate(translator, "Red cars are fast."), "Coches rojos son r\xE1pidos.");
}

TEST_F(RuleEditorWindow, TheFrameOpensOneEditorAtATime) {
    int asked = 0;
    auto chooser = [&](sv::Window*, CXlatorHandle& h) {
        ++asked;
        h = Handle();
        return true;
    };
    BoxRecorder boxes;
    OpenRuleEditorWindow(Frame(), chooser);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(CRuleEditor::IsOpen());
    for (int i = 0; i < COpenWinList::Count(); ++i)
        if (auto* editor = dynamic_cast<CRuleEditor*>(COpenWinList::At(i)))
            m_editor = editor;
    ASSERT_NE(Editor(), nullptr);
    OpenRuleEditorWindow(Frame(), chooser);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The rule editor is already open.\nYou must close it before you can open another.");
    // A chooser that is cancelled opens nothing.
    delete Editor();
    OpenRuleEditorWindow(Frame(), [](sv::Window*, CXlatorHandle&) { return false; });
    EXPECT_FALSE(CRuleEditor::IsOpen());
}

} // namespace

namespace {

using namespace ruletest;
using uitest::BoxRecorder;

class RuleSetDialogs : public RuleEditorTest {
protected:
    // A rule set of "User Keyed Rules" with keys, stored through a handle.
    static void Store(CXlatorHandle& store, const char* name, std::initializer_list<const char*> keys, int32_t stage) {
        const CStringDyn group("User Keyed Rules");
        if (!store.HasRuleGroup(group)) {
            ASSERT_EQ(store.AddRuleGroup(group), 0);
        }
        ASSERT_EQ(store.AddRuleSet(group, Dyn(name), Dyn("<HasAttr Noun> ==> <1>;\r\n"), 14), 0);
        for (const char* key : keys)
            ASSERT_EQ(store.AddRuleSetKey(Dyn(name), Dyn(key), stage), 0);
    }
};

TEST_F(RuleSetDialogs, TheKeysViewListsUserKeysAndHidesWizardRuleSets) {
    CXlatorHandle store = Handle();
    Store(store, "colours", {"red", "blue"}, 2);
    Store(store, "x~PWRule#1", {"red"}, 2);
    CRuleEditor& e = Open();
    SetRuleDialogRunner([](sv::ModalDialog& d) -> int16_t {
        auto& open = dynamic_cast<COpenRuleSetDlg&>(d);
        // Outside DEVELOP mode the only group is the users'.
        EXPECT_EQ(open.GroupOrKeyList().GetEntryCount(), 1);
        EXPECT_EQ(open.GroupOrKeyList().GetEntry(0), "User Keyed Rules");
        open.GroupOrKeyList().SelectEntryPos(0);
        open.FillRuleSets();
        EXPECT_NE(open.RuleSetList().GetEntryPos("x~PWRule#1"), sv::kListNotFound);
        open.KeysRadio().Check(true);
        open.GroupRadio().Check(false);
        open.FillGroupsOrKeys();
        EXPECT_FALSE(open.OkButton().IsEnabled());
        const uint16_t red = open.GroupOrKeyList().GetEntryPos("red");
        EXPECT_NE(red, sv::kListNotFound);
        EXPECT_NE(open.GroupOrKeyList().GetEntryPos("blue"), sv::kListNotFound);
        EXPECT_EQ(open.GroupOrKeyList().GetEntryCount(), 2); // each key once
        open.GroupOrKeyList().SelectEntryPos(red);
        open.FillRuleSets();
        EXPECT_EQ(open.RuleSetList().GetEntryCount(), 1); // not the wizard's
        open.RuleSetList().SelectEntryPos(0);
        open.RuleSetSelected();
        EXPECT_TRUE(open.OkButton().IsEnabled());
        EXPECT_EQ(open.Preview().GetText(), "<HasAttr Noun> ==> <1>;\r\n");
        // A new choice of key disables OK again.
        open.FillRuleSets();
        EXPECT_FALSE(open.OkButton().IsEnabled());
        open.RuleSetList().SelectEntryPos(0);
        open.RuleSetSelected();
        open.Accept();
        return open.GetResult();
    });
    e.EditRuleSet();
    EXPECT_EQ(Text(e.GetRuleSetName()), "colours");
    EXPECT_EQ(e.KeysField().GetText(), "blue, red");
    EXPECT_EQ(e.StageList().GetSelectEntryPos(), 1); // Analysis
    EXPECT_EQ(Text(e.GetGroup()), "User Keyed Rules");
}

} // namespace
