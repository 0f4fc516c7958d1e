// What a busy or damaged dictionary does to loading, translating and
// editing, measured with other processes on a copy of the build's program
// folder:
//
//   engine_bench_DictionaryFaults start [runs]     4 writers load and add at once
//   engine_bench_DictionaryFaults held             a translation while another
//                                                  process holds the user dictionary
//   engine_bench_DictionaryFaults damaged [seeds]  translations over a user
//                                                  dictionary and ESGEN.IDD with
//                                                  16 bytes changed
//   engine_bench_DictionaryFaults delete [ms]      a delete, a write and a file
//                                                  opening while another process
//                                                  holds the user dictionary (with
//                                                  the writers' wait, when given)
//   engine_bench_DictionaryFaults check [entries]  PRAGMA quick_check of a user
//                                                  dictionary of that many entries
//
// Each prints what it found: times, translations, statuses and the
// messages the engine gave.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "core/CodeConvert.h"
#include "core/EntryRecord.h"
#include "core/OutputMessage.h"
#include "core/Str16.h"
#include "engine/TransEngine.h"
#include "engine/bench/UserWords.h"
#include "lang/LanguageTable.h"
#include "platform/kit/Kit.h"
#include "storage/DictionarySet.h"

namespace fs = std::filesystem;

namespace {

using namespace qzbench;
using qztest::CLockHolder;
using qztest::Start;
using qztest::Wait;

std::string Utf8(const CStr16& text) {
    return Utf8FromWin1252(StrDynFromStr16(text));
}

// The list is a function-local static, built on first use. Collect fills it, PrintMessages empties
// it, and Damaged looks at whether it is empty to tell a reported fault from a silent one. A
// forked writer fills its own copy, which the parent never sees.
std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
}

void Collect(const char* text) {
    Messages().emplace_back(text);
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A copy of the program folder in a temporary folder, with the user
// dictionary "ESbench"; the general dictionaries are linked unless asked
// to be copied.
class CProgram {
public:
    // mkdtemp writes the final name over the X's inside m_scratch, so the string itself must be
    // handed over as writable. Links are enough while the general dictionaries are only read; a
    // run that damages one has to pass copyGeneral, since a write through a link would land in the
    // build's own file. The link targets are the paths as listed, so QZ_PROGRAM_DIR must be
    // absolute for them to resolve from the scratch folder.
    explicit CProgram(bool copyGeneral = false) {
        m_scratch = (fs::temp_directory_path() / "qz-faults-XXXXXX").string();
        if (mkdtemp(m_scratch.data()) == nullptr) std::exit(1);
        const fs::path program = fs::path(m_scratch) / "program";
        fs::create_directories(program);
        for (const auto& entry : fs::directory_iterator(QZ_PROGRAM_DIR)) {
            const std::string extension = entry.path().extension().string();
            if (!copyGeneral && (extension == ".IDD" || extension == ".IID"))
                fs::create_symlink(entry.path(), program / entry.path().filename());
            else
                fs::copy_file(entry.path(), program / entry.path().filename());
        }
        // This changes the environment of the whole process, and the 1 overwrites, so each new
        // CProgram replaces the path the previous one set. Processes forked afterwards inherit it.
        setenv("QZ_REGISTRY_FILE", (fs::path(m_scratch) / "registry.txt").c_str(), 1);
        m_path = (program / "qzpro").string();
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    // remove_all deletes the links themselves, not the dictionaries they lead to. Declare a
    // CProgram before the engines that use it, so that they are destroyed while its folder still
    // exists.
    ~CProgram() {
        std::error_code ignored;
        fs::remove_all(m_scratch, ignored);
    }
    void Load(CBenchEngine& engine) const { engine.LoadFor(CStringDyn(m_path.c_str())); }
    fs::path Folder() const { return fs::path(m_scratch) / "program"; }
    // Searches the folder and its subfolders, and gives an empty string when MakeUser has not made
    // the dictionary.
    std::string UserFile() const {
        for (const auto& entry : fs::recursive_directory_iterator(Folder()))
            if (entry.path().stem() == "ESbench" && entry.path().extension() == ".CDS")
                return entry.path().string();
        return std::string();
    }
    // Makes the user dictionary with `entries` made-up nouns.
    bool MakeUser(int entries) const {
        // This engine lives only for the call, so it is gone before the caller loads its own or
        // another process takes the lock. The dictionary is opened as "bench" but found afterwards
        // as "ESbench". With 0 entries the loop does nothing and an empty dictionary remains,
        // which is what StartRuns needs.
        CBenchEngine engine;
        Load(engine);
        const int32_t s = Session(engine);
        if (s < 0 || engine.OpenUserDictionary(s, W("bench"), 0, CStr16()) != 0) return false;
        const int32_t index = UserIndex(engine);
        for (int i = 0; i < entries; ++i) {
            if (engine.WriteEntry(s, index, W(Word(i)), Noun(Word(i))) != 0) return false;
            (void)engine.ReleaseEntry(s, index, W(Word(i)));
        }
        return true;
    }
    // Gives -1 when the program has no English to Spanish pair; callers test for a negative
    // session before using it.
    static int32_t Session(CBenchEngine& engine) {
        const int32_t pair = engine.FindPair(kEnglish, kSpanish);
        if (pair < 0) return -1;
        const int32_t session = engine.OpenSession();
        engine.SelectPair(session, pair);
        return session;
    }
    // The index belongs to the engine it was asked of, so each engine looks it up again after
    // loading. A negative result means that this engine has no user dictionary, which StartRuns
    // reads as a writer left out.
    static int32_t UserIndex(CBenchEngine& engine) {
        for (const auto& pair : engine.Directory()->Pairs())
            if (pair->languageA == LangEnglish && pair->languageB == LangSpanish && pair->setA)
                return pair->setA->FindDictionary("ESbench");
        return -1;
    }

private:
    std::string m_scratch;
    std::string m_path;
};

// The SQL by which another process takes the file's exclusive lock.
constexpr const char* kExclusiveLock = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;";

// Clearing after printing ties each message to the step just measured; without it the next step
// would show it again.
void PrintMessages() {
    for (const std::string& m : Messages())
        std::printf("    message: %s\n", m.c_str());
    Messages().clear();
}

// Four writers load the engine at the same moment and add 100 entries each.
int StartRuns(int runs) {
    constexpr int kWriters = 4, kEntries = 100;
    int leftOutTotal = 0, lostTotal = 0, runsWithLoss = 0;
    for (int run = 0; run < runs; ++run) {
        CProgram program;
        if (!program.MakeUser(0)) return 1;
        // The pipe is a starting gate. Nothing is ever written to it: each writer blocks in read
        // until every copy of the write end is closed, and then read returns 0 for end of file.
        int go[2];
        if (pipe(go) != 0) return 1;
        std::vector<pid_t> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.push_back(Start([&, w] {
                // The writer has to close its inherited write end first; otherwise its own copy
                // would hold the pipe open and its read would never return.
                close(go[1]);
                char c = 0;
                if (read(go[0], &c, 1) != 0) return 9; // all start when the pipe closes
                CBenchEngine engine;
                program.Load(engine);
                const int32_t s = CProgram::Session(engine);
                const int32_t index = CProgram::UserIndex(engine);
                // The parent counts status 2 alone as a writer without the dictionary. A failed
                // write ends with 3 and shows up only through the entries missing afterwards.
                if (s < 0 || index < 0) return 2;
                for (int i = 0; i < kEntries; ++i) {
                    // Gives every writer its own range of words: writer 2 adds numbers 200 to 299.
                    // The 400 words are all different, so a missing one is exactly one lost add.
                    const std::string word = Word(w * kEntries + i);
                    if (engine.WriteEntry(s, index, W(word), Noun(word)) != 0) return 3;
                    (void)engine.ReleaseEntry(s, index, W(word));
                }
                return 0;
            }));
        close(go[0]);
        // Closing the parent's copy, the last one, releases the writers together, after all four
        // have been started.
        close(go[1]);
        int leftOut = 0;
        // All writers must have ended before the engine below loads, or entries still being added
        // would count as lost.
        for (pid_t pid : writers)
            leftOut += Wait(pid) == 2 ? 1 : 0;
        CBenchEngine engine;
        program.Load(engine);
        const int32_t s = CProgram::Session(engine);
        const int32_t index = CProgram::UserIndex(engine);
        int lost = 0;
        // An entry counts as kept only when HasEntry answers 1. If this engine has no user
        // dictionary either, the index is negative, HasEntry is not called and all 400 adds count
        // as lost.
        for (int n = 0; n < kWriters * kEntries; ++n)
            lost += index >= 0 && engine.HasEntry(s, index, W(Word(n))) == 1 ? 0 : 1;
        std::printf("run %d: %d of %d writers without the dictionary, %d of %d adds lost\n", run,
                    leftOut, kWriters, lost, kWriters * kEntries);
        // Empties the output buffer before the next run forks, as a forked process gets a copy of
        // whatever is still in it.
        std::fflush(stdout);
        leftOutTotal += leftOut;
        lostTotal += lost;
        // Counts runs in which a writer ended with 2. Adds lost in another way go into lostTotal
        // but do not raise this number.
        runsWithLoss += leftOut > 0 ? 1 : 0;
        Messages().clear();
    }
    std::printf("%d of %d runs left a writer without the dictionary; %d writers, %d adds lost\n",
                runsWithLoss, runs, leftOutTotal, lostTotal);
    return 0;
}

// The clock is read again among the printf arguments, so the time covers the translation, its
// conversion to UTF-8 and the fetching of the status, but not the printing.
void TimedTranslate(CBenchEngine& engine, int32_t s, const char* text) {
    const auto start = std::chrono::steady_clock::now();
    const std::string out = Utf8(engine.Translate(s, W(text)));
    const int32_t error = engine.TakeError(s);
    std::printf("  \"%s\" -> \"%s\"  status %d, %.2f s\n", text, out.c_str(), error, Since(start));
    PrintMessages();
}

// A translation in a process that loaded the user dictionary, while another
// holds its exclusive lock.
int Held() {
    CProgram program;
    if (!program.MakeUser(20)) return 1;
    CBenchEngine engine;
    // The engine loads and finds the dictionary before the lock is taken, so the held times
    // measure translating and not loading.
    program.Load(engine);
    const int32_t s = CProgram::Session(engine);
    if (s < 0 || CProgram::UserIndex(engine) < 0) return 1;
    const char* const texts[] = {"The red house is big.", "I do not understand this message."};
    std::printf("free:\n");
    for (const char* text : texts)
        TimedTranslate(engine, s, text);
    // The same two texts run again under the lock, so their times compare directly with the free
    // ones. The sentences after them bring in words the free pass did not contain.
    CLockHolder holder;
    if (!holder.Begin(program.UserFile(), kExclusiveLock)) return 1;
    std::printf("held:\n");
    for (const char* text : texts)
        TimedTranslate(engine, s, text);
    // Words not looked up before.
    TimedTranslate(engine, s, "The green trees were tall and the zqaaaa was old.");
    TimedTranslate(engine, s, "She reads many books.");
    holder.LetGo();
    std::printf("let go:\n");
    TimedTranslate(engine, s, texts[0]);
    return 0;
}

// Changes 16 bytes of the file at places chosen by the seed, past its first
// `skip` bytes.
void Damage(const std::string& file, unsigned seed, size_t skip) {
    // Opening for both reading and writing keeps the existing contents; output alone would
    // truncate the file. The file must be longer than `skip`: with 8,192 bytes and a skip of 100,
    // the places fall between 100 and 8,191. A seed repeats the same damage on a file of the same
    // size. Places may coincide and a new byte may equal the old one, so 16 is the most that
    // change.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(0, std::ios::end);
    const size_t size = static_cast<size_t>(f.tellg());
    std::mt19937 random(seed);
    for (int i = 0; i < 16; ++i) {
        const size_t at = skip + random() % (size - skip);
        f.seekp(static_cast<std::streamoff>(at));
        const char byte = static_cast<char>(random() & 0xFF);
        f.write(&byte, 1);
    }
}

// SQLite's quick check of a file: "ok" or its first complaint.
std::string QuickCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        answer.clear();
        char* error = nullptr;
        sqlite3_exec(
            db, "PRAGMA quick_check(1)",
            [](void* a, int, char** values, char**) {
                *static_cast<std::string*>(a) = values[0] ? values[0] : "";
                return 0;
            },
            &answer, &error);
        if (error != nullptr) {
            answer = error;
            sqlite3_free(error);
        }
    }
    sqlite3_close(db);
    return answer;
}

// Translations over damaged copies: each seed damages a fresh copy.
int Damaged(int seeds) {
    const char* const text = "The house is big. I was there and they are here.";
    std::string reference;
    {
        // The reference comes from a program without a user dictionary. The block destroys the
        // engine and its folder before the damaged copies are made.
        CProgram program;
        CBenchEngine engine;
        program.Load(engine);
        const int32_t s = CProgram::Session(engine);
        reference = Utf8(engine.Translate(s, W(text)));
        std::printf("undamaged: \"%s\"\n", reference.c_str());
    }
    for (const char* which : {"user", "general"}) {
        int silent = 0, reported = 0, same = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const bool user = which[0] == 'u';
            // Only the general case asks for real copies, because Damage is about to write into
            // ESGEN.IDD.
            CProgram program(!user);
            if (user && !program.MakeUser(20)) return 1;
            // The skip of 100 leaves the header of the user dictionary's SQLite file intact, so
            // the damage falls on its pages.
            Damage(user ? program.UserFile() : (program.Folder() / "ESGEN.IDD").string(),
                   static_cast<unsigned>(seed), user ? 100 : 512);
            if (user) std::printf("  quick check: %s\n", QuickCheck(program.UserFile()).c_str());
            // Drops what MakeUser may have caused, so that `said` below rests only on loading and
            // translating with the damaged file.
            Messages().clear();
            CBenchEngine engine;
            program.Load(engine);
            const int32_t s = CProgram::Session(engine);
            // Without a session the output is a placeholder and the status -1, so a program that
            // cannot offer the direction counts as reported, not as silently wrong.
            const std::string out = s >= 0 ? Utf8(engine.Translate(s, W(text))) : "<no direction>";
            const int32_t error = s >= 0 ? engine.TakeError(s) : -1;
            const bool said = !Messages().empty() || error != 0;
            // A message or a non-zero status decides first: a correct translation with a message
            // is "reported", not "same". The tallies below compare first letters, so the three
            // verdicts must keep different ones, capital S and small s included.
            const char* verdict = out == reference && !said ? "same"
                                  : said                    ? "reported"
                                                            : "SILENTLY WRONG";
            std::printf("%s seed %d: \"%s\" status %d: %s\n", which, seed, out.c_str(), error,
                        verdict);
            PrintMessages();
            silent += verdict[0] == 'S';
            reported += verdict[0] == 'r';
            same += verdict[0] == 's';
        }
        std::printf("%s dictionary: %d silently wrong, %d reported, %d unchanged of %d\n", which,
                    silent, reported, same, seeds);
    }
    return 0;
}

// A delete, a write and an opening of a user dictionary while another
// process holds it.
int Delete(int wait) {
    // With 0 the timeout is left as it is, so the bare command measures the usual wait.
    if (wait > 0) kit::SetBusyTimeout(wait);
    CProgram program;
    if (!program.MakeUser(20)) return 1;
    CBenchEngine engine;
    program.Load(engine);
    const int32_t s = CProgram::Session(engine);
    const int32_t index = CProgram::UserIndex(engine);
    if (s < 0 || index < 0) return 1;
    CLockHolder holder;
    if (!holder.Begin(program.UserFile(), kExclusiveLock)) return 1;
    // The cases run in this order under one lock. Word(3) is among the 20 entries made above, so
    // the delete has a real entry to remove, while "zqnew" is written for the first time.
    const struct {
        const char* what;
        std::function<int32_t()> run;
    } cases[] = {
        {"delete", [&] { return engine.DeleteEntry(s, index, W(Word(3))); }},
        {"write", [&] { return engine.WriteEntry(s, index, W("zqnew"), Noun("zqnew")); }},
        {"open", [&] { return engine.OpenUserDictionary(s, W("bench"), 0, CStr16()); }},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const int32_t answer = c.run();
        // Read straight after the call, so that the status printed belongs to this case; the
        // answer is the call's own return value.
        const int32_t error = engine.TakeError(s);
        std::printf("%s: answer %d, session status %d, %.2f s\n", c.what, answer, error,
                    Since(start));
        PrintMessages();
    }
    holder.LetGo();
    return 0;
}

// The time of SQLite's quick and full checks of a user dictionary.
int Check(int entries) {
    CProgram program;
    if (!program.MakeUser(entries)) return 1;
    const std::string file = program.UserFile();
    std::printf("%d entries, %ju bytes\n", entries, static_cast<uintmax_t>(fs::file_size(file)));
    for (const char* pragma : {"PRAGMA quick_check", "PRAGMA integrity_check"}) {
        for (int cold = 0; cold < 2; ++cold) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
                return 1;
            const auto start = std::chrono::steady_clock::now();
            std::string answer;
            // The callback overwrites the answer with each row, so the last row is printed: "ok"
            // for a sound file.
            sqlite3_exec(
                db, pragma,
                [](void* a, int, char** values, char**) {
                    *static_cast<std::string*>(a) = values[0] ? values[0] : "";
                    return 0;
                },
                &answer, nullptr);
            std::printf("%s: %s, %.1f ms\n", pragma, answer.c_str(), Since(start) * 1000);
            sqlite3_close(db);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Set before any engine exists, so that messages given while loading are collected too; the
    // forked writers inherit it.
    MessageOutputHook = Collect;
    const std::string what = argc > 1 ? argv[1] : "";
    // A missing or unreadable number becomes 0, for which start, damaged and check use their
    // defaults: "check abc" makes 10,000 entries. Delete takes the 0 as it is, and held ignores
    // the number.
    const int number = argc > 2 ? std::atoi(argv[2]) : 0;
    if (what == "start") return StartRuns(number > 0 ? number : 10);
    if (what == "held") return Held();
    if (what == "damaged") return Damaged(number > 0 ? number : 10);
    if (what == "delete") return Delete(number);
    if (what == "check") return Check(number > 0 ? number : 10000);
    std::fprintf(stderr, "usage: %s start|held|damaged|delete|check [number]\n", argv[0]);
    // Unknown commands end with 2, while a run that could not be set up ends with 1.
    return 2;
}
