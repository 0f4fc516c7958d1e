/*
 * Takes one sentence at a time through the rules of a language direction. Both sentence methods
 * build a context tree from the source pairs, put the options on its root and hand tokens, store
 * and rule set to a rule runner. TranslateSentence runs the rules and writes the target list,
 * while PrepareSentence stops after preparing and leaves the runner with the caller. They share
 * m_status: once it is nonzero both return at once, until TakeStatus clears it.
 */
#include "engine/TranslationOptions.h"

#include "core/Status.h"
#include "engine/SentenceContext.h"
#include "storage/RuleStoreList.h"

namespace {

const CStringDyn& MainRuleSet() {
    static thread_local const CStringDyn name("main"); // each thread its own
    return name;
}

} // namespace

// Without a store both language ids stay 0. A store that opened with an error is kept, and its
// error moves into m_status.
CTranslationOptions::CTranslationOptions(int32_t sourceLanguage, int32_t targetLanguage,
                                         CRuleSetCacheBase* ruleSetCache,
                                         CLookupCacheBase* lookupCache)
    : m_store(OpenRuleStore(sourceLanguage, targetLanguage)), m_ruleSetCache(ruleSetCache),
      m_lookupCache(lookupCache) {
    if (!m_store) {
        m_status = qzstatus::kNoMemory;
        return;
    }
    m_status = m_store->TakeError();
    m_sourceLanguage = sourceLanguage;
    m_targetLanguage = targetLanguage;
}

// Defined here because the header only declares CRuleStore, and unique_ptr needs the complete type
// to delete it.
CTranslationOptions::~CTranslationOptions() = default;

void CTranslationOptions::SetOptionAttributes(const CNodeHandle& root,
                                              const COptionSettings& settings) {
    using namespace optioncode;
    // Any value other than "Feminine", a missing one included, gives kMasculine; the audience
    // below falls back to kIndirectAudience in the same way.
    root.SetSentenceAttr(kAuthorGender,
                         CAttrValue(settings.Value("Author Gender") == "Feminine" ? kFeminine
                                                                                  : kMasculine));
    root.SetSentenceAttr(kAudience, CAttrValue(settings.Value("Audience") == "Direct Audience"
                                                   ? kDirectAudience
                                                   : kIndirectAudience));
    struct TAddress {
        const char* name;
        int32_t code;
    };
    static const TAddress addresses[] = {
        {"Formal", 1066},
        {"Familiar", 1067},
        {"Formal Plural", 1068},
        {"Familiar Plural", 1069},
        {"Informal", 1092},
        {"Informal Plural", 1093},
        {"Formal Masculine", 1094},
        {"Formal Masculine Plural", 1095},
        {"Formal Feminine", 1096},
        {"Formal Feminine Plural", 1097},
    };
    // "Familiar Plural" sets kAddressType to 1069; a value that matches no row leaves the
    // attribute untouched.
    const CStringDyn address = settings.Value("Address");
    for (const TAddress& a : addresses) {
        if (address == a.name) {
            root.SetSentenceAttr(kAddressType, CAttrValue(a.code));
            break;
        }
    }
}

// Moves one error into m_status and clears it at its origin. The reference's own status comes
// first, and the runner's is read only when that is 0.
void CTranslationOptions::TakeRunnerError(CRuleRunnerRef& runner) {
    if (runner.Status() != 0) {
        m_status = runner.Status();
        runner.ClearStatus();
    } else if (runner.Runner() != nullptr && runner.Runner()->Status() != 0) {
        m_status = runner.Runner()->Status();
        runner.Runner()->ClearStatus();
    }
}

void CTranslationOptions::TranslateSentence(CEngineSession*, const CSentencePairList& sourceList,
                                            CSentencePairList& targetList,
                                            CTranslationRecord& record, const CNodeHandle&,
                                            const COptionSettings& settings,
                                            TRuleProgress progress, int32_t progressData) {
    // The store needs its own test, since TakeStatus can clear kNoMemory while m_store is still
    // null.
    if (m_status != 0 || !m_store)
        return;
    CSentenceContextRef context(&m_sourceLanguage, &m_targetLanguage, m_sourceAnalyzer, &record, m_writing.get());
    if (context.Context() != nullptr)
        context.Context()->BuildTree(sourceList);

    CRuleRunnerRef runner(0, m_sourceAnalyzer, m_targetAnalyzer, record, m_ruleSetCache,
                          m_lookupCache, progress, progressData);
    if (runner.HasError()) {
        TakeRunnerError(runner);
        return;
    }
    CNodeHandle root = context.Root();
    // The attributes must be on the root before Run, or the rules would work without the options.
    SetOptionAttributes(root, settings);
    if (runner.Runner() != nullptr)
        (void)runner.Runner()->Run(context.Tokens(), m_store.get(), MainRuleSet(), root, false);
    // Run's result is dropped, so failure shows only here. Returning now leaves targetList
    // untouched.
    if (runner.HasError()) {
        TakeRunnerError(runner);
        return;
    }
    // The run worked on its own copy of the record: take its referents.
    if (runner.Runner() != nullptr)
        record = runner.Runner()->Record();
    targetList.SetPrefix(sourceList.Prefix());
    if (context.Context() != nullptr)
        context.Context()->WriteTarget(targetList);
}

void CTranslationOptions::PrepareSentence(CEngineSession*, const CSentencePairList& sourceList,
                                          CSentencePairList&, CTranslationRecord& record,
                                          const CNodeHandle&, CRuleRunnerRef& runner,
                                          const COptionSettings& settings) {
    // Comes before the status test, so an early return never leaves the caller with an earlier
    // sentence's runner.
    runner.Release();
    if (m_status != 0 || !m_store)
        return;
    CSentenceContextRef context(&m_sourceLanguage, &m_targetLanguage, m_sourceAnalyzer, &record, m_writing.get());
    if (context.Context() != nullptr)
        context.Context()->BuildTree(sourceList);
    {
        CRuleRunnerRef local(2, m_sourceAnalyzer, m_targetAnalyzer, record, m_ruleSetCache,
                             m_lookupCache);
        runner = local;
    }
    // Copied without clearing, unlike in TakeRunnerError, so the caller's reference still shows
    // the error.
    if (runner.Status() != 0) {
        m_status = runner.Status();
        return;
    }
    // An error of the runner itself does not reach m_status here; it stays in the runner.
    if (runner.Runner() == nullptr || runner.Runner()->Status() != 0)
        return;
    CNodeHandle root = context.Root();
    SetOptionAttributes(root, settings);
    (void)runner.Runner()->Prepare(context.Tokens(), m_store.get(), MainRuleSet(), root, false);
}
