#include "engine/LexiconDirectory.h"

#include <algorithm>

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/OutputMessage.h"
#include "core/Str16.h"
#include "core/StringSplitter.h"
#include "core/StringTable.h"
#include "core/WordSet.h"
#include "engine/EngineSettings.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "lang/XlatorRegistry.h"
#include "platform/kit/Kit.h"
#include "platform/os/File.h"
#include "platform/os/UserFolders.h"
#include "storage/CombinedDictionary.h"
#include "storage/Dictionary700.h"
#include "storage/DictionaryFile.h"
#include "storage/DictionarySet.h"
#include "storage/RuleStore.h"
#include "storage/TableError.h"

namespace {

// The string group that holds the long part-of-speech names.
constexpr uint16_t kPofSNameGroup = 9;

CStringDyn PairPrefix(int32_t a, int32_t b) {
    CStringDyn prefix;
    prefix.AppendChar(GetLanguageLetter(a));
    prefix.AppendChar(GetLanguageLetter(b));
    return prefix;
}

// The path without its extension.
CStringDyn WithoutExtension(const CStringDyn& path) {
    const CStringDyn extension = path.Extension();
    if (extension.IsEmpty())
        return path;
    const uint16_t cut = static_cast<uint16_t>(extension.Length() + 1);
    return path.Length() > cut ? path.Mid(0, static_cast<uint16_t>(path.Length() - cut))
                               : CStringDyn();
}

CStringDyn UpperFileName(const CStringDyn& path) { return path.FileName().UpperCopy(); }

// An analyser that exists and reports no error.
bool IsSound(const CWordAnalyzerRef& analyzer) {
    return analyzer.Analyzer() != nullptr && analyzer.Analyzer()->Status() == 0;
}

// The local data folder, or the program folder when none is set.
CStringDyn LocalDataFolder() {
    const CStringDyn local = GetLocalDir();
    return local.IsEmpty() ? GetBaseDir() : local;
}

// The names a directory search gives for the pattern, in search order.
std::vector<CStringDyn> FindFiles(const CStringDyn& pattern) {
    std::vector<CStringDyn> names;
    for (CStringDyn name = FileFindFirst(pattern); !name.IsEmpty(); name = FileFindNext())
        names.push_back(name);
    FileFindClose();
    return names;
}

// The file of a dictionary that the user knows, for a name the folder
// search found: the store's side files ("ESmine.CDS-locks", "-wal", "-shm",
// "-journal") stand for the dictionary file they belong to.
CStringDyn DictionaryFileOf(const CStringDyn& found) {
    const CStringDyn extension = found.Extension();
    uint16_t dash = 0;
    if (!extension.FindChar('-', dash)) return found;
    return found.Mid(0, static_cast<uint16_t>(found.Length() - (extension.Length() - dash)));
}

// What a table status says is wrong with a dictionary's file, as words
// that follow its name.
CStringDyn DictionaryProblem(int16_t status) {
    CStringDyn why;
    switch (status) {
    case TBL_FILE_NOT_FOUND:
        why = "is missing";
        break;
    case TBL_NOT_CTREE_FILE:
    case TBL_CORRUPT_FILE:
    case TBL_BAD_READ_FILE:
    case TBL_BAD_VERSION:
    case TBL_BAD_RESOURCES:
        why = "is damaged";
        break;
    case TBL_DATA_ALREADY_LOCKED:
        why = "is held by another program";
        break;
    case TBL_READ_ERROR:
        why = "cannot be read";
        break;
    case TBL_DISK_FULL:
        why = "cannot be read: the disk is full";
        break;
    default:
        why = CStringDyn("cannot be opened (error ") + CStringDyn(static_cast<int32_t>(status)) +
              ")";
    }
    return why;
}

// Says which dictionary file could not be used and why, through the
// engine's message output: what is wrong with the file on disk when that
// is the cause (missing, a folder, a link that leads nowhere, unreadable),
// otherwise what its status says; `after` ends the message.
void ReportDictionary(const CStringDyn& file, int16_t status,
                      const char* after = "; it is left out") {
    CStringDyn why = FileProblem(kDirNone, file);
    if (why.IsEmpty()) why = DictionaryProblem(status);
    const CStringDyn message = "Dictionary " + file.FileName() + " " + why + after;
    OutputMessage(message.c_str());
}

// Of the faults of a general dictionary in the local and the shared folder,
// keeps the one to say: the first found, unless its file is missing and the
// other folder's file is there and cannot be used.
void KeepTellingFault(CStringDyn& file, CStringDyn& why, const CStringDyn& triedFile,
                      const CStringDyn& triedWhy) {
    if (triedFile.IsEmpty()) return;
    if (file.IsEmpty() || (why == "is missing" && triedWhy != "is missing")) {
        file = triedFile;
        why = triedWhy;
    }
}

// The words of a dictionary that another process holds.
constexpr const char* kBusyWords =
    " is busy: it is held by another program, and it comes into use as soon as that "
    "program lets it go";

// Whether the program folder (or the local or shared data folder) holds the
// data of a pair: a general dictionary or a rules file of either direction,
// even one that cannot be used. A pair without them is not installed and is
// left out without a word (an option file alone installs nothing).
bool PairDeclared(const CStringDyn& ab, const CStringDyn& ba) {
    for (const CStringDyn& prefix : {ab, ba}) {
        for (const char* tail : {"GEN.IDD", "GEN.IID", "GEN.CDS", "GEN.RUL"}) {
            const CStringDyn name = prefix + tail;
            for (int kind : {int(kDirBase), int(kDirLocal), int(kDirShared)}) {
                if (kind == kDirShared && GetSharedDir().IsEmpty()) continue;
                if (FileProblem(kind, name) != "is missing") return true;
            }
        }
    }
    return false;
}

// Whether the direction's rules can translate: a rules store with a
// compiled "main" rule set. A direction without is reported, naming its
// rules file.
bool UsableRules(const CTranslationOptions* options, int32_t source, int32_t target) {
    CRuleStore* store = options != nullptr ? options->RuleStore() : nullptr;
    const CStringDyn file = PairPrefix(source, target) + "GEN.RUL";
    const char* why = nullptr;
    if (store == nullptr)
        why = FileExistsIn(kDirBase, file) || FileExistsIn(kDirShared, file) ? "is damaged"
                                                                            : "is missing";
    else if (!store->HasRuleSet("main") || store->RuleSetCode("main").Length() == 0)
        why = "has no usable \"main\" rule set";
    if (why == nullptr)
        return true;
    const CStringDyn message = "Rules file " + file + " " + why + "; the direction is not offered";
    OutputMessage(message.c_str());
    return false;
}

} // namespace

CLanguagePairRecord::CLanguagePairRecord(int32_t a, int32_t b) : languageA(a), languageB(b) {}

CLanguagePairRecord::~CLanguagePairRecord() {
    // Options first, then analysers: the options hold analyser handles.
    optionsA.reset();
    optionsB.reset();
    analyzerA.Release();
    analyzerB.Release();
}

CLexiconDirectory::CLexiconDirectory(const CEngineSettings* settings,
                                     TAnalyzerFactory makeAnalyzer, EUse use,
                                     int32_t onlySource, int32_t onlyTarget)
    : m_use(use), m_settings(settings), m_makeAnalyzer(std::move(makeAnalyzer)) {
    if (use == EUse::Private && onlySource != 0 && onlyTarget != 0) {
        m_onlyA = WinLangIdToLanguage(onlySource);
        m_onlyB = WinLangIdToLanguage(onlyTarget);
    }
    Load();
}

CLexiconDirectory::~CLexiconDirectory() = default;

bool CLexiconDirectory::ModeWord(uint8_t key) const {
    return m_settings != nullptr && !m_settings->Entry(key).IsEmpty();
}

CStringDyn CLexiconDirectory::ServerName() const {
    return WithTrailingSeparator(GetBaseDir()) + "ostravine";
}

void CLexiconDirectory::Load() {
    if (m_use == EUse::Process) {
        ReadSharedPath();
        if (!GetSharedDir().IsEmpty())
            (void)AddArchivesIn(kDirShared);
        if (ResourceStringTable().Load("KELDA.MNU")) {
            LoadPofSNames(kPofSNameGroup);
        } else {
            m_status = kNoStringResources;
            OutputMessage("Couldn't load String resources");
            OutputMessage(FileExistsIn(kDirBase, "KELDA.MNU") ? "KELDA.MNU is damaged"
                                                              : "KELDA.MNU is missing");
        }
    }
    m_orderSetting = StrDynFromStr16(
        ReadServerSetting(Str16FromStrDyn(ServerName()), Str16FromStrDyn("DictionaryOrder")));
    m_writing = CWritingSet::OfProgram();
    for (uint16_t i = 0; i < LanguageCount; ++i) {
        const TLanguagePair pair = GetLanguagePair(i);
        const bool wanted = m_onlyA < 0 || (pair.source == m_onlyA && pair.target == m_onlyB) ||
                            (pair.source == m_onlyB && pair.target == m_onlyA);
        if (wanted)
            (void)RegisterPair(pair.source, pair.target);
    }
}

void CLexiconDirectory::ReadSharedPath() {
    const CStringDyn shared = StrDynFromStr16(
        ReadServerSetting(Str16FromStrDyn(ServerName()), Str16FromStrDyn("SharedPath")));
    if (!shared.IsEmpty())
        SetSharedDir(shared);
}

// Whether a general dictionary of the direction is there to be loaded: in
// the local data folder or the shared one, in either of its forms.
bool HasGeneralDictionary(const CStringDyn& prefix) {
    for (const char* extension : {"GEN.IDD", "GEN.CDS", "GEN.CDD"}) {
        const CStringDyn name = prefix + extension;
        // With a folder in the name the base folder's kind adds nothing but
        // the lexicon archives' members.
        if (FileExistsIn(kDirBase, LocalDataFolder() + name) ||
            (!GetSharedDir().IsEmpty() && FileExistsIn(kDirBase, GetSharedDir() + name)))
            return true;
    }
    return false;
}

bool CLexiconDirectory::RegisterPair(int32_t a, int32_t b) {
    // A pair without its general dictionaries is not installed; one that
    // has other files of its own is, and the dictionary that is not there
    // as it should be is said.
    for (const CStringDyn& prefix : {PairPrefix(a, b), PairPrefix(b, a)}) {
        if (HasGeneralDictionary(prefix))
            continue;
        if (PairDeclared(PairPrefix(a, b), PairPrefix(b, a)))
            ReportGeneralDictionary(prefix, LocalDataFolder(), CStringDyn(), CStringDyn());
        return false;
    }
    // A general dictionary in the single-file form whose files are missing
    // or damaged by their headers keeps the pair out from the start, and
    // what is wrong is said once, by file name; damage found only by reading
    // the files (a file cut short in its records) keeps it out at first use.
    if (!ModeWord(CEngineSettings::kKeyLive) && !ModeWord(CEngineSettings::kKeyBtree)) {
        for (const CStringDyn& prefix : {PairPrefix(a, b), PairPrefix(b, a)}) {
            CStringDyn file;
            CStringDyn why;
            if (GeneralFilesSound(prefix, file, why))
                continue;
            ReportGeneralDictionary(prefix, LocalDataFolder(), file, why);
            return false;
        }
    }
    auto record = std::make_unique<CLanguagePairRecord>(a, b);
    CreatePairOptions(*record);
    record->optionFileA.Open(PairPrefix(a, b) + ".bop");
    record->optionFileB.Open(PairPrefix(b, a) + ".bop");
    // A pair that is not installed has nothing in the folders and is left
    // out quietly; one that is installed and whose option file cannot be
    // used is reported with what is wrong with that file.
    for (const auto& [file, name] : {std::pair{&record->optionFileA, PairPrefix(a, b) + ".bop"},
                                     std::pair{&record->optionFileB, PairPrefix(b, a) + ".bop"}}) {
        if (file->Status() == 0 || !PairDeclared(PairPrefix(a, b), PairPrefix(b, a))) continue;
        CStringDyn why = FileProblem(kDirBase, name);
        if (why == "is missing" && !GetSharedDir().IsEmpty()) why = FileProblem(kDirShared, name);
        if (why.IsEmpty()) why = "is damaged";
        const CStringDyn message = "Option file " + name + " " + why + "; the pair is left out";
        OutputMessage(message.c_str());
    }
    if (!record->optionsA || !record->optionsB || record->optionFileA.Status() != 0 ||
        record->optionFileB.Status() != 0)
        return false; // the record releases everything it holds
    record->offeredA = UsableRules(record->optionsA.get(), a, b);
    record->offeredB = UsableRules(record->optionsB.get(), b, a);
    if (!record->offeredA && !record->offeredB)
        return false;
    // The word analysers of both directions need both languages' tables:
    // a table that cannot serve is found now, by its header, so that no
    // direction that cannot work is offered. Their content is read when the
    // pair is first used.
    const bool tablesServe = TablesServe(a);
    if (!TablesServe(b) || !tablesServe)
        return false;
    m_pairs.push_back(std::move(record));
    return true;
}

bool CLexiconDirectory::TablesServe(int32_t language) {
    if (!UsesLanguageTables(m_makeAnalyzer))
        return true;
    const auto [checked, first] = m_tablesServe.try_emplace(language, true);
    if (!first)
        return checked->second;
    CStringDyn problem = TableProblem(language);
    if (problem.IsEmpty()) problem = CStringDyn(m_writing->Problem(language).c_str());
    if (!problem.IsEmpty()) {
        checked->second = false;
        const CStringDyn message =
            problem + "; the pairs with " + GetLanguageName(language) + " are left out";
        OutputMessage(message.c_str());
    }
    return checked->second;
}

bool CLexiconDirectory::LoadPair(CLanguagePairRecord& record) {
    if (record.loaded || record.failed)
        return record.loaded;
    (void)LoadPairDictionaries(record);
    if (!IsSound(record.analyzerA) || !IsSound(record.analyzerB)) {
        // What is wrong was reported while loading; the pair is not tried
        // again and its directions are offered no more.
        record.failed = true;
        record.offeredA = false;
        record.offeredB = false;
        return false;
    }
    record.optionsA->SetSourceAnalyzer(record.analyzerA);
    record.optionsA->SetTargetAnalyzer(record.analyzerB);
    record.optionsB->SetSourceAnalyzer(record.analyzerB);
    record.optionsB->SetTargetAnalyzer(record.analyzerA);
    ReadDictionaryOrder(record);
    record.loaded = true;
    return true;
}

bool CLexiconDirectory::LoadDirection(int32_t source, int32_t target,
                                      CPairResources& resources) {
    const int32_t s = WinLangIdToLanguage(source);
    const int32_t t = WinLangIdToLanguage(target);
    for (const auto& record : m_pairs) {
        const bool forward = record->languageA == s && record->languageB == t;
        if (!forward && !(record->languageA == t && record->languageB == s))
            continue;
        if (!LoadPair(*record) || !(forward ? record->offeredA : record->offeredB))
            return false;
        resources = GetDirection(s, t);
        return true;
    }
    return false;
}

void CLexiconDirectory::LoadAllPairs() {
    for (const auto& record : m_pairs)
        (void)LoadPair(*record);
}

bool CLexiconDirectory::LoadPairDictionaries(CLanguagePairRecord& record) {
    const int32_t a = record.languageA;
    const int32_t b = record.languageB;
    record.setA.reset(new (qzfault::kMayFail) CDictionarySet(a, b));
    record.setB.reset(new (qzfault::kMayFail) CDictionarySet(b, a));
    const auto fail = [&] {
        record.analyzerA.Release();
        record.analyzerB.Release();
        record.setA.reset();
        record.setB.reset();
        record.overlaidDictionaries.clear();
        return false;
    };
    if (!record.setA || !record.setB || record.setA->HasError() || record.setB->HasError())
        return fail();

    // The general dictionaries come from the local data folder; a direction
    // whose dictionary is missing there is looked for in the shared folder.
    // Only the direction that failed is tried again, so that no direction
    // ends with two general dictionaries, and without a shared folder there
    // is nowhere else to look.
    const CStringDyn local = LocalDataFolder();
    const CStringDyn shared = GetSharedDir();
    const CStringDyn ab = PairPrefix(a, b);
    const CStringDyn ba = PairPrefix(b, a);
    // The file that kept a general dictionary out and what is wrong with it.
    CStringDyn file;
    CStringDyn why;
    const auto general = [&](const CStringDyn& prefix, CDictionarySet& set) {
        file = why = CStringDyn();
        for (const CStringDyn& folder : {local, shared}) {
            if (folder.IsEmpty()) continue;
            CStringDyn triedFile;
            CStringDyn triedWhy;
            if (AddGeneralDictionary(prefix, folder, record, set, triedFile, triedWhy)) return true;
            KeepTellingFault(file, why, triedFile, triedWhy);
        }
        return false;
    };
    // A general dictionary that cannot be used in either folder keeps the
    // pair out; the file that stopped it is said.
    for (const auto& [prefix, set] : {std::pair{ab, record.setA.get()}, std::pair{ba, record.setB.get()}}) {
        if (general(prefix, *set)) continue;
        if (PairDeclared(ab, ba)) ReportGeneralDictionary(prefix, local, file, why);
        return fail();
    }

    AddOtherDictionaries(ab, *record.setA);
    AddOtherDictionaries(ba, *record.setB);

    if (!m_makeAnalyzer)
        return fail();
    record.analyzerA = m_makeAnalyzer(this, record.setA.get(), a, b);
    record.analyzerB = m_makeAnalyzer(this, record.setB.get(), b, a);
    if (!IsSound(record.analyzerA) || !IsSound(record.analyzerB))
        return fail();
    return true;
}

bool CLexiconDirectory::GeneralFilesSound(const CStringDyn& prefix, CStringDyn& file,
                                          CStringDyn& why) const {
    // The local data folder's files, or the shared folder's when those
    // cannot be used (as the loading goes on to look there).
    for (const CStringDyn& folder : {LocalDataFolder(), GetSharedDir()}) {
        if (folder.IsEmpty()) continue;
        CStringDyn triedFile;
        CStringDyn triedWhy;
        if (CDictionary700::CheckGeneralFiles(folder + prefix + "GEN", triedFile, triedWhy))
            return true;
        KeepTellingFault(file, why, triedFile, triedWhy);
    }
    return false;
}

void CLexiconDirectory::ReportGeneralDictionary(const CStringDyn& prefix, const CStringDyn& folder,
                                                const CStringDyn& file, const CStringDyn& why) const {
    // The dictionary named the file and what is wrong with it.
    if (!file.IsEmpty()) {
        const CStringDyn message = "Dictionary " + file + " " + why + "; the pair is left out";
        OutputMessage(message.c_str());
        return;
    }
    const bool btree = ModeWord(CEngineSettings::kKeyLive) || ModeWord(CEngineSettings::kKeyBtree);
    const char* tails[] = {btree ? "GEN.CDS" : "GEN.IDD", btree ? "GEN.CDS" : "GEN.IID"};
    // The first file that is not there as it should be; the data file when
    // both are there (its content refused the dictionary).
    CStringDyn path = folder + prefix + tails[0];
    for (const char* tail : tails) {
        if (!FileProblem(kDirNone, folder + prefix + tail).IsEmpty()) {
            path = folder + prefix + tail;
            break;
        }
    }
    ReportDictionary(path, TBL_CORRUPT_FILE, "; the pair is left out");
}

bool CLexiconDirectory::AddGeneralDictionary(const CStringDyn& prefix, const CStringDyn& folder,
                                             CLanguagePairRecord& record, CDictionarySet& set,
                                             CStringDyn& file, CStringDyn& why) {
    const int32_t source = set.SourceLanguage();
    const int32_t target = set.TargetLanguage();
    const CStringDyn generalPath = folder + prefix + "GEN";
    const auto usable = [](const std::unique_ptr<CDictionaryBase>& d) {
        return d && !d->HasError();
    };

    if (ModeWord(CEngineSettings::kKeyLive)) {
        std::unique_ptr<CDictionaryBase> general(new (qzfault::kMayFail) CDictionaryFile(
            source, target, generalPath, CDictionaryFile::ModeOpen, CStringDyn()));
        if (!usable(general) || !set.Add(general, generalPath, CDictionarySet::KindGeneral))
            return false;
        RememberDictionary(prefix + "GEN");
        return true;
    }

    std::unique_ptr<CDictionaryBase> custom(new (qzfault::kMayFail) CDictionaryFile(
        source, target, folder + prefix + "USER", CDictionaryFile::ModeCustom,
        CStringDyn("Customization")));
    std::unique_ptr<CDictionaryBase> general;
    if (ModeWord(CEngineSettings::kKeyBtree))
        general.reset(new (qzfault::kMayFail) CDictionaryFile(
            source, target, generalPath, CDictionaryFile::ModeOpen, CStringDyn()));
    else
        general.reset(new (qzfault::kMayFail)
                          CDictionary700(source, target, generalPath, EDict700Use::General));
    if (!usable(general)) {
        // A single-file dictionary names the file that kept it out.
        if (const auto* single = dynamic_cast<const CDictionary700*>(general.get())) {
            file = single->ProblemFile();
            why = single->Problem();
        }
        return false;
    }
    if (!usable(custom)) {
        // A customisation file that cannot be used is reported and left out:
        // the general dictionary still serves the direction.
        if (custom) ReportDictionary(folder + prefix + "USER.CDS", custom->GetError());
        if (!set.Add(general, generalPath, CDictionarySet::KindGeneral))
            return false;
        RememberDictionary(prefix + "GEN");
        RememberDictionary(prefix + "USER");
        return true;
    }
    std::unique_ptr<CDictionaryBase> combined(
        new (qzfault::kMayFail) CCombinedDictionary(general.get(), custom.get()));
    if (!usable(combined) || !set.Add(combined, generalPath, CDictionarySet::KindGeneral))
        return false;
    // The combined dictionary reads both members without owning them.
    record.overlaidDictionaries.push_back(std::move(general));
    record.overlaidDictionaries.push_back(std::move(custom));
    RememberDictionary(prefix + "GEN");
    RememberDictionary(prefix + "USER");
    return true;
}

CStringDyn LocalDictionaryFolder() {
    const std::string folder = os::UserFilesFolder(DiskName(LocalDataFolder()), os::EUserFolder::kData);
    return folder.empty() ? CStringDyn() : WithTrailingSeparator(FromDiskName(folder));
}

void CLexiconDirectory::AddOtherDictionaries(const CStringDyn& prefix, CDictionarySet& set) {
    std::vector<CStringDyn> folders{LocalDataFolder()};
    // While the local data folder is not the user's to write, the user's
    // own dictionaries are made in the user's data folder: found there too.
    if (!os::FolderWritable(DiskName(LocalDataFolder())))
        if (const std::string user = os::UserFolder(os::EUserFolder::kData); os::PathExists(user))
            folders.push_back(WithTrailingSeparator(FromDiskName(user)));
    // Without a shared folder there is no second place to search: the
    // current folder of whoever started the program is not one.
    if (!GetSharedDir().IsEmpty())
        folders.push_back(GetSharedDir());
    // Each dictionary is tried once, whichever of its files the search
    // names first: one that cannot be used is reported once. Another
    // process that holds one holds the direction's loading up for a short
    // while at most: then the dictionary is busy, said once, and tried
    // again later.
    const kit::COneWait wait(kit::ReadTimeout());
    std::vector<CStringDyn> tried;
    for (const CStringDyn& folder : folders) {
        for (const CStringDyn& found : FindFiles(folder + prefix + "*.*")) {
            const CStringDyn name = DictionaryFileOf(found.FileName());
            const CStringDyn base = UpperFileName(folder + WithoutExtension(name));
            if (IsKnownDictionary(name) ||
                std::find(tried.begin(), tried.end(), base) != tried.end())
                continue;
            tried.push_back(base);
            (void)AddSingleDictionary(folder + name, set);
        }
    }
}

bool CLexiconDirectory::AddSingleDictionary(const CStringDyn& path, CDictionarySet& set,
                                            bool retry) {
    const CStringDyn base = WithoutExtension(path);
    const CStringDyn extension = path.Extension();
    std::unique_ptr<CDictionaryBase> dictionary;
    // The search found the files: they are opened, since the creation mode
    // refuses a dictionary whose files exist and would leave every user
    // dictionary out after the session that made it.
    if (extension[0] == 'C')
        dictionary.reset(new (qzfault::kMayFail)
                             CDictionaryFile(set.SourceLanguage(), set.TargetLanguage(), base,
                                             CDictionaryFile::ModeOpen, CStringDyn()));
    else if (extension[0] == 'I')
        dictionary.reset(new (qzfault::kMayFail)
                             CDictionary700(set.SourceLanguage(), set.TargetLanguage(), base));
    if (!dictionary)
        return false;
    // A user dictionary's pages are checked before it is used: damage that
    // look-ups would read without an error gives wrong translations, and the
    // check costs about 25 ms for 10,000 entries. (The general dictionaries
    // of the program folder are checked where they are read.)
    if (auto* file = dynamic_cast<CDictionaryFile*>(dictionary.get());
        file != nullptr && !dictionary->HasError())
        dictionary->SetError(file->CheckFile());
    if (dictionary->HasError()) {
        // Another process that holds the file does not keep the dictionary
        // out for the whole session: it is busy, and tried again later.
        if (dictionary->GetError() == TBL_DATA_ALREADY_LOCKED) {
            m_held.push_back({path, &set});
            if (!retry) {
                const CStringDyn message = "Dictionary " + path.FileName() + kBusyWords;
                OutputMessage(message.c_str());
            }
        } else if (const auto* single = dynamic_cast<const CDictionary700*>(dictionary.get());
                   single != nullptr && !single->ProblemFile().IsEmpty()) {
            // A single-file dictionary knows which of its files failed and why.
            const CStringDyn message =
                "Dictionary " + single->ProblemFile() + " " + single->Problem() + "; it is left out";
            OutputMessage(message.c_str());
        } else {
            ReportDictionary(path, dictionary->GetError());
        }
        return false;
    }
    if (!set.Add(dictionary, base, CDictionarySet::KindUser))
        return false;
    RememberDictionary(base);
    return true;
}

std::vector<CDictionarySet*> CLexiconDirectory::LoadedSets() const {
    std::vector<CDictionarySet*> sets;
    for (const auto& record : m_pairs)
        for (CDictionarySet* set : {record->setA.get(), record->setB.get()})
            if (set != nullptr) sets.push_back(set);
    return sets;
}

bool CLexiconDirectory::ReportLeftOut() {
    bool any = false;
    for (CDictionarySet* set : LoadedSets()) {
        for (const CDictionarySet::TLeftOut& out : set->TakeLeftOut()) {
            any = true;
            const CStringDyn message =
                "Dictionary " + out.name +
                (out.status == TBL_DATA_ALREADY_LOCKED
                     ? CStringDyn(kBusyWords)
                     : " " + DictionaryProblem(out.status) + "; it is left out");
            OutputMessage(message.c_str());
        }
    }
    return any;
}

bool CLexiconDirectory::RetryHeldDictionaries() {
    const kit::COneWait noWait(0);
    // Members a look-up left out while another process held them.
    bool back = false;
    for (CDictionarySet* set : LoadedSets())
        for (int16_t p = 0; p < set->DictionaryCount(); ++p)
            back = set->TryAgain(p) || back;
    if (m_held.empty())
        return back;
    std::vector<THeldDictionary> held;
    held.swap(m_held);
    bool added = back;
    for (const THeldDictionary& h : held) {
        if (!AddSingleDictionary(h.path, *h.set, true))
            continue;
        added = true;
        // New sessions of the direction use it as well.
        const int32_t position = h.set->DictionaryCount() - 1;
        for (const auto& record : m_pairs) {
            if (record->setA.get() == h.set && record->orderA.GetCount() != 0)
                record->orderA.Add({position, 1});
            if (record->setB.get() == h.set && record->orderB.GetCount() != 0)
                record->orderB.Add({position, 1});
        }
    }
    return added;
}

void CLexiconDirectory::RememberDictionary(const CStringDyn& name) {
    if (m_names.size() < kMaxDictionaryNames)
        m_names.push_back(UpperFileName(name));
}

bool CLexiconDirectory::IsKnownDictionary(const CStringDyn& fileName) const {
    const CStringDyn wanted = UpperFileName(WithoutExtension(fileName));
    for (const CStringDyn& name : m_names)
        if (name == wanted)
            return true;
    return false;
}

void CLexiconDirectory::CreatePairOptions(CLanguagePairRecord& record) {
    // The word analysers join the options when the pair is loaded.
    record.optionsA.reset(new (qzfault::kMayFail) CTranslationOptions(
        record.languageA, record.languageB, &m_ruleSetCache, &m_lookupCache));
    record.optionsB.reset(new (qzfault::kMayFail) CTranslationOptions(
        record.languageB, record.languageA, &m_ruleSetCache, &m_lookupCache));
    for (CTranslationOptions* options : {record.optionsA.get(), record.optionsB.get()})
        if (options != nullptr) options->SetWriting(m_writing);
}

void CLexiconDirectory::ReadDictionaryOrder(CLanguagePairRecord& record) {
    if (m_orderSetting.IsEmpty()) {
        const auto natural = [](CDictionarySet* set, CIntPairArray& rows) {
            if (set == nullptr)
                return;
            for (int16_t i = 0; i < set->DictionaryCount(); ++i)
                rows.Add({i, 1});
        };
        natural(record.setA.get(), record.orderA);
        natural(record.setB.get(), record.orderB);
        return;
    }
    CStringSplitter splitter;
    splitter.Set(m_orderSetting, ",");
    CStringDyn token;
    while (splitter.Next(token)) {
        token.ToUpper();
        const int32_t source = LanguageFromLetter(token[0]);
        const int32_t target = LanguageFromLetter(token[1]);
        if (record.languageA == source && record.languageB == target && record.setA) {
            const int16_t index = record.setA->FindDictionary(token);
            if (index >= 0)
                record.orderA.Add({index, 1});
        }
        if (record.languageA == target && record.languageB == source && record.setB) {
            const int16_t index = record.setB->FindDictionary(token);
            if (index >= 0)
                record.orderB.Add({index, 1});
        }
    }
}

void CLexiconDirectory::PublishPairs(CPairEntryArray& pairs) const {
    for (const auto& record : m_pairs) {
        const int32_t a = record->languageA;
        const int32_t b = record->languageB;
        const bool pending = !record->loaded;
        if (record->offeredA)
            pairs.Add({LanguageToWinLangId(a), LanguageToWinLangId(b), GetDirection(a, b), pending});
        if (record->offeredB)
            pairs.Add({LanguageToWinLangId(b), LanguageToWinLangId(a), GetDirection(b, a), pending});
    }
}

CPairResources CLexiconDirectory::GetDirection(int32_t source, int32_t target) const {
    const auto words = [](const CWordAnalyzerRef& analyzer, CDictionarySet* set) -> CWordSet* {
        if (analyzer.Analyzer() == nullptr || set == nullptr)
            return &CWordSet::Global();
        return &set->Abbreviations();
    };
    for (const auto& record : m_pairs) {
        CLanguagePairRecord& r = *record;
        const bool forward = r.languageA == source && r.languageB == target;
        if (!forward && !(r.languageA == target && r.languageB == source))
            continue;
        // The direction's own side and the opposite one.
        CWordAnalyzerRef& own = forward ? r.analyzerA : r.analyzerB;
        CWordAnalyzerRef& other = forward ? r.analyzerB : r.analyzerA;
        CDictionarySet* ownSet = (forward ? r.setA : r.setB).get();
        CDictionarySet* otherSet = (forward ? r.setB : r.setA).get();
        CPairResources resources;
        resources.sourceAnalyzer = &own;
        resources.targetAnalyzer = &other;
        resources.sourceWords = words(own, ownSet);
        resources.targetWords = words(other, otherSet);
        resources.options = (forward ? r.optionsA : r.optionsB).get();
        resources.optionFile = forward ? r.optionFileA : r.optionFileB;
        resources.sourceDictionaries = ownSet;
        resources.writing = m_writing.get();
        return resources;
    }
    return CPairResources();
}

CIntPairArray CLexiconDirectory::DefaultDictionaryOrder(int32_t source, int32_t target) const {
    const int32_t s = WinLangIdToLanguage(source);
    const int32_t t = WinLangIdToLanguage(target);
    for (const auto& record : m_pairs) {
        if (record->languageA == s && record->languageB == t)
            return record->orderA;
        if (record->languageA == t && record->languageB == s)
            return record->orderB;
    }
    return CIntPairArray();
}
