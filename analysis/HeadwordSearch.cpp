// The engine's headword questions: whether a word is a dictionary word or
// an inflected form of one, and which dictionary word to show for a word
// (the word itself, or the one that sorts nearest before or after it).

#include <cstring>
#include <new>

#include "analysis/WordAnalyzer.h"
#include "core/AllocFault.h"
#include "langmods/Inflector.h"
#include "model/FileEntry.h"
#include "model/LexEntry.h"
#include "storage/DictionarySet.h"

namespace {

// Plain byte order of two keys: negative, 0 or positive.
int ByteOrder(const CStringDyn& a, const CStringDyn& b) {
    // Bytes compare as unsigned values over the common length, and if they agree the shorter key
    // comes first: "ab" against "abc" gives 2 - 3 = -1. With an empty key memcmp is skipped.
    const uint16_t n = a.Length() < b.Length() ? a.Length() : b.Length();
    const int c = n ? std::memcmp(a.Data(), b.Data(), n) : 0;
    if (c != 0) return c;
    return static_cast<int>(a.Length()) - static_cast<int>(b.Length());
}

} // namespace

// Carries an error of the dictionary set over to the analyzer's status. A zero leaves an earlier
// status standing, which is why the public questions begin by setting it to 0.
bool CWordAnalyzer::TakeSetStatus() {
    const int16_t status = m_dictionaries->TakeError();
    if (status != 0) SetStatus(status);
    return status == 0;
}

// Hands visit the inflected forms that match the key, candidate by candidate. The result is false
// only for an error; a visitor that ended the walk is reported through stopped, and having no
// index or no candidates counts as success.
bool CWordAnalyzer::WalkKeyForms(const CStringDyn& key,
                                 const std::function<bool(const CStringDyn&)>& visit,
                                 bool& stopped) {
    stopped = false;
    if (!m_dictionaries->HasIndex()) return true;
    CTaggedTextArray candidates;
    if (!m_dictionaries->QueryIndex(key, candidates)) return TakeSetStatus();
    CInflector* inflector = InflectorOf();
    for (uint32_t i = 0; i < candidates.GetCount();) {
        const CStringDyn candidate = candidates.GetAt(i).text;
        CPlainEntryHandle work(new (qzfault::kMayFail) CLexEntry(m_source, m_target));
        if (m_dictionaries->LookUpExact(Key(candidate), work)) {
            // The defaults must be filled in before MatchSenseForms reads the senses.
            m_guesser.FillSenseDefaults(work);
            CLookupEntryHandle look;
            look.AssignFrom(work);
            CStringArray forms;
            if (inflector) inflector->MatchSenseForms(key, candidates, look, forms);
            for (uint32_t f = 0; f < forms.GetCount() && !stopped; ++f)
                stopped = visit(forms.GetAt(f));
        }
        // An error outranks a stop: the walk then fails even if the visitor has just accepted a
        // form.
        if (!TakeSetStatus()) return false;
        if (stopped) return true;
        // Candidates repeated in a row are tried once.
        while (i < candidates.GetCount() &&
               candidates.GetAt(i).text.Compare(candidate, CompareExact) == CompareEqual)
            ++i;
    }
    return true;
}

// Spellings are compared in upper case, so "haus" is accepted for "Haus". False can also mean a
// failure, which the caller recognises by a status other than 0.
bool CWordAnalyzer::IsHeadword(const CStringDyn& word) {
    if (!m_dictionaries) return false;
    SetStatus(0);
    const CStringDyn key = Key(word);
    const CStringDyn upper = word.UpperCopy();
    CFileEntryHandle direct(new (qzfault::kMayFail) CFileEntry(1, m_source, m_target));
    m_dictionaries->LookUpExact(key, direct);
    if (!TakeSetStatus()) return false;
    for (uint8_t i = 0; i < direct.WordCount(); ++i)
        if (direct.WordRoot(i).UpperCopy() == upper) return true;
    bool stopped = false;
    if (!WalkKeyForms(
            key, [&upper](const CStringDyn& form) { return form.UpperCopy() == upper; }, stopped))
        return false;
    if (stopped) return true;
    TakeSetStatus();
    return false;
}

// Looks first among the words and forms under the word's own key, and goes to the neighbouring key
// only if none lies on the wanted side. An empty result with status 0 means that nothing was
// found.
CStringDyn CWordAnalyzer::Nearest(const CStringDyn& word, bool before) {
    SetStatus(0);
    if (!m_dictionaries) return CStringDyn();
    const int towardsWord = before ? CompareFirst : CompareLast;
    // A candidate replaces the best one when it lies between that and the word. Searching before
    // "m", "k" replaces "a", but a later "c" does not replace "k".
    const int pastBest = before ? CompareLast : CompareFirst;
    const CStringDyn key0 = Key(word);
    CStringDyn best;
    // Near the word itself: any spelling on the right side of it.
    auto nearWord = [&](const CStringDyn& r) {
        if (r.Compare(word, CompareExact) == towardsWord &&
            (best.IsEmpty() || r.Compare(best, CompareExact) == pastBest))
            best = r;
        // False keeps the walk going, since the nearest form is known only after all have been
        // seen.
        return false;
    };
    CFileEntryHandle direct(new (qzfault::kMayFail) CFileEntry(1, m_source, m_target));
    m_dictionaries->LookUpExact(key0, direct);
    if (!TakeSetStatus()) return CStringDyn();
    for (uint8_t i = 0; i < direct.WordCount(); ++i) nearWord(direct.WordRoot(i));
    if (!best.IsEmpty()) return best;
    bool stopped = false;
    if (!WalkKeyForms(key0, nearWord, stopped)) return CStringDyn();
    if (!best.IsEmpty()) return best;
    if (!TakeSetStatus()) return CStringDyn();

    // Then the neighbouring key of the indexes.
    uint8_t inMain = 0;
    const CStringDyn neighbour =
        before ? m_dictionaries->PreviousKey(key0, inMain) : m_dictionaries->NextKey(key0, inMain);
    if (!TakeSetStatus() || neighbour.IsEmpty()) return CStringDyn();
    auto nearKey = [&](const CStringDyn& r) {
        // The neighbour was found by key order, so the side is judged on keys first; the spelling
        // decides the side only where the keys are equal.
        const int order = ByteOrder(Key(r), key0);
        const bool side = before ? order < 0 : order > 0;
        if ((side || (order == 0 && r.Compare(word, CompareExact) == towardsWord)) &&
            (best.IsEmpty() || r.Compare(best, CompareExact) == pastBest))
            best = r;
        return false;
    };
    // A neighbour flagged 1 is looked up as an entry and its words are compared; otherwise the key
    // is walked for inflected forms.
    if (inMain == 1) {
        CFileEntryHandle entry(new (qzfault::kMayFail) CFileEntry(1, m_source, m_target));
        m_dictionaries->LookUpExact(neighbour, entry);
        if (!TakeSetStatus()) return CStringDyn();
        for (uint8_t i = 0; i < entry.WordCount(); ++i) nearKey(entry.WordRoot(i));
        return best;
    }
    if (!WalkKeyForms(neighbour, nearKey, stopped)) return CStringDyn();
    if (!best.IsEmpty()) return best;
    TakeSetStatus();
    return CStringDyn();
}

CStringDyn CWordAnalyzer::NearestBefore(const CStringDyn& word) { return Nearest(word, true); }

CStringDyn CWordAnalyzer::NearestAfter(const CStringDyn& word) { return Nearest(word, false); }

// A headword is returned as the caller wrote it, not in the dictionary's spelling.
CStringDyn CWordAnalyzer::FindHeadword(const CStringDyn& word) {
    SetStatus(0);
    if (!m_dictionaries) return CStringDyn();
    if (IsHeadword(word)) return word;
    // IsHeadword also answers false on an error. Going on would lose that error, because Nearest
    // resets the status.
    if (Status() != 0) return CStringDyn();
    CStringDyn found = NearestBefore(word);
    // The following word is a fallback for a word that sorts before every headword, and is not
    // tried after a failure.
    if (found.IsEmpty() && Status() == 0) found = NearestAfter(word);
    return found;
}
