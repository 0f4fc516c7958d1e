/*
 * Checks a single rules file: groups with their rule sets, compiled code, and key lists of
 * numbered names. Many tests start from the small file that Populated writes, change it through
 * CRulesFile and read it back, taking the pending error after an answer because an empty text or
 * -1 alone does not say why. Later tests add failing allocations, a second process that holds a
 * lock, and files or folders without write rights. Contents gives a snapshot of the file as text
 * and FolderBytes one of the bytes on disk, to compare before and after.
 */
#include "storage/RulesFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

#include "core/AllocFault.h"
#include "platform/kit/Kit.h"
#include "storage/CompileRule.h"
#include "storage/TableError.h"
#include "storage/tests/RulesFixture.h"

namespace {

// Open makes a file object whether or not the file exists. Populated adds groups and rule sets out
// of name order, C before A and a2 before a1, so that a sorted listing shows the order to be the
// file's own and not that of the calls.
class RulesFileTest : public RulesFolderTest {
protected:
    std::unique_ptr<CRulesFile> Open(const char* base = "ESGEN") {
        return std::make_unique<CRulesFile>(base, 1000, 1001);
    }
    // A file with groups A and C, rule sets a1, a2 (group A) and c1 (group C).
    std::unique_ptr<CRulesFile> Populated() {
        auto file = Open();
        EXPECT_EQ(file->AddRuleGroup("C", "group c"), 0);
        EXPECT_EQ(file->AddRuleGroup("A", "group a"), 0);
        EXPECT_EQ(file->AddRuleSet("A", "a2", "source a2", 2), 0);
        EXPECT_EQ(file->AddRuleSet("C", "c1", "source c1", 3), 0);
        EXPECT_EQ(file->AddRuleSet("A", "a1", "source a1", 1), 0);
        return file;
    }
};

// Three stages on one path: an object without a file answers reads, its first group creates the
// file, and a second object finds what the first one stored.
TEST_F(RulesFileTest, MissingFileIsCreatedByTheFirstGroup) {
    auto file = Open();
    EXPECT_FALSE(file->IsOpen());
    EXPECT_EQ(file->GetError(), 0);
    EXPECT_TRUE(file->IsModifiable());
    // Reads find nothing; enumerations end without an error.
    EXPECT_EQ(file->FirstRuleGroup(), "");
    // TakeError separates the kinds of miss: an enumeration that finds nothing and HasRuleSet
    // leave no error, while asking for the source of a missing rule set leaves TBL_RECNOTFOUND.
    EXPECT_EQ(file->TakeError(), 0);
    EXPECT_EQ(file->FirstKeyList(), "");
    EXPECT_EQ(file->TakeError(), 0);
    EXPECT_FALSE(file->HasRuleSet("r"));
    EXPECT_EQ(file->TakeError(), 0);
    EXPECT_EQ(file->RuleSetSource("r"), "");
    EXPECT_EQ(file->TakeError(), TBL_RECNOTFOUND);
    EXPECT_EQ(file->CodeState("r"), RuleCodeNone);
    // The reads above must not have created the file.
    EXPECT_FALSE(std::filesystem::exists(InBase("ESGEN.RUL")));

    EXPECT_EQ(file->AddRuleGroup("G", "text"), 0);
    EXPECT_TRUE(file->IsOpen());
    EXPECT_TRUE(std::filesystem::exists(InBase("ESGEN.RUL")));
    EXPECT_EQ(file->AddRuleSet("G", "r", "src", 4), 0);
    // Closes the file, so that the reads below are answered by an object that has to load it from
    // disk.
    file.reset();

    file = Open();
    ASSERT_TRUE(file->IsOpen());
    EXPECT_EQ(file->GetError(), 0);
    // The count belongs to the object, not to the file: changes made before this opening are not
    // in it.
    EXPECT_EQ(file->ChangeCount(), 0);
    EXPECT_EQ(file->RuleGroupText("G"), "text");
    EXPECT_EQ(file->RuleSetSource("r"), "src");
    EXPECT_TRUE(file->IsModifiable());
}

// The text of group G tells which copy was opened. With both present the base folder wins; the
// shared copy is used when the base folder has none.
TEST_F(RulesFileTest, FileIsFoundInTheBaseFolderBeforeTheSharedFolder) {
    struct Case {
        bool inBase;
        bool inShared;
        const char* expectedText;
    } cases[] = {{false, true, "shared"}, {true, true, "base"}, {true, false, "base"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedText);
        std::filesystem::remove_all(base_);
        std::filesystem::remove_all(shared_);
        std::filesystem::create_directories(base_);
        std::filesystem::create_directories(shared_);
        if (c.inBase) MakeFile(InBase("FIGEN"), "G", "base");
        if (c.inShared) MakeFile(InShared("FIGEN"), "G", "shared");
        auto file = Open("FIGEN");
        ASSERT_TRUE(file->IsOpen());
        EXPECT_EQ(file->RuleGroupText("G"), c.expectedText);
        // Changes go to the file that was found.
        EXPECT_EQ(file->AddRuleSet("G", "r", "x", 1), 0);
        EXPECT_EQ(file->RuleSetSource("r"), "x");
    }
}

// Only the exact text "0" makes a file unmodifiable. "00", " 0" and an empty text do not, so the
// value is compared as text and not as a number.
TEST_F(RulesFileTest, VersionAndModifiableResources) {
    struct Case {
        const char* modifiable;
        bool expected;
    } cases[] = {{"0", false}, {"1", true}, {"00", true}, {"", true}, {" 0", true}};
    MakeFile(InBase("ESGEN"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("modifiable \"") + c.modifiable + "\"");
        // Written while no CRulesFile has the file open: the one of the round before ended with
        // its loop body.
        SetResource(InBase("ESGEN"), RulesModifiableResource, "modifiable", c.modifiable);
        auto file = Open();
        ASSERT_TRUE(file->IsOpen());
        EXPECT_EQ(file->IsModifiable(), c.expected);
    }

    // Comes last because the file is refused from here on.
    SetResource(InBase("ESGEN"), RulesVersionResource, "version", "Another Version");
    auto file = Open();
    EXPECT_FALSE(file->IsOpen());
    // The refusal is kept as the object's error. That sets it apart from a missing file, where
    // IsOpen is false as well but GetError is 0 and the first group creates the file.
    EXPECT_EQ(file->GetError(), TBL_BAD_VERSION);
    // A refused file is not created again over the old one.
    EXPECT_NE(file->AddRuleGroup("H", "t"), 0);
}

TEST_F(RulesFileTest, GroupsAreListedInByteOrderAndDeletedWithTheirRuleSets) {
    auto file = Populated();
    EXPECT_EQ(file->FirstRuleGroup(), "A");
    // The argument need not be an existing group: the answer is the next name after it in byte
    // order, so the missing B leads to C and an empty name to the first group. NextRuleSet is
    // stricter and answers an empty text for a name it does not know.
    struct Step {
        const char* after;
        const char* next;
    } steps[] = {{"A", "C"}, {"B", "C"}, {"", "A"}, {"C", ""}, {"Z", ""}};
    for (const Step& s : steps) {
        EXPECT_EQ(file->NextRuleGroup(s.after), s.next) << s.after;
        EXPECT_EQ(file->TakeError(), 0) << s.after;
    }
    EXPECT_TRUE(file->HasRuleGroup("A"));
    // Names that differ in case are different names.
    EXPECT_FALSE(file->HasRuleGroup("a"));
    EXPECT_EQ(file->TakeError(), 0);
    EXPECT_EQ(file->RuleGroupText("B"), "");
    EXPECT_EQ(file->TakeError(), TBL_RECNOTFOUND);
    // Adding a group of the same name replaces its text.
    EXPECT_EQ(file->AddRuleGroup("A", "new text"), 0);
    EXPECT_EQ(file->RuleGroupText("A"), "new text");

    // L mixes rule sets of A and C, while M holds one of A alone. Deleting A must take a1 out of L
    // and leave c1 there, and M must vanish once it is empty.
    EXPECT_EQ(file->AddKeyListItem("a1", "L", 1), 0);
    EXPECT_EQ(file->AddKeyListItem("c1", "L", 2), 0);
    EXPECT_EQ(file->AddKeyListItem("a2", "M", 1), 0);
    EXPECT_EQ(file->CompileRuleSet("a1", 0), 0);
    EXPECT_EQ(file->DeleteRuleGroup("A"), 0);
    EXPECT_FALSE(file->HasRuleGroup("A"));
    for (const char* name : {"a1", "a2"}) {
        EXPECT_FALSE(file->HasRuleSet(name)) << name;
        // a1 was compiled above, so this shows that the code goes with its rule set.
        EXPECT_EQ(file->CodeState(name), RuleCodeNone) << name;
    }
    EXPECT_TRUE(file->HasRuleSet("c1"));
    EXPECT_EQ(file->FirstKeyList(), "L");
    EXPECT_EQ(file->NextKeyList("L"), "");
    EXPECT_EQ(file->KeyList("L").Count(), 1u);
    EXPECT_EQ(file->DeleteRuleGroup("A"), TBL_RECNOTFOUND);
}

TEST_F(RulesFileTest, RuleSetsAreListedPerGroupAndChanged) {
    auto file = Populated();
    EXPECT_EQ(file->FirstRuleSet("A"), "a1");
    EXPECT_EQ(file->NextRuleSet("A", "a1"), "a2");
    EXPECT_EQ(file->NextRuleSet("A", "a2"), "");
    EXPECT_EQ(file->TakeError(), 0);
    EXPECT_EQ(file->FirstRuleSet("C"), "c1");
    EXPECT_EQ(file->FirstRuleSet("X"), "");
    // Only a rule set that exists has a next one.
    EXPECT_EQ(file->NextRuleSet("A", "a0"), "");
    EXPECT_EQ(file->TakeError(), 0);

    EXPECT_EQ(file->RuleSetGroup("a2"), "A");
    EXPECT_EQ(file->RuleSetKind("a2"), 2);
    // -1 comes with an error here; the error is what tells a missing rule set from one that has a
    // kind.
    EXPECT_EQ(file->RuleSetKind("zz"), -1);
    EXPECT_EQ(file->TakeError(), TBL_RECNOTFOUND);
    EXPECT_EQ(file->AddRuleSet("A", "empty", "", 5), 0);
    EXPECT_EQ(file->RuleSetGroup("empty"), "A");
    EXPECT_EQ(file->RuleSetSource("empty"), "");
    // An empty source is a valid one. It reads the same as that of a missing rule set, and the
    // absence of an error tells them apart.
    EXPECT_EQ(file->TakeError(), 0);

    // Two rules are checked: a new source throws away the code compiled from the old one, and a
    // new kind by itself leaves the code alone. So "kind" ends with plain code, "update" and
    // "replace" with none. Changes aimed at the missing zz must leave a1 as it was.
    struct Change {
        const char* what;
        std::function<int32_t(CRulesFile&)> change;
        int32_t answer;
        uint16_t codeState; // after the change of a compiled rule set
        const char* source;
        int32_t kind;
    } changes[] = {
        {"source", [](CRulesFile& f) { return f.SetRuleSetSource("a1", "changed"); }, 0,
         RuleCodeNone, "changed", 1},
        {"kind", [](CRulesFile& f) { return f.SetRuleSetKind("a1", 9); }, 0, RuleCodePlain,
         "source a1", 9},
        {"update", [](CRulesFile& f) { return f.UpdateRuleSet("C", "a1", "updated", 8); }, 0,
         RuleCodeNone, "updated", 8},
        {"replace", [](CRulesFile& f) { return f.AddRuleSet("A", "a1", "again", 6); }, 0,
         RuleCodeNone, "again", 6},
        {"missing source", [](CRulesFile& f) { return f.SetRuleSetSource("zz", "x"); },
         TBL_RECNOTFOUND, RuleCodePlain, "source a1", 1},
        {"missing kind", [](CRulesFile& f) { return f.SetRuleSetKind("zz", 1); }, TBL_RECNOTFOUND,
         RuleCodePlain, "source a1", 1},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Brings a1 back to its first source and kind and gives it fresh code, whatever the case
        // before did to it. The count is taken after these two steps because they are changes
        // themselves.
        ASSERT_EQ(file->AddRuleSet("A", "a1", "source a1", 1), 0);
        ASSERT_EQ(file->CompileRuleSet("a1", 0), 0);
        int32_t count = file->ChangeCount();
        EXPECT_EQ(c.change(*file), c.answer);
        EXPECT_EQ(file->TakeError(), c.answer);
        EXPECT_EQ(file->CodeState("a1"), c.codeState);
        EXPECT_EQ(file->RuleSetSource("a1"), c.source);
        EXPECT_EQ(file->RuleSetKind("a1"), c.kind);
        // The group argument of an update changes nothing.
        EXPECT_EQ(file->RuleSetGroup("a1"), "A");
        if (c.answer == 0)
            EXPECT_GT(file->ChangeCount(), count);
        else
            EXPECT_EQ(file->ChangeCount(), count);
        file->UnlockRuleSet("a1");
    }

    EXPECT_EQ(file->DeleteRuleSet("a2"), 0);
    EXPECT_FALSE(file->HasRuleSet("a2"));
    // A name that was just there is not found again.
    EXPECT_EQ(file->SetRuleSetSource("a2", "x"), TBL_RECNOTFOUND);
    EXPECT_EQ(file->RuleSetKind("a2"), -1);
    EXPECT_EQ(file->TakeError(), TBL_RECNOTFOUND);
    EXPECT_EQ(file->DeleteRuleSet("a2"), TBL_RECNOTFOUND);
}

// Compiling answers in three ways: 0 with the code stored, -1 for a source the compiler rejects,
// and an error code for a rule set that is missing. A rejection is told through CompileMessage and
// CompileErrorPosition and is no error of the store, so TakeError stays 0.
TEST_F(RulesFileTest, CompilingStoresCodeOrKeepsTheMessage) {
    auto file = Populated();
    EXPECT_FALSE(file->AllCompiled());
    EXPECT_EQ(file->CodeState("a1"), RuleCodeNone);
    EXPECT_EQ(file->TakeError(), 0);

    EXPECT_EQ(file->CompileRuleSet("a1", 1), 0);
    EXPECT_EQ(file->CodeState("a1"), RuleCodeDebug);
    EXPECT_EQ(Text(file->CompileMessage()), "");
    CBlockDyn code = file->RuleSetCode("a1");
    EXPECT_EQ(std::string(code.Data(), code.Length()), StandInCode("source a1", 1, 1));
    EXPECT_EQ(file->CompileRuleSet("a2", 0), 0);
    EXPECT_EQ(file->CodeState("a2"), RuleCodePlain);

    // A rejected source: -1, the message and position, the old code stays.
    EXPECT_EQ(file->CompileSource("a1", "bad ! here", 0), -1);
    EXPECT_EQ(file->TakeError(), 0);
    EXPECT_EQ(Text(file->CompileMessage()), "Unexpected '!'");
    // The '!' in "bad ! here" is the fifth character, position 4 counted from 0.
    EXPECT_EQ(file->CompileErrorPosition(), 4);
    // The code compiled from "source a1" survives the failed attempt, with its debug state.
    EXPECT_EQ(file->CodeState("a1"), RuleCodeDebug);
    EXPECT_EQ(file->SetRuleSetSource("c1", "oops!"), 0);
    EXPECT_EQ(file->CompileRuleSet("c1", 0), -1);
    EXPECT_EQ(file->CodeState("c1"), RuleCodeNone);

    // The kind and group of a compiled source are those of the rule set
    // named, whatever rule set was read before.
    EXPECT_EQ(file->RuleSetSource("c1"), "oops!");
    // Makes c1, of kind 3, the rule set last worked on, so that compiling a2 with a record left
    // over from c1 would show in lastKind.
    EXPECT_EQ(file->LockRuleSet("c1"), 0);
    EXPECT_EQ(file->CompileSource("a2", "edited", 1), 0);
    EXPECT_EQ(lastKind, 2);
    code = file->RuleSetCode("a2");
    EXPECT_EQ(std::string(code.Data(), code.Length()), StandInCode("edited", 2, 1));
    EXPECT_EQ(file->UnlockRuleSet("c1"), 0);
    // The compiled source is not stored as the rule set's source.
    EXPECT_EQ(file->RuleSetSource("a2"), "source a2");

    EXPECT_EQ(file->CompileSource("zz", "x", 0), TBL_RECNOTFOUND);
    EXPECT_EQ(file->TakeError(), TBL_RECNOTFOUND);
    EXPECT_EQ(file->CompileRuleSet("zz", 0), TBL_RECNOTFOUND);
    EXPECT_EQ(file->TakeError(), TBL_RECNOTFOUND);

    EXPECT_EQ(file->SetRuleSetSource("c1", "fine"), 0);
    EXPECT_EQ(file->CompileRuleSet("c1", 0), 0);
    // Debug code counts as compiled too: a1 has had it since the start of the test and a2 since
    // CompileSource ran with 1.
    EXPECT_TRUE(file->AllCompiled());
    EXPECT_EQ(file->DeleteCode("c1"), 0);
    // The second deletion finds no code. The rule set itself stays, as the later attempt to
    // compile c1 shows by answering -1 and not TBL_RECNOTFOUND.
    EXPECT_EQ(file->DeleteCode("c1"), TBL_RECNOTFOUND);
    EXPECT_EQ(file->RuleSetCode("c1").Length(), 0);
    EXPECT_FALSE(file->AllCompiled());

    // Without a compiler nothing is stored.
    SetCompileRuleHook(nullptr);
    EXPECT_EQ(file->CompileRuleSet("c1", 0), -1);
    EXPECT_EQ(Text(file->CompileMessage()), "Compile failed!");
    EXPECT_EQ(file->CodeState("c1"), RuleCodeNone);
}

// Lists come in name order, items in the order they were added. A rule set may stand in a list
// twice, as a1 does in L2 with the numbers 1 and 3, and a number may be negative.
TEST_F(RulesFileTest, KeyListsHoldNumberedItems) {
    auto file = Populated();
    EXPECT_EQ(file->FirstKeyList(), "");
    EXPECT_EQ(file->TakeError(), 0);
    EXPECT_EQ(file->AddKeyListItem("a1", "L2", 1), 0);
    EXPECT_EQ(file->AddKeyListItem("c1", "L2", 2), 0);
    EXPECT_EQ(file->AddKeyListItem("a1", "L2", 3), 0);
    EXPECT_EQ(file->AddKeyListItem("c1", "L1", -4), 0);
    EXPECT_EQ(file->FirstKeyList(), "L1");
    EXPECT_EQ(file->NextKeyList("L1"), "L2");
    EXPECT_EQ(file->NextKeyList("L2"), "");

    CNumberedStringArray items = file->KeyList("L2");
    ASSERT_EQ(items.Count(), 3u);
    EXPECT_EQ(items.At(2).text, "a1");
    EXPECT_EQ(items.At(2).number, 3);
    EXPECT_EQ(file->KeyList("none").Count(), 0u);
    EXPECT_EQ(file->TakeError(), TBL_RECNOTFOUND);

    EXPECT_EQ(file->FirstKeyListItem("L2"), "a1");
    // The search stops at the first a1, at index 0, and answers the item after it.
    EXPECT_EQ(file->NextKeyListItem("L2", "a1"), "c1");
    EXPECT_EQ(file->NextKeyListItem("L1", "c1"), "");
    EXPECT_EQ(file->TakeError(), 0);
    EXPECT_EQ(file->NextKeyListItem("L2", "zz"), "");
    EXPECT_EQ(file->TakeError(), 0);
    EXPECT_EQ(file->KeyListItemNumber("c1", "L1"), -4);
    // The first of the two a1 items gives the number; the 3 on the later one is not seen.
    EXPECT_EQ(file->KeyListItemNumber("a1", "L2"), 1);
    EXPECT_EQ(file->KeyListItemNumber("zz", "L2"), -1);

    // A search by group finds a list as soon as one of its rule sets belongs to the group: L2
    // holds a1 of A and c1 of C and answers for both. The name to go on from need not be a list,
    // as "L" shows by leading to L1, and a2 stands in no list at all.
    struct Search {
        const char* what;
        std::function<CStringDyn(CRulesFile&)> ask;
        const char* answer;
    } searches[] = {
        {"first of group A", [](CRulesFile& f) { return f.FirstKeyListOfGroup("A"); }, "L2"},
        {"first of group C", [](CRulesFile& f) { return f.FirstKeyListOfGroup("C"); }, "L1"},
        {"next of group C", [](CRulesFile& f) { return f.NextKeyListOfGroup("C", "L1"); }, "L2"},
        {"next of group A", [](CRulesFile& f) { return f.NextKeyListOfGroup("A", "L2"); }, ""},
        {"first with c1", [](CRulesFile& f) { return f.FirstKeyListWith("c1"); }, "L1"},
        {"next with c1", [](CRulesFile& f) { return f.NextKeyListWith("c1", "L1"); }, "L2"},
        {"next with c1 from L", [](CRulesFile& f) { return f.NextKeyListWith("c1", "L"); }, "L1"},
        {"first with a2", [](CRulesFile& f) { return f.FirstKeyListWith("a2"); }, ""},
    };
    for (const Search& s : searches) {
        EXPECT_EQ(s.ask(*file), s.answer) << s.what;
        EXPECT_EQ(file->TakeError(), 0) << s.what;
    }

    // Removing an item takes every copy of it; an emptied list goes.
    EXPECT_EQ(file->RemoveKeyListItem("a1", "L2"), 0);
    // Both copies of a1 went, 3 - 2 = 1, and c1 keeps the list alive until it is removed too.
    EXPECT_EQ(file->KeyList("L2").Count(), 1u);
    EXPECT_EQ(file->RemoveKeyListItem("c1", "L2"), 0);
    EXPECT_EQ(file->KeyList("L2").Count(), 0u);
    EXPECT_EQ(file->NextKeyList("L1"), "");
    EXPECT_EQ(file->RemoveKeyListItem("c1", "L2"), TBL_RECNOTFOUND);

    EXPECT_EQ(file->AddKeyListItem("c1", "L3", 0), 0);
    EXPECT_EQ(file->AddKeyListItem("a1", "L3", 0), 0);
    int32_t count = file->ChangeCount();
    // L1 holds c1 alone and disappears; L3 keeps a1 and so becomes the first list.
    EXPECT_EQ(file->RemoveFromAllKeyLists("c1"), 0);
    EXPECT_GT(file->ChangeCount(), count);
    EXPECT_EQ(file->FirstKeyList(), "L3");
    EXPECT_EQ(file->FirstKeyListWith("c1"), "");

    CStringDyn fresh = file->NewKeyListName();
    // With position 0, rfind can match at the start alone, which makes this a test for the prefix.
    // Its five characters are skipped below to compare the numbers.
    ASSERT_TRUE(Text(fresh).rfind("_key#", 0) == 0);
    EXPECT_EQ(file->AddKeyListItem("a1", fresh, 0), 0);
    // Asked once the first name is in use; the new number must be greater and not merely
    // different.
    CStringDyn next = file->NewKeyListName();
    EXPECT_FALSE(next == fresh);
    EXPECT_GT(std::stoul(Text(next).substr(5)), std::stoul(Text(fresh).substr(5)));
}

// Everything a rules file holds, as text: its groups with their rule sets
// (kind, source, code state and code) and its key lists. Every answer is
// looked at with its error.
std::string Contents(CRulesFile& f) {
    // Takes the pending error after an answer and expects none, so that a failed read cannot pass
    // for an empty text.
    auto text = [&f](const CStringDyn& s) {
        EXPECT_EQ(f.TakeError(), 0) << std::string(s.Data(), s.Length());
        return std::string(s.Data(), s.Length());
    };
    auto number = [&f](int32_t n) {
        EXPECT_EQ(f.TakeError(), 0) << n;
        return std::to_string(n);
    };
    std::string out;
    // An empty name ends the loop. Because it goes through text as well, an enumeration cut short
    // by an error is noticed.
    for (CStringDyn g = f.FirstRuleGroup(); !text(g).empty(); g = f.NextRuleGroup(g)) {
        out += "group " + text(g) + ": " + text(f.RuleGroupText(g)) + "\n";
        for (CStringDyn s = f.FirstRuleSet(g); !text(s).empty(); s = f.NextRuleSet(g, s)) {
            const uint16_t state = f.CodeState(s);
            out += "  set " + text(s) + " kind " + number(f.RuleSetKind(s)) + ": " +
                   text(f.RuleSetSource(s)) + " / code " + number(state) + " ";
            CBlockDyn code = f.RuleSetCode(s);
            // Asking for code that is not there leaves TBL_RECNOTFOUND. It has to be taken here,
            // or the next call of text would report it.
            EXPECT_EQ(f.TakeError(), state == RuleCodeNone ? TBL_RECNOTFOUND : 0);
            out += std::string(static_cast<const char*>(code.Data()), code.Length()) + "\n";
        }
    }
    for (CStringDyn l = f.FirstKeyList(); !text(l).empty(); l = f.NextKeyList(l)) {
        out += "list " + text(l) + ":";
        CNumberedStringArray items = f.KeyList(l);
        EXPECT_EQ(f.TakeError(), 0);
        for (uint32_t i = 0; i < items.Count(); ++i)
            out += " " + std::string(items.At(i).text.Data(), items.At(i).text.Length()) + "=" +
                   std::to_string(items.At(i).number);
        out += "\n";
    }
    return out;
}

// Every write of a rules file meets a failing allocation at each of its
// allocations in turn, first with only that allocation failing, then with
// every one from there on failing too: each time it answers a status and the
// file holds what it held before; the run that meets no failure makes the
// change. Texts grow from step to step, so that the record buffers must grow
// too.
TEST_F(RulesFileTest, WritesThatRunOutOfMemoryAnswerAStatusAndChangeNothing) {
    // The result is one character longer than n. The item name made with 30 therefore has 31,
    // within the 40 a key can hold; it names no rule set, which a key list accepts.
    auto sized = [](const char* head, size_t n) { return CStringDyn((head + std::string(n, 'x')).c_str()); };
    // Shared by the whole sequence: the steps build on each other, from the first group to the
    // deletion of group C, so their order is part of the test.
    std::unique_ptr<CRulesFile> file;
    using Step = std::function<int32_t(CRulesFile&)>;
    struct Case {
        const char* what;
        Step step;
    } cases[] = {
        {"first group, which creates the file",
         [&](CRulesFile& f) { return f.AddRuleGroup("A", sized("a", 10)); }},
        {"second group", [&](CRulesFile& f) { return f.AddRuleGroup("C", sized("c", 100)); }},
        {"rule set", [&](CRulesFile& f) { return f.AddRuleSet("A", "a1", sized("s", 200), 1); }},
        {"second rule set", [&](CRulesFile& f) { return f.AddRuleSet("C", "c1", sized("t", 300), 2); }},
        {"compiling", [&](CRulesFile& f) { return f.CompileRuleSet("a1", 1); }},
        {"compiling a source", [&](CRulesFile& f) { return f.CompileSource("c1", sized("u", 900), 0); }},
        {"new source", [&](CRulesFile& f) { return f.SetRuleSetSource("a1", sized("v", 1000)); }},
        {"kind", [&](CRulesFile& f) { return f.SetRuleSetKind("c1", 7); }},
        {"key list", [&](CRulesFile& f) { return int32_t{f.AddKeyListItem("a1", "L", 1)}; }},
        {"key list item", [&](CRulesFile& f) { return int32_t{f.AddKeyListItem("c1", "L", 2)}; }},
        {"third key list item",
         [&](CRulesFile& f) { return int32_t{f.AddKeyListItem(sized("i", 30), "L", 3)}; }},
        {"item removed", [&](CRulesFile& f) { return int32_t{f.RemoveKeyListItem("c1", "L")}; }},
        {"rule set deleted", [&](CRulesFile& f) { return int32_t{f.DeleteRuleSet("a1")}; }},
        {"group deleted", [&](CRulesFile& f) { return f.DeleteRuleGroup("C"); }},
    };
    for (const bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "every allocation from n on fails" : "allocation n fails");
        // The file is closed before its folder is removed, and the second round starts without a
        // file again.
        file.reset();
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_);
        long failures = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Opened for the first step and then kept, so a write that ran out of memory is
            // followed by others on the same object, which must still be usable.
            if (!file) file = Open();
            const std::string before = Contents(*file);
            failures += qzfault::StepThroughAllocations(
                [&](long n) {
                    SCOPED_TRACE("failing allocation " + std::to_string(n));
                    int32_t status = c.step(*file);
                    // Takes the error the failure left, since Contents expects none to be pending.
                    file->TakeError();
                    // The contents are looked at with memory to spare.
                    const bool failed = qzfault::AllocationFailed();
                    // The outcome is saved first and the fault cleared second, because Contents
                    // allocates and would fail with the fault still set.
                    qzfault::ClearAllocationFault();
                    const std::string now = Contents(*file);
                    if (failed) {
                        // -1 is the answer for a rejected source, so running out of memory must
                        // not look like one.
                        EXPECT_TRUE(status != 0 && status != -1) << status;
                        EXPECT_EQ(now, before);
                    } else {
                        EXPECT_EQ(status, 0);
                        EXPECT_NE(now, before);
                    }
                    // Tells the stepper whether this run met a failure; the run that met none has
                    // made the change and is the last one for the step.
                    return failed;
                },
                persistent);
        }
        EXPECT_GT(failures, 0); // the writes met failures at all
        // A file object that cannot be made for want of memory answers a
        // status; one made afterwards finds everything written.
        const std::string written = Contents(*file);
        file.reset();
        qzfault::StepThroughAllocations(
            [&](long n) {
                SCOPED_TRACE("opening, failing allocation " + std::to_string(n));
                CRulesFile opened("ESGEN", 1000, 1001);
                const bool failed = qzfault::AllocationFailed();
                qzfault::ClearAllocationFault();
                // Either sign will do, an error kept or a file that is not open. A failed run must
                // not give an object that looks open and has no error.
                if (failed)
                    EXPECT_TRUE(opened.HasError() || !opened.IsOpen());
                else
                    EXPECT_EQ(Contents(opened), written);
                return failed;
            },
            persistent);
    }
}

TEST_F(RulesFileTest, NamesLongerThanAKeyAreRefused) {
    auto file = Populated();
    // 40 characters is the longest name a key takes. One of 41 must be refused outright and not
    // cut, since the cut name would reach the rule set of the first 40.
    const std::string forty(40, 'n');
    const std::string longer = forty + "x";
    // decltype does not run the call, so nothing is added here. The check looks at the return type
    // alone, which must be at least sixteen bits wide to hold the code.
    static_assert(sizeof(decltype(file->AddRuleSet("", "", "", 0))) >= sizeof(int16_t),
                  "AddRuleSet answers the whole error code");
    EXPECT_EQ(file->AddRuleSet("A", forty.c_str(), "forty", 1), 0);
    struct Case {
        const char* what;
        std::function<int32_t(CRulesFile&)> write;
    } cases[] = {
        {"rule set", [&](CRulesFile& f) { return f.AddRuleSet("A", longer.c_str(), "y", 1); }},
        {"locked rule set",
         [&](CRulesFile& f) { return f.AddRuleSetLocked("A", longer.c_str(), "y", 1); }},
        {"group of a rule set",
         [&](CRulesFile& f) { return f.AddRuleSet(longer.c_str(), "r", "y", 1); }},
        {"group", [&](CRulesFile& f) { return f.AddRuleGroup(longer.c_str(), "t"); }},
        {"key list", [&](CRulesFile& f) { return f.AddKeyListItem("a1", longer.c_str(), 1); }},
        {"key-list item", [&](CRulesFile& f) { return f.AddKeyListItem(longer.c_str(), "L", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.write(*file), TBL_BAD_ADDKEY_PARAMETERS);
        EXPECT_EQ(file->TakeError(), TBL_BAD_ADDKEY_PARAMETERS);
    }
    // The longer name does not reach the rule set of its first 40 characters.
    EXPECT_FALSE(file->HasRuleSet(longer.c_str()));
    EXPECT_EQ(file->RuleSetSource(longer.c_str()), "");
    EXPECT_EQ(file->RuleSetSource(forty.c_str()), "forty");
    EXPECT_EQ(file->SetRuleSetSource(longer.c_str(), "z"), TBL_RECNOTFOUND);
    EXPECT_EQ(file->RuleSetSource(forty.c_str()), "forty");
    // Two of the refused writes were for key lists, and neither left a list behind, not even L,
    // whose own name is short enough.
    EXPECT_EQ(file->FirstKeyList(), "");
}

TEST_F(RulesFileTest, ErrorsAreKeptUntilTaken) {
    auto file = Open();
    EXPECT_EQ(file->SetError(42), 42);
    EXPECT_TRUE(file->HasError());
    EXPECT_EQ(file->GetError(), 42);
    EXPECT_EQ(file->TakeError(), 42);
    EXPECT_EQ(file->TakeError(), 0);
    EXPECT_FALSE(file->HasError());
    // Typed as CRuleStore because AddMember takes a reference to such a pointer. A single file
    // accepts no member and leaves the pointer with the caller, where CRuleStoreList would empty
    // it.
    std::unique_ptr<CRuleStore> other = Open("FIGEN");
    EXPECT_EQ(file->AddMember(other), -1);
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(file->SourceLanguage(), 1000);
    EXPECT_EQ(file->TargetLanguage(), 1001);
}

// Rule sets that one process edits are locked for the others.
TEST_F(RulesFileTest, EditLocksHoldAcrossProcesses) {
    auto file = Populated();
    ASSERT_EQ(file->CompileRuleSet("a1", 0), 0);
    ASSERT_EQ(file->LockRuleSet("a1"), 0);
    // Runs a step in a child process on a file object of its own and brings the answer back as the
    // exit status, which carries eight bits. 200 stands for a file that did not open and 201 for
    // -1, which would otherwise arrive as 255.
    auto other = [](const std::function<int32_t(CRulesFile&)>& step) {
        return InChild([&] {
            CRulesFile f("ESGEN", 1000, 1001);
            if (!f.IsOpen()) return 200;
            int32_t answer = step(f);
            return answer == -1 ? 201 : static_cast<int>(answer) & 0xFF;
        });
    };
    // The lock stops changes, not reads, and it covers a1 alone: the child may lock a2, a rule set
    // of the same group.
    struct Case {
        const char* what;
        std::function<int32_t(CRulesFile&)> step;
        int expected;
    } locked[] = {
        {"lock", [](CRulesFile& f) { return f.LockRuleSet("a1"); }, TBL_DATA_ALREADY_LOCKED},
        {"set source", [](CRulesFile& f) { return f.SetRuleSetSource("a1", "x"); },
         TBL_DATA_ALREADY_LOCKED},
        {"replace", [](CRulesFile& f) { return f.AddRuleSet("A", "a1", "x", 1); },
         TBL_DATA_ALREADY_LOCKED},
        {"read", [](CRulesFile& f) { return f.RuleSetSource("a1") == "source a1" ? 0 : 1; }, 0},
        {"other rule set", [](CRulesFile& f) { return f.LockRuleSet("a2"); }, 0},
    };
    for (const Case& c : locked) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(other(c.step), c.expected);
    }
    // A refused change leaves the rule set and its code as they were.
    EXPECT_EQ(file->RuleSetSource("a1"), "source a1");
    EXPECT_EQ(file->CodeState("a1"), RuleCodePlain);

    EXPECT_EQ(file->UnlockRuleSet("a1"), 0);
    EXPECT_EQ(other([](CRulesFile& f) { return f.SetRuleSetSource("a1", "theirs"); }), 0);
    file->LockRuleSet("a1");
    // The parent sees the other process's source and finds the code it had compiled gone: the rule
    // that a new source drops the code holds across processes.
    EXPECT_EQ(file->RuleSetSource("a1"), "theirs");
    EXPECT_EQ(file->CodeState("a1"), RuleCodeNone);
    EXPECT_EQ(file->UnlockRuleSet("a1"), 0);

    // A rule set added locked stays locked until it is unlocked.
    EXPECT_EQ(file->AddRuleSetLocked("A", "a3", "new", 1), 0);
    // The lock came with AddRuleSetLocked, without a call of LockRuleSet.
    EXPECT_EQ(other([](CRulesFile& f) { return f.LockRuleSet("a3"); }), TBL_DATA_ALREADY_LOCKED);
    EXPECT_EQ(file->UnlockRuleSet("a3"), 0);
    EXPECT_EQ(other([](CRulesFile& f) { return f.LockRuleSet("a3"); }), 0);
}

// While another process holds the file's lock, every operation gives up
// with 35 instead of working on a file that is being changed.
TEST_F(RulesFileTest, OperationsGiveWayToAnotherProcessesFileLock) {
    // The returned object is dropped at once, so it no longer has the file open when the process
    // forks; what is wanted is the file on disk.
    Populated();
    // Two pipes keep the processes in step: the child reports that it has the lock and then waits
    // for a byte before it lets go, so the test does not depend on timing.
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    pid_t pid = fork();
    if (pid == 0) {
        CRuleGroupRecord record;
        CStringDyn path(InBase("ESGEN").c_str());
        // Works on the table directly and not through CRulesFile, to hold the lock of the whole
        // file rather than that of one rule set.
        CTable table(path + ".RUL", path + ".RGD", path + ".RGI", &record, RulesFileResources());
        char c = table.Lock() ? 'L' : 'F';
        // The child ends with _exit, which runs no exit handlers and flushes none of the stream
        // buffers it copied from the parent. Its status tells where a pipe failed, 1 for writing
        // and 2 for reading.
        if (write(toParent[1], &c, 1) != 1) _exit(1);
        if (read(toChild[0], &c, 1) != 1) _exit(2);
        table.Unlock();
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has tried for the lock: 'L' when it holds it, 'F' when it could not
    // get it.
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'L');
    // Give up soon rather than after the usual wait.
    kit::SetBusyTimeout(50);
    {
        CRulesFile file("ESGEN", 1000, 1001);
        ASSERT_TRUE(file.IsOpen());
        struct Case {
            const char* what;
            std::function<int32_t(CRulesFile&)> step;
            int32_t answer;
        } cases[] = {
            {"add group", [](CRulesFile& f) { return f.AddRuleGroup("Z", "t"); },
             TBL_DATA_ALREADY_LOCKED},
            {"add rule set", [](CRulesFile& f) { return f.AddRuleSet("A", "z", "t", 1); },
             TBL_DATA_ALREADY_LOCKED},
            {"list groups", [](CRulesFile& f) { return f.FirstRuleGroup().IsEmpty() ? 0 : 1; }, 0},
            {"read source", [](CRulesFile& f) { return f.RuleSetSource("a1").IsEmpty() ? 0 : 1; },
             0},
            {"code state", [](CRulesFile& f) { return int32_t(f.CodeState("a1")); },
             RuleCodeUnknown},
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.what);
            // The two text reads answer as if the file were empty, 0 here, so it is TakeError that
            // tells a locked file from an empty one. CodeState answers unknown, since none would
            // claim that there is no code.
            EXPECT_EQ(k.step(file), k.answer);
            EXPECT_EQ(file.TakeError(), TBL_DATA_ALREADY_LOCKED);
        }
        c = 'U';
        ASSERT_EQ(write(toChild[1], &c, 1), 1);
        int status = 0;
        // Once the child has ended, the lock is surely gone. The write and the read after this use
        // the object that was refused before, which must work again.
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(file.AddRuleGroup("Z", "t"), 0);
        EXPECT_EQ(file.RuleSetSource("a1"), "source a1");
    }
    // Sets a longer wait again, so that later tests in this process do not give up after 50.
    kit::SetBusyTimeout(2000);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        close(fd);
}

} // namespace

namespace {

// Every file in a folder by name, with its size and a digest of its bytes
// (short enough to show when two listings differ).
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    // directory_iterator promises no order; in a map sorted by name, two listings can be compared
    // directly.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = std::to_string(bytes.str().size()) + ":" +
                                                  std::to_string(std::hash<std::string>()(bytes.str()));
    }
    return files;
}

} // namespace

// Translating only reads a rules file: nothing is written to it or made
// beside it (no journal, no log, no lock file). The first change opens it
// for writing.
TEST_F(RulesFileTest, ReadingWritesNothingAndAChangeOpensTheFileForWriting) {
    {
        auto file = Populated();
        ASSERT_EQ(file->CompileRuleSet("a1", 0), 0);
        ASSERT_EQ(file->AddKeyListItem("a1", "list", 1), 0);
    }
    const auto before = FolderBytes(base_);
    // With the file object closed, the rules file stands alone in the folder; the comparisons
    // below start from this state.
    ASSERT_EQ(before.size(), 1u);
    {
        auto file = Open();
        ASSERT_TRUE(file->IsOpen());
        EXPECT_EQ(file->FirstRuleGroup(), "A");
        EXPECT_EQ(file->NextRuleGroup("A"), "C");
        EXPECT_EQ(file->RuleSetSource("a1"), "source a1");
        EXPECT_EQ(file->FirstRuleSet("C"), "c1");
        EXPECT_EQ(file->CodeState("a1"), RuleCodePlain);
        EXPECT_NE(file->RuleSetCode("a1").Length(), 0u);
        EXPECT_EQ(file->KeyList("list").Count(), 1u);
        // False because a2 and c1 have no code. Finding that out must not write to the file
        // either.
        EXPECT_FALSE(file->AllCompiled());
        EXPECT_EQ(file->TakeError(), 0);
        // Compared while the file is still open, when a journal or a lock file would lie beside
        // it.
        EXPECT_EQ(FolderBytes(base_), before) << "reading changed the folder";

        EXPECT_EQ(file->SetRuleSetKind("a2", 5), 0);
        EXPECT_EQ(file->RuleSetKind("a2"), 5);
    }
    // Opened anew after the object that made the change is gone, so the value comes from the file.
    EXPECT_EQ(Open()->RuleSetKind("a2"), 5);
    // The change is in the file, which is out of the log again: beside it
    // only the record locks' file of a file that was written.
    auto after = FolderBytes(base_);
    // Erasing a name that the map does not have does nothing, so the lock file may be there or
    // not.
    after.erase("ESGEN.RUL-locks");
    EXPECT_EQ(after.size(), 1u) << after.rbegin()->first;
    EXPECT_NE(after, before);
}

// A rules file that cannot be written (read-only, or in a folder where no
// journal can be made) still translates; every change is refused with
// RulesFileReadOnly and changes nothing.
TEST_F(RulesFileTest, AFileThatCannotBeWrittenRefusesChangesAndStillReads) {
    struct Case {
        const char* what;
        bool fileReadOnly;
        bool folderReadOnly;
    } cases[] = {{"read-only file", true, false}, {"read-only folder", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_);
        Populated();
        // The child gives up root's rights and still has to reach the file, so dir_ must let other
        // users pass.
        chmod(dir_.c_str(), 0755);
        // One of the two modes is closed and the other opened wide, to 0666 or 0777, so that a
        // refusal has just one possible cause.
        chmod(InBase("ESGEN.RUL").c_str(), c.fileReadOnly ? 0444 : 0666);
        chmod(base_.c_str(), c.folderReadOnly ? 0555 : 0777);
        const auto before = FolderBytes(base_);
        // Root writes whatever the modes say; a user without rights is what
        // a read-only installation looks like.
        const int code = InChild([&] {
            // The group goes first: once the user is no longer root, setgid would be refused. The
            // exit status names the stage that failed: 1 to 3 up to the first read, 10 to 16 for
            // the seven changes in order, 30 and 31 for the reads after them.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 1;
            CRulesFile file("ESGEN", 1000, 1001);
            if (!file.IsOpen() || file.GetError() != 0) return 2;
            if (file.RuleSetSource("a1") != "source a1") return 3;
            const std::function<int32_t(CRulesFile&)> changes[] = {
                [](CRulesFile& f) { return f.LockRuleSet("a1"); },
                [](CRulesFile& f) { return f.AddRuleSet("A", "z", "t", 1); },
                [](CRulesFile& f) { return f.SetRuleSetSource("a1", "new"); },
                [](CRulesFile& f) { return f.CompileRuleSet("a1", 0); },
                [](CRulesFile& f) { return int32_t(f.DeleteRuleSet("a2")); },
                [](CRulesFile& f) { return f.AddRuleGroup("Z", "t"); },
                [](CRulesFile& f) { return int32_t(f.AddKeyListItem("a1", "list", 1)); },
            };
            int step = 10;
            for (const auto& change : changes) {
                // The answer and the kept error must both be RulesFileReadOnly; a change that
                // fails for some other reason ends the test with its step number.
                if (change(file) != RulesFileReadOnly || file.TakeError() != RulesFileReadOnly)
                    return step;
                ++step;
            }
            // What was refused changed nothing, and reading goes on.
            if (file.RuleSetSource("a1") != "source a1" || file.HasRuleSet("z")) return 30;
            return file.TakeError() == 0 ? 0 : 31;
        });
        EXPECT_EQ(code, 0);
        // The rights are given back first, so that the next round can remove the folder. The
        // listing after it shows that the file kept its bytes and that nothing was left beside it.
        chmod(base_.c_str(), 0755);
        EXPECT_EQ(FolderBytes(base_), before);
    }
    // A file still to be made, in a folder nobody may write to.
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_);
    // There is no file to open here, so the refusal has to come from creating one; the code is the
    // same as for a change.
    chmod(base_.c_str(), 0555);
    const int code = InChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 1;
        CRulesFile file("ESGEN", 1000, 1001);
        return file.AddRuleGroup("G", "t") == RulesFileReadOnly ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    chmod(base_.c_str(), 0755);
    // The refused creation must not leave a part of a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(base_));
}
