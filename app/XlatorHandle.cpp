/*
 * Wraps one engine session per handle and forwards work to the engine with the session number and
 * converted text. A null engine pointer marks an empty handle, and the forwarders test it first
 * and answer with a neutral value instead of calling the engine. Copying clones the session,
 * moving transfers it, and Reset is the single place where one is closed. CEnglishOptionLanguage
 * builds on the handle's option language calls to change that language for a scope.
 */
#include "app/XlatorHandle.h"

#include <utility>

#include "engine/EngineApi.h"
#include "lang/LanguageTable.h"
#include "lang/SeparablePrefix.h"

namespace {

constexpr int32_t kEnglish = 9;

// Callers work with CStringDyn and the engine with CStr16, so text goes through Wide on the way in
// and Narrow on the way out.
CStr16 Wide(const CStringDyn& text) { return Str16FromStrDyn(text); }
CStringDyn Narrow(const CStr16& text) { return StrDynFromStr16(text); }

} // namespace

// Without an engine the session number is dropped, so that a null engine and kNoSession go
// together.
CXlatorHandle::CXlatorHandle(CEngineApi3* engine, int32_t session)
    : m_engine(engine), m_session(engine != nullptr ? session : kNoSession) {}

CXlatorHandle::CXlatorHandle(const CXlatorHandle& other) : m_session(other.m_session) {
    if (other.m_engine == nullptr) return;
    // A negative answer means that no clone was made. The engine pointer is set only after a
    // successful clone; otherwise the destructor would close a session this handle does not own.
    const int32_t clone = other.m_engine->CloneSession(other.m_session);
    if (clone < 0) {
        m_session = kNoSession;
        return;
    }
    m_engine = other.m_engine;
    m_session = clone;
}

// The clone is taken before the old session is closed, so that a handle
// assigned from a handle of the same session never clones a closed one.
CXlatorHandle& CXlatorHandle::operator=(const CXlatorHandle& other) {
    if (this == &other) return *this;
    CXlatorHandle copy(other);
    Reset();
    // Emptying the copy matters: its destructor runs at the end of this function and would
    // otherwise close the session just taken over.
    m_engine = std::exchange(copy.m_engine, nullptr);
    m_session = std::exchange(copy.m_session, kNoSession);
    return *this;
}

CXlatorHandle::CXlatorHandle(CXlatorHandle&& other) noexcept
    : m_engine(std::exchange(other.m_engine, nullptr)),
      m_session(std::exchange(other.m_session, kNoSession)) {}

CXlatorHandle& CXlatorHandle::operator=(CXlatorHandle&& other) noexcept {
    // Without this test a self-move would close the session in Reset and leave the handle empty.
    if (this == &other) return *this;
    Reset();
    m_engine = std::exchange(other.m_engine, nullptr);
    m_session = std::exchange(other.m_session, kNoSession);
    return *this;
}

CXlatorHandle::~CXlatorHandle() { Reset(); }

// Clearing both members after the close makes a second call do nothing, so the destructor can
// follow an explicit Reset without closing the session twice.
void CXlatorHandle::Reset() {
    if (m_engine != nullptr) m_engine->CloseSession(m_session);
    m_engine = nullptr;
    m_session = kNoSession;
}

CStringDyn CXlatorHandle::PairText() const {
    if (IsEmpty()) return CStringDyn();
    const int32_t language = m_engine->OptionLanguage(m_session);
    return Narrow(m_engine->LanguageName(m_engine->SourceLanguage(m_session), language)) + " / " +
           Narrow(m_engine->LanguageName(m_engine->TargetLanguage(m_session), language));
}

CStringDyn CXlatorHandle::SourceLanguageName() const {
    if (IsEmpty()) return CStringDyn();
    const int32_t source = m_engine->SourceLanguage(m_session);
    // The same language is passed twice: once as the language to name and once as the language to
    // name it in.
    return Narrow(m_engine->LanguageName(source, source));
}

bool CXlatorHandle::SelectReversePair() {
    if (IsEmpty()) return false;
    // Target and source are swapped in the search: a session going from 9 to 7 asks for the pair
    // from 7 to 9. The session is touched only once a pair is found.
    const int32_t pair =
        m_engine->FindPair(m_engine->TargetLanguage(m_session), m_engine->SourceLanguage(m_session));
    if (pair < 0) return false;
    m_engine->SelectPair(m_session, pair);
    return true;
}

bool CXlatorHandle::SameEngine(const CXlatorHandle& other) const {
    if (IsEmpty() || other.IsEmpty()) return false;
    // Both engines are asked for their name in this handle's option language; otherwise two
    // sessions set to different option languages could get different names for the same engine.
    const int32_t language = m_engine->OptionLanguage(m_session);
    return m_engine->EngineName(language) == other.m_engine->EngineName(language) &&
           m_engine->Version() == other.m_engine->Version() &&
           m_engine->InterfaceVersion() == other.m_engine->InterfaceVersion();
}

bool CXlatorHandle::SameDictionaries(const CXlatorHandle& other) const {
    if (IsEmpty() || other.IsEmpty()) return false;
    const int32_t count = m_engine->DictionaryCount(m_session);
    if (count != other.m_engine->DictionaryCount(other.m_session)) return false;
    const CIntPairArray mine = m_engine->DictionaryOrder(m_session);
    const CIntPairArray theirs = other.m_engine->DictionaryOrder(other.m_session);
    // The comparison is by position, so {0,1},{1,1} differs from {1,1},{0,1} although the same
    // dictionaries are active. The equal counts checked above let one index bound serve both
    // arrays.
    for (uint32_t i = 0; i < uint32_t(count); ++i) {
        const TIntPair& a = mine.GetAt(i);
        const TIntPair& b = theirs.GetAt(i);
        if (a.first != b.first || a.second != b.second) return false;
    }
    return true;
}

bool CXlatorHandle::SameAs(const CXlatorHandle& other) const {
    // Two empty handles are not the same: their languages would both read as -1, so emptiness is
    // ruled out before comparing.
    if (IsEmpty() || other.IsEmpty()) return false;
    return SourceLanguage() == other.SourceLanguage() &&
           TargetLanguage() == other.TargetLanguage() && SameEngine(other) &&
           SameDictionaries(other);
}

void CXlatorHandle::LanguageAccents(CStringDyn& source, CStringDyn& target) const {
    // Cleared before the empty test, so a reused string never keeps the accents of an earlier
    // handle.
    source = CStringDyn();
    target = CStringDyn();
    if (IsEmpty()) return;
    source = GetLanguageAccentsByWinLangId(SourceLanguage());
    target = GetLanguageAccentsByWinLangId(TargetLanguage());
}

CNodeWordArray CXlatorHandle::LookUp(const CStringDyn& word) const {
    CNodeWordArray result;
    if (IsEmpty()) return result;
    const CNodeWordArray found = m_engine->LookUpEntries(m_session, Wide(word));
    // Without a first entry the word is not looked up in pieces at all. Otherwise only entry 0 of
    // this list is kept: three entries found here and two from LookUpMore give a result of three.
    if (found.GetCount() == 0) return result;
    result.Add(found.GetAt(0));
    const CNodeWordArray more = m_engine->LookUpMore(m_session, Wide(word));
    for (uint32_t i = 0; i < more.GetCount(); ++i) result.Add(more.GetAt(i));
    return result;
}

CNodeWordArray CXlatorHandle::FindEntries(const CStringDyn& word) const {
    if (IsEmpty()) return CNodeWordArray();
    return m_engine->LookUpEntries(m_session, Wide(word));
}

bool CXlatorHandle::HasEntries(const CStringDyn& word) const {
    if (IsEmpty()) return false;
    // The headword test comes first, so the entry list is built only when that test fails.
    return m_engine->IsHeadword(m_session, Wide(word)) != 0 || FindEntries(word).GetCount() > 0;
}

CStringDyn CXlatorHandle::Translate(const CStringDyn& text) const {
    return IsEmpty() ? CStringDyn() : Narrow(m_engine->Translate(m_session, Wide(text)));
}

void CXlatorHandle::TranslateDetailed(const CSentencePairList& sentences,
                                      const CTranslationRecord& record,
                                      const CNodeHandle& tree) const {
    if (!IsEmpty()) m_engine->TranslateDetailed(m_session, sentences, record, tree);
}

bool CXlatorHandle::IsAbbreviation(const CStringDyn& word) const {
    return !IsEmpty() && m_engine->IsKnownWord(m_session, Wide(word)) != 0;
}

CStringArray CXlatorHandle::Abbreviations() const {
    return IsEmpty() ? CStringArray() : m_engine->Abbreviations(m_session);
}

CStringDyn CXlatorHandle::NextRuleGroup(const CStringDyn& group) const {
    return IsEmpty() ? CStringDyn() : Narrow(m_engine->NextRuleGroup(m_session, Wide(group)));
}

CStringDyn CXlatorHandle::FirstRuleSet(const CStringDyn& group) const {
    return IsEmpty() ? CStringDyn() : Narrow(m_engine->FirstRuleSet(m_session, Wide(group)));
}

CStringDyn CXlatorHandle::NextRuleSet(const CStringDyn& group, const CStringDyn& name) const {
    return IsEmpty() ? CStringDyn()
                     : Narrow(m_engine->NextRuleSet(m_session, Wide(group), Wide(name)));
}

void CXlatorHandle::SetBreakPoint(const CStringDyn& ruleSet) const {
    if (!IsEmpty()) m_engine->SetBreakPoint(m_session, Wide(ruleSet));
}

int32_t CXlatorHandle::InflPatternCount(const CStringDyn& word, int32_t pofs, int32_t gender) const {
    return IsEmpty() ? 0 : m_engine->InflPatternCount(m_session, Wide(word), pofs, gender);
}

TCodedText CXlatorHandle::InflPattern(int32_t pofs, const CStringDyn& word, int32_t gender, int32_t index) const {
    // An empty handle answers with code 255, the same as an index past the end, so a loop that
    // stops at 255 ends at once.
    return IsEmpty() ? TCodedText{CStringDyn(), 255} : m_engine->InflPattern(m_session, pofs, Wide(word), gender, index);
}

int32_t CXlatorHandle::GuessInflPattern(const CStringDyn& word, int32_t pofs, int32_t gender) const {
    return IsEmpty() ? 0 : m_engine->GuessInflPattern(m_session, Wide(word), pofs, gender);
}

int32_t CXlatorHandle::SourceLanguage() const {
    return IsEmpty() ? -1 : m_engine->SourceLanguage(m_session);
}

int32_t CXlatorHandle::TargetLanguage() const {
    return IsEmpty() ? -1 : m_engine->TargetLanguage(m_session);
}

int32_t CXlatorHandle::OptionLanguage() const {
    // Answering English for an empty handle also means that CEnglishOptionLanguage finds nothing
    // to switch or restore on one.
    return IsEmpty() ? kEnglish : m_engine->OptionLanguage(m_session);
}

// Const because the change is made in the engine's session, not in the handle; everyone using this
// handle sees the new language.
void CXlatorHandle::SetOptionLanguage(int32_t language) const {
    if (!IsEmpty()) m_engine->SetOptionLanguage(m_session, language);
}

CEnglishOptionLanguage::CEnglishOptionLanguage(const CXlatorHandle& handle)
    : m_handle(handle), m_previous(handle.OptionLanguage()) {
    // A session in language 7 is set to 9 here and back to 7 in the destructor. One already in
    // English is left alone, so a nested object changes nothing and the outer one does the
    // restoring.
    if (m_previous != kEnglish) m_handle.SetOptionLanguage(kEnglish);
}

CEnglishOptionLanguage::~CEnglishOptionLanguage() {
    // The handle is held by reference, so it must outlive this object, and the old language goes
    // to whatever session the handle holds at this moment.
    if (m_previous != kEnglish) m_handle.SetOptionLanguage(m_previous);
}

void LookUpLetterTable(CStringDyn& result, const CStringDyn& word) {
    result = NextSeparablePrefix(word, CStringDyn());
}
