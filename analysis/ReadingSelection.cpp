// Keeping the readings of an entry whose spelling fits the word as written,
// best fit first: the entry was fetched by a key without case and accents,
// so it may hold a capitalised and a lower-case reading, or readings that
// differ only in their accents.

#include <array>
#include <vector>

#include "analysis/CompoundPair.h"
#include "analysis/WordAnalyzer.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "lang/WordRoutines.h"
#include "model/DictWordHandle.h"

namespace {

enum : uint8_t { kLowerKind = 1, kOtherKind = 2, kCapitalKind = 3 };
// An accent pass that never comes.
constexpr uint8_t kNever = 0;

// The passes (1-3, 0 never) in which the readings of each case kind are
// taken, by capital, other and lower readings.
struct TCaseRanks {
    uint8_t capital = 0;
    uint8_t other = 0;
    uint8_t lower = 0;

    uint8_t ForKind(uint8_t kind) const {
        return kind == kCapitalKind ? capital : kind == kOtherKind ? other : lower;
    }
};

// The case rank row for the kinds present among the readings and the case
// kind of the word as written.
TCaseRanks CaseRanks(bool lower, bool other, bool capital, uint8_t wordKind, bool firstWord,
                     bool german) {
    struct TRow {
        bool lower, other, capital;
        // Word kinds the row covers, as bits 1 << kind.
        uint8_t kinds;
        TCaseRanks general, germanRanks;
    };
    constexpr uint8_t k1 = 1 << 1, k2 = 1 << 2, k3 = 1 << 3, kAny = k1 | k2 | k3;
    static const TRow rows[] = {
        {false, false, false, kAny, {0, 0, 0}, {0, 0, 0}},
        {false, false, true, k1, {0, 0, 0}, {1, 0, 0}},
        {false, false, true, k2 | k3, {1, 0, 0}, {1, 0, 0}},
        {false, true, false, k1 | k3, {0, 0, 0}, {0, 0, 0}},
        {false, true, false, k2, {0, 1, 0}, {0, 1, 0}},
        {false, true, true, k1, {0, 0, 0}, {1, 2, 0}},
        {false, true, true, k2, {2, 1, 0}, {2, 1, 0}},
        {false, true, true, k3, {1, 0, 0}, {1, 0, 0}},
        {true, false, false, kAny, {0, 0, 1}, {0, 0, 1}},
        {true, false, true, k1, {0, 0, 1}, {0, 0, 1}},
        {true, false, true, k2, {2, 0, 1}, {2, 0, 1}},
        {true, false, true, k3, {1, 0, 0}, {1, 0, 0}},
        {true, true, false, k1 | k3, {0, 0, 1}, {0, 0, 1}},
        {true, true, false, k2, {0, 1, 2}, {0, 1, 2}},
        {true, true, true, k1, {0, 0, 1}, {0, 0, 1}},
        {true, true, true, k2, {3, 1, 2}, {3, 1, 2}},
        {true, true, true, k3, {1, 0, 0}, {1, 0, 0}},
    };
    // A capitalised first word of a sentence keeps the lower-case readings
    // after the capitalised ones.
    if (firstWord && wordKind == kCapitalKind && lower && capital) return TCaseRanks{1, 0, 2};
    for (const TRow& row : rows)
        if (row.lower == lower && row.other == other && row.capital == capital &&
            (row.kinds & (1 << wordKind)) != 0)
            return german ? row.germanRanks : row.general;
    return TCaseRanks{};
}

struct TProfile {
    uint8_t kind = kLowerKind;
    CStringDyn accents;
};

TProfile Profile(const CStringDyn& text, int32_t language) {
    TProfile profile;
    uint8_t accented = 0;
    AnalyzeCaseAndAccents(CLangString(text, language), profile.kind, accented, profile.accents);
    return profile;
}

bool SameNonEmptyLength(const CStringDyn& a, const CStringDyn& b) {
    return a.Length() != 0 && a.Length() == b.Length();
}

bool Exact(const CStringDyn& reading, const CStringDyn& word) {
    return SameNonEmptyLength(reading, word) && reading == word;
}

// The texts a reading is examined by, with the form slot and bit of each
// alternative (none for a reading without alternatives).
struct TExamined {
    CStringDyn text;
    bool alternative = false;
    uint8_t slot = 0;
    uint8_t bit = 0;
};

std::vector<TExamined> ExaminedTexts(const CDictWordHandle& reading, bool survey) {
    std::vector<TExamined> texts;
    CDictWordHandle copy = reading;
    const CStringDyn dictText = copy.DictText();
    const CTaggedTextArray& list = copy.DictAttrListRef();
    if (list.GetCount() == 0) {
        texts.push_back({dictText.IsEmpty() ? copy.Root() : dictText, false, 0, 0});
        return texts;
    }
    for (uint32_t a = 0; a < list.GetCount(); ++a) {
        const TTaggedText& item = list.GetAt(a);
        // The survey leaves out the alternatives outside every form slot.
        if (survey && item.tag1 == 0xFF) continue;
        texts.push_back({dictText.IsEmpty() ? item.text : dictText, true, item.tag1, item.tag2});
    }
    return texts;
}

} // namespace

bool MatchesAccentMask(const CStringDyn& reading, const CStringDyn& word) {
    if (!SameNonEmptyLength(reading, word)) return false;
    for (uint16_t i = 0; i < word.Length(); ++i)
        if (word[i] != ' ' && reading[i] != word[i]) return false;
    return true;
}

bool MatchesAccentMaskExceptFirst(const CStringDyn& reading, const CStringDyn& word) {
    if (!SameNonEmptyLength(reading, word)) return false;
    if (word[0] != ' ' || reading[0] == ' ') return false;
    return reading.Mid(1) == word.Mid(1);
}

bool CWordAnalyzer::SelectByCaseAndAccents(uint8_t firstWord, const CLangString& word,
                                           CLexEntryHandle& entry) {
    CLookupEntryHandle chosenEntry = NewEntry();
    if (chosenEntry.Status() != 0) {
        SetStatus(chosenEntry.Status());
        return false;
    }
    const bool german = m_source == LangGerman;
    const bool withPairs = entry.PairCount() != 0;
    const uint8_t count = entry.WordCount();
    std::vector<bool> taken(count, false);

    struct TPart {
        CStringDyn text;
        uint8_t first = 0;
        uint8_t count = 0;
        TCompoundPair pair;
    };
    std::vector<TPart> parts;
    if (withPairs) {
        for (uint16_t p = 0; p < entry.PairCount(); ++p) {
            const TCompoundPair pair = TCompoundPair::FromIntPair(entry.PairAt(p));
            parts.push_back({word.Mid(pair.Position(), pair.Length()), pair.FirstReading(),
                             pair.ReadingCount(), pair});
        }
    } else {
        parts.push_back({word, 0, count, TCompoundPair()});
    }

    // The text that taken readings are given: the word as written until a
    // reading that fits gives its own spelling.
    CStringDyn chosen = word;
    uint8_t firstKind = kLowerKind;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const TPart& part = parts[p];
        const uint16_t end = static_cast<uint16_t>(part.first + part.count);
        const TProfile written = Profile(part.text, m_source);
        if (p == 0) firstKind = written.kind;
        // A German compound is judged by the case of its first part, but a
        // part written in capitals ("ATA" of "Serial-ATA-Festplatte") is
        // matched as it is written.
        const bool ownKind = withPairs && written.kind == kOtherKind;
        const uint8_t wordKind = german && !ownKind ? firstKind : written.kind;

        // Which case kinds the readings have and how their accents fit.
        bool lower = false, other = false, capital = false, anyExact = false, anyMask = false;
        for (uint16_t i = part.first; i < end && i < count; ++i) {
            const uint8_t r = static_cast<uint8_t>(i);
            if (entry.WordHasNote(r)) continue;
            for (const TExamined& examined : ExaminedTexts(*entry.WordAt(r), true)) {
                const TProfile profile = Profile(examined.text, m_source);
                lower = lower || profile.kind == kLowerKind;
                other = other || profile.kind == kOtherKind;
                capital = capital || profile.kind == kCapitalKind;
                if (Exact(profile.accents, written.accents))
                    anyExact = true;
                else if (MatchesAccentMask(profile.accents, written.accents))
                    anyMask = true;
            }
        }
        TCaseRanks ranks = CaseRanks(lower, other, capital, wordKind, firstWord != 0, german);
        if (german && withPairs && firstKind == kCapitalKind) {
            // The last part of a capitalised compound is a noun, unless a
            // hyphen sets it apart written small ("Unix-\xE4hnlich"): then
            // it is the adjective it is written as.
            const uint16_t at = part.pair.Position();
            const bool smallAfterHyphen =
                written.kind == kLowerKind && at != 0 && word[static_cast<uint16_t>(at - 1)] == '-';
            if (p + 1 < parts.size()) {
                if (ranks.lower == 0) ranks.lower = static_cast<uint8_t>(ranks.capital + 1);
            } else if (!smallAfterHyphen) {
                ranks.lower = 0;
            }
        }
        const uint8_t exactPass = anyExact ? 1 : kNever;
        const uint8_t exceptFirstPass =
            anyExact ? (anyMask && wordKind == kCapitalKind ? 2 : kNever) : 1;
        // A capitalised word inside the sentence that fits no reading as
        // written is a name ("Debian"), not a form whose accents were left
        // out ("deb\xEDan"): it keeps no reading found only without accents.
        const bool inner = firstWord == 0 && wordKind == kCapitalKind && !german && !withPairs;
        const uint8_t maskPass = anyExact || inner ? kNever : 1;
        auto accentFits = [&](const CStringDyn& accents, uint8_t pass) {
            return (pass == exactPass && Exact(accents, written.accents)) ||
                   (pass == exceptFirstPass && wordKind == kCapitalKind &&
                    MatchesAccentMaskExceptFirst(accents, written.accents)) ||
                   (pass == maskPass && MatchesAccentMask(accents, written.accents));
        };

        uint8_t takenHere = 0;
        const uint8_t firstTaken = chosenEntry.WordCount();
        for (uint8_t accentPass = 1; accentPass <= 2; ++accentPass) {
            for (uint8_t casePass = 1; casePass <= 3; ++casePass) {
                for (uint16_t i = part.first; i < end && i < count; ++i) {
                    const uint8_t r = static_cast<uint8_t>(i);
                    if (taken[r]) continue;
                    CDictWordHandle reading;
                    if (!reading.AssignCopy(*entry.WordAt(r))) {
                        SetStatus(qzstatus::kNoMemory);
                        return false;
                    }
                    const bool note = entry.WordHasNote(r);
                    bool take = false;
                    // The forms of a reading that fit the spelling make its
                    // mask: "compre" is the subjunctive, not the preterite
                    // "compr\xE9" that the key without accents also found.
                    CMorphMask fitting(0);
                    bool anyFitting = false;
                    if (note && !withPairs) {
                        take = true;
                    } else {
                        for (const TExamined& examined : ExaminedTexts(reading, false)) {
                            const TProfile profile = Profile(examined.text, m_source);
                            uint8_t kind = profile.kind;
                            // A German verb written small counts as capitalised
                            // where a capitalised word keeps no small readings.
                            if (german && !examined.alternative && kind == kLowerKind &&
                                reading.PofS() == kPofSVerb && ranks.lower == 0 &&
                                wordKind == kCapitalKind)
                                kind = kCapitalKind;
                            if (ranks.ForKind(kind) != casePass ||
                                !accentFits(profile.accents, accentPass))
                                continue;
                            take = true;
                            if (examined.alternative) {
                                if (examined.slot < 25 && examined.bit >= 1 && examined.bit <= 8) {
                                    fitting.OrMask(examined.slot,
                                                   static_cast<uint8_t>(1u << (examined.bit - 1)));
                                    anyFitting = true;
                                }
                                chosen = examined.text;
                            } else if (!note) {
                                chosen = examined.text;
                            }
                        }
                    }
                    if (!take) continue;
                    if (anyFitting) reading.MorphMaskRef() = fitting;
                    reading.TextRef() = chosen;
                    if (!chosenEntry.AddWord(reading)) {
                        SetStatus(chosenEntry.Status() != 0 ? chosenEntry.Status()
                                                            : qzstatus::kNoMemory);
                        return false;
                    }
                    taken[r] = true;
                    ++takenHere;
                }
            }
        }
        if (!withPairs) continue;
        if (takenHere == 0) {
            if (german) {
                entry.Clear();
                return false;
            }
            // No reading of the part fits its spelling: the part stands for
            // itself, as an unknown part does, and is never left without text.
            if (!chosenEntry.AddWord(MakeDictWord(part.text, 0, 0xFF, NoFormsMask(), CFeatureSet(),
                                                  part.text, CStringDyn(), CStringDyn()))) {
                SetStatus(qzstatus::kNoMemory);
                return false;
            }
            takenHere = 1;
        }
        TCompoundPair pair = part.pair;
        pair.bytes[4] = firstTaken;
        pair.bytes[5] = takenHere;
        pair.bytes[6] = firstTaken;
        const TIntPair packed = pair.ToIntPair();
        if (!chosenEntry.AddPair(packed.first, packed.second)) {
            SetStatus(qzstatus::kNoMemory);
            return false;
        }
    }
    // The keys stay with the entry: they carry the word as given and the
    // pronouns an enclitic split cut off.
    chosenEntry.SetKeyText(entry.KeyText());
    chosenEntry.SetKeyText2(entry.KeyText2());
    entry = chosenEntry;
    return entry.WordCount() != 0;
}
