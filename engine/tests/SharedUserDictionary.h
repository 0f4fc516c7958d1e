#pragma once
// Test support for the tests and benchmarks of a user dictionary that
// several processes use: made-up English nouns and their records, child
// processes, and another process that holds the dictionary file's lock.

#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <sqlite3.h>

#include "core/EntryRecord.h"
#include "lang/LanguageTable.h"

namespace qztest {

// A made-up English noun, distinct for each number: "zq" and its base-26
// letters.
inline std::string Word(int n) {
    std::string word = "zq";
    for (int i = 0; i < 4; ++i, n /= 26)
        word += static_cast<char>('a' + n % 26);
    return word;
}

// The record of an English noun that translates as `translation`.
inline CEntryRecordSet Noun(const std::string& root, const std::string& translation = "cosa") {
    CEntryRecordSet set(LangEnglish, LangSpanish);
    CEntryRecord record;
    CEntryRecordBody* body = record.Edit();
    body->Clear();
    body->root = root.c_str();
    body->byte1 = 1;
    body->inflection = translation.c_str();
    set.records.Add(record);
    return set;
}

// Starts the body in a child process; Wait gives its exit code (100 and the
// signal's number when a signal ended it, -1 when there is no such child).
inline pid_t Start(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    return pid;
}

inline int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Another process that runs the SQL on the file, which takes its lock, and
// keeps the lock until LetGo (or, when `untilOpened`, until another opens
// the file: a write of a moment that another process meets). Begin answers
// when the lock is had, false when the holder could not take it.
class CLockHolder {
public:
    CLockHolder() = default;
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;

    bool Begin(const std::string& file, const char* sql, bool untilOpened = false) {
        if (pipe(m_held) != 0 || pipe(m_letGo) != 0) return false;
        m_pid = Start([&] {
            // Only this side's ends stay open, so that a parent that ends
            // early lets the holder go too.
            close(m_held[0]);
            close(m_letGo[1]);
            sqlite3* db = nullptr;
            if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 2;
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
            const int watch = untilOpened ? inotify_init1(IN_CLOEXEC) : -1;
            if (untilOpened && (watch < 0 || inotify_add_watch(watch, file.c_str(), IN_OPEN) < 0))
                return 5;
            char c = 'h';
            if (write(m_held[1], &c, 1) != 1) return 4;
            if (untilOpened) {
                pollfd ready[2] = {{watch, POLLIN, 0}, {m_letGo[0], POLLIN, 0}};
                if (poll(ready, 2, -1) < 0) return 6;
                sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
                sqlite3_close(db);
                db = nullptr;
            }
            if (read(m_letGo[0], &c, 1) != 1) return 4;
            if (db != nullptr) {
                sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            }
            return 0;
        });
        // The child's ends are closed here too, so that a holder that ends
        // before it has the lock is an end of the pipe, not a wait forever.
        CloseEnd(m_held[1]);
        CloseEnd(m_letGo[0]);
        char c = 0;
        return read(m_held[0], &c, 1) == 1;
    }
    // The holder's exit code.
    int LetGo() {
        const char c = 'g';
        if (write(m_letGo[1], &c, 1) != 1) return -1;
        const int code = Wait(m_pid);
        m_pid = -1;
        return code;
    }
    ~CLockHolder() {
        for (int* end : {&m_held[0], &m_held[1], &m_letGo[0], &m_letGo[1]})
            CloseEnd(*end);
        if (m_pid > 0) Wait(m_pid);
    }

private:
    static void CloseEnd(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }

    int m_held[2] = {-1, -1};
    int m_letGo[2] = {-1, -1};
    pid_t m_pid = -1;
};

} // namespace qztest
