// Look-up speed of the single-file general dictionary: builds a dictionary
// of 100,000 headwords with the build tool's writer, then measures exact
// look-ups and nearest-key searches per second through CDictionary700 and
// through a CDictionarySet holding it. Prints its figures; not a test.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/LexEntryHandle.h"
#include "storage/Dictionary700Writer.h"
#include "storage/Dictionary700.h"
#include "storage/DictionarySet.h"

namespace {

constexpr int kHeadwords = 100000;

// Deterministic pseudo-words of 3 to 12 letters.
std::vector<std::string> Words(int count, uint32_t seed) {
    // The set drops repeated words, so the loop below runs until it holds count distinct ones,
    // however many draws that takes.
    std::set<std::string> words;
    uint32_t x = seed;
    const auto next = [&] {
        // A linear congruential step that relies on 32-bit wrap-around. The shift drops the low
        // bits, which repeat with short periods when the modulus is a power of two.
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    };
    while (static_cast<int>(words.size()) < count) {
        std::string w;
        // The remainder is 0 to 9, which makes the length 3 to 12.
        const uint32_t length = 3 + next() % 10;
        for (uint32_t i = 0; i < length; ++i)
            w += static_cast<char>('a' + next() % 26);
        words.insert(w);
    }
    // The set yields its words in sorted order, which would make neighbouring look-ups hit
    // neighbouring keys. The swaps below run from the end, each picking an index from 0 to i - 1.
    std::vector<std::string> list(words.begin(), words.end());
    // Visit them in a scattered order.
    for (std::size_t i = list.size(); i > 1; --i)
        std::swap(list[i - 1], list[next() % i]);
    return list;
}

// Hands the round number to the body, which uses it to pick a key. The steady clock cannot be set
// back during a run, so the difference is never negative.
template <class F> double PerSecond(int rounds, F&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        body(i);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return rounds / took.count();
}

// The generated words are in lower case; converting them ahead keeps that cost out of the timed
// look-ups.
std::vector<CStringDyn> Upper(const std::vector<std::string>& words) {
    std::vector<CStringDyn> keys;
    for (const std::string& w : words)
        keys.push_back(CStringDyn(w.c_str()).UpperCopy());
    return keys;
}

} // namespace

// Builds the file, opens it as a single dictionary for the first four measurements, then hands
// that same object to a set for the other three.
int main() {
    // The process number keeps the files of two simultaneous runs apart.
    const auto dir = std::filesystem::temp_directory_path() / ("qz-d700-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // A fixed seed gives the same dictionary on every run, so figures can be compared.
    const std::vector<std::string> words = Words(kHeadwords, 7);
    CDictionary700Writer writer(1000, 1001);
    std::string error;
    for (const std::string& w : words) {
        TEntryRecordWord reading;
        reading.root = w.c_str();
        reading.pofs = 1;
        reading.formCode = 1;
        reading.inflection = "s";
        if (!writer.AddWord(reading, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    // Only Write is timed; the AddWord calls above are not part of the printed build time.
    const auto buildStart = std::chrono::steady_clock::now();
    if (!writer.Write((dir / "ENBENCH").string(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::chrono::duration<double> buildTime = std::chrono::steady_clock::now() - buildStart;
    // The writer got the path without an extension, while the dictionary is opened by the full
    // name of the .IDD file.
    const CStringDyn base((dir / "ENBENCH.IDD").string().c_str());
    std::printf("built %d headwords in %.2f s, %ju bytes, %ld cores\n", kHeadwords,
                buildTime.count(), static_cast<uintmax_t>(std::filesystem::file_size(dir / "ENBENCH.IDD")),
                sysconf(_SC_NPROCESSORS_ONLN));

    const std::vector<CStringDyn> present = Upper(words);
    const std::vector<CStringDyn> absent = Upper(Words(20000, 99));
    // With 100,000 present and 20,000 absent keys, a million rounds ask for each present key 10
    // times and each absent key 50 times.
    const int rounds = 1000000;

    auto dict = std::make_unique<CDictionary700>(1000, 1001, base);
    if (dict->GetError() != 0) {
        std::fprintf(stderr, "cannot open the dictionary: %d\n", dict->GetError());
        return 1;
    }
    CFileEntryHandle entry;
    // Every measured call adds its answer here and the sum is printed at the end, so the compiler
    // cannot drop the look-ups as unused work.
    int found = 0;
    const auto report = [&](const char* what, double rate) {
        std::printf("%-46s %12.0f /s\n", what, rate);
    };
    report("CDictionary700 Contains", PerSecond(rounds, [&](int i) {
               found += dict->Contains(present[i % present.size()]);
           }));
    report("CDictionary700 LookUpExact (decodes the entry)", PerSecond(rounds, [&](int i) {
               found += dict->LookUpExact(present[i % present.size()], entry);
           }));
    report("CDictionary700 LookUp of absent keys (nearest)", PerSecond(rounds, [&](int i) {
               found += dict->LookUp(absent[i % absent.size()], entry);
           }));
    uint8_t inMain = 0;
    report("CDictionary700 NextKey of absent keys", PerSecond(rounds, [&](int i) {
               found += !dict->NextKey(absent[i % absent.size()], inMain).IsEmpty();
           }));

    CDictionarySet set(1000, 1001);
    // The object changes owner here and dict is null afterwards, so the direct measurements have
    // to come before this line.
    std::unique_ptr<CDictionaryBase> member = std::move(dict);
    if (!set.Add(member, base, CDictionarySet::KindGeneral)) return 1;
    CLookupEntryHandle setEntry(1000, 1001);
    report("CDictionarySet LookUpExact", PerSecond(rounds, [&](int i) {
               found += set.LookUpExact(present[i % present.size()], setEntry);
           }));
    report("CDictionarySet LookUp of absent keys (nearest)", PerSecond(rounds, [&](int i) {
               found += set.LookUp(absent[i % absent.size()], setEntry);
           }));
    report("CDictionarySet NextKey of absent keys", PerSecond(rounds, [&](int i) {
               found += !set.NextKey(absent[i % absent.size()], inMain).IsEmpty();
           }));
    std::printf("(%d answers)\n", found);
    std::filesystem::remove_all(dir);
    return 0;
}
