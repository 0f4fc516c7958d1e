#include "project/PooledTranslation.h"

#include <algorithm>
#include <utility>

#include "engine/TransEngine.h"
#include "platform/sv/Application.h"

namespace {

// Sentences handed in ahead per engine: enough that no engine waits while
// the window stores and shows the translations before, nor while the
// window waits for a long sentence whose translation comes next (the
// sentences after it are done meanwhile).
constexpr size_t kAheadPerWorker = 32;

// How often the pool kept is compared with the session it is kept for.
constexpr uint32_t kCheckIntervalMs = 500;

std::chrono::milliseconds& IdleLimit() {
    // Ten minutes: loading again costs a moment of every processor, and
    // keeping costs each engine's memory.
    static std::chrono::milliseconds limit = std::chrono::minutes(10);
    return limit;
}

} // namespace

CWarmPool& CWarmPool::Instance() {
    static CWarmPool keeper;
    return keeper;
}

CWarmPool::~CWarmPool() { Close(); }

void CWarmPool::SetIdleLimit(std::chrono::milliseconds limit) { IdleLimit() = limit; }

const CWarmPool::TWanted* CWarmPool::Wanted() const { return m_wanted.empty() ? nullptr : &m_wanted.back(); }

void CWarmPool::Want(const void* owner, CEngineApi3* engine, int32_t session, TAheadTexts ahead) {
    std::erase_if(m_wanted, [owner](const TWanted& w) { return w.owner == owner; });
    auto* own = dynamic_cast<CTransEngine*>(engine);
    if (own == nullptr || session < 0 || !own->IsLoadedFromFolder() || own->InterfaceVersion() < 2)
        return;
    m_wanted.push_back({owner, own, session, std::move(ahead)});
    m_asleep = false;
    Schedule();
}

void CWarmPool::Forget(const void* owner) {
    std::erase_if(m_wanted, [owner](const TWanted& w) { return w.owner == owner; });
    if (m_wanted.empty()) {
        Close();
        m_timer.reset();
    }
}

void CWarmPool::Schedule() {
    if (!sv::Application::IsInitialized())
        return;
    if (!m_timer) {
        m_timer = std::make_unique<sv::Timer>();
        m_timer->SetTimeout(kCheckIntervalMs);
        m_timer->SetTimeoutHdl([this] { Check(); });
    }
    if (!m_timer->IsActive())
        m_timer->Start();
}

void CWarmPool::Close() {
    // A pool lent to a run goes when the run gives it back.
    m_pool.reset();
    m_poolEngine = nullptr;
    m_lent = false;
    m_seen.reset();
}

std::shared_ptr<CSentencePool> CWarmPool::Take(CTransEngine& engine, int32_t session, unsigned workers) {
    CSentencePool::TSetup setup = CSentencePool::SetupOf(engine, session);
    (void)engine.TakeError(session);
    if (m_lent)
        // Another run has the pool: this one has its own, not kept.
        return std::make_shared<CSentencePool>(std::move(setup), workers);
    const bool fits = m_pool && m_poolEngine == &engine && m_pool->Setup().SameAs(setup) &&
                      m_pool->Workers() >= workers && !(m_pool->Ready() && m_pool->Failed());
    if (!fits) {
        Close();
        m_pool = std::make_shared<CSentencePool>(std::move(setup), workers);
        m_poolEngine = &engine;
    }
    m_lent = true;
    m_asleep = false;
    m_seen.reset();
    m_lastUse = std::chrono::steady_clock::now();
    return m_pool;
}

void CWarmPool::GiveBack(const std::shared_ptr<CSentencePool>& pool) {
    if (!pool || pool != m_pool)
        return;
    pool->Discard();
    m_lent = false;
    m_lastUse = std::chrono::steady_clock::now();
    if (Wanted() == nullptr)
        Close();
    else
        Schedule();
}

void CWarmPool::Check() {
    const TWanted* wanted = Wanted();
    if (wanted == nullptr) {
        Close();
        return;
    }
    if (m_lent) {
        Schedule();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (m_pool && now - m_lastUse >= IdleLimit()) {
        Close();
        m_asleep = true;
    }
    if (m_asleep)
        return;
    CTransEngine& engine = *wanted->engine;
    // Nothing is read while the engine translates or loads (the check may
    // run from its progress callback), nor loaded for a direction the
    // session has not used yet.
    if (engine.IsWorking() || !engine.SessionLoaded(wanted->session) || CPooledTranslation::Workers() < 2) {
        Schedule();
        return;
    }
    CSentencePool::TSetup setup = CSentencePool::SetupOf(engine, wanted->session);
    if (m_pool && m_poolEngine == &engine && m_pool->Setup().SameAs(setup)) {
        m_seen.reset();
    } else if (m_seen && m_seen->SameAs(setup)) {
        // Changed and held still since the last check: loaded again.
        Close();
        m_pool = std::make_shared<CSentencePool>(std::move(setup), CPooledTranslation::Workers());
        m_poolEngine = &engine;
        m_lastUse = now;
        // While the user looks at the window, the engines look up the
        // words it will most likely translate first.
        if (wanted->ahead)
            m_pool->LookUpAhead(wanted->ahead());
    } else {
        // A stale pool is of no use: its memory goes now.
        Close();
        m_seen = std::make_unique<CSentencePool::TSetup>(std::move(setup));
    }
    Schedule();
}

namespace {

unsigned& WorkersSetting() {
    static unsigned workers = 0;
    return workers;
}

} // namespace

void CPooledTranslation::SetWorkers(unsigned workers) { WorkersSetting() = workers; }

unsigned CPooledTranslation::Workers() {
    return WorkersSetting() == 0 ? CSentencePool::DefaultWorkers() : WorkersSetting();
}

bool CPooledTranslation::Worthwhile(CEngineApi3* engine, int32_t sentences) {
    auto* own = dynamic_cast<CTransEngine*>(engine);
    return own != nullptr && sentences > 1 && Workers() > 1 && own->IsLoadedFromFolder() &&
           own->InterfaceVersion() >= 2;
}

CPooledTranslation::CPooledTranslation(CEngineApi3& engine, int32_t session,
                                       std::vector<int32_t> indexes, TPrepare prepare, bool withRecords)
    : m_indexes(std::move(indexes)), m_prepare(std::move(prepare)), m_withRecords(withRecords) {
    const size_t useful = std::max<size_t>(m_indexes.size(), 1);
    m_pool = CWarmPool::Instance().Take(dynamic_cast<CTransEngine&>(engine), session,
                                        unsigned(std::min<size_t>(Workers(), useful)));
    Feed();
}

CPooledTranslation::~CPooledTranslation() { CWarmPool::Instance().GiveBack(m_pool); }

void CPooledTranslation::Feed() {
    const size_t ahead = kAheadPerWorker * m_pool->Workers();
    // Sentences are made ready in runs, once half of those handed in are
    // taken back: the document reaches a sentence by moving record by record
    // from the one it holds, so making one sentence ready far ahead of the
    // one stored, and going back, would cost the distance both ways for
    // every sentence.
    if (m_handedIn.size() > ahead / 2) return;
    while (m_next < m_indexes.size() && m_handedIn.size() < ahead) {
        CSentencePool::TSentence input;
        TMdfRecordCodes codes;
        const bool ready = m_prepare(m_indexes[m_next], input, codes);
        m_pool->Submit(ready ? std::move(input) : CSentencePool::TSentence(), m_withRecords);
        m_handedIn.emplace_back(ready, std::move(codes));
        ++m_next;
    }
}

bool CPooledTranslation::Next(TDone& done, std::chrono::milliseconds wait) {
    if (Finished()) return false;
    Feed();
    CSentencePool::TTranslated translated;
    if (!m_pool->TakeNext(translated, wait)) return false;
    auto [ready, codes] = std::move(m_handedIn.front());
    m_handedIn.pop_front();
    done.index = m_indexes[m_taken++];
    done.translated = std::move(translated);
    done.translated.ok = done.translated.ok && ready;
    done.codes = std::move(codes);
    Feed();
    return true;
}
