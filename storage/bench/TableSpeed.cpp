// Speed of the table layer against SQLite used directly on a one-table
// schema (40-byte key, 60-byte record), side by side in one run, for tables
// of 100,000 and 1,000,000 records. Prints records (or look-ups) per second
// and the ratio of the table layer to SQLite. Not run by the tests.
//
//   storage_bench_TableSpeed [folder [records...]]
//
// The folder defaults to the system's temporary folder, the record counts to
// 100000 and 1000000. SQLite is used directly with its default settings.
// Times are the CPU time the program spends (its own and the system's on its
// behalf): the program runs one thread, and on a machine busy with other
// work the wall clock would count their time too.

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "storage/Table.h"

namespace {

// KeyOf fills this exactly: 16 hex digits, 8 decimal digits and 16 hex digits. A change here needs
// a change of its format too.
constexpr int kKeyBytes = 40;
constexpr int kRecordBytes = 60;

// Key i: 40 characters, none of them blanks, spread over the key space.
std::string KeyOf(uint32_t i) {
    // The product wraps modulo 2^64. The multiplier is odd, so different i give different h, and
    // consecutive i land far apart. For i = 1 the key is 9E3779B97F4A7C15, then 00000001, then the
    // complement 61C8864680B583EA. The middle field stays at eight digits up to 99,999,999.
    uint64_t h = i * 0x9E3779B97F4A7C15ull;
    char key[kKeyBytes + 1];
    std::snprintf(key, sizeof key, "%016llX%08u%016llX", static_cast<unsigned long long>(h), i,
                  static_cast<unsigned long long>(~h));
    return std::string(key, kKeyBytes);
}

std::string RecordOf(uint32_t i) {
    // The string has 59 characters, and snprintf overwrites only its start. RecordOf(7) is "record
    // 7", a zero byte and 50 letters r, so all records have the same length whatever the number.
    std::string record(kRecordBytes - 1, 'r');
    std::snprintf(record.data(), record.size(), "record %u", i);
    return record;
}

// A record that keeps its key as the program's records do: the key the
// table gives it is the one it answers.
class BytesRecord : public CTableRecord {
public:
    CStringDyn key;
    std::string bytes;
    const char* Data() override { return bytes.data(); }
    // The cast loses nothing here, since RecordOf makes 59 bytes.
    uint16_t Length() override { return static_cast<uint16_t>(bytes.size()); }
    CStringDyn KeyText() override { return key; }
    void SetKeyText(const CStringDyn& text) override { key = text; }
    // Nothing is decoded; the bytes already lie in the base class's buffer, so only their number
    // is added up.
    void AfterRead() override { m_read += ReadLength(); }
    uint64_t m_read = 0;
};

// Processor time of the whole process in seconds, as a fraction. Only differences between two
// calls are of use.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Seconds(const std::function<void()>& body) {
    double start = CpuSeconds();
    body();
    return CpuSeconds() - start;
}

// Both rates divide the same number of operations by each side's own time, so their quotient is
// the printed ratio.
struct Row {
    std::string what;
    double table;  // operations per second through the table layer
    double direct; // the same with SQLite directly
};

// Ends the program at the first failure, because a rate that includes failed operations would say
// nothing.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

// SQLite used directly: one table of key and record.
class Direct {
public:
    explicit Direct(const std::string& path) {
        Check(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK,
              "open");
        // WITHOUT ROWID keeps the data in the primary key's own tree, so a look-up descends one
        // tree instead of an index and then a table. The table has to exist before the statements
        // below can be prepared.
        sqlite3_exec(m_db, "CREATE TABLE IF NOT EXISTS t(key BLOB PRIMARY KEY, data BLOB NOT NULL)"
                           " WITHOUT ROWID", nullptr, nullptr, nullptr);
        // The statements are prepared once and reused, which keeps SQL parsing out of the loops
        // that use them.
        m_find = Prepare("SELECT data FROM t WHERE key = ?");
        // Finds the greatest key that is not above the one asked for; descending order with a
        // limit of 1 stops at the first hit.
        m_near = Prepare("SELECT key FROM t WHERE key <= ? ORDER BY key DESC LIMIT 1");
        m_insert = Prepare("INSERT INTO t(key, data) VALUES(?, ?)");
        m_scan = Prepare("SELECT key, data FROM t ORDER BY key");
    }
    ~Direct() {
        // Statements must be finalized first: sqlite3_close refuses to close a connection that
        // still has some. Finalizing a null statement does nothing.
        for (sqlite3_stmt* s : {m_find, m_near, m_insert, m_scan})
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    void Exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    void Insert(const std::string& key, const std::string& data) {
        // SQLITE_STATIC makes SQLite use the caller's bytes without a copy, so key and data must
        // stay unchanged until the step is done.
        sqlite3_bind_blob(m_insert, 1, key.data(), kKeyBytes, SQLITE_STATIC);
        sqlite3_bind_blob(m_insert, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
        Check(sqlite3_step(m_insert) == SQLITE_DONE, "insert");
        // A statement that has been stepped takes no new bindings until it is reset, so each
        // method here resets before it returns.
        sqlite3_reset(m_insert);
    }
    // Answers the size of the record, or 0 when the key is missing.
    uint64_t Find(const std::string& key) {
        sqlite3_bind_blob(m_find, 1, key.data(), kKeyBytes, SQLITE_STATIC);
        uint64_t n = 0;
        if (sqlite3_step(m_find) == SQLITE_ROW) {
            const void* data = sqlite3_column_blob(m_find, 0);
            int size = sqlite3_column_bytes(m_find, 0);
            // The copy has to happen before the reset below, which ends the life of the column
            // pointer. It also makes this side pay for handing the record over.
            std::memcpy(m_buffer, data, static_cast<size_t>(size));
            n = static_cast<uint64_t>(size);
        }
        sqlite3_reset(m_find);
        return n;
    }
    bool Near(const std::string& key) {
        sqlite3_bind_blob(m_near, 1, key.data(), kKeyBytes, SQLITE_STATIC);
        bool found = sqlite3_step(m_near) == SQLITE_ROW;
        sqlite3_reset(m_near);
        return found;
    }
    uint64_t Scan() {
        uint64_t n = 0;
        while (sqlite3_step(m_scan) == SQLITE_ROW) {
            // Copies each record over the last one, so the scan pays for fetching the data and not
            // just for stepping.
            std::memcpy(m_buffer, sqlite3_column_blob(m_scan, 1),
                        static_cast<size_t>(sqlite3_column_bytes(m_scan, 1)));
            ++n;
        }
        sqlite3_reset(m_scan);
        return n;
    }

private:
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        // The length of -1 makes SQLite read the text up to its terminating zero.
        Check(sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK, sql);
        return stmt;
    }
    sqlite3* m_db = nullptr;
    sqlite3_stmt *m_find = nullptr, *m_near = nullptr, *m_insert = nullptr, *m_scan = nullptr;
    // Larger than 65535 bytes, the longest record the table layer can keep, so the copies need no
    // check for the records written here.
    char m_buffer[70000];
};

// Opens a connection of its own, so that opening, preparing and closing are all part of the
// measured time. The results of the single calls are not looked at; a failure shows as the answer
// 0, which the caller checks.
uint64_t FirstLookUpDirect(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM t WHERE key = ?", -1, &stmt, nullptr);
    sqlite3_bind_blob(stmt, 1, key.data(), kKeyBytes, SQLITE_STATIC);
    uint64_t n = sqlite3_step(stmt) == SQLITE_ROW ? 1 : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

// Fills both stores with the same records in the same order, then runs each kind of access on one
// side and the other. The insert step comes first because all later steps read what it wrote. The
// count must be at least 1, as keys are picked from 0 to count - 1.
std::vector<Row> Measure(const std::filesystem::path& dir, uint32_t count) {
    std::vector<Row> rows;
    std::string label = " (" + std::to_string(count) + ")";
    // Seeding with the count repeats the same order and the same probes on each run of a given
    // size.
    std::mt19937 random(count);
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i)
        order[i] = i;
    // Shuffling a list of all numbers gives a random insertion order in which each key still
    // occurs exactly once.
    std::shuffle(order.begin(), order.end(), random);
    // Keys and records are made ahead, so the timed loops do not pay for formatting them.
    std::vector<std::string> keys(count), records(count);
    for (uint32_t i = 0; i < count; ++i) {
        keys[i] = KeyOf(order[i]);
        records[i] = RecordOf(order[i]);
    }

    CStringDyn base((dir / ("T" + std::to_string(count))).string().c_str());
    std::string directPath = (dir / ("D" + std::to_string(count) + ".db")).string();
    BytesRecord record;
    auto table = std::make_unique<CTable>(CStringDyn(), base + ".DAT", base + ".IDX", &record,
                                          EmptyTableResources());
    table->TakeStatus();
    Check(table->Create(CStringDyn(), base + ".DAT", base + ".IDX", 0), "create table");
    Direct direct(directPath);

    // Insert every record inside one lock (one transaction).
    double tableInsert = Seconds([&] {
        Check(table->Lock(), "lock");
        for (uint32_t i = 0; i < count; ++i) {
            // The table asks the record for its key and bytes through KeyText, Data and Length, so
            // both fields must be set before Write.
            record.key = keys[i].c_str();
            record.bytes = records[i];
            table->Write();
            Check(table->Status() == 0, "write");
        }
        // The unlock is inside the timed part, just as COMMIT is on the other side.
        table->Unlock();
    });
    double directInsert = Seconds([&] {
        // Without an explicit transaction SQLite would commit after every insert. IMMEDIATE takes
        // the write lock at once and not at the first insert.
        direct.Exec("BEGIN IMMEDIATE");
        for (uint32_t i = 0; i < count; ++i)
            direct.Insert(keys[i], records[i]);
        direct.Exec("COMMIT");
    });
    rows.push_back({"insert in one lock" + label, count / tableInsert, count / directInsert});
    // Destroys the old table first; assigning directly would construct the new one while the old
    // still existed.
    table.reset();
    table = std::make_unique<CTable>(CStringDyn(), base + ".DAT", base + ".IDX", &record,
                                     EmptyTableResources());
    Check(table->IsOpen(), "reopen");

    // Look-ups of keys that are there, in a random order.
    std::vector<uint32_t> probes(200000);
    // Both bounds are inclusive, hence count - 1. A key may be drawn several times.
    std::uniform_int_distribution<uint32_t> pick(0, count - 1);
    for (uint32_t& p : probes)
        p = pick(random);
    // Takes the number of probes, so the run without a lock can use the first 50,000 of the same
    // 200,000 that the locked run uses.
    auto tableFind = [&](size_t n) {
        for (size_t i = 0; i < n; ++i) {
            table->Find(keys[probes[i]].c_str());
            table->ReadCurrent();
            Check(table->Status() == 0, "find");
        }
    };
    auto directFind = [&](size_t n) {
        for (size_t i = 0; i < n; ++i)
            Check(direct.Find(keys[probes[i]]) > 0, "direct find");
    };
    // A quarter of the probes. With no surrounding transaction, SQLite starts and ends a read
    // transaction for each look-up.
    size_t unlocked = 50000;
    double t = Seconds([&] { tableFind(unlocked); });
    double d = Seconds([&] { directFind(unlocked); });
    rows.push_back({"find with record, no lock" + label, unlocked / t, unlocked / d});

    t = Seconds([&] {
        Check(table->LockForReading(), "read lock");
        tableFind(probes.size());
        table->Unlock();
    });
    d = Seconds([&] {
        direct.Exec("BEGIN");
        directFind(probes.size());
        direct.Exec("COMMIT");
    });
    rows.push_back({"find with record, one lock" + label, probes.size() / t, probes.size() / d});

    // Nearest key: a key that is not there, between two that are.
    std::vector<std::string> between(probes.size());
    for (size_t i = 0; i < probes.size(); ++i) {
        between[i] = keys[probes[i]];
        // Keys end in a hex digit and Z sorts after F, so the probe matches no key and lies just
        // above the one it came from. For number 1 the ending 83EA becomes 83EZ, and the nearest
        // key below is the one ending in 83EA.
        between[i][kKeyBytes - 1] = 'Z';
    }
    t = Seconds([&] {
        Check(table->LockForReading(), "read lock");
        for (const std::string& k : between) {
            table->Seek(k.c_str());
            Check(table->Status() == 0, "seek");
        }
        table->Unlock();
    });
    d = Seconds([&] {
        direct.Exec("BEGIN");
        for (const std::string& k : between)
            Check(direct.Near(k), "direct near");
        direct.Exec("COMMIT");
    });
    rows.push_back({"nearest key, one lock" + label, between.size() / t, between.size() / d});

    // Every record in key order.
    uint64_t seen = 0;
    t = Seconds([&] {
        Check(table->LockForReading(), "read lock");
        // First sets the position and Next moves it. Any status other than 0 ends the loop, the
        // end of the table as well as an error.
        table->First();
        while (table->Status() == 0) {
            table->ReadCurrent();
            ++seen;
            table->Next();
        }
        table->Unlock();
    });
    // Tells a complete scan from one that stopped early, since the loop ends the same way for
    // both.
    Check(seen == count, "scan count");
    d = Seconds([&] {
        direct.Exec("BEGIN");
        Check(direct.Scan() == count, "direct scan");
        direct.Exec("COMMIT");
    });
    rows.push_back({"full scan with records" + label, count / t, count / d});

    // Open a table, find one record, close it.
    table.reset();
    // Far fewer rounds than the look-ups, as each one opens the files anew; the first 300 probes
    // serve both sides.
    int opens = 300;
    t = Seconds([&] {
        for (int i = 0; i < opens; ++i) {
            // Constructed inside the loop, so that its destruction at the end of each round counts
            // too.
            CTable opened(CStringDyn(), base + ".DAT", base + ".IDX", &record,
                          EmptyTableResources());
            opened.Find(keys[probes[i]].c_str());
            opened.ReadCurrent();
            Check(opened.Status() == 0, "open and find");
        }
    });
    d = Seconds([&] {
        for (int i = 0; i < opens; ++i)
            Check(FirstLookUpDirect(directPath, keys[probes[i]]) == 1, "direct open");
    });
    rows.push_back({"open and first look-up" + label, opens / t, opens / d});
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path parent =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
    // mkdtemp needs the six X at the end and overwrites them in place, so the string must be
    // writable; afterwards it holds the name of the new folder.
    std::string pattern = (parent / "tablespeed-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::filesystem::path dir = pattern;
    std::printf("processors: %ld\n", sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-40s %14s %14s %7s\n", "operation (records)", "table /s", "SQLite /s", "ratio");
    std::vector<uint32_t> counts = {100000u, 1000000u};
    // Counts on the command line replace the defaults and are not added to them: a folder followed
    // by 5000 measures 5000 records only.
    if (argc > 2) counts.clear();
    for (int i = 2; i < argc; ++i)
        counts.push_back(static_cast<uint32_t>(std::stoul(argv[i])));
    for (uint32_t count : counts) {
        for (const Row& row : Measure(dir, count))
            std::printf("%-40s %14.0f %14.0f %7.2f\n", row.what.c_str(), row.table, row.direct,
                        row.table / row.direct);
        // Shows the rows of one count before the next, longer round starts, even when the output
        // goes to a pipe or file.
        std::fflush(stdout);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
