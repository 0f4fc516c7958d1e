#include "engine/TransEngine.h"

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/SoftCheck.h"
#include "core/OutputMessage.h"
#include "core/Status.h"
#include "rules/RuleCompiler.h"
#include "rules/RuleSymbolTable.h"
#include "core/LangString.h"
#include "core/WordSet.h"
#include "engine/SentenceContext.h"
#include "engine/TextTranslation.h"
#include "engine/TranslationOptions.h"
#include "lang/LanguageTable.h"
#include "model/WordAnalyzerRef.h"
#include "platform/kit/Kit.h"
#include "platform/os/Path.h"
#include "storage/DictionaryBase.h"
#include "storage/DictionarySet.h"
#include "storage/RuleStore.h"

#include <limits>
#include <set>
#include <string>
#include <utility>
#include <new>

namespace {

constexpr int32_t kInterfaceVersion = 2;
constexpr const char* kVersion = "1.00";

CStr16 Widen(const CStringDyn& text) {
    return Str16FromStrDyn(text);
}

int32_t AnalyzerWinLangId(const CWordAnalyzerRef* analyzer) {
    return LanguageToWinLangId(analyzer ? analyzer->Language() : LangNone);
}

} // namespace

CTransEngine::~CTransEngine() {
    // Sessions go first: they point into the pairs the directory owns.
    m_sessions.clear();
}

CEngineSession* CTransEngine::SessionOnly(int32_t session) {
    if (session < 0 || size_t(session) >= m_sessions.size()) return nullptr;
    // Open and Clone only ever add sessions they made.
    CEngineSession* s = m_sessions[size_t(session)].get();
    return QZ_CHECK(s != nullptr) ? s : nullptr;
}

bool CTransEngine::SessionLoaded(int32_t session) {
    const CEngineSession* s = SessionOnly(session);
    return s != nullptr && s->pair >= 0 && !s->pairPending;
}

uint64_t CTransEngine::ChangeStamp(int32_t session) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return 0;
    CRuleStore* store = s->resources.options != nullptr ? s->resources.options->RuleStore() : nullptr;
    const uint64_t rules = store != nullptr ? uint32_t(store->ChangeCount()) : 0;
    const uint64_t words =
        s->resources.sourceDictionaries != nullptr ? s->resources.sourceDictionaries->ChangeStamp() : 0;
    return rules << 32 | words;
}

bool CTransEngine::NarrowInto(CEngineSession& s,
                              std::initializer_list<std::pair<const CStr16&, CStringDyn&>> texts) {
    return SessionCall(s, false, [&] {
        for (const auto& [from, to] : texts)
            to = StrDynFromStr16(from);
        return true;
    });
}

CEngineSession* CTransEngine::Session(int32_t session) {
    CEngineSession* s = SessionOnly(session);
    if (s != nullptr && s->pairPending) ReadyPair(*s);
    return s;
}

namespace {

// Counts a piece of work in progress while it lives, whichever way the work
// ends.
class TWorkCount {
public:
    explicit TWorkCount(std::atomic<int>& depth) : m_depth(depth) { ++m_depth; }
    ~TWorkCount() { --m_depth; }
    TWorkCount(const TWorkCount&) = delete;
    TWorkCount& operator=(const TWorkCount&) = delete;

private:
    std::atomic<int>& m_depth;
};

} // namespace

bool CTransEngine::LoadPairEntry(TPairEntry& entry) {
    if (entry.pending) {
        entry.pending = false;
        // What loading says (a message box) lets the window's timers run.
        const TWorkCount loading(m_workDepth);
        CPairResources loaded;
        if (m_directory && m_directory->LoadDirection(entry.source, entry.target, loaded)) {
            entry.resources = loaded;
        } else {
            // Why is said while loading; the direction is offered no more.
            entry.withdrawn = true;
            entry.resources = CPairResources();
        }
    }
    return !entry.withdrawn;
}

void CTransEngine::ReadyPair(CEngineSession& session) {
    session.pairPending = false;
    if (session.pair < 0 || uint32_t(session.pair) >= m_pairs.GetCount()) return;
    TPairEntry& entry = m_pairs.GetAt(uint32_t(session.pair));
    if (!LoadPairEntry(entry)) {
        // The session keeps its options; it translates nothing.
        const COptionSettings options = session.options;
        session.resources = CPairResources();
        session.options = options;
        return;
    }
    session.resources = entry.resources;
    if (m_directory) session.dictionaryOrder = m_directory->DefaultDictionaryOrder(entry.source, entry.target);
    if (session.resources.sourceDictionaries)
        (void)session.resources.sourceDictionaries->SetOrder(session.dictionaryOrder);
}

int32_t CTransEngine::OptionFileLanguage(const CEngineSession& session) {
    return WinLangIdToLanguage(session.optionLanguage);
}

void CTransEngine::MakeFresh(CEngineSession& session) const {
    session.ResetFields();
    session.resources = m_defaultResources;
    session.options = COptionSettings(m_defaultResources.optionFile, EnglishLanguageId());
    // The first direction, loaded when the session first needs it.
    if (m_pairs.GetCount() > 0) {
        session.pair = 0;
        session.pairPending = m_pairs.GetAt(0).pending;
    }
}

void CTransEngine::Reserved0() {}

int32_t CTransEngine::OpenSession() {
    try {
        for (size_t i = 0; i < m_sessions.size(); ++i) {
            if (!m_sessions[i]->inUse) {
                MakeFresh(*m_sessions[i]);
                return int32_t(i);
            }
        }
        if (m_sessions.size() >= size_t(std::numeric_limits<int32_t>::max())) return -1;
        auto fresh = std::make_unique<CEngineSession>();
        MakeFresh(*fresh);
        m_sessions.push_back(std::move(fresh));
        return int32_t(m_sessions.size() - 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// The clone is always in use, even when the session it copies was closed:
// an id handed out must not be handed out again by the next OpenSession.
int32_t CTransEngine::CloneSession(int32_t session) {
    const CEngineSession* source = SessionOnly(session);
    if (!source) return -1;
    try {
        for (size_t i = 0; i < m_sessions.size(); ++i) {
            if (!m_sessions[i]->inUse) {
                m_sessions[i]->CopyFieldsFrom(*source);
                m_sessions[i]->inUse = true;
                return int32_t(i);
            }
        }
        if (m_sessions.size() >= size_t(std::numeric_limits<int32_t>::max())) return -1;
        auto copy = std::make_unique<CEngineSession>();
        copy->CopyFieldsFrom(*source);
        copy->inUse = true;
        m_sessions.push_back(std::move(copy));
        return int32_t(m_sessions.size() - 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void CTransEngine::CloseSession(int32_t session) {
    if (CEngineSession* s = SessionOnly(session)) s->inUse = false;
}

CStr16 CTransEngine::EngineName(int32_t uiLanguage) {
    return GetEngineCodeName(uiLanguage);
}

CStr16 CTransEngine::CopyrightText(int32_t uiLanguage) {
    return GetEngineCopyright(uiLanguage);
}

CStr16 CTransEngine::Version() {
    return CStr16(kVersion);
}

int32_t CTransEngine::InterfaceVersion() {
    return kInterfaceVersion;
}

int32_t CTransEngine::PairCount() {
    return int32_t(m_pairs.GetCount());
}

int32_t CTransEngine::PairSource(int32_t pair) {
    if (pair < 0 || uint32_t(pair) >= m_pairs.GetCount()) return -1;
    return m_pairs.GetAt(uint32_t(pair)).source;
}

int32_t CTransEngine::PairTarget(int32_t pair) {
    if (pair < 0 || uint32_t(pair) >= m_pairs.GetCount()) return -1;
    return m_pairs.GetAt(uint32_t(pair)).target;
}

int32_t CTransEngine::FindPair(int32_t source, int32_t target) {
    for (uint32_t i = 0; i < m_pairs.GetCount(); ++i) {
        const TPairEntry& entry = m_pairs.GetAt(i);
        if (entry.source == source && entry.target == target && !entry.withdrawn)
            return int32_t(i);
    }
    return -1;
}

CStr16 CTransEngine::LanguageName(int32_t language, int32_t uiLanguage) {
    return LanguageNameIn(language, uiLanguage);
}

void CTransEngine::SetOptionLanguage(int32_t session, int32_t language) {
    CEngineSession* s = SessionOnly(session);
    if (!s) return;
    const int32_t id = WinLangIdToLanguage(language);
    if (id == LangNone) {
        s->error = kErrorUnknownLanguage;
        return;
    }
    s->optionLanguage = language;
    s->options.SetLanguage(id);
}

int32_t CTransEngine::OptionLanguage(int32_t session) {
    const CEngineSession* s = SessionOnly(session);
    return s ? s->optionLanguage : -1;
}

void CTransEngine::SelectPair(int32_t session, int32_t pair) {
    CEngineSession* s = SessionOnly(session);
    if (!s || !m_directory) return;
    if (pair < 0 || uint32_t(pair) >= m_pairs.GetCount()) {
        s->error = kErrorBadPair;
        return;
    }
    const TPairEntry& entry = m_pairs.GetAt(uint32_t(pair));
    s->resources = entry.resources;
    s->options = COptionSettings(entry.resources.optionFile, OptionFileLanguage(*s));
    s->pair = pair;
    // A session that chooses a direction is about to translate with it: a
    // direction not loaded yet is loaded now, so that its first
    // translation does not pay for it.
    s->pairPending = entry.pending;
    if (entry.pending) {
        ReadyPair(*s);
        return;
    }
    s->dictionaryOrder = m_directory->DefaultDictionaryOrder(entry.source, entry.target);
    if (s->resources.sourceDictionaries)
        (void)s->resources.sourceDictionaries->SetOrder(s->dictionaryOrder);
}

int32_t CTransEngine::SourceLanguage(int32_t session) {
    const CEngineSession* s = SessionOnly(session);
    if (s && s->pairPending) return m_pairs.GetAt(uint32_t(s->pair)).source;
    return s ? AnalyzerWinLangId(s->resources.sourceAnalyzer) : -1;
}

int32_t CTransEngine::TargetLanguage(int32_t session) {
    const CEngineSession* s = SessionOnly(session);
    if (s && s->pairPending) return m_pairs.GetAt(uint32_t(s->pair)).target;
    return s ? AnalyzerWinLangId(s->resources.targetAnalyzer) : -1;
}

int32_t CTransEngine::OptionCount(int32_t session) {
    const CEngineSession* s = SessionOnly(session);
    return s ? s->options.File().OptionCount() : 0;
}

CStr16 CTransEngine::OptionName(int32_t session, int32_t option) {
    const CEngineSession* s = SessionOnly(session);
    if (!s) return CStr16();
    return Widen(s->options.File().OptionName(option, OptionFileLanguage(*s)));
}

int32_t CTransEngine::OptionValueCount(int32_t session, int32_t option) {
    const CEngineSession* s = SessionOnly(session);
    return s ? s->options.File().ValueCount(option) : -1;
}

CStr16 CTransEngine::OptionValueName(int32_t session, int32_t option, int32_t value) {
    const CEngineSession* s = SessionOnly(session);
    if (!s) return CStr16();
    return Widen(s->options.File().ValueName(option, value, OptionFileLanguage(*s)));
}

CStr16 CTransEngine::OptionValueText(int32_t session, int32_t option) {
    const CEngineSession* s = SessionOnly(session);
    return s ? Widen(s->options.ValueText(option)) : CStr16();
}

int32_t CTransEngine::OptionValueIndex(int32_t session, int32_t option) {
    const CEngineSession* s = SessionOnly(session);
    if (!s) return -1;
    const uint16_t index = s->options.ValueIndex(option);
    return index == 0xFFFF ? -1 : int32_t(index);
}

void CTransEngine::SetOptionByName(int32_t session, int32_t option, const CStr16& value) {
    CEngineSession* s = SessionOnly(session);
    if (!s) return;
    const CStringDyn name = s->options.File().OptionName(option, OptionFileLanguage(*s));
    if (name.IsEmpty()) return;
    // A value past what the program's strings hold leaves the option as it was.
    if (CStringDyn text; NarrowInto(*s, {{value, text}})) s->options.SetValueByName(name, text);
}

void CTransEngine::SetOptionValue(int32_t session, int32_t option, int32_t value) {
    if (CEngineSession* s = SessionOnly(session)) s->options.SetValueIndex(option, value);
}

int32_t CTransEngine::TakeError(int32_t session) {
    CEngineSession* s = SessionOnly(session);
    if (!s) return -1;
    const int32_t error = s->error;
    s->error = 0;
    return error;
}

int32_t CTransEngine::Reserved34() {
    return 1;
}

void CTransEngine::SetProgressCallback(TProgressCallback callback, int32_t value) {
    m_progress = callback;
    m_progressValue = value;
}

int32_t CTransEngine::OptionFlag(int32_t session, int32_t option) {
    const CEngineSession* s = SessionOnly(session);
    return s && s->options.File().OptionFlag(option) ? 1 : 0;
}

bool CTransEngine::ReadSettings() {
    return ReadSettingsFor(FromDiskName(os::ProgramPath()));
}

bool CTransEngine::ReadSettingsFor(const CStringDyn& programPath) {
    m_settings = std::make_unique<CEngineSettings>();
    const bool parsed = m_settings->Parse(programPath);
    const bool ready = m_settings->TakeFlag() == 0;
    return parsed && ready;
}

// --- loading -----------------------------------------------------------------------

void CTransEngine::Load(const CStr16&) {
    LoadFor(FromDiskName(os::ProgramPath()));
}

void CTransEngine::LoadFor(const CStringDyn& programPath) {
    // The pair list points into the directory: both go together.
    m_pairs.RemoveAll();
    m_defaultResources = CPairResources();
    m_directory.reset();
    m_settings.reset();
    if (!InitFileSystem(PathDirName(programPath))) OutputMessage("MT File System");
    // A settings file that stops the parse leaves the folders unset; say so
    // here rather than let the load fail later without a reason.
    if (!ReadSettingsFor(programPath))
        OutputMessage((CStringDyn("Couldn't read ") + CEngineSettings::kConfigFile).c_str());
    // The rule language's names and its compiler serve the language
    // definitions and the rules stores that loading opens.
    InstallRuleSymbolAccess();
    InstallRuleCompiler();
    (void)AddArchivesInBaseDir();
    if (!LoadPhysical())
        OutputMessage("LoadPhysical failed");
}

bool CTransEngine::LoadPhysical() {
    if (m_settings)
        m_settings->SetEntry(CEngineSettings::kKeyLocalized, CStringDyn());
    auto* directory =
        new (qzfault::kMayFail) CLexiconDirectory(m_settings.get(), m_analyzerFactory);
    if (directory == nullptr)
        return false;
    m_directory.reset(directory);
    if (directory->TakeStatus() != 0)
        return false;
    directory->PublishPairs(m_pairs);
    m_defaultResources = m_pairs.GetCount() > 0 ? m_pairs.GetAt(0).resources : CPairResources();
    return true;
}

bool CTransEngine::LoadPrivate(const std::vector<std::string>& settings,
                               TAnalyzerFactory factory, int32_t onlySource,
                               int32_t onlyTarget) {
    m_settings = std::make_unique<CEngineSettings>();
    m_settings->FromValues(settings);
    // The rule language's names are each thread's own.
    InstallRuleSymbolAccess();
    m_analyzerFactory = std::move(factory);
    auto* directory = new (qzfault::kMayFail) CLexiconDirectory(
        m_settings.get(), m_analyzerFactory, CLexiconDirectory::EUse::Private, onlySource,
        onlyTarget);
    if (directory == nullptr)
        return false;
    m_directory.reset(directory);
    directory->PublishPairs(m_pairs);
    m_defaultResources = m_pairs.GetCount() > 0 ? m_pairs.GetAt(0).resources : CPairResources();
    return m_pairs.GetCount() > 0;
}

namespace {

// The engine lives until the process ends.
CTransEngine*& EnginePointer() {
    static CTransEngine* engine = nullptr;
    return engine;
}

} // namespace

CTransEngine* ExistingEngine() { return EnginePointer(); }

void CloseEngine() {
    CTransEngine*& engine = EnginePointer();
    delete engine;
    engine = nullptr;
}

CTransEngine* GetEngine(const CStr16&) {
    CTransEngine*& engine = EnginePointer();
    if (engine == nullptr) {
        engine = new (qzfault::kMayFail) CTransEngine;
        if (engine != nullptr)
            engine->Load(CStr16());
    }
    return engine;
}

// --- text translation ------------------------------------------------------------

namespace {

// The rule runner reports progress through a plain function; the engine's
// callback and value of the detailed run in progress are kept here, for the
// thread that runs it (engines of a sentence pool run on threads of their
// own).
thread_local TProgressCallback g_runProgress = nullptr;

void ForwardProgress(int32_t value) {
    if (g_runProgress != nullptr)
        (void)g_runProgress(value);
}

} // namespace

bool CTransEngine::RetryBusyDictionaries() {
    if (m_workDepth.load() > 0 || !m_directory || !m_directory->RetryHeldDictionaries())
        return false;
    // Every session's order takes the dictionaries that came into use in at
    // its end.
    for (const auto& other : m_sessions) {
        auto* set = other ? dynamic_cast<CDictionarySet*>(other->resources.sourceDictionaries)
                          : nullptr;
        if (set == nullptr || other->dictionaryOrder.GetCount() == 0)
            continue;
        for (int32_t p = 0; p < set->DictionaryCount(); ++p) {
            bool listed = false;
            for (uint32_t i = 0; i < other->dictionaryOrder.GetCount() && !listed; ++i)
                listed = other->dictionaryOrder.GetAt(i).first == p;
            if (!listed)
                other->dictionaryOrder.Add({p, 1});
        }
    }
    return true;
}

void CTransEngine::ApplyDictionaryOrder(CEngineSession& session) {
    // A user dictionary another process held at loading joins the sets now
    // if it can.
    (void)RetryBusyDictionaries();
    if (session.resources.sourceDictionaries != nullptr)
        (void)session.resources.sourceDictionaries->SetOrder(session.dictionaryOrder);
}

void CTransEngine::RunSentence(CEngineSession& session, const CSentencePairList& tokens,
                               CSentencePairList& results, CTranslationRecord& record,
                               const CNodeHandle& tree, bool withProgress) {
    CTranslationProcedure* options = session.resources.options;
    if (options == nullptr) {
        session.error = kErrorNoRules;
        return;
    }
    g_runProgress = withProgress ? m_progress : nullptr;
    const TWorkCount running(m_workDepth);
    options->TranslateSentence(&session, tokens, results, record, tree, session.options,
                               g_runProgress != nullptr ? ForwardProgress : nullptr,
                               withProgress ? m_progressValue : 0);
    g_runProgress = nullptr;
    if (options->TakeStatus() != 0)
        session.error = qzstatus::kRuleRunFailed;
}

CStr16 CTransEngine::Translate(int32_t session, const CStr16& text) {
    CEngineSession* s = Session(session);
    if (s == nullptr)
        return CStr16();
    // A text the engine's strings cannot hold twice over (the source with
    // its translation beside it) is refused with a status, before any of
    // it is copied.
    if (text.Length() > kLongestSentence) {
        s->error = qzstatus::kUnsupported;
        return CStr16();
    }
    // A failed string or allocation on the way abandons this translation
    // alone: the session keeps the status and the engine goes on.
    return SessionCall(*s, CStr16(), [&] { return TranslateInSession(*s, session, text); });
}

bool CTransEngine::LeftOutDictionary() {
    return m_directory && m_directory->ReportLeftOut();
}

CStr16 CTransEngine::TranslateInSession(CEngineSession& sessionRef, int32_t session,
                                        const CStr16& text) {
    CEngineSession* s = &sessionRef;
    // Another process that holds a dictionary holds the translation up
    // once, for a read's wait at most, however many words it looks up.
    const kit::COneWait wait(kit::ReadTimeout());
    const CStringDyn source = StrDynFromStr16(text);
    const auto tokenize = [&] {
        return SplitIntoTokens(
            source, [&](const CStringDyn& word) { return IsKnownSourceWord(session, word); });
    };
    CSentencePairList tokens = tokenize();
    ApplyDictionaryOrder(*s);
    CSentencePairList results;
    CTranslationRecord record;
    const int32_t errorBefore = s->error;
    RunSentence(*s, tokens, results, record, CNodeHandle(), false);
    // A dictionary that a look-up left out (held elsewhere, damaged,
    // unreadable) was said by its name; the sentence is translated again
    // without it, so that no translation mixes its entries into the words
    // looked up before it failed. Each round leaves one more out, at most
    // every member of the set.
    for (int round = 0; round < CDictionarySet::MaxMembers && LeftOutDictionary(); ++round) {
        s->error = errorBefore;
        tokens = tokenize();
        results = CSentencePairList();
        record = CTranslationRecord();
        RunSentence(*s, tokens, results, record, CNodeHandle(), false);
    }

    CStringDyn prefix, suffix;
    UnfoundWordMarks(s->options.Value("Unfound Word Marker"), prefix, suffix);
    // The source's no-break spaces come back where the pieces beside them do.
    const TNoBreaks noBreaks = NoBreakNeighbours(source);
    CStringDyn out = JoinTranslation(results, record, prefix, suffix, TargetWordTest(session), noBreaks);
    // A sentence with words never comes back without one: when the run
    // left nothing of them (and reported no error), the source words are
    // given back marked as not translated.
    if (s->error == errorBefore && !HasLetterOrDigit(out) && HasLetterOrDigit(source))
        out = MarkedSource(tokens, prefix, suffix, noBreaks);
    return Str16FromStrDyn(out);
}

namespace {

// The word folded for comparing: accents stripped, upper case.
CStringDyn FoldedWord(const CStringDyn& word, int32_t language) {
    CLangString folded(word, language);
    folded.StripAccents();
    folded.ToUpper();
    return folded;
}

// Whether the set holds the word, the word and each of the set's words
// folded alike: the sets keep words as written ("Mr.").
bool HoldsFolded(const CWordSet& words, const CStringDyn& word, int32_t language) {
    const CStringDyn wanted = FoldedWord(word, language);
    if (words.Contains(wanted) || words.Contains(word))
        return true;
    const CStringArray all = words.Words();
    for (uint32_t i = 0; i < all.GetCount(); ++i)
        if (!all.GetAt(i).IsEmpty() && FoldedWord(all.GetAt(i), language) == wanted)
            return true;
    return false;
}

} // namespace

int32_t CTransEngine::IsKnownWord(int32_t session, const CStr16& word) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return 0;
    return SessionCall(*s, 0,
                       [&] { return IsKnownSourceWord(session, StrDynFromStr16(word)) ? 1 : 0; });
}

bool CTransEngine::IsKnownSourceWord(int32_t session, const CStringDyn& word) {
    CEngineSession* s = Session(session);
    if (s == nullptr)
        return false;
    const CWordAnalyzerRef* analyzer = s->resources.sourceAnalyzer;
    const int32_t language = analyzer != nullptr ? analyzer->Language() : LangNone;
    const CWordSet& words =
        s->resources.sourceWords != nullptr ? *s->resources.sourceWords : CWordSet::Global();
    if (!HoldsFolded(words, word, language))
        return false;

    CNodeWordArray analysis;
    if (analyzer != nullptr) {
        analysis = analyzer->AnalyzeWord(word, false, nullptr);
        if (analysis.GetCount() > 0 &&
            analysis.GetAt(0).GetAttr(CNodeRef(), sentattr::kUnknownWord).ToInt() != 0)
            analysis.RemoveAll();
    }
    if (analyzer == nullptr || analyzer->Analyzer() == nullptr ||
        analyzer->Analyzer()->Status() != 0) {
        if (analyzer != nullptr && analyzer->Analyzer() != nullptr)
            analyzer->Analyzer()->SetStatus(0);
        s->error = qzstatus::kRuleRunFailed;
    }
    return analysis.GetCount() > 0;
}

void CTransEngine::LookUpAhead(int32_t session, const std::vector<CStringDyn>& texts, size_t mostWords,
                               const std::function<bool()>& stop) {
    CEngineSession* s = SessionOnly(session);
    if (s == nullptr || !SessionLoaded(session))
        return;
    const CWordAnalyzerRef* source = s->resources.sourceAnalyzer;
    const CWordAnalyzerRef* target = s->resources.targetAnalyzer;
    if (source == nullptr || source->Analyzer() == nullptr || target == nullptr)
        return;
    const int32_t language = source->Language();
    const CWritingSet& writing = s->resources.writing != nullptr ? *s->resources.writing : CWritingSet::Empty();
    const int32_t error = s->error;
    TWorkCount working(m_workDepth);
    (void)SessionCall(*s, false, [&] {
        // A word is looked up once, apart for a sentence's first place,
        // where its capital may only start the sentence.
        std::set<std::pair<std::string, bool>> seen;
        const auto notAbbreviation = [](const CStringDyn&) { return false; };
        for (const CStringDyn& text : texts) {
            const CSentencePairList tokens = SplitIntoTokens(text, notAbbreviation);
            bool first = true;
            for (int i = 0; i < tokens.Count(); ++i) {
                const int8_t carried = tokens.TokenClass(i);
                if ((carried != kNoTokenClass ? carried : ClassifyToken(tokens.Source(i))) != kTokenWord)
                    continue;
                const CStringDyn word = AnalyserWord(tokens.Source(i), writing.Of(language));
                const bool firstWord = std::exchange(first, false);
                if (!seen.emplace(std::string(word.Data(), word.Length()), firstWord).second)
                    continue;
                if (seen.size() > mostWords || (stop && stop()))
                    return true;
                CNodeWordArray words = source->AnalyzeWord(word, firstWord, nullptr);
                for (uint32_t w = 0; w < words.GetCount(); ++w)
                    words.GetAt(w).SelectPrimary(CNodeRef(), *target);
            }
        }
        return true;
    });
    // A look-up that failed only leaves its word to the translation.
    source->Analyzer()->SetStatus(0);
    if (target->Analyzer() != nullptr)
        target->Analyzer()->SetStatus(0);
    s->error = error;
}

std::function<bool(const CStringDyn&)> CTransEngine::TargetWordTest(int32_t session) {
    return [this, session](const CStringDyn& piece) { return IsKnownTargetWord(session, piece); };
}

bool CTransEngine::IsKnownTargetWord(int32_t session, const CStringDyn& word) {
    CEngineSession* s = Session(session);
    if (s == nullptr || !HasLetterOrDigit(word))
        return false;
    const CWordAnalyzerRef* analyzer = s->resources.targetAnalyzer;
    if (analyzer == nullptr || analyzer->Analyzer() == nullptr)
        return false;
    const CNodeWordArray analysis = analyzer->AnalyzeWord(word, false, nullptr);
    const bool known = analysis.GetCount() > 0 &&
                       analysis.GetAt(0).GetAttr(CNodeRef(), sentattr::kUnknownWord).ToInt() == 0;
    // A failed look-up only leaves the word marked.
    analyzer->Analyzer()->SetStatus(0);
    return known;
}

void CTransEngine::LoadAllPairs() {
    for (uint32_t i = 0; i < m_pairs.GetCount(); ++i)
        (void)LoadPairEntry(m_pairs.GetAt(i));
}

int32_t CTransEngine::GuessLanguage(const CStr16& text) {
    // Every source language's analyser has its say.
    LoadAllPairs();
    // A text past what the program's strings hold is no language's.
    int32_t language = 0;
    (void)CStringDyn::Writes(
        [&] { language = GuessLanguageOf(StrDynFromStr16(text), m_pairs, 0, 0); });
    return language;
}

int32_t CTransEngine::GuessSessionLanguage(int32_t session, const CStr16& text) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return 0;
    LoadAllPairs();
    return SessionCall(*s, 0, [&] {
        return GuessLanguageOf(StrDynFromStr16(text), m_pairs, SourceLanguage(session),
                               TargetLanguage(session));
    });
}

void CTransEngine::TranslateDetailed(int32_t session, const CSentencePairList& sentences,
                                     const CTranslationRecord& record, const CNodeHandle& tree) {
    CEngineSession* s = Session(session);
    if (s == nullptr)
        return;
    s->sentences = sentences;
    s->results = CSentencePairList();
    s->record = record;
    s->tree = tree;
}

int32_t CTransEngine::RunDetailed(int32_t session) {
    CEngineSession* s = Session(session);
    if (s == nullptr)
        return 0;
    const kit::COneWait wait(kit::ReadTimeout());
    ApplyDictionaryOrder(*s);
    RunSentence(*s, s->sentences, s->results, s->record, s->tree, true);
    // The run's tree and record cannot be run again: a dictionary left out
    // on the way is said, and the run answers its failure.
    if (LeftOutDictionary() && s->error == 0) s->error = qzstatus::kRuleRunFailed;
    return s->error == 0 ? 1 : 0;
}

CSentencePairList CTransEngine::DetailedResults(int32_t session) {
    CEngineSession* s = Session(session);
    return s != nullptr ? s->results : CSentencePairList();
}

CTranslationRecord CTransEngine::DetailedRecord(int32_t session) {
    CEngineSession* s = Session(session);
    return s != nullptr ? s->record : CTranslationRecord();
}
