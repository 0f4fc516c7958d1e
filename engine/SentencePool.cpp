/*
 * Runs sentence translations on several threads, each with an engine and session of its own, and
 * hands the results back in the order of submission. The constructors fix the setup and start the
 * threads; Work loads an engine from that setup, then serves the queue until the destructor stops
 * it. Submit numbers each sentence, the workers finish them in whatever order they come, and
 * TakeNext waits for the number that is due. Queue, results, counters and messages are shared
 * under one mutex, with m_work waking the workers and m_done waking whoever waits on them. Between
 * sentences the workers use the latest look-ahead list.
 */
#include "engine/SentencePool.h"

#include <sched.h>

#include <algorithm>

#include "core/OutputMessage.h"
#include "core/Str16.h"
#include "engine/EngineConvDoc.h"
#include "engine/EngineSettings.h"
#include "engine/TransEngine.h"
#include "model/NodeHandle.h"

namespace {

// The length is passed along, so the copy does not end at a zero byte inside the text. Sentence
// texts pass between threads as such copies, and each side builds its own CStringDyn from them.
std::string Bytes(const CStringDyn& text) {
    return std::string(text.c_str(), text.Length());
}
CStringDyn Dyn(const std::string& bytes) {
    return CStringDyn::FromBytes(bytes.data(), bytes.size());
}

constexpr unsigned kMostWorkers = 8;
// Translations there in order that wake a waiting taker.
constexpr uint64_t kWakeAfter = 8;

} // namespace

// The factory takes no part in the comparison: setups that differ only there count as the same.
bool CSentencePool::TSetup::SameAs(const TSetup& other) const {
    return settings == other.settings && source == other.source && target == other.target &&
           optionLanguage == other.optionLanguage && options == other.options && order == other.order &&
           dictionaries == other.dictionaries && stamp == other.stamp;
}

CSentencePool::TSentence CSentencePool::FromLists(const CSentencePairList& pairs,
                                                  const CTranslationRecord& record, bool withRecord) {
    TSentence sentence;
    sentence.prefix = Bytes(pairs.Prefix());
    // A negative count would become a huge size_t, so it is raised to 0 first; the loop below then
    // runs no times either.
    sentence.pairs.reserve(size_t(std::max(pairs.Count(), 0)));
    for (int i = 0; i < pairs.Count(); ++i)
        sentence.pairs.push_back(
            {Bytes(pairs.Source(i)), Bytes(pairs.Target(i)), pairs.TokenClass(i)});
    // Without withRecord the record stays empty, which RecordOf reads back as a default record.
    if (withRecord) sentence.record = Bytes(record.ToText());
    return sentence;
}

CSentencePairList CSentencePool::PairsOf(const TSentence& sentence) {
    CSentencePairList pairs;
    if (!sentence.prefix.empty()) pairs.SetPrefix(Dyn(sentence.prefix));
    for (const TPair& pair : sentence.pairs)
        pairs.Append(Dyn(pair.source), Dyn(pair.target), pair.tokenClass);
    return pairs;
}

CTranslationRecord CSentencePool::RecordOf(const TSentence& sentence) {
    CTranslationRecord record;
    if (!sentence.record.empty()) record.FromText(Dyn(sentence.record));
    return record;
}

// Gives 1 to kMostWorkers: 2 usable processors give 2 workers, 32 give 8. If the affinity call
// fails, the count stays 0 and the hardware count is used; that may be 0 too when unknown, which
// gives 1 worker.
unsigned CSentencePool::DefaultWorkers() {
    // The processors this process may run on (taskset, a container's
    // share), not all of the machine's.
    unsigned cores = 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = unsigned(CPU_COUNT(&allowed));
    if (cores == 0) cores = std::thread::hardware_concurrency();
    return std::clamp(cores == 0 ? 1u : cores, 1u, kMostWorkers);
}

CSentencePool::TSetup CSentencePool::SetupOf(CTransEngine& engine, int32_t session) {
    TSetup setup;
    if (engine.Settings() != nullptr) setup.settings = engine.Settings()->Values();
    setup.factory = engine.AnalyzerFactory();
    setup.source = engine.SourceLanguage(session);
    setup.target = engine.TargetLanguage(session);
    setup.optionLanguage = engine.OptionLanguage(session);
    const int32_t options = std::max(engine.OptionCount(session), 0);
    for (int32_t i = 0; i < options; ++i) {
        // An index of 0 or more is kept alone with an empty text; a negative one means the value
        // is kept as text. Work chooses between SetOptionValue and SetOptionByName by the same
        // sign, so both places must agree.
        const int32_t index = engine.OptionValueIndex(session, i);
        setup.options.emplace_back(
            index, index >= 0 ? std::string()
                              : Bytes(StrDynFromStr16(engine.OptionValueText(session, i))));
    }
    const CIntPairArray order = engine.DictionaryOrder(session);
    for (uint32_t i = 0; i < order.GetCount(); ++i)
        setup.order.emplace_back(order.GetAt(i).first, order.GetAt(i).second);
    // Work compares this count with that of its own session, and a worker whose count differs is
    // unusable.
    setup.dictionaries = engine.DictionaryCount(session);
    setup.stamp = engine.ChangeStamp(session);
    return setup;
}

// The engine is read here on the caller's thread, before any worker starts. The workers get only
// the copied setup and never touch this engine.
CSentencePool::CSentencePool(CTransEngine& engine, int32_t session, unsigned workers)
    : CSentencePool(SetupOf(engine, session), workers) {
    (void)engine.TakeError(session);
}

CSentencePool::CSentencePool(TSetup setup, unsigned workers)
    : m_setup(std::make_unique<TSetup>(std::move(setup))) {
    workers = std::clamp(workers, 1u, kMostWorkers);
    // Each worker writes its own slot by index, so the slots must all exist before the first
    // thread starts.
    m_aheadDone.assign(workers, 0);
    for (unsigned i = 0; i < workers; ++i)
        m_threads.emplace_back([this, i] { Work(*m_setup, i); });
}

CSentencePool::~CSentencePool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so that a worker which has just tested its wait condition cannot
        // miss the wake-up. A worker in the middle of a sentence finishes it first; the joins wait
        // for that, and only then may m_setup and the other members go.
        m_stop = true;
        m_queue.clear();
    }
    m_work.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void CSentencePool::Submit(TSentence sentence, bool withRecord) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The number is given under the same lock as the place in the queue, so numbers run
        // without gaps in queue order. TakeNext relies on this.
        m_queue.push_back({m_submitted++, std::move(sentence), withRecord});
    }
    m_work.notify_one();
}

void CSentencePool::LookUpAhead(std::vector<std::string> texts) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the newest list is kept. A worker still reading the old one holds it through its
        // own shared pointer, so replacing it here does not disturb that worker.
        m_ahead = std::make_shared<const std::vector<std::string>>(std::move(texts));
        ++m_aheadNumber;
    }
    m_work.notify_all();
}

bool CSentencePool::TakeNext(TTranslated& out, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // False means either that nothing is outstanding or that the wait ran out; Outstanding tells
    // the two apart. The condition is tested once more at the end of the wait, so a translation
    // stored without a wake-up is still returned then.
    if (m_taken >= m_submitted) return false;
    if (!m_done.wait_for(lock, wait, [this] { return m_results.count(m_taken) != 0; }))
        return false;
    auto it = m_results.find(m_taken);
    out = std::move(it->second);
    m_results.erase(it);
    ++m_taken;
    return true;
}

uint64_t CSentencePool::Outstanding() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_submitted - m_taken;
}

// Blocks until the sentences in hand are finished, as they are not broken off. Their results are
// stored before the busy count reaches 0, so the clearing catches them as well. Numbering goes on:
// with 12 submitted and 7 taken, the next sentence due is number 12.
void CSentencePool::Discard() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_done.wait(lock, [this] { return m_busyWorkers == 0; });
    m_results.clear();
    m_taken = m_submitted;
}

// Translations not yet taken do not count against being idle. An unusable worker does not either,
// since its slot holds the largest number.
bool CSentencePool::Idle() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readyWorkers == m_threads.size() && m_queue.empty() && m_busyWorkers == 0 &&
           std::all_of(m_aheadDone.begin(), m_aheadDone.end(),
                       [this](uint64_t done) { return done >= m_aheadNumber; });
}

bool CSentencePool::Ready() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readyWorkers == m_threads.size();
}

// Waits until each worker has finished loading, well or not. One usable worker is enough for
// false.
bool CSentencePool::Failed() const {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_readyWorkers == m_threads.size(); });
    return m_failedWorkers == m_threads.size();
}

std::vector<std::string> CSentencePool::Messages() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

void CSentencePool::LookUpAhead(CTransEngine& engine, int32_t session, const std::vector<std::string>& texts) {
    std::vector<CStringDyn> own;
    own.reserve(texts.size());
    for (const std::string& text : texts)
        own.push_back(Dyn(text));
    try {
        // The callback lets sentences go first: it returns true once one is queued or the pool is
        // stopping. The engine calls it without the mutex held here, so it can lock it itself.
        engine.LookUpAhead(session, own, kMostWordsAhead, [this] {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_stop || !m_queue.empty();
        });
    } catch (...) {
        // Looking ahead only saves time later: a failure only stops it.
    }
}

void CSentencePool::Work(const TSetup& setup, size_t worker) {
    // What the engine says from this thread is kept, not shown.
    SetThreadMessageSink(
        [](void* context, const char* text) {
            // The sink locks the pool's mutex, which is not recursive, so Work must not hold it
            // while calling the engine. Messages after the first 100 are dropped.
            auto* pool = static_cast<CSentencePool*>(context);
            std::lock_guard<std::mutex> lock(pool->m_mutex);
            if (pool->m_messages.size() < 100) pool->m_messages.emplace_back(text);
        },
        this);
    bool usable = false;
    int32_t session = -1;
    {
        auto engine = std::make_unique<CTransEngine>();
        // Loading that fails for want of memory leaves the worker unusable.
        try {
            // Only the pair of the direction is listed and opened.
            if (engine->LoadPrivate(setup.settings, setup.factory, setup.source, setup.target)) {
                const int32_t pair = engine->FindPair(setup.source, setup.target);
                // With no pair found the session stays -1 and the worker unusable.
                session = pair >= 0 ? engine->OpenSession() : -1;
                if (session >= 0) {
                    engine->SelectPair(session, pair);
                    engine->SetOptionLanguage(session, setup.optionLanguage);
                    for (size_t i = 0; i < setup.options.size(); ++i) {
                        const auto& [index, text] = setup.options[i];
                        if (index >= 0)
                            engine->SetOptionValue(session, int32_t(i), index);
                        else
                            engine->SetOptionByName(session, int32_t(i),
                                                    Str16FromStrDyn(Dyn(text)));
                    }
                    CIntPairArray order;
                    for (const auto& [position, enabled] : setup.order)
                        order.Add({position, enabled});
                    // An empty order is not set, which leaves the session with the one it has.
                    if (!setup.order.empty()) (void)engine->SetDictionaryOrder(session, order);
                    usable = engine->TakeError(session) == 0 &&
                             engine->DictionaryCount(session) == setup.dictionaries;
                    (void)engine->TakeError(session);
                }
            }
        } catch (...) {
            // Whatever loading throws leaves this worker unusable, never
            // the process without its other workers.
            usable = false;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_readyWorkers;
            if (!usable) {
                ++m_failedWorkers;
                // An unusable worker never looks ahead, so its slot is set past any list number;
                // otherwise Idle would wait for it forever.
                m_aheadDone[worker] = UINT64_MAX;
            }
        }
        m_done.notify_all();
        uint64_t aheadDone = 0;
        for (;;) {
            TJob job;
            std::shared_ptr<const std::vector<std::string>> ahead;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // An unusable worker also wakes for queued sentences and answers them not ok,
                // because a number without a result would hold up TakeNext for good.
                m_work.wait(lock, [&] {
                    return m_stop || !m_queue.empty() || (usable && aheadDone != m_aheadNumber);
                });
                if (m_stop) break;
                if (m_queue.empty()) {
                    ahead = m_ahead;
                    // List and number are read under one lock so that they belong together. The
                    // list counts as done even if a sentence cuts it short; the rest is not taken
                    // up again.
                    aheadDone = m_aheadNumber;
                } else {
                    job = std::move(m_queue.front());
                    m_queue.pop_front();
                    ++m_busyWorkers;
                }
            }
            if (ahead) {
                LookUpAhead(*engine, session, *ahead);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_aheadDone[worker] = aheadDone;
                }
                m_done.notify_all();
                continue;
            }
            TTranslated translated;
            // A failure that escapes the engine (no memory) costs this
            // sentence, answered not ok, and never the thread.
            if (usable) {
                try {
                    engine->TranslateDetailed(session, PairsOf(job.sentence), RecordOf(job.sentence),
                                              CNodeHandle());
                    const bool ran = engine->RunDetailed(session) != 0;
                    // TakeError stands first so that it is called even when the run returned 0;
                    // after a false left side, && would skip it.
                    translated.ok = engine->TakeError(session) == 0 && ran;
                    if (translated.ok) {
                        const CSentencePairList results = engine->DetailedResults(session);
                        const CTranslationRecord record = engine->DetailedRecord(session);
                        translated.out = FromLists(results, record, job.withRecord);
                        // The marks are worked out here because the word test comes from this
                        // worker's session.
                        translated.marks =
                            UnknownMarks(results, record, engine->TargetWordTest(session));
                    }
                    // The session keeps nothing of the sentence past its run.
                    engine->TranslateDetailed(session, CSentencePairList(), CTranslationRecord(),
                                              CNodeHandle());
                } catch (...) {
                    // Not ok: the window tries the sentence on its own
                    // session and counts it among the run's failures.
                    translated = TTranslated();
                }
            }
            bool wanted = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // The count drops and the result is stored under one lock, so Discard cannot see 0
                // busy workers with a result still on its way.
                --m_busyWorkers;
                // A sentence handed in before a Discard is not kept.
                if (job.number >= m_taken) m_results.emplace(job.number, std::move(translated));
                // A waiting taker is woken when a few translations are
                // there in order, or when the sentences run out, or by the
                // last one in hand (Discard waits for that): each wake-up
                // takes a processor from an engine for a moment, so the
                // taker is woken to store several at once, not one by one.
                wanted = m_busyWorkers == 0;
                if (!wanted && job.number >= m_taken) {
                    uint64_t ready = 0;
                    while (ready < kWakeAfter && m_results.count(m_taken + ready) != 0) ++ready;
                    // With 5 due and 5, 6 and 8 stored, ready is 2, as the gap at 7 ends the run:
                    // the taker is woken only if the queue is empty. Once 5 to 12 are all there,
                    // ready is 8 and it is woken in any case.
                    wanted = ready == kWakeAfter || (ready > 0 && m_queue.empty());
                }
            }
            if (wanted) m_done.notify_all();
        }
        // The engine and everything it loaded go on this thread.
    }
    // Removed only after the block has destroyed the engine, so what that says still goes to the
    // pool.
    SetThreadMessageSink(nullptr, nullptr);
}
