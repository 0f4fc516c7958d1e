/*
 * Checks how a general rules file and a user file answer as one store. The fixture writes the
 * files to disk, and OpenRuleStore decides whether the caller gets the general file by itself or a
 * CRuleStoreList with the general file as member 0 and the user file as member 1. Reads through
 * the list must merge the members; writes must land in a member that may be changed or be refused
 * with an error code. A separate CRulesFile looks at the general file on disk to confirm it. A
 * derived fixture pairs two changeable files by hand.
 */
#include "storage/RuleStoreList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "storage/RulesFile.h"
#include "storage/TableError.h"
#include "storage/tests/RulesFixture.h"

namespace {

// English to Spanish: the general file ESGEN and the user file ESUSER.
constexpr int32_t English = 1000;
constexpr int32_t Spanish = 1001;

// Writes the two files with local CRulesFile objects that are gone when the helper returns, so the
// store under test opens them from disk. The merge tests rest on what differs: G and S are in both
// files with different texts, rule sets a, c and s are in the one and b and u in the other, and K
// has an item in each.
class RuleStoreListTest : public RulesFolderTest {
protected:
    // The general file: groups G ("general g") and S (empty text), rule
    // sets a and c of G, s of S, all compiled; key list K with a.
    void MakeGeneral(const char* modifiable) {
        CRulesFile file(InBase("ESGEN").c_str(), English, Spanish);
        ASSERT_EQ(file.AddRuleGroup("G", "general g"), 0);
        ASSERT_EQ(file.AddRuleGroup("S", ""), 0);
        ASSERT_EQ(file.AddRuleSet("G", "a", "general a", 1), 0);
        ASSERT_EQ(file.AddRuleSet("G", "c", "general c", 1), 0);
        ASSERT_EQ(file.AddRuleSet("S", "s", "general s", 1), 0);
        for (const char* name : {"a", "c", "s"})
            ASSERT_EQ(file.CompileRuleSet(name, 0), 0);
        ASSERT_EQ(file.AddKeyListItem("a", "K", 1), 0);
        if (modifiable != nullptr)
            SetResource(InBase("ESGEN"), RulesModifiableResource, "modifiable", modifiable);
    }
    // The user file: groups G ("user g"), S ("user s") and U, rule sets b
    // of G and u of U; key list K with b.
    void MakeUser() {
        // No rule set is compiled here, unlike in the general file; the checks of CodeState("b")
        // and AllCompiled rely on that.
        CRulesFile file(InBase("ESUSER").c_str(), English, Spanish);
        ASSERT_EQ(file.AddRuleGroup("G", "user g"), 0);
        ASSERT_EQ(file.AddRuleGroup("S", "user s"), 0);
        ASSERT_EQ(file.AddRuleGroup("U", "user u"), 0);
        ASSERT_EQ(file.AddRuleSet("G", "b", "user b", 2), 0);
        ASSERT_EQ(file.AddRuleSet("U", "u", "user u", 2), 0);
        ASSERT_EQ(file.AddKeyListItem("b", "K", 2), 0);
    }
    // The check is a non-fatal one because gtest's fatal checks work only in functions that return
    // nothing. It fails for a null store too, as the cast then gives null, but the caller still
    // has to stop on null itself.
    std::unique_ptr<CRuleStore> OpenLayered() {
        auto store = OpenRuleStore(English, Spanish);
        EXPECT_NE(dynamic_cast<CRuleStoreList*>(store.get()), nullptr);
        return store;
    }
    // The general file as it is on disk.
    std::unique_ptr<CRulesFile> General() {
        return std::make_unique<CRulesFile>(InBase("ESGEN").c_str(), English, Spanish);
    }
};

// The members column tells the outcomes apart. A fixed general file gives two members even while
// no user file exists, since the first change will create it; a user file of another version is
// left out, which leaves one.
TEST_F(RuleStoreListTest, OpeningChoosesTheGeneralFileOrBothLayers) {
    struct Case {
        const char* what;
        bool general;
        const char* modifiable;  // null: as created
        const char* userVersion; // null: no user file; "" a good one
        int members;             // -1 no store, 0 the general file alone
    } cases[] = {
        {"no general file", false, nullptr, nullptr, -1},
        {"modifiable general file", true, nullptr, "", 0},
        {"modifiable \"1\"", true, "1", nullptr, 0},
        {"fixed general file, no user file", true, "0", nullptr, 2},
        {"fixed general file with a user file", true, "0", "", 2},
        {"user file of another version", true, "0", "Other", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case starts from an empty folder; files of the case before would otherwise decide what
        // OpenRuleStore finds.
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_);
        if (c.general) MakeGeneral(c.modifiable);
        if (c.userVersion != nullptr) {
            MakeUser();
            if (*c.userVersion != '\0')
                SetResource(InBase("ESUSER"), RulesVersionResource, "version", c.userVersion);
        }
        auto store = OpenRuleStore(English, Spanish);
        if (c.members < 0) {
            EXPECT_EQ(store, nullptr);
            continue;
        }
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->SourceLanguage(), English);
        EXPECT_EQ(store->TargetLanguage(), Spanish);
        // Holds for the user file of another version as well: leaving it out is not reported as an
        // error.
        EXPECT_EQ(store->TakeError(), 0);
        auto* layered = dynamic_cast<CRuleStoreList*>(store.get());
        // One of these cases does have a user file, yet a changeable general file is opened
        // without it.
        if (c.members == 0) {
            EXPECT_NE(dynamic_cast<CRulesFile*>(store.get()), nullptr);
            continue;
        }
        ASSERT_NE(layered, nullptr);
        EXPECT_EQ(layered->MemberCount(), static_cast<uint32_t>(c.members));
        EXPECT_TRUE(store->IsOpen());
        EXPECT_EQ(store->FirstRuleGroup(), "G");
    }

    // A general file of another version is no store at all.
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_);
    MakeGeneral("0");
    SetResource(InBase("ESGEN"), RulesVersionResource, "version", "Other");
    EXPECT_EQ(OpenRuleStore(English, Spanish), nullptr);
}

TEST_F(RuleStoreListTest, FirstUserGroupCreatesTheUserFile) {
    MakeGeneral("0");
    auto store = OpenLayered();
    ASSERT_NE(store, nullptr);
    // The store can be changed although the general file is fixed and no user file exists yet.
    // Opening the store and asking this create nothing on disk.
    EXPECT_TRUE(store->IsModifiable());
    EXPECT_FALSE(std::filesystem::exists(InBase("ESUSER.RUL")));
    EXPECT_EQ(store->AddRuleGroup("New", "mine"), 0);
    EXPECT_TRUE(std::filesystem::exists(InBase("ESUSER.RUL")));
    EXPECT_EQ(store->RuleGroupText("New"), "mine");
    EXPECT_FALSE(General()->HasRuleGroup("New"));
    // A group of the fixed general file added again is the user's own.
    EXPECT_EQ(store->AddRuleGroup("G", "my g"), 0);
    // Both files now hold G. The store answers with the user's text, and the general file keeps
    // its own.
    EXPECT_EQ(store->RuleGroupText("G"), "my g");
    EXPECT_EQ(General()->RuleGroupText("G"), "general g");
}

TEST_F(RuleStoreListTest, ReadsMergeTheLayers) {
    MakeGeneral("0");
    MakeUser();
    auto store = OpenLayered();
    ASSERT_NE(store, nullptr);

    // The groups of the two files come as one run, G, S, U, with no name twice. Rule sets of a
    // group do not come in name order across the files: after a comes c, the next one in the
    // general file, although the user file has b. A group text in the user file wins over the
    // general one.
    struct Read {
        const char* what;
        std::function<CStringDyn(CRuleStore&)> ask;
        const char* answer;
    } reads[] = {
        {"first group", [](CRuleStore& s) { return s.FirstRuleGroup(); }, "G"},
        {"group after G", [](CRuleStore& s) { return s.NextRuleGroup("G"); }, "S"},
        {"group after S", [](CRuleStore& s) { return s.NextRuleGroup("S"); }, "U"},
        {"group after U", [](CRuleStore& s) { return s.NextRuleGroup("U"); }, ""},
        {"user text over the general", [](CRuleStore& s) { return s.RuleGroupText("G"); }, "user g"},
        {"empty general text", [](CRuleStore& s) { return s.RuleGroupText("S"); }, "user s"},
        {"first rule set of G", [](CRuleStore& s) { return s.FirstRuleSet("G"); }, "a"},
        {"after a", [](CRuleStore& s) { return s.NextRuleSet("G", "a"); }, "c"},
        {"after b", [](CRuleStore& s) { return s.NextRuleSet("G", "b"); }, ""},
        {"user source", [](CRuleStore& s) { return s.RuleSetSource("b"); }, "user b"},
        {"user group", [](CRuleStore& s) { return s.RuleSetGroup("u"); }, "U"},
        {"first key list", [](CRuleStore& s) { return s.FirstKeyList(); }, "K"},
        {"first item", [](CRuleStore& s) { return s.FirstKeyListItem("K"); }, "a"},
        {"key list of U", [](CRuleStore& s) { return s.FirstKeyListOfGroup("G"); }, "K"},
        {"key list with b", [](CRuleStore& s) { return s.FirstKeyListWith("b"); }, "K"},
    };
    for (const Read& r : reads)
        EXPECT_EQ(r.ask(*store), r.answer) << r.what;
    // Running off the end of an enumeration, as after U or after b, is no error.
    EXPECT_EQ(store->TakeError(), 0);

    EXPECT_TRUE(store->HasRuleSet("b"));
    EXPECT_TRUE(store->HasRuleGroup("U"));
    EXPECT_FALSE(store->HasRuleSet("zz"));
    EXPECT_EQ(store->RuleSetKind("b"), 2);
    // Three answers are kept apart: compiled in the general file, present without code in the user
    // file, and held by neither.
    EXPECT_EQ(store->CodeState("a"), RuleCodePlain);
    EXPECT_EQ(store->CodeState("b"), RuleCodeNone);
    EXPECT_EQ(store->CodeState("zz"), RuleCodeUnknown);
    EXPECT_FALSE(store->AllCompiled());
    CBlockDyn code = store->RuleSetCode("a");
    EXPECT_EQ(std::string(code.Data(), code.Length()), StandInCode("general a", 1, 0));
    EXPECT_EQ(store->RuleSetCode("zz").Length(), 0);

    // K is put together from both files, the general file's items first; the number of b comes
    // from the user file's part.
    CNumberedStringArray items = store->KeyList("K");
    ASSERT_EQ(items.Count(), 2u);
    EXPECT_EQ(items.At(0).text, "a");
    EXPECT_EQ(items.At(1).text, "b");
    EXPECT_EQ(store->KeyListItemNumber("b", "K"), 2);
    // The misses on zz above leave no error behind either.
    EXPECT_EQ(store->TakeError(), 0);
}

// The general file is marked not modifiable: changes go to the user file,
// and what would have to change the general file is refused.
TEST_F(RuleStoreListTest, TheFixedGeneralFileIsNeverWritten) {
    MakeGeneral("0");
    MakeUser();
    auto store = OpenLayered();
    ASSERT_NE(store, nullptr);
    // The writes run in this order against one store and build on each other: b gets the source y
    // before it is compiled. Refusals use two codes, one for adding or altering and one for
    // deleting or taking away.
    struct Write {
        const char* what;
        std::function<int32_t(CRuleStore&)> write;
        int32_t answer;
    } writes[] = {
        {"rule set into a general group",
         [](CRuleStore& s) { return s.AddRuleSet("S", "new", "x", 1); }, 0},
        {"rule set of a general name", [](CRuleStore& s) { return s.AddRuleSet("G", "a", "x", 1); },
         TBL_CANT_ADD},
        {"locked rule set of a general name",
         [](CRuleStore& s) { return s.AddRuleSetLocked("G", "c", "x", 1); }, TBL_CANT_ADD},
        {"general source", [](CRuleStore& s) { return s.SetRuleSetSource("a", "x"); },
         TBL_CANT_ADD},
        {"general kind", [](CRuleStore& s) { return s.SetRuleSetKind("a", 5); }, TBL_CANT_ADD},
        {"general update", [](CRuleStore& s) { return s.UpdateRuleSet("G", "a", "x", 5); },
         TBL_CANT_ADD},
        {"compile general", [](CRuleStore& s) { return s.CompileRuleSet("a", 1); }, TBL_CANT_ADD},
        {"compile general source", [](CRuleStore& s) { return s.CompileSource("a", "x", 1); },
         TBL_CANT_ADD},
        {"delete general rule set", [](CRuleStore& s) { return s.DeleteRuleSet("c"); },
         TBL_CANT_DELETE},
        {"delete general code", [](CRuleStore& s) { return s.DeleteCode("a"); }, TBL_CANT_DELETE},
        {"delete general group", [](CRuleStore& s) { return s.DeleteRuleGroup("G"); },
         TBL_CANT_DELETE},
        {"remove general item", [](CRuleStore& s) { return s.RemoveKeyListItem("a", "K"); },
         TBL_CANT_DELETE},
        {"remove general item everywhere",
         [](CRuleStore& s) { return s.RemoveFromAllKeyLists("a"); }, TBL_CANT_DELETE},
        {"general rule set into a user list",
         [](CRuleStore& s) { return s.AddKeyListItem("c", "Mine", 7); }, 0},
        {"user source", [](CRuleStore& s) { return s.SetRuleSetSource("b", "y"); }, 0},
        {"compile user", [](CRuleStore& s) { return s.CompileRuleSet("b", 1); }, 0},
        {"delete user group", [](CRuleStore& s) { return s.DeleteRuleGroup("U"); }, 0},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        // The status is answered and also kept as the store's error until it is taken; the second
        // TakeError shows that the first one cleared it.
        EXPECT_EQ(w.write(*store), w.answer);
        EXPECT_EQ(store->TakeError(), w.answer);
        EXPECT_EQ(store->TakeError(), 0);
    }
    store->UnlockRuleSet("b");

    EXPECT_EQ(store->RuleSetSource("new"), "x");
    EXPECT_EQ(store->RuleSetSource("b"), "y");
    // CompileRuleSet with 1 as its second argument leaves debug code; with 0, as in MakeGeneral,
    // it leaves plain code.
    EXPECT_EQ(store->CodeState("b"), RuleCodeDebug);
    EXPECT_FALSE(store->HasRuleGroup("U"));
    // A key list in the user file may name a rule set that is held by the general file.
    EXPECT_EQ(store->KeyListItemNumber("c", "Mine"), 7);

    // Opened anew from disk, so the checks see what is in the file and not what the list keeps in
    // memory.
    auto general = General();
    EXPECT_EQ(general->RuleSetSource("a"), "general a");
    EXPECT_EQ(general->RuleSetKind("a"), 1);
    EXPECT_EQ(general->CodeState("a"), RuleCodePlain);
    EXPECT_TRUE(general->HasRuleSet("c"));
    EXPECT_FALSE(general->HasRuleSet("new"));
    EXPECT_TRUE(general->HasRuleGroup("G"));
    EXPECT_EQ(general->FirstKeyList(), "K");
    EXPECT_EQ(general->NextKeyList("K"), "");
    // The merged K had a and b; the general file still has just its own a.
    EXPECT_EQ(general->KeyList("K").Count(), 1u);
    auto* layered = dynamic_cast<CRuleStoreList*>(store.get());
    // Member 0 is the general file, and neither the refused writes nor those that went to the user
    // file have counted as a change there.
    EXPECT_EQ(layered->Member(0)->ChangeCount(), 0);
}

TEST_F(RuleStoreListTest, GeneralFileAloneCannotBeChanged) {
    MakeGeneral("0");
    MakeUser();
    // The foreign version makes OpenRuleStore leave the user file out, so the fixed general file
    // is the one member and there is nowhere to put a change.
    SetResource(InBase("ESUSER"), RulesVersionResource, "version", "Other");
    auto store = OpenLayered();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsModifiable());
    EXPECT_EQ(store->AddRuleGroup("New", "t"), TBL_CANT_ADD);
    EXPECT_EQ(store->TakeError(), TBL_CANT_ADD);
    EXPECT_EQ(store->AddRuleSet("G", "new", "x", 1), TBL_CANT_ADD);
    EXPECT_EQ(store->AddKeyListItem("a", "L", 1), TBL_CANT_ADD);
    EXPECT_EQ(store->TakeError(), TBL_CANT_ADD);
    EXPECT_FALSE(General()->HasRuleGroup("New"));
}

// Two layers that may both be changed, as a store built by hand.
class ModifiableLayersTest : public RuleStoreListTest {
protected:
    // OpenRuleStore hands out a changeable general file by itself, so this pairing has to be made
    // by hand. The order of the two names makes the general file member 0 and the user file member
    // 1, which the tests count on.
    void SetUp() override {
        RuleStoreListTest::SetUp();
        MakeGeneral(nullptr);
        MakeUser();
        layered_ = std::make_unique<CRuleStoreList>(English, Spanish);
        for (const char* base : {"ESGEN", "ESUSER"}) {
            // Declared as a pointer to CRuleStore because AddMember takes it by reference and
            // empties it; a pointer to CRulesFile would not bind. The list owns the file from then
            // on.
            std::unique_ptr<CRuleStore> member =
                std::make_unique<CRulesFile>(InBase(base).c_str(), English, Spanish);
            ASSERT_EQ(layered_->AddMember(member), 0);
            EXPECT_EQ(member, nullptr);
        }
    }
    std::unique_ptr<CRuleStoreList> layered_;
};

TEST_F(ModifiableLayersTest, WritesGoWhereTheGroupOrRuleSetIs) {
    CRuleStore& store = *layered_;
    // A group that no file holds: 255, nothing stored.
    EXPECT_EQ(store.AddRuleSet("None", "n", "x", 1), 255);
    // The answer 255 is not the error that is kept; the reason has to be read from TakeError.
    EXPECT_EQ(store.TakeError(), TBL_RECNOTFOUND);
    EXPECT_FALSE(store.HasRuleSet("n"));
    // A group in the general file only: stored there.
    EXPECT_EQ(store.AddRuleSet("S", "s2", "x", 1), 0);
    // MakeUser adds S too, so both files hold the group, and it is the first member that gets the
    // rule set.
    EXPECT_TRUE(layered_->Member(0)->HasRuleSet("s2"));
    EXPECT_EQ(store.AddRuleSet("U", "u2", "x", 1), 0);
    EXPECT_TRUE(layered_->Member(1)->HasRuleSet("u2"));

    // A change in either member must move the store's own count: b lies in the user file, a in the
    // general file.
    int32_t count = store.ChangeCount();
    EXPECT_EQ(store.SetRuleSetSource("b", "changed"), 0);
    EXPECT_GT(store.ChangeCount(), count);
    count = store.ChangeCount();
    EXPECT_EQ(store.SetRuleSetSource("a", "changed"), 0);
    EXPECT_GT(store.ChangeCount(), count);
    store.UnlockRuleSet("a");
    store.UnlockRuleSet("b");
    // The list answers -1 for a rule set that neither file has, where a CRulesFile by itself
    // answers TBL_RECNOTFOUND.
    EXPECT_EQ(store.SetRuleSetSource("zz", "x"), -1);

    // Deleting a group removes it from both files.
    EXPECT_EQ(store.DeleteRuleGroup("G"), 0);
    EXPECT_EQ(store.TakeError(), 0);
    EXPECT_FALSE(store.HasRuleGroup("G"));
    EXPECT_FALSE(store.HasRuleSet("a"));
    EXPECT_FALSE(store.HasRuleSet("b"));
    // K had a from one file and b from the other; both items went with their rule sets, so nothing
    // is left to merge.
    EXPECT_EQ(store.KeyList("K").Count(), 0u);
    // A group that is nowhere is reported, not passed over.
    EXPECT_EQ(store.DeleteRuleGroup("G"), TBL_RECNOTFOUND);
    EXPECT_EQ(store.TakeError(), TBL_RECNOTFOUND);
    EXPECT_EQ(store.DeleteCode("zz"), TBL_RECNOTFOUND);
}

TEST_F(ModifiableLayersTest, ErrorsOfTheMembersAreTakenOnce) {
    CRuleStore& store = *layered_;
    EXPECT_EQ(store.SetError(9), 9);
    EXPECT_TRUE(store.HasError());
    EXPECT_EQ(store.TakeError(), 9);
    EXPECT_FALSE(store.HasError());
    // A failure in the user file is the store's error.
    EXPECT_EQ(store.RemoveKeyListItem("u", "NoList"), TBL_RECNOTFOUND);
    EXPECT_EQ(store.GetError(), TBL_RECNOTFOUND);
    EXPECT_EQ(store.TakeError(), TBL_RECNOTFOUND);
    EXPECT_EQ(store.TakeError(), 0);
    layered_->Member(1)->SetError(35);
    EXPECT_TRUE(store.HasError());
    EXPECT_EQ(store.GetError(), 35);
    EXPECT_EQ(store.TakeError(), 35);
    EXPECT_EQ(store.TakeError(), 0);
    // Taking the error from the store clears it in the member it came from, or the next look would
    // find it again.
    EXPECT_EQ(layered_->Member(1)->GetError(), 0);

    EXPECT_EQ(store.CompileSource("b", "bad!", 0), -1);
    EXPECT_EQ(Text(store.CompileMessage()), "Unexpected '!'");
    // Counted from 0: in "bad!" the fourth character is at 3.
    EXPECT_EQ(store.CompileErrorPosition(), 3);
    // Neither member holds zz, so the message of the last attempt stays. The success below empties
    // it.
    EXPECT_EQ(store.CompileRuleSet("zz", 0), -1);
    EXPECT_EQ(Text(store.CompileMessage()), "Unexpected '!'");
    EXPECT_EQ(store.CompileRuleSet("b", 0), 0);
    EXPECT_EQ(Text(store.CompileMessage()), "");
}

} // namespace
