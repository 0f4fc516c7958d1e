/*
 * Keeps the word list of one lexical entry and filters, merges and edits it. Reads of one word
 * mostly go through Word and edits of one through WordToChange; both run the index through
 * CheckIndex, so an index past the end lands on word 0. The filters hand a test to KeepWords,
 * which closes the gaps in place. Merging runs from MergeEntry through AppendWordsFrom and
 * CopyWord to SetWord, which holds the limit of 255 words. Changes are made to this object
 * directly, so a body shared among handles must be made private first.
 */
#include "model/LexEntry.h"

#include <new>

#include "core/AllocFault.h"
#include "core/LangString.h"

namespace {

// The text of a word's first tagged text; empty when it has none.
CStringDyn FirstTaggedText(const CDictWordHandle& word) {
    CDictWord* body = word.DictBody();
    // Words without a tagged text answer the same empty string, so MergeEntry tells two such words
    // apart by their roots alone.
    if (!body || body->DictAttrListRef().GetCount() == 0)
        return CStringDyn();
    return body->DictAttrListRef().GetAt(0).text;
}

} // namespace

// The clone gets its own list, but the handles in it still share their words with this entry until
// UnshareWords is called.
CLexEntryBody* CLexEntry::Clone() const { return new (qzfault::kMayFail) CLexEntry(*this); }

// Replaces the words one by one, so after a failure the words in front of the failing one already
// have their copies and the rest still share the old bodies.
bool CLexEntry::CopyWordBodies(const CWordBody** before) {
    const uint32_t count = m_words.GetCount();
    if (count > kMaxWords + 1u) return false;
    for (uint32_t i = 0; i < count; ++i) {
        CDictWordHandle& word = m_words.GetAt(i);
        before[i] = word.Body();
        if (!word.Body()) continue;
        // Looks for an earlier word that held the same body. The search runs over the old bodies
        // because the earlier word already holds its copy: with bodies A, B, A, word 2 finds A at
        // 0 and takes over word 0's copy, so words 0 and 2 go on sharing.
        uint32_t same = 0;
        while (same < i && before[same] != before[i]) ++same;
        if (same < i) {
            word = m_words.GetAt(same);
            continue;
        }
        CDictWordHandle copy;
        if (!copy.AssignCopy(word)) return false;
        word = copy;
    }
    return true;
}

bool CLexEntry::UnshareWords() {
    const CWordBody* before[kMaxWords + 1];
    return CopyWordBodies(before);
}

// An empty list also gives 0, so callers still have to check that a word 0 exists.
void CLexEntry::ClampIndex(uint8_t& i) const {
    if (i >= m_words.GetCount())
        i = 0;
}

void CLexEntry::CheckIndex(uint8_t& i) const {
    if (WordCount() <= i)
        ClampIndex(i);
}

// The index is a by-value parameter, so the correction stays here and the caller's own variable
// does not change.
const CDictWordHandle& CLexEntry::Word(uint8_t i) const {
    CheckIndex(i);
    return m_words.GetAt(i);
}

CDictWordHandle* CLexEntry::WordToChange(uint8_t i) {
    CheckIndex(i);
    // Without words the static empty handle must never be changed.
    return i < m_words.GetCount() ? &m_words.GetAt(i) : nullptr;
}

// The test sees word i before slot i can be overwritten, since kept never runs ahead of i. It must
// look at word i alone, as lower slots may already hold moved words. With words A, B, C and B
// refused, C moves to slot 1 and the list is cut to 2.
template <typename Keep> uint32_t CLexEntry::KeepWords(Keep keep) {
    uint32_t kept = 0;
    const uint32_t count = m_words.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (!keep(static_cast<uint8_t>(i)))
            continue;
        if (kept != i)
            m_words.GetAt(kept) = m_words.GetAt(i);
        ++kept;
    }
    m_words.SetSize(kept);
    return kept;
}

bool CLexEntry::AnyMarked() const {
    for (uint32_t i = 0; i < m_words.GetCount(); ++i)
        if (IsMarked(static_cast<uint8_t>(i)))
            return true;
    return false;
}

// The mark is a leading '@' in the inflection text. The index is used as given, without the
// fallback to word 0 that Word applies.
bool CLexEntry::IsMarked(uint8_t i) const {
    const CStringDyn text = m_words.GetAt(i).InflectionText();
    return !text.IsEmpty() && text[0] == '@';
}

// A word with a dictionary note does not count here, whatever its own part of speech; FindPofS
// instead reads such a word as a phrase.
bool CLexEntry::HasPofS(uint8_t pofs) const {
    for (uint32_t i = 0; i < m_words.GetCount(); ++i) {
        const CDictWordHandle& w = m_words.GetAt(i);
        if (w.DictNote().IsEmpty() && w.PofS() == pofs)
            return true;
    }
    return false;
}

void CLexEntry::Purge() {
    KeepWords([this](uint8_t i) { return WordDictFlag(i) == 0; });
}

// True means that a word without a note has this part of speech, not that the list became shorter.
// If the one such word has a nonzero dictionary flag, the answer is true and the list stays as it
// was.
bool CLexEntry::KeepPofS(uint8_t pofs) {
    const uint8_t count = WordCount();
    bool present = false;
    for (uint8_t i = 0; i < count && !present; ++i)
        present = !WordHasNote(i) && WordPofS(i, true) == pofs;
    if (!present)
        return false;
    // Phrases stay beside the wanted part of speech, and words with a note pass as phrases. The
    // last test reads the word's own value, because the phrase reading would hide a 0xFF under a
    // note.
    auto stays = [this, pofs](uint8_t i) {
        const uint8_t p = WordPofS(i, true);
        return WordDictFlag(i) == 0 && (p == kPofSPhrase || p == pofs) &&
               WordPofS(i, false) != 0xFF;
    };
    uint32_t staying = 0, ofPofS = 0;
    for (uint8_t i = 0; i < count; ++i) {
        if (stays(i)) {
            ++staying;
            if (WordPofS(i, true) == pofs)
                ++ofPofS;
        }
    }
    // Without a staying word of the part of speech itself the list stays whole.
    if (staying > 0 && ofPofS > 0)
        KeepWords(stays);
    return true;
}

// Answers false and leaves the list alone when no word fits. Unlike KeepPofS, it drops phrases
// unless they are what was asked for, and words with a note in either case.
bool CLexEntry::KeepPofSFeatures(uint8_t pofs, const CFeatureSet& features) {
    // A null set means no restriction; WordMatchesFeatures accepts the full mask for a word with
    // any features or none.
    const CFeatureSet wanted = features.IsNull() ? CFeatureSet(0xFFFFFFFFu) : features;
    auto fits = [this, pofs, &wanted](uint8_t i) {
        return WordPofS(i, true) == pofs && !WordHasNote(i) && WordMatchesFeatures(i, wanted);
    };
    bool any = false;
    for (uint8_t i = 0; i < WordCount() && !any; ++i)
        any = fits(i);
    if (!any)
        return false;
    KeepWords(fits);
    return true;
}

// The other entry must not be this one: its count is read again at each step, so a list appended
// to itself would keep growing while it is walked. Words added before a failure stay in the list.
bool CLexEntry::AppendWordsFrom(const CLexEntryBody& other) {
    for (uint8_t i = 0; i < other.WordCount(); ++i) {
        CStringDyn text = other.WordInflection(i);
        if (other.IsMarked(i)) {
            // Past the '@' the inflection text names a root. The search covers words appended
            // earlier in this same call, so a marked word is also skipped when its root has just
            // come in.
            text = text.Mid(1);
            bool present = false;
            for (uint8_t j = 0; j < WordCount() && !present; ++j)
                present = WordRoot(j).Compare(text, CompareExact) == CompareEqual;
            if (present)
                continue;
        }
        if (other.WordDictFlag(i) != 0)
            continue;
        // Writing at index WordCount() appends. With 255 words already present, SetWord refuses
        // index 255 and the merge ends with false.
        if (!CopyWord(WordCount(), other, i))
            return false;
    }
    return true;
}

// Compares just the first word of the other entry, by root and first tagged text. A match with
// some word here answers true and adds nothing, not even the other's further words.
bool CLexEntry::MergeEntry(const CLexEntryBody& other) {
    const CStringDyn root = other.WordRoot(0);
    const CStringDyn tag = FirstTaggedText(*other.WordAt(0));
    for (uint32_t j = 0; j < m_words.GetCount(); ++j) {
        if (WordRoot(static_cast<uint8_t>(j)) == root &&
            FirstTaggedText(m_words.GetAt(j)) == tag)
            return true;
    }
    return AppendWordsFrom(other);
}

void CLexEntry::ResetToSingleWord(const CStringDyn& text) {
    // The list is emptied before the text is read, so the text must not refer to a string that
    // lives in one of these words.
    m_words.RemoveAll();
    // One word into an emptied entry fails only without memory; the entry
    // is then left without words, which its callers read as nothing found.
    (void)AddWord(MakeDictWord(text, 0, 0xFF, NoFormsMask(), CFeatureSet(0u), text, CStringDyn(),
                               CStringDyn()));
}

bool CLexEntry::AddWord(const CDictWordHandle& word) {
    // The count is kept in a byte and 0xFF means no word: a 256th word would
    // leave the entry looking empty, so it is refused.
    if (m_words.GetCount() >= kMaxWords)
        return false;
    m_words.Add(word);
    return m_words.GetStatus() == 0;
}

// An index equal to the count appends. The highest index taken is 254, which makes 255 words; 255
// would make 256, and the byte count would then read 0.
bool CLexEntry::SetWord(uint8_t i, const CDictWordHandle& word) {
    if (i >= kMaxWords)
        return false;
    m_words.SetAt(i, word);
    return m_words.GetStatus() == 0;
}

bool CLexEntry::CopyWord(uint8_t i, const CLexEntryBody& other, uint8_t j) {
    return SetWord(i, *other.WordAt(j));
}

bool CLexEntry::EnsureWordCount(uint8_t n) {
    // Setting the last slot makes the list grow up to it: with 2 words and n = 5, slot 4 is set
    // and the count becomes 5. The test fails for n = 0, so n - 1 cannot wrap, and a longer list
    // is not cut.
    if (WordCount() < n)
        m_words.SetAt(n - 1u, CDictWordHandle());
    return m_words.GetStatus() == 0;
}

CStringDyn CLexEntry::FoldedRoot() const {
    if (m_words.GetCount() == 0)
        return CStringDyn();
    CLangString folded(WordRoot(0), m_source);
    folded.StripAccents();
    folded.ToUpper();
    return CStringDyn(static_cast<const CStringDyn&>(folded));
}

CStringDyn CLexEntry::WordRoot(uint8_t i) const {
    if (i == 0 && m_words.GetCount() == 0)
        return CStringDyn();
    return Word(i).Root();
}

// A word with a note is found as kPofSPhrase and not under its own part of speech.
uint8_t CLexEntry::FindPofS(uint8_t pofs) const {
    for (uint8_t i = 0; i < WordCount(); ++i)
        if (WordPofS(i, true) == pofs)
            return i;
    return kNoWord;
}

uint8_t CLexEntry::FirstPlainWord() const {
    for (uint8_t i = 0; i < WordCount(); ++i)
        if (!WordHasNote(i))
            return i;
    return kNoWord;
}

// As in the setters below, an index past the end changes word 0: with 3 words, index 9 sets the
// text of word 0. An entry without words ignores the call.
void CLexEntry::SetWordText(uint8_t i, const CStringDyn& text) {
    if (CDictWordHandle* w = WordToChange(i))
        w->TextRef() = text;
}

void CLexEntry::SetWordPofS(uint8_t i, uint8_t pofs) {
    if (CDictWordHandle* w = WordToChange(i))
        w->PofSRef() = pofs;
}

void CLexEntry::SetWordFormCode(uint8_t i, uint8_t code) {
    if (CDictWordHandle* w = WordToChange(i))
        w->FormCodeRef() = code;
}

void CLexEntry::SetWordMorphMask(uint8_t i, const CMorphMask& mask) {
    if (CDictWordHandle* w = WordToChange(i))
        w->MorphMaskRef() = mask;
}

void CLexEntry::SetWordMorphByte(uint8_t i, uint8_t index, uint8_t value) {
    if (CDictWordHandle* w = WordToChange(i))
        w->MorphMaskRef().SetByte(index, value);
}

void CLexEntry::SetWordFeatures(uint8_t i, const CFeatureSet& features) {
    if (CDictWordHandle* w = WordToChange(i))
        w->FeaturesRef() = features;
}

void CLexEntry::SetWordInflection(uint8_t i, const CStringDyn& text) {
    CDictWordHandle* w = WordToChange(i);
    if (!w)
        return;
    // The text is written straight into the word's body, so the body must be private first, or
    // other handles sharing the word would change too.
    w->MakeUnique();
    if (CDictWord* body = w->DictBody())
        body->SetInflectionText(text);
}

void CLexEntry::SetWordDictFlag(uint8_t i, uint8_t flag) {
    if (CDictWordHandle* w = WordToChange(i))
        w->SetDictFlag(flag);
}

uint8_t CLexEntry::WordPofS(uint8_t i, bool noteAsPhrase) const {
    const CDictWordHandle& w = Word(i);
    if (noteAsPhrase && !w.DictNote().IsEmpty())
        return kPofSPhrase;
    return w.PofS();
}

uint8_t CLexEntry::WordFormCode(uint8_t i) const { return Word(i).FormCode(); }

CMorphMask CLexEntry::WordMorphMask(uint8_t i) const { return Word(i).MorphMask(); }

uint8_t CLexEntry::WordMorphByte(uint8_t i, uint8_t index) const {
    return Word(i).MorphMask().GetByte(index);
}

CFeatureSet CLexEntry::WordFeatures(uint8_t i) const { return Word(i).Features(); }

CStringDyn CLexEntry::WordInflection(uint8_t i) const { return Word(i).InflectionText(); }

uint8_t CLexEntry::WordDictFlag(uint8_t i) const { return Word(i).DictFlag(); }

bool CLexEntry::WordHasNote(uint8_t i) const { return !Word(i).DictNote().IsEmpty(); }

bool CLexEntry::WordMatchesFeatures(uint8_t i, const CFeatureSet& features) const {
    // The full mask is accepted before the word is looked at, so it also matches a word whose own
    // feature set is empty.
    if (features == CFeatureSet(0xFFFFFFFFu))
        return true;
    return Word(i).Features().Intersects(features);
}
