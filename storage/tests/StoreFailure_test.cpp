// Writes that meet a failing store call at every step: each one answers a
// status, and the stored record is either the old one or the new one whole.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/kit/StoreFault.h"
#include "storage/RulesFile.h"
#include "storage/Table.h"
#include "storage/tests/RulesFixture.h"
#include "storage/tests/TextRecord.h"

namespace {

// Runs `write` with store call n failing (n = 0, 1, 2, ...) until a write
// no longer reaches the failing call. `write` answers its status; `stored`
// answers what the file holds, read with the switch off. After every
// attempt the file holds the old text or the new one. A write that is one
// step left the old text when it failed; an operation of several steps may
// have kept its first steps and answered the failure of a later one.
void FailEveryCall(bool persistent, bool oneStep,
                   const std::function<int(const std::string&)>& write,
                   const std::function<std::string()>& stored, std::string current) {
    for (long n = 0;; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n) + (persistent ? " and after" : ""));
        ASSERT_LT(n, 200) << "the write never completed";
        std::string text = "text " + std::to_string(n);
        kit::FailStoreCallAt(n, persistent);
        int status = write(text);
        bool reached = kit::StoreFaultReached();
        kit::ClearStoreFault();
        std::string now = stored();
        if (!reached) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(now, text);
            return;
        }
        if (status != 0 && oneStep) {
            EXPECT_EQ(now, current) << "a failed write changed the record";
        } else if (status != 0) {
            EXPECT_TRUE(now == current || now == text) << "half-written: " << now;
            current = now;
        } else {
            EXPECT_EQ(now, text) << "a write that answered success was not kept";
            current = text;
        }
    }
}

class StoreFailureTest : public RulesFolderTest {};

TEST_F(StoreFailureTest, AWriteMeetingAFailingStoreCallChangesNothingHalfWay) {
    TextRecord record;
    CStringDyn base((dir_ / "T").string().c_str());
    auto table = std::make_unique<CTable>(CStringDyn(), base + ".DAT", base + ".IDX", &record,
                                          EmptyTableResources());
    table->TakeStatus();
    ASSERT_TRUE(table->Create(CStringDyn(), base + ".DAT", base + ".IDX", 0));
    for (const char* key : {"WORD", "NEXT"}) {
        record.key = key;
        record.text = "old";
        table->Write();
        ASSERT_EQ(table->Status(), 0);
    }
    auto stored = [&] {
        table->Find("WORD");
        if (table->Status() == 0) table->ReadCurrent();
        if (table->Status() != 0) return "<status " + std::to_string(table->Status()) + ">";
        EXPECT_EQ(table->KeyCount(), 2u);
        EXPECT_EQ(table->LockDepth(), 0);
        return record.text;
    };

    struct Case {
        const char* what;
        bool persistent;
        bool insideLock;
    } cases[] = {
        {"one failing call", false, false},
        {"every call from then on failing", true, false},
        {"one failing call inside the owner's lock", false, true},
        {"every call failing inside the owner's lock", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailEveryCall(
            c.persistent, true,
            [&](const std::string& text) {
                record.key = "WORD";
                record.text = text;
                if (c.insideLock && !table->Lock()) return static_cast<int>(table->TakeStatus());
                table->Write();
                int status = table->TakeStatus();
                if (c.insideLock) {
                    table->Unlock();
                    if (status == 0) status = table->TakeStatus();
                    table->SetStatus(0);
                }
                return status;
            },
            stored, stored());
    }

    // The same through the rules file: its rule set source is replaced in
    // one table write, and the rule set's compiled code is removed after it.
    CRulesFile rules("ESGEN", 1000, 1001);
    ASSERT_EQ(rules.AddRuleGroup("A", "group a"), 0);
    ASSERT_EQ(rules.AddRuleSet("A", "a1", "old", 1), 0);
    auto source = [&] {
        CStringDyn text = rules.RuleSetSource("a1");
        rules.TakeError();
        return std::string(text.Data(), text.Length());
    };
    for (bool persistent : {false, true}) {
        FailEveryCall(
            persistent, false,
            [&](const std::string& text) {
                int32_t status = rules.SetRuleSetSource("a1", text.c_str());
                rules.TakeError();
                rules.UnlockRuleSet("a1");
                rules.TakeError();
                return static_cast<int>(status);
            },
            source, source());
    }
}

// A new source and the removal of the code compiled from the old one are
// one step: a failing store call anywhere leaves the old source with its
// code or the new source without code, never the new source beside the
// old code.
TEST_F(StoreFailureTest, ANewSourceAndTheRemovalOfTheOldCodeGoTogether) {
    CRulesFile rules("ESGEN", 1000, 1001);
    ASSERT_EQ(rules.AddRuleGroup("A", "group a"), 0);
    using Change = std::function<int32_t(CRulesFile&, const CStringDyn&)>;
    struct Case {
        const char* what;
        Change change;
    } cases[] = {
        {"set source", [](CRulesFile& f, const CStringDyn& s) { return f.SetRuleSetSource("a1", s); }},
        {"update", [](CRulesFile& f, const CStringDyn& s) { return f.UpdateRuleSet("A", "a1", s, 1); }},
        {"add again", [](CRulesFile& f, const CStringDyn& s) { return f.AddRuleSet("A", "a1", s, 1); }},
        {"add again locked",
         [](CRulesFile& f, const CStringDyn& s) { return f.AddRuleSetLocked("A", "a1", s, 1); }},
    };
    for (const Case& c : cases) {
        for (bool persistent : {false, true}) {
            for (long n = 0;; ++n) {
                SCOPED_TRACE(std::string(c.what) + ", failing call " + std::to_string(n) +
                             (persistent ? " and after" : ""));
                ASSERT_LT(n, 200) << "the change never completed";
                ASSERT_EQ(rules.AddRuleSet("A", "a1", "old", 1), 0);
                ASSERT_EQ(rules.CompileRuleSet("a1", 0), 0);
                std::string text = "new " + std::to_string(n);
                kit::FailStoreCallAt(n, persistent);
                int32_t status = c.change(rules, text.c_str());
                bool reached = kit::StoreFaultReached();
                kit::ClearStoreFault();
                rules.TakeError();
                rules.UnlockRuleSet("a1");
                std::string source = Text(rules.RuleSetSource("a1"));
                uint16_t state = rules.CodeState("a1");
                EXPECT_EQ(rules.TakeError(), 0);
                if (status == 0) {
                    EXPECT_EQ(source, text);
                    EXPECT_EQ(state, RuleCodeNone);
                } else {
                    EXPECT_TRUE((source == "old" && state == RuleCodePlain) ||
                                (source == text && state == RuleCodeNone))
                        << "source \"" << source << "\" with code state " << state;
                }
                if (!reached) {
                    EXPECT_EQ(status, 0);
                    break;
                }
            }
        }
    }
}

} // namespace
