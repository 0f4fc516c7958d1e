#pragma once
// The word analyser's recent look-up results. A sentence repeats its words
// and a text its sentences' words: the analyser keeps, per kind of look-up
// and word, what the look-up answered and the entry it left, and answers
// the same look-up again with a copy of them.
//
// What a look-up finds depends only on the word, the call's flags and the
// dictionary set (the members' entries, their order and enabled flags): the
// results are kept under the set's answers epoch, which moves whenever any
// of those changes, and are all forgotten when it has moved. Kept entries
// are private copies, words and all. Each answer is a private copy of the
// entry again; its readings share the kept words, which nothing changes in
// place while they are shared: the analyser reads them, a reading changed
// through its handle is copied first, and the analyser makes the words
// private before it hands its scratch entry out (CWordAnalyzer::ScratchEntry).
//
// A memo belongs to one analyser, which serves one call at a time (a pool
// engine has analysers of its own): it is not shared between threads.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/StringDyn.h"
#include "model/LexEntryHandle.h"

class CLookupMemo {
public:
    // Results kept at most; a full memo forgets them all before it keeps
    // another.
    static constexpr std::size_t kMaxResults = 4096;

    // The kinds of look-up kept apart.
    enum class EKind : char { Known = 'K', Headword = 'H' };

    struct TResult {
        bool found = false;
        // The entry the look-up left, of the class it had.
        CPlainEntryHandle entry;
        // A byte of the analyser's own state that the look-up set, when it
        // set it.
        bool stateSet = false;
        uint8_t state = 0;
    };

    // Forgets every result unless they were kept under this epoch.
    void Check(uint32_t epoch);
    // The result kept for the look-up; null when none is kept.
    const TResult* Find(EKind kind, uint8_t flagA, uint8_t flagB, const CStringDyn& text);
    // Keeps a private copy of the result (nothing when memory runs out).
    void Keep(EKind kind, uint8_t flagA, uint8_t flagB, const CStringDyn& text,
              const TResult& result);
    // Gives the entry a private copy of the kept one whose readings share
    // the kept words (CLexEntryHandle::AssignSharingWords): copying every
    // word for each answer cost more than the look-up's other work. False
    // when memory runs out (the entry then holds the status).
    static bool CopyOut(const TResult& result, CLexEntryHandle& entry) {
        return entry.AssignSharingWords(result.entry);
    }

    // Look-ups answered from the memo so far, and results held now.
    uint32_t Used() const { return m_used; }
    std::size_t Size() const { return m_results.size(); }

private:
    // Fills m_key with the look-up's key.
    void MakeKey(EKind kind, uint8_t flagA, uint8_t flagB, const CStringDyn& text);

    std::unordered_map<std::string, TResult> m_results;
    std::string m_key; // reused, so that a look-up of a kept key allocates nothing
    uint32_t m_epoch = 0;
    bool m_checked = false;
    uint32_t m_used = 0;
};
