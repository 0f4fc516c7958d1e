/*
 * Answers engine calls from two lists in memory, language pairs and sessions, with the index in
 * each list serving as the id. Closing a session clears its open flag but keeps its slot, so other
 * ids do not shift and an old id is not given out again. Calls that work on a session resolve it
 * through Find, and for a closed or unknown id they do nothing or answer -1 or 0. Look-ups are
 * recorded and return no entries.
 */
#include "app/tests/EngineDouble.h"

#include <algorithm>

#include "lang/LanguageTable.h"

namespace apptest {

int CEngineDouble::OpenSessionCount() const {
    return int(std::count_if(m_sessions.begin(), m_sessions.end(), [](const TSession& s) { return s.open; }));
}

// The pair is looked up first, so an unknown direction gives -1 without leaving an open session
// behind.
int32_t CEngineDouble::OpenDirection(int32_t source, int32_t target) {
    const int32_t pair = FindPair(source, target);
    if (pair < 0)
        return -1;
    const int32_t session = OpenSession();
    SelectPair(session, pair);
    return session;
}

// The pointer leads into the vector and holds only until the next session is added.
CEngineDouble::TSession* CEngineDouble::Find(int32_t session) {
    if (session < 0 || size_t(session) >= m_sessions.size() || !m_sessions[size_t(session)].open)
        return nullptr;
    return &m_sessions[size_t(session)];
}

int32_t CEngineDouble::OpenSession() {
    m_sessions.push_back(TSession());
    return int32_t(m_sessions.size() - 1);
}

int32_t CEngineDouble::CloneSession(int32_t session) {
    const TSession* s = Find(session);
    if (s == nullptr)
        return -1;
    // Copied before push_back, because growing the vector may move its elements and leave `s`
    // dangling.
    const TSession copy = *s;
    m_sessions.push_back(copy);
    return int32_t(m_sessions.size() - 1);
}

void CEngineDouble::CloseSession(int32_t session) {
    if (TSession* s = Find(session))
        s->open = false;
}

int32_t CEngineDouble::PairSource(int32_t pair) {
    return pair >= 0 && size_t(pair) < m_pairs.size() ? m_pairs[size_t(pair)].first : -1;
}

int32_t CEngineDouble::PairTarget(int32_t pair) {
    return pair >= 0 && size_t(pair) < m_pairs.size() ? m_pairs[size_t(pair)].second : -1;
}

int32_t CEngineDouble::FindPair(int32_t source, int32_t target) {
    for (size_t i = 0; i < m_pairs.size(); ++i)
        if (m_pairs[i].first == source && m_pairs[i].second == target)
            return int32_t(i);
    return -1;
}

CStr16 CEngineDouble::LanguageName(int32_t language, int32_t uiLanguage) {
    return LanguageNameIn(language, uiLanguage);
}

void CEngineDouble::SetOptionLanguage(int32_t session, int32_t language) {
    if (TSession* s = Find(session))
        s->optionLanguage = language;
}

int32_t CEngineDouble::OptionLanguage(int32_t session) {
    const TSession* s = Find(session);
    return s ? s->optionLanguage : 0;
}

void CEngineDouble::SelectPair(int32_t session, int32_t pair) {
    TSession* s = Find(session);
    if (s != nullptr && pair >= 0 && size_t(pair) < m_pairs.size())
        s->pair = pair;
}

// PairSource checks the range itself, so a session with no valid pair gives -1, just as a closed
// one does.
int32_t CEngineDouble::SourceLanguage(int32_t session) {
    const TSession* s = Find(session);
    return s ? PairSource(s->pair) : -1;
}

int32_t CEngineDouble::TargetLanguage(int32_t session) {
    const TSession* s = Find(session);
    return s ? PairTarget(s->pair) : -1;
}

CNodeWordArray CEngineDouble::LookUpEntries(int32_t session, const CStr16& word) {
    m_lookUps.push_back({SourceLanguage(session), std::string(StrDynFromStr16(word).c_str())});
    return {};
}

} // namespace apptest
