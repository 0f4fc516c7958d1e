#include "project/PooledTranslation.h"

#include <algorithm>
#include <utility>

#include "engine/TransEngine.h"

namespace {

// Sentences handed in ahead per engine: enough that no engine waits while
// the window stores and shows the translations before.
constexpr size_t kAheadPerWorker = 4;

} // namespace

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
                                       std::vector<int32_t> indexes, TPrepare prepare)
    : m_indexes(std::move(indexes)), m_prepare(std::move(prepare)) {
    const size_t useful = std::max<size_t>(m_indexes.size(), 1);
    m_pool = std::make_unique<CSentencePool>(dynamic_cast<CTransEngine&>(engine), session,
                                             unsigned(std::min<size_t>(Workers(), useful)));
    Feed();
}

void CPooledTranslation::Feed() {
    const size_t ahead = kAheadPerWorker * m_pool->Workers();
    while (m_next < m_indexes.size() && m_handedIn.size() < ahead) {
        CSentencePool::TSentence input;
        TMdfRecordCodes codes;
        const bool ready = m_prepare(m_indexes[m_next], input, codes);
        m_pool->Submit(ready ? std::move(input) : CSentencePool::TSentence());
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
