#pragma once
// The state of a Translate Document or QA Regression Test run of a project,
// kept between the steps its progress dialog calls.

#include <chrono>
#include <cstdint>
#include <vector>

#include "core/StringDyn.h"
#include "project/PooledTranslation.h"
#include "project/ProjectTranslation.h"

struct CProjectTranslation::TRun {
    bool qa = false;
    // The sentences are counted (and handed to the pool, when there is one).
    bool prepared = false;
    bool started = false;
    bool keepDetails = false;
    int32_t first = 0;
    int32_t count = 0;
    int32_t done = 0;
    int32_t nextToShow = 0;
    int32_t passed = 0;
    int32_t failed = 0;
    CStringDyn total;
    // The sentences the run translates, in order.
    std::vector<int32_t> indexes;
    // The user chose to keep the hand corrections of stale sentences: they
    // are left out of the run.
    bool keptCorrected = false;
    // When the viewer was last brought up to date (none yet: the epoch),
    // and how long laying the panes out took then.
    std::chrono::steady_clock::time_point shown;
    std::chrono::steady_clock::duration showCost{};
    // Translate Document's sentences on a pool of engines, when the run
    // gains from one; none for a run sentence by sentence in the window's
    // own session.
    std::unique_ptr<CPooledTranslation> pool;
};

// How long a step of a pooled run waits for the next translation before it
// lets the progress dialog's buttons answer.
inline constexpr std::chrono::milliseconds kPoolWait{40};

// How often at most the viewer follows a run: laying both panes out after
// every sentence would cost more than translating it, and ten updates a
// second are as many as a reader can follow.
inline constexpr std::chrono::milliseconds kViewerInterval{100};
// The viewer waits at least this many times as long as its last update
// took, so that following the run costs at most a tenth of it however long
// the document's paragraphs are.
inline constexpr int kViewerCostShare = 9;

// "Sentence n of N".
CStringDyn SentenceOfText(int32_t done, const CStringDyn& total);
// Installs the engine's progress callback for a run (none with NOGLOBE)
// and removes it again.
void SetRunCallback(const CXlatorHandle& translator, bool on);
bool RunModeDevelop();
