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
#include <vector>

#include "engine/EngineConvDoc.h"
#include "engine/SentencePool.h"

class CEngineApi3;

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
    // order; `indexes` are the sentences to do, in order.
    // The engine must be one Worthwhile accepted.
    CPooledTranslation(CEngineApi3& engine, int32_t session, std::vector<int32_t> indexes,
                       TPrepare prepare);

    // The next translation in order when it is there within `wait` (the
    // sentences after it are handed in meanwhile); false when it is not yet.
    bool Next(TDone& done, std::chrono::milliseconds wait);
    // Whether every sentence has been taken back.
    bool Finished() const { return m_taken == m_indexes.size(); }

private:
    // Hands in sentences until the pool has enough to keep every engine
    // busy while the caller stores the ones before.
    void Feed();

    std::vector<int32_t> m_indexes;
    TPrepare m_prepare;
    std::unique_ptr<CSentencePool> m_pool;
    // The codes of the sentences handed in and not taken back, in order.
    std::deque<std::pair<bool, TMdfRecordCodes>> m_handedIn;
    size_t m_next = 0;  // the next index to hand in
    size_t m_taken = 0; // translations taken back
};
