// One user dictionary used by several processes at once: writers that all
// get their changes in at the first call, readers that are not held up,
// and edits made elsewhere seen by the next translation.
#include "engine/tests/ProgramCopy.h"
#include "engine/tests/SharedUserDictionary.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "core/EntryRecord.h"
#include "engine/LexiconDirectory.h"
#include "platform/kit/Kit.h"
#include "storage/DictionarySet.h"
#include "platform/kit/StoreFault.h"
#include "storage/TableError.h"

using namespace qztest;

namespace {

// The store's wait for another process's lock, shortened while it lives.
struct TShortWait {
    explicit TShortWait(int milliseconds) { kit::SetBusyTimeout(milliseconds); }
    ~TShortWait() { kit::SetBusyTimeout(kit::kDefaultBusyTimeout); }
    TShortWait(const TShortWait&) = delete;
    TShortWait& operator=(const TShortWait&) = delete;
};

// A read's wait for another process's lock, set while it lives.
struct TReadWait {
    explicit TReadWait(int milliseconds) { kit::SetReadTimeout(milliseconds); }
    ~TReadWait() { kit::SetReadTimeout(kit::kDefaultReadTimeout); }
    TReadWait(const TReadWait&) = delete;
    TReadWait& operator=(const TReadWait&) = delete;
};

// A holder that cannot take the lock (no such file, a file that is no
// database) ends and says so; its caller is not left waiting.
TEST(LockHolder, AHolderThatCannotTakeTheLockSaysSo) {
    ScratchDir dir;
    const std::string notADatabase = dir.Write("words.CDS", std::string(4096, 'x'));
    for (const std::string& file : {dir / "missing/words.CDS", notADatabase}) {
        SCOPED_TRACE(file);
        CLockHolder holder;
        EXPECT_FALSE(holder.Begin(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"));
    }
}

class SharedDictionaryTest : public ProgramCopyTest {
protected:
    // Makes the user dictionary with "zqword" ("perro") in it; file is the
    // path of its file.
    void MakeDictionaryWithWord(std::string& file) {
        ASSERT_NO_FATAL_FAILURE(MakeDictionary());
        {
            CLoadingEngine engine;
            int32_t s = -1, index = -1;
            ASSERT_NO_FATAL_FAILURE(OpenAndWrite(engine, s, index, "zqword", "perro"));
        }
        file = DictionaryFile();
        ASSERT_FALSE(file.empty());
    }

    // The path of the user dictionary's file in the copy ("" when absent).
    std::string DictionaryFile() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Program()))
            if (entry.path().stem().string() == "ESshared" && entry.path().extension() == ".CDS")
                return entry.path().string();
        return std::string();
    }

    // Makes the user dictionary "ESshared" in the copy's data folder.
    void MakeDictionary() {
        CLoadingEngine engine;
        Load(engine);
        const int32_t s = SessionOn(engine, kEnglishId, kSpanishId);
        ASSERT_GE(s, 0);
        ASSERT_EQ(engine.OpenUserDictionary(s, W("shared"), 0, W("Shared words")), 0);
    }

    // Loads the engine with a session on English to Spanish and finds the
    // user dictionary's place in its set.
    void Open(CLoadingEngine& engine, int32_t& session, int32_t& index) {
        Load(engine);
        session = SessionOn(engine, kEnglishId, kSpanishId);
        index = DictionaryIndex(engine);
    }

    // Opens the engine as Open does and writes the noun into the user
    // dictionary.
    void OpenAndWrite(CLoadingEngine& engine, int32_t& session, int32_t& index, const char* word,
                      const char* translation) {
        Open(engine, session, index);
        ASSERT_GE(index, 0);
        ASSERT_EQ(engine.WriteEntry(session, index, W(word), Noun(word, translation)), 0);
    }

    // The place of the user dictionary in the English to Spanish set.
    static int32_t DictionaryIndex(CLoadingEngine& engine) {
        for (const auto& pair : engine.Directory()->Pairs())
            if (pair->languageA == LangEnglish && pair->languageB == LangSpanish)
                return pair->setA->FindDictionary("ESshared");
        return -1;
    }
};

// Four processes add 2,000 entries each while two translate sentences with
// those words: once the dictionary is in use (a process that loaded during
// another's add finds it busy and retries), every add succeeds at its first
// call, every translation comes back, and all 8,000 entries are there
// afterwards.
TEST_F(SharedDictionaryTest, FourWritersAndTwoTranslatorsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary());
    constexpr int kWriters = 4, kEntries = 2000, kReaders = 2, kSentences = 150;
    // Exit codes: 0 all well; 2 not loaded; 3 an add failed; 4 a translation
    // failed.
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w)
        children.push_back(Start([this, w] {
            CLoadingEngine engine;
            Load(engine);
            const int32_t s = SessionOn(engine, kEnglishId, kSpanishId);
            int32_t index = DictionaryIndex(engine);
            // A writer that loaded while another was adding found the
            // dictionary busy: it comes into use on a retry once the other
            // lets go, as the program's timer brings it in.
            for (int tries = 0; tries < 6000 && s >= 0 && index < 0; ++tries) {
                if (engine.RetryBusyDictionaries())
                    index = DictionaryIndex(engine);
                else
                    usleep(10 * 1000);
            }
            if (s < 0 || index < 0) return 2;
            for (int i = 0; i < kEntries; ++i) {
                const std::string word = Word(w * kEntries + i);
                if (engine.WriteEntry(s, index, W(word.c_str()), Noun(word, "cosa")) != 0) {
                    fprintf(stderr, "writer %d: adding %s failed (%d)\n", w, word.c_str(),
                            engine.TakeError(s));
                    return 3;
                }
            }
            return 0;
        }));
    for (int r = 0; r < kReaders; ++r)
        children.push_back(Start([this, r] {
            CLoadingEngine engine;
            Load(engine);
            const int32_t s = SessionOn(engine, kEnglishId, kSpanishId);
            if (s < 0) return 2;
            for (int i = 0; i < kSentences; ++i) {
                const int n = (i * 53 + r) % (kWriters * kEntries);
                const std::string out =
                    Translate(engine, s, "The " + Word(n) + " is in the " + Word(n + 1) + ".");
                const int32_t error = engine.TakeError(s);
                if (out.empty() || error != 0) {
                    fprintf(stderr, "reader %d: sentence %d gave \"%s\" (%d)\n", r, i,
                            out.c_str(), error);
                    return 4;
                }
            }
            return 0;
        }));
    for (pid_t child : children)
        EXPECT_EQ(Wait(child), 0);

    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    Open(engine, s, index);
    ASSERT_GE(index, 0);
    int missing = 0;
    for (int n = 0; n < kWriters * kEntries; ++n)
        missing += engine.HasEntry(s, index, W(Word(n).c_str())) == 1 ? 0 : 1;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(engine.TakeError(s), 0);
}

// An entry another process replaces is used by this process's next
// translation: the dictionary's answers are taken from the file's own
// change stamp, not from this process's changes alone.
TEST_F(SharedDictionaryTest, AnEntryReplacedElsewhereIsUsedNext) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary());
    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    ASSERT_NO_FATAL_FAILURE(OpenAndWrite(engine, s, index, "zqword", "perro"));
    ASSERT_EQ(engine.ReleaseEntry(s, index, W("zqword")), 0);
    const std::string before = Translate(engine, s, "The zqword is big.");
    EXPECT_NE(before.find("perro"), std::string::npos) << before;

    const auto replace = [this](const char* translation) {
        return Wait(Start([this, translation] {
            CLoadingEngine other;
            Load(other);
            const int32_t t = SessionOn(other, kEnglishId, kSpanishId);
            const int32_t at = DictionaryIndex(other);
            if (t < 0 || at < 0) return 2;
            const int32_t written =
                other.WriteEntry(t, at, W("zqword"), Noun("zqword", translation));
            if (written != 0) fprintf(stderr, "replacing failed (%d)\n", written);
            return written == 0 ? 0 : 3;
        }));
    };
    ASSERT_EQ(replace("gato"), 0);
    const std::string after = Translate(engine, s, "The zqword is big.");
    EXPECT_NE(after.find("gato"), std::string::npos) << after;
    EXPECT_EQ(after.find("perro"), std::string::npos) << after;
    EXPECT_EQ(engine.TakeError(s), 0);
}

// A translation looks words up in a read transaction: another process
// in the middle of a write to the user dictionary does not hold it up or
// make it fail (a look-up that reserved the file for writing waited for
// every write and failed when one took long).
TEST_F(SharedDictionaryTest, ATranslationIsNotHeldUpByAWriteInProgress) {
    std::string file;
    ASSERT_NO_FATAL_FAILURE(MakeDictionaryWithWord(file));
    // A short wait: a look-up that waited for the writer would fail soon.
    const TShortWait shortWait(100);
    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    Open(engine, s, index);
    ASSERT_GE(index, 0);

    // The writer reserves the file for writing and keeps it until told.
    CLockHolder writer;
    ASSERT_TRUE(writer.Begin(file, "BEGIN IMMEDIATE;"));
    // The plural is found through the dictionary's index of forms.
    const std::string during = Translate(engine, s, "The zqwords are big.");
    EXPECT_NE(during.find("perros"), std::string::npos) << during;
    EXPECT_EQ(engine.TakeError(s), 0);
    EXPECT_EQ(writer.LetGo(), 0);
}

// A user dictionary that another process holds while the engine loads is
// not dropped for the session: the engine says so by the dictionary's name,
// and the next translation after the holder let go uses it. Loading waits
// the engine's own short time for it, not the writers' long one.
TEST_F(SharedDictionaryTest, ADictionaryHeldAtLoadingIsUsedOnceLetGo) {
    std::string file;
    ASSERT_NO_FATAL_FAILURE(MakeDictionaryWithWord(file));

    // The holder takes the file's exclusive lock and keeps it until told.
    CLockHolder holder;
    ASSERT_TRUE(holder.Begin(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"));

    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    Open(engine, s, index);
    EXPECT_LT(index, 0);
    CLexiconDirectory* directory = engine.Directory();
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(directory->HeldDictionaryCount(), 1u);
    bool said = false;
    for (const std::string& m : Messages())
        said = said || (m.find("ESshared") != std::string::npos &&
                        m.find("held by another program") != std::string::npos);
    EXPECT_TRUE(said);

    // Still held: the translation goes on without it and it stays waiting.
    const std::string during = Translate(engine, s, "The zqword is big.");
    EXPECT_EQ(during.find("perro"), std::string::npos) << during;
    EXPECT_EQ(directory->HeldDictionaryCount(), 1u);

    EXPECT_EQ(holder.LetGo(), 0);
    const std::string after = Translate(engine, s, "The zqword is big.");
    EXPECT_NE(after.find("perro"), std::string::npos) << after;
    EXPECT_EQ(directory->HeldDictionaryCount(), 0u);
    EXPECT_GE(DictionaryIndex(engine), 0);
    EXPECT_EQ(engine.TakeError(s), 0);
}

// A user dictionary another process holds while its direction loads does
// not hold the loading up, even with the writers' long wait in force (a
// loading that waited would outlast the test's time): the dictionary is
// busy, said once by its name however often it is tried, and its entries
// are not used. Once the holder lets go, the retry the window's timer makes
// brings it into use without a translation or a restart.
TEST_F(SharedDictionaryTest, ABusyDictionaryIsSaidOnceAndJoinsOnTheRetry) {
    std::string file;
    ASSERT_NO_FATAL_FAILURE(MakeDictionaryWithWord(file));
    CLockHolder holder;
    ASSERT_TRUE(holder.Begin(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"));
    TShortWait longWait(24 * 60 * 60 * 1000);

    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    Open(engine, s, index);
    EXPECT_LT(index, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(engine.RetryBusyDictionaries());
    EXPECT_EQ(Translate(engine, s, "The zqword is big.").find("perro"), std::string::npos);
    int said = 0;
    for (const std::string& m : Messages())
        said += m.find("ESshared") != std::string::npos && m.find("is busy") != std::string::npos;
    EXPECT_EQ(said, 1);

    EXPECT_EQ(holder.LetGo(), 0);
    // What the timer does: a retry now and then until it opens.
    bool joined = false;
    for (int tries = 0; tries < 500 && !joined; ++tries) {
        joined = engine.RetryBusyDictionaries();
        if (!joined) usleep(10 * 1000);
    }
    ASSERT_TRUE(joined) << "the dictionary did not come into use after its holder let go";
    EXPECT_GE(DictionaryIndex(engine), 0);
    EXPECT_NE(Translate(engine, s, "The zqword is big.").find("perro"), std::string::npos);
    EXPECT_FALSE(engine.RetryBusyDictionaries());
    EXPECT_EQ(engine.TakeError(s), 0);
}

// A user dictionary another process is writing to at the moment its
// direction loads is waited for, not left out: the writer lets go as soon
// as the loading opens the file (loading used not to wait at all, and one
// of four processes starting together went without the dictionary).
TEST_F(SharedDictionaryTest, AWriteInProgressAtLoadingIsWaitedFor) {
    std::string file;
    ASSERT_NO_FATAL_FAILURE(MakeDictionaryWithWord(file));
    // The wait ends when the holder lets go; it is long so that a loaded
    // machine does not end it first.
    const TReadWait longWait(60 * 1000);
    CLockHolder holder;
    ASSERT_TRUE(holder.Begin(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", true));
    Messages().clear();

    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    Open(engine, s, index);
    EXPECT_GE(index, 0);
    ASSERT_NE(engine.Directory(), nullptr);
    EXPECT_EQ(engine.Directory()->HeldDictionaryCount(), 0u);
    for (const std::string& m : Messages())
        EXPECT_EQ(m.find("ESshared"), std::string::npos) << m;
    const std::string out = Translate(engine, s, "The zqword is big.");
    EXPECT_NE(out.find("perro"), std::string::npos) << out;
    EXPECT_EQ(engine.TakeError(s), 0);
    EXPECT_EQ(holder.LetGo(), 0);
}

// Another process that takes a user dictionary in use and keeps it: the
// next translation waits for it once, says once by its name that it is
// busy, and translates without it, as the same text would be translated
// had it never been there, with status 0; the following ones do not wait
// for it. Once the holder lets go, the next translation uses it again.
// (Each look-up used to wait the full time and its failure was taken as
// "not found" of the general dictionary too: "[The] red [house] [big] de
// [is]." after minutes, with status 0.)
TEST_F(SharedDictionaryTest, ADictionaryHeldWhileTranslatingIsLeftOutAndSaidOnce) {
    std::string file;
    ASSERT_NO_FATAL_FAILURE(MakeDictionaryWithWord(file));
    const TShortWait shortWait(200);
    const TReadWait shortRead(50);
    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    Open(engine, s, index);
    ASSERT_GE(index, 0);
    ASSERT_NE(Translate(engine, s, "The zqword is big.").find("perro"), std::string::npos);

    CLockHolder holder;
    ASSERT_TRUE(holder.Begin(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"));
    Messages().clear();
    const struct {
        const char* text;
        const char* translation;
    } cases[] = {
        {"The red house is big.", "La casa roja es grande."},
        {"The zqword is big.", "El [zqword] es grande."},
        {"I do not understand this message.", "No entiendo este mensaje."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Translate(engine, s, c.text), c.translation);
        EXPECT_EQ(engine.TakeError(s), 0);
    }
    int said = 0;
    for (const std::string& m : Messages())
        said += m.find("ESshared") != std::string::npos && m.find("is busy") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(Messages().size(), 1u);

    EXPECT_EQ(holder.LetGo(), 0);
    const std::string after = Translate(engine, s, "The zqword is big.");
    EXPECT_NE(after.find("perro"), std::string::npos) << after;
    EXPECT_EQ(engine.TakeError(s), 0);
}

// A user dictionary whose file is damaged where a look-up reads it (the
// page of its keys) is said once by its name, as damaged, and left out:
// the translation is the one without it, never a translation that lost the
// general dictionary's words too ("La casa [is] grande.").
TEST_F(SharedDictionaryTest, ADamagedDictionaryIsSaidOnceAndLeftOut) {
    std::string file;
    ASSERT_NO_FATAL_FAILURE(MakeDictionaryWithWord(file));
    {
        // The first byte of the keys' page says what kind of page it is;
        // no page is of kind 0x11.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT rootpage, (SELECT page_size FROM pragma_page_size) "
                                     "FROM sqlite_master WHERE name = 'keys'",
                                     -1, &stmt, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const long page = sqlite3_column_int64(stmt, 0);
        const long size = sqlite3_column_int64(stmt, 1);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        ASSERT_GT(page, 1);
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((page - 1) * size);
        f.put('\x11');
    }

    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    Open(engine, s, index);
    for (const char* text : {"The house is big.", "The zqword was here."}) {
        SCOPED_TRACE(text);
        const std::string out = Translate(engine, s, text);
        EXPECT_EQ(out.find("perro"), std::string::npos) << out;
        EXPECT_EQ(out.find("[is]"), std::string::npos) << out;
        EXPECT_EQ(out.find("[was]"), std::string::npos) << out;
        EXPECT_EQ(engine.TakeError(s), 0);
    }
    int said = 0;
    for (const std::string& m : Messages())
        said += m.find("ESshared") != std::string::npos && m.find("is damaged") != std::string::npos;
    EXPECT_EQ(said, 1);
}

// A user dictionary that a failed write on a full disk left in its log is
// said, while the disk is still full, to be unreadable for that reason
// (opening it must make the log's index anew, which needs room), not as a
// file that cannot be read.
TEST_F(SharedDictionaryTest, ADictionaryLeftInItsLogOnAFullDiskNamesTheFullDisk) {
    std::string file;
    ASSERT_NO_FATAL_FAILURE(MakeDictionaryWithWord(file));
    // A process that wrote in the log and ended without closing the file.
    ASSERT_EQ(Wait(Start([&] {
                  sqlite3* db = nullptr;
                  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 2;
                  if (sqlite3_exec(db,
                                   "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                                   "INSERT INTO resources VALUES(99, 1, 1, x'00', x'00');",
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
                      return 3;
                  return 0;
              })),
              0);
    ASSERT_TRUE(std::filesystem::exists(file + "-wal"));
    std::filesystem::remove(file + "-shm");
    // No file may grow by a byte: the disk is full.
    const int loaded = Wait(Start([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 2;
        Messages().clear();
        CLoadingEngine engine;
        int32_t s = -1, index = -1;
        Open(engine, s, index);
        int full = 0, other = 0;
        for (const std::string& m : Messages()) {
            if (m.find("ESshared") == std::string::npos) continue;
            (m.find("the disk is full") != std::string::npos ? full : other) += 1;
            fprintf(stderr, "%s\n", m.c_str());
        }
        return index < 0 && full == 1 && other == 0 ? 0 : 3;
    }));
    EXPECT_EQ(loaded, 0);
}

// A disk that fills up gives one status, "disk full", through the write's
// answer and the session's error, with its message, wherever in the write
// the room ran out; every entry written before is kept and the one refused
// is not there. The store's fault switch plays the full disk at each of the
// write's store calls in turn.
TEST_F(SharedDictionaryTest, AFullDiskIsOneStatusAndNothingHalfWritten) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary());
    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    Open(engine, s, index);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(TableErrorText(TableKindDictionary, TBL_DISK_FULL).Contains("disk is full"));
    int written = 0;
    for (long call = 0; call < 200; ++call) {
        const std::string word = Word(call);
        kit::FailAsDiskFull(true);
        kit::FailStoreCallAt(call, true);
        const int32_t answer = engine.WriteEntry(s, index, W(word.c_str()), Noun(word, "cosa"));
        const int32_t error = engine.TakeError(s);
        const bool reached = kit::StoreFaultReached();
        kit::ClearStoreFault();
        (void)engine.ReleaseEntry(s, index, W(word.c_str()));
        (void)engine.TakeError(s);
        if (!reached) {
            // The write needs fewer calls: it went through whole.
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(engine.HasEntry(s, index, W(word.c_str())), 1);
            ++written;
            break;
        }
        SCOPED_TRACE("full at store call " + std::to_string(call));
        EXPECT_EQ(answer, TBL_DISK_FULL);
        EXPECT_EQ(error, TBL_DISK_FULL);
        EXPECT_EQ(engine.HasEntry(s, index, W(word.c_str())), 0);
        EXPECT_EQ(engine.TakeError(s), 0);
    }
    EXPECT_EQ(written, 1);
}

// Every write of the engine on a full disk leaves "disk full" both in its
// answer and in the session's error, wherever in the write the room ran
// out, and goes through once there is room. A delete used to answer 49 and
// leave the session's error at 0.
TEST_F(SharedDictionaryTest, EveryWriteOnAFullDiskLeavesItsStatusInTheSession) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary());
    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    Open(engine, s, index);
    ASSERT_GE(index, 0);
    ASSERT_EQ(engine.WriteEntry(s, index, W("zqkept"), Noun("zqkept", "perro")), 0);
    (void)engine.ReleaseEntry(s, index, W("zqkept"));
    (void)engine.TakeError(s);
    // A rule set the compiler takes, and a key list of the rules file.
    static constexpr const char* kRuleText = "CallKeyedRules(6);\n";
    const CStringDyn listName = StrDynFromStr16(engine.NewKeyListName(s));
    const std::string list(listName.c_str(), listName.Length());
    ASSERT_FALSE(list.empty());
    const char* const kKeyList = list.c_str();
    struct Case {
        const char* what;
        std::function<int32_t()> write;
    } const cases[] = {
        {"add", [&] { return engine.WriteEntry(s, index, W("zqadded"), Noun("zqadded", "gato")); }},
        {"add beside",
         [&] { return engine.WriteEntryAlt(s, index, W("zqbeside"), Noun("zqbeside", "casa")); }},
        {"delete", [&] { return engine.DeleteEntry(s, index, W("zqkept")); }},
        {"add a rule group", [&] { return engine.AddRuleGroup(s, W("ZQGROUP")); }},
        {"add a rule set",
         [&] { return engine.AddRuleSet(s, W("ZQGROUP"), W("zqset"), W("rule zqset\n"), 1); }},
        {"save an entry", [&] { return engine.SaveEntry(s, index, W("zqsaved"), Noun("zqsaved", "mesa")); }},
        {"make a user dictionary", [&] { return engine.OpenUserDictionary(s, W("zqnew"), 0, W("New")); }},
        {"set a rule set's text", [&] { return engine.SetRuleSetText(s, W("zqset"), W(kRuleText)); }},
        {"set a rule set's kind", [&] { return engine.SetRuleSetKind(s, W("zqset"), 10); }},
        {"change a rule set",
         [&] { return engine.ChangeRuleSet(s, W("ZQGROUP"), W("zqset"), W(kRuleText), 10); }},
        {"save a rule set",
         [&] { return engine.SaveRuleSet(s, W("ZQGROUP"), W("zqsaved"), W(kRuleText), 10); }},
        {"compile a rule set", [&] { return engine.CompileRuleSet(s, W("zqset"), 0); }},
        {"compile a rule text", [&] { return engine.CompileRuleText(s, W("zqset"), W(kRuleText), 0); }},
        {"add to a key list", [&] { return engine.AddKeyListEntry(s, W("zqset"), W(kKeyList), 7); }},
        {"add another to a key list",
         [&] { return engine.AddKeyListEntry(s, W("zqsaved"), W(kKeyList), 8); }},
        {"remove from a key list", [&] { return engine.RemoveKeyListEntry(s, W("zqset"), W(kKeyList)); }},
        {"remove from every key list", [&] { return engine.RemoveFromKeyLists(s, W("zqsaved")); }},
        {"delete a rule set", [&] { return engine.DeleteRuleSet(s, W("zqsaved")); }},
        {"delete another rule set", [&] { return engine.DeleteRuleSet(s, W("zqset")); }},
        {"delete a rule group", [&] { return engine.DeleteRuleGroup(s, W("ZQGROUP")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int failed = 0;
        for (long call = 0; call < 200; ++call) {
            kit::FailAsDiskFull(true);
            kit::FailStoreCallAt(call, true);
            const int32_t answer = c.write();
            const int32_t error = engine.TakeError(s);
            const bool reached = kit::StoreFaultReached();
            kit::ClearStoreFault();
            if (!reached) {
                // The write needs fewer calls: it went through whole.
                EXPECT_EQ(answer, 0);
                EXPECT_EQ(error, 0);
                break;
            }
            SCOPED_TRACE("full at store call " + std::to_string(call));
            ++failed;
            EXPECT_EQ(answer, TBL_DISK_FULL);
            EXPECT_EQ(error, TBL_DISK_FULL);
        }
        EXPECT_GT(failed, 0) << "the write never reached the store";
        for (const char* word : {"zqadded", "zqbeside", "zqsaved"})
            (void)engine.ReleaseEntry(s, index, W(word));
        (void)engine.TakeError(s);
    }
}

// A word or name longer than the program's strings hold, given to the
// engine's dictionary and rules operations, is answered with the limit's
// status and leaves the engine working; one as long as they hold is taken
// as any other word is. Such a word used to end the program.
TEST_F(SharedDictionaryTest, WordsPastTheStringLimitAnswerAStatus) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary());
    CLoadingEngine engine;
    int32_t s = -1, index = -1;
    Open(engine, s, index);
    ASSERT_GE(index, 0);
    struct Case {
        const char* what;
        std::function<int32_t(const CStr16&)> call;
    } const cases[] = {
        {"has entry", [&](const CStr16& w) { return engine.HasEntry(s, index, w); }},
        {"write", [&](const CStr16& w) { return engine.WriteEntry(s, index, w, Noun("zqlong", "x")); }},
        {"delete", [&](const CStr16& w) { return engine.DeleteEntry(s, index, w); }},
        {"headword", [&](const CStr16& w) { return engine.IsHeadword(s, w); }},
        {"rule group", [&](const CStr16& w) { return engine.AddRuleGroup(s, w); }},
        {"rule set", [&](const CStr16& w) { return engine.RuleSetExists(s, w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)engine.TakeError(s);
        (void)c.call(CStr16(std::string(CStringDyn::MaxLength, 'q').c_str()));
        EXPECT_NE(engine.TakeError(s), qzstatus::kLimitExceeded);
        (void)c.call(CStr16(std::string(CStringDyn::MaxLength + 1, 'q').c_str()));
        EXPECT_EQ(engine.TakeError(s), qzstatus::kLimitExceeded);
        (void)engine.ReleaseEntry(s, index, W("zqlong"));
        (void)engine.TakeError(s);
    }
    // The engine goes on.
    EXPECT_EQ(engine.WriteEntry(s, index, W("zqafter"), Noun("zqafter", "gato")), 0);
    EXPECT_EQ(engine.HasEntry(s, index, W("zqafter")), 1);
}

} // namespace
