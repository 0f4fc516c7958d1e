#pragma once
// Translate Document's sentences on a pool of engines (CSentencePool): the
// window's sentences to do are handed in, in order, as far ahead as the
// pool can use, and their translations come back in the same order, each
// with the record codes its source was split with. How a sentence is made
// ready (split into tokens with the formatting carried from the sentence
// before) and what is done with its translation (stored, shown) stays with
// the caller, on its own thread.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineConvDoc.h"
#include "engine/SentencePool.h"

class CEngineApi3;
class CTransEngine;
namespace sv {
class Timer;
}

// Keeps a pool of engines loaded between Translate Document runs, so that
// a run finds its engines ready instead of loading them first. One pool at
// a time, for the session of the project window that asked last: it is
// loaded in the background a moment after the window has its translator,
// kept after each run, and loaded again (once the session has held still
// for a moment) when what its engines were made from no longer holds: the
// direction, the options, the dictionary order, the engine's settings, the
// number of dictionaries in the set, or the session's rules or dictionaries
// changed (CTransEngine::ChangeStamp). A run never uses a pool made from
// another setup than its session's at the start of the run. The pool is
// closed when the last project window goes, and when no run has used it
// for a while (it is then loaded again only by a run). Main thread only.
class CWarmPool {
public:
    static CWarmPool& Instance();
    ~CWarmPool();
    CWarmPool(const CWarmPool&) = delete;
    CWarmPool& operator=(const CWarmPool&) = delete;

    // The texts a window will most likely translate first, in plain bytes
    // (its untranslated sentences from the start): a pool loaded in the
    // background looks their words up ahead (CSentencePool::LookUpAhead).
    using TAheadTexts = std::function<std::vector<std::string>()>;

    // The window `owner` translates with the engine's session: the pool is
    // to be kept for that session (when the engine is one a pool can load).
    // `ahead`, when given, is asked for its texts on the main thread when a
    // pool is loaded for the window.
    void Want(const void* owner, CEngineApi3* engine, int32_t session, TAheadTexts ahead = nullptr);
    // The window goes; with the last one the pool is closed.
    void Forget(const void* owner);
    // The pool for a run on the session: the one kept when it was made from
    // the session's setup now and has at least `workers` engines, else a
    // new one of `workers` engines (the one kept is closed).
    std::shared_ptr<CSentencePool> Take(CTransEngine& engine, int32_t session, unsigned workers);
    // A run is over: what it left in the pool is dropped, and the pool is
    // kept (or closed, when no window wants it any more).
    void GiveBack(const std::shared_ptr<CSentencePool>& pool);
    // The timer's work: brings the pool kept up to date with the session
    // wanted, or closes it when it was idle too long. Tests call it to
    // stand for the time passing.
    void Check();
    void Close();

    // The pool kept; null when none.
    const CSentencePool* Kept() const { return m_pool.get(); }
    // How long a pool no run used is kept (tests shorten it).
    static void SetIdleLimit(std::chrono::milliseconds limit);

private:
    CWarmPool() = default;
    struct TWanted {
        const void* owner = nullptr;
        CTransEngine* engine = nullptr;
        int32_t session = -1;
        TAheadTexts ahead;
    };
    // The session a pool is kept for: the last wanted; null when none.
    const TWanted* Wanted() const;
    void Schedule();

    std::vector<TWanted> m_wanted;
    std::shared_ptr<CSentencePool> m_pool;
    const CTransEngine* m_poolEngine = nullptr;
    bool m_lent = false;
    // Closed for idleness: not loaded again until a run asks.
    bool m_asleep = false;
    std::chrono::steady_clock::time_point m_lastUse;
    // The setup the session had at the last check, when it differed from
    // the pool's: the pool is loaded again once the setup holds still.
    std::unique_ptr<CSentencePool::TSetup> m_seen;
    std::unique_ptr<sv::Timer> m_timer;
};

class CPooledTranslation {
public:
    // Makes sentence `index` ready: its tokens and record, and the codes
    // that go around its translation; false to leave it out (it is then
    // answered not ok, in its turn).
    using TPrepare =
        std::function<bool(int32_t index, CSentencePool::TSentence& input, TMdfRecordCodes& codes)>;

    // A translation taken back: the sentence, what the engine gave, and the
    // codes of its source.
    struct TDone {
        int32_t index = -1;
        CSentencePool::TTranslated translated;
        TMdfRecordCodes codes;
    };

    // Whether a run of `sentences` sentences gains from a pool on this
    // machine: more than one processor, more than one sentence, and the
    // program's own engine loaded from a program folder, whose like the
    // pool can load (another engine behind the interface runs on its own
    // session).
    static bool Worthwhile(CEngineApi3* engine, int32_t sentences);
    // How many engines a run uses: 0 (the default) one per processor, at
    // most eight; 1 translates sentence by sentence in the window's session.
    static void SetWorkers(unsigned workers);
    static unsigned Workers();

    // Starts the pool on the session's direction, options and dictionary
    // order; `indexes` are the sentences to do, in order; the records'
    // texts come back only `withRecords` (the details kept).
    // The engine must be one Worthwhile accepted.
    CPooledTranslation(CEngineApi3& engine, int32_t session, std::vector<int32_t> indexes,
                       TPrepare prepare, bool withRecords = true);
    // Gives the pool back to CWarmPool, with what was not taken dropped.
    ~CPooledTranslation();
    CPooledTranslation(const CPooledTranslation&) = delete;
    CPooledTranslation& operator=(const CPooledTranslation&) = delete;

    // The next translation in order when it is there within `wait` (the
    // sentences after it are handed in meanwhile); false when it is not yet.
    bool Next(TDone& done, std::chrono::milliseconds wait);
    // Whether every sentence has been taken back.
    bool Finished() const { return m_taken == m_indexes.size(); }

private:
    // Hands in sentences until the pool has enough to keep every engine
    // busy while the caller stores the ones before; in runs, when half of
    // those handed in have been taken back.
    void Feed();

    std::vector<int32_t> m_indexes;
    TPrepare m_prepare;
    bool m_withRecords = true;
    std::shared_ptr<CSentencePool> m_pool;
    // The codes of the sentences handed in and not taken back, in order.
    std::deque<std::pair<bool, TMdfRecordCodes>> m_handedIn;
    size_t m_next = 0;  // the next index to hand in
    size_t m_taken = 0; // translations taken back
};
