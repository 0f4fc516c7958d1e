/*
 * Checks the switch that makes chosen allocations fail, and the helper that reruns an operation
 * with the failure moved one allocation further each time. Allocations take part by using new with
 * kMayFail, which answers null instead of throwing. A countdown of n lets n of them pass and fails
 * the next one, or all from there on when persistent. The switch stays set after the call that
 * armed it, so the tests that arm it themselves clear it before they go on.
 */
#include "core/AllocFault.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/DynArray.h"

namespace {

// Which of six allocations succeed for a countdown setting.
std::vector<bool> Outcomes(long n, bool persistent) {
    qzfault::FailAllocationAt(n, persistent);
    std::vector<bool> made;
    for (int i = 0; i < 6; ++i) {
        int* p = new (qzfault::kMayFail) int(i);
        // The vector's own storage comes from ordinary new, which the switch must leave alone:
        // with {0, true} all six integers fail, yet this still works.
        made.push_back(p != nullptr);
        // Deleting null does nothing, so failed rounds need no branch.
        delete p;
    }
    qzfault::ClearAllocationFault();
    return made;
}

TEST(AllocFault, CountdownFailsTheNthAndOptionallyEveryLaterOne) {
    // {2, true} passes rounds 0 and 1 and fails 2 to 5; {9, true} never reaches its failure within
    // six rounds; -1 fails nothing.
    const struct {
        long n;
        bool persistent;
        std::vector<bool> made;
    } cases[] = {
        {-1, false, {true, true, true, true, true, true}},
        {0, false, {false, true, true, true, true, true}},
        {2, false, {true, true, false, true, true, true}},
        {2, true, {true, true, false, false, false, false}},
        {0, true, {false, false, false, false, false, false}},
        {9, true, {true, true, true, true, true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcomes(c.n, c.persistent), c.made) << c.n << " " << c.persistent;
}

TEST(AllocFault, ArraysAndDynamicArraysGoThroughTheSwitch) {
    qzfault::FailAllocationAt(0, false);
    int* block = new (qzfault::kMayFail) int[16];
    EXPECT_EQ(block, nullptr);
    EXPECT_TRUE(qzfault::AllocationFailed());
    qzfault::ClearAllocationFault();

    CStringArray strings;
    // Persistent, so a second attempt inside Add would fail as well.
    qzfault::FailAllocationAt(0, true);
    strings.Add("one");
    qzfault::ClearAllocationFault();
    EXPECT_EQ(strings.GetStatus(), qzstatus::kNoMemory);
    EXPECT_EQ(strings.GetCount(), 0u);
    // The failed Add left its status behind; it is reset by hand before the same array is used
    // again.
    strings.SetStatus(0);
    strings.Add("one");
    EXPECT_EQ(strings.GetCount(), 1u);
}

// The helper runs an operation until it completes: once per allocation it
// makes, then once more.
TEST(AllocFault, StepThroughRunsEveryFailurePointOnce) {
    std::vector<long> failedRuns;
    const long last = qzfault::StepThroughAllocations([&](long n) {
        std::vector<int*> made;
        for (int i = 0; i < 3; ++i) {
            int* p = new (qzfault::kMayFail) int(i);
            if (p == nullptr) break;
            made.push_back(p);
        }
        if (qzfault::AllocationFailed()) failedRuns.push_back(n);
        for (int* p : made)
            delete p;
    });
    // Runs 0, 1 and 2 each lose one of the three allocations; run 3 meets no failure, ends the
    // stepping and is the number answered.
    EXPECT_EQ(last, 3);
    EXPECT_EQ(failedRuns, (std::vector<long>{0, 1, 2}));
    EXPECT_FALSE(qzfault::AllocationFailed());
}

// A run that answers whether it met the failure may clear the switch to
// look at the outcome; the helper goes by its answer.
TEST(AllocFault, StepThroughTakesTheRunsOwnAnswer) {
    for (bool persistent : {false, true}) {
        std::vector<long> failedRuns;
        const long last = qzfault::StepThroughAllocations(
            [&](long n) {
                std::vector<int*> made;
                // Unlike the test above, this loop goes on after a null. For n = 1 a single
                // failure leaves 2 integers, a persistent one leaves only the first.
                for (int i = 0; i < 3; ++i)
                    if (int* p = new (qzfault::kMayFail) int(i)) made.push_back(p);
                // Taken before the switch is cleared, because the returned answer has to tell the
                // helper about the failure afterwards.
                const bool failed = qzfault::AllocationFailed();
                qzfault::ClearAllocationFault();
                int* check = new (qzfault::kMayFail) int(7);
                EXPECT_NE(check, nullptr);
                delete check;
                if (failed) failedRuns.push_back(n);
                // Persistent: every allocation from n on failed.
                EXPECT_EQ(made.size(), failed ? (persistent ? size_t(n) : 2u) : 3u) << n;
                for (int* p : made)
                    delete p;
                return failed;
            },
            persistent);
        EXPECT_EQ(last, 3) << persistent;
        EXPECT_EQ(failedRuns, (std::vector<long>{0, 1, 2})) << persistent;
    }
}

}  // namespace
