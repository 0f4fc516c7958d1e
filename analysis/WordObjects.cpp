// Turning a source word into the word objects of the parse tree: the
// candidate translation units of its readings, marked with what the rules
// test (unknown word, capitals, literal text), one object per part of a
// split contraction and one per enclitic pronoun.

#include "analysis/CompoundPair.h"
#include "analysis/ContractionSplitter.h"
#include "analysis/PhraseReadingList.h"
#include "analysis/ScanTokenReadings.h"
#include "analysis/WordAnalyzer.h"
#include "core/CharTables.h"
#include "core/Status.h"
#include "lang/PofSTable.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeHandle.h"
#include "model/NodeRef.h"
#include "model/NodeWord.h"
#include "model/TransUnitHandle.h"

namespace {

// Whether the word is a number: its digits, with an optional sign, before
// anything else; blanks and control characters are skipped.
bool IsNumber(const CStringDyn& word) {
    // The word is walked once with a single index: blanks, an optional sign, blanks again, then
    // digits up to the first other character.
    uint16_t i = 0;
    const uint16_t n = word.Length();
    auto skip = [&] {
        while (i < n && static_cast<unsigned char>(word[i]) <= ' ') ++i;
    };
    skip();
    // Blanks may stand on either side of the sign, so " - 12" passes. Only one sign is taken: in
    // "+-5" the second sign ends the digit loop before a digit is seen.
    if (i < n && (word[i] == '+' || word[i] == '-')) ++i;
    skip();
    bool digits = false, nonZero = false;
    for (; i < n; ++i) {
        const char c = word[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            nonZero = nonZero || c != '0';
        } else if (static_cast<unsigned char>(c) > ' ') {
            break;
        }
    }
    // What follows the digits does not matter, but one digit must be other than zero: "12th" and
    // "007" are numbers, while "0", "000" and "x1" are not.
    return digits && nonZero;
}

// The tests on the whole word as given.
struct TWordTests {
    bool capitalised = true;
    bool allCapitals = false;
    bool single = false;
    bool period = false;

    explicit TWordTests(const CStringDyn& word) {
        // Characters above 127 are negative where char is signed, so they are made unsigned before
        // they index the table.
        const unsigned char first = static_cast<unsigned char>(word[0]);
        // The test is that the map leaves the character unchanged, so a character without a
        // separate capital form also counts as a capital.
        capitalised = UpperCaseMap[first] == first;
        period = word.ContainsChar('.');
        // Every letter is its own capital; no copy of the word is made.
        allCapitals = true;
        const char* const bytes = word.Data();
        for (uint16_t i = 0; i < word.Length() && allCapitals; ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            allCapitals = UpperCaseMap[c] == c;
        }
        single = word.Length() == 1;
    }
    // The flag passed to SetLiteral for a word without readings: 1 for "Debian", "x" or "a.out", 0
    // for "kernel".
    uint16_t LiteralFlag() const { return period || capitalised || single ? 1 : 0; }
};

CAttrValue True() { return CAttrValue(static_cast<int32_t>(CWordAnalyzer::kTrue)); }

// The parameter is the caller's verdict after the sentence start has been considered, and the
// capital is marked only if the written word has one as well. The all-capitals mark does not
// depend on that verdict, so a caller must correct tests.allCapitals beforehand.
void MarkCapitals(CNodeWord& word, const TWordTests& tests, bool capitalised) {
    if (capitalised && tests.capitalised) word.SetAttr(CNodeRef(), CWordAnalyzer::kAttrCapitalized, True());
    if (tests.allCapitals) word.SetAttr(CNodeRef(), CWordAnalyzer::kAttrAllCaps, True());
}

} // namespace

bool CWordAnalyzer::IsNumberWord(const CStringDyn& word) { return IsNumber(word); }

// Both sides come from the same scratch reading, the source side with 1 and the target side with
// 0. The reading is dereferenced unchecked, so the index must be below WordCount().
CTransUnitHandle CWordAnalyzer::UnitOf(uint8_t i, const CStringDyn& text) const {
    const CDictWordHandle& reading = *m_scratch.WordAt(i);
    CLiteralWordHandle source;
    source.AssignFrom(text, reading, 1, m_source);
    CLiteralWordHandle target;
    target.AssignFrom(text, reading, 0, m_target);
    return CTransUnitHandle(source, target);
}

// Reads what the last look-up left in the scratch entry, which must hold at least one reading
// because the first is dereferenced at once. Readings with a dictionary flag are passed over,
// which is how AnalyzeWord rules some out beforehand. The entry is not only read: phrase readings
// are rewritten in it.
CNodeWord CWordAnalyzer::BuildNodeWord(CPhraseReadingList* phrases) {
    CNodeWord result;
    // Taken before the loop below can replace readings in the entry; every unit except those of
    // phrases is built with this text.
    const CStringDyn firstText = m_scratch.WordAt(0)->Text();
    const uint8_t count = m_scratch.WordCount();
    if (m_scratch.PairCount() != 0) {
        // A compound: one unit whose parts are words of their own.
        CTransUnitHandle compound;
        // Each pair names a run of readings. For "Lebensversicherung" the pairs hold first reading
        // 0, count 1 and first reading 1, count 1, so "Leben" goes into the first part and
        // "Versicherung" into the second.
        for (uint16_t p = 0; p < m_scratch.PairCount(); ++p) {
            const TCompoundPair pair = TCompoundPair::FromIntPair(m_scratch.PairAt(p));
            CNodeWord part;
            for (uint16_t k = 0; k < pair.ReadingCount(); ++k) {
                const uint16_t i = static_cast<uint16_t>(pair.FirstReading() + k);
                if (i >= count) continue;
                const uint8_t r = static_cast<uint8_t>(i);
                if (m_scratch.WordHasNote(r) || m_scratch.WordDictFlag(r) != 0 ||
                    m_scratch.WordText(r).IsEmpty())
                    continue;
                part.AddPair(UnitOf(r, firstText));
            }
            // A part is appended even if all its readings were passed over, so the parts stay in
            // step with the pairs.
            compound.AppendCompound(part);
        }
        result.AddPair(compound);
        return result;
    }
    bool added = false;
    for (uint8_t i = 0; i < count; ++i) {
        if (m_scratch.WordDictFlag(i) != 0 || m_scratch.WordPofS(i, true) == kPofSNote) continue;
        // Without a note the reading is a plain candidate of the word; the rest of the loop deals
        // with readings that carry one.
        if (!m_scratch.WordHasNote(i)) {
            if (m_scratch.WordText(i).IsEmpty()) continue;
            result.AddPair(UnitOf(i, firstText));
            added = true;
            continue;
        }
        // A phrase reading goes to the phrase list, not to the word; a verb
        // of several words too ("log in", "iniciar sesi\xF3n"), which the
        // phrase stage joins only where no object follows it.
        const uint8_t own = m_scratch.WordPofS(i, false);
        // Without a phrase list, readings with a note are dropped here and leave no trace in the
        // word.
        if (own == kPofSPhrase || !phrases) continue;
        CDictWordHandle reading = *m_scratch.WordAt(i);
        // "note:inflection", built in one block.
        const CStringDyn note = reading.DictNote();
        const CStringDyn inflection = m_scratch.WordInflection(i);
        CStringDyn pattern;
        pattern.Reserve(note.Length() + 1u + inflection.Length());
        pattern.Append(note);
        pattern.AppendChar(':');
        pattern.Append(inflection);
        const CStringDyn root = m_scratch.WordRoot(i);
        // A verb's pattern keeps its part of speech: its verb may stand in
        // any of its forms ("inicie sesi\xF3n", "logged in").
        const uint8_t pofs = own == kPofSVerb ? own : m_scratch.WordPofS(i, true);
        const uint8_t formCode = m_scratch.WordFormCode(i);
        CStringDyn text = phrases->LeftText(m_source, root, pofs, formCode, pattern);
        text.TrimLeft(' ');
        text.TrimRight(' ');
        // With nothing left after trimming, the note itself serves as the phrase's text.
        if (text.IsEmpty()) text = note;
        // Later reads of the entry see the phrase.
        CDictWordHandle changed;
        // The change is made on a copy and stored back before UnitOf below, which fetches reading
        // i from the entry again and so builds the unit from the changed reading. A failed store
        // sets the status, but the loop goes on.
        if (changed.AssignCopy(reading)) {
            changed.RootRef() = text;
            if (!m_scratch.SetWord(i, changed)) SetStatus(qzstatus::kNoMemory);
        }
        CNodeWord phrase;
        phrase.AddPair(UnitOf(i, text));
        phrases->Append(m_source, root, pofs, formCode, pattern, phrase);
    }
    // Reached also when every reading went to the phrase list or was passed over. The word then
    // stands for itself as a noun on both sides, so the caller does not get a word without
    // candidates.
    if (!added)
        result.SetLiteral(m_scratch.KeyText(), kPofSNoun, 0, m_scratch.KeyText(), m_source,
                          m_target);
    return result;
}

// Decides whether a written capital belongs to the word or only to its place in the sentence, by
// comparing it with the first reading that has no note. It reads the scratch entry, so it must run
// before another look-up replaces the word, in particular before AddPronounWords.
bool CWordAnalyzer::KeepsCapital(bool firstWord, bool capitalised, bool& allCapitals) const {
    // Away from the start of a sentence the capital is taken as written, and a small first letter
    // has nothing to decide.
    if (!firstWord || !capitalised) return capitalised;
    CStringDyn text;
    for (uint8_t i = 0; i < m_scratch.WordCount(); ++i) {
        if (m_scratch.WordHasNote(i)) continue;
        text = m_scratch.WordAt(i)->Text();
        break;
    }
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (UpperCaseMap[first] == first) return true;
    // The dictionary writes the word small: its capital only starts the sentence.
    if (text.Length() == 1) allCapitals = false;
    return false;
}

// The last argument is ignored, and without a phrase list readings with a note give no units.
CNodeWord CWordAnalyzer::LookupWord(const CStringDyn& text, uint8_t flag, int32_t) {
    return LookupWord(text, flag, static_cast<CPhraseReadingList*>(nullptr));
}

// Gives one object for the text as it stands: contractions are not split and enclitic pronouns are
// not added, unlike in AnalyzeWord.
CNodeWord CWordAnalyzer::LookupWord(const CStringDyn& text, uint8_t firstWord,
                                    CPhraseReadingList* phrases) {
    TWordTests tests(text);
    // IsKnown fills the scratch entry from which BuildNodeWord and KeepsCapital then read.
    const bool known = IsKnown(text, firstWord, 0);
    if (Status() != 0) return CNodeWord();
    CNodeWord word;
    bool capitalised = tests.capitalised;
    if (known) {
        word = BuildNodeWord(phrases);
        capitalised = KeepsCapital(firstWord != 0, capitalised, tests.allCapitals);
        word.SetAttr(CNodeRef(), kAttrLiteralWord, CAttrValue(text));
        if (word.CandidateCount() != 0 && word.Candidate(0).IsCompound())
            word.SetAttr(CNodeRef(), kAttrWord, CAttrValue(text));
    } else {
        // With no dictionary spelling to compare, the capital stays as written even at the start
        // of a sentence.
        word.SetLiteral(text, kPofSNoun, tests.LiteralFlag(), text, m_source, m_target);
        word.SetAttr(CNodeRef(), kAttrUnknownWord, True());
    }
    MarkCapitals(word, tests, capitalised);
    return word;
}

// Expects the scratch entry of the word just analysed, whose second key text holds the pronouns
// separated by blanks. It overwrites that entry, so the caller must have finished with it.
void CWordAnalyzer::AddPronounWords(CNodeWordArray& words, bool allCapitals,
                                    CPhraseReadingList* phrases) {
    if (!m_scratch.HasKeyText2()) return;
    // Each look-up empties the scratch entry: the pronouns are kept apart.
    CStringDyn rest = m_scratch.KeyText2().DeepCopy();
    // Read once before the look-ups, so every pronoun is narrowed to the same part of speech; 0
    // means no narrowing.
    const uint8_t pending = m_pendingPofS;
    while (!rest.IsEmpty()) {
        CStringDyn pronoun = rest;
        uint16_t blank = 0;
        // With "me lo" the blank is at 2: "me" is looked up and "lo" remains. The next round finds
        // no blank, takes "lo" and empties the rest, which ends the loop.
        if (rest.FindChar(' ', blank)) {
            pronoun = rest.Mid(0, blank);
            rest = rest.Mid(static_cast<uint16_t>(blank + 1));
        } else {
            rest = CStringDyn();
        }
        // A pronoun the dictionaries do not know gets no word object.
        if (!IsKnown(pronoun, 0, 0)) continue;
        if (pending != 0) m_scratch.KeepPofS(pending);
        CNodeWord word = BuildNodeWord(phrases);
        word.Disambiguate(CNodeRef(), TAttrQuery(144, kPofSPersonalPronoun, CAttrValue()));
        if (allCapitals) word.SetAttr(CNodeRef(), kAttrAllCaps, True());
        words.Add(word);
    }
}

// Returns the objects in an array, which stays empty if an error status is already set. A
// contraction is handled part by part and returns early; other words are looked up whole. Each
// known word is built from the scratch entry and has its capitals settled before its pronouns are
// looked up.
CNodeWordArray CWordAnalyzer::AnalyzeWord(const CStringDyn& text, uint8_t firstWord,
                                          CPhraseReadingList* phrases) {
    CNodeWordArray words;
    if (Status() != 0) return words;
    TWordTests tests(text);
    CStringDyn parts[3];
    // The part of speech each part is held to; 0 leaves its readings alone.
    uint8_t codes[3] = {0, 0, 0};
    if (SplitContraction(m_source, text, parts[0], parts[1], parts[2], codes[0], codes[1],
                         codes[2])) {
        // A part with no reading left (none of the part of speech its
        // contraction gives it) is an unknown word of its own, never dropped.
        if (!parts[0].IsEmpty()) {
            m_scratch.Clear();
            const bool known = IsKnown(parts[0], firstWord, 0);
            if (known && codes[0] != 0) m_scratch.KeepPofS(codes[0]);
            // KeepPofS may have removed every reading, and BuildNodeWord needs one, so being known
            // is not enough.
            if (known && m_scratch.WordCount() != 0) {
                CNodeWord word = BuildNodeWord(phrases);
                bool allCapitals = tests.allCapitals;
                const bool capitalised =
                    KeepsCapital(firstWord != 0, tests.capitalised, allCapitals);
                word.SetAttr(CNodeRef(), kAttrLiteralWord, CAttrValue(parts[0]));
                // The tests are copied because only this word takes the corrected mark; the later
                // parts still go by the capitals of the whole contraction.
                TWordTests corrected = tests;
                corrected.allCapitals = allCapitals;
                MarkCapitals(word, corrected, capitalised);
                words.Add(word);
                AddPronounWords(words, allCapitals, phrases);
            } else {
                CNodeWord word;
                word.SetLiteral(parts[0], kPofSNoun, tests.LiteralFlag(), parts[0], m_source,
                                m_target);
                word.SetAttr(CNodeRef(), kAttrUnknownWord, True());
                MarkCapitals(word, tests, true);
                words.Add(word);
            }
        }
        // Later parts never start a sentence, so they are looked up with 0 and get no capital mark
        // of their own, only the all-capitals one.
        for (int p = 1; p < 3; ++p) {
            if (parts[p].IsEmpty()) continue;
            m_scratch.Clear();
            const bool known = IsKnown(parts[p], 0, 0);
            if (known && codes[p] != 0) {
                if (m_scratch.PairCount() != 0) {
                    // A compound: only its last part is narrowed.
                    const TCompoundPair last = TCompoundPair::FromIntPair(
                        m_scratch.PairAt(static_cast<uint16_t>(m_scratch.PairCount() - 1)));
                    for (uint16_t k = 0; k < last.ReadingCount(); ++k) {
                        const uint8_t i = static_cast<uint8_t>(last.FirstReading() + k);
                        const uint8_t pofs = m_scratch.WordPofS(i, true);
                        // Readings are flagged, not removed, so the indexes held in the pairs stay
                        // valid. If the last pair starts at reading 2 and counts 3, readings 2 to
                        // 4 are checked; BuildNodeWord then skips the flagged ones. Phrase
                        // readings are spared.
                        if (m_scratch.WordDictFlag(i) == 0 && pofs != kPofSPhrase &&
                            pofs != codes[p])
                            m_scratch.SetWordDictFlag(i, 1);
                    }
                } else {
                    m_scratch.KeepPofS(codes[p]);
                }
            }
            if (known && m_scratch.WordCount() != 0) {
                CNodeWord word = BuildNodeWord(phrases);
                // The part as written, which a phrase's pattern meets.
                word.SetAttr(CNodeRef(), kAttrLiteralWord, CAttrValue(parts[p]));
                if (tests.allCapitals) word.SetAttr(CNodeRef(), kAttrAllCaps, True());
                words.Add(word);
                AddPronounWords(words, tests.allCapitals, phrases);
            } else {
                CNodeWord word;
                word.SetLiteral(parts[p], kPofSNoun, 0, parts[p], m_source, m_target);
                if (tests.allCapitals) word.SetAttr(CNodeRef(), kAttrAllCaps, True());
                word.SetAttr(CNodeRef(), kAttrUnknownWord, True());
                words.Add(word);
            }
        }
        return words;
    }

    const bool known = IsKnown(text, firstWord, 0);
    bool allCapitals = tests.allCapitals;
    if (known) {
        CNodeWord word = BuildNodeWord(phrases);
        const bool capitalised = KeepsCapital(firstWord != 0, tests.capitalised, allCapitals);
        word.SetAttr(CNodeRef(), kAttrLiteralWord, CAttrValue(text));
        // A compound also carries its whole text under kAttrWord, since its candidate consists of
        // the separate parts.
        if (word.CandidateCount() != 0 && word.Candidate(0).IsCompound())
            word.SetAttr(CNodeRef(), kAttrWord, CAttrValue(text));
        TWordTests corrected = tests;
        corrected.allCapitals = allCapitals;
        MarkCapitals(word, corrected, capitalised);
        words.Add(word);
    }
    AddPronounWords(words, tests.allCapitals, phrases);
    if (!known) {
        CNodeWord word;
        word.SetLiteral(text, kPofSNoun, tests.LiteralFlag(), text, m_source, m_target);
        // Passing true keeps a written capital: an unknown word has no dictionary spelling that
        // could show it belongs only to the sentence start.
        MarkCapitals(word, tests, true);
        word.SetAttr(CNodeRef(), kAttrUnknownWord, True());
        words.Add(word);
    }
    return words;
}

// The status is cleared first, so an error from an earlier word does not carry over into this
// call. The second analyser reference is unused.
void CWordAnalyzer::InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                                const CWordAnalyzerRef& self, const CWordAnalyzerRef&) {
    SetStatus(0);
    m_module.InflectWord(node, root, self, false);
}

void CWordAnalyzer::InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                                const CWordAnalyzerRef& self, const CWordAnalyzerRef&) {
    SetStatus(0);
    m_module.InflectVerb(node, root, self, false);
}

bool CWordAnalyzer::StripReflexive(CStringDyn& text) { return m_module.StripReflexive(text); }

CNodeWordArray CWordAnalyzer::AnalyzeWord(const CStringDyn& word, bool firstWord,
                                          CScanTokenList* tokens) {
    if (tokens == nullptr)
        return AnalyzeWord(word, static_cast<uint8_t>(firstWord ? 1 : 0),
                           static_cast<CPhraseReadingList*>(nullptr));
    // The adapter lets phrase readings reach the scanner's tokens and the analyser's phrase
    // records through the phrase list interface. It lives only for this call, so nothing may keep
    // a pointer to it.
    CScanTokenReadings readings(*tokens, &m_phraseRecords);
    return AnalyzeWord(word, static_cast<uint8_t>(firstWord ? 1 : 0), &readings);
}
