#pragma once
// What the engine's load builds: the directory that finds the engine's data,
// finds every language pair that is installed and keeps, for each, the
// dictionaries, word analysers, translation options and option files of its
// two directions. At start only the option files and the rules are opened;
// a pair's dictionaries and word analysers, which take most of the time and
// memory, are loaded when one of its directions is first used. It owns the
// engine's two caches and is the table source through which each language's
// inflection and morphology tables are read.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/DynArray.h"
#include "core/OptionFile.h"
#include "core/StringDyn.h"
#include "engine/EngineCaches.h"
#include "engine/LexiconDirectoryBase.h"
#include "engine/PairResources.h"
#include "engine/TranslationOptions.h"
#include "lang/WritingSet.h"
#include "langmods/TableLoader.h"
#include "model/WordAnalyzerRef.h"

class CDictionaryBase;
class CDictionarySet;
class CEngineSettings;

// Makes the word analyser of a direction over its dictionary set, with the
// directory as the table source of the language's tables.
using TAnalyzerFactory = std::function<CWordAnalyzerRef(
    CTableLoader* loader, CDictionarySet* dictionaries, int32_t source, int32_t target)>;

// The program's own analysers: the word analyser of the direction over its
// dictionary set.
TAnalyzerFactory DefaultAnalyzerFactory();
// Whether the factory makes the program's own analysers, which read each
// language's inflection and morphology tables (a test's analysers may read
// none).
bool UsesLanguageTables(const TAnalyzerFactory& factory);

// The folder where a new local user dictionary is made: the local data
// folder (the program folder unless the settings name another) while the
// user may write there, else the user's data folder (made when missing);
// empty when neither takes files.
CStringDyn LocalDictionaryFolder();

// One loaded language pair A/B and the resources of its two directions.
struct CLanguagePairRecord {
    CLanguagePairRecord(int32_t a, int32_t b);
    ~CLanguagePairRecord();
    CLanguagePairRecord(const CLanguagePairRecord&) = delete;
    CLanguagePairRecord& operator=(const CLanguagePairRecord&) = delete;

    int32_t languageA;
    int32_t languageB;
    // Declared in the order of their lives: dictionaries that a combined
    // dictionary reads without owning outlive the sets, the sets outlive
    // the analysers, and the analysers the options.
    std::vector<std::unique_ptr<CDictionaryBase>> overlaidDictionaries;
    std::unique_ptr<CDictionarySet> setA;
    std::unique_ptr<CDictionarySet> setB;
    CWordAnalyzerRef analyzerA;
    CWordAnalyzerRef analyzerB;
    CIntPairArray orderA;
    CIntPairArray orderB;
    std::unique_ptr<CTranslationOptions> optionsA;
    std::unique_ptr<CTranslationOptions> optionsB;
    COptionFileHandle optionFileA;
    COptionFileHandle optionFileB;
    // Each direction is offered only when its rules can translate.
    bool offeredA = true;
    bool offeredB = true;
    // The dictionaries and analysers are loaded when a direction of the
    // pair is first used; a pair whose loading failed is not tried again.
    bool loaded = false;
    bool failed = false;
};

using CLanguagePairArray = std::vector<std::unique_ptr<CLanguagePairRecord>>;

class CLexiconDirectory : public CLexiconDirectoryBase, public CTableLoader {
public:
    static constexpr int16_t kNoStringResources = 1;
    static constexpr int kMaxDictionaryNames = 100;

    // Whose directory it is: the process's engine's, which also sets up
    // what the process shares (the shared folder, the lexicon archives of
    // that folder, the string resources and the part-of-speech names), or a
    // private engine's, which finds all that set up and changes none of it.
    enum class EUse { Process, Private };

    // Finds the pairs; the caller then reads the status. A private
    // directory given two languages (Windows language ids) lists only the
    // pair of those two: an engine that translates one direction opens no
    // other pair's option files and rules.
    CLexiconDirectory(const CEngineSettings* settings, TAnalyzerFactory makeAnalyzer,
                      EUse use = EUse::Process, int32_t onlySource = 0, int32_t onlyTarget = 0);
    ~CLexiconDirectory() override;

    int16_t Status() const { return m_status; }
    int16_t TakeStatus() {
        const int16_t status = m_status;
        m_status = 0;
        return status;
    }

    // Appends two direction entries per installed pair, A to B first
    // (Windows language ids); those of a pair not loaded yet are pending.
    void PublishPairs(CPairEntryArray& pairs) const;
    // The resources of a direction (language identifiers); empty when no
    // pair has it. Those of a pair not loaded yet are the option files and
    // translation procedures only.
    CPairResources GetDirection(int32_t source, int32_t target) const;
    // Windows language ids.
    CIntPairArray DefaultDictionaryOrder(int32_t source, int32_t target) const override;
    bool LoadDirection(int32_t source, int32_t target, CPairResources& resources) override;
    // Loads every pair not loaded yet (what guessing a text's language needs).
    void LoadAllPairs();

    const CLanguagePairArray& Pairs() const { return m_pairs; }
    CRuleSetCache& RuleSetCache() { return m_ruleSetCache; }
    CLookupCache& LookupCache() { return m_lookupCache; }

    // The upper-case base names of the dictionaries added so far.
    bool IsKnownDictionary(const CStringDyn& fileName) const;

    // Loading a direction's user dictionaries waits for another process
    // that holds one the store's read wait (kit::ReadTimeout) at most, for
    // all of them together: an ordinary write of another process (a few
    // milliseconds) does not keep a dictionary out, and a holder that does
    // not let go holds neither the window nor the first translation up. A
    // dictionary still held is busy until it opens: it is tried again,
    // without waiting, by the window's timer and before every translation.
    bool RetryHeldDictionaries() override;
    bool ReportLeftOut() override;
    // The dictionaries waiting to be tried again.
    std::size_t HeldDictionaryCount() const { return m_held.size(); }

private:
    void Load();
    void ReadSharedPath();
    // The default dictionary order of a loaded pair's two directions.
    void ReadDictionaryOrder(CLanguagePairRecord& record);
    // Opens the option files and the rules of an installed pair and lists it.
    [[nodiscard]] bool RegisterPair(int32_t a, int32_t b);
    // Whether the language's tables can serve its analysers, by their
    // headers, and its writing file the sentence passes: checked once per
    // language, and what is wrong said once.
    [[nodiscard]] bool TablesServe(int32_t language);
    // Loads a listed pair's dictionaries and analysers, once.
    [[nodiscard]] bool LoadPair(CLanguagePairRecord& record);
    [[nodiscard]] bool LoadPairDictionaries(CLanguagePairRecord& record);
    void CreatePairOptions(CLanguagePairRecord& record);
    // The general dictionary (with its customisation overlay unless LIVE)
    // from the folder into the set.
    // When it cannot be used, the file that kept it out (without its folder)
    // and what is wrong with it, when the dictionary knows.
    [[nodiscard]] bool AddGeneralDictionary(const CStringDyn& prefix, const CStringDyn& folder,
                                            CLanguagePairRecord& record, CDictionarySet& set,
                                            CStringDyn& file, CStringDyn& why);
    // Whether the single-file general dictionary of the prefix passes the
    // check of its files' headers in the local or the shared data folder;
    // when not, the file that fails (without its folder) and why.
    bool GeneralFilesSound(const CStringDyn& prefix, CStringDyn& file, CStringDyn& why) const;
    // Says, once, which file of the general dictionary of the prefix kept
    // the pair out and what is wrong with it: the file and words given, or
    // else the first file of the folder that is not there as it should be.
    void ReportGeneralDictionary(const CStringDyn& prefix, const CStringDyn& folder,
                                 const CStringDyn& file, const CStringDyn& why) const;
    void AddOtherDictionaries(const CStringDyn& prefix, CDictionarySet& set);
    // A dictionary another process holds is kept for a later retry and
    // reported once (not again when `retry`).
    [[nodiscard]] bool AddSingleDictionary(const CStringDyn& path, CDictionarySet& set,
                                           bool retry = false);
    void RememberDictionary(const CStringDyn& name);
    bool ModeWord(uint8_t key) const;
    CStringDyn ServerName() const;

    int16_t m_status = 0;
    EUse m_use;
    // The one pair listed (language numbers); -1 when every pair is.
    int32_t m_onlyA = -1;
    int32_t m_onlyB = -1;
    const CEngineSettings* m_settings;
    TAnalyzerFactory m_makeAnalyzer;
    // What the sentence passes know of the languages, shared with the
    // other engines of the process.
    std::shared_ptr<const CWritingSet> m_writing;
    CRuleSetCache m_ruleSetCache;
    CLookupCache m_lookupCache;
    CLanguagePairArray m_pairs;
    std::vector<CStringDyn> m_names;
    // The registry's DictionaryOrder setting, read at start.
    CStringDyn m_orderSetting;
    // Every loaded pair's two sets.
    std::vector<CDictionarySet*> LoadedSets() const;
    // User dictionaries that another process held at loading: file and set.
    struct THeldDictionary {
        CStringDyn path;
        CDictionarySet* set = nullptr;
    };
    std::vector<THeldDictionary> m_held;
    // The languages whose tables were checked, and whether they serve.
    std::map<int32_t, bool> m_tablesServe;
};
