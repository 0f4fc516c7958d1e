/*
 * Reads one writing file per language, parses each, and merges their word lists into sorted ones
 * that the lookups search by halves. OfProgram reads the bytes first, then under a lock compares
 * them with those the registry remembers, and parses only when they differ or nobody holds the
 * earlier set. A file that cannot be read or parsed leaves its language out and a problem text in
 * its place, so a set always results. Gather must run once, after the last language is added.
 */
#include "lang/WritingSet.h"

#include <algorithm>
#include <mutex>

#include "core/FileSystem.h"
#include "lang/LanguageTable.h"

namespace {

// Whether a sorted list holds the token.
bool InSorted(const CStringDyn& token, const std::vector<std::string>& list) {
    // The lists are in byte order from SortOut, the order this comparison uses; the match is
    // exact, so "mm" does not find "MM". The views save building a std::string for each lookup.
    return std::binary_search(list.begin(), list.end(), std::string_view(token.c_str(), token.Length()),
                              [](std::string_view a, std::string_view b) { return a < b; });
}

// Sorting comes first because unique drops only neighbouring duplicates: "mm", "kg", "mm" becomes
// "kg", "mm", "mm" and then "kg", "mm".
void SortOut(std::vector<std::string>& list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// What one language's file gave: its bytes, or what keeps it from being
// read ("is missing", "is a folder, not a file").
struct TWritingFile {
    int32_t language = 0;
    std::string name;
    bool found = false;
    std::string bytes;
    std::string why;
    // Compares every member, so a file that appears, vanishes, changes its bytes or fails for
    // another reason makes the registry's set out of date.
    bool operator==(const TWritingFile&) const = default;
};

// The file from the program folder, else the shared folder.
TWritingFile ReadWritingFile(int32_t language) {
    TWritingFile out;
    out.language = language;
    out.name = LanguageWritingName(language);
    const CStringDyn name(out.name.c_str());
    std::unique_ptr<CBinaryFile> file = OpenFileRead(kDirBase, name);
    if (!file) file = OpenFileRead(kDirShared, name);
    if (!file) {
        // The program folder's reason wins unless the file is merely missing there; then a reason
        // from the shared folder, if one is set, says more.
        CStringDyn why = FileProblem(kDirBase, name);
        if (why == "is missing" && !GetSharedDir().IsEmpty()) {
            const CStringDyn shared = FileProblem(kDirShared, name);
            if (!shared.IsEmpty()) why = shared;
        }
        // Neither check may find a cause although opening failed; the general phrase keeps the
        // message from ending without a reason.
        out.why = why.IsEmpty() ? std::string("cannot be opened") : std::string(why.c_str(), why.Length());
        return out;
    }
    char buffer[0x4000];
    // Reads pieces of at most 16384 bytes, which the 16-bit count can hold, until one comes back
    // empty. An empty file still counts as found and is left to the parser to judge.
    for (;;) {
        uint16_t got = 0;
        file->ReadSome(buffer, sizeof buffer, got);
        if (got == 0) break;
        out.bytes.append(buffer, got);
    }
    file->Close();
    out.found = true;
    return out;
}

// The program folder's set and the files it was read from.
struct TRegistry {
    std::mutex mutex;
    std::vector<TWritingFile> files;
    // Weak, so that the registry does not keep a set alive: after its last holder lets go, the
    // next call parses again even if the files are the same.
    std::weak_ptr<const CWritingSet> set;
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

} // namespace

CWritingSet::CWritingSet(std::vector<TLanguageWriting> languages) : m_languages(std::move(languages)) {
    Gather();
}

void CWritingSet::Gather() {
    for (const TLanguageWriting& writing : m_languages) {
        m_units.insert(m_units.end(), writing.units.begin(), writing.units.end());
        // The unit and its symbols both go in, so that IsUnit accepts either.
        for (const auto& [unit, symbols] : writing.unitsFor) {
            m_units.push_back(unit);
            m_units.insert(m_units.end(), symbols.begin(), symbols.end());
        }
        m_currencySigns.insert(m_currencySigns.end(), writing.currencySigns.begin(), writing.currencySigns.end());
        m_conjunctions.insert(m_conjunctions.end(), writing.conjunctions.begin(), writing.conjunctions.end());
        m_firstNames.insert(m_firstNames.end(), writing.firstNames.begin(), writing.firstNames.end());
        m_surnames.insert(m_surnames.end(), writing.surnames.begin(), writing.surnames.end());
    }
    SortOut(m_units);
    SortOut(m_currencySigns);
    SortOut(m_conjunctions);
    SortOut(m_firstNames);
    SortOut(m_surnames);
}

std::shared_ptr<const CWritingSet> CWritingSet::OfProgram() {
    // Read before the lock is taken, so that slow disk access does not hold up other threads.
    std::vector<TWritingFile> files;
    const CLanguage* table = LanguageTable();
    for (int i = 0; i < LanguageCount; ++i) files.push_back(ReadWritingFile(table[i].id));

    TRegistry& registry = Registry();
    // Held through the parsing as well, so that two engines starting together on the same files
    // end up with one set.
    const std::lock_guard<std::mutex> lock(registry.mutex);
    if (std::shared_ptr<const CWritingSet> held = registry.set.lock(); held && registry.files == files)
        return held;
    // The default constructor is private, which rules out make_shared.
    std::shared_ptr<CWritingSet> set(new CWritingSet());
    for (const TWritingFile& file : files) {
        const std::string problem = "Writing file " + file.name + " ";
        if (!file.found) {
            set->m_problems.emplace_back(file.language, problem + file.why);
            continue;
        }
        TLanguageWriting writing;
        std::string error;
        // A file that parses but names another language is refused too; otherwise its words would
        // be served under the wrong identifier.
        if (!ReadLanguageWriting(file.bytes, writing, error)) {
            set->m_problems.emplace_back(file.language, problem + "is damaged (" + error + ")");
        } else if (writing.language != file.language) {
            set->m_problems.emplace_back(file.language, problem + "is damaged (it is the file of " +
                                                            GetLanguageName(writing.language).c_str() + ")");
        } else {
            set->m_languages.push_back(std::move(writing));
        }
    }
    set->Gather();
    // Moved only now, since the loop above reads the files by reference. Files and set change
    // together, so the next comparison is against what this set was made from.
    registry.files = std::move(files);
    registry.set = set;
    return set;
}

const CWritingSet& CWritingSet::Empty() {
    static const CWritingSet empty;
    return empty;
}

const TLanguageWriting& CWritingSet::Of(int32_t language) const {
    for (const TLanguageWriting& writing : m_languages)
        if (writing.language == language) return writing;
    // A static, so that the returned reference stays valid for a language the set does not hold.
    static const TLanguageWriting nothing;
    return nothing;
}

bool CWritingSet::Has(int32_t language) const {
    return std::any_of(m_languages.begin(), m_languages.end(),
                       [&](const TLanguageWriting& writing) { return writing.language == language; });
}

std::string CWritingSet::Problem(int32_t language) const {
    // A set built from given languages records no problems, so a language absent from it falls
    // through to the "is missing" text.
    for (const auto& [which, problem] : m_problems)
        if (which == language) return problem;
    if (Has(language)) return std::string();
    return "Writing file " + LanguageWritingName(language) + " is missing";
}

bool CWritingSet::IsUnit(const CStringDyn& token) const { return InSorted(token, m_units); }

bool CWritingSet::IsCurrencySign(const CStringDyn& token) const { return InSorted(token, m_currencySigns); }

bool CWritingSet::IsConjunction(const CStringDyn& token) const { return InSorted(token, m_conjunctions); }
bool CWritingSet::IsFirstName(const CStringDyn& token) const { return InSorted(token, m_firstNames); }
bool CWritingSet::IsSurname(const CStringDyn& token) const { return InSorted(token, m_surnames); }
