#pragma once
// Sentences translated side by side: a pool of private engines, each on a
// thread of its own with one session on the direction, options and
// dictionary order of a session of the process's engine. The sentences of a
// document are independent of one another, so each goes to whichever engine
// is free, and their translations come back in the order they went in.
//
// The engines share nothing they write: each loads its own dictionaries,
// analysers, rules stores and caches, opens its own files and keeps its own
// free blocks. Sentences and translations cross between threads only as
// plain bytes (TSentence), so that no reference-counted text is shared.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/SentencePairList.h"
#include "engine/LexiconDirectory.h"
#include "model/TranslationRecord.h"

class CTransEngine;

class CSentencePool {
public:
    // A sentence's pairs and translation record as plain bytes.
    struct TPair {
        std::string source;
        std::string target;
        int8_t tokenClass = kNoTokenClass;
        bool operator==(const TPair&) const = default;
    };
    struct TSentence {
        std::string prefix;
        std::vector<TPair> pairs;
        std::string record; // CTranslationRecord::ToText
        bool operator==(const TSentence&) const = default;
    };
    // A translated sentence: the results and record of the detailed run
    // and the marks of its unknown words, or not ok when the run failed.
    struct TTranslated {
        bool ok = false;
        TSentence out;
        // Which results the joins mark as unknown words (UnknownMarks),
        // worked out by the engine that translated the sentence.
        std::vector<bool> marks;
    };

    // The record's text is left out when `withRecord` is false.
    static TSentence FromLists(const CSentencePairList& pairs, const CTranslationRecord& record,
                               bool withRecord = true);
    static CSentencePairList PairsOf(const TSentence& sentence);
    static CTranslationRecord RecordOf(const TSentence& sentence);

    // One per processor the process may run on, at most eight.
    static unsigned DefaultWorkers();

    // What a pool's engines and sessions are made from, in plain bytes:
    // the settings the engines are loaded with, the direction, the option
    // language and values, the dictionary order, and the stamp of the
    // session's rules and dictionaries. A pool made from the same setup as
    // a session's now translates as the session does.
    struct TSetup {
        std::vector<std::string> settings;
        TAnalyzerFactory factory;
        int32_t source = 0;
        int32_t target = 0;
        int32_t optionLanguage = 9;
        // Per option: the value's index, or -1 and the value as text.
        std::vector<std::pair<int32_t, std::string>> options;
        std::vector<std::pair<int32_t, int32_t>> order;
        // The dictionaries in the session's set: an engine that finds
        // another number (one held by another process at loading, or freed
        // since) would not look words up as the session does.
        int32_t dictionaries = 0;
        uint64_t stamp = 0;
        // The same engines and sessions (the factory is the engine's own).
        bool SameAs(const TSetup& other) const;
    };
    // The setup of a session of the process's loaded engine now, read on
    // the calling thread; the session's direction is loaded if it was not.
    // An error the reading leaves in the session stays there.
    static TSetup SetupOf(CTransEngine& engine, int32_t session);

    // Starts `workers` engines on the direction, options and dictionary
    // order the session of the engine has now. The engine must be the
    // process's loaded engine; it is only read here, on the calling thread.
    CSentencePool(CTransEngine& engine, int32_t session, unsigned workers);
    // Starts `workers` engines on a setup SetupOf read; they load on their
    // threads, and sentences handed in meanwhile wait for them.
    CSentencePool(TSetup setup, unsigned workers);
    // Stops the workers: sentences not translated yet are dropped, one in
    // hand is finished first.
    ~CSentencePool();
    CSentencePool(const CSentencePool&) = delete;
    CSentencePool& operator=(const CSentencePool&) = delete;

    unsigned Workers() const { return unsigned(m_threads.size()); }
    const TSetup& Setup() const { return *m_setup; }
    // Hands in a sentence; its translation comes back after those of every
    // sentence handed in before it, with the record's text only when
    // `withRecord` (writing it out costs a twentieth of a sentence's time).
    void Submit(TSentence sentence, bool withRecord = true);
    // The translation of the next sentence in order, when it is there
    // within `wait`; false when it is not (yet).
    bool TakeNext(TTranslated& out, std::chrono::milliseconds wait);
    // Sentences handed in whose translation was not taken yet.
    uint64_t Outstanding() const;
    // Drops the sentences not translated yet and the translations not
    // taken, and waits for those in hand: the pool is then as it was
    // before the first sentence, its engines loaded, ready for another run.
    void Discard();
    // Texts whose words each engine looks up while it has no sentence to
    // translate (CTransEngine::LookUpAhead), so that a run's first
    // sentences find them kept instead of each engine looking every word
    // up for itself then. Sentences handed in go first: an engine leaves
    // the texts as soon as one waits. Replaces texts given before; an
    // engine that has looked some up does not do them again.
    void LookUpAhead(std::vector<std::string> texts);
    // The words an engine looks up ahead at most.
    static constexpr size_t kMostWordsAhead = 1000;
    // Whether the pool has nothing to do: every worker has loaded its engine
    // (or given up), no sentence waits or is in hand, and every engine has
    // looked up the texts ahead it was given.
    bool Idle() const;
    // Whether every worker has loaded its engine or given up.
    bool Ready() const;
    // Whether the workers' engines could not translate at all (no engine,
    // no such direction): every translation then comes back not ok. Waits
    // until every worker has loaded its engine or given up.
    bool Failed() const;
    // What the workers' engines said (loading messages the process's engine
    // said already, soft checks), kept rather than shown from their threads.
    std::vector<std::string> Messages() const;

private:
    void Work(const TSetup& setup, size_t worker);
    // A worker's look-up of the texts ahead, left when a sentence waits.
    void LookUpAhead(CTransEngine& engine, int32_t session, const std::vector<std::string>& texts);

    std::unique_ptr<TSetup> m_setup;
    mutable std::mutex m_mutex;
    std::condition_variable m_work;  // a sentence was handed in, or stop
    mutable std::condition_variable m_done;  // a translation is there, or a worker is ready
    struct TJob {
        uint64_t number = 0;
        TSentence sentence;
        bool withRecord = true;
    };
    std::deque<TJob> m_queue;
    // The texts to look up ahead, and how often they were given: a worker
    // looks up the texts of a number it has not seen yet.
    std::shared_ptr<const std::vector<std::string>> m_ahead;
    uint64_t m_aheadNumber = 0;
    // Per worker, the number of the texts it has looked up last (all, for
    // a worker whose engine could not load).
    std::vector<uint64_t> m_aheadDone;
    std::map<uint64_t, TTranslated> m_results;
    uint64_t m_submitted = 0;
    uint64_t m_taken = 0;
    bool m_stop = false;
    unsigned m_busyWorkers = 0;   // translating a sentence now
    unsigned m_readyWorkers = 0;  // loaded, or given up
    unsigned m_failedWorkers = 0;
    std::vector<std::string> m_messages;
    std::vector<std::thread> m_threads;
};
